// Key-map sets in an executor's registry: key events delivered as the
// application delivers system events, frames of the executor, and the actions
// that arrive at a listener with their posting times.
#include "support/FrameworkFixture.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/input/CInputMap.h"
#include "platform/android/kavjni_globals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const uint32_t kActionA = 0x11110001u;
const uint32_t kActionB = 0x11110002u;
const uint32_t kActionC = 0x11110003u;
const int kPressTime = 1000;

// Runs only the executor's registry, as the application's pass does in mode 0.
class RegistryOnlyExecutor : public CAppExecutor {
public:
    void OnExecute() override {
        if (m_modeQualifier == QUALIFIER_NONE && m_pRegistry) m_pRegistry->Run();
    }
};

struct Action {
    uint32_t id;
    uint32_t key;
    uint32_t postedAt;
};

class InputMap : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        __kavjni_uptimeMS = 0;
        m_pExecutor = new RegistryOnlyExecutor();
        m_pApp->m_pExecutor = m_pExecutor;
        ASSERT_EQ(m_pExecutor->Init(), 1);
        // The application's hook adds the sets; until it does, the test adds them.
        for (uint32_t handle : {KEYSET_UI, KEYSET_GAME}) {
            CRegistryElement* element = nullptr;
            if (m_pExecutor->GetRegistry()->QueryHandle(handle, &element)) continue;
            CInputMap* set = new CInputMap();
            m_ownSets.push_back(m_pExecutor->GetRegistry()->CreateSystemElement(handle, set, CInputMap::kClassId,
                                                                                0x3FFFFFFF));
            m_pExecutor->GetRegistry()->Add(m_ownSets.back());
        }
        m_pListener = new CEventListener(0xC0000001u, this, &InputMap::Record);
        const uint32_t ids[] = {kActionA, kActionB, kActionC, 0};
        ASSERT_EQ(m_pListener->Register(ids, 0x3FFFFFFF), 1);
        __kavjni_uptimeMS = kPressTime;
        m_pExecutor->OnStart();
    }

    void TearDown() override {
        delete m_pListener;
        for (CRegistryElement* element : m_ownSets) {
            m_pExecutor->GetRegistry()->Remove(element);
            delete element->m_pData;
            delete element;
        }
        // Before the event system goes: the mappings' listeners leave it.
        delete m_pExecutor;
        m_pApp->m_pExecutor = nullptr;
        __kavjni_uptimeMS = 0;
        FrameworkFixture::TearDown();
    }

    static unsigned char Record(CEvent* event, CEventListener* listener) {
        InputMap* self = static_cast<InputMap*>(listener->m_pContext);
        self->m_actions.push_back(Action{event->m_eventId, static_cast<uint32_t>(CMessage::GetEventParameter(event, 0)),
                                         static_cast<uint32_t>(CMessage::GetEventParameter(event, 1))});
        return 0;
    }

    // A system event as the application delivers it: a pooled message, run at once.
    void SystemEvent(uint32_t id, uint32_t param1 = 0) {
        CMessage* message = new CMessage(m_pApp, id, 0, 2, PARAM_TYPE_UINT32, 0, param1, PARAM_TYPE_UINT32, 0, 0);
        ASSERT_NE(message, nullptr);
        message->Run();
    }

    void Frame(int ms) {
        __kavjni_uptimeMS += ms;
        m_pExecutor->Run();
    }

    // Posting times relative to the press.
    std::vector<int> TimesOf(uint32_t action) const {
        std::vector<int> times;
        for (const Action& a : m_actions)
            if (a.id == action) times.push_back(static_cast<int>(a.postedAt) - kPressTime);
        return times;
    }

    int MappingCount(uint32_t setHandle) const {
        CRegistryElement* element = nullptr;
        if (!m_pExecutor->GetRegistry()->QueryHandle(setHandle, &element)) return -1;
        CRegistry* set = static_cast<CRegistry*>(element->m_pData);
        int n = 0;
        for (CRegistryElement* e = set->GetLast(); !set->IsSentinel(e); e = e->m_pPrev) ++n;
        return n;
    }

    RegistryOnlyExecutor* m_pExecutor = nullptr;
    std::vector<CRegistryElement*> m_ownSets;
    CEventListener* m_pListener = nullptr;
    std::vector<Action> m_actions;
};

}  // namespace

