// The gun of a ground vehicle on the sample vehicles' own data: the three reload models over several shots,
// ammunition choice and its edge cases, the salvo, the magazine's full reload, the hidden gun, the recoil's
// return to rest, the dead vehicle, the input map, the display references and the hit reports of real shots.
#include "vehicles/fire/TankFire.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/input/GameControl.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "testing/vehicles/GunTestRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Halvorn::Core;
using namespace Halvorn::Core::GunTestRig;

namespace {

// Step used for frame times. The waits in the tests are chosen around it, so a "not yet" check and
// a "now" check each sit at least one frame clear of the threshold between them: for the 3.2 s
// reload, 3.0 s is 60 frames, 3.2 s is 64 and 3.3 s is 66.
constexpr float kDt = 0.05f;

// Gives each test its own scene and clears the pool statics on both sides, so pooled objects from
// one test cannot turn up in the next. Hide mode is switched on because the gun's input handlers
// do nothing while it is off; the input test turns it off for a moment to show that.
struct TankFireTest : ::testing::Test {
    void SetUp() override {
        ShellTest::SetUpScene();
        PoolManager::ResetStatics();
        MouseLockModule::isHideMode = true;
        MouseLockModule::isForceShow = false;
    }
    void TearDown() override {
        MouseLockModule::isHideMode = false;
        ShellTest::TearDownScene();
        PoolManager::ResetStatics();
    }
    // Whole frames of kDt, so the times checked never sit on a frame boundary by rounding.
    static void Run(float seconds) { Engine::Runtime::RunFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    // Loaded at once, whatever the model.
    static void MakeReady(TankFire& gun) {
        // Both clocks are written because the models read different ones: nowTime for the
        // single-shot gun, smallNowTime for the gap between a magazine's shells. Neither
        // LargeFinish nor the drum's slot states are touched, so this suits a gun that still has
        // shells in its magazine or drum, such as one fresh from Build.
        gun.nowTime = gun.tankFireParams.ReloadTime;
        gun.tankFireParams.advanceFireClass.smallNowTime = gun.tankFireParams.advanceFireClass.SmallReloadTime;
    }
    // Counts the Bullet components found in the scene at this moment, not the shots fired so far.
    // Tests that build several vehicles in a loop must destroy leftover shells before the next
    // pass if they compare this number.
    static int Shells() { return static_cast<int>(Engine::Entity::FindObjectsOfType<Bullet>().size()); }
};

// Counts a gun's events.
struct Events {
    // The handlers capture this object's address, so an Events must stay where it was built and
    // must not be copied or moved while its gun can still fire or switch ammunition.
    int fired = 0;
    std::vector<int> toggled;
    explicit Events(TankFire& gun) {
        gun.OnFired += [this] { ++fired; };
        gun.OnToggleBulletID += [this](int i) { toggled.push_back(i); };
    }
};

// The note stays until another replaces it, so a test that expects no new note must clear it
// first. A vehicle without a player state gives an empty string, which lets callers skip the null
// check.
std::string Note(const Vehicle& v) { return v.player ? v.player->LastGameNote() : std::string(); }

}  // namespace

// ---- Single shot ----

TEST_F(TankFireTest, SingleShotGunReloadsItsTimeBetweenShotsAndTakesOneRoundEach) {
    // Drives the gun purely through FireActionToClient and whole frames. A refused request is
    // followed by a successful one in every round of the loop, so the test also shows that asking
    // too early costs neither a round nor loading time.
    Vehicle v = Build("t-26");
    TankFire& gun = *v.main();
    Events ev(gun);
    // Asserted, not just expected, because the waits below are worked out from 3.2 s and would
    // mean nothing with another reload time.
    ASSERT_FLOAT_EQ(gun.tankFireParams.ReloadTime, 3.2f);

    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 0) << "a fresh gun loads first";
    EXPECT_EQ(Note(v), "OnReloading");
    EXPECT_EQ(Shells(), 0);

    Run(3.3f);
    EXPECT_TRUE(gun.IsReloaded());
    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        gun.FireActionToClient();
        EXPECT_EQ(ev.fired, shot);
        EXPECT_EQ(Shells(), shot);
        EXPECT_EQ(gun.bulletCountList[0], 10 - shot);
        EXPECT_FALSE(gun.IsReloaded());
        // 3.0 s leaves four frames to go. The request after it is refused, and the further 0.3 s
        // brings the total to 3.3 s; had the refusal restarted the timer, the gun would still be
        // loading at the end of the loop body.
        Run(3.0f);
        gun.FireActionToClient();
        EXPECT_EQ(ev.fired, shot) << "still loading at 3.0 s";
        Run(0.3f);
        EXPECT_TRUE(gun.IsReloaded());
    }
    EXPECT_EQ(gun.bulletCountList[1], 5) << "the other kind is untouched";
}

