// For tests that load real bundle files through the asset queue: a temporary install folder (halvorn_Data and
// packages), the queue at rest before and after, and a way to step frames until it is idle.
#pragma once

#include "tests/support/TestSupport.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace Halvorn::Core {

// Points the data and player folders into a temporary install at `dir` (halvorn_Data, packages, player) for
// the desktop player.
void InstallTempGame(const std::filesystem::path& dir);

// Steps frames until the asset queue is empty and idle and `busy`, when given, is false too, or until
// `timeout` has passed. Bundles open on loader threads, so frames are spaced out a little in real time; the
// bound is generous and only ends a hung test. Then steps `settleFrames` more. Returns the frames stepped before.
int StepUntilAssetQueueIdle(const std::function<bool()>& busy = {}, std::chrono::seconds timeout = std::chrono::seconds(20),
                            int settleFrames = 3);

struct AssetQueueTestFixture : ::testing::Test {
    TestSupport::TempDir dir;
    std::filesystem::path packages() const { return dir / "packages"; }

    void SetUp() override;
    void TearDown() override;

    // Steps frames until the queue is empty and idle. Returns the frames stepped.
    static int RunUntilIdle() { return StepUntilAssetQueueIdle(); }
};

}  // namespace Halvorn::Core
