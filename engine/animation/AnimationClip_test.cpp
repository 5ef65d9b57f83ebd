// Clips: wrap modes over a table of times, what a sample writes onto the children, and the content reader
// refusing bad clips with the field named.
#include "engine/animation/AnimationClip.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ClipSampler.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::LogCapture;

namespace {

// Tests clips mostly through the path content takes: ClipFrom hands a JSON payload to the data
// asset registry and returns the clip, or null with the reader's error text. The sampling tests
// then build a small entity tree, point a ClipSampler at its root and compare transforms after
// Apply at chosen times. The fixture resets the runtime around each test, so entities of one test
// cannot be found by the next. The last test goes through Resources instead, to see a broken file
// reported in the log.
std::shared_ptr<AnimationClip> ClipFrom(const std::string& payload, std::string* error = nullptr) {
    std::string why;
    auto a = DataAssetRegistry::Create(AnimationClip::kTypeName, payload, nullptr, why);
    if (error) *error = why;
    auto clip = std::dynamic_pointer_cast<AnimationClip>(a);
    if (clip) clip->name = "TestClip";
    return clip;
}

// Registering the animation types comes after the reset and before any test body, as ClipFrom asks
// the registry for a clip by its type name.
struct AnimationClipTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        RegisterAnimationTypes();
    }
    void TearDown() override { Runtime::Reset(); }
};

}  // namespace

// Uses a clip of 2 s built directly, since WrapTime needs nothing but the length. The cases go
// outside the clip on both sides, because playing time is not wrapped by the player and can be
// negative when playing backwards.
TEST_F(AnimationClipTest, WrapModesMapPlayingTimeIntoTheClip) {
    AnimationClip clip;
    clip.length = 2.0f;
    struct Case {
        WrapMode mode;
        float t;
        float expected;
        const char* why;
    } cases[] = {
        {WrapMode::Once, -0.5f, 0.0f, "before the start holds the first pose"},
        {WrapMode::Once, 1.0f, 1.0f, "inside plays as is"},
        {WrapMode::Once, 2.5f, 2.0f, "past the end holds the last pose"},
        {WrapMode::ClampForever, 7.0f, 2.0f, "clamp forever holds the end however long it runs"},
        {WrapMode::Default, 3.0f, 2.0f, "default clamps like once"},
        {WrapMode::Loop, 2.5f, 0.5f, "loop starts again"},
        {WrapMode::Loop, 5.0f, 1.0f, "several cycles on"},
        {WrapMode::Loop, -0.5f, 1.5f, "backwards past the start comes in at the end"},
        {WrapMode::PingPong, 2.5f, 1.5f, "ping-pong turns round at the end"},
        {WrapMode::PingPong, 4.5f, 0.5f, "and again at the start"},
        {WrapMode::PingPong, 1.0f, 1.0f, "inside plays forwards"},
    };
    // For example, PingPong at 4.5 s has a full cycle of 4 s behind it and is 0.5 s into the next
    // forward run, while Loop at -0.5 s counts back from the end to 1.5.
    for (const Case& c : cases)
        EXPECT_NEAR(clip.WrapTime(c.t, c.mode), c.expected, 1e-5f) << c.why << " (t " << c.t << ")";
    AnimationClip empty;
    EXPECT_EQ(empty.WrapTime(3.0f, WrapMode::Loop), 0.0f) << "a clip of no length has only time 0";
}

