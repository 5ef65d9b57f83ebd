// The shipped building-collapse controller and clips, played by an Animator in a house template loaded the
// two ways content reaches the game: from the data folder and from a map's bundle.
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Engine;
namespace fs = std::filesystem;
using TestSupport::LogCapture;

namespace {

// Builds a house from one JSON text, plays the shipped collapse clips on it and checks the lean,
// the final pose and the log. The fixture copies the animation content into a temporary folder and
// makes that the data path, so both tests resolve the controller there. One test loads the house
// from that folder, the other from a packed bundle that holds only the house.
fs::path SourceDir() {
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    // Three steps up from engine/animation/AnimatorContent_test.cpp reach the folder that holds
    // engine and content.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// A house as a map builds one: the animator on the model root, the parts it moves below it.
constexpr const char* kHouse = R"({"name": "House", "children": [
    {"name": "House_Model", "components": [{"type": "Animator", "fields": {"controller": "Animation/BuildingCollapse"}}],
     "children": [{"name": "MainModel", "children": [{"name": "Walls", "position": {"x": 0, "y": 2, "z": 0}}]},
                  {"name": "DestroyedModel", "active": false}]}]})";

// Each test gets its own folder, so the house files it writes never touch the source tree.
struct AnimatorContentTest : ::testing::Test {
    TestSupport::TempDir dir;

    void SetUp() override {
        Runtime::Reset();
        RegisterAnimationTypes();
        // The shipped clips and controller, as they are.
        fs::create_directories(dir / "Resources");
        fs::copy(SourceDir() / "content/halvorn_Data/Resources/Animation", dir / "Resources/Animation",
                 fs::copy_options::recursive);
        Resources::SetDataPath(dir.str());
    }
    void TearDown() override {
        // The data path is shared by the whole process and must not keep pointing at this test's
        // folder.
        Resources::SetDataPath("");
        Runtime::Reset();
    }

    // Wraps kHouse as a template's payload and loads it by its path under Resources. Returns null
    // when loading fails, which the caller asserts on.
    Entity* HouseFromDataFolder() {
        TestSupport::WriteFile(dir / "Resources/Buildings/House.json",
                               std::string(R"({"type": "Template", "payload": )") + kHouse + "}");
        auto house = Resources::Load<EntityTemplate>("Buildings/House");
        return house ? house->Instantiate() : nullptr;
    }
};

}  // namespace

TEST_F(AnimatorContentTest, EachCollapseStateTipsTheMainModelOverAndSinksIt) {
    struct Case {
        const char* state;
        float seconds;    // the clip's length
        float upZ;        // where the model's up points once fallen: forward (+z) away from the vehicle or back
    } cases[] = {
        {"FastCollapse", 1.2f, 1.0f},
        {"ReverseFastCollapse", 1.2f, -1.0f},
        {"NatureCollapse", 3.0f, 1.0f},
        {"ReverseNatureCollapse", 3.0f, -1.0f},
    };
    for (const Case& c : cases) {
        // Opened before the house is loaded, so warnings from loading count as well as those from
        // playing.
        LogCapture log;
        Entity* house = HouseFromDataFolder();
        ASSERT_TRUE(house);
        auto* animator = house->Find("House_Model")->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->controller) << "the template names the controller by its path";
        Transform& model = house->Find("House_Model/MainModel")->transform();
        // Disabled before any frame runs, so the default state cannot start and move the model.
        animator->SetEnabled(false);
        Runtime::RunFrames(5, 0.1f);
        EXPECT_EQ(model.localPosition(), Vector3(0.0f)) << "standing writes nothing";

        // What the building does when a tank drives into it.
        animator->SetEnabled(true);
        // Enters the state at once, so its name can be checked before a frame has run.
        animator->Play(c.state);
        EXPECT_EQ(animator->CurrentState(), c.state);
        // The added half rounds to the nearest frame: 1.2 s gives 12 even if the float division
        // lands just below it.
        const int frames = static_cast<int>(c.seconds / 0.1f + 0.5f);
        Runtime::RunFrames(frames / 2, 0.1f);
        EXPECT_FALSE(animator->CurrentStateEnded()) << c.state;
        // A steady fall through 90 degrees would stand at 45 here, so a smaller angle shows that
        // the fall speeds up.
        const float halfWay = Math::Angle(model.up(), Vector3(0, 1, 0));
        EXPECT_GT(halfWay, 5.0f) << c.state << " leans half way";
        EXPECT_LT(halfWay, 45.0f) << c.state << " falls slowly first, then faster";
        // One frame more than the clip needs, 6 and then 7 for 1.2 s, so that rounding in the
        // summed time cannot leave it just short of the end.
        Runtime::RunFrames(frames - frames / 2 + 1, 0.1f);
        EXPECT_TRUE(animator->CurrentStateEnded()) << c.state << " takes " << c.seconds << " s";
        // An up vector with z at 1 or -1 means the model lies flat, and the sign tells which way
        // it fell.
        EXPECT_NEAR(model.up().z, c.upZ, 1e-3f) << c.state;
        EXPECT_NEAR(model.localPosition().y, -0.6f, 1e-4f) << c.state << " sinks a little";
        EXPECT_EQ(log.CountType(LogType::Warning) + log.CountType(LogType::Error), 0) << c.state;
        // Removed at once, so the next case runs its frames with only its own house.
        DestroyImmediate(house);
    }
}

// The bundle lists no controller, so the name in the template can only resolve through the
// fallback to the data folder.
TEST_F(AnimatorContentTest, AHouseInAMapBundleFindsTheControllerInTheDataFolder) {
    TestSupport::WriteFile(dir / "src/bundle.json", std::string(R"({"name": "village.client", "assets": [
        {"name": "House", "type": "Template", "payload": )") + kHouse + "}]}");
    const std::string path = (dir / "village.client").string();
    ASSERT_TRUE(BundlePacker::Pack((dir / "src").string(), path));
    LogCapture log;
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    auto house = bundle->LoadAsset<EntityTemplate>("House");
    ASSERT_TRUE(house);
    Entity* copy = house->Instantiate();
    auto* animator = copy->Find("House_Model")->GetComponent<Animator>();
    ASSERT_TRUE(animator->controller);
    EXPECT_EQ(animator->controller->name, "BuildingCollapse");
    animator->Play("FastCollapse");
    // 1.3 s, one frame past the 1.2 s clip, so the final pose is in place.
    Runtime::RunFrames(13, 0.1f);
    EXPECT_NEAR(copy->Find("House_Model/MainModel")->transform().up().z, 1.0f, 1e-3f);
    // Only errors fail this test; the first log entry of any type is printed as a hint.
    EXPECT_EQ(log.CountType(LogType::Error), 0) << (log.entries().empty() ? "" : log.entries()[0].message);
    bundle->Unload(true);
}
