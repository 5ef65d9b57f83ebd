// The dedicated server's start-up, run in-process: a server whatever "-clientType" it is also given, its frames
// kept nowhere, and the headless recorders back once the run is over.
#include "apps/halvorn-server/ServerFrontEnd.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/CommandLine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "multiplayer/server/CoreHostManager.h"
#include "tests/scenario/GameFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Halvorn::ServerFrontEnd;
using Halvorn::Core::AssetBundleManager;
using Halvorn::Core::MultiPlayer::CoreHostManager;

namespace {

// A short silent clip for a sound played during the server's run.
std::shared_ptr<Engine::AudioClip> Clip() {
    // At 1000 samples a second, 100 samples last a tenth of a second. With one channel the data
    // holds exactly 100 values, all zero.
    auto c = std::make_shared<Engine::AudioClip>();
    c->name = "ServerStartUpBeep";
    c->channels = 1;
    c->frequency = 1000;
    c->samples = 100;
    c->data.assign(100, 0.0f);
    return c;
}

// The server flag and the command line belong to the whole process. They are put back here so that
// a later test does not start as a server or with this run's arguments.
struct ServerStartUpTest : TestSupport::GameFixture {
    void TearDown() override {
        CoreHostManager::isDedicatedServer = false;
        Engine::CommandLine::Set(std::vector<std::string>{"halvorn"});
        GameFixture::TearDown();
    }
};

}  // namespace

TEST(ServerCommandLine, ServerComesFirstSoNoOtherClientTypeWins) {
    const char* argv[] = {"halvorn-server", "-clientType", "Client", "-port", "7777"};
    // The arguments hold both types once the server's own is added. GetArg has to answer "Server",
    // so the added pair must come ahead of the caller's, yet still behind the program name.
    Engine::CommandLine::Set(ServerFrontEnd::ServerArguments(5, argv));
    EXPECT_EQ(CoreHostManager::GetArg("-clientType"), std::optional<std::string>("Server"));
    EXPECT_EQ(CoreHostManager::GetArg("-port"), std::optional<std::string>("7777")) << "the rest kept in order";
    EXPECT_EQ(Engine::CommandLine::Args().front(), "halvorn-server");
    // This test has no fixture to clean up after it, so it restores the command line itself.
    Engine::CommandLine::Set(std::vector<std::string>{"halvorn"});
}

TEST_F(ServerStartUpTest, RunsAsADedicatedServerThatKeepsNothingOfItsFrames) {
    struct Case {
        std::vector<std::string> extra;
        const char* why;
    } cases[] = {
        {{}, "without -clientType the server implies it"},
        {{"-clientType", "Client", "-port", "7777"}, "another -clientType does not make it a client"},
    };
    for (const Case& c : cases) {
        // Each round starts from a cleared runtime, flag and recorder. Otherwise the second case
        // could pass on what the first one left behind.
        Engine::Runtime::Reset();
        CoreHostManager::isDedicatedServer = false;
        Engine::AudioRecorder::Reset();
        std::vector<std::string> args = {"halvorn-server", "--data-dir", playerDir(), "--seconds", "5"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so they are collected only after the insert,
        // which may move the strings. args must also outlive the Main call.
        for (std::string& a : args) argv.push_back(a.data());

        // Every frame notes the renderer in use; the first also plays a sound, as a battle would.
        // The run's own game-wide state is read while it runs: its closing reset puts every hub back.
        std::set<std::string> backends;
        std::string variant;
        // It starts as true so that the false expected below can only have come from a frame of
        // the server's run.
        bool graphicCard = true;
        bool played = false;
        // The callback holds references to locals of this round, so it has to be removed before
        // the round ends; a later frame would otherwise write to variables that are gone.
        auto token = Engine::Runtime::onEndFrame().Add([&] {
            // A set keeps each name once, so however many frames run, a single entry proves that
            // they all used the same renderer.
            backends.insert(Engine::RenderPipeline::backend().name());
            variant = AssetBundleManager::vehicleABVariant;
            graphicCard = AssetBundleManager::hasGraphicCrad;
            if (!played) {
                played = true;
                auto* source = Engine::Entity::Create("Voice")->AddComponent<Engine::AudioSource>();
                source->clip = Clip();
                source->Play();
            }
        });
        // The call returns only when the server's run is over, so everything seen during its
        // frames is gathered by the callback above.
        const int code = ServerFrontEnd::Main(static_cast<int>(argv.size()), argv.data());
        Engine::Runtime::onEndFrame().Remove(token);

        EXPECT_EQ(code, 0) << c.why;
        EXPECT_TRUE(CoreHostManager::isDedicatedServer) << c.why;
        EXPECT_EQ(variant, "masterextramesh") << c.why;
        EXPECT_FALSE(graphicCard) << c.why;
        EXPECT_EQ(backends, std::set<std::string>{"server"}) << "every frame went to the server's renderer";
        // An empty recording means something only if a sound was really played, which this
        // confirms before the recorder is looked at.
        EXPECT_TRUE(played);
        EXPECT_TRUE(Engine::AudioRecorder::Events().empty()) << "nothing recorded for a server nobody hears";
        EXPECT_STREQ(Engine::RenderPipeline::backend().name(), "null") << "the headless recorder is back";
    }
}
