// The local player's vehicle on the sample vehicles and the real battle display: spawn protection, shell
// damage with equipment resistance and the team tests, ramming and falls, death, supply, the display's
// read-outs after hits and kills, hit indicators, the screenshot and display-toggle keys.
#include "vehicles/player/PlayerState.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/PlayerTestRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PointerEventTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Halvorn::Core;
namespace Rig = Halvorn::Core::PlayerTestRig;
using Engine::Vector3;

namespace {

// One simulated frame is 0.05 s, so every time written in a test is a multiple of it: Run(0.2f) is
// four frames. The tolerances and margins below, such as the extra 0.1 s after a limit, are two
// frames or more for that reason.
constexpr float kDt = 0.05f;

// The fixture gives each test its own scene and resets the static state (pool, event actions,
// team, canvas list, input) on both sides. The local team is blue, so in the tests a red vehicle
// is an enemy and a blue one a team-mate.
struct PlayerStateTest : ::testing::Test {
    void SetUp() override {
        ShellTest::SetUpScene();
        PoolManager::ResetStatics();
        GameEventManager::ResetActions();
        GameDataManager::OfflinePlayerTeam = TeamManager::Team::blue;
        PlayerState::UIs.clear();
        Engine::InputSystem::Reset();
    }
    // Undoes more than SetUp sets: the bundle task queue and the control setting are also cleared,
    // because a test such as the touch-control one writes to the static controlSetting and the
    // next test would otherwise start with its value.
    void TearDown() override {
        ShellTest::TearDownScene();
        PoolManager::ResetStatics();
        GameEventManager::ResetActions();
        GameDataManager::ResetStatics();
        AssetBundleManager::assetTaskQueue.clear();
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
        PlayerState::UIs.clear();
        Engine::InputSystem::Reset();
    }
    // Rounds to the nearest whole number of frames. A plain cast could drop a frame when the float
    // quotient lands just under an integer, and tests that sit 0.1 s from a time limit depend on
    // the exact count: 4.9 s must give 98 frames.
    static void Run(float seconds) { Engine::Runtime::RunFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    // Feeds the press and the release in separate frames, so one frame sees the key down and the
    // next sees it up. Without the second frame, two taps of the same key in a row would look like
    // one long press. Each tap costs two frames of game time.
    static void Tap(Engine::Key k) {
        Engine::Keyboard::current().FeedKeyDown(k);
        Engine::Runtime::Frame(kDt);
        Engine::Keyboard::current().FeedKeyUp(k);
        Engine::Runtime::Frame(kDt);
    }
    // The player's vehicle, Initialized and past its spawn protection unless asked otherwise, with the display.
    Rig::Player Player(bool display = true, bool protectionOver = true) {
        Rig::Player p = Rig::Build("t-26");
        // A failed build is handed back as it is, so the calling test can stop at its own
        // ASSERT_NE on state instead of crashing in here.
        if (!p.state) return p;
        p.state->Initialized();
        if (display) p.state->SetUpDisplay(Rig::Display());
        // Goes two frames past the protection limit so that a following hit counts. This also
        // means that a test using the defaults starts with more than kGodModeTime already on the
        // clock.
        if (protectionOver) Run(PlayerState::kGodModeTime + 0.1f);
        return p;
    }
    // The floating hit texts shown so far.
    static std::vector<std::string> HitTexts() {
        // Collects from the live scene, so texts left from an earlier hit are included. Tests
        // compare the whole list with one expected text, which also proves that no second text
        // appeared.
        std::vector<std::string> out;
        for (auto* info : Engine::Entity::FindObjectsOfType<HitBoxInfoOut>()) out.push_back(info->value);
        return out;
    }
    // The path is relative to the display's root. The result is null when there is no display, no
    // entity at that path, or no Text on it.
    static Engine::Text* TextAt(const PlayerState& s, const char* path) {
        Engine::Entity* e = s.uiRoot ? s.uiRoot->Find(path) : nullptr;
        return e ? e->GetComponent<Engine::Text>() : nullptr;
    }
};

}  // namespace

// ---- Spawn protection and shell damage ----

TEST_F(PlayerStateTest, HitsDuringSpawnProtectionShowInGodModeAndCountFromFiveSeconds) {
    Rig::Player p = Player(false, false);
    ASSERT_NE(p.state, nullptr);
    auto enemy = Rig::Other("t-26", {0, 0, 60}, TeamManager::Team::red);
    const int full = p.state->HP;
    EXPECT_EQ(p.state->DefaultHP, full);

    // The protection clock has been running since Initialized(), with no frames spent in Player().
    // 98 frames put the first hit at 4.9 s, still protected; the four frames below put the second
    // at 5.1 s, just past the limit.
    Run(4.9f);
    p.state->ApplyHitBoxDamage(100, 0.0f, enemy.main(), p.anyBox());
    EXPECT_EQ(p.state->HP, full);
    EXPECT_EQ(HitTexts(), std::vector<std::string>{"InGodMode"});

    Run(0.2f);
    EXPECT_FALSE(p.state->GodMode);
    p.state->ApplyHitBoxDamage(100, 0.0f, enemy.main(), p.anyBox());
    EXPECT_EQ(p.state->HP, full - 100);
}

TEST_F(PlayerStateTest, ResistanceTruncatesAndOwnOrTeamShellsDoNoHarm) {
    // The resistance is a factor on the damage, and the result is truncated: 100 * 0.857 = 85.7
    // costs 85, where rounding would give 86. A null text means that no floating text at all is
    // expected, which separates the player's own shell from the team-mate's "HitFriend".
    struct Case {
        const char* what;
        float resistance;
        int attacker;  // 0 enemy, 1 own gun, 2 team-mate
        int lost;
        const char* text;
    } cases[] = {
        {"enemy, 0.85", 0.85f, 0, 85, "- 85"},
        {"enemy, 0.857", 0.857f, 0, 85, "- 85"},
        {"enemy, none", 1.0f, 0, 100, "- 100"},
        {"own shell", 1.0f, 1, 0, nullptr},
        {"team-mate", 1.0f, 2, 0, "HitFriend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts in a new scene, because HitTexts() would otherwise still find the
        // previous case's texts, and the vehicles of the previous case would still stand in the
        // same places.
        ShellTest::SetUpScene();
        Rig::Player p = Player(false);
        ASSERT_NE(p.state, nullptr);
        auto buffs = std::make_shared<BuffManager>();
        buffs->DamageResistanceBuffedCoff = c.resistance;
        p.init->vehicleComponents.buffManager = buffs;
        auto enemy = Rig::Other("t-26", {0, 0, 60}, TeamManager::Team::red);
        auto mate = Rig::Other("t-26", {20, 0, 0}, TeamManager::Team::blue);
        // Set by hand because Player(false) sets up no display; in the display test below this
        // flag is already on after SetUpDisplay.
        p.main()->isShowHitDamage = true;
        TankFire* shooter = c.attacker == 0 ? enemy.main() : c.attacker == 1 ? p.main() : mate.main();
        const int before = p.state->HP;
        p.state->ApplyHitBoxDamage(100, 0.0f, shooter, p.anyBox());
        EXPECT_EQ(before - p.state->HP, c.lost);
        const auto texts = HitTexts();
        if (c.text) EXPECT_EQ(texts, std::vector<std::string>{c.text});
        else EXPECT_TRUE(texts.empty());
    }
}

TEST_F(PlayerStateTest, TheKillingHitIsReportedOnceAndDeathRunsOnce) {
    Rig::Player p = Player(false);
    ASSERT_NE(p.state, nullptr);
    // The rig is given a drive component here so that the wreck's loss of control can be checked
    // below through canControl.
    auto* drive = p.root->AddComponent<PlayerTracksController>();
    drive->enableUserInput = false;
    p.init->vehicleComponents.playerTracksController = drive;
    auto enemy = Rig::Other("t-26", {0, 0, 60}, TeamManager::Team::red);
    // The counters prove both that each event fires and that it does not fire again for the second
    // hit and the direct death call. newDestroyed adds one only when the vehicle reported is the
    // player's own. The handlers hold references to these locals, and the GameEventManager events
    // are static, so the fixture's ResetActions is what keeps them from reaching a later test.
    int kills = 0, damage = 0, destroyed = 0, newDestroyed = 0, playerDestroyed = 0;
    enemy.main()->OnDestroyed += [&] { ++kills; };
    enemy.main()->OnDamaged += [&](int d, Vector3) { damage += d; };
    p.init->onVehicleDestroyed += [&] { ++destroyed; };
    GameEventManager::onNewVehicleDestroyed += [&](BaseInitSystem* v) { newDestroyed += v == p.init; };
    GameEventManager::onPlayerVehicleDestroyed += [&] { ++playerDestroyed; };

    // The hit is larger than what is left: 150 - 200 = -50. The shooter is told the full 200, not
    // the 150 that remained, which is why the damage counter is checked against 200.
    p.state->HP = 150;
    p.state->ApplyHitBoxDamage(200, 0.0f, enemy.main(), p.anyBox());
    EXPECT_EQ(p.state->HP, -50) << "hit points are not clamped";
    EXPECT_TRUE(p.state->isDestroyed);
    // Two further ways into death, another hit and a direct call, both after isDestroyed is set.
    // The counts below stay at one only if both are turned away.
    p.state->ApplyHitBoxDamage(200, 0.0f, enemy.main(), p.anyBox());
    p.state->OnDeadActionCalled();
    EXPECT_EQ(p.state->HP, -50) << "a wreck takes nothing";
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(damage, 200);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(newDestroyed, 1);
    EXPECT_EQ(playerDestroyed, 1);

    // The wreck: no driving, every gun and turret stopped, the name tag gone, the turret thrown off.
    EXPECT_FALSE(drive->canControl);
    for (const FireSystemConfigure& gun : p.init->vehicleComponents.fireSystemList) {
        EXPECT_FALSE(gun.tankFire->enabled());
        EXPECT_FALSE(gun.turretController->enabled());
    }
    // Destruction takes effect during a frame, so the identity reference is checked after one has
    // run.
    Engine::Runtime::Frame(kDt);
    EXPECT_FALSE(p.init->vehicleComponents.identity);
    EXPECT_NE(p.init->vehicleComponents.mainTurretController()->turretTransform->GetComponent<Engine::Rigidbody>(), nullptr);
    // Offline the wreck goes 5 s later.
    Engine::Ref<Engine::Entity> root(p.root);
    // With the frame above, this reaches 4.85 s after death, and the next run reaches 5.25 s, so
    // the two checks stand on either side of the 5 s limit. The Ref turns false when its entity is
    // destroyed, whereas p.root would be left dangling.
    Run(4.8f);
    EXPECT_TRUE(root);
    Run(0.4f);
    EXPECT_FALSE(root);
}

// ---- Ramming and falls ----

TEST_F(PlayerStateTest, RammingSharesTheImpactByMassWithinTheSmallerHitPoints) {
    // Speeds are in m/s and each side's share follows the other side's mass. In the second row the
    // two shares sum to 100 and the player takes 100 * 30000 / 40000 = 75, the other 25. In the
    // last row the limit is min(300, 120) = 120 and holds for each side, so the player loses 120
    // although it has 300.
    struct Case {
        float v, playerMass, otherMass;
        int playerHP, otherHP;
        int toPlayer, toOther;
    } cases[] = {
        {5.0f, 10000, 10000, 1000, 1000, 50, 50},   // 18 km/h, equal masses
        {5.0f, 10000, 30000, 1000, 1000, 75, 25},   // the heavier one gives more than it takes
        {20.0f, 10000, 10000, 300, 120, 120, 120},  // never more than the smaller hit points
    };
    for (const auto& c : cases) {
        const auto d = PlayerState::RammingDamage(c.v, c.playerMass, c.otherMass, c.playerHP, c.otherHP);
        EXPECT_EQ(d.toPlayer, c.toPlayer);
        EXPECT_EQ(d.toOther, c.toOther);
    }
}

TEST_F(PlayerStateTest, AContactWithAnotherVehicleHurtsBothFromFifteenKilometresAnHour) {
    Rig::Player p = Player(false);
    ASSERT_NE(p.state, nullptr);
    auto enemy = Rig::Other("t-26", {0, 0, 8}, TeamManager::Team::red);
    auto mate = Rig::Other("t-26", {8, 0, 0}, TeamManager::Team::blue);
    // Equal masses make the split even, so the expected losses below can be read straight from the
    // first row of the RammingDamage table: 50 each at 18 km/h.
    p.init->rig->mass = 10000.0f;
    for (auto* other : {&enemy, &mate}) other->init->rig->mass = 10000.0f;
    // Builds the contact by hand instead of simulating a crash, so the closing speed is exact.
    // km/h becomes m/s by dividing by 3.6: 18 km/h is 5 m/s. The body is the other vehicle's, as
    // seen from the player's side of the collision.
    auto contact = [](GunTestRig::Vehicle& other, float kmh) {
        Engine::Collision c;
        c.collider = other.root->GetComponentInChildren<Engine::Collider>(true);
        c.rigidbody = other.init->rig.get();
        c.transform = &other.root->transform();
        c.relativeVelocity = Vector3(0.0f, 0.0f, -kmh / 3.6f);
        return c;
    };
    const int full = p.state->HP;
    // 14 km/h lies under the limit and must cost neither side anything; the enemy's full 1000 hit
    // points are the base for the 950 expected after the next contact.
    p.state->OnCollisionEnter(contact(enemy, 14.0f));
    EXPECT_EQ(p.state->HP, full);
    EXPECT_EQ(enemy.state->HP, 1000);

    p.state->OnCollisionEnter(contact(enemy, 18.0f));
    EXPECT_EQ(p.state->HP, full - 50);
    EXPECT_EQ(enemy.state->HP, 950);

    // A team-mate takes the blow, the player does not.
    p.state->OnCollisionEnter(contact(mate, 18.0f));
    EXPECT_EQ(p.state->HP, full - 50);
    EXPECT_EQ(mate.state->HP, 950);
}

TEST_F(PlayerStateTest, OnlyALandingFasterThanTenKilometresAnHourHurts) {
    // A falling vehicle sees the ground come up, so only a positive y counts as a landing, and it
    // must exceed 10 km/h. Then the whole speed counts, at 5 points per km/h: 20 gives 100, and 20
    // down with 15 along gives sqrt(400 + 225) = 25, so 125. A negative y or a purely level speed
    // gives 0, however large.
    struct Case {
        const char* what;
        Vector3 relative;  // km/h, the ground's velocity minus the vehicle's
        int damage;
    } cases[] = {
        {"a soft landing", {0.0f, 10.0f, 0.0f}, 0},
        {"a drop", {0.0f, 20.0f, 0.0f}, 100},
        {"a drop while driving", {0.0f, 20.0f, -15.0f}, 125},
        {"moving up off a ledge", {0.0f, -20.0f, -15.0f}, 0},
        {"driving fast along the ground", {0.0f, 0.0f, -40.0f}, 0},
    };
    Rig::Player p = Player(false);
    ASSERT_NE(p.state, nullptr);
    Engine::Entity* ground = Engine::Entity::Create("Ground");
    // The ground is told apart from a vehicle here by its layer and by the collision having no
    // rigidbody, unlike the contacts in the ramming test.
    ground->layer = Engine::LayerMask::NameToLayer("Terrian");
    auto* groundBox = ground->AddComponent<Engine::BoxCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is checked twice: on the pure function, then through OnCollisionEnter, so that
        // a wrong unit or sign on the way from the collision to the function would show.
        EXPECT_EQ(PlayerState::FallDamage(c.relative / 3.6f), c.damage);
        Engine::Collision landing;
        landing.collider = groundBox;
        landing.transform = &ground->transform();
        landing.relativeVelocity = c.relative / 3.6f;
        // Read anew in each case, since one vehicle takes all the landings and its losses add up.
        const int before = p.state->HP;
        p.state->OnCollisionEnter(landing);
        EXPECT_EQ(before - p.state->HP, c.damage);
    }
}

// ---- Supply ----

TEST_F(PlayerStateTest, SupplyShowsItsBarsAndRestoresAmmunitionAndHitPointsOnComplete) {
    Rig::Player p = Player();
    ASSERT_NE(p.state, nullptr);
    PlayerState& s = *p.state;
    Engine::Entity* restore = s.uiRoot->Find("BottomInfo/EventState/Restore");
    Engine::Entity* repair = s.uiRoot->Find("BottomInfo/EventState/Repair");
    ASSERT_NE(restore, nullptr);
    ASSERT_NE(repair, nullptr);
    EXPECT_FALSE(restore->activeSelf());

    // Below the full load for the first two kinds. Complete puts each kind back to its own
    // starting count, so the third stays at 0 instead of being filled.
    p.main()->bulletCountList = {2, 0, 0};
    s.SupplyAmmuniton(SupplyState::Start, 5.0f);
    EXPECT_TRUE(restore->activeSelf());
    // The time left is printed without trailing zeros: 3.5 reads "3.5", while 2.0 in the repair
    // bar below reads "2".
    s.SupplyAmmuniton(SupplyState::Preparing, 3.5f);
    EXPECT_EQ(TextAt(s, "BottomInfo/EventState/Restore/Progress")->text, "Time Left:3.5");
    s.SupplyAmmuniton(SupplyState::Complete, 0.0f);
    EXPECT_EQ(p.main()->bulletCountList, (std::vector<int>{10, 5, 0}));
    EXPECT_FALSE(restore->activeSelf());

    s.HP = 300;
    s.SupplyHP(SupplyState::Start, 5.0f);
    s.SupplyHP(SupplyState::Preparing, 2.0f);
    EXPECT_TRUE(repair->activeSelf());
    EXPECT_EQ(TextAt(s, "BottomInfo/EventState/Repair/Progress")->text, "Time Left:2");
    // Exit and Complete both end a supply, but only Complete restores. The Complete that follows
    // works without a new Start and also rewrites the health text.
    s.SupplyHP(SupplyState::Exit, 0.0f);
    EXPECT_EQ(s.HP, 300) << "leaving early restores nothing";
    s.SupplyHP(SupplyState::Complete, 0.0f);
    EXPECT_EQ(s.HP, s.DefaultHP);
    EXPECT_EQ(TextAt(s, "BottomInfo/HealthText")->text, std::to_string(s.DefaultHP) + "/" + std::to_string(s.DefaultHP));
}

// ---- The display ----

TEST_F(PlayerStateTest, TheDisplayIsWiredToTheGunsFromTheContentTemplate) {
    Rig::Player p = Player();
    ASSERT_NE(p.state, nullptr);
    PlayerState& s = *p.state;
    TankFire& gun = *p.main();
    EXPECT_TRUE(gun.HasInitedSystem);
    EXPECT_TRUE(gun.isShowHitDamage);
    // One ammunition button per kind, the template hidden, the counts written by the gun.
    ASSERT_EQ(gun.AmmoInfos.size(), gun.tankFireParams.bulletData.size());
    ASSERT_GE(gun.AmmoInfos.size(), 2u);
    EXPECT_EQ(gun.AmmoInfos[0]->text, "10");
    EXPECT_EQ(gun.AmmoInfos[1]->text, "5");
    EXPECT_FALSE(s.uiRoot->Find("Buttom/AmmoTemplate")->activeSelf());
    // The reload read-out and the crosshair's fill follow the gun's reload.
    EXPECT_EQ(gun.ReloadTimeText.get(), TextAt(s, "Middle/Reloading"));
    // Starts the reload from zero, then lets one second pass. The share is worked out from the
    // gun's own clock, so the fill is compared with what the gun has actually reached; the 0.02 of
    // tolerance leaves room for about a frame's lag, as 0.05 s of a 4 s reload is 0.0125.
    gun.nowTime = 0.0f;
    Run(1.0f);
    const float share = gun.nowTime / gun.tankFireParams.ReloadTime;
    EXPECT_GT(share, 0.2f);
    EXPECT_LT(share, 0.5f);
    EXPECT_NEAR(s.CrossHairList[0].fireCrossImg->fillAmount(), share, 0.02f);
    const std::string reading = TextAt(s, "Middle/Reloading")->text;
    EXPECT_NE(reading, "3.2s");
    EXPECT_EQ(reading.back(), 's');
    // A whole reload on top of the second already run, so the gun is loaded whatever its reload
    // time; the fill must then stop at exactly 1.
    Run(gun.tankFireParams.ReloadTime);
    EXPECT_FLOAT_EQ(s.CrossHairList[0].fireCrossImg->fillAmount(), 1.0f);
    // One crosshair per gun beside the hidden template; the panels the turret actions wait for are there.
    EXPECT_EQ(s.CrossHairList.size(), p.guns.size());
    EXPECT_FALSE(s.userUI.CrossHair->entity()->activeSelf());
    for (const char* panel : {"SPGData", "SuspensionAttackingSwitch", "Middle/Android/OpenFireCross"})
        EXPECT_NE(FindBattleDisplayPanel(p.init, panel), nullptr) << panel;
    EXPECT_NE(s.uiRoot->Find("SPGData/MobileActionBar/GodView"), nullptr);
    EXPECT_NE(s.uiRoot->Find("SuspensionAttackingSwitch/State"), nullptr);
    // Desktop: no touch layer.
    EXPECT_FALSE(s.uiRoot->Find("Middle/Android")->activeSelf());
    // The display goes with the vehicle.
    Engine::Ref<Engine::Entity> ui(s.uiRoot.get());
    // The Ref is taken before this call because s and p.state go with the vehicle and must not be
    // read afterwards. The frame that follows lets the destruction take effect.
    Engine::Destroy(p.root);
    Engine::Runtime::Frame(kDt);
    EXPECT_FALSE(ui);
}

TEST_F(PlayerStateTest, AHitShowsOnTheHealthBarTheIndicatorAndTheShootersNotes) {
    Rig::Player p = Player();
    ASSERT_NE(p.state, nullptr);
    PlayerState& s = *p.state;
    s.mainCamera = Rig::Camera({0, 3, -8}, {0, 0, 1});
    // The shooter stands at x = -60, so the direction in which the shell travels is +x. InDir
    // holds that travel direction, not the direction towards the shooter, hence the positive x
    // expected below.
    auto enemy = Rig::Other("t-26", {-60, 0, 0}, TeamManager::Team::red);
    const int full = s.DefaultHP;

    s.ApplyHitBoxDamage(300, 0.0f, enemy.main(), p.anyBox());
    EXPECT_EQ(TextAt(s, "BottomInfo/HealthText")->text, std::to_string(full - 300) + "/" + std::to_string(full));
    EXPECT_FLOAT_EQ(s.userUI.HealthFillBar->value(), static_cast<float>(full - 300) / static_cast<float>(full));
    EXPECT_EQ(p.identity->CurrentHP, full - 300);
    ASSERT_EQ(s.indicatorInfos.size(), 1u);
    EXPECT_GT(s.indicatorInfos[0].InDir.x, 0.0f) << "the hit came from the left (-x)";
    EXPECT_TRUE(s.indicatorInfos[0].IndicatorTrans->entity()->activeSelf());

    // What the player's gun reports becomes notes and totals.
    p.main()->AddDamage(120, "t-26", Vector3(0.0f));
    EXPECT_EQ(s.LastGameNote(), "CausedDamage120");
    EXPECT_EQ(TextAt(s, "BottomInfo/EventState/Message/Content")->text, "CausedDamage120");
    EXPECT_TRUE(s.userUI.Message->activeSelf());
    // A kill raises the destroyed count but adds nothing to the caused damage, which stays at the
    // 120 reported before.
    p.main()->DestroyVehicle("t-26");
    EXPECT_EQ(s.LastGameNote(), "KillTank");
    EXPECT_EQ(TextAt(s, "BottomInfo/DamageTool/Data/Damage")->text, "120/ 0");
    EXPECT_EQ(TextAt(s, "BottomInfo/DamageTool/Data/Destroy")->text, "1");
    p.main()->NotPierced(45);
    EXPECT_EQ(s.LastGameNote(), "NotBreakDownHitArmor45");
    p.main()->Ricochet();
    EXPECT_EQ(s.LastGameNote(), "Ricochet");
    // No frame has run since the first note, so this wait is measured from the last one,
    // "Ricochet".
    Run(PlayerState::kNoteTime + 0.1f);
    EXPECT_FALSE(s.userUI.Message->activeSelf()) << "a note closes by itself";
}

TEST_F(PlayerStateTest, ArmourThatBlocksThePlayersShellCountsOnTheDamageBar) {
    Rig::Player p = Player();
    ASSERT_NE(p.state, nullptr);
    auto enemy = Rig::Other("t-26", {0, 0, 60}, TeamManager::Team::red);
    // Any hit box will do, as the blocked amount is taken from the Armor set on it, here 1100.
    HitBox* box = enemy.boxes.begin()->second;
    box->Armor = 1100;
    enemy.state->OnNotBreakDown(p.main(), box);  // the enemy's state raises the gun's OnBlockedDamage
    EXPECT_EQ(p.state->playerBlockedDamage, 1100);
    EXPECT_EQ(TextAt(*p.state, "BottomInfo/DamageTool/Data/Damage")->text, "0.00k/ 1.10k");
}

TEST_F(PlayerStateTest, DamageBarSwitchesToThousandsAboveOneThousand) {
    // Either figure above 1000 switches both to thousands with two decimals, so 900 beside 1100
    // reads "0.90k". The limit is strict: 1000 stays plain and 1001 becomes "1.00k".
    struct Case {
        int caused, blocked;
        const char* text;
    } cases[] = {
        {900, 1100, "0.90k/ 1.10k"}, {1000, 1000, "1000/ 1000"}, {1001, 0, "1.00k/ 0.00k"}, {0, 0, "0/ 0"}};
    for (const auto& c : cases) EXPECT_EQ(PlayerState::DamageBarText(c.caused, c.blocked), c.text);
}

TEST_F(PlayerStateTest, HitIndicatorsPointAtTheShooterAndAgeOutAfterFiveSecondsEach) {
    // A level camera: a hit from the left turns the indicator a quarter left, from the right a quarter right;
    // a camera looking down a little mirrors the two the same way.
    const Vector3 level(0.0f, 0.0f, 1.0f);
    const Vector3 forward = Engine::Math::Normalized(Vector3(0.0f, -0.3f, 1.0f));
    // Brings the angle into 0..360 so that equal turns compare equal: -90 + 720 = 630, and the
    // remainder by 360 is 270. The same range suits the Euler angle read from the transform
    // further down.
    auto angle = [](const Vector3& inDir, const Vector3& camera) {
        return std::fmod(PlayerState::IndicatorAngle(inDir, camera) + 720.0f, 360.0f);
    };
    EXPECT_NEAR(angle({1, 0, 0}, level), 90.0f, 0.5f);
    EXPECT_NEAR(angle({-1, 0, 0}, level), 270.0f, 0.5f);
    // Mirrored angles add up to a full turn, so this checks the symmetry without fixing the angle
    // that the tilted camera gives.
    EXPECT_NEAR(angle({1, 0, 0}, forward) + angle({-1, 0, 0}, forward), 360.0f, 0.5f);

    Rig::Player p = Player();
    ASSERT_NE(p.state, nullptr);
    p.state->mainCamera = Rig::Camera({0, 3, -8}, forward);
    p.state->NotifyIndicator({1, 0, 0}, true);
    Run(3.0f);
    p.state->NotifyIndicator({0, 0, 1}, false);
    Engine::Runtime::Frame(kDt);
    ASSERT_EQ(p.state->indicatorInfos.size(), 2u);
    const float z = p.state->indicatorInfos[0].IndicatorTrans->transform().localEulerAngles().z;
    EXPECT_NEAR(z, angle({1, 0, 0}, forward), 0.5f);
    // Kept before the entry leaves the list, to show that the indicator itself is destroyed and
    // not just forgotten.
    Engine::Ref<Engine::RectTransform> first = p.state->indicatorInfos[0].IndicatorTrans;
    // The first indicator is now 3.0 + 0.05 + 2.2 = 5.25 s old and the second 2.25 s, so each runs
    // on its own clock. Another 3 s bring the second to 5.25 s as well.
    Run(2.2f);
    ASSERT_EQ(p.state->indicatorInfos.size(), 1u) << "the first is gone after 5 s, the second is not";
    EXPECT_FALSE(first);
    Run(3.0f);
    EXPECT_TRUE(p.state->indicatorInfos.empty());
}

// ---- Keys ----

TEST_F(PlayerStateTest, ScreenshotsNeverOverwriteAnEarlierPicture) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const fs::path dir = fs::temp_directory_path() / ("hud-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Engine::Paths::SetPersistentDataPath(dir.string());
    // The preferences must point at the temporary file before DeleteAll, or the call would empty
    // the file in use before.
    Engine::Preferences::SetFilePath((dir / "prefs.json").string());
    Engine::Preferences::DeleteAll();
    // With the preferences empty, the counter starts at 0 while 0.png already exists. The capture
    // has to step over it, save 1.png and store 2 as the next number to try.
    std::ofstream(dir / "0.png") << "earlier";

    Rig::Player p = Player(true, false);
    ASSERT_NE(p.state, nullptr);
    Tap(Engine::Key::F9);
    EXPECT_EQ(p.state->LastGameNote(), "Save:1.png");
    EXPECT_EQ(Engine::Preferences::GetInt("CaptureScreenshot"), 2);
    // Writes the queued picture now, so that an overwrite of 0.png would be on disk before its
    // content is read back.
    Engine::ScreenCapture::WritePending();
    std::ifstream earlier(dir / "0.png");
    std::string kept;
    earlier >> kept;
    EXPECT_EQ(kept, "earlier");

    Engine::ScreenCapture::Reset();
    Engine::Preferences::DeleteAll();
    Engine::Paths::Reset();
    fs::remove_all(dir);
}

TEST_F(PlayerStateTest, VHidesEveryCanvasAndBringsThemBack) {
    Rig::Player p = Player();
    ASSERT_NE(p.state, nullptr);
    // A second canvas that does not belong to the player's display and is created after it, so the
    // key has to find canvases in the scene at the time it is pressed.
    Engine::Entity* battle = Engine::Entity::Create("BattleCanvas");
    battle->AddComponent<Engine::Canvas>();
    Engine::Entity* ui = p.state->uiRoot.get();

    Tap(Engine::Key::V);
    EXPECT_FALSE(battle->activeSelf());
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_EQ(p.state->LastGameNote(), "HideUI");
    Tap(Engine::Key::V);
    EXPECT_TRUE(battle->activeSelf());
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_EQ(p.state->LastGameNote(), "ShowUI");
    // The destroyed canvas keeps its entry in the static list, so the size stays at 2 after
    // another hide and show, and the surviving display must still come back.
    Engine::Destroy(battle);
    Tap(Engine::Key::V);
    Tap(Engine::Key::V);
    EXPECT_EQ(PlayerState::UIs.size(), 2u) << "each canvas once";
    EXPECT_TRUE(ui->activeSelf()) << "a destroyed canvas in the list is skipped";
}

// ---- Touch controls and the enemy tag ----

TEST_F(PlayerStateTest, TouchControlsDriveLockAndFireThroughTheDisplay) {
    // Builds the rig directly instead of through Player(), because the drive, IsMobile and the
    // control type have to be in place before SetUpDisplay wires the touch layer.
    Rig::Player p = Rig::Build("t-26");
    ASSERT_NE(p.state, nullptr);
    auto* drive = p.root->AddComponent<PlayerTracksController>();
    p.init->vehicleComponents.playerTracksController = drive;
    p.state->IsMobile = true;
    uGUI_ControllorSetting::controlSetting.ControlType = MobileControllerType::Key;  // buttons, not the stick
    p.state->SetUpDisplay(Rig::Display());
    Engine::Entity* ui = p.state->uiRoot.get();
    ASSERT_NE(ui, nullptr);

    EXPECT_TRUE(ui->Find("Middle/Android")->activeSelf());
    EXPECT_TRUE(ui->Find("Middle/Android/KeyBoardControllor")->activeSelf());
    EXPECT_FALSE(ui->Find("Middle/Android/MoveJoystick")->activeSelf());
    EXPECT_FALSE(ui->Find("Middle/Android/Zoom")->activeSelf()) << "the zoom panel waits for the sight";
    EXPECT_FALSE(ui->Find("Middle/Android/Elevation")->activeSelf());
    EXPECT_EQ(ui->Find("Middle/Android/SubTurret")->activeSelf(), p.guns.size() > 1);
    EXPECT_EQ(p.main()->FireButton01.get(), ui->Find("Middle/Android/Fire01")->GetComponent<Engine::Button>());
    EXPECT_EQ(p.main()->FireButton02.get(), ui->Find("Middle/Android/Fire02")->GetComponent<Engine::Button>());

    // Holding "Forward" drives, letting go stops; the gear read-out is the display's.
    auto* forward = ui->Find("Middle/Android/KeyBoardControllor/Forward")->GetComponent<PointerEventTrigger>();
    ASSERT_NE(forward, nullptr);
    Engine::PointerEventData press;
    forward->OnPointerDown(press);
    EXPECT_FLOAT_EQ(drive->mobileAccelG, 1.0f);
    forward->OnPointerUp(press);
    EXPECT_FLOAT_EQ(drive->mobileAccelG, 0.0f);
    ui->Find("Middle/Android/KeyBoardControllor/AddRPM")->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(p.state->userUI.GearState->text, "Gear 1/3");

    // The turret lock button and its lit state.
    EXPECT_FALSE(p.state->userUI.lockAimActive->entity()->activeSelf());
    // Two buttons share the lock: lockAim sets it and shows lockAimActive, and clicking that one
    // releases the lock and hides it again. The turret's isLocked must follow both.
    p.state->userUI.lockAim->Click();
    EXPECT_TRUE(p.state->userUI.lockAimActive->entity()->activeSelf());
    EXPECT_TRUE(p.init->vehicleComponents.mainTurretController()->isLocked);
    p.state->userUI.lockAimActive->Click();
    EXPECT_FALSE(p.state->userUI.lockAimActive->entity()->activeSelf());
    EXPECT_FALSE(p.init->vehicleComponents.mainTurretController()->isLocked);
}

TEST_F(PlayerStateTest, TheEnemyUnderTheAimShowsItsTagAndATeamMateHidesIt) {
    Rig::Player p = Player();
    ASSERT_NE(p.state, nullptr);
    auto enemy = Rig::Other("t-26", {0, 0, 30}, TeamManager::Team::red);
    auto mate = Rig::Other("t-26", {30, 0, 0}, TeamManager::Team::blue);
    Identity* enemyTag = enemy.init->vehicleComponents.identity;
    // From ahead of the player's own vehicle, so the ray meets the enemy's armour first.
    Engine::Camera* camera = Rig::Camera({0, 1.2f, 10}, {0, 0, 1});
    p.state->mainCamera = camera;
    // Hidden first, so that the tag being visible afterwards can only come from the aim.
    enemyTag->Hide();
    Run(0.3f);
    EXPECT_EQ(p.state->targetIdentity.get(), enemyTag);
    EXPECT_FALSE(enemyTag->isInHide);

    // Turns the camera on the spot towards the team-mate. The target is dropped, not replaced by
    // the mate's identity, and the enemy's tag goes back into hiding.
    camera->transform().SetRotation(Engine::Math::LookRotation(Vector3(30, 1.2f, 0) - Vector3(0, 1.2f, 10)));
    Run(0.3f);
    EXPECT_FALSE(p.state->targetIdentity);
    EXPECT_TRUE(enemyTag->isInHide);
}

TEST_F(PlayerStateTest, TheGunSightViewSwapsTheSightAndTheReadOutsIn) {
    // The display is left out here so that the camera and its PlayerCamera can be assigned first;
    // SetUpDisplay then runs with both in place.
    Rig::Player p = Player(false);
    ASSERT_NE(p.state, nullptr);
    Engine::Camera* camera = Rig::Camera({0, 3, -8}, {0, 0, 1});
    auto* view = camera->entity()->AddComponent<PlayerCamera>();
    p.state->mainCamera = camera;
    p.state->tankCamera = view;
    p.state->SetUpDisplay(Rig::Display());
    PlayerState& s = *p.state;
    Engine::Entity* ui = s.uiRoot.get();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->Find("Sight")->activeSelf());
    EXPECT_TRUE(ui->Find("Middle/FFCenter")->activeSelf());

