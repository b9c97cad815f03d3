/*
 * Drives a state machine by its parameters and checks which state it lands in, how far that state
 * has played and what pose it gives. Tests set bools, floats, integers or triggers, and nothing
 * moves until Update, which tests the transitions and takes at most one of them on a layer.
 * Any-state transitions are tried ahead of those of the current state, and a trigger stays set
 * until a transition that names it is taken. Poses come from SamplePose, which blends the clips of
 * a running fade and then mixes the layers.
 */
#include "engine/animation/state_machine.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// A character-like machine: an any-state death, movement by float, a puff by trigger that plays
// out over its exit time, a counter by int.
constexpr const char* kMachine = R"({
  "parameters": {"isDeath": "bool", "speed": "float", "Puff": "trigger", "stars": {"type": "int", "default": 0},
                 "Again": "trigger"},
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Rest"}, {"name": "Run", "clip": "Stride"}, {"name": "Puff", "length": 0.5},
             {"name": "Dead"}, {"name": "Three stars"}],
  "transitions": [
    {"from": "any", "to": "Dead", "conditions": ["isDeath == true"]},
    {"from": "any", "to": "Puff", "conditions": ["Again"], "canTransitionToSelf": true},
    {"from": "Dead", "to": "Idle", "conditions": ["!isDeath"]},
    {"from": "Idle", "to": "Run", "conditions": ["speed > 0.1"], "duration": 0.2},
    {"from": "Run", "to": "Idle", "conditions": ["speed < 0.1"]},
    {"from": "Idle", "to": "Puff", "conditions": ["Puff"]},
    {"from": "Puff", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Three stars", "conditions": ["stars >= 3", "speed <= 0"]}
  ],
  "clips": {
    "Rest": {"loop": true, "tracks": [{"path": "body", "property": "position.y", "keys": [[0, 0], [1, 0]]}]},
    "Stride": {"loop": true, "tracks": [{"path": "body", "property": "position.y", "keys": [[0, 1], [1, 1]]}]}
  }
})";

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        definition = ParseStateMachine(kMachine, "animation/test.json", error);
        ASSERT_TRUE(definition) << error;
        // The parsed definition is shared and const, so the current state and the parameter values
        // live in the machine alone.
        machine = std::make_unique<StateMachine>(definition);
    }
    std::shared_ptr<const StateMachineDefinition> definition;
    std::unique_ptr<StateMachine> machine;
};

TEST_F(StateMachineTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
    EXPECT_EQ(machine->CurrentStateName(), "Idle");
    EXPECT_FALSE(machine->GetBool("isDeath"));
    EXPECT_EQ(machine->GetInteger("stars"), 0);
    // Rest takes its length from its last key at 1 s, so half a second is 0.5 of a pass.
    machine->Update(0.5f);
    EXPECT_TRUE(machine->IsInState(0, "Idle")) << "nothing holds, nothing moves";
    EXPECT_FLOAT_EQ(machine->NormalizedTime(), 0.5f);
}

TEST_F(StateMachineTest, BoolConditionsFromAnyStateAndBack) {
    machine->SetFloat("speed", 1);
    machine->Update(0.02f);
    ASSERT_TRUE(machine->IsInState(0, "Run"));
    machine->SetBool("isDeath", true);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Dead"));
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Dead")) << "an any-state transition does not re-enter its own target";
    EXPECT_GT(machine->NormalizedTime(), 0.0f);
    // Speed is still 1 here, so Idle's transition to Run would hold too. The machine rests in Idle
    // after this update because it does not chain a second transition.
    machine->SetBool("isDeath", false);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
}

TEST_F(StateMachineTest, FloatConditionsCompareStrictly) {
    machine->SetFloat("speed", 0.1f);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Idle")) << "0.1 is not above 0.1";
    machine->SetFloat("speed", 0.11f);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Run"));
    // 0.05 satisfies "speed < 0.1". At exactly 0.1 neither direction would hold, and the machine
    // would stay in whichever state it was in.
    machine->SetFloat("speed", 0.05f);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
}

