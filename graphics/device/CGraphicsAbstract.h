#pragma once
// The state every graphics device has, and the singleton base of the platform's
// device facade.
#include <stdint.h>

#include "graphics/device/ICGraphics.h"
#include "platform/core/CSingleton.h"

class CEventListener;

class CGraphicsAbstract : public ICGraphics {
public:
    // The core of a recorded display program (pools, arena, acquired buffers).
    class DisplayProgram;

    CGraphicsAbstract() {}
    ~CGraphicsAbstract() override {}

    void SetDefaultActiveAbstractionLayer(Abstraction layer) override;
    Abstraction GetDefaultActiveAbstractionLayer() const override { return m_defaultLayer; }
    void SetDefaultColorFormat(ColorFormat format) override { m_defaultColorFormat = format; }
    ColorFormat GetDefaultColorFormat() const override { return m_defaultColorFormat; }

    uint8_t m_initialized = 0;
    // This platform has no software device.
    uint8_t m_softwareReady = 0;
    uint8_t m_hardwareReady = 0;
    uint8_t m_inFrame = 0;
    ColorFormat m_defaultColorFormat = 0;
    Abstraction m_defaultLayer = Abstraction_None;
    // Owned.
    CEventListener* m_pEventListener = nullptr;
    uint32_t m_param1 = 0;
    int32_t m_windowToDisplayScaleX = 0x10000;
    int32_t m_windowToDisplayScaleY = 0x10000;
    uint32_t m_param3 = kDefaultParam3;
    uint8_t m_refused = 0;
    // Owned.
    ICRenderSurface* m_pWindowSurface = nullptr;
    // Not owned; written by the surfaces' Bind.
    ICRenderSurface* m_pCurrentTarget = nullptr;

    // a8r8g8b8 black.
    static constexpr uint32_t kDefaultParam3 = 0xFF000000;
};

// Enters the device in the application's singleton table under "ICGraphics".
class CGraphicsSingleton : public CGraphicsAbstract, public CSingleton {
public:
    CGraphicsSingleton() : CSingleton(kSingletonKey) {}
    // Forgets the application's cached device when it is this one; CSingleton
    // takes the table entry out.
    ~CGraphicsSingleton() override;

    // Both bases allocate through the module allocator; these are the ones used.
    using ICGraphics::operator new;
    using ICGraphics::operator delete;
};