// Runs the same check on one vehicle of each reload model, since each keeps its times in different
// fields. With a factor of 0.5 the t-26's 3.2 s must become 1.6 s; applying the factor on both
// Initialize calls would give 0.8 s.
TEST_F(TankFireTest, ReloadBuffShortensEveryReloadTimeOnce) {
    Options o;
    // Initialization is held back so that the buff manager can be put in place first; the factor
    // is applied inside Initialize.
    o.initialize = false;
    struct Case {
        const char* vehicle;
    } cases[] = {{"t-26"}, {"strv-103"}, {"ebr-75"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        Vehicle v = Build(c.vehicle, {0, 0, 0}, o);
        auto buffs = std::make_shared<BuffManager>();
        buffs->ReloadSpeedBuffedCoff = 0.5f;
        v.init->vehicleComponents.buffManager = buffs;
        TankFire& gun = *v.main();
        // A copy by value, taken before Initialize scales the gun's parameters. A reference would
        // follow the change and compare the new times with themselves.
        const TankFireParameter before = gun.tankFireParams;
        gun.Initialize();
        gun.Initialize();  // a second call changes nothing
        EXPECT_FLOAT_EQ(gun.tankFireParams.ReloadTime, before.ReloadTime * 0.5f);
        EXPECT_FLOAT_EQ(gun.tankFireParams.advanceFireClass.SmallReloadTime,
                        before.advanceFireClass.SmallReloadTime * 0.5f);
        EXPECT_FLOAT_EQ(gun.tankFireParams.advanceFireClass.LargeReloadTime,
                        before.advanceFireClass.LargeReloadTime * 0.5f);
        // Guards the indexing in the loop below, which walks the old list and reads the gun's list
        // at the same positions.
        ASSERT_EQ(gun.tankFireParams.drumFire.reloadTime.size(), before.drumFire.reloadTime.size());
        for (std::size_t i = 0; i < before.drumFire.reloadTime.size(); ++i)
            EXPECT_FLOAT_EQ(gun.tankFireParams.drumFire.reloadTime[i], before.drumFire.reloadTime[i] * 0.5f);
        // The gun scales its own parameters. If it wrote through to the asset, the next vehicle
        // built from the same data would start with times that were already shortened.
        EXPECT_FLOAT_EQ(v.data->TFParameter.ReloadTime, before.ReloadTime) << "the data asset is not changed";
        Engine::DestroyImmediate(v.root);
    }
}

// ---- Magazine ----

TEST_F(TankFireTest, MagazineFiresItsShellsBetweenShotTimesApartThenReloadsInFull) {
    // Two clocks are at work here: 4 s between shells while the magazine has some, and 30 s to
    // fill it once it is empty. A fresh magazine gun can fire at once, so the loop needs no wait
    // before its first shot.
    Vehicle v = Build("strv-103");
    TankFire& gun = *v.main();
    Events ev(gun);
    auto& mag = gun.tankFireParams.advanceFireClass;
    ASSERT_EQ(mag.MaxSmallAmmo, 5);

    for (int shot = 1; shot <= 5; ++shot) {
        SCOPED_TRACE(shot);
        gun.FireActionToClient();
        EXPECT_EQ(ev.fired, shot);
        EXPECT_EQ(mag.SmallAmmoLeft, 5 - shot);
        // The wait is skipped after the fifth shot, so the 30 s load below is timed from the very
        // shot that emptied the magazine.
        if (shot < 5) {
            Run(3.8f);
            gun.FireActionToClient();
            EXPECT_EQ(ev.fired, shot) << "4 s between shells";
            EXPECT_EQ(Note(v), "OnReloading");
            Run(0.3f);
        }
    }
    // The ten rounds carried have dropped by the five fired. Rounds leave this list shot by shot,
    // while SmallAmmoLeft tracks the magazine separately.
    EXPECT_EQ(gun.bulletCountList[0], 5);
    EXPECT_FALSE(mag.LargeFinish) << "the empty magazine starts loading at once";
    EXPECT_FALSE(gun.IsReloaded());

    // The request at 29.8 s must be refused without disturbing the load, because only 0.4 s more,
    // 30.2 s in total, is allowed before the magazine has to be full.
    Run(29.8f);
    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 5);
    EXPECT_FALSE(mag.LargeFinish);
    Run(0.4f);
    EXPECT_TRUE(mag.LargeFinish) << "loaded once the timer has passed 30 s";
    EXPECT_EQ(mag.SmallAmmoLeft, 5);
    EXPECT_TRUE(gun.IsReloaded()) << "the answer ignores the time between shells";
    // Waits out a whole 4 s gap after the load, so the sixth shot does not depend on whether the
    // gap clock kept running while the magazine was filling.
    Run(4.1f);
    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 6);
    EXPECT_EQ(mag.SmallAmmoLeft, 4);
}

// ReloadMaga gives up the shells still in the magazine: after one shot four are left, and the call
// sets them to zero and begins the 30 s load as if the magazine had been fired empty.
TEST_F(TankFireTest, ReloadMagaEmptiesTheMagazineAndRestartsTheFullLoad) {
    Vehicle v = Build("strv-103");
    TankFire& gun = *v.main();
    Events ev(gun);
    auto& mag = gun.tankFireParams.advanceFireClass;
    gun.FireActionToClient();
    Run(20.0f);  // fully loaded between shots, the magazine not yet empty
    gun.ReloadMaga();
    EXPECT_EQ(mag.SmallAmmoLeft, 0);
    EXPECT_FALSE(mag.LargeFinish);
    Run(15.0f);
    // The first load already has 15 s behind it. Without a restart it would finish 15 s later, so
    // LargeFinish still being false 29.5 s after this call proves that the clock went back to
    // zero; 0.7 s more makes 30.2 s.
    gun.ReloadMaga();  // restarts the load part-way
    Run(29.5f);
    EXPECT_FALSE(mag.LargeFinish);
    Run(0.7f);
    EXPECT_TRUE(mag.LargeFinish);
    EXPECT_EQ(mag.SmallAmmoLeft, 5);
    Run(4.1f);
    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 2);
}

// ---- Drum ----

TEST_F(TankFireTest, DrumFiresLoadedSlotsShotTimeApartAndLoadsThemUpwardOneAtATime) {
    // Slots are fired from the highest loaded index down and loaded from the lowest empty index
    // up, one at a time. The gap between shots (2.5 s) and the loading of a slot (3.5 s) run side
    // by side, so a slot can be loading while another is fired.
    Vehicle v = Build("ebr-75");
    TankFire& gun = *v.main();
    Events ev(gun);
    auto& drum = gun.tankFireParams.drumFire;
    ASSERT_EQ(drum.reloadState.size(), 6u);

    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 1);
    EXPECT_FALSE(drum.reloadState[5]) << "the top slot is emptied";
    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 1) << "2.5 s between shots";
    EXPECT_EQ(Note(v), "OnReloading");

    Run(2.6f);
    // By now slot 5 has been loading for 2.6 s. This shot empties slot 4, which becomes the lowest
    // empty slot and takes over that progress, so it is full 0.9 s later and not after a further
    // 3.5 s.
    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 2);
    EXPECT_FALSE(drum.reloadState[4]);
    EXPECT_FALSE(drum.reloadState[5]);
    EXPECT_EQ(gun.bulletCountList[0], 8);

    // The loading time spent before the second shot counts for the slot next after it.
    Run(1.0f);
    EXPECT_TRUE(drum.reloadState[4]) << "3.5 s after the first shot";
    EXPECT_FALSE(drum.reloadState[5]);
    // Slot 4 was full at about 3.5 s after the first shot, and slot 5 starts from zero then,
    // ending near 7.0 s. The checks fall at 6.6 s, still empty, and at 7.2 s, loaded.
    Run(3.0f);
    EXPECT_FALSE(drum.reloadState[5]);
    Run(0.6f);
    EXPECT_TRUE(drum.reloadState[5]) << "each slot after its own 3.5 s";

    // Emptied drum: four more shots, then nothing until a slot is in.
    for (int shot = 3; shot <= 8; ++shot) {
        // The loop starts with all six slots loaded and waits 2.6 s after each shot, just over the
        // 2.5 s gap, so its six requests all fire and bring the total to eight with the two shots
        // above.
        gun.FireActionToClient();
        Run(2.6f);
    }
    EXPECT_EQ(ev.fired, 8);
}