TEST_F(StateMachineTest, AllConditionsOfATransitionMustHold) {
    machine->SetInteger("stars", 3);
    // 0.05 is also too low for Idle's transition to Run, so Idle can only be left here if the
    // failing speed condition were ignored.
    machine->SetFloat("speed", 0.05f);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Idle")) << "speed 0.05 is not <= 0";
    machine->SetFloat("speed", 0);
    // Now the other condition fails alone: speed is fine and stars is one short.
    machine->SetInteger("stars", 2);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
    machine->SetInteger("stars", 3);
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Three stars"));
}

TEST_F(StateMachineTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    // "Puff" names both a trigger and a state; the setter looks among parameters and IsInState
    // among states, so the two do not clash.
    machine->SetTrigger("Puff");
    EXPECT_TRUE(machine->IsTriggerSet("Puff"));
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Puff"));
    // If the trigger outlived the transition, Idle would go straight back to Puff as soon as the
    // puff had ended.
    EXPECT_FALSE(machine->IsTriggerSet("Puff"));
    // The puff plays out (exit time 1 of 0.5 s) and returns; no trigger is left to restart it.
    machine->Update(0.6f);
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
}

TEST_F(StateMachineTest, ATriggerWaitsUntilAStateCanUseIt) {
    machine->SetFloat("speed", 1);
    machine->Update(0.02f);
    machine->SetTrigger("Puff");  // Run has no transition on Puff
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Run"));
    EXPECT_TRUE(machine->IsTriggerSet("Puff"));
    // With speed at 0 the way back to Idle opens. The trigger set while in Run is still waiting
    // and is used one update later.
    machine->SetFloat("speed", 0);
    machine->Update(0.02f);  // Run -> Idle
    machine->Update(0.02f);  // Idle -> Puff: one transition per update
    EXPECT_TRUE(machine->IsInState(0, "Puff"));
}

TEST_F(StateMachineTest, ResetTriggerCancelsIt) {
    machine->SetTrigger("Puff");
    machine->ResetTrigger("Puff");
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
}

TEST_F(StateMachineTest, ExitTimeWaitsForTheNormalisedTime) {
    machine->SetTrigger("Puff");
    // An update of zero seconds still tests transitions, so Puff is entered with its time at
    // exactly 0 and the fractions below start clean.
    machine->Update(0);
    ASSERT_TRUE(machine->IsInState(0, "Puff"));
    machine->Update(0.25f);
    EXPECT_FLOAT_EQ(machine->NormalizedTime(), 0.5f);
    // (0.25 + 0.2) / 0.5 = 0.9, still short of the exit time. The 0.05 s that follows completes
    // the pass.
    machine->Update(0.2f);
    EXPECT_TRUE(machine->IsInState(0, "Puff")) << "0.9 of the pass";
    machine->Update(0.05f);
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
    EXPECT_FLOAT_EQ(machine->NormalizedTime(), 0) << "a new state starts at its beginning";
}

TEST_F(StateMachineTest, AnyStateOutranksTheCurrentStatesTransitions) {
    machine->SetTrigger("Puff");
    machine->SetBool("isDeath", true);
    // Both the any-state transition to Dead and Idle's transition to Puff hold in this update, so
    // the result shows which is tried first.
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Dead"));
    EXPECT_TRUE(machine->IsTriggerSet("Puff")) << "the death did not use the trigger";
}

TEST_F(StateMachineTest, AnyStateMayReenterItsTargetWhenAllowed) {
    machine->SetTrigger("Again");
    machine->Update(0.02f);
    ASSERT_TRUE(machine->IsInState(0, "Puff"));
    // This takes Puff to 0.2 / 0.5 = 0.4 of its pass, so the 0 read at the end can only come from
    // a restart.
    machine->Update(0.2f);
    machine->SetTrigger("Again");
    machine->Update(0.02f);
    EXPECT_TRUE(machine->IsInState(0, "Puff"));
    EXPECT_FLOAT_EQ(machine->NormalizedTime(), 0) << "restarted";
}

