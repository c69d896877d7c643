#pragma once
// What the screen and widget tests stand on: an executor with the two key-map
// sets and a message pool over the test application, a recorder of posted
// answers, a stand-in graphics device whose target has a chosen size, a recording
// 2D renderer that also tracks translations and the clip, a fixed-width font
// (every character 8 x 10) and plain surfaces of any size (SizedSurface, from
// support/Recording2d.h).
#include "support/AppEnvironment.h"
#include "support/Recording2d.h"

#include "graphics/render2d/CGraphicFont.h"
#include "math/CVector2d.h"
#include "platform/core/CApp.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/input/CInputMap.h"
#include "platform/android/kavjni_globals.h"

#include <string>
#include <vector>

// Runs only the executor's registry (posted messages, key maps), as the
// application's update pass does.
class RegistryOnlyExecutor : public CAppExecutor {
public:
    void OnExecute() override {
        if (m_modeQualifier == QUALIFIER_NONE && m_pRegistry) m_pRegistry->Run();
    }
};

// The executor with the UI and game key-map sets and the message pool, added to
// the environment's application and taken away again.
class UiExecutor {
public:
    explicit UiExecutor(CApp* app) : m_pApp(app) {
        __kavjni_uptimeMS = 1000;
        new CMessagePool(CMessagePool::DefaultBlockCount, CMessagePool::DefaultBlockSize, 1);
        m_pExecutor = new RegistryOnlyExecutor();
        app->m_pExecutor = m_pExecutor;
        m_pExecutor->Init();
        for (uint32_t handle : {KEYSET_UI, KEYSET_GAME}) {
            CRegistryElement* element = nullptr;
            if (m_pExecutor->GetRegistry()->QueryHandle(handle, &element)) continue;
            CInputMap* set = new CInputMap();
            m_sets.push_back(
                m_pExecutor->GetRegistry()->CreateSystemElement(handle, set, CInputMap::kClassId, 0x3FFFFFFF));
            m_pExecutor->GetRegistry()->Add(m_sets.back());
        }
        m_pExecutor->OnStart();
    }
    ~UiExecutor() {
        // Messages still posted go back to their pool first.
        CExecutableRegistry* registry = m_pExecutor->GetRegistry();
        for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e);) {
            CRegistryElement* prev = e->m_pPrev;
            if (e->m_dataClassId == CMessage::kClassId) {
                registry->Remove(e);
                delete e->m_pData;
                delete e;
            }
            e = prev;
        }
        for (CRegistryElement* element : m_sets) {
            registry->Remove(element);
            delete element->m_pData;
            delete element;
        }
        delete m_pExecutor;
        m_pApp->m_pExecutor = nullptr;
        __kavjni_uptimeMS = 0;
    }
    UiExecutor(const UiExecutor&) = delete;
    UiExecutor& operator=(const UiExecutor&) = delete;

    // One executor pass after ms of module time.
    void Pass(int ms = 20) {
        __kavjni_uptimeMS += ms;
        m_pExecutor->Run();
    }
    // A system event as the application delivers it: a pooled message, run at once.
    static void SystemEvent(uint32_t id, uint32_t param1 = 0, uint32_t param2 = 0) {
        CMessage* message = new CMessage(nullptr, id, 0, 2, PARAM_TYPE_UINT32, 0, param1, PARAM_TYPE_UINT32, 0, param2);
        if (message) message->Run();
    }
    CExecutableRegistry* Registry() const { return m_pExecutor->GetRegistry(); }
    int MappingCount(uint32_t set) const {
        CRegistryElement* element = nullptr;
        if (!m_pExecutor->GetRegistry()->QueryHandle(set, &element)) return -1;
        CRegistry* r = static_cast<CRegistry*>(element->m_pData);
        int n = 0;
        for (CRegistryElement* e = r->GetLast(); !r->IsSentinel(e); e = e->m_pPrev) ++n;
        return n;
    }

private:
    CApp* m_pApp;
    RegistryOnlyExecutor* m_pExecutor = nullptr;
    std::vector<CRegistryElement*> m_sets;
};

// Records the events of the listed ids with their first two parameters.
class EventRecorder {
public:
    struct Event {
        uint32_t id;
        uintptr_t p1;
        uintptr_t p2;
    };
    explicit EventRecorder(std::vector<uint32_t> ids)
        : m_listener(0xC0DE0001u, this, &EventRecorder::Record), m_ids(std::move(ids)) {
        m_ids.push_back(0);
        m_listener.Register(m_ids.data(), 0x3FFFFFFF);
    }
    std::vector<Event> events;

private:
    static unsigned char Record(CEvent* e, CEventListener* l) {
        static_cast<EventRecorder*>(l->m_pContext)
            ->events.push_back({e->m_eventId, CMessage::GetEventParameter(e, 0), CMessage::GetEventParameter(e, 1)});
        return 0;
    }
    CEventListener m_listener;
    std::vector<uint32_t> m_ids;
};

