// For tests that load real bundle files through the asset queue: a temporary install folder (halvorn_Data and
// packages), the queue at rest before and after, and a way to step frames until it is idle.
#pragma once

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace Halvorn::Core {

struct AssetQueueTestFixture : ::testing::Test {
    TestSupport::TempDir dir;
    std::filesystem::path packages() const { return dir / "packages"; }

    void SetUp() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        std::filesystem::create_directories(dir / "halvorn_Data");
        std::filesystem::create_directories(packages());
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        Engine::Paths::SetPersistentDataPath((dir / "player").string());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // Steps frames until the queue is empty and idle. Bundles open on loader threads, so frames are spaced
    // out a little in real time; the bound is generous and only ends a hung test. Returns the frames stepped.
    static int RunUntilIdle() {
        int frames = 0;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp &&
               (AssetBundleManager::hasTaskToFinish || !AssetBundleManager::assetTaskQueue.empty())) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++frames;
        }
        for (int i = 0; i < 3; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        return frames;
    }
};

}  // namespace Halvorn::Core