// ---- Ammunition choice ----

TEST_F(TankFireTest, SwitchingAmmunitionRestartsTheReloadOfEveryModel) {
    {
        // The switch comes 2.0 s into a 3.2 s reload. If that progress were kept, the gun would be
        // ready 1.2 s later; it is still loading 3.0 s after the switch and fires at 3.3 s.
        Vehicle v = Build("t-26");
        TankFire& gun = *v.main();
        Events ev(gun);
        Run(3.3f);
        gun.FireActionToClient();
        Run(2.0f);
        gun.SelectAmmo(1);
        EXPECT_EQ(gun.currentBulletId, 1);
        EXPECT_EQ(ev.toggled, std::vector<int>{1});
        EXPECT_EQ(Note(v), "HE");
        // The speed of the selected kind is held in two places, on the gun and in its projectile
        // data, and a switch has to update both.
        EXPECT_FLOAT_EQ(gun.currentBulletVelocity, 335.0f);
        EXPECT_FLOAT_EQ(gun.projectile.Velocity, 335.0f);
        EXPECT_FLOAT_EQ(gun.nowTime, 0.0f);
        Run(3.0f);
        EXPECT_FALSE(gun.IsReloaded()) << "the 3.2 s start again at the switch";
        Run(0.3f);
        gun.FireActionToClient();
        EXPECT_EQ(ev.fired, 2);
        EXPECT_EQ(gun.bulletCountList[1], 4);
        Engine::DestroyImmediate(v.root);
    }
    {
        // For a magazine gun the switch resets only the gap between shells. The magazine keeps its
        // four shells and stays marked as loaded, so changing ammunition does not cost the 30 s
        // load.
        Vehicle v = Build("strv-103");
        TankFire& gun = *v.main();
        auto& mag = gun.tankFireParams.advanceFireClass;
        gun.FireActionToClient();
        Run(2.0f);
        gun.SelectAmmo(1);
        EXPECT_FLOAT_EQ(mag.smallNowTime, 0.0f);
        EXPECT_EQ(mag.SmallAmmoLeft, 4) << "the magazine keeps its shells";
        EXPECT_TRUE(mag.LargeFinish);
        Engine::DestroyImmediate(v.root);
    }
}

// Requests on both guns that SelectAmmo must ignore completely: no event, no note and no loss of
// loading progress, which a switch would otherwise reset to zero.
TEST_F(TankFireTest, SelectingTheCurrentAnEmptyOrAMissingKindChangesNothing) {
    Options o;
    // On the main gun, index 1 exists but has no rounds, while index 2 has a count of 3 but no
    // ammunition kind behind it. A count alone therefore does not make an index selectable. The
    // cases 3 and -1 lie outside the three counts.
    o.bulletCounts = {10, 0, 3};
    Vehicle v = Build("ebr-75", {0, 0, 0}, o);  // two kinds on the main gun, one on the coaxial gun
    struct Case {
        int gun, index;
    } cases[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, -1}, {1, 0}, {1, 1}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun) + " index " + std::to_string(c.index));
        TankFire& gun = *v.guns[static_cast<std::size_t>(c.gun)];
        Events ev(gun);
        v.player->UpdataGameNote("");
        // An arbitrary non-zero mark. No frame runs before it is checked, so any change could only
        // come from SelectAmmo.
        gun.nowTime = 0.07f;
        gun.SelectAmmo(c.index);
        EXPECT_EQ(gun.currentBulletId, 0);
        EXPECT_TRUE(ev.toggled.empty());
        EXPECT_EQ(Note(v), "");
        EXPECT_FLOAT_EQ(gun.nowTime, 0.07f);
    }
}

// Three rounds in two kinds give exactly three shots. The first empties kind 0 and moves the gun
// to kind 1; the other two empty kind 1, and with nothing left to switch to, the selection stays
// there.
TEST_F(TankFireTest, TheLastRoundOfAKindSwitchesToTheFirstKindWithRounds) {
    Options o;
    o.bulletCounts = {1, 2, 0};
    Vehicle v = Build("t-26", {0, 0, 0}, o);
    TankFire& gun = *v.main();
    Events ev(gun);
    Run(3.3f);
    gun.FireActionToClient();
    // One frame is allowed for the automatic switch, so the test holds whether it happens with the
    // shot or in the gun's next update.
    Run(kDt);
    EXPECT_EQ(gun.currentBulletId, 1);
    EXPECT_EQ(ev.toggled, std::vector<int>{1});
    EXPECT_EQ(Note(v), "HE");

    // The last two rounds: afterwards no kind is left, nothing is selected and the gun stays silent.
    for (int i = 0; i < 2; ++i) {
        Run(3.3f);
        gun.FireActionToClient();
    }
    Run(3.3f);
    EXPECT_EQ(ev.fired, 3);
    EXPECT_EQ(gun.currentBulletId, 1);
    EXPECT_EQ(ev.toggled, std::vector<int>{1});
    // A full reload time has passed since the last shot, yet without a round of the current kind
    // the gun does not count as loaded.
    EXPECT_FALSE(gun.IsReloaded());
    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 3);
}