// A graphics device whose target is a surface of a chosen size.
class SizedDevice : public ICGraphics {
public:
    SizedDevice(unsigned w, unsigned h) : m_target(w, h) {}
    int Initialize(const Param*) override { return 1; }
    void Destroy() override {}
    ICRenderSurface* GetTargetSurface() const override { return const_cast<SizedSurface*>(&m_target); }
    void RenderBegin(const RenderBeginSettings*) override { ++renderBegins; }
    void RenderEnd() override { ++renderEnds; }
    void ClearBuffers(unsigned int) override {}
    void SwapBuffers() override {}
    void SetDefaultActiveAbstractionLayer(Abstraction) override {}
    Abstraction GetDefaultActiveAbstractionLayer() const override { return Hardware; }
    void SetDefaultColorFormat(ColorFormat) override {}
    ColorFormat GetDefaultColorFormat() const override { return 0; }
    void SetClearColor(int, int, int, int) override {}
    void SetClearColor(const Color_ARGB_fixed&) override {}
    void SetClearColor(unsigned int) override {}
    void SetClearDepth(int) override {}
    void SetClearStencil(int) override {}
    const Description* GetDescription(Abstraction) const override { return nullptr; }
    const CStrChar* GetVersion(Abstraction) const override { return nullptr; }
    int renderBegins = 0;
    int renderEnds = 0;

private:
    SizedSurface m_target;
};

// Recording2d that also keeps the translation (handed out by GetTransform) and
// the clip, so that widgets see where they are drawn.
class UiRecorder : public Recording2d {
public:
    void LoadIdentity() override {
        Recording2d::LoadIdentity();
        m_t.back() = CVector2d(0, 0);
    }
    void Translate(int x, int y) override {
        Recording2d::Translate(x, y);
        m_t.back().x += x;
        m_t.back().y += y;
    }
    void PushTransform() override {
        Recording2d::PushTransform();
        m_t.push_back(m_t.back());
    }
    void PopTransform() override {
        Recording2d::PopTransform();
        if (m_t.size() > 1) m_t.pop_back();
    }
    void GetTransform(CMatrix2d**, CVector2d** translation) override {
        m_out = m_t.back();
        if (translation) *translation = &m_out;
    }
    void SetClip(const CRectangle& r) override { m_clip = r; }
    CRectangle GetClip() const override { return m_clip; }
    ICGraphics::Abstraction GetActiveAbstractionLayer() override { return layer; }
    void RenderBegin() override { calls.push_back("begin"); }
    void RenderEnd() override { calls.push_back("end"); }
    void DisplayListBegin(IDisplayProgram&, IDisplayProgram::Mode) override { calls.push_back("list begin"); }
    void DisplayListEnd() override { calls.push_back("list end"); }
    void Run(IDisplayProgram&) override { calls.push_back("run"); }

    // Frame and display-list calls in order.
    std::vector<std::string> calls;

    ICGraphics::Abstraction layer = ICGraphics::Hardware;

private:
    std::vector<CVector2d> m_t{CVector2d(0, 0)};
    CVector2d m_out;
    CRectangle m_clip;
};

// The recording renderer and a sized device installed as the application's
// cached ones for one test, on an environment without GL.
class UiStage {
public:
    UiStage(unsigned w = 480, unsigned h = 320)
        : env(static_cast<int>(w), static_cast<int>(h)), device(new SizedDevice(w, h)), executor(env.app()) {
        env.app()->m_pGraphics = device;
        env.app()->m_pGraphics2d = &g;
    }
    ~UiStage() {
        env.app()->m_pGraphics2d = nullptr;
        // The environment deletes the cached device.
    }
    AppEnvironment env;
    SizedDevice* device;
    UiRecorder g;
    UiExecutor executor;
};

// A font of 8 x 10 pixel cells for every printable ASCII character (space as an
// 8-pixel control), so that widths are 8 per character.
inline CGraphicFont* MakeMonoFont() {
    std::vector<unsigned char> b = {0, 0, 0, 0, 0, 10, 0, 0};
    const int glyphs = 0x7E - 0x21 + 1;
    b.push_back(static_cast<unsigned char>(glyphs));
    b.push_back(static_cast<unsigned char>(glyphs >> 8));
    b.push_back(1);
    b.push_back(0);
    for (int c = 0x21; c <= 0x7E; ++c) {
        const int x = (c - 0x21) * 8;
        for (int v : {c, x, 0}) {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        }
        for (int v : {8, 10, 0, 0, 8, 0}) b.push_back(static_cast<unsigned char>(v));
    }
    b.push_back(' ');
    b.push_back(0);
    b.push_back(0);
    b.push_back(8);
    static TenByTenSurface glyphImage;
    CGraphicFont* font = new CGraphicFont();
    font->SetFontImage(&glyphImage);
    font->ParseFontMetrics(b.data(), static_cast<unsigned>(b.size()));
    return font;
}
