// Every vehicle the catalogue offers a player, assembled through the real asset queue from the staged bundles:
// its class, era and nation, turret, guns and shell kinds, wheels and tracks, armour, level-of-detail group,
// skid-mark emitters, gun sight and crew voices. The vehicles added with the second sample set also drive both
// ways on the battle map and fire each of their shell kinds into another vehicle.
#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/pool/PoolTypes.h"
#include "foundation/sights/SightTypes.h"
#include "foundation/sights/UserSightData.h"
#include "testing/vehicles/BotBattleRig.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/BulletVFX.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/drive/PlayerTankControllerParameter.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/look/CrewVoiceManager.h"
#include "vehicles/player/PlayerStateParameter.h"
#include "vehicles/skidmarks/Skidmarks.h"
#include "vehicles/skidmarks/WheelSkidmarks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Engine::Vector3;

namespace {

fs::path SourceDir() {
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// What the content says each assemblable vehicle is.
struct Expected {
    const char* name;
    VehicleType type;
    GameYearEnum era;
    NationType nation;
    std::size_t guns;
    bool wheeled;
    bool newer;  // one of the second sample set: driven and fired on the battle map below
    bool bonus = false;  // locked in the catalogue until a bonus unlocks it
};
const Expected kAssemblable[] = {
    {"T-26", VehicleType::LT, GameYearEnum::WW2Early, NationType::RU, 1, false, false},
    {"M109", VehicleType::SPG, GameYearEnum::ColdWar, NationType::US, 1, false, false},
    {"Strv-103", VehicleType::MBT, GameYearEnum::ColdWar, NationType::SW, 1, false, false},
    {"EBR-75", VehicleType::Wheels, GameYearEnum::ColdWar, NationType::FR, 2, true, false},
    {"T-34-85", VehicleType::MT, GameYearEnum::WW2Late, NationType::RU, 1, false, true},
    {"SU-100", VehicleType::TD, GameYearEnum::WW2Late, NationType::RU, 1, false, true},
    {"Panzer IV", VehicleType::MT, GameYearEnum::WW2Middle, NationType::GER, 1, false, true},
    {"Tiger I", VehicleType::HT, GameYearEnum::WW2Middle, NationType::GER, 1, false, true},
    {"Leopard 1", VehicleType::MBT, GameYearEnum::ColdWar, NationType::GER, 1, false, true},
    {"M4 Sherman", VehicleType::MT, GameYearEnum::WW2Middle, NationType::US, 1, false, true},
    {"IS-2", VehicleType::HT, GameYearEnum::WW2Late, NationType::RU, 1, false, true},
    {"M1 Abrams", VehicleType::MBT, GameYearEnum::ModernWar, NationType::US, 1, false, true, true},
};

const Expected* Find(const std::string& name) {
    for (const Expected& e : kAssemblable)
        if (name == e.name) return &e;
    return nullptr;
}

// A bot that does nothing of its own: the test drives and aims it.
class HandsOffLogic : public BotLogic {
public:
    std::shared_ptr<BotLogic> Clone() const override { return std::make_shared<HandsOffLogic>(); }
    void Think(BotThinkData&) override {}
};

// A bot that stands and keeps its guns on one vehicle.
class FireAtLogic : public BotLogic {
public:
    Engine::Ref<TankInitSystem> target;
    std::shared_ptr<BotLogic> Clone() const override {
        auto copy = std::make_shared<FireAtLogic>();
        copy->target = target;
        return copy;
    }
    void Initialize(std::shared_ptr<BotThinkData> data) override {
        BotLogic::Initialize(std::move(data));
        ManageFireCoroutines();
    }
    void Think(BotThinkData&) override {
        if (started_ || !target || !target->basePlayerState || !target->referenceManager) return;
        started_ = true;
        ContinuesAttacking(target->basePlayerState.get(), target->referenceManager->BotPoint.get(), nullptr);
    }

private:
    bool started_ = false;
};

struct CatalogueVehiclesTest : ::testing::Test {
    std::unique_ptr<BotBattle::Battle> battle;

    void SetUp() override {
        battle = std::make_unique<BotBattle::Battle>();
        ASSERT_TRUE(battle->Open(7)) << "the battle map and the staged bundles";
        // The game's built-in resources (hit texts and the like).
        Engine::Resources::SetDataPath((SourceDir() / "content/halvorn_Data").string());
        RegisterCatalogueTypes();
        RegisterSightTypes();
        RegisterPoolTypes();
    }
    void TearDown() override { battle.reset(); }

    TankInitSystem* Spawn(const std::string& name, const Vector3& at, const Vector3& facing,
                          std::shared_ptr<BotLogic> logic, TeamManager::Team team = TeamManager::Team::red) {
        Engine::Entity* e = Engine::Entity::Create("Vehicle");
        e->transform().SetPosition(at);
        e->transform().SetRotation(Engine::Math::LookRotation(facing));
        auto* v = e->AddComponent<TankInitSystem>();
        v->VehicleName = name;
        v->ownerTeam = team;
        v->_InstanceNetType = InstanceNetType::GameNetworkBotOffline;
        v->BulletCountList = {40, 40, 40};
        v->hasGodMod = false;
        v->thinkLogic = std::move(logic);
        v->InitTankInitSystem();
        return v;
    }
    // Frames until every request is served and the vehicles are in; game time stands still meanwhile.
    static bool WaitAssembled(const std::vector<TankInitSystem*>& vs) {
        const float scale = Engine::Time::timeScale();
        Engine::Time::SetTimeScale(0.0f);
        auto done = [&] {
            return std::all_of(vs.begin(), vs.end(), [](TankInitSystem* v) { return v->InstanceMesh.get() != nullptr; });
        };
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < giveUp &&
               (AssetBundleManager::hasTaskToFinish || !AssetBundleManager::assetTaskQueue.empty() || !done())) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        Engine::Time::SetTimeScale(scale);
        return done();
    }
    template <class T>
    static std::shared_ptr<T> Request(const std::string& name, const std::string& variant) {
        std::shared_ptr<T> out;
        bool served = false;
        AssetBundleManager::Request(name, variant, [&](Engine::AssetPtr a) {
            out = Engine::AssetCast<T>(a);
            served = true;
        });
        for (int i = 0; i < 2000 && !served; ++i) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return out;
    }
};

}  // namespace

