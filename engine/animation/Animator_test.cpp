// The state machine on the game clock: transitions by trigger, bool and float, triggers consumed once, exit
// times, any-state transitions, speed, time scale 0, a disabled animator, and the controller reader refusing
// bad content with the field named.
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/assets/DataAsset.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/serial/JsonResolver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace Engine;
using TestSupport::LogCapture;

namespace {

// Clips by name for the controllers below.
struct ClipShelf : JsonResolver {
    // Filled by SetUp before a controller is read, since states name their clips by these keys.
    std::map<std::string, std::shared_ptr<Asset>> clips;
    // An unknown name gives null, which is how the "Nowhere" clip in the refusal table comes to be
    // missing.
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override {
        auto it = clips.find(name);
        return it == clips.end() ? nullptr : it->second;
    }
    // Controllers refer to clips only, never to scene objects, so there is nothing to look up.
    Object* ResolveObject(const std::string&) override { return nullptr; }
};

// Clips of 1 s that put child "Arm" at x = their mark over the whole clip, so the pose tells the state.
std::shared_ptr<AnimationClip> Mark(const std::string& name, float x, float length = 1.0f) {
    std::string error;
    // The curve has a single key at time 0, so the value does not depend on how far the clip has
    // played. No resolver is passed, as the clip's content names no other asset.
    auto clip = std::dynamic_pointer_cast<AnimationClip>(DataAssetRegistry::Create(
        AnimationClip::kTypeName,
        R"({"length": )" + std::to_string(length) + R"(, "curves": [{"path": "Arm", "property": "localPosition.x",
            "curve": {"keys": [{"time": 0, "value": )" + std::to_string(x) + "}]}}]}",
        nullptr, error));
    EXPECT_TRUE(clip) << error;
    clip->name = name;
    return clip;
}

// A soldier's weapon: idle and walk cycles, a fire state left at its clip's end, a reload that any state
// goes to, and a speed-driven sprint.
constexpr const char* kWeapon = R"({
  "parameters": [{"name": "Move", "type": "Bool"}, {"name": "Fire", "type": "Trigger"},
                 {"name": "Reload", "type": "Trigger"}, {"name": "Speed", "type": "Float", "defaultValue": 0},
                 {"name": "Zoom", "type": "Bool", "defaultValue": 1}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle", "loop": true}, {"name": "Walk", "clip": "Walk", "loop": true},
             {"name": "Fire", "clip": "Fire", "speed": 2}, {"name": "Reload", "clip": "Reload"},
             {"name": "Sprint", "clip": "Sprint", "loop": true}, {"name": "Still"}],
  "transitions": [
    {"from": "*", "to": "Reload", "conditions": [{"parameter": "Reload"}]},
    {"from": "Idle", "to": "Fire", "conditions": [{"parameter": "Fire"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Move"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Move", "equals": false}]},
    {"from": "Walk", "to": "Sprint", "conditions": [{"parameter": "Speed", "above": 5}]},
    {"from": "Sprint", "to": "Walk", "conditions": [{"parameter": "Speed", "below": 5}], "exitTime": 0.5},
    {"from": "Fire", "to": "Idle", "exitTime": 1},
    {"from": "Reload", "to": "Idle", "exitTime": 1}
  ]})";