TEST_F(InputMap, RepeatTiming) {
    struct Case {
        const char* name;
        unsigned char flags;
        int delay;
        int interval;
        unsigned char repeatSwitch;
        std::vector<int> frames;  // ms of each frame while the key is held
        std::vector<int> expected;
    };
    const std::vector<int> held1600(32, 50);
    const Case cases[] = {
        {"press and repeat", 1 | 2, 500, 500, 1, held1600, {0, 550, 1050, 1550}},
        {"first repeat only", 1 | 2, 500, 500, 0, held1600, {0, 550}},
        {"release only", 4, 500, 500, 1, held1600, {1600}},
        {"every pass after the delay", 2, 100, 0, 1, std::vector<int>(6, 50), {150, 200, 250, 300}},
        {"one pass after the delay", 2, 100, 0, 0, std::vector<int>(6, 50), {150}},
        // A long frame posts the repeats it covers at once.
        {"long frame", 2, 500, 100, 1, {50, 1000, 50}, {1050, 1050, 1050, 1050, 1050, 1100}},
        {"press only", 1, 0, 0, 1, std::vector<int>(4, 50), {0}},
    };
    for (const Case& c : cases) {
        m_actions.clear();
        ASSERT_EQ(CKeyInputMapping::Register(KEYSET_UI, kActionA, KEYCODE_SELECT, c.flags, c.delay, c.interval,
                                             c.repeatSwitch),
                  1);
        __kavjni_uptimeMS = kPressTime;
        m_pExecutor->OnStart();
        SystemEvent(EVENT_KEY_PRESSED, KEYCODE_SELECT);
        for (int ms : c.frames) Frame(ms);
        SystemEvent(EVENT_KEY_RELEASED, KEYCODE_SELECT);
        Frame(50);  // delivers what the last frame and the release posted
        Frame(50);
        EXPECT_EQ(TimesOf(kActionA), c.expected) << c.name;
        for (const Action& a : m_actions) EXPECT_EQ(a.key, static_cast<uint32_t>(KEYCODE_SELECT)) << c.name;
        CKeyInputMapping::UnregisterAll(KEYSET_UI);
    }
}

TEST_F(InputMap, OtherKeysAndFocusGain) {
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_GAME, kActionA, KEYCODE_SELECT, 1 | 2, 500, 500), 1);
    SystemEvent(EVENT_KEY_PRESSED, KEYCODE_SELECT);
    SystemEvent(EVENT_KEY_PRESSED, KEYCODE_BACK);
    for (int i = 0; i < 12; ++i) Frame(50);
    // Releasing another key leaves the held one repeating.
    SystemEvent(EVENT_KEY_RELEASED, KEYCODE_BACK);
    for (int i = 0; i < 10; ++i) Frame(50);
    EXPECT_EQ(TimesOf(kActionA), (std::vector<int>{0, 550, 1050}));

    // A focus gain while held: no further repeats, also after the release.
    SystemEvent(EVENT_FOCUS_GAINED);
    for (int i = 0; i < 30; ++i) Frame(50);
    SystemEvent(EVENT_KEY_RELEASED, KEYCODE_SELECT);
    Frame(50);
    EXPECT_EQ(TimesOf(kActionA), (std::vector<int>{0, 550, 1050}));

    // The two reset ids do the same.
    for (uint32_t reset : {0x6740942Fu, 0x518E1A3Bu}) {
        m_actions.clear();
        SystemEvent(EVENT_KEY_PRESSED, KEYCODE_SELECT);
        for (int i = 0; i < 5; ++i) Frame(50);
        SystemEvent(reset);
        for (int i = 0; i < 30; ++i) Frame(50);
        EXPECT_EQ(m_actions.size(), 1u) << std::hex << reset;
        SystemEvent(EVENT_KEY_RELEASED, KEYCODE_SELECT);
    }
}

TEST_F(InputMap, ActionsReachTheirListenersOnTheNextPass) {
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_UI, kActionA, KEYCODE_UP, 1, 0, 0), 1);
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_GAME, kActionB, KEYCODE_UP, 1, 0, 0), 1);
    // Action 0 posts nothing.
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_UI, 0, KEYCODE_UP, 1 | 2 | 4, 0, 0), 1);
    SystemEvent(EVENT_KEY_PRESSED, KEYCODE_UP);
    EXPECT_TRUE(m_actions.empty());
    Frame(16);
    ASSERT_EQ(m_actions.size(), 2u);
    EXPECT_EQ(m_actions[0].id, kActionA);
    EXPECT_EQ(m_actions[1].id, kActionB);
    for (const Action& a : m_actions) {
        EXPECT_EQ(a.key, static_cast<uint32_t>(KEYCODE_UP));
        EXPECT_EQ(a.postedAt, static_cast<uint32_t>(kPressTime));
    }
    // Delivered messages leave the executor's registry.
    const CExecutableRegistry* registry = m_pExecutor->GetRegistry();
    for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e); e = e->m_pPrev)
        EXPECT_NE(e->m_dataClassId, CMessage::kClassId);
}