TEST_F(CatalogueVehiclesTest, EveryVehicleOfferedToAPlayerIsOneThatAssembles) {
    const auto services = nlohmann::json::parse(
        TestSupport::ReadFile(SourceDir() / "content/halvorn_Data/Resources/RuntimeSupport.json"));
    std::vector<std::string> listed;
    for (const auto& child : services["payload"]["children"])
        if (child["name"] == "VehicleInfoManager")
            for (const auto& path : child["components"][0]["fields"]["vehicleList"]) listed.push_back(path);
    ASSERT_FALSE(listed.empty());

    std::set<std::string> catalogued;
    for (const auto& f : fs::directory_iterator(SourceDir() / "content/halvorn_Data/Resources/Catalogue/Vehicles")) {
        const std::string path = "Catalogue/Vehicles/" + f.path().stem().string();
        EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path << " is not in the catalogue";
    }
    for (const std::string& path : listed) {
        SCOPED_TRACE(path);
        auto info = Engine::Resources::Load<VehicleInfo>(path);
        ASSERT_TRUE(info);
        catalogued.insert(info->vehicleName);
        const Expected* e = Find(info->vehicleName);
        const bool offered = info->isUnlock;
        if (offered) {
            EXPECT_EQ(info->type, VehicleInfo::Type::Ground) << "no aircraft content ships";
            EXPECT_TRUE(e) << info->vehicleName << " is offered to players but cannot be assembled";
        }
        if (e) {
            EXPECT_EQ(offered, !e->bonus) << info->vehicleName;
            EXPECT_EQ(info->vehicleYear, e->era);
            // What the research of a vehicle is paid with must be a vehicle one can play.
            if (info->isRequireResearch) EXPECT_TRUE(Find(info->researchDependVehicle)) << info->researchDependVehicle;
        }
    }
    for (const Expected& e : kAssemblable) {
        EXPECT_TRUE(catalogued.count(e.name)) << e.name;
        // The dedicated server builds the same model as the clients.
        std::string bundle = e.name;
        for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const fs::path base = SourceDir() / "content/bundles";
        auto client = nlohmann::ordered_json::parse(TestSupport::ReadFile(base / (bundle + "_pre.clientextramesh/bundle.json")));
        auto server = nlohmann::ordered_json::parse(TestSupport::ReadFile(base / (bundle + "_pre.masterextramesh/bundle.json")));
        EXPECT_EQ(server["name"], bundle + "_pre.masterextramesh");
        client.erase("name");
        server.erase("name");
        EXPECT_EQ(client, server) << e.name;
    }

    // The sample set covers every class of ground vehicle and three eras at least.
    std::set<VehicleType> classes;
    std::set<GameYearEnum> eras;
    for (const Expected& e : kAssemblable) {
        classes.insert(e.type);
        eras.insert(e.era);
    }
    for (VehicleType t : {VehicleType::LT, VehicleType::MT, VehicleType::HT, VehicleType::TD, VehicleType::SPG,
                          VehicleType::MBT, VehicleType::Wheels})
        EXPECT_TRUE(classes.count(t)) << int(t);
    EXPECT_GE(eras.size(), 3u);
}