    view->OnZoomStateChanged(true);
    EXPECT_TRUE(ui->Find("Sight")->activeSelf());
    EXPECT_FALSE(ui->Find("Middle/FFCenter")->activeSelf());
    EXPECT_FALSE(ui->Find("Middle/Reloading")->activeSelf());
    EXPECT_TRUE(ui->Find("Middle/ElevationTip")->activeSelf()) << "the desktop's elevation keys";
    EXPECT_EQ(TextAt(s, "Middle/ElevationTip")->text, "Y / U: gun elevation") << "the keys the Ground map binds";
    // The tip stays clear of the ammunition buttons under it.
    const auto tip = Engine::RectTransform::Of(ui->Find("Middle/ElevationTip"))->GetWorldCorners();
    Engine::Transform& row = ui->Find("Buttom")->transform();
    int buttons = 0;
    for (int i = 0; i < row.childCount(); ++i) {
        Engine::Entity* button = row.GetChild(i)->entity();
        if (!button->activeSelf()) continue;
        ++buttons;
        EXPECT_GT(tip[0].y, Engine::RectTransform::Of(button)->GetWorldCorners()[1].y) << "the tip above " << button->name;
    }
    // Without this check the loop would also pass with no visible button at all.
    EXPECT_GT(buttons, 0);
    // The gun and the display write through these references, so switching the view must point
    // them at the sight's own texts; otherwise the read-outs would go on updating hidden ones.
    // Zooming out has to point them back, as checked at the end.
    EXPECT_EQ(p.main()->ReloadTimeText.get(), TextAt(s, "Sight/Reloading"));
    EXPECT_EQ(s.userUI.FireState.get(), TextAt(s, "Sight/FireState"));

    view->OnZoomStateChanged(false);
    EXPECT_FALSE(ui->Find("Sight")->activeSelf());
    EXPECT_TRUE(ui->Find("Middle/Reloading")->activeSelf());
    EXPECT_EQ(p.main()->ReloadTimeText.get(), TextAt(s, "Middle/Reloading"));
    EXPECT_EQ(s.userUI.FireState.get(), TextAt(s, "Middle/FireState"));
}
