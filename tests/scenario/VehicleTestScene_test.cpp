// The vehicle test scene played headless the way a player plays it, through the devices only: W drives the
// player's vehicle forward, mouse movement swings the camera until its aim point lies on a bot, and the left
// button fires the main gun again after every reload until that bot is destroyed. The battle display follows
// it: the reload read-out, the round count and the damage and kill totals. S and the cruise steps back the
// vehicle away, and every vehicle of the scene wears the shared physic material.
#include "apps/game/GameApp.h"
#include "engine/assets/PhysicMaterialAsset.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "tests/scenario/VehicleTestSceneFixture.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using Halvorn::GameApp;
using namespace Halvorn::Core;

namespace {

struct VehicleTestSceneTest : TestSupport::VehicleTestSceneFixture {
    // Opens the scene and waits until the player's vehicle, its display and the bots are put together.
    void OpenScene() {
        OpenVehicleTestScene([&] { return Assembled(); },
                             [&] { return "the player's vehicle, its display and the bots: " + Missing(); });
    }
    // The reload read-out's format: one decimal and "s".
    static std::string Seconds(float s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1fs", s);
        return buf;
    }
    static std::string TextOf(const Engine::Ref<Engine::Text>& t) { return t ? t->text : std::string("<none>"); }

    TankInitSystem* BotNamed(const std::string& name) const {
        for (const auto& b : manager->botVehicles)
            if (b && b->VehicleName == name) return b.get();
        return nullptr;
    }
    static Engine::Vector3 HullPosition(const TankInitSystem* v) { return v->InstanceMesh->transform().position(); }
    static BotModule* BotOf(const TankInitSystem* v) {
        return dynamic_cast<BotModule*>(v->vehicleComponents.basePlayerState.get());
    }

    // Everything the player needs has been put together: the camera and its aim point, the state with its display
    // bound to the main gun, the cursor lock, and every bot's state.
    bool Assembled() const {
        if (!manager || !manager->playerVehicle || manager->botVehicles.size() != 3) return false;
        const TankInitSystem* p = Player();
        const auto& c = p->vehicleComponents;
        if (!c.identity || !c.playerState || !c.vehicleCamera || !c.vehicleCamera->cameraTarget || !c.mainTankFire())
            return false;
        if (!c.playerState->uiRoot || !c.mainTankFire()->ReloadTimeText || c.mainTankFire()->AmmoInfos.empty())
            return false;
        for (const auto& b : manager->botVehicles)
            if (!b || !b->vehicleComponents.identity || !BotOf(b.get())) return false;
        return MouseLockModule::isLock();
    }

    // Any error line fails the test.
    static void ExpectNoErrors(const TestSupport::LogCapture& log) {
        for (const auto& e : log.entries())
            if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception) ADD_FAILURE() << e.message;
    }

    // What Assembled still waits for.
    std::string Missing() const {
        if (!manager->playerVehicle) return "no player vehicle";
        if (manager->botVehicles.size() != 3) return "not three bots";
        const auto& c = Player()->vehicleComponents;
        if (!c.identity) return "no identity";
        if (!c.playerState) return "no player state";
        if (!c.vehicleCamera) return "no camera";
        if (!c.vehicleCamera->cameraTarget) return "no CameraTarget";
        if (!c.mainTankFire()) return "no main gun";
        if (!c.playerState->uiRoot) return "no battle display";
        if (!c.mainTankFire()->ReloadTimeText) return "no reload text on the gun";
        if (c.mainTankFire()->AmmoInfos.empty()) return "no ammunition counts on the gun";
        for (const auto& b : manager->botVehicles)
            if (!b || !b->vehicleComponents.identity || !BotOf(b.get())) return "a bot is not assembled";
        if (!MouseLockModule::isLock()) return "the cursor is not locked";
        return "nothing";
    }