TEST_F(StateMachineTest, CrossFadeBlendsTheClipsOverItsDuration) {
    std::vector<ClipSample> pose;
    machine->SamplePose(pose);
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_FLOAT_EQ(pose[0].value, 0);
    machine->SetFloat("speed", 1);
    machine->Update(0.02f);
    ASSERT_TRUE(machine->IsInState(0, "Run")) << "the target is current from the start of the fade";
    EXPECT_TRUE(machine->IsInTransition());
    // The step that took the transition adds nothing to the fade. Only this 0.1 s of the 0.2 s
    // duration counts, giving 0.5 between Rest's 0 and Stride's 1; counting the earlier 0.02 s
    // would give 0.6.
    machine->Update(0.1f);
    machine->SamplePose(pose);
    EXPECT_NEAR(pose[0].value, 0.5f, 1e-5f);
    machine->Update(0.1f);
    machine->SamplePose(pose);
    EXPECT_FLOAT_EQ(pose[0].value, 1);
    EXPECT_FALSE(machine->IsInTransition());
}

TEST_F(StateMachineTest, WrongNamesAndTypesWarnAndChangeNothing) {
    // The capture has to exist before the setters run, or their warnings would not be in it.
    LogCapture log;
    machine->SetBool("isDead", true);
    machine->SetFloat("isDeath", 1);
    // Three different mistakes: an unknown name, a float given to a bool, and a trigger fired on a
    // float. Each warns once, hence the count of 3 below.
    machine->SetTrigger("speed");
    EXPECT_FALSE(machine->GetBool("isDeath"));
    EXPECT_FLOAT_EQ(machine->GetFloat("speed"), 0);
    EXPECT_TRUE(log.Contains("'isDead': no such parameter"));
    EXPECT_TRUE(log.Contains("'isDeath': it is a bool, not a float"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(StateMachineTest, PlayJumpsAndResetReturnsToDefaults) {
    // Play needs no transition or condition to hold, and its last argument is the normalised time
    // to start at.
    EXPECT_TRUE(machine->Play("Dead", 0, 0.5f));
    EXPECT_TRUE(machine->IsInState(0, "Dead"));
    EXPECT_FLOAT_EQ(machine->NormalizedTime(), 0.5f);
    EXPECT_FALSE(machine->Play("Nowhere"));
    // Moved off its default so that the 0 read after Reset shows a parameter was restored as well
    // as the state.
    machine->SetInteger("stars", 2);
    machine->Reset();
    EXPECT_TRUE(machine->IsInState(0, "Idle"));
    EXPECT_EQ(machine->GetInteger("stars"), 0);
}

TEST(StateMachineLayersTest, UpperLayerMixesOverTheBaseByItsWeight) {
    std::string error;
    // Parameters belong to the whole machine, while each layer has its own states and transitions.
    // Base names no default state and starts in the only one it has. Both clips drive the same
    // target, so their values have to be mixed.
    auto def = ParseStateMachine(R"({
      "parameters": {"wave": "bool"},
      "layers": [
        {"name": "Base", "states": [{"name": "Stand", "clip": "Low"}]},
        {"name": "Arms", "weight": 0.25, "defaultState": "Still",
         "states": [{"name": "Still"}, {"name": "Wave", "clip": "High"}],
         "transitions": [{"from": "Still", "to": "Wave", "conditions": ["wave"]}]}
      ],
      "clips": {"Low": {"length": 1, "tracks": [{"property": "rotation", "keys": [[0, 0]]}]},
                "High": {"length": 1, "tracks": [{"property": "rotation", "keys": [[0, 80]]}]}}
    })", "layers.json", error);
    ASSERT_TRUE(def) << error;
    StateMachine m(def);
    m.SetBool("wave", true);
    // The transition to Wave has no duration, so High is in at full strength after one update and
    // only the layer weight scales it.
    m.Update(0.02f);
    EXPECT_TRUE(m.IsInState(0, "Stand"));
    EXPECT_TRUE(m.IsInState(1, "Wave"));
    std::vector<ClipSample> pose;
    m.SamplePose(pose);
    // The layers' values for one path and property merge into a single sample instead of being
    // listed twice.
    ASSERT_EQ(pose.size(), 1u);
    // 0 + 0.25 * (80 - 0) = 20.
    EXPECT_FLOAT_EQ(pose[0].value, 20);
}

}  // namespace
}  // namespace engine
