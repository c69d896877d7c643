#pragma once
// The base of everything the application shows: the root of the screen tree,
// every scene and state machine, every screen. A node has a lifecycle (start,
// stop, activate, deactivate), three per-frame entry points and an interrupt by
// which a finished node tells its owner why it wants to end.
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CClass.h"

#include <cstdint>

class CNode : public CClass {
public:
    // Scene nodes carry this fixed id rather than the key of their class name.
    static constexpr uint32_t kClassId = 0x02642625u;

    enum { INTERRUPT_NONE = 0, INTERRUPT_POSITIVE = 1, INTERRUPT_NEGATIVE = 2 };
    // The pool sizes a node's display program is made with.
    static constexpr uint16_t kProgramCommandPoolWords = 256;
    static constexpr uint16_t kProgramFurtherPoolWords = 256;
    static constexpr uint32_t kProgramArenaBytes = 102400;

    CNode();
    // Deletes the display program, if any.
    ~CNode() override;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    // Creates a display program for the active 2D abstraction and returns its
    // initialisation result; 0 (and no program) for the software layer. The five
    // values after mode are not used.
    virtual int InitGraphicsOptimizations(ICGraphics2d::IDisplayProgram::Mode mode, unsigned short, unsigned int,
                                          unsigned short, unsigned short, unsigned short);
    virtual void DestroyGraphicsOptimizations();
    // 0 is success.
    virtual int Start();
    virtual void Stop();
    virtual void Activate();
    virtual void Deactivate();
    // Non-zero when handled.
    virtual int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2);
    virtual int HandleUpdate(int elapsedMs);
    // Non-zero when something was drawn.
    virtual int HandleRender();
    // Keeps the first reason: a second call before ClearInterrupt does nothing.
    virtual void SetInterrupt(int interrupt);
    virtual int GetInterrupt();
    virtual void ClearInterrupt();
    // Bracket a frame's drawing with the graphics device and the 2D renderer.
    virtual void RenderBegin();
    virtual void RenderEnd();
    virtual void SyncExternalSystemsWithRenderBegin();

    ICGraphics2d::IDisplayProgram* GetDisplayProgram() const { return m_pDisplayProgram; }
    ICGraphics2d::IDisplayProgram::Mode GetDisplayProgramMode() const { return m_displayProgramMode; }

    int m_interrupt = INTERRUPT_NONE;
    ICGraphics2d::IDisplayProgram* m_pDisplayProgram = nullptr;
    ICGraphics2d::IDisplayProgram::Mode m_displayProgramMode = ICGraphics2d::IDisplayProgram::Mode_Immediate;
    // When set on the top node of a state machine, the machine renders this node
    // alone; nothing in the module sets it.
    unsigned char m_exclusiveRender = 0;
};
