#pragma once
// The 2D drawing interface: every screen, widget, font and the head-up display
// draws through the one object behind it. Coordinates and transforms are 16.16
// unless a field says pixels; colours are 16.16 components or a8r8g8b8 words.
#include <stddef.h>
#include <stdint.h>

#include "graphics/pixels/CColor.h"
#include "graphics/pixels/CRSBFrag.h"
#include "graphics/device/ICGraphics.h"
#include "platform/core/CStringToKey.h"
#include "platform/core/np_memory.h"

class CMatrix2d;
class CRectangle;
class CVector2d;
class ICRenderSurface;
class ICRenderText2d;
class ICShader;

class ICGraphics2d {
public:
    // The key of "ICGraphics2d" in the singleton table.
    static constexpr uint32_t kSingletonKey = 0x66E79740;

    enum State : uint32_t {
        AlphaTest = 0,
        Blend = 1,
        // Only pushed and popped, never enabled.
        Color = 2,
        ColorKeyTest = 3,
        ConfigStateBasedOnSrcFormat = 4,
    };

    enum BlendArg : uint32_t {
        ConstAlphaInvConstAlphaAdd = 0,
        ConstAlphaOneAdd = 1,
        SrcAlphaInvSrcAlphaAdd = 2,
        SrcAlphaOneAdd = 3,
        OneOneAdd = 4,
    };

    enum Flip : uint32_t {
        Flip_None = 0,
        Flip_Horizontal = 1,
        Flip_Vertical = 2,
        Flip_Both = 3,
    };

    enum Primitive : uint32_t {
        Primitive_Lines = 1,
        // A triangle fan.
        Primitive_Polygon = 2,
        // Pairs of opposite corners.
        Primitive_Rectangles = 3,
    };

    enum Origin : uint32_t {
        Origin_BottomLeft = 0,
        Origin_TopLeft = 1,
    };

    // Accepted and ignored.
    enum ShaderMode : uint32_t {
        ShaderMode_None = 0,
    };

    // A recorded piece of 2D drawing; the renderer draws at once unless a caller
    // records into one.
    class IDisplayProgram {
    public:
        enum Mode : uint32_t {
            // Applied to GL at once and written to the command pools.
            Mode_Immediate = 0,
            // Only written to the command pools.
            Mode_Commands = 1,
            // Component trees: 3-component positions with a depth test at replay.
            Mode_TreeDepth = 2,
            // 2-component positions, the layer ranking above blending.
            Mode_TreeLayered = 3,
            // As 3, the layer advancing whenever a state changes between draws.
            Mode_TreeLayeredAuto = 4,
            // As 2, the layer advancing whenever a state changes between draws.
            Mode_TreeDepthAuto = 5,
        };

        struct CreationInfo {
            uint16_t commandPoolWords;
            uint16_t furtherPoolWords;
            uint32_t poolPolicy;
            uint32_t arenaBytes;
            uint32_t explicitSizes;
            uint16_t vertexCount;
            uint16_t vertexBytes;
            uint16_t indexCount;
        };

        virtual ~IDisplayProgram() {}
        virtual int Initialize(const CreationInfo& info) = 0;
        // Null for the software abstraction (there is no software renderer) and
        // without memory.
        static IDisplayProgram* CreateInstance(ICGraphics::Abstraction abstraction);

        static void* operator new(size_t size) noexcept {
            return size > 0x7FFFFFFFu ? nullptr : np_malloc(static_cast<int>(size));
        }
        static void operator delete(void* block) noexcept { np_free(block); }
        virtual void SetLayer(int layer) = 0;
        virtual int GetLayer() = 0;
        virtual ICGraphics::Abstraction GetAbstraction() = 0;
    };

    ICGraphics2d() {}
    virtual ~ICGraphics2d() {}
    ICGraphics2d(const ICGraphics2d&) = delete;
    ICGraphics2d& operator=(const ICGraphics2d&) = delete;

    // 1 ready, 0 failed.
    virtual int Initialize() = 0;
    virtual void Destroy() = 0;
    virtual void SetActiveAbstractionLayer(ICGraphics::Abstraction layer) = 0;
    virtual ICGraphics::Abstraction GetActiveAbstractionLayer() = 0;
    virtual void RenderBegin() = 0;
    virtual void RenderEnd() = 0;
    virtual void DisplayListBegin(IDisplayProgram& program, IDisplayProgram::Mode mode) = 0;
    virtual void DisplayListEnd() = 0;
    virtual void Run(IDisplayProgram& program) = 0;
    virtual void SetOrigin(Origin origin) = 0;
    virtual void SetShaderMode(ShaderMode mode) = 0;
    virtual void SetShader(ICShader* shader) = 0;
    // 16.16 components.
    virtual void SetColor(int a, int r, int g, int b) = 0;
    virtual void SetColor(const Color_ARGB_fixed& color) = 0;
    // An a8r8g8b8 word.
    virtual void SetColor(unsigned int argb) = 0;
    virtual void Enable(State state) = 0;
    virtual void Disable(State state) = 0;
    virtual void PushState(State state) = 0;
    virtual void PopState(State state) = 0;
    virtual void SetBlendArg(BlendArg arg) = 0;
    virtual void LoadIdentity() = 0;
    virtual void LoadTransform(const CMatrix2d* matrix, const CVector2d* translation) = 0;
    virtual void MultiplyTransform(const CMatrix2d* matrix, const CVector2d* translation) = 0;
    virtual void Translate(int x, int y) = 0;
    // 16.16 degrees, counter-clockwise in y-up terms.
    virtual void Rotate(int angle) = 0;
    virtual void Scale(int sx, int sy) = 0;
    virtual void PushTransform() = 0;
    virtual void PopTransform() = 0;
    // Either out-pointer may be null; what is handed out stays valid until the
    // next call.
    virtual void GetTransform(CMatrix2d** matrix, CVector2d** translation) = 0;
    // The vertex array that Draw of a primitive reads.
    virtual void SetVertexPositionCoords(int components, unsigned int typeId, int stride, const void* data) = 0;
    // Target pixels.
    virtual void SetClip(unsigned short x, unsigned short y, unsigned short w, unsigned short h) = 0;
    virtual void SetClip(const CRectangle& rect) = 0;
    virtual CRectangle GetClip() const = 0;
    // A null source rectangle draws the whole surface.
    virtual void Draw(ICRenderSurface& surface, Flip flip, const CRectangle* source) = 0;
    virtual void Draw(ICRenderText2d& text) = 0;
    virtual void Draw(Primitive primitive, int first, int count) = 0;

    // A new facade, entered in the singleton table; null when it cannot be
    // allocated.
    static ICGraphics2d* CreateInstance();
    // The application's cached renderer, else the singleton table's, else a new
    // one; what it finds or makes is cached. Null without an application.
    static ICGraphics2d* GetInstance();

    static void* operator new(size_t size) noexcept {
        return size > 0x7FFFFFFFu ? nullptr : np_malloc(static_cast<int>(size));
    }
    static void operator delete(void* block) noexcept { np_free(block); }
};

// Data type ids of vertex arrays: keys of the lower-case type names.
enum : uint32_t {
    DataType_Int8 = 0x0002F978,
    DataType_UInt8 = 0x0023F978,
    DataType_Int16 = 0x003F9726,
    DataType_UInt16 = 0x013F9726,
    DataType_Int32 = 0x003F9702,
    DataType_UInt32 = 0x013F9702,
    DataType_Fixed = 0x0030EE34,
};
