/*
 * Points the engine's global platform and paths at a temporary install, and steps frames while
 * bundles load. These settings outlive a test, so TearDown resets them along with the runtime.
 */
#include "testing/foundation/AssetQueueTestFixture.h"

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"
#include "foundation/bundles/AssetBundleManager.h"

#include <chrono>
#include <thread>

namespace Halvorn::Core {

void InstallTempGame(const std::filesystem::path& dir) {
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
    std::filesystem::create_directories(dir / "halvorn_Data");
    std::filesystem::create_directories(dir / "packages");
    Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
    // Only the path is set; the player folder itself is not created here.
    Engine::Paths::SetPersistentDataPath((dir / "player").string());
}

int StepUntilAssetQueueIdle(const std::function<bool()>& busy, std::chrono::seconds timeout, int settleFrames) {
    int frames = 0;
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    // With nothing pending the loop is skipped and 0 is returned, though the settle frames still
    // run.
    while (std::chrono::steady_clock::now() < giveUp &&
           ((busy && busy()) || AssetBundleManager::hasTaskToFinish || !AssetBundleManager::assetTaskQueue.empty())) {
        Engine::Runtime::Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++frames;
    }
    for (int i = 0; i < settleFrames; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    // A timeout ends here too, so the count does not tell whether the queue went idle.
    return frames;
}

void AssetQueueTestFixture::SetUp() {
    Engine::Runtime::Reset();
    InstallTempGame(dir.path());
}

void AssetQueueTestFixture::TearDown() {
    Engine::Runtime::Reset();
    Engine::Paths::Reset();
    Engine::Platform::Reset();
}

}  // namespace Halvorn::Core
