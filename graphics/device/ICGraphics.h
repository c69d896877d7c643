#pragma once
// The graphics device: the one object through which the module owns the display.
// It holds the hardware device that speaks OpenGL ES, the window surface that
// stands for the host's GL surface, the clear values and the current render
// target. The application creates and initialises it before the 2D renderer and
// destroys it after; everything else reaches it through ICGraphics::GetInstance.
#include <stddef.h>
#include <stdint.h>

#include "graphics/pixels/CColor.h"
#include "platform/core/np_memory.h"

class CStrChar;
class ICRenderSurface;

class ICGraphics {
public:
    enum Abstraction : uint32_t {
        // Stored before a layer was chosen.
        Abstraction_None = 0,
        Hardware = 1,
        Software = 2,
    };

    // Parameter ids of Initialize.
    enum ParamId : uint32_t {
        ParamEnd = 0,
        // Kept by the hardware device; nothing reads it.
        ParamValue1 = 1,
        // A true low byte refuses the device.
        ParamRefuse = 2,
        // Kept (0xFF000000 until given); nothing reads it.
        ParamValue3 = 3,
        // 16.16 window-to-display scales.
        ParamWindowToDisplayScaleX = 4,
        ParamWindowToDisplayScaleY = 5,
    };

    // One entry of a parameter list; a list ends with id 0.
    struct Param {
        uint32_t id;
        uint32_t value;
    };

    struct RenderBeginSettings {
        // Set: a target whose contents were discarded is not cleared.
        uint8_t keepDiscardedContents;
    };

    // What the device reports of one abstraction layer. The 2D renderer and the
    // texture surfaces take the fifth and sixth size limit as the maximum texture
    // width and height; the 2D renderer sizes its vertex buffer by the last two.
    struct Description {
        uint32_t abstraction;
        const CStrChar* pVersion;
        int32_t maxTextureSize[8];
        int32_t textureUnits;
        int32_t maxVertexCount;
        int32_t maxIndexCount;

        int32_t MaxTextureWidth() const { return maxTextureSize[4]; }
        int32_t MaxTextureHeight() const { return maxTextureSize[5]; }
    };

    // Buffer bits of ClearBuffers.
    enum : unsigned int {
        ClearColorBuffer = 0x10000,
        ClearDepthBuffer = 0x20000,
        ClearStencilBuffer = 0x40000,
        ClearAllBuffers = 0x70000,
    };

    // The key of "ICGraphics" in the singleton table.
    static constexpr uint32_t kSingletonKey = 0x0466E194;

    ICGraphics() {}
    virtual ~ICGraphics() {}
    ICGraphics(const ICGraphics&) = delete;
    ICGraphics& operator=(const ICGraphics&) = delete;

    // 1 on success; on failure the device is destroyed and can be initialised again.
    virtual int Initialize(const Param* params) = 0;
    virtual void Destroy() = 0;
    // The current render target, null when none.
    virtual ICRenderSurface* GetTargetSurface() const = 0;
    // Settings may be null.
    virtual void RenderBegin(const RenderBeginSettings* settings) = 0;
    virtual void RenderEnd() = 0;
    virtual void ClearBuffers(unsigned int mask) = 0;
    // The host presents the frame; nothing to do on this platform.
    virtual void SwapBuffers() = 0;
    // Only Hardware is taken; other values leave the stored layer as it is.
    virtual void SetDefaultActiveAbstractionLayer(Abstraction layer) = 0;
    virtual Abstraction GetDefaultActiveAbstractionLayer() const = 0;
    virtual void SetDefaultColorFormat(ColorFormat format) = 0;
    virtual ColorFormat GetDefaultColorFormat() const = 0;
    // 16.16 components A, R, G, B.
    virtual void SetClearColor(int a, int r, int g, int b) = 0;
    virtual void SetClearColor(const Color_ARGB_fixed& color) = 0;
    // An a8r8g8b8 word.
    virtual void SetClearColor(unsigned int argb) = 0;
    // 16.16.
    virtual void SetClearDepth(int depth) = 0;
    virtual void SetClearStencil(int stencil) = 0;
    // Null for a layer the device does not have.
    virtual const Description* GetDescription(Abstraction layer) const = 0;
    virtual const CStrChar* GetVersion(Abstraction layer) const = 0;

    // A new platform device, entered in the singleton table; null when it cannot
    // be allocated.
    static ICGraphics* CreateInstance();
    // Null without an application; else the application's cached device, else the
    // singleton table's, else a new one. What it finds or makes is cached.
    static ICGraphics* GetInstance();

    static void* operator new(size_t size) noexcept {
        return size > 0x7FFFFFFFu ? nullptr : np_malloc(static_cast<int>(size));
    }
    static void operator delete(void* block) noexcept { np_free(block); }
};
