// The local player's self-propelled gun and turretless tank with the battle display, end to end: the vehicle
// assembled through the real asset queue from the staged bundles, its display loaded the same way, and the
// artillery aiming or the suspension switch hooked up to the display's panels and the keyboard.
#include "vehicles/assembly/TankInitSystem.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/FoundationTypes.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/CameraTestRig.h"
#include "testing/vehicles/SampleContent.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "testing/vehicles/StagedAssemblyFixture.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The built-in resources (the vehicle camera) and the display's touch widgets, as the game has them.
struct PlayerArtilleryTest : AssembledPlayerFixture {
    static void Run(float seconds) { Engine::Runtime::RunFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    static void Tap(Engine::Key k) {
        Engine::Keyboard::current().FeedKeyDown(k);
        Engine::Runtime::Frame(kDt);
        Engine::Keyboard::current().FeedKeyUp(k);
        Engine::Runtime::Frame(kDt);
    }

    // The local player's vehicle as a spawner makes it, assembled, its display loaded and the turret action's
    // wait for the display over; the hull is held still where it stands.
    static TankInitSystem* Player(const std::string& name) {
        TankInitSystem* v = Spawn(name, InstanceNetType::GameNetWorkOffline, {0.0f, 1.0f, 0.0f});
        SampleContent::HoldStill(v->vehicleComponents.rigidbody.get());
        Run(3.0f);
        return v;
    }
    template <class A> static A* Action(TankInitSystem* v) {
        TurretController* turret = v->vehicleComponents.mainTurretController();
        return turret ? dynamic_cast<A*>(turret->turretParams.actionData.get()) : nullptr;
    }
};

}  // namespace

TEST_F(PlayerArtilleryTest, TheSelfPropelledGunsPanelOverheadViewAndObstacleWarningWorkWithTheDisplay) {
    TestSupport::LogCapture log;
    TankInitSystem* v = Player("M109");
    ASSERT_TRUE(v->InstanceMesh);
    PlayerState* state = v->vehicleComponents.playerState.get();
    ASSERT_TRUE(state);
    ASSERT_TRUE(state->uiRoot) << "the battle display is up";
    auto* action = Action<SPGTurretAction>(v);
    ASSERT_NE(action, nullptr) << "the M109 carries the artillery aiming";
    ASSERT_TRUE(action->isPlayer);

    // The panel is shown; the desktop build keeps the touch bar hidden.
    Engine::Entity* panel = FindBattleDisplayPanel(v, "SPGData");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(action->isPlayerUILoaded);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(panel->Find("MobileActionBar")->activeSelf());

    // The overhead camera sits on the vehicle camera's object, off to begin with.
    PlayerCamera* own = v->vehicleComponents.vehicleCamera.get();
    ASSERT_TRUE(own);
    SPGCamera* overhead = own->entity()->GetComponent<SPGCamera>();
    ASSERT_NE(overhead, nullptr);
    EXPECT_EQ(action->m_SPGCamera.get(), overhead);
    EXPECT_EQ(action->m_VehicleCamera.get(), own);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(overhead->enabled());

    // Left Shift goes over to the overhead view and back, each press once.
    for (const bool spgView : {true, false, true}) {
        SCOPED_TRACE(spgView ? "to the overhead view" : "back to the vehicle camera");
        Tap(Engine::Key::LeftShift);
        EXPECT_EQ(action->isSPGView, spgView);
        EXPECT_EQ(own->enabled(), !spgView);
        EXPECT_EQ(overhead->enabled(), spgView);
        Run(0.2f);
        EXPECT_EQ(action->isSPGView, spgView) << "no key, no change";
    }

    // H: the god view's limit of 90 metres, and back to the higher limit of 45.
    Tap(Engine::Key::H);
    EXPECT_TRUE(action->isGodView);
    EXPECT_EQ(overhead->maxHeight, 90.0f);
    Run(0.2f);
    EXPECT_EQ(overhead->x, 90.0f) << "straight down";
    Tap(Engine::Key::H);
    EXPECT_FALSE(action->isGodView);
    EXPECT_EQ(overhead->maxHeight, 45.0f);

    // The vehicle camera never enters the gun-sight view, whatever asks it to.
    Tap(Engine::Key::LeftShift);
    ASSERT_FALSE(action->isSPGView);
    int viewSwitches = 0;
    own->OnZoomStateChanged.Add([&viewSwitches](bool) { ++viewSwitches; });
    own->ToggleZoomState();
    for (int i = 0; i < 5; ++i) own->OnUserInput(0.0f, 0.0f, 1.0f);
    Run(0.2f);
    EXPECT_FALSE(own->inZoomState);
    EXPECT_EQ(viewSwitches, 0);

    // The obstacle warning: hidden with the path clear, shown while a building stands in it, hidden again.
    TankFire* gun = v->vehicleComponents.mainTankFire();
    ASSERT_TRUE(gun && gun->FFPoint);
    Engine::Text* warning = action->spgObstcaleWarning.get();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->entity(), panel->Find("ObstaclesWarning"));
    gun->vehicleCamera = nullptr;  // the aim point is the test's from here on
    const Vector3 muzzle = gun->FFPoint->transform().position();
    const Vector3 ahead = Engine::Math::Normalized(Vector3(gun->FFPoint->transform().forward().x, 0.0f,
                                                           gun->FFPoint->transform().forward().z));
    gun->SPGCalibratedPoint = Vector3(muzzle.x, 0.0f, muzzle.z) + ahead * 400.0f;
    Run(8.0f);  // the gun laid for the range: until then the path from the bore runs into the ground
    EXPECT_FALSE(action->isOutOfRange);
    EXPECT_FALSE(action->hasObstacles);
    EXPECT_FALSE(warning->entity()->activeSelf());

    Engine::Entity* wall = Engine::Entity::Create("Wall");
    wall->layer = Engine::LayerMask::NameToLayer("Building");
    wall->transform().SetPosition(Vector3(muzzle.x, 20.0f, muzzle.z) + ahead * 200.0f);
    wall->transform().SetRotation(Engine::Math::LookRotation(ahead));
    wall->AddComponent<Engine::BoxCollider>()->size = {60.0f, 40.0f, 2.0f};
    Run(0.2f);
    EXPECT_TRUE(action->hasObstacles);
    EXPECT_TRUE(warning->entity()->activeSelf());

    Engine::DestroyImmediate(wall);
    Run(0.2f);
    EXPECT_FALSE(action->hasObstacles);
    EXPECT_FALSE(warning->entity()->activeSelf());

    for (const auto& e : log.entries()) EXPECT_NE(e.type, Engine::LogType::Error) << e.message;
}