TEST_F(CatalogueVehiclesTest, EachAssemblableVehicleHasItsPartsSightAndCrew) {
    for (const Expected& e : kAssemblable) {
        SCOPED_TRACE(e.name);
        TestSupport::LogCapture log;
        TankInitSystem* v = Spawn(e.name, {-135.0f, 0.3f, -150.0f}, {0, 0, 1}, std::make_shared<HandsOffLogic>());
        ASSERT_TRUE(WaitAssembled({v}));
        Engine::Runtime::RunSeconds(0.5f, 1.0f / 60.0f);
        for (const auto& entry : log.entries()) EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
        const TankInitSystem::VehicleComponents& parts = v->vehicleComponents;
        Engine::Entity* model = v->InstanceMesh.get();
        ASSERT_TRUE(model);

        // Data: class, nation and the gun's kinds.
        const VehicleTextData& data = *v->vehicleTextData;
        EXPECT_EQ(data.PSParameter.vehicleType, e.type);
        EXPECT_EQ(data.PSParameter.nationType, e.nation);
        EXPECT_GT(data.PTCParameter.Mass, 5000);
        EXPECT_GE(data.PTCParameter.maxSpeed, data.PTCParameter.minSpeed);
        EXPECT_GT(data.PTCParameter.minSpeed, 0.0f);
        EXPECT_EQ(data.PTCParameter.isWheelVehicle, e.wheeled);

        // Turret and guns.
        ASSERT_EQ(parts.fireSystemList.size(), e.guns);
        TurretController* turret = parts.mainTurretController();
        ASSERT_TRUE(turret);
        EXPECT_TRUE(turret->turretTransform && turret->gunTransform);
        for (const FireSystemConfigure& gun : parts.fireSystemList) {
            ASSERT_TRUE(gun.tankFire);
            const auto& kinds = gun.tankFire->tankFireParams.bulletData;
            EXPECT_GE(kinds.size(), 1u);
            for (const auto& kind : kinds) {
                ASSERT_TRUE(kind);
                ASSERT_TRUE(kind->bulletVFX);
                EXPECT_GT(kind->velocity, 100.0f);
                // Its button in the battle display shows the kind's picture.
                const auto& picture = kind->bulletVFX->bulletSprite;
                EXPECT_TRUE(picture && picture->texture && picture->texture->width > 0) << kind->name << " has no picture";
            }
        }

        // Wheels: every road wheel has its collider, both sides alike.
        PlayerTracksController* drive = parts.playerTracksController.get();
        ASSERT_TRUE(drive);
        EXPECT_GE(drive->leftWheels.size(), 3u);
        EXPECT_EQ(drive->leftWheels.size(), drive->rightWheels.size());
        EXPECT_GE(drive->allWheelColliders.size(), 2 * std::min<std::size_t>(drive->leftWheels.size(), 10));
        if (e.newer) EXPECT_TRUE(data.PTCParameter.TrackData) << "tracked vehicles carry their link tracks";

        // Armour: every box set up for this vehicle, hull and turret faces among them.
        ASSERT_GE(parts.HitBoxes.size(), 6u);
        std::set<std::string> boxes;
        for (const auto& box : parts.HitBoxes) {
            ASSERT_TRUE(box);
            EXPECT_GT(box->Armor, 0) << box->entity()->name;
            EXPECT_EQ(box->GetOwner(), v);
            boxes.insert(box->entity()->name);
        }
        for (const char* face : {"HB_HullFront", "HB_HullSide_L", "HB_HullSide_R", "HB_HullRear"})
            EXPECT_TRUE(boxes.count(face)) << face;

        // Level of detail: one group, the near level draws every part of the model, the far one fewer.
        const auto groups = model->GetComponentsInChildren<Engine::LODGroup>(true);
        ASSERT_EQ(groups.size(), 1u);
        const Engine::LODGroup& lod = *groups[0];
        ASSERT_EQ(lod.lodCount(), 2);
        std::set<const Engine::Renderer*> near, far;
        for (const auto& r : lod.lods[0].renderers) near.insert(r.get());
        for (const auto& r : lod.lods[1].renderers) far.insert(r.get());
        EXPECT_FALSE(near.count(nullptr)) << "every renderer the group names is on the model";
        EXPECT_FALSE(far.count(nullptr));
        std::size_t drawn = 0;
        for (Engine::MeshRenderer* r : model->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            if (r->entity()->name.ends_with("Link")) continue;  // link-by-link tracks are not part of the model
            ++drawn;
            EXPECT_TRUE(near.count(r)) << r->entity()->name;
        }
        EXPECT_EQ(near.size(), drawn);
        EXPECT_GE(far.size(), 3u);
        EXPECT_LT(far.size(), near.size());
        EXPECT_GT(lod.lods[0].screenRelativeTransitionHeight, lod.lods[1].screenRelativeTransitionHeight);
        {
            // Near, the full model; from across the map, the far level.
            Engine::Entity* eye = Engine::Entity::Create("Eye");
            auto* camera = eye->AddComponent<Engine::Camera>();
            camera->fieldOfView = 60.0f;
            eye->transform().SetPosition(model->transform().TransformPoint({0.0f, 2.0f, -12.0f}));
            EXPECT_EQ(lod.SelectLOD(*camera), 0);
            eye->transform().SetPosition(model->transform().TransformPoint({0.0f, 2.0f, -400.0f}));
            EXPECT_EQ(lod.SelectLOD(*camera), 1);
            Engine::DestroyImmediate(eye);
        }

        // Skid marks: emitters on both sides at the ground, bound to this vehicle's drive.
        const auto emitters = model->GetComponentsInChildren<WheelSkidmarks>(true);
        ASSERT_GE(emitters.size(), 2u);
        int left = 0, right = 0;
        for (WheelSkidmarks* m : emitters) {
            EXPECT_EQ(m->vehicle.get(), static_cast<TankTracksController*>(drive));
            const Vector3 local = model->transform().InverseTransformPoint(m->transform().position());
            EXPECT_LT(local.y, 0.3f) << m->entity()->name << " lays its mark at the ground";
            (local.x < 0 ? left : right)++;
        }
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);

        // The gun sight: the vehicle's own, drawn for its main shell.
        const auto sight = data.TFParameter.customSightData;
        if (e.newer) {
            ASSERT_TRUE(sight) << "a sight of its own";
            EXPECT_EQ(sight->specificVehicle, e.name);
            ASSERT_FALSE(sight->ballistics.empty());
            EXPECT_FALSE(sight->ballistics[0].crosshairDistances.empty());
            EXPECT_TRUE(sight->ballistics[0].dynamicVelocity);
        }

        // Crew voices: the nation's bundle, six lines each with a clip.
        const std::string voice = CrewVoiceManager::NationName(CrewVoiceManager::VoiceNation(e.nation));
        auto crew = Request<CrewVoiceData>(voice, "voice");
        ASSERT_TRUE(crew) << voice;
        for (const auto* lines : {&crew->ArmorRicochet, &crew->EnemyKilled, &crew->StartBattle, &crew->VehicleDestroyed,
                                  &crew->ArmorPierced, &crew->ArmorNotPierced}) {
            ASSERT_FALSE(lines->empty());
            for (const auto& clip : *lines) {
                ASSERT_TRUE(clip);
                EXPECT_GT(clip->length(), 0.05f);
            }
        }
        for (const auto& entry : log.entries()) EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
        Engine::DestroyImmediate(v->entity());
    }
}