// Gives each test a fresh "Rifle" entity with an "Arm" child and an animator running kWeapon.
// Tests set parameters, step whole frames, then read the state's name, the normalised time or the
// arm's x. No frame has run when a test body begins, so the animator has not entered a state yet.
struct AnimatorTest : ::testing::Test {
    ClipShelf shelf;
    Entity* root = nullptr;
    Entity* arm = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        Runtime::Reset();
        // Clips and controllers are both created by type name through the registry, so their types
        // are registered before the first Mark call.
        RegisterAnimationTypes();
        // Each clip has its own mark, so ArmX tells which one wrote the pose: Idle 1, Walk 2, Fire
        // 3, Reload 4, Sprint 5.
        shelf.clips = {{"Idle", Mark("Idle", 1)},     {"Walk", Mark("Walk", 2)},     {"Fire", Mark("Fire", 3)},
                       {"Reload", Mark("Reload", 4)}, {"Sprint", Mark("Sprint", 5)}};
        root = Entity::Create("Rifle");
        // The clips' curves address the path "Arm" below the animator's entity, so this name and
        // parent must match the one in Mark.
        arm = Entity::Create("Arm", &root->transform());
        animator = root->AddComponent<Animator>();
        animator->controller = Controller(kWeapon);
        // A fatal failure here stops before the next line uses the pointer, and keeps the test
        // body from running.
        ASSERT_TRUE(animator->controller);
        // The log tests expect this name in their messages.
        animator->controller->name = "Weapon";
    }
    void TearDown() override { Runtime::Reset(); }

    // Without `error`, a refused controller fails the test and prints the reason. With it, a
    // refusal is a result the caller examines, so null is returned without a failure.
    std::shared_ptr<AnimatorController> Controller(const std::string& json, std::string* error = nullptr) {
        std::string why;
        auto c = std::dynamic_pointer_cast<AnimatorController>(
            DataAssetRegistry::Create(AnimatorController::kTypeName, json, &shelf, why));
        if (error) *error = why;
        EXPECT_TRUE(c || error) << why;
        return c;
    }
    // Frames of 0.1 s, exact in the clock.
    void Run(int frames) { Runtime::RunFrames(frames, 0.1f); }
    float ArmX() const { return arm->transform().localPosition().x; }
};

}  // namespace

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsBoolsBothWays) {
    // Creating the component and giving it a controller is not enough: the default state is
    // entered in the first frame.
    EXPECT_EQ(animator->CurrentState(), "") << "no state before it starts";
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(ArmX(), 1.0f);
    // Zoom is declared with defaultValue 1 and no transition uses it, so its value can only come
    // from the declaration.
    EXPECT_TRUE(animator->GetBool("Zoom")) << "a bool starts at its declared value";

    animator->SetBool("Move", true);
    EXPECT_TRUE(animator->GetBool("Move"));
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_FLOAT_EQ(ArmX(), 2.0f) << "the new state's pose is written in the frame it is entered";
    // In Walk only "Move is false" or "Speed above 5" leads out. Move stays true and Speed is
    // still 0, so three more frames change nothing.
    Run(3);
    EXPECT_EQ(animator->CurrentState(), "Walk") << "a bool that stays true moves nothing further";
    animator->SetBool("Move", false);
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

// Follows the Fire trigger through three cases: taken at once from Idle, left waiting while in
// Walk, and withdrawn before any frame sees it.
TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    Run(1);
    animator->SetTrigger("Fire");
    // This frame only enters Fire. The state's time starts to advance in the frame after it.
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Fire");
    // Fire plays at speed 2: its 1 s clip ends after 0.5 s and the exit-time transition goes back to idle.
    Run(4);
    EXPECT_EQ(animator->CurrentState(), "Fire");
    // Each frame adds 0.1 s x 2 = 0.2 of the clip, so the four frames before reached 0.8 and this
    // one reaches 1, the exit time.
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Run(5);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the trigger was used up: no second shot";

    // A trigger no transition of the current state uses waits until one does.
    animator->SetBool("Move", true);
    Run(1);
    animator->SetTrigger("Fire");
    // Walk has no transition on Fire, so the trigger stays set through these frames.
    Run(3);
    EXPECT_EQ(animator->CurrentState(), "Walk");
    animator->SetBool("Move", false);
    // Only Walk to Idle happens here, although Fire is already waiting. The next transition takes
    // another frame, which is why the two states are checked one frame apart.
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Fire") << "the waiting trigger fires from idle";

    // A reset trigger is gone.
    Run(6);
    // Fire was entered in the frame before these six; the fifth brings it to its end and back to
    // Idle, and the sixth shows that it stays there.
    ASSERT_EQ(animator->CurrentState(), "Idle");
    animator->SetTrigger("Fire");
    // Both calls come between frames, so no transition gets to see the trigger while it is set.
    animator->ResetTrigger("Fire");
    Run(2);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndExitTimesWaitForTheClip) {
    animator->SetBool("Move", true);
    // Move was set before the first frame, and that value is kept when the animator starts.
    Run(2);
    ASSERT_EQ(animator->CurrentState(), "Walk");
    animator->SetTrigger("Reload");
    animator->SetBool("Move", false);  // Walk -> Idle holds too, but the interruption wins
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Reload");
    EXPECT_FLOAT_EQ(ArmX(), 4.0f);
    // The trigger is set again while Reload is already playing. A restart would put the time back
    // to 0, so 0.1 after one frame shows that the state simply played on.
    animator->SetTrigger("Reload");
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Reload") << "an any-state transition does not restart its own target";
    EXPECT_NEAR(animator->NormalizedTime(), 0.1f, 1e-4f);
    Run(8);
    EXPECT_EQ(animator->CurrentState(), "Reload");
    EXPECT_NEAR(animator->NormalizedTime(), 0.9f, 1e-4f);
    // The tenth frame after entry: 0.9 + 0.1 reaches the exit time of 1.
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "left at the clip's end";
}

