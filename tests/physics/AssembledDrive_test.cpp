// The sample vehicles as the vehicle assembly builds them for the local player (data and model through the asset
// queue from the staged bundles), standing on flat ground and driven through their real drive: each one backs
// away from a standstill at close to its reverse speed limit and pivots on the spot at a rate a player accepts.
#include "engine/EngineTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/FoundationTypes.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/StagedAssemblyFixture.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Engine::Vector3;

namespace {

constexpr float kStep = 0.02f;

struct AssembledDriveTest : StagedAssemblyFixture {
    void SetUp() override {
        StagedAssemblyFixture::SetUp();
        RegisterFoundationTypes();
        SampleDriveRig::MakeBattleGround();
    }
    void TearDown() override {
        StagedAssemblyFixture::TearDown();
        Engine::PhysicsWorld::Reset();
    }

    // The player's vehicle as a spawner makes it, settled on its suspension with the idle brake on. The drive
    // demands are the test's: the keyboard path is played in the vehicle test scene.
    static PlayerTracksController* Player(const std::string& name) {
        TankInitSystem* v = Spawn(name, InstanceNetType::GameNetWorkOffline, {0.0f, 0.3f, 0.0f});
        PlayerTracksController* drive = v->vehicleComponents.playerTracksController.get();
        if (!drive || !drive->isInited) return nullptr;
        drive->enableUserInput = false;
        Engine::Runtime::RunSeconds(2.0f, kStep);
        return drive;
    }
    static float Heading(const PlayerTracksController& d) {
        const Vector3 f = d.transform().forward();
        return std::atan2(f.x, f.z) * Engine::Math::Rad2Deg;
    }
};

struct Sample {
    const char* name;
    bool tracked;
};
const Sample kSamples[] = {{"T-26", true}, {"M109", true}, {"Strv-103", true}, {"EBR-75", false}};

}  // namespace

TEST_F(AssembledDriveTest, EverySampleVehicleReversesFromAStandstillToNearItsReverseSpeed) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        TearDown();
        SetUp();
        PlayerTracksController* drive = Player(s.name);
        ASSERT_TRUE(drive) << "assembled with its drive started";
        const float limit = drive->PtcParameter.minSpeed;
        const Vector3 start = drive->transform().position();
        const Vector3 ahead = drive->transform().forward();

        drive->accelG = -1.0f;
        float fastest = 0.0f;
        for (int i = 0; i < static_cast<int>(12.0f / kStep); ++i) {
            Engine::Runtime::Frame(kStep);
            fastest = std::min(fastest, drive->currentSpeed);
        }
        const Vector3 moved = drive->transform().position() - start;
        std::printf("[ reverse  ] %-9s %.1f km/h of %.0f, %.1f m back in 12 s\n", s.name, -fastest, limit,
                    -glm::dot(moved, ahead));
        EXPECT_TRUE(drive->reversing);
        EXPECT_LT(glm::dot(moved, ahead), -5.0f) << "backs away";
        EXPECT_GT(-fastest, 0.7f * limit) << "close to its reverse speed";
        EXPECT_LE(-fastest, limit * 1.1f + 1.5f) << "no faster than its reverse speed";
    }
}

TEST_F(AssembledDriveTest, EveryTrackedSampleVehiclePivotsOnTheSpotAtAPlayableRate) {
    for (const Sample& s : kSamples) {
        if (!s.tracked) continue;
        SCOPED_TRACE(s.name);
        TearDown();
        SetUp();
        PlayerTracksController* drive = Player(s.name);
        ASSERT_TRUE(drive);
        const Vector3 start = drive->transform().position();
        const float heading = Heading(*drive);
        drive->steerG = 1.0f;
        Engine::Runtime::RunSeconds(6.0f, kStep);
        float turned = Heading(*drive) - heading;
        if (turned < 0.0f) turned += 360.0f;
        std::printf("[ pivot    ] %-9s %.1f degrees in 6 s\n", s.name, turned);
        EXPECT_GT(turned, 60.0f) << "at least 10 degrees a second";
        EXPECT_LT(glm::length(drive->transform().position() - start), 2.0f) << "on the spot";
    }
}