namespace {

struct NewVehicleTest : CatalogueVehiclesTest, ::testing::WithParamInterface<const char*> {};

std::vector<const char*> NewVehicles() {
    std::vector<const char*> out;
    for (const Expected& e : kAssemblable)
        if (e.newer) out.push_back(e.name);
    return out;
}

}  // namespace

namespace {

struct LaneRun {
    float top = 0.0f;   // highest forward speed, km/h
    float back = 0.0f;  // highest reverse speed while reversing, km/h
    bool reversing = false;
    float drift = 0.0f;  // metres off the lane at the end of the forward run
    int marks = -1;      // skid-mark sections the vehicle laid on the map's mark mesh going forward
    PlayerTankControllerParameter p;
};

// Full throttle up a clear lane along the map's west side, then full reverse.
LaneRun DriveTheLane(TankInitSystem* v) {
    LaneRun run;
    PlayerTracksController* drive = v->vehicleComponents.playerTracksController.get();
    if (!drive || !drive->isInited) return run;
    run.p = drive->PtcParameter;
    constexpr float kStep = 0.02f;
    Engine::Runtime::RunSeconds(2.0f, kStep);
    Skidmarks* mesh = Skidmarks::Instance.get();
    const int marksBefore = mesh ? mesh->numMarks : 0;
    drive->accelG = 1.0f;
    for (float t = 0.0f; t < 40.0f && v->InstanceMesh->transform().position().z < 150.0f; t += kStep) {
        Engine::Runtime::Frame(kStep);
        run.top = std::max(run.top, drive->currentSpeed);
    }
    run.drift = std::abs(v->InstanceMesh->transform().position().x + 135.0f);
    if (mesh) run.marks = mesh->numMarks - marksBefore;
    drive->accelG = -1.0f;
    for (float t = 0.0f; t < 40.0f; t += kStep) {
        Engine::Runtime::Frame(kStep);
        if (drive->reversing) run.back = std::max(run.back, -drive->currentSpeed);
    }
    run.reversing = drive->reversing;
    std::printf("[ drive    ] %-9s top %.1f of %.0f km/h, reverse %.1f of %.0f km/h\n", v->VehicleName.c_str(), run.top,
                run.p.maxSpeed, run.back, run.p.minSpeed);
    return run;
}

}  // namespace