TEST_F(InputMap, RegisterAndUnregister) {
    EXPECT_EQ(CKeyInputMapping::Register(0x12345678u, kActionA, KEYCODE_SELECT, 1, 0, 0), 0);
    EXPECT_EQ(CKeyInputMapping::Register(HANDLE_EXECUTABLES, kActionA, KEYCODE_SELECT, 1, 0, 0), 0);

    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_UI, kActionA, KEYCODE_SELECT, 1, 0, 0), 1);
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_UI, kActionB, KEYCODE_SELECT, 1, 0, 0), 1);
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_UI, kActionC, KEYCODE_BACK, 1, 0, 0), 1);
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_GAME, kActionA, KEYCODE_SELECT, 1, 0, 0), 1);
    // Something else in a set is skipped by the key unregistration.
    CRegistryElement* element = nullptr;
    ASSERT_TRUE(m_pExecutor->GetRegistry()->QueryHandle(KEYSET_UI, &element));
    CInputMap* ui = static_cast<CInputMap*>(element->m_pData);
    CRegistryElement* stranger = ui->CreateSystemElement(0x40001234u, new CInputMap(), CInputMap::kClassId, 5);
    ui->Add(stranger);
    EXPECT_EQ(MappingCount(KEYSET_UI), 4);

    // Every mapping of the key in that set, whatever its action.
    CKeyInputMapping::Unregister(KEYSET_UI, 0, KEYCODE_SELECT);
    EXPECT_EQ(MappingCount(KEYSET_UI), 2);
    EXPECT_EQ(MappingCount(KEYSET_GAME), 1);
    SystemEvent(EVENT_KEY_PRESSED, KEYCODE_SELECT);
    SystemEvent(EVENT_KEY_PRESSED, KEYCODE_BACK);
    Frame(16);
    ASSERT_EQ(m_actions.size(), 2u);
    EXPECT_EQ(m_actions[0].id, kActionA);  // the game set's mapping of the key
    EXPECT_EQ(m_actions[1].id, kActionC);

    // By action, any key.
    CKeyInputMapping::Unregister(KEYSET_UI, kActionC, KEYCODE_NONE);
    EXPECT_EQ(MappingCount(KEYSET_UI), 1);
    CKeyInputMapping::UnregisterAll(KEYSET_GAME);
    EXPECT_EQ(MappingCount(KEYSET_GAME), 0);
    // The set's own removal takes everything, the stranger included.
    ui->UnregisterAll();
    EXPECT_EQ(MappingCount(KEYSET_UI), 0);
}

TEST_F(InputMap, ASetDeletesItsMappingsAndTheirListeners) {
    CInputMap* set = new CInputMap();
    CRegistryElement* element = m_pExecutor->GetRegistry()->CreateSystemElement(0x80000077u, set, CInputMap::kClassId,
                                                                                0x3FFFFFFF);
    m_pExecutor->GetRegistry()->Add(element);
    const int idsBefore = EventSystemSize();
    ASSERT_EQ(CKeyInputMapping::Register(0x80000077u, kActionA, KEYCODE_0, 1, 0, 0), 1);
    ASSERT_EQ(CKeyInputMapping::Register(0x80000077u, kActionB, KEYCODE_A, 1, 0, 0), 1);
    m_pExecutor->GetRegistry()->Remove(element);
    delete set;
    delete element;
    // Leak checks cover the mappings; their listeners left the event system.
    EXPECT_EQ(EventSystemSize(), idsBefore);
    SystemEvent(EVENT_KEY_PRESSED, KEYCODE_0);
    Frame(16);
    EXPECT_TRUE(m_actions.empty());
}

// Once the application's executor hook adds the key-map sets, they are input
// maps run after the executable registry, UI before game, and its release hook
// deletes them with everything in them.
TEST_F(InputMap, ApplicationHooksProvideTheSets) {
    if (!m_ownSets.empty()) GTEST_SKIP() << "the application's InitRegistry does not add the key-map sets yet";
    const CExecutableRegistry* registry = m_pExecutor->GetRegistry();
    std::vector<uint32_t> order;
    for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e); e = e->m_pPrev) order.push_back(e->m_handle);
    EXPECT_EQ(order, (std::vector<uint32_t>{HANDLE_EXECUTABLES, KEYSET_UI, KEYSET_GAME}));
    for (uint32_t handle : {KEYSET_UI, KEYSET_GAME}) {
        CRegistryElement* element = nullptr;
        ASSERT_TRUE(m_pExecutor->GetRegistry()->QueryHandle(handle, &element));
        EXPECT_EQ(element->m_dataClassId, CInputMap::kClassId);
        EXPECT_EQ(element->m_pData->GetClassId(), CInputMap::kClassId);
        EXPECT_EQ(element->m_priority, 0x3FFFFFFF);
    }
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_UI, kActionA, KEYCODE_SELECT, 1, 0, 0), 1);
    ASSERT_EQ(CKeyInputMapping::Register(KEYSET_GAME, kActionB, KEYCODE_SELECT, 1, 0, 0), 1);
    SystemEvent(EVENT_KEY_PRESSED, KEYCODE_SELECT);
    // A posted message left undelivered is the release hook's to delete too.
    m_pExecutor->Destroy();
    EXPECT_EQ(m_pExecutor->GetRegistry(), nullptr);
}