// The coaxial gun's default list has a single entry, but its live list is filled up with zeros to
// three. Restoring must bring back that padded form, not the short list, so that the other indexes
// stay readable.
TEST_F(TankFireTest, RestoringAnExtraGunsAmmunitionKeepsAllItsEntries) {
    Vehicle v = Build("ebr-75");
    TankFire& coax = *v.guns[1];
    TankFire& main = *v.main();
    EXPECT_EQ(coax.defaultBulletCountList, std::vector<int>{1500});
    EXPECT_EQ(coax.bulletCountList, (std::vector<int>{1500, 0, 0}));
    coax.bulletCountList[0] = 7;
    main.bulletCountList = {1, 0, 0};
    coax.RestoreAmmunition(true);
    main.RestoreAmmunition(true);
    EXPECT_EQ(coax.bulletCountList, (std::vector<int>{1500, 0, 0}));
    EXPECT_EQ(main.bulletCountList, (std::vector<int>{10, 5, 0}));
    // Both indexes have an entry in the live list, but it is zero and the gun has no such kind, so
    // the selection must not move.
    for (int index : {1, 2}) {
        coax.SelectAmmo(index);
        EXPECT_EQ(coax.currentBulletId, 0);
    }
}

// ---- Salvo ----

TEST_F(TankFireTest, SalvoGunFiresItsShellsSpreadOverTheSalvoForOneRound) {
    Options o;
    o.initialize = false;
    Vehicle v = Build("t-26", {0, 0, 0}, o);
    TankFire& gun = *v.main();
    // Set before Initialize, so the gun starts up already knowing it is a salvo gun. Three shells
    // over 0.6 s gives one every 0.2 s, the first leaving with the trigger.
    gun.tankFireParams.hasSlot = true;
    gun.tankFireParams.slotCount = 3;
    gun.tankFireParams.slotDuration = 0.6f;
    gun.Initialize();
    Events ev(gun);
    gun.nowTime = gun.tankFireParams.ReloadTime;

    gun.FireActionToClient();
    EXPECT_EQ(ev.fired, 1);
    EXPECT_EQ(Shells(), 1);
    EXPECT_EQ(gun.bulletCountList[0], 9);
    // The checks fall at 0.15, 0.25, 0.35 and 0.45 s after the shot, on either side of the shells
    // due at 0.2 and 0.4 s. The later 1.0 s shows that no fourth shell follows.
    Run(0.15f);
    EXPECT_EQ(Shells(), 1);
    Run(0.1f);
    EXPECT_EQ(Shells(), 2) << "0.2 s apart";
    Run(0.1f);
    EXPECT_EQ(Shells(), 2);
    Run(0.1f);
    EXPECT_EQ(Shells(), 3);
    Run(1.0f);
    EXPECT_EQ(Shells(), 3);
    EXPECT_EQ(ev.fired, 1);
    EXPECT_EQ(gun.bulletCountList[0], 9) << "one round per salvo";
}

// ---- Hidden gun, recoil ----

TEST_F(TankFireTest, AHiddenGunFiresAndCountsButPushesAndShowsNothing) {
    // The shown pass is the control: it proves that the shot does push the hull and the barrel in
    // this setup, so the zeros of the hidden pass mean something.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        Vehicle v = Build("t-26");
        TankFire& gun = *v.main();
        // The fog of war sees the gun only as something it hides and shows.
        RTSHideable& fog = gun;
        auto* body = v.root->GetComponent<Engine::Rigidbody>();
        ASSERT_TRUE(body);
        // A kinematic body ignores forces, and the shown pass would then see no speed either.
        body->isKinematic = false;
        if (hidden) fog.OnHide();
        gun.nowTime = gun.tankFireParams.ReloadTime;
        const Engine::Vector3 rest = gun.GunDym->transform().localPosition();
        gun.FireActionToClient();
        EXPECT_EQ(Shells(), 1);
        EXPECT_EQ(gun.bulletCountList[0], 9);
        Run(0.2f);
        const float speed = Engine::Math::Magnitude(body->velocity());
        const float travel = Engine::Math::Magnitude(gun.GunDym->transform().localPosition() - rest);
        if (hidden) {
            // Compared with exactly zero because a hidden gun must not apply the recoil at all,
            // not merely a small one.
            EXPECT_EQ(speed, 0.0f);
            EXPECT_EQ(travel, 0.0f);
        } else {
            EXPECT_GT(speed, 0.0f);
            EXPECT_GT(travel, 0.0f);
        }
        // Called in both passes, so showing a gun that was never hidden must also leave its
        // effects on.
        fog.OnShow();
        EXPECT_TRUE(gun.isPlayVFX);
        Engine::DestroyImmediate(v.root);
        // Shells are entities of their own and do not go with the vehicle's root. One left over
        // would make the next pass count two.
        for (Bullet* b : Engine::Entity::FindObjectsOfType<Bullet>()) Engine::DestroyImmediate(b->entity());
    }
}

// The resting position has to be recorded once and kept. Were it read again at each shot, the
// second shot, fired with the barrel still back, would take that spot as rest and the barrel would
// never come fully forward.
TEST_F(TankFireTest, RecoilReturnsTheBarrelToItsTrueRestAfterQuickSuccessiveShots) {
    Vehicle v = Build("t-26");
    TankFire& gun = *v.main();
    const Engine::Vector3 rest = gun.GunDym->transform().localPosition();
    ASSERT_TRUE(gun.HasRecoilRest());
    EXPECT_EQ(gun.RecoilRest(), rest);

    // The clock is set by hand because the real 3.2 s reload would give the barrel time to settle
    // before the second shot.
    gun.nowTime = gun.tankFireParams.ReloadTime;
    gun.FireActionToClient();
    Run(0.3f);
    EXPECT_LT(gun.GunDym->transform().localPosition().z, rest.z) << "pushed back";
    gun.nowTime = gun.tankFireParams.ReloadTime;
    gun.FireActionToClient();  // while the barrel is still back
    Run(0.3f);
    EXPECT_LT(gun.GunDym->transform().localPosition().z, rest.z);
    Run(1.0f);
    const Engine::Vector3 after = gun.GunDym->transform().localPosition();
    EXPECT_NEAR(after.x, rest.x, 1e-6f);
    EXPECT_NEAR(after.y, rest.y, 1e-6f);
    EXPECT_NEAR(after.z, rest.z, 1e-6f);
    EXPECT_EQ(gun.RecoilRest(), rest);
}

