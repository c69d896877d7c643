// Events, messages and listeners: delivery order, targets, registration and the
// pools the events and messages live in.
#include "support/FrameworkFixture.h"

#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr uint32_t kEventA = 0x1111;
constexpr uint32_t kEventB = 0x2222;

// A listener whose callback logs its tag and runs an optional action.
class Probe {
public:
    // The listener keeps this as its context, so a Probe must stay at its address while it is
    // registered.
    Probe(std::vector<int>* log, int tag, unsigned char result = 0)
        : listener(CHandleFactory::GetNewHandle(), this, &Probe::Callback), m_log(log), m_tag(tag),
          m_result(result) {}

    // Static, since the listener calls a plain function and the object is reached through the
    // context. The action runs before m_result is read, so it may delete other probes or
    // unregister its own, but must not delete its own.
    static unsigned char Callback(CEvent* event, CEventListener* l) {
        Probe* self = static_cast<Probe*>(l->m_pContext);
        self->m_log->push_back(self->m_tag);
        self->lastParam1 = CMessage::GetEventParameter(event, 0);
        self->lastParam2 = CMessage::GetEventParameter(event, 1);
        if (self->onEvent) self->onEvent();
        return self->m_result;
    }

    CEventListener listener;
    std::function<void()> onEvent;
    uintptr_t lastParam1 = 0;
    uintptr_t lastParam2 = 0;

private:
    std::vector<int>* m_log;
    int m_tag;
    unsigned char m_result;
};

class Events : public FrameworkFixture {
protected:
    void SetUp() override {
        // The application has to exist first, because the pools enter its singleton table when
        // they are constructed.
        FrameworkFixture::SetUp();
        new CEventPool(CEventPool::DefaultBlockCount, CEventPool::DefaultBlockSize, 1);
        new CMessagePool(CMessagePool::DefaultBlockCount, CMessagePool::DefaultBlockSize, 1);
    }

    // Delivers one event now, as the application does with a system event.
    void Send(uint32_t id, uint32_t target = 0) {
        // The event lives on the stack and is executed directly, so no pool takes part; its
        // handled flag is copied out before it goes away. Target 0 addresses every listener of the
        // id.
        CEvent event(nullptr, id, target);
        event.OnExecute();
        m_lastHandled = event.m_handled;
    }

    unsigned char m_lastHandled = 0;
};

TEST_F(Events, HigherPriorityFirstThenEarlierRegistration) {
    std::vector<int> log;
    Probe normal(&log, 1), high(&log, 2), normalLater(&log, 3);
    ASSERT_EQ(normal.listener.Register(kEventA, 0x3FFFFFFF), 1);
    // Registered second but delivered first; the two listeners of equal priority keep their order
    // of registration, which gives 2, 1, 3.
    ASSERT_EQ(high.listener.Register(kEventA, 0x40000000), 1);
    ASSERT_EQ(normalLater.listener.Register(kEventA, 0x3FFFFFFF), 1);
    Send(kEventA);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
}

TEST_F(Events, TargetHandleReachesOnlyThatListener) {
    std::vector<int> log;
    Probe a(&log, 1), b(&log, 2), c(&log, 3);
    for (Probe* p : {&a, &b, &c}) ASSERT_EQ(p->listener.Register(kEventA, 0x3FFFFFFF), 1);
    Send(kEventA, b.listener.m_handle);
    EXPECT_EQ(log, (std::vector<int>{2}));
    // A target that matches no listener reaches none; it does not fall back to all of them.
    Send(kEventA, 0x4FFFFFFF);  // nobody's handle
    EXPECT_EQ(log, (std::vector<int>{2}));
}

TEST_F(Events, HandledDoesNotStopDelivery) {
    std::vector<int> log;
    Probe taker(&log, 1, 1), later(&log, 2, 0);
    taker.listener.Register(kEventA, 0x40000000);
    later.listener.Register(kEventA, 0x3FFFFFFF);
    Send(kEventA);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // One listener's 1 is enough: the 0 returned later by the second does not clear the flag.
    EXPECT_EQ(m_lastHandled, 1);
    Send(kEventB);  // no listeners: dropped
    EXPECT_EQ(m_lastHandled, 0);
}

TEST_F(Events, UnregisteringTheLastListenerDropsTheIdRegistry) {
    std::vector<int> log;
    Probe* only = new Probe(&log, 1);
    // The id arrays given to Register and Unregister end with a 0, so 0 cannot be used as an event
    // id in them.
    const uint32_t ids[] = {kEventA, kEventB, 0};
    ASSERT_EQ(only->listener.Register(ids, 0x3FFFFFFF), 1);
    ASSERT_EQ(only->listener.Register(kEventA, 0x3FFFFFFF), 1);  // twice for one id
    // The size counts ids that have a registry, not registrations: three registrations for two ids
    // give 2.
    EXPECT_EQ(EventSystemSize(), 2);

    const uint32_t justB[] = {kEventB, 0};
    only->listener.Unregister(justB);
    EXPECT_EQ(EventSystemSize(), 1);

    // kEventA still holds two registrations. Both must go, otherwise its registry would stay and
    // the size would be 1.
    only->listener.UnregisterAll();
    EXPECT_EQ(EventSystemSize(), 0) << "both registrations for the id went";
    Send(kEventA);
    EXPECT_TRUE(log.empty());

    // The destructor unregisters a listener that is still registered.
    only->listener.Register(kEventA, 0x3FFFFFFF);
    delete only;
    EXPECT_EQ(EventSystemSize(), 0);
}