// Each moving curve has tangents equal to its slope, which makes it a straight line, so the
// expected values can be worked out by hand.
TEST_F(AnimationClipTest, SampleWritesEveryPropertyOfTheNamedChildren) {
    auto clip = ClipFrom(R"({"length": 2, "curves": [
        {"path": "Body/Hatch", "property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 2, "value": 2, "inTangent": 1}]}},
        {"path": "Body/Hatch", "property": "localPosition.z", "curve": {"keys": [{"time": 0, "value": 4}]}},
        {"path": "Body/Hatch", "property": "localScale.y", "curve": {"keys": [{"time": 0, "value": 1, "outTangent": 0.5}, {"time": 2, "value": 2, "inTangent": 0.5}]}},
        {"path": "Body", "property": "localEulerAngles.y", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 45}, {"time": 2, "value": 90, "inTangent": 45}]}},
        {"path": "Flag", "property": "active", "curve": {"keys": [{"time": 0, "value": 1, "outTangent": null}, {"time": 1.2, "value": 0}]}},
        {"path": "", "property": "localPosition.y", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 3}, {"time": 2, "value": 6, "inTangent": 3}]}}
    ]})");
    // ASSERT rather than EXPECT, because the lines below dereference the clip.
    ASSERT_TRUE(clip);
    Entity* root = Entity::Create("Tank");
    Entity* body = Entity::Create("Body", &root->transform());
    Entity* hatch = Entity::Create("Hatch", &body->transform());
    Entity* flag = Entity::Create("Flag", &root->transform());
    // The clip drives x and z of the hatch but not y, so this 7 must still be there after
    // sampling.
    hatch->transform().SetLocalPosition({0, 7, 0});

    ClipSampler sampler;
    sampler.SetRoot(root, "test");
    // Halfway through the 2 s: x runs from 0 to 2 and gives 1, scale y from 1 to 2 gives 1.5, the
    // body's turn from 0 to 90 gives 45 degrees, and the root's y from 0 to 6 gives 3.
    sampler.Apply(*clip, 1.0f);
    EXPECT_NEAR(hatch->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(hatch->transform().localPosition().y, 7.0f, 1e-5f) << "a coordinate no curve drives keeps its value";
    EXPECT_NEAR(hatch->transform().localPosition().z, 4.0f, 1e-5f);
    EXPECT_NEAR(hatch->transform().localScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(hatch->transform().localScale().x, 1.0f, 1e-5f);
    // Compares the angle between the two rotations instead of Euler values, as the same rotation
    // can be written with different Euler angles.
    EXPECT_NEAR(Math::Angle(body->transform().localRotation(), Math::Euler(0, 45, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(root->transform().localPosition().y, 3.0f, 1e-5f) << "an empty path is the animated entity itself";
    EXPECT_TRUE(flag->activeSelf()) << "a step curve holds 1 until its next key";
    // Past the key at 1.2 s the flag's curve is 0, which is not above 0.5, so the child goes
    // inactive.
    sampler.Apply(*clip, 1.5f);
    EXPECT_FALSE(flag->activeSelf());
    // Going back in time also checks that the sampler does not depend on times rising.
    sampler.Apply(*clip, 0.0f);
    EXPECT_TRUE(flag->activeSelf()) << "an inactive child is still found and switched back on";
}

TEST_F(AnimationClipTest, TurningOneAxisPastNinetyDegreesKeepsTheOthers) {
    // Euler angles read back from a rotation tipped past 90 degrees about x come out as other angles
    // (x 120, y 30 reads as x 60, y 210, z 180); the sampler must not mix those into the next frame's pose.
    auto clip = ClipFrom(R"({"curves": [{"path": "Model", "property": "localEulerAngles.x",
        "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 60}, {"time": 2, "value": 120, "inTangent": 60}]}}]})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 2.0f) << "no length given: the last key's time";
    Entity* root = Entity::Create("House");
    Entity* model = Entity::Create("Model", &root->transform());
    // The 30 degrees about y belong to no curve and have to survive while x turns.
    model->transform().SetLocalEulerAngles({0, 30, 0});
    ClipSampler sampler;
    sampler.SetRoot(root, "test");
    // The curve rises by 60 degrees a second, so the times give x angles of 30, 60, 96 and 120.
    // The last two lie past 90, and the sampler is kept through the loop so that each pose follows
    // from the one before.
    for (float t : {0.5f, 1.0f, 1.6f, 2.0f}) {
        sampler.Apply(*clip, t);
        EXPECT_NEAR(Math::Angle(model->transform().localRotation(), Math::Euler(60.0f * t, 30, 0)), 0.0f, 0.05f) << "t " << t;
    }
}

// One bad path must not cost the other curves their effect, nor fill the log with a line for each
// frame.
TEST_F(AnimationClipTest, AChildThatIsNotThereIsLoggedOnceAndTheRestStillMoves) {
    auto clip = ClipFrom(R"({"length": 1, "curves": [
        {"path": "Gone", "property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": 5}]}},
        {"path": "Here", "property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": 3}]}}]})");
    ASSERT_TRUE(clip);
    Entity* root = Entity::Create("Root");
    Entity* here = Entity::Create("Here", &root->transform());
    // Capture starts before the first Apply, which is when the missing child is expected to be
    // logged.
    LogCapture log;
    ClipSampler sampler;
    sampler.SetRoot(root, "Animator on 'Root'");
    // Three samples stand for three frames; the count of 1 below fails if the warning repeats.
    for (int i = 0; i < 3; ++i) sampler.Apply(*clip, 0.5f);
    EXPECT_EQ(log.Count("animates 'Gone'"), 1);
    // The message carries the owner text given to SetRoot and the clip name set by ClipFrom, so
    // changing either breaks this line.
    EXPECT_TRUE(log.Contains("Animator on 'Root': clip 'TestClip'"));
    EXPECT_FLOAT_EQ(here->transform().localPosition().x, 3.0f);
    // A child added later is found then.
    Entity* late = Entity::Create("Gone", &root->transform());
    // The same sampler is used again without another SetRoot, so a missing path must be looked up
    // again after it has been logged.
    sampler.Apply(*clip, 0.5f);
    EXPECT_FLOAT_EQ(late->transform().localPosition().x, 5.0f);
}