// ---- Twin gun ----

TEST_F(TankFireTest, TwinHookFiresTheCoaxialGunAfterItsDelay) {
    // The main gun's fire action carries the index of a second gun and a delay. When the main gun
    // fires, the hook asks that gun to fire once the delay is over.
    Vehicle v = Build("ebr-75");
    TankFire& main = *v.main();
    TankFire& coax = *v.guns[1];
    auto hook = std::dynamic_pointer_cast<TwinFireActionData>(main.tankFireParams.fireActionData);
    ASSERT_TRUE(hook);
    // The hook stores the gun it belongs to in currentTankFire. With one hook shared through the
    // data asset, a second vehicle would overwrite that reference.
    EXPECT_NE(hook.get(), v.data->TFParameter.fireActionData.get()) << "the gun works on its own copy";
    EXPECT_EQ(hook->currentTankFire.get(), &main);
    EXPECT_EQ(hook->twinTurretID, 1);
    EXPECT_FLOAT_EQ(hook->twinFireDelay, 0.25f);
    Events coaxEvents(coax);

    // The twin request is dropped when the other gun is not ready, not saved up: the coaxial gun
    // finishes loading within the 1.0 s that follows and still does not fire.
    main.FireActionToClient();  // the coaxial gun is still loading: no twin shot, ever
    Run(1.0f);
    EXPECT_EQ(coaxEvents.fired, 0);

    // Makes 3.0 s since the first shot, past the 2.5 s gap of the main gun's drum, so the second
    // request is accepted.
    Run(2.0f);
    ASSERT_TRUE(coax.IsReloaded());
    main.FireActionToClient();
    EXPECT_EQ(coaxEvents.fired, 0);
    // The two checks are at 0.2 and 0.3 s, on either side of the 0.25 s delay.
    Run(0.2f);
    EXPECT_EQ(coaxEvents.fired, 0);
    Run(0.1f);
    EXPECT_EQ(coaxEvents.fired, 1);
    EXPECT_EQ(coax.bulletCountList[0], 1499);
}

TEST_F(TankFireTest, TwinHookWithoutDelayFiresInTheSameFrame) {
    Options o;
    o.initialize = false;
    Vehicle v = Build("ebr-75", {0, 0, 0}, o);
    TankFire& main = *v.main();
    TankFire& coax = *v.guns[1];
    // The hook is cloned before it is edited, so the new delay stays with this gun. The clone goes
    // in before Initialize, which ties the hook to its gun.
    auto hook = std::dynamic_pointer_cast<TwinFireActionData>(main.tankFireParams.fireActionData->Clone());
    hook->twinFireDelay = 0.0f;
    main.tankFireParams.fireActionData = hook;
    main.Initialize();
    coax.Initialize();
    coax.nowTime = coax.tankFireParams.ReloadTime;
    Events coaxEvents(coax);
    // No frame is run between the trigger and the checks, so the coaxial shot has to happen inside
    // the FireActionToClient call itself.
    const int frame = Engine::Time::frameCount();
    main.FireActionToClient();
    EXPECT_EQ(coaxEvents.fired, 1);
    EXPECT_EQ(Engine::Time::frameCount(), frame);
}

TEST_F(TankFireTest, TwinHookNamingNoOtherGunOfTheVehicleFiresOnlyTheHookedGun) {
    struct Case {
        // The vehicle has two guns, indexes 0 and 1. Index 0 is the hooked gun, which must not
        // trigger itself again; 2 is the first index past the end and 7 lies well beyond it.
        int twinTurretID;
    } cases[] = {{0}, {2}, {7}};  // itself, past the end of the gun list
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twinTurretID);
        Options o;
        o.initialize = false;
        Vehicle v = Build("ebr-75", {0, 0, 0}, o);
        TankFire& main = *v.main();
        auto hook = std::dynamic_pointer_cast<TwinFireActionData>(main.tankFireParams.fireActionData->Clone());
        hook->twinTurretID = c.twinTurretID;
        hook->twinFireDelay = 0.0f;
        main.tankFireParams.fireActionData = hook;
        for (TankFire* gun : v.guns) gun->Initialize();
        // Gives the coaxial gun time to load. Otherwise its zero count below could be put down to
        // an unfinished reload.
        Run(0.5f);
        int mainFired = 0, coaxFired = 0;
        main.OnFired += [&] { ++mainFired; };
        v.guns[1]->OnFired += [&] { ++coaxFired; };
        main.FireActionToClient();
        Run(0.5f);
        EXPECT_EQ(mainFired, 1);
        EXPECT_EQ(coaxFired, 0);
        Engine::DestroyImmediate(v.root);
    }
}

// ---- Dead vehicle ----

TEST_F(TankFireTest, ADestroyedVehicleFiresNoGunAndReloadsNothing) {
    // Death is checked by the gun itself from the vehicle's hit points, at zero here and below
    // zero in the second part. It has to stop both the trigger and the loading clock.
    Vehicle v = Build("ebr-75");
    auto control = std::make_shared<GameControl>();
    Run(0.5f);  // every gun loaded
    for (TankFire* gun : v.guns) ASSERT_TRUE(gun->IsReloaded());
    v.state->HP = 0;
    int fired = 0;
    for (TankFire* gun : v.guns) {
        gun->OnFired += [&fired] { ++fired; };
        EXPECT_TRUE(gun->IsVehicleDead());
        // Both entry points are tried, since Fire can be called without going through
        // FireActionToClient and must refuse on its own.
        gun->FireActionToClient();
        gun->Fire();
    }
    Run(1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Shells(), 0);
    EXPECT_EQ(v.guns[1]->bulletCountList[0], 1500);

    // Hit points gone mid-reload: the timer holds.
    Vehicle t = Build("t-26", {10, 0, 0});
    // 1.0 s into a 3.2 s reload. With the 3.0 s that follow the gun would have been ready long
    // ago, so an unchanged nowTime shows that loading has stopped.
    Run(1.0f);
    const float held = t.main()->nowTime;
    t.state->HP = -5;
    Run(3.0f);
    EXPECT_FLOAT_EQ(t.main()->nowTime, held);
}