    // One frame of mouse movement that turns the camera toward `point`: a proportional step on the yaw and pitch
    // still missing, fed as pixels of relative motion (+x right, +y up). Returns the angle still off, degrees.
    static float NudgeCameraToward(PlayerCamera& camera, const Engine::Vector3& point) {
        const Engine::Vector3 eye = camera.transform().position();
        const Engine::Vector3 d = point - eye;
        const float wantYaw = std::atan2(d.x, d.z) * Engine::Math::Rad2Deg;
        const float wantPitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Engine::Math::Rad2Deg;
        const PlayerCamera::CameraInputCache& now = camera.CurrentInput();
        float yawOff = std::fmod(wantYaw - now.x, 360.0f);
        if (yawOff > 180.0f) yawOff -= 360.0f;
        if (yawOff < -180.0f) yawOff += 360.0f;
        const float pitchOff = wantPitch - now.y;
        const float px = std::clamp(yawOff * 4.0f, -150.0f, 150.0f);
        const float py = std::clamp(-pitchOff * 4.0f, -150.0f, 150.0f);
        Engine::Mouse::current().FeedMotion(Engine::Vector2(px, py));
        return std::max(std::fabs(yawOff), std::fabs(pitchOff));
    }
};

}  // namespace

TEST_F(VehicleTestSceneTest, ThePlayerDrivesAimsAndDestroysABotThroughTheInputDevices) {
    TestSupport::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenScene());

    TankInitSystem* player = Player();
    PlayerState* state = player->vehicleComponents.playerState.get();
    PlayerCamera* camera = player->vehicleComponents.vehicleCamera.get();
    TankFire* gun = player->vehicleComponents.mainTankFire();
    TankInitSystem* target = BotNamed("EBR-75");
    ASSERT_TRUE(target);
    BotModule* bot = BotOf(target);
    bool destroyedRaised = false;
    target->onVehicleDestroyed.Add([&] { destroyedRaised = true; });

    Engine::Keyboard& keyboard = Engine::Keyboard::current();
    Engine::Mouse& mouse = Engine::Mouse::current();

    // Drive: W held for three seconds moves the vehicle several metres forward.
    Step(30);  // settle on the ground
    const Engine::Vector3 start = HullPosition(player);
    const Engine::Vector3 ahead = player->InstanceMesh->transform().forward();
    keyboard.FeedKeyDown(Engine::Key::W);
    Step(180);
    keyboard.FeedKeyUp(Engine::Key::W);
    Step(120);  // roll to a stop
    const Engine::Vector3 moved = HullPosition(player) - start;
    const float forward = moved.x * ahead.x + moved.y * ahead.y + moved.z * ahead.z;
    EXPECT_GT(forward, 3.0f) << "W drives the vehicle forward";

    // Aim: mouse movement until the camera's aim point lies on the bot.
    auto botCentre = [&] { return HullPosition(target) + Engine::Vector3(0.0f, 1.0f, 0.0f); };
    auto aimOnBot = [&] {
        return Engine::Math::Distance(camera->cameraTarget->transform().position(), botCentre()) < 3.0f;
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            NudgeCameraToward(*camera, botCentre());
            return aimOnBot();
        },
        600))
        << "the aim point is at " << camera->cameraTarget->transform().position().x << ", "
        << camera->cameraTarget->transform().position().z;
    Step(240);  // the turret swings round onto the aim point

    const std::string reloadBefore = TextOf(gun->ReloadTimeText);
    const std::string roundsBefore = TextOf(gun->AmmoInfos[static_cast<std::size_t>(gun->currentBulletId)]);
    const std::string damageBefore = TextOf(state->userUI.DamageToolBar);
    const std::string killsBefore = TextOf(state->userUI.DestroyToolBar);
    EXPECT_EQ(roundsBefore, std::to_string(ModRuntimeDebugManager::kTestAmmo));

    // Fire: a click whenever the gun is reloaded, keeping the aim on the bot between shots. Between shots the
    // read-out counts the reload down; what it shows halfway is kept.
    int shots = 0;
    std::string reloadHalfway;
    const bool killed = StepUntil(
        [&] {
            if (bot->isDead) return true;
            NudgeCameraToward(*camera, botCentre());
            if (mouse.isPressed(Engine::MouseButton::Left)) {
                mouse.FeedButton(Engine::MouseButton::Left, false);
            } else if (gun->IsReloaded()) {
                mouse.FeedButton(Engine::MouseButton::Left, true);
                ++shots;
            } else if (reloadHalfway.empty() && gun->nowTime >= gun->tankFireParams.ReloadTime * 0.5f) {
                reloadHalfway = TextOf(gun->ReloadTimeText);
            }
            return false;
        },
        60 * 150);
    mouse.FeedButton(Engine::MouseButton::Left, false);
    ASSERT_TRUE(killed) << shots << " shots; the bot has " << bot->HP << " hit points left";
    EXPECT_TRUE(destroyedRaised) << "onVehicleDestroyed";
    Step(2);

    // What the player sees.
    const std::string roundsAfter = TextOf(gun->AmmoInfos[static_cast<std::size_t>(gun->currentBulletId)]);
    EXPECT_EQ(roundsAfter, std::to_string(ModRuntimeDebugManager::kTestAmmo - shots)) << "one round per shot";
    EXPECT_EQ(reloadBefore, Seconds(gun->tankFireParams.ReloadTime)) << "a loaded gun shows its reload time";
    EXPECT_EQ(reloadHalfway, Seconds(gun->tankFireParams.ReloadTime * 0.5f)) << "halfway through a reload";
    const std::string damageAfter = TextOf(state->userUI.DamageToolBar);
    EXPECT_NE(damageAfter, damageBefore) << "the damage total";
    EXPECT_EQ(damageAfter.rfind(std::to_string(state->playerCausedDamage), 0), 0u) << damageAfter;
    EXPECT_EQ(TextOf(state->userUI.DestroyToolBar), "1") << "was " << killsBefore;
    EXPECT_GE(state->playerCausedDamage, bot->DefaultHP) << "the bot's hit points went to the player's total";
    EXPECT_EQ(state->playerDestroyed, 1);
    for (const auto& other : manager->botVehicles) {
        if (other.get() != target) {
            EXPECT_FALSE(BotOf(other.get())->isDead) << other->VehicleName << " was not shot at";
        }
    }

    // One more shot into the ground ahead: its muzzle flash, tracer and hit effect come from the pool too.
    const Engine::Vector3 ground = HullPosition(player) + 25.0f * player->InstanceMesh->transform().forward();
    ASSERT_TRUE(StepUntil(
        [&] {
            NudgeCameraToward(*camera, ground);
            return Engine::Math::Distance(camera->cameraTarget->transform().position(), ground) < 4.0f;
        },
        600));
    Step(120);
    ASSERT_TRUE(StepUntil([&] { return gun->IsReloaded(); }, 60 * 10));
    mouse.FeedButton(Engine::MouseButton::Left, true);
    Step(1);
    mouse.FeedButton(Engine::MouseButton::Left, false);
    Step(180);
    EXPECT_EQ(TextOf(gun->AmmoInfos[static_cast<std::size_t>(gun->currentBulletId)]),
              std::to_string(ModRuntimeDebugManager::kTestAmmo - shots - 1)) << "the shot into the ground was fired";

    // The notes of the hits read in the player's language: the scene's service set has loaded its table.
    EXPECT_TRUE(uGUI_Localization::Loaded);
    EXPECT_EQ(uGUI_Localsize::GetContent("NotPierced"), "Not penetrated");

    // Every effect the shots asked the pool for was there.
    EXPECT_EQ(log.Count("Missing Resources"), 0);
    EXPECT_EQ(log.Count("No inactive resources"), 0);

    // Nothing went wrong on the way.
    ExpectNoErrors(log);
}

