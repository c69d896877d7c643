#pragma once
// A node that owns a stack of child nodes, one per numbered state. A subclass
// says how the node of a state is made and what happens when the active child
// raises an interrupt; state changes are requested at any time and applied at the
// start of the next update, so a child can ask to be replaced from inside its own
// handlers.
#include "ui/CNode.h"

enum eStateTransitionType {
    TRANSITION_NONE = 0,
    TRANSITION_PUSH = 1,
    TRANSITION_REPLACE = 2,
    TRANSITION_CLEAR_PUSH = 3,
    TRANSITION_POP = 4,
    TRANSITION_GOTO = 5
};

class CStateMachineNode : public CNode {
public:
    static constexpr uint32_t kStateMachineClassId = 0x42621BD4u;
    static constexpr int kMaxStates = 10;

    struct StackEntry {
        int stateId;
        CNode* node;
    };

    CStateMachineNode();
    // Clears the stack (stops and deletes every node on it).
    ~CStateMachineNode() override;

    int Start() override;
    void Stop() override;
    void Activate() override;
    void Deactivate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;

    // A new node for the state in *out and 0, or non-zero on failure (a node left
    // in *out is deleted by the machine).
    virtual int OnCreateState(CNode** out, int stateId) = 0;
    // Called with the active state while its node's interrupt is non-zero.
    virtual void OnStateInterrupt(int stateId, CNode* node) = 0;

    // Records the transition for the next update; a later request replaces it.
    void ChangeState(int stateId, eStateTransitionType type);
    // The node of the lowest entry with the id, or null.
    CNode* FindState(int stateId) const;
    // 1 for a null node or a full stack (nothing pushed), else the node's Start.
    int PushState(int stateId, CNode* node);
    int AddNewState(int stateId);
    void PopState();
    int GoToState(int stateId);
    void ClearStates();

    int GetStateCount() const { return m_count; }
    CNode* GetActiveNode() const { return m_pActiveNode; }
    int GetActiveStateId() const { return m_activeStateId; }
    int GetPendingStateId() const { return m_pendingStateId; }
    eStateTransitionType GetPendingTransition() const { return m_pendingTransition; }
    const StackEntry& GetEntry(int index) const { return m_stack[index]; }

protected:
    void SetActiveState();

    StackEntry m_stack[kMaxStates] = {};
    int m_count = 0;
    int m_pendingStateId = 0;
    eStateTransitionType m_pendingTransition = TRANSITION_NONE;
    CNode* m_pActiveNode = nullptr;
    int m_activeStateId = 0;

private:
    void ApplyTransition(int stateId, eStateTransitionType type);
};