// ---- Input ----

TEST_F(TankFireTest, InputMapFiresTheMainOrTheExtraGunsSelectsAndUnsubscribes) {
    // Initialization is delayed because a gun subscribes to the input map in Initialize and needs
    // its gameControl by then. Calling an action's started event directly stands in for a key
    // press.
    auto control = std::make_shared<GameControl>();
    Options o;
    o.initialize = false;
    Vehicle v = Build("ebr-75", {0, 0, 0}, o);
    auto ground = control->Ground();
    const std::size_t before = ground.MainGunFire()->started.Count();
    for (TankFire* gun : v.guns) {
        gun->gameControl = control;
        gun->Initialize();
    }
    // Each gun subscribes, the coaxial one included; which gun answers which key is decided when
    // the event arrives.
    EXPECT_EQ(ground.MainGunFire()->started.Count(), before + 2);
    Run(0.5f);
    int mainFired = 0, coaxFired = 0;
    v.guns[0]->OnFired += [&] { ++mainFired; };
    v.guns[1]->OnFired += [&] { ++coaxFired; };
    const Engine::InputActionContext ctx;

    MouseLockModule::isHideMode = false;  // cursor free: the keys do nothing
    ground.MainGunFire()->started(ctx);
    ground.MachineGun()->started(ctx);
    EXPECT_EQ(mainFired + coaxFired, 0);

    MouseLockModule::isHideMode = true;
    ground.MachineGun()->started(ctx);
    EXPECT_EQ(coaxFired, 1);
    EXPECT_EQ(mainFired, 0);
    ground.MainGunFire()->started(ctx);
    EXPECT_EQ(mainFired, 1);
    EXPECT_EQ(coaxFired, 1) << "the twin waits its delay";

    // The selection keys reach both guns, and each applies its own limits: the main gun moves to
    // kind 1, while the coaxial gun ignores the request. The third key then changes nothing, as
    // neither gun has a third kind.
    ground.SelectSecondAmmo()->started(ctx);
    EXPECT_EQ(v.guns[0]->currentBulletId, 1);
    EXPECT_EQ(v.guns[1]->currentBulletId, 0) << "the coaxial gun has one kind";
    ground.SelectThirdAmmo()->started(ctx);
    ground.SelectFirstAmmo()->started(ctx);
    EXPECT_EQ(v.guns[0]->currentBulletId, 0);

    // Destroying the vehicle has to remove its handlers. The input map lives on, and the next key
    // press would otherwise call into guns that no longer exist.
    Engine::DestroyImmediate(v.root);
    EXPECT_EQ(ground.MainGunFire()->started.Count(), before);
    EXPECT_EQ(ground.LockTarget()->started.Count(), 0u);
}

TEST_F(TankFireTest, BotGunsTakeNoInputAndGiveNoNotes) {
    auto control = std::make_shared<GameControl>();
    Options o;
    o.role = InstanceNetType::GameNetworkBotOffline;
    o.playerState = false;
    o.initialize = false;
    Vehicle v = Build("t-26", {0, 0, 0}, o);
    TankFire& gun = *v.main();
    // The input map is handed over on purpose: the zero count below then shows that a bot's gun
    // declines to subscribe, not that it had nothing to subscribe to. SetBotMode comes before
    // Initialize, where the subscribing takes place.
    gun.gameControl = control;
    gun.SetBotMode();
    gun.Initialize();
    EXPECT_EQ(control->Ground().MainGunFire()->started.Count(), 0u);
    EXPECT_FALSE(gun.playerState);
    gun.FireActionToClient();  // unready: no note to show, nothing fired
    Run(3.3f);
    int fired = 0;
    gun.OnFired += [&] { ++fired; };
    gun.FireActionToClient();
    EXPECT_EQ(fired, 1);
}

// ---- Display references ----

namespace {

// Creates an entity with a single widget on it, at the top of the scene or under the given parent.
// The entity owns the component, so callers keep the pointer but do not free it.
template <class W>
W* Widget(const char* name, Engine::Transform* parent = nullptr) {
    return Engine::Entity::Create(name, parent)->AddComponent<W>();
}

}  // namespace

// The widget lists may be shorter than the list of ammunition kinds, and the gun has to check each
// index before writing. The first part runs with one icon for two kinds, the second with a full
// set.
TEST_F(TankFireTest, DisplayWritesSkipMissingWidgetsAndShowTheReload) {
    Options o;
    o.initialize = false;
    Vehicle v = Build("t-26", {0, 0, 0}, o);
    TankFire& gun = *v.main();
    auto* reloadText = Widget<Engine::Text>("ReloadTime");
    auto* bar = Widget<Engine::Image>("ReloadBar");
    auto* background = Widget<Engine::Image>("AP_Background");
    // The icon is a child of its background, and the gun reaches the background through that
    // parent link; the colour checks at the end rely on this nesting.
    auto* icon = Widget<Engine::Image>("AP", &background->transform());
    auto* count = Widget<Engine::Text>("AP_Count");
    auto* button = Widget<Engine::Button>("Fire");
    gun.ReloadTimeText = reloadText;
    gun.ReloadBar = bar;
    gun.AmmoTextures = {icon};  // one icon and one count for two kinds
    gun.AmmoInfos = {count};
    gun.FireButton01 = button;
    gun.Initialize();

    Run(1.0f);
    // While loading, the text shows the time left: 3.2 - 1.0 = 2.2. Once loaded it shows the full
    // reload time instead of zero, hence 3.2s further down. The bar shows the share done, 1.0 /
    // 3.2, about 0.31.
    EXPECT_EQ(reloadText->text, "2.2s");
    EXPECT_NEAR(bar->fillAmount(), 1.0f / 3.2f, 0.02f);
    EXPECT_NEAR(icon->fillAmount(), 1.0f / 3.2f, 0.02f);
    EXPECT_EQ(count->text, "10");
    EXPECT_FALSE(button->interactable) << "touch fire button off while loading";
    Run(2.5f);
    EXPECT_EQ(reloadText->text, "3.2s");
    EXPECT_TRUE(button->interactable);

    gun.FireActionToClient();
    gun.SelectAmmo(1);  // a kind without icon or count: skipped
    EXPECT_EQ(gun.currentBulletId, 1);
    // Read after the switch and compared exactly later: with kind 1 selected, the frames that
    // follow must not write to this icon at all.
    const float apFill = icon->fillAmount();
    Run(0.5f);
    EXPECT_EQ(icon->fillAmount(), apFill) << "the AP icon keeps its last fill";
    EXPECT_EQ(reloadText->text, "2.7s") << "the reload of the new kind is shown";

    // With one icon and count per kind, every icon is refilled and the chosen one's background lit.
    auto* heBackground = Widget<Engine::Image>("HE_Background");
    auto* heIcon = Widget<Engine::Image>("HE", &heBackground->transform());
    gun.AmmoTextures.push_back(heIcon);
    gun.AmmoInfos.push_back(Widget<Engine::Text>("HE_Count"));
    gun.ReSetAmmoSprits();
    EXPECT_FLOAT_EQ(icon->fillAmount(), 1.0f);
    // Kind 1 is still selected, so the first kind's background gets the dim alpha and the second
    // kind's the bright one.
    EXPECT_FLOAT_EQ(background->color.a, 0.35f);
    EXPECT_FLOAT_EQ(heBackground->color.a, 0.8f);
    EXPECT_FLOAT_EQ(heBackground->color.r, 0.51f);
    EXPECT_EQ(gun.AmmoInfos[1]->text, "5");
}