TEST_F(AnimatorTest, FloatsAndALoopingStatesExitTimePassedOnceACycle) {
    animator->SetBool("Move", true);
    // One frame is enough to start in Idle and go on to Walk, because Move already holds. The
    // following frame can then take Walk to Sprint.
    Run(1);
    animator->SetFloat("Speed", 8);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 8.0f);
    Run(1);
    ASSERT_EQ(animator->CurrentState(), "Sprint");
    // Sprint -> Walk needs Speed below 5 and the cycle's half: at 0.2 s into the cycle it waits for 0.5.
    Run(2);
    animator->SetFloat("Speed", 2);
    // Speed is low enough from here on, but two more frames only bring the time from 0.2 to 0.4,
    // short of 0.5.
    Run(2);
    EXPECT_EQ(animator->CurrentState(), "Sprint");
    EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-4f);
    // 0.4 + 0.1 reaches the half, and with Speed at 2 both requirements now hold in the same
    // frame.
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Walk");

    // In a later cycle the same half point counts again.
    animator->SetFloat("Speed", 8);
    // Move is still true, so Walk did not fall back to Idle, and Speed 8 leads straight to Sprint
    // again, with its time starting from 0.
    Run(1);
    ASSERT_EQ(animator->CurrentState(), "Sprint");
    Run(7);  // 0.7 of the first cycle: past 0.5 with Speed still high
    animator->SetFloat("Speed", 1);
    // 0.7 + 0.7 = 1.4. The half of the first cycle went by while Speed was 8 and is not
    // remembered, so the state has to wait for 1.5.
    Run(7);
    EXPECT_EQ(animator->CurrentState(), "Sprint");
    // For a looping state the normalised time keeps counting whole cycles instead of wrapping to
    // 0.4.
    EXPECT_NEAR(animator->NormalizedTime(), 1.4f, 1e-4f);
    // 1.5 is the half of the second cycle, so the exit time of 0.5 counts again with Speed at 1.
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Walk");
}

