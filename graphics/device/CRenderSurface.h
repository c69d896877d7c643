#pragma once
// The common base of the render surfaces: flags, the palette and the colour,
// depth and stencil pixel buffers, the loader of serialised parameter records and
// the buffer management that the implementations share.
#include <stdint.h>

#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/core/CSingleton.h"

class CRenderSurface : public ICRenderSurface {
public:
    enum Flags : uint32_t {
        Flag_OffScreen = 0x00000001,
        Flag_Window = 0x00000002,
        Flag_FullScreen = 0x00000004,
        Flag_SwapCopy = 0x00000008,
        Flag_SwapTrue = 0x00000010,
        Flag_SwapDiscard = 0x00000020,
        Flag_SwapRetain = 0x00000040,
        Flag_Software = 0x00000100,
        Flag_Hardware = 0x00000200,
        Flag_Lockable = 0x00000400,
        Flag_TargetableBySoftware = 0x00000800,
        Flag_TargetableByHardware = 0x00001000,
        Flag_PadToPowerOfTwo = 0x00004000,
        Flag_MipMappable = 0x00008000,
        Flag_ColorBufferSupport = 0x00010000,
        Flag_DepthBufferSupport = 0x00020000,
        Flag_StencilBufferSupport = 0x00080000,
        Flag_Reference = 0x00400000,
        Flag_PaletteOwned = 0x00800000,
        // The three bits are set and cleared together.
        Flag_Locked = 0x07000000,
        Flag_ContentsDiscarded = 0x08000000,
        Flag_Initialized = 0x80000000,
        // What Destroy keeps: type, swap effect, abstraction and targetability.
        Flag_KeptByDestroy = 0x00001B7B,
        // What a parameter list sets.
        kParameterFlags = Flag_FullScreen | Flag_Lockable | Flag_PadToPowerOfTwo | Flag_MipMappable |
                          Flag_ColorBufferSupport | Flag_DepthBufferSupport | Flag_StencilBufferSupport,
    };

    // Formats of CreateBuffers and its relatives, in this order.
    enum { FormatColor = 0, FormatDepth = 1, FormatStencil = 2, FormatCount = 3 };

    // The longest serialised record Load reads, in pairs; with the entries Load
    // may add and the end mark a list holds at most kMaxLoadedParams.
    static constexpr unsigned kMaxRecordPairs = 12;
    static constexpr unsigned kMaxLoadedParams = 15;

    CRenderSurface() {}
    // Runs this class's Destroy; each implementation's destructor runs its own.
    ~CRenderSurface() override;

    // Serialised parameter record (little-endian {u32 id, u32 value} pairs) of a
    // render-surface resource, completed and handed to Initialize. 0 for an empty
    // stream, an unknown MIME key, a record longer than kMaxRecordPairs, a source
    // stream that cannot be opened, a record naming both a source stream and a
    // reference image, or whatever Initialize refuses.
    int Load(CInputStream& stream, unsigned int mimeKey) override;
    // Records the surface as the device's current render target; no GL call.
    void Bind() override;
    // Forgets the device's target when it is this surface, frees an owned palette
    // and the buffers; only the type, swap, abstraction and targetability flags stay.
    int Destroy() override;
    void DiscardContents() override { m_flags |= Flag_ContentsDiscarded; }
    int IsLocked() override { return (m_flags & Flag_Locked) ? 1 : 0; }

    // The colour buffer (mip-mappable when the surface is) and the secondary
    // buffers. Pitch or memory exclude a source description. 1/0; a colour buffer
    // that failed stays in its slot for Destroy.
    int CreateBuffers(const RSBFormat* formats, unsigned short width, unsigned short height, void* palette,
                      CRenderSurfaceBuffer::SourceStreamDesc* source, CRenderSurfaceBuffer::PitchCondition condition,
                      short pitch, unsigned char* memory, unsigned char secondaryPlaceholders);
    // Buffers that describe format and size of pixels living in GL (the window
    // surface's): colour, depth and stencil without memory. 1 when a colour format
    // and a size were given.
    int CreatePlaceholderBuffers(const RSBFormat* formats, unsigned short width, unsigned short height);
    // Shares the colour buffer of a reference surface (MIME key kClassId) that
    // meets every requirement of this surface's flags; 1/0.
    int CreateAndInitializeReferenceAndSecondaryBuffers(const RSBFormat* formats, void* reference,
                                                        unsigned int mimeKey, void* palette,
                                                        unsigned char secondaryPlaceholders);
    // Depth and stencil buffers for nonzero formats: zero-filled memory, or with
    // secondaryPlaceholders set records of format and size without memory (the GL
    // surfaces keep depth and stencil in GL).
    void CreateAndInitializeSecondaryBuffers(const RSBFormat* formats, unsigned short width, unsigned short height,
                                             unsigned char secondaryPlaceholders);
    // Deletes the buffers (the colour slot unless it is a reference); 1.
    int DestroyBuffers();
    // Fills the selected buffers (ICGraphics clear bits) through the registered
    // rectangle fills; a buffer without a fill or without memory is skipped.
    int ClearBuffers(unsigned int mask, const Color_ARGB_fixed& color, int depth, int stencil);

