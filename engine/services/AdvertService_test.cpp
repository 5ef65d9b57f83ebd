// The local advert service: nothing ready unless set so and started, and how a shown advert is reported.
#include "engine/services/AdvertService.h"

#include "engine/core/MainThread.h"

#include <gtest/gtest.h>
#include <optional>

using Engine::AdvertService;
using Engine::MainThread;
using Result = AdvertService::ShowResult;

namespace {
// Each test drives the service by hand: calls queue their work, and MainThread::Drain stands for
// the next frame. The fixture gives every test a fresh service, so placements, shows and pending
// work do not carry over.
struct AdvertServiceTest : ::testing::Test {
    void SetUp() override {
        MainThread::SetMainThread();
        // Leftover tasks run before the reset, so whatever they change is wiped by it.
        MainThread::Drain();
        AdvertService::Reset();
    }
    void TearDown() override {
        // Resetting first makes callbacks still queued do nothing when drained; they may hold
        // references to locals of a test that has ended.
        AdvertService::Reset();
        MainThread::Drain();
    }
};
}  // namespace

TEST_F(AdvertServiceTest, NothingIsReadyUntilStartedAndSetReady) {
    // Settings may come before the start: the placement is stored now and counts once the service
    // has started.
    AdvertService::SetPlacement("video", true);
    EXPECT_FALSE(AdvertService::IsReady("video")) << "not started";
    AdvertService::Initialize("game", false);
    EXPECT_FALSE(AdvertService::IsInitialized()) << "the start finishes in a later frame";
    EXPECT_FALSE(AdvertService::IsReady("video"));
    MainThread::Drain();
    EXPECT_TRUE(AdvertService::IsInitialized());
    EXPECT_TRUE(AdvertService::IsReady("video"));
    EXPECT_FALSE(AdvertService::IsReady("GetCoin")) << "no setting made it ready";
}

TEST_F(AdvertServiceTest, AShowReportsHowTheAdvertEndedAndOnlyAWatchedOnePays) {
    AdvertService::Initialize("game", false);
    MainThread::Drain();
    AdvertService::SetPlacement("GetCoin", true, Result::Finished);
    AdvertService::SetPlacement("Skippy", true, Result::Skipped);
    const std::pair<const char*, Result> table[] = {
        {"GetCoin", Result::Finished},
        {"Skippy", Result::Skipped},
        {"NeverReady", Result::Failed},
    };
    for (const auto& [placement, expected] : table) {
        std::optional<Result> got;
        int coins = 0;
        // Capturing by reference works because the queue is drained before got and coins leave
        // scope.
        AdvertService::Show(placement, [&](Result r) {
            got = r;
            if (r == Result::Finished) coins += 150000;  // as the shop pays
        });
        EXPECT_FALSE(got) << placement << ": answered in a later frame, not inside Show";
        MainThread::Drain();
        ASSERT_TRUE(got) << placement;
        EXPECT_EQ(*got, expected) << placement;
        EXPECT_EQ(coins, expected == Result::Finished ? 150000 : 0) << placement;
    }
    // NeverReady is absent, as a failed show is reported to its callback but not recorded as
    // shown.
    EXPECT_EQ(AdvertService::Shown(), (std::vector<std::string>{"GetCoin", "Skippy"}));
}

TEST_F(AdvertServiceTest, AResetDropsWorkStillInFlight) {
    AdvertService::Initialize("game", false);
    bool answered = false;
    // Even this show, made before the start has finished, queues a Failed answer, so there is a
    // callback for the reset to drop.
    AdvertService::Show("video", [&](Result) { answered = true; });
    AdvertService::Reset();
    MainThread::Drain();
    EXPECT_FALSE(AdvertService::IsInitialized());
    EXPECT_FALSE(answered);
}