TEST_P(NewVehicleTest, DrivesForwardToItsTopSpeedAndBackOnTheBattleMap) {
    TankInitSystem* v = Spawn(GetParam(), {-135.0f, 0.3f, -185.0f}, {0, 0, 1}, std::make_shared<HandsOffLogic>());
    ASSERT_TRUE(WaitAssembled({v}));
    const LaneRun run = DriveTheLane(v);
    EXPECT_GT(run.top, run.p.maxSpeed * 0.85f) << "forward";
    EXPECT_LE(run.top, run.p.maxSpeed * 1.05f + 1.0f);
    EXPECT_LT(run.drift, 5.0f) << "straight ahead";
    EXPECT_GT(run.marks, 100) << "its tracks mark the ground";
    EXPECT_TRUE(run.reversing);
    EXPECT_GT(run.back, 2.0f) << "backward";
    EXPECT_LE(run.back, run.p.minSpeed * 1.1f + 1.5f);
}

// Backing away down the lane each vehicle makes close to its reverse speed: the wheels free up when pulling back,
// so the reverse torques carry the heavy vehicles as well as the light ones.
TEST_P(NewVehicleTest, ReversesToNearItsReverseSpeedOnTheBattleMap) {
    TankInitSystem* v = Spawn(GetParam(), {-135.0f, 0.3f, -185.0f}, {0, 0, 1}, std::make_shared<HandsOffLogic>());
    ASSERT_TRUE(WaitAssembled({v}));
    const LaneRun run = DriveTheLane(v);
    EXPECT_GT(run.back, run.p.minSpeed * 0.7f);
}