    // A parameter list as the off-screen and texture surfaces read it.
    struct ParsedParams {
        unsigned short width;
        unsigned short height;
        uint8_t lockable;
        uint8_t mipMappable;
        RSBFormat formats[FormatCount];
        // Colour, depth and stencil support for the formats named.
        uint32_t supportFlags;
        uint8_t colorKeyGiven;
        uint32_t colorKey;
        uint8_t keepPalettization;
        void* palette;
        void* referenceImage;
        uint8_t referenceMimeKeyGiven;
        uint32_t referenceMimeKey;
        CInputStream* sourceStream;
        uint8_t sourceMimeKeyGiven;
        uint32_t sourceMimeKey;
        uint8_t keepSourceDepth;
        uint8_t transpose;
        uint8_t horizontalFlip;
        uint8_t verticalFlip;
    };
    // 0 for full screen, a colour key after a reference, a second reference key or
    // one after a source, a second source key or one after a reference, and a
    // transform above 6; the key defaults to x8r8g8b8 magenta.
    static int ParseParams(const Param* params, ParsedParams& out);
    static constexpr uint32_t kDefaultColorKey = 0xFFFF00FF;

    // A buffer that records format and size but holds no pixel memory.
    static void InitializePlaceholder(CRenderSurfaceBuffer& buffer, RSBFormat format, unsigned short width,
                                      unsigned short height);

    // The colour buffer, null while the surface shares a reference image.
    CRenderSurfaceBuffer* GetColorBuffer() const { return (m_flags & Flag_Reference) ? nullptr : m_pColorBuffer; }
    CRenderSurfaceBuffer* GetDepthBuffer() const { return m_pDepthBuffer; }
    CRenderSurfaceBuffer* GetStencilBuffer() const { return m_pStencilBuffer; }
    ICRenderSurface* GetReferenceImage() const { return (m_flags & Flag_Reference) ? m_pReferenceImage : nullptr; }

    uint32_t m_flags = 0;
    // a8r8g8b8 entries; owned only with Flag_PaletteOwned.
    void* m_pPalette = nullptr;
    // Owned; unused while the surface shares a reference image.
    CRenderSurfaceBuffer* m_pColorBuffer = nullptr;
    // Not owned; set with Flag_Reference.
    ICRenderSurface* m_pReferenceImage = nullptr;
    CRenderSurfaceBuffer* m_pDepthBuffer = nullptr;
    CRenderSurfaceBuffer* m_pStencilBuffer = nullptr;

    // The debugging object; its operations do nothing and nothing creates it.
    class Debug : public IDebug, public CSingleton {
    public:
        static constexpr uint32_t kSingletonKey = 0x3E4636C0;

        Debug() : CSingleton(kSingletonKey) {}
        ~Debug() override {}

        void Bind(ICRenderSurface*) override {}
        void PushSurface() override {}
        void PopSurface() override {}
        void SetState(State, unsigned char) override {}
        void PushState(State) override {}
        void PopState(State) override {}
        void LogParams(unsigned int, const Param*) override {}
        void LogDescription(unsigned int) override {}
        void LogMessage(unsigned int, const char*, ...) override {}
        void LogMessage(unsigned int, const char*, va_list) override {}

        static void SurfaceInitProlog() {}
        static void SurfaceInitEpilog() {}
        static void SurfaceInitPrologQuietParamsAndDescriptions() {}
        static void SurfaceInitEpilogRestorePrevParamsAndDescriptionsState() {}

        uint8_t m_state[108] = {};
    };
};
