// The advert front: when a video advert plays, and the settings file that makes placements ready.
#include "foundation/ads/ADUtility.h"

#include "engine/core/MainThread.h"
#include "engine/platform/Paths.h"
#include "engine/services/AdvertService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Engine::AdvertService;
using Halvorn::Core::ADUtility;

namespace {
// Checks the advert front by its visible effects: the service's list of shown placements, its
// readiness and the captured log. ADUtility keeps its state in statics, so the fixture resets it
// before and after a test and points the data path at the test's own temporary folder. Starting
// finishes on the main-thread queue, which is why tests call Initialize, then Drain, before they
// expect a placement to be ready.
struct ADUtilityTest : ::testing::Test {
    TestSupport::TempDir data;
    void SetUp() override {
        Engine::MainThread::SetMainThread();
        Engine::MainThread::Drain();
        ADUtility::ResetStatics();
        Engine::Paths::SetDataPath(data.str());
    }
    void TearDown() override {
        ADUtility::ResetStatics();
        Engine::MainThread::Drain();
        Engine::Paths::Reset();
    }
};
}  // namespace

TEST_F(ADUtilityTest, PlayingBeforeTheServiceHasStartedDoesNothingAndRaisesNoError) {
    // With the placement already ready, the service's start state is the one reason left for
    // nothing to play.
    AdvertService::SetPlacement(AdvertService::DefaultPlacement, true);
    TestSupport::LogCapture log;
    ADUtility::PlayVideoAD();  // not even asked to start
    ADUtility::Initialize();
    ADUtility::PlayVideoAD();  // starting, not started
    EXPECT_TRUE(AdvertService::Shown().empty());
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    EXPECT_EQ(log.CountType(Engine::LogType::Exception), 0);

    Engine::MainThread::Drain();
    EXPECT_TRUE(ADUtility::IsADReady());
    ADUtility::PlayVideoAD();
    EXPECT_EQ(AdvertService::Shown(), std::vector<std::string>{AdvertService::DefaultPlacement});
}

TEST_F(ADUtilityTest, AVideoPlaysOnlyWhenReadyAndNotBlocked) {
    struct Case {
        bool ready;
        bool blocked;
        bool plays;
    };
    const Case table[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : table) {
        // Without a fresh start for each row, the advert shown by the first row would still be
        // counted in the second, which expects 0.
        ADUtility::ResetStatics();
        AdvertService::SetPlacement(AdvertService::DefaultPlacement, c.ready);
        ADUtility::Initialize();
        Engine::MainThread::Drain();
        ADUtility::isBlockAD = c.blocked;
        // Readiness ignores blocking: the third row is ready and blocked, so IsADReady is true
        // although nothing plays.
        EXPECT_EQ(ADUtility::IsADReady(), c.ready);
        ADUtility::PlayVideoAD();
        EXPECT_EQ(AdvertService::Shown().size(), c.plays ? 1u : 0u) << "ready " << c.ready << " blocked " << c.blocked;
    }
}

TEST_F(ADUtilityTest, NoAdvertIsReadyUnlessTheSettingsFileSaysSo) {
    ADUtility::Initialize();
    Engine::MainThread::Drain();
    EXPECT_FALSE(ADUtility::IsADReady()) << "the shipped settings make nothing ready";
    EXPECT_EQ(ADUtility::gameId, "halvorn");

    ADUtility::ResetStatics();
    // The file must exist before Initialize, which reads it, and the reset above is needed because
    // a second Initialize would otherwise change nothing.
    TestSupport::WriteFile(data / "Adverts.json", R"({"gameId":"halvorn-test","readyPlacements":["video","GetCoin"]})");
    ADUtility::Initialize();
    Engine::MainThread::Drain();
    EXPECT_EQ(ADUtility::gameId, "halvorn-test");
    EXPECT_TRUE(ADUtility::IsADReady());
    EXPECT_TRUE(AdvertService::IsReady("GetCoin"));
}

TEST_F(ADUtilityTest, AnUnreadableSettingsFileIsReportedAndIgnored) {
    // This is well-formed JSON with a number where the id string belongs. The placement list is
    // valid, yet "video" must not become ready: the file is rejected as a whole.
    TestSupport::WriteFile(data / "Adverts.json", R"({"gameId":7,"readyPlacements":["video"]})");
    TestSupport::LogCapture log;
    ADUtility::Initialize();
    Engine::MainThread::Drain();
    EXPECT_TRUE(log.Contains("Adverts.json"));
    EXPECT_EQ(ADUtility::gameId, "halvorn");
    EXPECT_FALSE(ADUtility::IsADReady());
}
