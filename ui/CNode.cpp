/*
 * Brackets a frame's drawing for one node and keeps the optional display program that the drawing
 * is recorded into. Once InitGraphicsOptimizations has made a program, RenderBegin opens a display
 * list on it and RenderEnd closes and runs that list; without one, the pair just begins and ends
 * the device and the 2D renderer. The lifecycle and per-frame handlers here do nothing, so a
 * subclass overrides what it needs. The interrupt is a latch that holds its first reason until it
 * is cleared.
 */
#include "ui/CNode.h"

#include "graphics/device/ICGraphics.h"

CNode::CNode() : CClass(kClassId) {}

CNode::~CNode() { DestroyGraphicsOptimizations(); }

int CNode::InitGraphicsOptimizations(ICGraphics2d::IDisplayProgram::Mode mode, unsigned short, unsigned int,
                                     unsigned short, unsigned short, unsigned short) {
    // A second call replaces the earlier program instead of leaking it.
    DestroyGraphicsOptimizations();
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return 0;
    // Null for the software layer: the node then keeps no program and renders directly.
    m_pDisplayProgram = ICGraphics2d::IDisplayProgram::CreateInstance(g->GetActiveAbstractionLayer());
    if (!m_pDisplayProgram) return 0;
    ICGraphics2d::IDisplayProgram::CreationInfo info = {};
    info.commandPoolWords = kProgramCommandPoolWords;
    info.furtherPoolWords = kProgramFurtherPoolWords;
    info.poolPolicy = 0;
    info.arenaBytes = kProgramArenaBytes;
    info.explicitSizes = 0;
    m_displayProgramMode = mode;
    return m_pDisplayProgram->Initialize(info);
}

void CNode::DestroyGraphicsOptimizations() {
    delete m_pDisplayProgram;
    m_pDisplayProgram = nullptr;
}

int CNode::Start() { return 0; }
void CNode::Stop() {}
void CNode::Activate() {}
void CNode::Deactivate() {}
int CNode::HandleEvent(uint32_t, uintptr_t, uintptr_t) { return 0; }
int CNode::HandleUpdate(int) { return 0; }
int CNode::HandleRender() { return 0; }

void CNode::SetInterrupt(int interrupt) {
    if (m_interrupt == INTERRUPT_NONE) m_interrupt = interrupt;
}

int CNode::GetInterrupt() { return m_interrupt; }
void CNode::ClearInterrupt() { m_interrupt = INTERRUPT_NONE; }

void CNode::RenderBegin() {
    if (ICGraphics* device = ICGraphics::GetInstance()) device->RenderBegin(nullptr);
    if (ICGraphics2d* g = ICGraphics2d::GetInstance()) {
        g->RenderBegin();
        g->Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
        if (g->GetActiveAbstractionLayer() == ICGraphics::Software) g->Enable(ICGraphics2d::ColorKeyTest);
        if (m_pDisplayProgram) {
            m_pDisplayProgram->SetLayer(0);
            g->DisplayListBegin(*m_pDisplayProgram, m_displayProgramMode);
        }
    }
    // Comes last, so an override runs with the renderer begun and the list, if any, open.
    SyncExternalSystemsWithRenderBegin();
}

void CNode::RenderEnd() {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (g) {
        if (m_pDisplayProgram) {
            // The list must be closed before it is run, and run before the 2D frame ends.
            g->DisplayListEnd();
            g->Run(*m_pDisplayProgram);
        }
        g->RenderEnd();
    }
    if (ICGraphics* device = ICGraphics::GetInstance()) device->RenderEnd();
}

void CNode::SyncExternalSystemsWithRenderBegin() {}
