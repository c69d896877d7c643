#pragma once
// What every 2D renderer shares: the state flags, the stacks of the five states
// and the colour, the software copy of the 2D transform and the glyph-by-glyph
// drawing of a text model; and the singleton base of the facade.
#include <stdint.h>

#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CSingleton.h"

class CGraphics2dAbstract : public ICGraphics2d {
public:
    // A display program of a 2D renderer.
    class DisplayProgram;

    // The state stacks. Each has a fixed room; the top entry is the current value.
    class AbstractState {
    public:
        struct ColorEntry {
            uint32_t packed;
            int32_t a;
            int32_t r;
            int32_t g;
            int32_t b;
        };

        template <class T>
        struct Stack {
            T* entries = nullptr;
            uint32_t capacity = 0;
            uint32_t count = 0;

            T& Top() { return entries[count - 1]; }
            const T& Top() const { return entries[count - 1]; }
        };

        AbstractState() {}
        ~AbstractState() { Destroy(); }
        AbstractState(const AbstractState&) = delete;
        AbstractState& operator=(const AbstractState&) = delete;

        // Room for n entries per stack, each holding its base entry (zeroed; the
        // owner sets the values). 1/0; on failure nothing stays allocated.
        int Initialize(unsigned n);
        void Destroy();
        // Copies the top entry of the state's stack (Blend carries the blend
        // argument along). 0, and nothing changed, when the stack is full, the
        // stacks are not allocated or the state has no stack.
        int Push(State state);
        // Drops the top entry; the base entry is never dropped (0 then).
        int Pop(State state);

        bool IsReady() const { return m_alphaTest.entries != nullptr; }

        Stack<uint8_t> m_alphaTest;
        Stack<uint8_t> m_blend;
        Stack<uint32_t> m_blendArg;
        Stack<ColorEntry> m_color;
        Stack<uint8_t> m_colorKeyTest;
        Stack<uint8_t> m_configStateBasedOnSrcFormat;
    };

    // The 2D transform in software: (x, y) maps to (a11 x + a12 y + tx,
    // a21 x + a22 y + ty), all 16.16.
    struct Matrix {
        int32_t a11;
        int32_t a12;
        int32_t a21;
        int32_t a22;
        int32_t tx;
        int32_t ty;

        static Matrix Identity() { return Matrix{0x10000, 0, 0, 0x10000, 0, 0}; }
        // Post-multiplies by [[b11, b12], [b21, b22]] with translation (dx, dy).
        void multiply(int32_t b11, int32_t b12, int32_t b21, int32_t b22, int32_t dx, int32_t dy);
        // Post-multiplies the 2x2 part by r's; the translation stays.
        void precat_R(const Matrix* r);
    };

    CGraphics2dAbstract() {}
    ~CGraphics2dAbstract() override {}

    void SetActiveAbstractionLayer(ICGraphics::Abstraction) override {}
    ICGraphics::Abstraction GetActiveAbstractionLayer() override { return ICGraphics::Abstraction_None; }
    // Glyph by glyph at the origin of the current transform; positions through
    // this object, images through the renderer singleton.
    void Draw(ICRenderText2d& text) override;
    using ICGraphics2d::Draw;

    // The names of the states and blend arguments; null for other values.
    static const char* StateToString(State state);
    static const char* BlendArgToString(BlendArg arg);

    uint8_t m_initialized = 0;
    // This system has no software renderer.
    uint8_t m_softwareReady = 0;
    uint8_t m_hardwareReady = 0;
    uint8_t m_inFrame = 0;
};

// Enters the renderer facade in the singleton table under "ICGraphics2d".
class CGraphics2dSingleton : public CGraphics2dAbstract, public CSingleton {
public:
    CGraphics2dSingleton() : CSingleton(kSingletonKey) {}
    // Forgets the application's cached renderer when it is this one; CSingleton
    // takes the table entry out.
    ~CGraphics2dSingleton() override;

    using ICGraphics2d::operator new;
    using ICGraphics2d::operator delete;
};