// One icon per drum slot is made at Initialize. The pass without a template checks that the gun
// then keeps an empty list and still fires and updates without reading from it.
TEST_F(TankFireTest, DrumSlotIconsAreMadeFromTheTemplateAndFollowTheSlots) {
    for (bool withTemplate : {false, true}) {
        SCOPED_TRACE(withTemplate ? "template" : "no template");
        Options o;
        o.initialize = false;
        Vehicle v = Build("ebr-75", {0, 0, 0}, o);
        TankFire& gun = *v.main();
        auto* panel = Engine::Entity::Create("DrumPanel");
        auto* templ = Widget<Engine::Image>("DrumShell", &panel->transform());
        if (withTemplate) gun.DrumShellTemplate = templ;
        gun.Initialize();
        if (!withTemplate) {
            EXPECT_TRUE(gun.MagShellImgs.empty());
            gun.FireActionToClient();
            Run(0.5f);  // runs without slot icons
            Engine::DestroyImmediate(v.root);
            continue;
        }
        ASSERT_EQ(gun.MagShellImgs.size(), 6u);
        for (const auto& img : gun.MagShellImgs) {
            ASSERT_TRUE(img);
            EXPECT_EQ(img->type, Engine::Image::Type::Filled);
            EXPECT_EQ(img->fillMethod, Engine::Image::FillMethod::Vertical);
            EXPECT_EQ(img->entity()->transform().parent(), &panel->transform()) << "beside the template";
        }
        gun.FireActionToClient();
        // Half of the 3.5 s a slot takes, so slot 5, emptied by the shot, should be half filled.
        // The tolerance of 0.03 leaves room for one frame, which is about 0.014 of the load.
        Run(1.75f);
        EXPECT_TRUE(gun.MagShellImgs[4]->entity()->activeSelf());
        EXPECT_TRUE(gun.MagShellImgs[5]->entity()->activeSelf()) << "the loading slot is shown";
        EXPECT_NEAR(gun.MagShellImgs[5]->fillAmount(), 0.5f, 0.03f);
        Engine::DestroyImmediate(v.root);
    }
}

// Icon i is visible while i is below the number of shells left. After one shot four remain, so
// icon 4 goes out and icon 3 stays; ReloadMaga turns all five off until the 30 s load is over.
TEST_F(TankFireTest, MagazineSlotIconsFollowTheShellsLeft) {
    Options o;
    o.initialize = false;
    Vehicle v = Build("strv-103", {0, 0, 0}, o);
    TankFire& gun = *v.main();
    auto* panel = Engine::Entity::Create("MagPanel");
    gun.DrumShellTemplate = Widget<Engine::Image>("MagShell", &panel->transform());
    gun.Initialize();
    ASSERT_EQ(gun.MagShellImgs.size(), 5u);
    gun.FireActionToClient();
    EXPECT_FALSE(gun.MagShellImgs[4]->entity()->activeSelf()) << "the shell fired";
    EXPECT_TRUE(gun.MagShellImgs[3]->entity()->activeSelf());
    gun.ReloadMaga();
    for (const auto& img : gun.MagShellImgs) EXPECT_FALSE(img->entity()->activeSelf());
    Run(30.2f);
    for (const auto& img : gun.MagShellImgs) EXPECT_TRUE(img->entity()->activeSelf()) << "a full magazine again";
}

TEST_F(TankFireTest, FriendlyFireNoteNamesTheVictimForTheLocalPlayerOnly) {
    Vehicle v = Build("t-26");
    v.main()->KillFriend("strv-103");
    // The note is a fixed key with the victim's name appended directly, without a separator.
    EXPECT_EQ(Note(v), "FirendFirestrv-103");
    Options o;
    o.role = InstanceNetType::GameNetworkOthers;
    Vehicle other = Build("t-26", {10, 0, 0}, o);
    other.main()->KillFriend("m109");
    EXPECT_EQ(Note(other), "");
}

// ---- Real shots at another vehicle ----

