#pragma once
// The image type of the 2D graphics: every picture, texture, render-to-texture
// target and the window surface is an ICRenderSurface. A surface is created empty
// by ICRenderSurface::CreateInstance and built from a parameter list (Initialize)
// or from the serialised list of a render-surface resource (Load).
#include <stdarg.h>
#include <stdint.h>

#include "graphics/pixels/CRSBFrag.h"
#include "graphics/device/ICGraphics.h"
#include "platform/core/CClass.h"
#include "platform/text/CStrWChar.h"

class CInputStream;
class COutputStream;
class CRectangle;

// Root of the graphics objects.
class ICGraphicsResource : public CClass {
public:
    explicit ICGraphicsResource(uint32_t classId) : CClass(classId) {}
    ~ICGraphicsResource() override {}
    virtual ICGraphics::Abstraction GetAbstraction() = 0;
};

class ICRenderSurface : public ICGraphicsResource {
public:
    // The key of "ICRenderSurface": the class id of every surface, and the MIME key
    // under which a surface is named as a reference image.
    static constexpr uint32_t kClassId = 0xC9403F77;

    enum Type : uint32_t {
        Type_OffScreen = 0,
        Type_Window = 1,
    };

    enum Targetability : uint32_t {
        NotTargetable = 0,
        TargetableBySoftwareRenderer = 1,
        TargetableByHardwareRenderer = 2,
        TargetableBySoftwareAndHardwareRenderers = 3,
    };

    enum SwapEffect : uint32_t {
        SwapEffect_None = 0,
        SwapEffect_CopyAndDiscard = 1,
        SwapEffect_CopyAndRetain = 2,
        SwapEffect_TrueSwapAndDiscard = 3,
        SwapEffect_TrueSwapAndRetain = 4,
    };

    // Passed through to the buffer-level lock; no surface looks at it.
    enum LockType : uint32_t {
        LockType_ReadWrite = 0,
    };

    enum ParamId : uint32_t {
        Param_End = 0,
        Param_Width = 1,
        Param_Height = 2,
        Param_FullScreen = 3,
        Param_Lockable = 4,
        Param_MipMappable = 5,
        Param_ColorBufferFormat = 6,
        Param_DepthBufferFormat = 7,
        Param_StencilBufferFormat = 8,
        Param_ColorKey = 9,
        Param_MaintainPossiblePalettization = 10,
        Param_PointerToPalette = 11,
        Param_PointerToReferenceImage = 12,
        Param_MimeKeyOfReferenceImage = 13,
        Param_PointerToSourceImageStream = 14,
        Param_MimeKeyOfSourceImageStream = 15,
        Param_MaintainHighDegreeOfSourceImageStreamColorInfo = 16,
        Param_SourceImageStreamTransform = 17,
    };

    enum SourceImageStreamTransform : uint32_t {
        Transform_HorizontalFlip = 0,
        Transform_VerticalFlip = 1,
        Transform_HorizontalAndVerticalFlip = 2,
        Transform_Transpose = 3,
        Transform_TransposeFollowedByHorizontalFlip = 4,
        Transform_TransposeFollowedByVerticalFlip = 5,
        Transform_TransposeFollowedByHorizontalAndVerticalFlip = 6,
    };

    // MIME keys of encoded source images.
    static constexpr uint32_t MimePNG = 0xB7178678;
    static constexpr uint32_t MimeBMP = 0xB717945F;

    // One entry of a parameter list; a list ends with id 0. Booleans are read from
    // the low byte, sizes from the low 16 bits. The value slot is pointer-sized:
    // ids 11, 12 and 14 carry pointers.
    struct Param {
        uint32_t id;
        uintptr_t value;

        // "prefix item suffix"; a null suffix is one blank, a null prefix nothing.
        CStrWChar ToString(const char* prefix, const char* suffix) const;
    };

    struct Description {
        uint32_t abstraction;
        uint32_t type;
        uint32_t targetability;
        uint32_t swapEffect;
        uint16_t width;
        uint16_t height;
        uint8_t fullScreen;
        uint8_t lockable;
        uint8_t locked;
        uint8_t mipMappable;
        uint8_t colorBufferSupport;
        uint8_t depthBufferSupport;
        uint8_t stencilBufferSupport;
        uint8_t paletteOwned;
        ColorFormat colorBufferFormat;
        RSBFormat depthBufferFormat;
        RSBFormat stencilBufferFormat;
        uint32_t* pPalette;
        ICRenderSurface* pReferenceImage;

        CStrWChar ToString(const char* prefix, const char* suffix) const;
    };

    // Debugging hooks of the surfaces; this platform has no debug object.
    class IDebug {
    public:
        enum State : uint32_t {
            State_Params = 0,
            State_Descriptions = 1,
        };
        virtual ~IDebug() {}
        virtual void Bind(ICRenderSurface* surface) = 0;
        virtual void PushSurface() = 0;
        virtual void PopSurface() = 0;
        virtual void SetState(State state, unsigned char on) = 0;
        virtual void PushState(State state) = 0;
        virtual void PopState(State state) = 0;
        virtual void LogParams(unsigned int level, const Param* params) = 0;
        virtual void LogDescription(unsigned int level) = 0;
        virtual void LogMessage(unsigned int level, const char* format, ...) = 0;
        virtual void LogMessage(unsigned int level, const char* format, va_list args) = 0;
        // Always null: nothing creates the debug object.
        static IDebug* GetInstance() { return nullptr; }
    };

    ICRenderSurface() : ICGraphicsResource(kClassId) {}
    ~ICRenderSurface() override {}
    ICRenderSurface(const ICRenderSurface&) = delete;
    ICRenderSurface& operator=(const ICRenderSurface&) = delete;

    // From a serialised parameter record and its MIME key; 1/0.
    virtual int Load(CInputStream& stream, unsigned int mimeKey) = 0;
    // Surfaces are never written back.
    virtual int Save(COutputStream& stream, unsigned int mimeKey);
    // 1/0; a failed Initialize leaves the surface destroyed.
    virtual int Initialize(const Param* params) = 0;
    // Back to the empty state; the surface can be initialised again.
    virtual int Destroy() = 0;
    // Makes the surface the graphics device's current render target.
    virtual void Bind() = 0;
    virtual void DiscardContents() = 0;
    virtual void UpdateTextureWithTarget() = 0;
    // Pixel pointer and pitch of the whole surface or of a rectangle; nonzero on
    // success, else a null pointer and pitch 0.
    virtual int Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) = 0;
    virtual void Unlock() = 0;
    virtual int IsLocked() = 0;
    // 0 without a colour buffer.
    virtual ColorFormat GetColorFormat() = 0;
    // 1/0.
    virtual int GetWidthAndHeight(unsigned int& width, unsigned int& height) = 0;
    // 1 when every field could be filled.
    virtual int GetDescription(Description& description) = 0;

    // Software: null (no software surfaces at run time). Otherwise a window surface
    // for type Window, a render-to-texture surface for targetability 2 or 3, else a
    // texture surface; empty, owned by the caller.
    static ICRenderSurface* CreateInstance(ICGraphics::Abstraction abstraction, Type type,
                                           Targetability targetability);
};
