// Built-in resources and scenes read from the data folder by path.
#include "engine/assets/Resources.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/MainThread.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "testing/engine/TestImage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::LogCapture;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Resources::dataPath();
        Resources::SetDataPath(data.str());
        WriteFile(data / "Resources/RuntimeSupport.json",
                  R"({"type":"Template","payload":{"name":"RuntimeSupport","children":[{"name":"AssetLoader"}]}})");
        WriteFile(data / "Resources/UI/VehicleImage/T-34.png", TestImage::Png(3, 2, 1, 2, 3));
        WriteFile(data / "Resources/Lang/EN.txt", "Play=Play");
        WriteFile(data / "Scenes/SceneList.json", R"({"scenes":["Start","Lobby"]})");
        WriteFile(data / "Scenes/Start.json", R"({"settings":{"fog":true},"entities":[{"name":"StartUp"},{"name":"Camera"}]})");
    }
    void TearDown() override {
        LoaderPool::WaitIdle();
        MainThread::Drain();
        Resources::SetDataPath(previous);
    }
    TempDir data;
    std::string previous;
};

}  // namespace

TEST_F(ResourcesTest, LoadsEachKindByPathWithoutExtension) {
    auto support = Resources::Load<EntityTemplate>("RuntimeSupport");
    ASSERT_TRUE(support);
    EXPECT_EQ(support->name, "RuntimeSupport");
    ASSERT_EQ(support->root.children.size(), 1u);
    EXPECT_EQ(support->root.children[0].name, "AssetLoader");

    auto image = Resources::Load<Texture>("UI/VehicleImage/T-34");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name, "T-34");
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(Resources::Load<TextAsset>("Lang/EN")->text, "Play=Play");
}

TEST_F(ResourcesTest, MissingRefusedOrBrokenResourcesGiveNullWithALogLine) {
    WriteFile(data / "Resources/Broken.json", R"({"type":"Template","payload":{"children":[]}})");
    WriteFile(data / "Resources/NoType.json", R"({"payload":{}})");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"UI/LoadingEffect", "no resource 'UI/LoadingEffect'"},
        {"../outside", "'../outside' is refused"},
        {"/etc/passwd", "'/etc/passwd' is refused"},
        {"Broken", "Broken.json: payload.name: is missing"},
        {"NoType", "NoType.json: type: is missing"},
    };
    for (const auto& [path, expected] : cases) {
        LogCapture log;
        EXPECT_FALSE(Resources::Load(path)) << path;
        EXPECT_EQ(log.CountType(LogType::Error), 1) << path;
        EXPECT_TRUE(log.Contains(expected)) << path << ": " << (log.entries().empty() ? "" : log.entries()[0].message);
    }
}

TEST_F(ResourcesTest, AsyncLoadCompletesInALaterStep) {
    auto image = Resources::LoadAsync("UI/VehicleImage/T-34");
    auto support = Resources::LoadAsync("RuntimeSupport");
    auto missing = Resources::LoadAsync("UI/Nothing");
    EXPECT_FALSE(image->isDone());
    LoaderPool::WaitIdle();
    EXPECT_FALSE(image->isDone());
    LogCapture log;
    MainThread::Drain();
    ASSERT_TRUE(image->isDone() && support->isDone() && missing->isDone());
    EXPECT_EQ(AssetCast<Texture>(image->result())->height, 2);
    EXPECT_EQ(AssetCast<EntityTemplate>(support->result())->root.name, "RuntimeSupport");
    EXPECT_FALSE(missing->result());
    EXPECT_TRUE(log.Contains("no resource 'UI/Nothing'"));
}

TEST_F(ResourcesTest, ScenesAreFoundThroughTheSceneList) {
    EXPECT_EQ(Resources::SceneNames(), (std::vector<std::string>{"Start", "Lobby"}));
    auto start = Resources::LoadScene("Start");
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->settings.fog);
    ASSERT_EQ(start->entities.size(), 2u);
    EXPECT_EQ(start->entities[1].name, "Camera");

    Runtime::Reset();
    {
        Scene built("Start");
        EXPECT_TRUE(Resources::BuildScene("Start", built));
        ASSERT_EQ(built.rootCount(), 2);
        EXPECT_EQ(built.GetRootEntities()[0]->name, "StartUp");
    }
    Runtime::Reset();

    auto async = Resources::LoadSceneAsync("Start");
    LoaderPool::WaitIdle();
    EXPECT_FALSE(async->isDone());
    MainThread::Drain();
    ASSERT_TRUE(async->isDone() && async->result());

    WriteFile(data / "Scenes/Secret.json", R"({"entities":[]})");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Secret", "'Secret' is not in"},     // a file alone does not make a built-in scene
        {"Lobby", "Lobby.json: no such file"},  // listed, but its file is missing
    };
    for (const auto& [name, expected] : cases) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadScene(name)) << name;
        EXPECT_TRUE(log.Contains(expected)) << name << ": " << (log.entries().empty() ? "" : log.entries()[0].message);
    }
}

// Resources in the data folder naming each other in a chain of thousands or in a loop: the load is cut with a
// log line naming the resource, and the resources before the cut load.
TEST_F(ResourcesTest, ResourcesNamingEachOtherInALongChainOrALoopAreCut) {
    auto write = [&](const std::string& path, const std::string& next) {
        WriteFile(data / ("Resources/" + path + ".json"),
                  R"({"type":"Template","payload":{"name":"n","components":[{"type":"Holder","fields":{"next":")" + next + R"("}}]}})");
    };
    for (int i = 0; i < 3000; ++i) write("Chain/T" + std::to_string(i), "Chain/T" + std::to_string(i + 1));
    write("Loop/A", "Loop/B");
    write("Loop/B", "Loop/A");
    // What is loaded, the resource it names that still loads, and the one log line of the cut.
    struct Cut {
        const char* load;
        const char* named;
        const char* line;
    };
    for (const Cut& c : {Cut{"Chain/T0", "Chain/T1", "Chain/T32.json: is named at the end of a chain of 32 assets"},
                         Cut{"Loop/A", "Loop/B", "'Loop/A' names itself through the resources it names"}}) {
        SCOPED_TRACE(c.load);
        LogCapture log;
        auto loaded = Resources::Load<EntityTemplate>(c.load);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->assets.count(c.named));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(log.CountType(LogType::Error), 1);
    }
}