TEST_F(PlayerArtilleryTest, AGodViewChosenBeforeTheOverheadViewIsOnIsKeptByIt) {
    TankInitSystem* v = Player("M109");
    auto* action = Action<SPGTurretAction>(v);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->m_SPGCamera);
    SPGCamera* overhead = action->m_SPGCamera.get();
    Tap(Engine::Key::H);
    ASSERT_TRUE(action->isGodView);
    Tap(Engine::Key::LeftShift);
    ASSERT_TRUE(overhead->enabled());
    EXPECT_EQ(overhead->maxHeight, 90.0f);
    Run(0.2f);
    EXPECT_EQ(overhead->x, 90.0f);
}

TEST_F(PlayerArtilleryTest, TheTurretlessTanksSwitchTogglesSniperModeAndTheSuspension) {
    TestSupport::LogCapture log;
    TankInitSystem* v = Player("Strv-103");
    ASSERT_TRUE(v->vehicleComponents.playerState && v->vehicleComponents.playerState->uiRoot);
    auto* action = Action<StrvTurretAction>(v);
    ASSERT_NE(action, nullptr) << "the Strv-103 carries the suspension action";
    EXPECT_TRUE(action->isPlayerControl);
    ASSERT_FALSE(action->wheelColliders.empty());

    Engine::Entity* toggle = FindBattleDisplayPanel(v, "SuspensionAttackingSwitch");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->activeSelf());
    auto* button = toggle->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    auto* label = toggle->Find("State") ? toggle->Find("State")->GetComponent<Engine::Text>() : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(action->currentState.get(), label);

    struct Case {
        bool attacking;
        const char* text;
        float suspension;
    };
    const Case cases[] = {{true, "Sniper Mode", action->attackingSuspension},
                          {false, "Normal Mode", action->normalSuspension},
                          {true, "Sniper Mode", action->attackingSuspension}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        button->Click();
        EXPECT_EQ(action->isAttackingMode, c.attacking);
        EXPECT_EQ(label->text, c.text);
        for (const auto& wheel : action->wheelColliders) {
            ASSERT_TRUE(wheel);
            EXPECT_FLOAT_EQ(wheel->suspensionDistance, c.suspension) << wheel->entity()->name;
        }
    }
    for (const auto& e : log.entries()) EXPECT_NE(e.type, Engine::LogType::Error) << e.message;
}