// Covers faults found by Check as well as values of the wrong JSON type, such as a text for
// length. Each payload is meant to have a single fault, as only the first one is reported.
TEST_F(AnimationClipTest, BadClipsAreRefusedNamingTheField) {
    // A valid curve body shared by the cases whose fault lies elsewhere. Its last key at 1 s is
    // what makes a length of 0.5 too short.
    const std::string keys = R"("curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})";
    struct Case {
        std::string payload;
        const char* field;
        const char* why;
    } cases[] = {
        {R"({"length": -1})", "length", "a negative length"},
        {R"({"length": "long"})", "length", "a length that is no number"},
        {R"({"length": 1e30})", "length", "an absurd length"},
        {R"({"wrapMode": 3})", "wrapMode", "a wrap mode that is none"},
        {R"({"curves": [{"path": "A", "property": "localRotation.x", )" + keys + "}]}", "curves[0].property",
         "an unknown property"},
        {R"({"curves": [{"path": "A", "property": "localPosition.x", "curve": {"keys": []}}]})", "curves[0].curve.keys",
         "a curve without keys"},
        {R"({"curves": [{"path": "A", "property": "localPosition.x", "curve": {"keys": [{"time": 1, "value": 0}, {"time": 1, "value": 2}]}}]})",
         "curves[0].curve.keys[1].time", "two keys at one time"},
        {R"({"curves": [{"path": "A", "property": "localPosition.x", "curve": {"keys": [{"time": -1, "value": 0}]}}]})",
         "curves[0].curve.keys[0].time", "a key before the start"},
        {R"({"curves": [{"path": "A", "property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": "up"}]}}]})",
         "value", "a key value that is no number"},
        {R"({"length": 0.5, "curves": [{"path": "A", "property": "localPosition.x", )" + keys + "}]}", "length",
         "a length that ends before the last key"},
        {R"({"curves": [{"path": "A", "property": "active", )" + keys + R"(}, {"path": "A", "property": "active", )" + keys + "}]}",
         "curves[1]", "one property animated twice"},
        {R"({"curves": {"path": "A"}})", "curves", "curves that are no list"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left from an earlier one cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(ClipFrom(c.payload, &error)) << c.why;
        // Searches for the field anywhere in the message, leaving the rest of the wording free to
        // change.
        EXPECT_NE(error.find(c.field), std::string::npos) << c.why << ": " << error;
    }
    // The counterpart to the table: the same keys with valid fields are accepted, including wrap
    // mode 8 and a length equal to the last key's time.
    EXPECT_TRUE(ClipFrom(R"({"length": 1, "wrapMode": 8, "curves": [{"path": "A", "property": "localScale.z", )" + keys + "}]}"));
}

// Check names only the field; this test makes sure that the file name is put in front of it when
// the clip comes from disk.
TEST_F(AnimationClipTest, ABadClipInTheDataFolderIsLoggedWithItsFileAndField) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "Resources/Animation/Broken.json",
                           R"({"type": "AnimationClip", "payload": {"curves": [{"path": "A", "property": "spin", "curve": {"keys": [{"time": 0, "value": 0}]}}]}})");
    // The data path is set after the file is written and before the load, which names the asset
    // relative to Resources and without its extension.
    Resources::SetDataPath(dir.str());
    LogCapture log;
    EXPECT_FALSE(Resources::Load("Animation/Broken"));
    // On failure the last log message is printed, with a guard because back() on an empty list is
    // undefined.
    EXPECT_TRUE(log.Contains("Broken.json: curves[0].property: 'spin' is not one of")) << (log.entries().empty() ? "" : log.entries().back().message);
    Resources::SetDataPath("");
}
