/*
 * Runs a stack of child nodes of which the top one is active. ChangeState only records a request;
 * the next HandleUpdate applies it, updates the active node and passes a raised interrupt to
 * OnStateInterrupt. Nodes come from OnCreateState and belong to the machine, which deletes them
 * when they leave the stack. Pushes and pops end in SetActiveState, which brings m_pActiveNode and
 * m_activeStateId in step with the top entry. Ordinary events go to the active node, broadcast
 * events to the whole stack.
 */
#include "ui/CStateMachineNode.h"

#include "ui/CEngineLink.h"
#include "ui/UIEvents.h"

namespace {

bool IsBroadcastEvent(uint32_t id) {
    switch (id) {
    case EVENT_REFRESH:
    case EVENT_RENDER_SURFACE_CHANGED:
    case EVENT_FOCUS_GAINED:
    case EVENT_FOCUS_LOST:
    case EVENT_SYSTEM_5152A73B:
    case EVENT_SYSTEM_518E1A3B:
    case EVENT_SYSTEM_6740942F:
    case EVENT_SYSTEM_8408F369: return true;
    default: return false;
    }
}

}  // namespace

CStateMachineNode::CStateMachineNode() { m_classId = kStateMachineClassId; }

CStateMachineNode::~CStateMachineNode() { ClearStates(); }

int CStateMachineNode::Start() {
    // Entries are forgotten here, not deleted, so a running machine has to be stopped before it is
    // started again.
    m_count = 0;
    m_pendingStateId = 0;
    m_pendingTransition = TRANSITION_NONE;
    m_pActiveNode = nullptr;
    m_activeStateId = 0;
    return 0;
}

void CStateMachineNode::Stop() { ClearStates(); }

void CStateMachineNode::Activate() {
    if (m_pActiveNode)
        m_pActiveNode->Activate();
    else
        SetActiveState();
}

void CStateMachineNode::Deactivate() {
    if (m_pActiveNode) m_pActiveNode->Deactivate();
}

void CStateMachineNode::ChangeState(int stateId, eStateTransitionType type) {
    m_pendingStateId = stateId;
    m_pendingTransition = type;
}

CNode* CStateMachineNode::FindState(int stateId) const {
    for (int i = 0; i < m_count; ++i)
        if (m_stack[i].stateId == stateId) return m_stack[i].node;
    return nullptr;
}

int CStateMachineNode::PushState(int stateId, CNode* node) {
    int result = 1;
    if (node && m_count < kMaxStates) {
        m_stack[m_count].stateId = stateId;
        m_stack[m_count].node = node;
        ++m_count;
        // Started while the node below is still active; SetActiveState then switches over, whether
        // or not Start succeeded.
        result = node->Start();
    }
    SetActiveState();
    return result;
}

int CStateMachineNode::AddNewState(int stateId) {
    CNode* node = nullptr;
    int result = OnCreateState(&node, stateId);
    if (result == 0) {
        result = PushState(stateId, node);
        if (result != 0 && m_count > 0 && m_stack[m_count - 1].node == node) {
            // The node is on the stack and active but failed to start: it leaves
            // the stack as a pop would take it, so it is never deleted while listed.
            PopState();
            return result;
        }
    }
    // A failure gets here only with the node off the stack: OnCreateState failed, the node was
    // null, or all 10 places were taken. Deleting null does nothing.
    if (result != 0) delete node;
    return result;
}

void CStateMachineNode::PopState() {
    if (m_pActiveNode) {
        m_pActiveNode->Deactivate();
        m_pActiveNode->Stop();
    }
    if (m_count > 0) {
        --m_count;
        CNode* node = m_stack[m_count].node;
        m_stack[m_count] = StackEntry{0, nullptr};
        // The active node is the top one; a node that was not active still
        // stops before it goes.
        if (node != m_pActiveNode && node) {
            node->Deactivate();
            node->Stop();
        }
        delete node;
    }
    // Has to be null before SetActiveState, which would otherwise call Deactivate on the deleted
    // node.
    m_pActiveNode = nullptr;
    m_activeStateId = 0;
    SetActiveState();
}

