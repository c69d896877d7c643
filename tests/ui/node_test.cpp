// Scene nodes and state machines: the interrupt's first reason, the deferred
// transitions and their failure cases, event routing and broadcast, render order
// with its refreshes, and the engine's buffers dropped on a focus loss.
#include "UiTestSupport.h"

#include "ui/CEngineLink.h"
#include "ui/CNode.h"
#include "ui/CStateMachineNode.h"
#include "ui/UIEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// A node that logs its lifecycle as "<name>:<call>" and draws when told.
class LogNode : public CNode {
public:
    LogNode(std::string name, int draws = 1, int startResult = 0)
        : m_name(std::move(name)), m_draws(draws), m_startResult(startResult) {}
    ~LogNode() override { g_log.push_back(m_name + ":delete"); }
    int Start() override {
        g_log.push_back(m_name + ":start");
        return m_startResult;
    }
    void Stop() override { g_log.push_back(m_name + ":stop"); }
    void Activate() override { g_log.push_back(m_name + ":activate"); }
    void Deactivate() override { g_log.push_back(m_name + ":deactivate"); }
    int HandleEvent(uint32_t id, uintptr_t, uintptr_t) override {
        if (id == EVENT_REFRESH) g_log.push_back(m_name + ":refresh");
        else if (id == EVENT_FOCUS_LOST) g_log.push_back(m_name + ":focuslost");
        else g_log.push_back(m_name + ":event");
        if (m_interruptOnEvent && id != EVENT_REFRESH) SetInterrupt(m_interruptOnEvent);
        return 7;
    }
    int HandleUpdate(int) override {
        g_log.push_back(m_name + ":update");
        return 0;
    }
    int HandleRender() override {
        g_log.push_back(m_name + ":render");
        return m_draws;
    }
    std::string m_name;
    int m_draws;
    int m_startResult;
    int m_interruptOnEvent = 0;
};

// Makes a LogNode named after the state id; state 99 fails to be made, state
// 98 is made but fails to start.
class Machine : public CStateMachineNode {
public:
    int OnCreateState(CNode** out, int stateId) override {
        if (stateId == 99) {
            *out = new LogNode("orphan");
            return 5;
        }
        *out = new LogNode("s" + std::to_string(stateId), draws, stateId == 98 ? 3 : 0);
        return 0;
    }
    void OnStateInterrupt(int stateId, CNode* node) override { interrupts.push_back({stateId, node->GetInterrupt()}); }
    std::vector<std::pair<int, int>> interrupts;
    int draws = 1;
};

std::vector<int> StackIds(const CStateMachineNode& m) {
    std::vector<int> ids;
    for (int i = 0; i < m.GetStateCount(); ++i) ids.push_back(m.GetEntry(i).stateId);
    return ids;
}

class StateMachine : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        m.Start();
    }
    void Apply(int id, eStateTransitionType type) {
        m.ChangeState(id, type);
        m.HandleUpdate(16);
    }
    Machine m;
};

}  // namespace

TEST(Node, InterruptKeepsTheFirstReason) {
    CNode node;
    EXPECT_EQ(node.GetClassId(), 0x02642625u);
    node.SetInterrupt(CNode::INTERRUPT_POSITIVE);
    node.SetInterrupt(CNode::INTERRUPT_NEGATIVE);
    EXPECT_EQ(node.GetInterrupt(), 1);
    node.ClearInterrupt();
    node.SetInterrupt(CNode::INTERRUPT_NEGATIVE);
    EXPECT_EQ(node.GetInterrupt(), 2);
}

