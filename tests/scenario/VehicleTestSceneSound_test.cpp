// What a player hears in the vehicle test scene's first ten seconds, mixed frame by frame by the sound backend
// on an on-demand device: silence until the engine starts, then the running engine, and a shot that stands out
// above it when the player clicks the left button.
#include "apps/game/GameApp.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/desktop/OpenAlAudio.h"
#include "engine/input/Mouse.h"
#include "tests/scenario/VehicleTestSceneFixture.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/fire/TankFire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Halvorn::Core;

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;

struct VehicleTestSceneSoundTest : TestSupport::VehicleTestSceneFixture {
    std::vector<std::int16_t> heard;  // interleaved stereo

    void SetUp() override {
        VehicleTestSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Engine::OpenAlAudio::OpenLoopback(kRate)) << "OpenAL has no on-demand device";
    }
    void TearDown() override {
        Engine::OpenAlAudio::Close();
        VehicleTestSceneFixture::TearDown();
    }
    // One game frame and the 1/60 s of sound that goes with it.
    void FrameWithSound() {
        Frame();
        const std::size_t at = heard.size();
        heard.resize(at + kFrameSamples * 2);
        Engine::OpenAlAudio::RenderLoopback(heard.data() + at, kFrameSamples);
    }
    float Seconds() const { return static_cast<float>(heard.size() / 2) / kRate; }
    // Over [from, to) seconds of what was heard, both channels.
    float Rms(float from, float to) const {
        const auto a = std::min(heard.size(), static_cast<std::size_t>(from * kRate) * 2);
        const auto b = std::min(heard.size(), static_cast<std::size_t>(to * kRate) * 2);
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(heard[i]) * heard[i];
        return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)) / 32768.0) : 0.0f;
    }
    float Peak(float from, float to) const {
        const auto a = std::min(heard.size(), static_cast<std::size_t>(from * kRate) * 2);
        const auto b = std::min(heard.size(), static_cast<std::size_t>(to * kRate) * 2);
        int peak = 0;
        for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(static_cast<int>(heard[i])));
        return static_cast<float>(peak) / 32768.0f;
    }
};

}  // namespace

TEST_F(VehicleTestSceneSoundTest, TheFirstTenSecondsHoldTheRunningEngineAndAShot) {
    ASSERT_TRUE(Halvorn::GameApp::OpenStartScene(std::string("VehicleTestScene")));
    Engine::Mouse& mouse = Engine::Mouse::current();
    float firedAt = -1.0f;
    while (Seconds() < 10.0f) {
        FrameWithSound();
        auto* m = Engine::Entity::FindObjectOfType<ModRuntimeDebugManager>();
        TankInitSystem* player = m ? m->playerVehicle.get() : nullptr;
        TankFire* gun = player ? player->vehicleComponents.mainTankFire() : nullptr;
        if (mouse.isPressed(Engine::MouseButton::Left)) {
            mouse.FeedButton(Engine::MouseButton::Left, false);
        } else if (firedAt < 0.0f && Seconds() > 7.0f && gun && gun->IsReloaded()) {
            mouse.FeedButton(Engine::MouseButton::Left, true);
            firedAt = Seconds();
        }
    }
    ASSERT_GT(firedAt, 0.0f) << "the gun was never ready to fire";
    // The engine starts two seconds after the vehicle is put together, then its start clip plays into the idle
    // loop: by five seconds it runs, heard from the camera a few metres behind.
    EXPECT_LT(Rms(0.0f, 0.5f), 1e-3f) << "nothing sounds before the engine starts";
    const float engine = Rms(5.5f, 7.0f);
    EXPECT_GT(engine, 0.003f) << "the running engine";
    const float shot = Peak(firedAt, firedAt + 0.6f);
    EXPECT_GT(shot, 4.0f * Peak(firedAt - 1.0f, firedAt)) << "the shot stands out above the engine";
    EXPECT_GT(Rms(firedAt + 1.5f, 10.0f), 0.5f * engine) << "the engine runs on after the shot";
}