TEST_F(AnimatorTest, PlayStartsAStateAndAnUnknownOneChangesNothing) {
    Run(1);
    // Play takes effect within the call: the state and its time are checked before another frame
    // runs.
    animator->Play("Reload");
    EXPECT_EQ(animator->CurrentState(), "Reload");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    Run(3);
    EXPECT_NEAR(animator->NormalizedTime(), 0.3f, 1e-4f);

    LogCapture log;
    // The failed call must leave both the state and its time alone, so the 0.3 from before is
    // checked again below.
    animator->Play("Cartwheel");
    EXPECT_TRUE(log.Contains("Animator on 'Rifle': controller 'Weapon' has no state 'Cartwheel'"));
    EXPECT_EQ(animator->CurrentState(), "Reload");
    EXPECT_NEAR(animator->NormalizedTime(), 0.3f, 1e-4f);
    EXPECT_TRUE(animator->HasState("Reload"));
    EXPECT_FALSE(animator->HasState("Cartwheel"));

    // Unlike the any-state transition, which skips its own target, Play restarts a state that is
    // already current.
    animator->Play("Reload");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f) << "playing the current state starts it again";

    // An animator without a controller logs the request and stays without a state; the call must
    // not need a controller to be there.
    auto* bare = Entity::Create("Bare")->AddComponent<Animator>();
    bare->Play("FastCollapse");
    EXPECT_TRUE(log.Contains("Animator on 'Bare': has no controller to play state 'FastCollapse'"));
    EXPECT_EQ(bare->CurrentState(), "");
}

TEST_F(AnimatorTest, SpeedTimeScaleAndADisabledAnimatorSetTheClock) {
    Run(1);
    animator->Play("Reload");
    // Expected time is 2 frames x 0.1 s x animator speed x time scale over a 1 s clip: at speed 2
    // and scale 1 that is 0.4, at speed 1 and scale 0.5 it is 0.1.
    struct Case {
        float animatorSpeed;
        float timeScale;
        bool enabled;
        float expected;  // normalised time after 2 frames of 0.1 s
        const char* why;
    } cases[] = {
        {1.0f, 1.0f, true, 0.2f, "plain"},
        {0.5f, 1.0f, true, 0.1f, "half speed"},
        {2.0f, 1.0f, true, 0.4f, "double speed"},
        {1.0f, 0.0f, true, 0.0f, "time scale 0 stops it"},
        {1.0f, 0.5f, true, 0.1f, "slow motion slows it"},
        {1.0f, 1.0f, false, 0.0f, "a disabled animator does not advance"},
    };
    for (const Case& c : cases) {
        // Puts the time back to 0 so that a row does not add to the one before. Speed, enabled and
        // time scale are all set again for each row for the same reason.
        animator->Play("Reload");
        animator->speed = c.animatorSpeed;
        animator->SetEnabled(c.enabled);
        Time::SetTimeScale(c.timeScale);
        Run(2);
        EXPECT_NEAR(animator->NormalizedTime(), c.expected, 1e-4f) << c.why;
    }
}

TEST_F(AnimatorTest, AStateThatEndsIsReportedOnce) {
    // Fall plays the clip stored as "Fire", so its pose is x = 3. It does not loop and has no
    // transition out, which lets the test watch it stay at its end.
    auto ends = Controller(R"({"states": [{"name": "Standing"}, {"name": "Fall", "clip": "Fire"}]})");
    // Swapped in before the first frame, so the animator starts with this controller and never
    // enters kWeapon's Idle.
    animator->controller = ends;
    std::vector<std::string> ended;
    animator->onStateEnded.Add([&](const std::string& s) { ended.push_back(s); });
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "Standing") << "no default named: the first state";
    // Two seconds in a state without a clip: it has no length to reach, so no end may be reported.
    Run(20);
    EXPECT_TRUE(ended.empty()) << "a state without a clip never ends";
    animator->Play("Fall");
    // Play set the time to 0, so nine frames give 0.9 and the next one reaches the end.
    Run(9);
    EXPECT_FALSE(animator->CurrentStateEnded());
    Run(1);
    EXPECT_TRUE(animator->CurrentStateEnded());
    // Another full clip length past the end. The list must still hold a single "Fall", so the
    // report is made on reaching the end and not in each frame after it.
    Run(10);
    EXPECT_EQ(ended, std::vector<std::string>{"Fall"});
    EXPECT_EQ(animator->CurrentState(), "Fall") << "with nowhere to go it holds its last pose";
    EXPECT_FLOAT_EQ(ArmX(), 3.0f);
}