// With 1, 2, 3 on the stack, going to 1 pops 3 and 2 and returns 0; going to 5 pops all three and
// creates 5. A state already on top is left untouched.
int CStateMachineNode::GoToState(int stateId) {
    while (m_count > 0 && m_stack[m_count - 1].stateId != stateId) PopState();
    if (m_count == 0) return AddNewState(stateId);
    return 0;
}

void CStateMachineNode::ClearStates() {
    m_pActiveNode = nullptr;
    m_activeStateId = 0;
    for (int i = 0; i < m_count; ++i)
        if (m_stack[i].node) m_stack[i].node->Deactivate();
    for (int i = 0; i < m_count; ++i) {
        CNode* node = m_stack[i].node;
        m_stack[i] = StackEntry{0, nullptr};
        if (node) {
            node->Stop();
            delete node;
        }
    }
    m_count = 0;
}

void CStateMachineNode::SetActiveState() {
    // The old node goes first: softkey screens share one set of softkey mappings, so deactivating
    // it after the new one was activated would remove the new one's keys.
    if (m_pActiveNode) m_pActiveNode->Deactivate();
    if (m_count == 0) {
        m_pActiveNode = nullptr;
        m_activeStateId = 0;
    } else {
        m_pActiveNode = m_stack[m_count - 1].node;
        m_activeStateId = m_stack[m_count - 1].stateId;
        // A node uncovered by a pop may still hold an old interrupt; it would be reported again
        // and, as the first reason is kept, block a new one.
        m_pActiveNode->ClearInterrupt();
        m_pActiveNode->Activate();
    }
    for (int i = 0; i < m_count; ++i) m_stack[i].node->HandleEvent(EVENT_REFRESH, 0, 0);
}

void CStateMachineNode::ApplyTransition(int stateId, eStateTransitionType type) {
    switch (type) {
    case TRANSITION_PUSH: AddNewState(stateId); break;
    case TRANSITION_REPLACE:
        // The pop briefly activates the node below. Replacing with 3 on a stack of 1, 2 activates
        // 1, then pushes 3 to leave 1, 3.
        PopState();
        AddNewState(stateId);
        break;
    case TRANSITION_CLEAR_PUSH:
        ClearStates();
        AddNewState(stateId);
        break;
    case TRANSITION_POP: PopState(); break;
    case TRANSITION_GOTO: GoToState(stateId); break;
    default: break;
    }
}

int CStateMachineNode::HandleUpdate(int elapsedMs) {
    const int stateId = m_pendingStateId;
    const eStateTransitionType type = m_pendingTransition;
    // Cleared before the transition runs, so a request made by a node's Start or Activate survives
    // until the next update.
    m_pendingStateId = 0;
    m_pendingTransition = TRANSITION_NONE;
    ApplyTransition(stateId, type);
    if (m_pActiveNode) {
        m_pActiveNode->HandleUpdate(elapsedMs);
        if (m_pActiveNode && m_pActiveNode->GetInterrupt() != 0) OnStateInterrupt(m_activeStateId, m_pActiveNode);
    }
    return 0;
}

int CStateMachineNode::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (IsBroadcastEvent(id)) {
        if (id == EVENT_FOCUS_LOST) CEngineLink::ClearEngineBuffers();
        for (int i = 0; i < m_count; ++i) m_stack[i].node->HandleEvent(id, param1, param2);
        return 1;
    }
    return m_pActiveNode ? m_pActiveNode->HandleEvent(id, param1, param2) : 0;
}

int CStateMachineNode::HandleRender() {
    if (m_count == 0) return 0;
    CNode* top = m_stack[m_count - 1].node;
    if (top->m_exclusiveRender) {
        top->HandleEvent(EVENT_REFRESH, 0, 0);
        return top->HandleRender();
    }
    int drawn = 0;
    for (int i = 0; i < m_count; ++i) {
        // Once a lower node has drawn, those above are told to refresh, since they may have been
        // painted over.
        if (i > 0 && drawn) m_stack[i].node->HandleEvent(EVENT_REFRESH, 0, 0);
        drawn |= m_stack[i].node->HandleRender();
    }
    return drawn;
}