// `halvorn --headless --scene VehicleTestScene --seconds S`: a bounded run steps its frames as fast as they go,
// yet the scene still comes up inside it, because every frame's loads are in before the next frame.
TEST_F(VehicleTestSceneTest, ABoundedHeadlessRunBringsTheSceneUpWithoutErrors) {
    // The sample mod's add-on reports every assembled vehicle.
    StageFromGame("mods");
    TestSupport::LogCapture log;
    const std::string data = playerDir();
    const char* argv[] = {"halvorn", "--headless", "--data-dir", data.c_str(), "--scene", "VehicleTestScene",
                          "--seconds", "5"};
    ASSERT_EQ(GameApp::Main(8, const_cast<char**>(argv)), 0);
    EXPECT_EQ(log.Count("Sample add-on: vehicle "), 4) << "the player's vehicle and three bots";
    ExpectNoErrors(log);
}

// A tank that has driven into something backs out: S held reverses the player's vehicle to about its reverse
// speed and the display reads a negative speed; the cruise steps below zero (F) back it up without a key held.
TEST_F(VehicleTestSceneTest, HoldingSOrACruiseStepBelowZeroBacksThePlayersVehicleAway) {
    TestSupport::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenScene());
    TankInitSystem* player = Player();
    PlayerState* state = player->vehicleComponents.playerState.get();
    const TankTracksController* drive = player->vehicleComponents.playerTracksController.get();
    ASSERT_TRUE(drive);
    const float reverseLimit = drive->PtcParameter.minSpeed;
    Engine::Keyboard& keyboard = Engine::Keyboard::current();
    auto backwards = [&](const Engine::Vector3& from, const Engine::Vector3& ahead) {
        const Engine::Vector3 moved = HullPosition(player) - from;
        return -(moved.x * ahead.x + moved.y * ahead.y + moved.z * ahead.z);
    };

    Step(30);  // settle on the ground
    Engine::Vector3 start = HullPosition(player);
    Engine::Vector3 ahead = player->InstanceMesh->transform().forward();
    keyboard.FeedKeyDown(Engine::Key::S);
    Step(240);
    const float heldSpeed = drive->currentSpeed;
    const std::string readOut = TextOf(state->userUI.vehicleSpeed);
    keyboard.FeedKeyUp(Engine::Key::S);
    EXPECT_LT(heldSpeed, -0.7f * reverseLimit) << "S held reverses at about the reverse speed of "
                                               << reverseLimit << " km/h";
    EXPECT_GT(backwards(start, ahead), 3.0f) << "S drives the vehicle backwards";
    EXPECT_EQ(readOut.rfind("-", 0), 0u) << "the speed read-out shows reversing: " << readOut;
    Step(120);  // roll to a stop

    // One cruise step below zero: no key held, the vehicle backs up.
    start = HullPosition(player);
    ahead = player->InstanceMesh->transform().forward();
    keyboard.FeedKeyDown(Engine::Key::F);
    Frame();
    keyboard.FeedKeyUp(Engine::Key::F);
    Step(300);
    EXPECT_LT(drive->currentSpeed, -1.0f) << "the cruise step -1 reverses";
    EXPECT_GT(backwards(start, ahead), 1.5f);
    ExpectNoErrors(log);
}

// The game's own service set holds the vehicle physic material, and every vehicle of the scene wears it on its
// hull's contact boxes.
TEST_F(VehicleTestSceneTest, EveryVehicleInTheSceneWearsTheSharedVehiclePhysicMaterial) {
    TestSupport::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenScene());
    ASSERT_TRUE(StaticResourcesReferences::Instance);
    auto shared = Engine::AssetCast<Engine::PhysicMaterialAsset>(StaticResourcesReferences::Instance->VehiclePhysicMaterial);
    ASSERT_TRUE(shared) << "the service set holds a physic material";
    std::vector<TankInitSystem*> vehicles{Player()};
    for (const auto& b : manager->botVehicles) vehicles.push_back(b.get());
    for (TankInitSystem* v : vehicles) {
        int boxes = 0;
        for (Engine::BoxCollider* box : v->InstanceMesh->GetComponentsInChildren<Engine::BoxCollider>(true)) {
            if (box->isTrigger) continue;
            ++boxes;
            EXPECT_EQ(box->sharedMaterial, shared->material) << v->VehicleName << ": " << box->entity()->name;
        }
        EXPECT_GT(boxes, 0) << v->VehicleName;
    }
    ExpectNoErrors(log);
}