TEST_F(Events, ListenerRemovedDuringDeliveryIsNotCalled) {
    std::vector<int> log;
    Probe first(&log, 1);
    Probe* second = new Probe(&log, 2);
    Probe third(&log, 3);
    // Falling priorities fix the order, so second is deleted after first has run and just before
    // its own turn. Delivery must go on to third without touching the deleted listener.
    first.listener.Register(kEventA, 0x40000002);
    second->listener.Register(kEventA, 0x40000001);
    third.listener.Register(kEventA, 0x40000000);
    first.onEvent = [&] {
        delete second;
        second = nullptr;
    };
    Send(kEventA);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));

    // A listener that takes itself out as the last of its id empties and drops
    // the id's registry during its own delivery.
    first.listener.UnregisterAll();
    third.onEvent = [&] { third.listener.UnregisterAll(); };
    Send(kEventA);
    EXPECT_EQ(EventSystemSize(), 0);
}

TEST_F(Events, RegistrationNeedsEventSystemAndHandle) {
    std::vector<int> log;
    Probe unnamed(&log, 1);
    // A target of 0 means all listeners, so a listener with handle 0 could not be addressed alone;
    // it is refused.
    unnamed.listener.m_handle = 0;
    EXPECT_EQ(unnamed.listener.Register(kEventA, 0x3FFFFFFF), 0);
    EXPECT_EQ(EventSystemSize(), 0);

    // With the element out of the application's registry there is no event system to be found, and
    // both forms of Register return 0 instead of creating one.
    m_pApp->m_pRegistry->Remove(m_pEventSystemElement);
    Probe p(&log, 2);
    EXPECT_EQ(p.listener.Register(kEventA, 0x3FFFFFFF), 0);
    const uint32_t ids[] = {kEventA, 0};
    EXPECT_EQ(p.listener.Register(ids, 0x3FFFFFFF), 0);
    m_pApp->m_pRegistry->Add(m_pEventSystemElement);
}

TEST_F(Events, MessagesCarryPointerSizedParameters) {
    std::vector<int> log;
    Probe p(&log, 1);
    p.listener.Register(kEventA, 0x3FFFFFFF);
    int target = 0;
    // Each counted parameter takes three variadic arguments: a type, a word that is 0 in these
    // calls, and the value. A count of 2 therefore needs six.
    CMessage* message = new CMessage(m_pApp, kEventA, 0, 2, PARAM_TYPE_UINT32, 0u, 0xDEADBEEFu,
                                     PARAM_TYPE_UINT32, 0u, &target);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetClassId(), CMessage::kClassId);
    EXPECT_EQ(message->GetParameterCount(), 2);
    EXPECT_EQ(message->GetParameterType(1), PARAM_TYPE_UINT32);
    EXPECT_EQ(message->GetParameterValue(2), 0u);
    EXPECT_EQ(message->m_pSender, m_pApp);

    // Run as a system event is: delivered once, then back into its pool.
    EXPECT_EQ(message->Run(), CExecutable::RunDeleted);
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_EQ(p.lastParam1, 0xDEADBEEFu);
    // Compares the whole pointer, so a parameter cut to 32 bits would fail on a 64-bit build.
    EXPECT_EQ(reinterpret_cast<int*>(p.lastParam2), &target);

    CEvent plain(nullptr, kEventA, 0);
    EXPECT_EQ(CMessage::GetEventParameter(&plain, 0), 0u);
    CMessage one(nullptr, kEventA, 0, 1, PARAM_TYPE_INT32, 0, -1);
    // Only the low 32 bits are compared, so it does not matter how -1 was widened.
    EXPECT_EQ(static_cast<uint32_t>(one.GetParameterValue(0)), 0xFFFFFFFFu);
    EXPECT_EQ(one.GetParameterValue(1), 0u) << "only the counted parameters are read";
}

TEST_F(Events, EventsAndMessagesLiveInTheirPools) {
    CMessagePool* messages = CMessagePool::GetInstance();
    CEventPool* events = CEventPool::GetInstance();
    ASSERT_NE(messages, nullptr);
    ASSERT_NE(events, nullptr);
    EXPECT_GE(messages->GetBlockSize(), sizeof(CMessage));
    EXPECT_GE(messages->GetBlockSize(), 144u);
    EXPECT_GE(events->GetBlockSize(), sizeof(CEvent));

    CMessage* m = new CMessage(nullptr, kEventA, 0, 0);
    ASSERT_TRUE(messages->Owns(m));
    delete m;
    CMessage* again = new CMessage(nullptr, kEventA, 0, 0);
    EXPECT_EQ(again, m) << "the block went back to the pool";
    delete again;

    std::vector<CEvent*> many;
    // One event more than the pool has blocks, so the last one lands in an overflow pool, which
    // goes again once that event is deleted.
    for (unsigned i = 0; i < CEventPool::DefaultBlockCount + 1; ++i) many.push_back(new CEvent(nullptr, kEventB, 0));
    EXPECT_NE(events->GetOverflowPool(), nullptr) << "a full pool grows";
    for (CEvent* e : many) delete e;
    EXPECT_EQ(events->GetOverflowPool(), nullptr);
}

TEST_F(Events, MissingPoolIsCreatedOnDemand) {
    delete CMessagePool::GetInstance();
    ASSERT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_MESSAGE_POOL), nullptr);
    // Allocating a message finds no pool under the key, so one is created and entered in the
    // singleton table.
    CMessage* m = new CMessage(nullptr, kEventA, 0, 0);
    ASSERT_NE(m, nullptr);
    CMessagePool* pool = CMessagePool::GetInstance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_MESSAGE_POOL), static_cast<CSingleton*>(pool));
    EXPECT_TRUE(pool->Owns(m));
    delete m;
}

}  // namespace
