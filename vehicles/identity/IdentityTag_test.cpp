// The floating name tag: made from the shipped tag template, put on the battle canvas, placed and scaled over
// the vehicle each frame, shown and hidden by side and hits, and gone with the vehicle.
#include "vehicles/identity/Identity.h"

#include "engine/EngineTypes.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameDataManager.h"
#include "tests/support/TestSupport.h"
#include "vehicles/base/InstanceNetType.h"
#include "vehicles/base/PlayerGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <utility>

using namespace Halvorn::Core;
using Team = TeamManager::Team;

namespace {

// Steps the engine runtime by hand and reads the tag's widgets, placement and visibility straight
// from Identity. The fixture loads the tag template from the content folder and puts it in
// StaticResourcesReferences before a test makes its first vehicle. Make then gives an initialised
// Identity, SetOwnerInfo fills its tag, and the tests add a camera or canvas only where the tag
// needs one. Sides, the enemy tag switch and the team lists are statics shared by the whole
// process, so they are reset before and after each test.
std::filesystem::path SourceDir() {
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    // Each step drops one part: the file name, then identity, then vehicles, which leaves the
    // folder that holds content. If the compiler was given a relative path the result is empty,
    // and content is looked up from the working directory.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

struct IdentityTagTest : ::testing::Test {
    StaticResourcesReferences* shared = nullptr;

    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::RegisterEngineTypes();
        Identity::ResetStatics();
        PlayerGameData::Reset();
        // The local player is red throughout unless a test changes it, so Make(Team::red) gives a
        // friend and Make(Team::blue) an enemy.
        GameDataManager::OfflinePlayerTeam = Team::red;
        GameDataManager::showEnemyTag = false;
        Engine::Resources::SetDataPath((SourceDir() / "content/halvorn_Data").string());
        auto tmpl = Engine::Resources::Load<Engine::EntityTemplate>("UI/VehicleInfoTemplate");
        // A failed assertion here leaves SetUp at once and gtest skips the test body, but TearDown
        // still runs; it must therefore not rely on shared being set.
        ASSERT_TRUE(tmpl) << "the shipped tag template";
        shared = Engine::Entity::Create("RuntimeSupport")->AddComponent<StaticResourcesReferences>();
        shared->VehicleInfoTemplate = tmpl;
        StaticResourcesReferences::Instance = shared;
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        // Cleared by hand because the static would otherwise still point at a component of the
        // runtime that was just reset.
        StaticResourcesReferences::Instance = nullptr;
        Identity::ResetStatics();
        PlayerGameData::Reset();
        GameDataManager::OfflinePlayerTeam = Team::red;
        GameDataManager::showEnemyTag = false;
    }

    static Engine::Camera* MakeCamera() {
        Engine::Entity* e = Engine::Entity::Create("MainCamera");
        e->tag = "MainCamera";
        auto* cam = e->AddComponent<Engine::Camera>();
        // At 60 degrees TagScale is 1 up to 100 m, so vehicles at Make's default 50 m have a tag
        // of full size.
        cam->fieldOfView = 60.0f;
        return cam;
    }
    static Engine::Entity* MakeBattleCanvas() {
        Engine::Entity* e = Engine::Entity::Create("BattleCanvas");
        e->tag = "GameStartGUI";
        e->AddComponent<Engine::Canvas>();
        Engine::RectTransform::Of(e);
        // The canvas starts with exactly one child. The tests count on that when they check that
        // the tag goes in front of it in child order and that it is alone again afterwards.
        Engine::Entity* display = Engine::Entity::Create("Display", &e->transform());
        Engine::RectTransform::Of(display);
        return e;
    }
    // The defaults give a bot 50 m along the z axis, in view of MakeCamera's camera and in a role
    // that gets a tag. Pass another role to test a vehicle without one.
    static Identity* Make(Team team, const Engine::Vector3& at = Engine::Vector3(0.0f, 0.0f, 50.0f),
                          InstanceNetType role = InstanceNetType::GameNetworkBotOffline) {
        Engine::Entity* vehicle = Engine::Entity::Create("Vehicle");
        vehicle->transform().SetPosition(at);
        auto* id = vehicle->AddComponent<Identity>();
        id->Init(team, role, VehicleInfo::Type::Ground);
        return id;
    }
    static void Frames(int n) { Engine::Runtime::RunFrames(n, 1.0f / 60.0f); }
    static bool In(const std::vector<Identity*>& list, Identity* id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
};

}  // namespace

TEST_F(IdentityTagTest, WidgetsAreFoundByPathOnTheShippedTemplate) {
    Identity* id = Make(Team::red);
    // The tag exists as soon as Make returns, before a frame has run and with neither canvas nor
    // camera in the scene.
    ASSERT_TRUE(id->tagObject);
    const auto& gui = id->identityGUI;
    ASSERT_TRUE(gui.HealthSlider && gui.FadeAnimationSlider && gui.HealthText && gui.VehicleName && gui.NickNameText &&
                gui.HealthFillImg);
    EXPECT_EQ(gui.HealthSlider->entity()->name, "Health");
    EXPECT_EQ(gui.FadeAnimationSlider->entity()->name, "FadeAnimation");
    EXPECT_EQ(gui.NickNameText->entity()->name, "NickName");
    EXPECT_EQ(gui.HealthFillImg->entity(), id->tagObject->Find("Health/Fill/Img"));

    id->SetOwnerInfo("Ann", "T-26", 600);
    EXPECT_EQ(gui.NickNameText->text, "Ann");
    EXPECT_EQ(gui.VehicleName->text, "T-26");
    EXPECT_EQ(gui.HealthText->text, "600/600");
    EXPECT_EQ(gui.HealthSlider->maxValue, 600.0f);
    EXPECT_EQ(gui.HealthSlider->value(), 600.0f) << "full";
    // Image and Text share the Graphic base, so one loop checks the fill and both names against
    // the friend colour.
    for (const Engine::Graphic* g : {static_cast<const Engine::Graphic*>(gui.HealthFillImg.get()),
                                     static_cast<const Engine::Graphic*>(gui.VehicleName.get()),
                                     static_cast<const Engine::Graphic*>(gui.NickNameText.get())})
        EXPECT_EQ(g->color, Identity::IdentityGUI::friendColor);

    Identity* enemy = Make(Team::blue);
    enemy->SetOwnerInfo("Bot", "M109", 700);
    EXPECT_EQ(enemy->identityGUI.HealthFillImg->color, Identity::IdentityGUI::enemyColor);
    EXPECT_EQ(enemy->identityGUI.NickNameText->color, Identity::IdentityGUI::enemyColor);
}

TEST_F(IdentityTagTest, OnTheCanvasAFriendsTagShowsAndAnEnemysStaysOff) {
    MakeCamera();
    Engine::Entity* canvas = MakeBattleCanvas();
    Identity* friendly = Make(Team::red);
    Identity* enemy = Make(Team::blue);
    friendly->SetOwnerInfo("Ann", "T-26", 600);
    enemy->SetOwnerInfo("Bot", "M109", 700);
    Frames(2);
    ASSERT_TRUE(friendly->initialized);
    // The enemy's tag is set up on the canvas just like the friend's; the sides differ only in
    // whether the tag is active.
    ASSERT_TRUE(enemy->initialized);
    EXPECT_EQ(friendly->tagObject->transform().parent(), &canvas->transform());
    EXPECT_TRUE(friendly->tagObject->activeSelf());
    EXPECT_FALSE(enemy->tagObject->activeSelf());

    // With enemy tags on, the team notice shows the enemy and Hide leaves it shown.
    GameDataManager::showEnemyTag = true;
    Identity::OnUpdatePlayerTeam();
    // Called after the notice has shown the tag, so a Hide that ignored showEnemyTag would switch
    // it off again and fail the check below.
    enemy->Hide();
    Frames(1);
    EXPECT_TRUE(enemy->tagObject->activeSelf());
}

TEST_F(IdentityTagTest, TheOfflinePlayersOwnVehicleAndServerCopiesGetNoTag) {
    MakeCamera();
    MakeBattleCanvas();
    struct Case {
        InstanceNetType role;
        bool tagged;
    } cases[] = {
        {InstanceNetType::GameNetWorkOffline, false},   {InstanceNetType::GameNetWorkBotMaster, false},
        {InstanceNetType::GameNetworkMaster, false},    {InstanceNetType::GameNetworkBotOffline, true},
        {InstanceNetType::GameNetWorkBotClient, true},  {InstanceNetType::GameNetworkClient, true},
    };
    for (const Case& c : cases) {
        // Every case is on the player's own side, so a missing tag can only come from the role.
        // Vehicles of earlier cases stay in the scene while later ones run.
        Identity* id = Make(Team::red, Engine::Vector3(0.0f, 0.0f, 50.0f), c.role);
        id->SetOwnerInfo("Ann", "T-26", 600);
        Frames(2);
        EXPECT_EQ(id->initialized, c.tagged) << static_cast<int>(c.role);
        // Roles without a tag on screen still have a tagObject to read here; it just stays
        // inactive.
        EXPECT_EQ(id->tagObject->activeSelf(), c.tagged) << static_cast<int>(c.role);
    }
}

TEST_F(IdentityTagTest, TheTagShrinksWithDistanceAndWidensWithZoom) {
    struct Case {
        float distance, fov, scale;
    } cases[] = {
        {0.0f, 60.0f, 1.0f},   {50.0f, 60.0f, 1.0f},  {100.0f, 60.0f, 1.0f}, {150.0f, 60.0f, 2.0f / 3.0f},
        {200.0f, 60.0f, 0.5f}, {900.0f, 60.0f, 0.5f}, {200.0f, 30.0f, 1.0f}, {300.0f, 30.0f, 2.0f / 3.0f},
        {100.0f, 90.0f, 2.0f / 3.0f}, {0.0f, 0.0f, 1.0f},
    };
    // The rows agree with 100 / (distance * fov / 60) held between 0.5 and 1. For 300 m at 30
    // degrees that is 100 / 150 = 2/3, and 900 m stops at 0.5. The row with both values zero must
    // give 1, not the result of a division by zero.
    for (const Case& c : cases)
        EXPECT_NEAR(Identity::TagScale(c.distance, c.fov), c.scale, 1e-5f) << c.distance << " m at " << c.fov;

    // On the canvas: a vehicle 150 m ahead of a 60 degree camera.
    MakeCamera();
    MakeBattleCanvas();
    Identity* id = Make(Team::red, Engine::Vector3(0.0f, 0.0f, 150.0f));
    id->SetOwnerInfo("Ann", "T-26", 600);
    Frames(2);
    ASSERT_TRUE(id->tagObject->activeSelf());
    // The tolerance also fixes what the distance is measured to: the vehicle itself gives 100 /
    // 150 = 0.6667, while the point 6 m above it would give about 0.6661 and fail.
    EXPECT_NEAR(id->tagObject->transform().localScale().x, 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(id->tagObject->transform().localScale().z, 2.0f / 3.0f, 1e-4f);
}

TEST_F(IdentityTagTest, ATagFollowsItsVehicleOnScreenAndGoesOffBehindTheCamera) {
    Engine::Camera* cam = MakeCamera();
    MakeBattleCanvas();
    // Placed 6 m low so that the tag's anchor point, 6 m above the vehicle, lands at height 0 on
    // the camera's axis.
    Identity* id = Make(Team::red, Engine::Vector3(0.0f, -6.0f, 50.0f));
    id->SetOwnerInfo("Ann", "T-26", 600);
    Frames(2);
    ASSERT_TRUE(id->tagObject->activeSelf());
    // The point 6 m above the vehicle is straight ahead: the tag sits at the screen's centre.
    const Engine::Vector3 centre = cam->WorldToScreenPoint(Engine::Vector3(0.0f, 0.0f, 50.0f));
    const Engine::Vector3 at = Engine::RectTransform::Of(id->tagObject.get())->position();
    EXPECT_NEAR(at.x, centre.x, 0.5f);
    EXPECT_NEAR(at.y, centre.y, 0.5f);

    // A point behind the camera can still project to ordinary x and y values on the screen, so the
    // tag has to be switched off and not merely moved.
    id->transform().SetPosition(Engine::Vector3(0.0f, 0.0f, -50.0f));
    Frames(1);
    EXPECT_FALSE(id->tagObject->activeSelf()) << "behind the camera";
    id->transform().SetPosition(Engine::Vector3(0.0f, 0.0f, 50.0f));
    Frames(1);
    EXPECT_TRUE(id->tagObject->activeSelf());
}

TEST_F(IdentityTagTest, ASceneWithoutTheBattleCanvasKeepsWaitingWithoutError) {
    MakeCamera();
    // Started before the vehicle is made, so that messages logged during its creation are counted
    // too.
    TestSupport::LogCapture log;
    Identity* id = Make(Team::red);
    id->SetOwnerInfo("Ann", "T-26", 600);
    Engine::Runtime::RunSeconds(5.0f);
    EXPECT_FALSE(id->initialized);
    EXPECT_FALSE(id->tagObject->activeSelf());
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    EXPECT_EQ(log.CountType(Engine::LogType::Warning), 0);

    // The canvas turns up: the tag goes onto it, under the display, within the next look.
    Engine::Entity* canvas = MakeBattleCanvas();
    // Slightly over a second, so this passes only if the search for the canvas repeats about once
    // a second or more often, even after five seconds without success.
    Engine::Runtime::RunSeconds(1.1f);
    ASSERT_TRUE(id->initialized);
    EXPECT_EQ(id->tagObject->transform().parent(), &canvas->transform());
    EXPECT_EQ(id->tagObject->transform().GetSiblingIndex(), 0) << "drawn under the rest of the display";
    // Moving under the canvas must not leave a converted scale behind; at 50 m the expected scale
    // is exactly 1.
    EXPECT_EQ(id->tagObject->transform().localScale(), Engine::Vector3(1.0f));
}

TEST_F(IdentityTagTest, WithoutACameraTheTagWaitsForThePlayersVehicle) {
    MakeBattleCanvas();
    Identity* id = Make(Team::red);
    id->SetOwnerInfo("Ann", "T-26", 600);
    Frames(2);
    // Setup needs the canvas alone; the camera is searched for separately, which isFindingCamera
    // reports.
    ASSERT_TRUE(id->initialized);
    EXPECT_TRUE(id->isFindingCamera);
    MakeCamera();
    // Long enough for more than two looks at one-second spacing, so the camera is seen and still
    // not taken.
    Engine::Runtime::RunSeconds(2.5f);
    EXPECT_FALSE(id->mainCamera) << "no player's vehicle and enemy tags off: still searching";
    EXPECT_TRUE(id->isFindingCamera);

    // The player's own vehicle has the offline role and so no tag itself; its presence is what
    // lets the other tag take the camera.
    PlayerGameData::playerIdentity = Make(Team::red, Engine::Vector3(0.0f), InstanceNetType::GameNetWorkOffline);
    Engine::Runtime::RunSeconds(1.1f);
    EXPECT_TRUE(id->mainCamera);
    EXPECT_FALSE(id->isFindingCamera);
    EXPECT_TRUE(id->tagObject->activeSelf());
}

TEST_F(IdentityTagTest, AHitMovesTheHealthBarAndTheTrailFollowsItDown) {
    Identity* enemy = Make(Team::blue);
    enemy->SetOwnerInfo("Bot", "M109", 700);
    enemy->UpdateHP(500);
    const auto& gui = enemy->identityGUI;
    EXPECT_EQ(gui.HealthText->text, "500/700");
    EXPECT_EQ(gui.HealthSlider->value(), 500.0f);
    EXPECT_EQ(gui.FadeAnimationSlider->maxValue, 700.0f);
    EXPECT_EQ(gui.FadeAnimationSlider->value(), 700.0f) << "the trail starts at the old value";
    // The trail's timeline after a hit: still at 700 after 0.4 s, between the two values after 0.8
    // s, and at the new value by 1.3 s.
    Engine::Runtime::RunSeconds(0.4f);
    EXPECT_EQ(gui.FadeAnimationSlider->value(), 700.0f);
    Engine::Runtime::RunSeconds(0.4f);
    EXPECT_LT(gui.FadeAnimationSlider->value(), 700.0f);
    EXPECT_GT(gui.FadeAnimationSlider->value(), 500.0f) << "running down";
    Engine::Runtime::RunSeconds(0.5f);
    // An exact comparison, so the trail has to end on the health value and not just come close to
    // it.
    EXPECT_EQ(gui.FadeAnimationSlider->value(), 500.0f);
}

TEST_F(IdentityTagTest, TwoHitsEachHoldTheEnemysTagForTheirOwnFiveSeconds) {
    MakeCamera();
    MakeBattleCanvas();
    Identity* enemy = Make(Team::blue);
    enemy->SetOwnerInfo("Bot", "M109", 700);
    Frames(2);
    ASSERT_FALSE(enemy->tagObject->activeSelf());
    enemy->UpdateHP(600);
    Frames(1);
    EXPECT_TRUE(enemy->tagObject->activeSelf()) << "a hit shows an enemy's tag";
    Engine::Runtime::RunSeconds(3.0f);
    enemy->UpdateHP(500);
    // Through the end of the first hold (about 2 s from now) and up to the end of the second, the tag stays on
    // at every frame.
    bool alwaysShown = true;
    // With the first hit at 0 s and the second at about 3 s, the holds end at about 5 s and 8 s.
    // These 270 frames run to about 7.5 s, and the extra second after them passes the end of the
    // second hold.
    for (int i = 0; i < 4.5f * 60; ++i) {
        Frames(1);
        // Collected frame by frame because a tag that went off for one frame at the end of the
        // first hold would look right again afterwards.
        alwaysShown = alwaysShown && enemy->tagObject->activeSelf();
    }
    EXPECT_TRUE(alwaysShown);
    Engine::Runtime::RunSeconds(1.0f);
    EXPECT_TRUE(enemy->isInHide) << "both holds over";
    EXPECT_FALSE(enemy->tagObject->activeSelf());
    // A friend's hit holds nothing.
    Identity* friendly = Make(Team::red);
    friendly->SetOwnerInfo("Ann", "T-26", 600);
    friendly->UpdateHP(300);
    Frames(1);
    // Barely a frame after the hit the red vehicle becomes an enemy. Had the hit started a
    // five-second hold, the tag would still be kept on here.
    GameDataManager::OfflinePlayerTeam = Team::blue;
    Identity::OnUpdatePlayerTeam();
    EXPECT_TRUE(friendly->isInHide) << "no hold keeps it: it hides once it turns enemy";
}

TEST_F(IdentityTagTest, TheTagAndTheListEntriesGoWithTheVehicle) {
    MakeCamera();
    Engine::Entity* canvas = MakeBattleCanvas();
    Identity* id = Make(Team::blue);
    id->SetOwnerInfo("Bot", "M109", 700);
    Frames(2);
    // A Ref reads as false once its entity is destroyed, so it can be tested after the vehicle is
    // gone, where id itself must not be followed.
    Engine::Ref<Engine::Entity> tag = id->tagObject;
    ASSERT_TRUE(tag);
    Engine::Destroy(id->entity());
    // Destroy only marks the entity; the frame carries the removal out.
    Frames(1);
    EXPECT_FALSE(tag) << "the tag went with the vehicle";
    EXPECT_TRUE(Identity::GlobalTeamList.empty());
    EXPECT_TRUE(Identity::GlobalTeamBList.empty());
    EXPECT_EQ(canvas->transform().childCount(), 1) << "the display is left alone";

    // An identity whose vehicle never became active (so it never woke) still leaves the lists.
    Engine::Entity* parked = Engine::Entity::Create("Parked");
    // Must come before AddComponent: on an active entity the component would wake at once and the
    // case would not be covered.
    parked->SetActive(false);
    auto* sleeping = parked->AddComponent<Identity>();
    sleeping->Init(Team::red, InstanceNetType::GameNetworkBotOffline, VehicleInfo::Type::Ground);
    ASSERT_TRUE(In(Identity::GlobalTeamList, sleeping));
    Engine::DestroyImmediate(parked);
    // The component is gone by now; In only compares the pointer's value and never follows it.
    EXPECT_FALSE(In(Identity::GlobalTeamList, sleeping));
    EXPECT_FALSE(In(Identity::GlobalTeamAList, sleeping));
}

TEST_F(IdentityTagTest, TheBarsFillTheirSlidersUpToTheHealth) {
    Identity* enemy = Make(Team::blue);
    enemy->SetOwnerInfo("Bot", "M109", 700);
    Engine::Entity* tag = enemy->tagObject.get();
    ASSERT_TRUE(tag);
    // Lower left and upper right corners of a widget in the tag.
    auto span = [&](const char* path) {
        Engine::Entity* e = tag->Find(path);
        EXPECT_TRUE(e) << path;
        // A missing widget is reported above and then yields zero corners, so the test fails on
        // the checks instead of following a null pointer.
        const auto c = e ? Engine::RectTransform::Of(e)->GetWorldCorners() : std::array<Engine::Vector3, 4>{};
        return std::pair(c[0], c[2]);
    };
    auto expectSpan = [](std::pair<Engine::Vector3, Engine::Vector3> got, std::pair<Engine::Vector3, Engine::Vector3> want,
                         const char* what) {
        EXPECT_NEAR(got.first.x, want.first.x, 1e-3f) << what;
        EXPECT_NEAR(got.first.y, want.first.y, 1e-3f) << what;
        EXPECT_NEAR(got.second.x, want.second.x, 1e-3f) << what;
        EXPECT_NEAR(got.second.y, want.second.y, 1e-3f) << what;
    };
    const auto bar = span("Health");
    // Without a real width the fill checks would mean nothing, since an empty fill matches an
    // empty bar.
    ASSERT_GT(bar.second.x - bar.first.x, 100.0f) << "the bar spans the tag";
    expectSpan(span("Health/Fill/Img"), bar, "full health fills the whole bar");
    expectSpan(span("FadeAnimation/Fill"), span("FadeAnimation"), "the trail fills its bar");

    enemy->UpdateHP(350);
    // 350 of 700 health is half, so only the fill's right edge moves, to the middle of the bar;
    // its left, lower and upper edges stay.
    const float half = bar.first.x + (bar.second.x - bar.first.x) * 0.5f;
    expectSpan(span("Health/Fill/Img"), {bar.first, Engine::Vector3(half, bar.second.y, 0.0f)}, "half health, half the bar");
}