// Steer alone on the flat start pad turns each vehicle on the spot at a rate a player accepts.
TEST_P(NewVehicleTest, PivotsOnTheSpotAtAPlayableRateOnTheBattleMap) {
    TankInitSystem* v = Spawn(GetParam(), {-100.0f, 0.3f, -165.0f}, {0, 0, 1}, std::make_shared<HandsOffLogic>());
    ASSERT_TRUE(WaitAssembled({v}));
    PlayerTracksController* drive = v->vehicleComponents.playerTracksController.get();
    ASSERT_TRUE(drive && drive->isInited);
    Engine::Runtime::RunSeconds(2.0f, 0.02f);
    const Engine::Transform& hull = v->InstanceMesh->transform();
    auto heading = [&] { return std::atan2(hull.forward().x, hull.forward().z) * Engine::Math::Rad2Deg; };
    const float before = heading();
    const Vector3 start = hull.position();
    drive->steerG = 1.0f;
    Engine::Runtime::RunSeconds(6.0f, 0.02f);
    float turned = heading() - before;
    if (turned < 0.0f) turned += 360.0f;
    std::printf("[ pivot    ] %-10s %.1f degrees in 6 s\n", GetParam(), turned);
    EXPECT_GT(turned, 60.0f) << "at least 10 degrees a second";
    EXPECT_LT(glm::length(hull.position() - start), 2.0f) << "on the spot";
}

TEST_P(NewVehicleTest, FiresEachOfItsShellKindsIntoAnotherVehicle) {
    // The battle's pool, so every effect a shot asks for is looked up.
    PoolManager::Initialize();
    TestSupport::LogCapture log;
    TankInitSystem* target = Spawn("T-34-85", {-135.0f, 0.3f, -70.0f}, {1, 0, 0}, std::make_shared<HandsOffLogic>(),
                                   TeamManager::Team::blue);
    auto logic = std::make_shared<FireAtLogic>();
    logic->target = target;
    TankInitSystem* shooter = Spawn(GetParam(), {-135.0f, 0.3f, -150.0f}, {0, 0, 1}, logic);
    ASSERT_TRUE(WaitAssembled({target, shooter}));
    ASSERT_TRUE(target->basePlayerState);
    target->basePlayerState->HP = 1000000;  // stands through every kind
    TankFire* gun = shooter->vehicleComponents.mainTankFire();
    ASSERT_TRUE(gun);
    const std::size_t kinds = gun->tankFireParams.bulletData.size();
    ASSERT_GE(kinds, 2u);

    int fired = 0, hits = 0;
    gun->OnFired.Add([&] { ++fired; });
    gun->OnDamaged.Add([&](int, Vector3) { ++hits; });
    gun->OnNotPierced.Add([&](int) { ++hits; });
    gun->OnRicochet.Add([&] { ++hits; });
    for (std::size_t k = 0; k < kinds; ++k) {
        SCOPED_TRACE(gun->tankFireParams.bulletData[k]->name);
        gun->SelectAmmo(static_cast<int>(k));
        // A shot of this kind in flight or landing counts once it is fired with the kind loaded.
        const int firedBefore = fired;
        int hitsAfterShot = -1;
        for (float t = 0.0f; t < 45.0f; t += 1.0f / 60.0f) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            if (hitsAfterShot < 0 && fired > firedBefore && gun->currentBulletId == static_cast<int>(k))
                hitsAfterShot = hits;
            if (hitsAfterShot >= 0 && hits > hitsAfterShot) break;
        }
        std::printf("[ fire     ] %-10s %-8s %d shots, %d hits\n", GetParam(),
                    gun->tankFireParams.bulletData[k]->name.c_str(), fired - firedBefore,
                    hitsAfterShot < 0 ? 0 : hits - hitsAfterShot);
        EXPECT_GT(fired, firedBefore) << "fired";
        EXPECT_GE(hitsAfterShot, 0);
        EXPECT_GT(hits, hitsAfterShot) << "and hit the target";
        EXPECT_EQ(gun->currentBulletId, static_cast<int>(k));
    }
    EXPECT_LT(target->basePlayerState->HP, 1000000) << "the target took damage";
    EXPECT_TRUE(PoolManager::Instance) << "the pool came up";
    EXPECT_EQ(log.Count("Missing Resources"), 0) << "every muzzle, tracer and hit effect is in the pool";
    for (const auto& entry : log.entries()) EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
}

INSTANTIATE_TEST_SUITE_P(SecondSampleSet, NewVehicleTest, ::testing::ValuesIn(NewVehicles()), [](const auto& info) {
    std::string n = info.param;
    for (char& c : n)
        if (c == '-' || c == ' ') c = '_';
    return n;
});