TEST(Node, RenderBracketsTheDeviceAndTheRendererAndRecordsWithAProgram) {
    UiStage stage;
    CNode node;
    node.RenderBegin();
    node.RenderEnd();
    EXPECT_EQ(stage.g.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(stage.g.stateCalls, std::vector<std::string>{"enable ConfigStateBasedOnSrcFormat"});
    EXPECT_EQ(stage.device->renderBegins, 1);
    EXPECT_EQ(stage.device->renderEnds, 1);

    // With a program, the frame is recorded and replayed.
    ASSERT_NE(node.InitGraphicsOptimizations(ICGraphics2d::IDisplayProgram::Mode_Commands, 0, 0, 0, 0, 0), 0);
    ASSERT_NE(node.GetDisplayProgram(), nullptr);
    EXPECT_EQ(node.GetDisplayProgramMode(), ICGraphics2d::IDisplayProgram::Mode_Commands);
    stage.g.calls.clear();
    node.RenderBegin();
    node.RenderEnd();
    EXPECT_EQ(stage.g.calls, (std::vector<std::string>{"begin", "list begin", "list end", "run", "end"}));

    // The software layer has no programs; it also tests colour keys.
    stage.g.layer = ICGraphics::Software;
    EXPECT_EQ(node.InitGraphicsOptimizations(ICGraphics2d::IDisplayProgram::Mode_Commands, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(node.GetDisplayProgram(), nullptr);
    stage.g.stateCalls.clear();
    node.RenderBegin();
    node.RenderEnd();
    EXPECT_EQ(stage.g.stateCalls,
              (std::vector<std::string>{"enable ConfigStateBasedOnSrcFormat", "enable ColorKeyTest"}));
}

TEST_F(StateMachine, TransitionsTakeEffectAtTheNextUpdate) {
    EXPECT_EQ(m.GetClassId(), 0x42621BD4u);
    m.ChangeState(1, TRANSITION_PUSH);
    EXPECT_EQ(m.GetStateCount(), 0);
    m.HandleUpdate(16);
    // Created, started, activated, refreshed and updated in the same frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"s1:start", "s1:activate", "s1:refresh", "s1:update"}));

    struct Step {
        int id;
        eStateTransitionType type;
        std::vector<int> stack;
    };
    const Step steps[] = {
        {2, TRANSITION_PUSH, {1, 2}},
        {3, TRANSITION_PUSH, {1, 2, 3}},
        {4, TRANSITION_REPLACE, {1, 2, 4}},
        {0, TRANSITION_POP, {1, 2}},
        {1, TRANSITION_GOTO, {1}},         // on the stack: pops down to it, creates nothing
        {1, TRANSITION_GOTO, {1}},         // already on top: unchanged
        {5, TRANSITION_GOTO, {5}},         // absent: pops everything and creates it
        {6, TRANSITION_CLEAR_PUSH, {6}},
        {0, TRANSITION_POP, {}},
        {7, TRANSITION_REPLACE, {7}},      // on an empty stack the pop does nothing
        {0, TRANSITION_POP, {}},
        {0, TRANSITION_POP, {}},           // popping an empty stack is harmless
    };
    for (const Step& s : steps) {
        Apply(s.id, s.type);
        EXPECT_EQ(StackIds(m), s.stack) << "transition " << s.type << " to " << s.id;
        EXPECT_EQ(m.GetActiveStateId(), s.stack.empty() ? 0 : s.stack.back());
        EXPECT_EQ(m.GetPendingTransition(), TRANSITION_NONE);
    }
}

TEST_F(StateMachine, ThePoppedNodeStopsAndGoesAndTheOneBelowIsActivated) {
    Apply(1, TRANSITION_PUSH);
    Apply(2, TRANSITION_PUSH);
    g_log.clear();
    Apply(0, TRANSITION_POP);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s2:deactivate", "s2:stop", "s2:delete", "s1:activate", "s1:refresh",
                                               "s1:update"}));
}

TEST_F(StateMachine, TheLastRequestInAnUpdateWins) {
    m.ChangeState(1, TRANSITION_PUSH);
    m.ChangeState(2, TRANSITION_PUSH);
    m.HandleUpdate(16);
    EXPECT_EQ(StackIds(m), std::vector<int>{2});
    // Until the update, events keep going to the node that was active.
    m.ChangeState(3, TRANSITION_REPLACE);
    g_log.clear();
    EXPECT_EQ(m.HandleEvent(0x12345678u, 0, 0), 7);
    EXPECT_EQ(g_log, std::vector<std::string>{"s2:event"});
}

TEST_F(StateMachine, TheEleventhPushIsRefusedAndItsNodeDeleted) {
    for (int i = 1; i <= CStateMachineNode::kMaxStates; ++i) Apply(i, TRANSITION_PUSH);
    ASSERT_EQ(m.GetStateCount(), 10);
    g_log.clear();
    Apply(11, TRANSITION_PUSH);
    EXPECT_EQ(m.GetStateCount(), 10);
    EXPECT_EQ(m.GetActiveStateId(), 10);
    // The top is activated again; the new node never starts and is deleted.
    EXPECT_EQ(g_log.front(), "s10:deactivate");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "s11:delete"), g_log.end());
    EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "s11:start"), g_log.end());
    EXPECT_EQ(m.PushState(12, nullptr), 1);
}