TEST_F(AnimatorTest, ParametersItDoesNotHaveAreLoggedOnceEach) {
    LogCapture log;
    // Five identical calls must give one line, as game code may well set a parameter every frame.
    for (int i = 0; i < 5; ++i) animator->SetBool("Crouch", true);
    // Fire and Move exist but are of the other kind. Each is set through the wrong call to show
    // that the kind is checked as well as the name.
    animator->SetBool("Fire", true);
    animator->SetTrigger("Move");
    EXPECT_FALSE(animator->GetBool("Crouch"));
    // Counted after GetBool has asked for the same name too, so reading a missing parameter adds
    // no second line.
    EXPECT_EQ(log.Count("controller 'Weapon' has no parameter 'Crouch'"), 1);
    EXPECT_TRUE(log.Contains("parameter 'Fire' of controller 'Weapon' is a trigger, not a bool"));
    EXPECT_TRUE(log.Contains("parameter 'Move' of controller 'Weapon' is a bool, not a trigger"));
    // Had either call worked, Idle would have gone to Fire or to Walk within these frames.
    Run(2);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the mistyped calls set nothing";
}

TEST_F(AnimatorTest, BadControllersAreRefusedNamingTheField) {
    // One fault per row, as only the first fault found is reported. Most rows end in a message
    // from AnimatorController::Check; the missing clip and the conditions that are not a list are
    // not among its messages and are refused while the content is read.
    struct Case {
        const char* json;
        // Text that must occur somewhere in the error, not the whole message.
        const char* field;
        const char* why;
    } cases[] = {
        {R"({"states": []})", "states", "no states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name", "a state twice"},
        {R"({"states": [{"name": "*"}]})", "states[0].name", "the any-state mark as a name"},
        {R"({"states": [{"name": "A", "clip": "Nowhere"}]})", "clip", "a clip that is not there"},
        {R"({"states": [{"name": "A", "speed": 1e9}]})", "states[0].speed", "an absurd speed"},
        {R"({"defaultState": "B", "states": [{"name": "A"}]})", "defaultState", "a default state that is none"},
        {R"({"parameters": [{"name": "P", "type": "Int"}], "states": [{"name": "A"}]})", "parameters[0].type",
         "a parameter type that is none"},
        {R"({"parameters": [{"name": "P"}, {"name": "P"}], "states": [{"name": "A"}]})", "parameters[1].name",
         "a parameter twice"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A", "exitTime": 1}]})",
         "transitions[0].from", "from a state that is none"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "Y", "exitTime": 1}]})",
         "transitions[0].to", "to a state that is none"},
        {R"({"states": [{"name": "A", "clip": "Idle"}], "transitions": [{"from": "A", "to": "A"}]})", "transitions[0]",
         "a transition that would fire every frame"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1}]})",
         "transitions[0].exitTime", "an exit time on a state whose time never runs"},
        {R"({"states": [{"name": "A", "clip": "Idle"}], "transitions": [{"from": "A", "to": "A", "exitTime": -1}]})",
         "transitions[0].exitTime", "a negative exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Q"}]}]})",
         "transitions[0].conditions[0].parameter", "a condition on a parameter that is none"},
        {R"({"parameters": [{"name": "T", "type": "Trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "T", "above": 1}]}]})",
         "transitions[0].conditions[0]", "a trigger compared like a float"},
        {R"({"parameters": [{"name": "F", "type": "Float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "F"}]}]})",
         "transitions[0].conditions[0]", "a float with nothing to compare to"},
        {R"({"parameters": [{"name": "B"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "B", "below": 2}]}]})",
         "transitions[0].conditions[0]", "a bool compared like a float"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": {"parameter": "B"}}]})",
         "conditions", "conditions that are no list"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Passing `error` tells Controller that a null result is expected here.
        EXPECT_FALSE(Controller(c.json, &error)) << c.why;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.why << ": " << error;
    }
}