TEST_F(TankFireTest, EachShellKindFiredAtAnotherVehicleReportsWhatItDid) {
    // The shooter stands 40 m in front of the target, which faces it; the muzzle is pointed straight at a box.
    struct Case {
        const char* shooter;
        const char* target;
        int kind;
        const char* box;
        Engine::Vector3 offset;  // from the box centre, target-local
        // Chosen to decide the outcome: 1000 survives the hit, while 50 or 100 is used up by it,
        // which turns the same kind of hit into a destruction.
        int targetHP;
        const char* expected;  // "damaged", "destroyed", "blocked", "ricochet"
    } cases[] = {
        {"t-26", "t-26", 0, "HB_HullFront", {0, 0, 0}, 1000, "damaged"},
        {"t-26", "t-26", 1, "HB_HullFront", {0, 0, 0}, 1000, "damaged"},
        {"t-26", "t-26", 0, "HB_TurretFront", {0, 0, 0}, 50, "destroyed"},
        {"strv-103", "ebr-75", 0, "HB_HullFront", {0, 0, 0}, 1000, "damaged"},
        {"strv-103", "ebr-75", 1, "HB_TurretFront", {0, 0, 0}, 1000, "damaged"},
        {"ebr-75", "strv-103", 0, "HB_HullFront", {0, 0, 0}, 1000, "damaged"},
        {"t-26", "strv-103", 0, "HB_HullFront", {0, 0, 0}, 1000, "blocked"},  // behind the front slat
        {"m109", "t-26", 0, "HB_HullFront", {0, 0, 0}, 100, "destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shooter) + " kind " + std::to_string(c.kind) + " at " + c.target + " " + c.box);
        Options bot;
        bot.role = InstanceNetType::GameNetworkBotOffline;
        bot.playerState = false;
        bot.team = TeamManager::Team::red;
        Vehicle target = Build(c.target, {0, 0, 0}, bot);
        target.state->HP = c.targetHP;
        Options shooterOptions;
        // Gives every kind some rounds, because SelectAmmo ignores a kind whose count is zero and
        // the row would then test the wrong shell.
        shooterOptions.bulletCounts = {3, 3, 3};
        Vehicle shooter = Build(c.shooter, {0, 0, 40}, shooterOptions);
        shooter.root->transform().SetRotation(Engine::Math::LookRotation({0, 0, -1}));
        TankFire& gun = *shooter.main();
        // Without gravity and dispersion the shell flies straight along the muzzle, so it reaches
        // the aimed box and the result does not vary between runs.
        gun.useGravity = false;
        gun.tankFireParams.dispersion = 0.0f;
        gun.SelectAmmo(c.kind);
        ASSERT_EQ(gun.currentBulletId, c.kind);
        // Checked first because operator[] on a map adds a null entry for an unknown name, and the
        // line after the lookup uses the pointer.
        ASSERT_TRUE(target.boxes.count(c.box));
        HitBox* box = target.boxes[c.box];
        AimAt(gun, box->transform().position() + c.offset);

        int fired = 0, destroyed = 0, ricochets = 0;
        std::vector<int> damaged, notPierced, blocked;
        gun.OnFired += [&] { ++fired; };
        gun.OnDamaged += [&](int d, Engine::Vector3) { damaged.push_back(d); };
        gun.OnDestroyed += [&] { ++destroyed; };
        gun.OnNotPierced += [&](int a) { notPierced.push_back(a); };
        gun.OnBlockedDamage += [&](int a) { blocked.push_back(a); };
        gun.OnRicochet += [&] { ++ricochets; };

        // Has to come after SelectAmmo, which sets the reload back to zero.
        MakeReady(gun);
        gun.FireActionToClient();
        Run(1.0f);
        EXPECT_EQ(fired, 1);
        const std::string expected = c.expected;
        // A destroying hit reports its damage as well, so both outcomes share the damage checks
        // and differ only in the number of destroyed events.
        if (expected == "damaged" || expected == "destroyed") {
            ASSERT_FALSE(damaged.empty()) << "calls: " << target.calls->size();
            EXPECT_GT(damaged.front(), 0);
            EXPECT_EQ(destroyed, expected == "destroyed" ? 1 : 0);
            EXPECT_TRUE(notPierced.empty());
        } else if (expected == "blocked") {
            EXPECT_TRUE(damaged.empty());
            ASSERT_FALSE(notPierced.empty());
            EXPECT_EQ(notPierced, blocked) << "the state raises the blocked shot on the gun";
        } else {
            EXPECT_GE(ricochets, 1);
            EXPECT_TRUE(damaged.empty());
        }
        // Everything from this row is removed, shells included, so that no old vehicle stands in
        // the next row's line of fire.
        Engine::DestroyImmediate(target.root);
        Engine::DestroyImmediate(shooter.root);
        for (Bullet* b : Engine::Entity::FindObjectsOfType<Bullet>()) Engine::DestroyImmediate(b->entity());
    }
}

TEST_F(TankFireTest, AGlancingShotOffASideReportsARicochet) {
    Options bot;
    bot.role = InstanceNetType::GameNetworkBotOffline;
    bot.playerState = false;
    bot.team = TeamManager::Team::red;
    Vehicle target = Build("ebr-75", {0, 0, 0}, bot);
    // The t-26's shell along the ebr-75's left side (20 mm, below its stowage), 85 degrees from the side's normal.
    const float a = 85.0f * Engine::Math::Deg2Rad;
    const Engine::Vector3 dir(std::cos(a), 0.0f, -std::sin(a));
    const Engine::Vector3 point(-1.205f, 0.6f, 0.0f);
    // The shooter stands 40 m back along the flight path, at about x = -4.69 and z = 39.85,
    // lowered by 1.5 m to bring its gun near the height of the path.
    Vehicle shooter = Build("t-26", point - dir * 40.0f - Engine::Vector3(0, 1.5f, 0));
    TankFire& gun = *shooter.main();
    gun.useGravity = false;
    gun.tankFireParams.dispersion = 0.0f;
    // Places the muzzle exactly on the flight path, so the angle does not depend on where the gun
    // sits on the t-26. This must precede AimAt, which points the gun from its muzzle's current
    // position.
    gun.FFPoint->transform().SetPosition(point - dir * 40.0f);
    AimAt(gun, point);
    int ricochets = 0;
    std::vector<int> damaged;
    gun.OnRicochet += [&] { ++ricochets; };
    gun.OnDamaged += [&](int d, Engine::Vector3) { damaged.push_back(d); };
    MakeReady(gun);
    gun.FireActionToClient();
    Run(0.5f);
    EXPECT_EQ(ricochets, 1);
    EXPECT_TRUE(damaged.empty());
    EXPECT_EQ(target.state->HP, 1000);
    // The full list of calls is compared, so the target must have been told of the ricochet once
    // and of nothing else.
    EXPECT_EQ(*target.calls, std::vector<std::string>{"ricochet"});
}