TEST_F(StateMachine, FailedCreationAndStartLeaveTheStackAsItWas) {
    Apply(1, TRANSITION_PUSH);
    g_log.clear();
    Apply(99, TRANSITION_PUSH);
    EXPECT_EQ(StackIds(m), std::vector<int>{1});
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "orphan:delete"), g_log.end());
    // A node that fails to start leaves the stack again and is deleted once.
    g_log.clear();
    EXPECT_EQ(m.AddNewState(98), 3);
    EXPECT_EQ(StackIds(m), std::vector<int>{1});
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "s98:delete"), 1);
    EXPECT_EQ(m.GetActiveStateId(), 1);
}

TEST_F(StateMachine, AnInterruptIsReportedAfterTheNextUpdateUntilTheStateChanges) {
    Apply(1, TRANSITION_PUSH);
    static_cast<LogNode*>(m.GetActiveNode())->m_interruptOnEvent = 2;
    m.HandleEvent(0x12345678u, 0, 0);
    EXPECT_TRUE(m.interrupts.empty());
    m.HandleUpdate(16);
    m.HandleUpdate(16);
    EXPECT_EQ(m.interrupts, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
    // A node that becomes active again starts without its old interrupt.
    Apply(2, TRANSITION_PUSH);
    Apply(0, TRANSITION_POP);
    EXPECT_EQ(m.interrupts.size(), 2u);
    EXPECT_EQ(m.GetActiveNode()->GetInterrupt(), 0);
}

TEST_F(StateMachine, FindStateAnswersTheLowestEntry) {
    Apply(4, TRANSITION_PUSH);
    CNode* lowest = m.GetActiveNode();
    Apply(4, TRANSITION_PUSH);
    EXPECT_EQ(m.FindState(4), lowest);
    EXPECT_EQ(m.FindState(5), nullptr);
}

TEST_F(StateMachine, RenderRefreshesNodesDrawnOverFreshContent) {
    m.draws = 0;
    Apply(1, TRANSITION_PUSH);
    m.draws = 1;
    Apply(2, TRANSITION_PUSH);
    m.draws = 0;
    Apply(3, TRANSITION_PUSH);
    g_log.clear();
    EXPECT_EQ(m.HandleRender(), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s1:render", "s2:render", "s3:refresh", "s3:render"}));
    // An exclusive top node is refreshed and rendered alone.
    m.GetActiveNode()->m_exclusiveRender = 1;
    g_log.clear();
    EXPECT_EQ(m.HandleRender(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s3:refresh", "s3:render"}));
}

// A machine inside a machine, as scenes sit in the root node.
class Outer : public CStateMachineNode {
public:
    int OnCreateState(CNode** out, int) override {
        *out = new Machine();
        return 0;
    }
    void OnStateInterrupt(int, CNode*) override {}
};

TEST_F(StateMachine, FocusLossClearsTheEngineBuffersOncePerMachine) {
    Outer outer;
    outer.Start();
    outer.ChangeState(1, TRANSITION_PUSH);
    outer.HandleUpdate(16);
    static_cast<Machine*>(outer.GetActiveNode())->ChangeState(1, TRANSITION_PUSH);
    outer.HandleUpdate(16);
    CEngineLink::ResetClearCount();
    g_log.clear();
    EXPECT_EQ(outer.HandleEvent(EVENT_FOCUS_LOST, 0, 0), 1);
    EXPECT_EQ(CEngineLink::GetClearCount(), 2);
    EXPECT_EQ(g_log, std::vector<std::string>{"s1:focuslost"});
    // Other broadcast events reach every node on the stack without a clear.
    Apply(1, TRANSITION_PUSH);
    Apply(2, TRANSITION_PUSH);
    g_log.clear();
    EXPECT_EQ(m.HandleEvent(EVENT_FOCUS_GAINED, 0, 0), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s1:event", "s2:event"}));
    EXPECT_EQ(CEngineLink::GetClearCount(), 2);
}
