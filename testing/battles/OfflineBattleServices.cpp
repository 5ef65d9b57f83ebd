/*
 * Sets up the catalogues and stores of an offline battle in a temporary folder and registers small
 * scenes made in code as maps. The constructor creates the services and an empty garage; a test
 * then fills the lists and adds its maps, calls Start, and moves time on with Run. Maps are
 * registered as functions, so a scene's objects are built when it is loaded. The destructor puts
 * the global state back for the next test.
 */
#include "testing/battles/OfflineBattleServices.h"

#include "engine/EngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/buffs/EquipmentBuffManager.h"

#include <filesystem>

namespace Halvorn::Core::BattleTest {

std::shared_ptr<VehicleInfo> Vehicle(const std::string& name, GameYearEnum year, int rank, bool artillery) {
    // Only these four fields are filled; the rest of the entry keeps its defaults.
    auto v = std::make_shared<VehicleInfo>();
    v->vehicleName = name;
    v->vehicleYear = year;
    v->rank = rank;
    v->isArtillery = artillery;
    return v;
}

std::shared_ptr<EquipmentBuffData> Item(const std::string& name, BuffRarity rarity) {
    auto item = std::make_shared<EquipmentBuffData>();
    item->buffName = name;
    item->buffRarity = rarity;
    return item;
}

Services::Services() {
    Engine::Runtime::Reset();
    Engine::RegisterEngineTypes();
    AssetBundleManager::ResetStatics();
    StoreCipherSettings::Reset();
    // A fixed platform keeps the results the same on whichever system the tests run.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
    std::filesystem::create_directories(dir / "halvorn_Data");
    // The paths are set before any service is added, so the services find the temporary folder
    // from their first moment.
    Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
    Engine::Paths::SetPersistentDataPath((dir / "player").string());
    Engine::Preferences::SetFilePath((dir / "player/prefs.json").string());
    Engine::Entity* root = Engine::Entity::Create("Services");
    // Modes load a map and then the garage; without this the first scene change would remove the
    // services and leave the public pointers dangling.
    Engine::DontDestroyOnLoad(root);
    vehicles = root->AddComponent<VehicleInfoManager>();
    maps = root->AddComponent<MapDataManager>();
    equipment = root->AddComponent<EquipmentBuffManager>();
    store = root->AddComponent<AchievementManager>();
    settings = root->AddComponent<CommonDataManager>();
    // The asset queue runs as in the game; with no bundles in the folder every request is answered with
    // nothing, as a failed bundle is.
    root->AddComponent<AssetLoader>()->Init();
    AddMap("garage", {});
}

Services::~Services() {
    // The services go first, while paths and platform are still set. The temporary folder is a
    // member and so outlives this whole body.
    Engine::Runtime::Reset();
    AssetBundleManager::ResetStatics();
    Engine::SceneManager::Reset();
    Engine::Paths::Reset();
    Engine::Platform::Reset();
}

void Services::Start() {
    Engine::Runtime::Frame(1.0f / 60.0f);
    // About 270 frames.
    Run(4.5f);
}

void Services::AddMap(const std::string& name, const MapPoints& points) {
    auto map = std::make_shared<MapData>();
    map->mapName = name;
    map->buildInfo.isBuiltIn = true;
    map->buildInfo.sceneName = "Test" + name;
    // The garage is a utility map, as in the content; the others are battle maps, whose navigation mesh is
    // baked when they are in.
    map->supportModes = {name == "garage" ? MapData::Mode::Utility : MapData::Mode::InfiniteMode};
    maps->mapDataList.push_back(map);
    const bool battleMap = name != "garage";
    // Points are captured by value, since the loader runs long after the caller's argument may be
    // gone.
    Engine::SceneManager::RegisterScene(map->buildInfo.sceneName, [points, battleMap](Engine::Scene& scene) {
        if (battleMap) {
            Engine::Entity* ground = Engine::Entity::Create("Ground", &scene);
            // The box is 1 m thick and centred at -0.5, so its top lies at height 0. It spans -300
            // to 300 in x and -100 to 500 in z; points outside that have no ground beneath them.
            ground->transform().SetPosition(Engine::Vector3(0.0f, -0.5f, 200.0f));
            ground->AddComponent<Engine::BoxCollider>()->size = Engine::Vector3(600.0f, 1.0f, 600.0f);
        }
        auto place = [&scene](const std::vector<Engine::Vector3>& at, const char* tag) {
            for (std::size_t i = 0; i < at.size(); ++i) {
                // The name gets a number, as in "TeamAStartPoint0", but the tag stays the same for
                // the whole team, so a search by tag finds all its points.
                Engine::Entity* e = Engine::Entity::Create(std::string(tag) + std::to_string(i), &scene);
                e->tag = tag;
                e->transform().SetPosition(at[i]);
            }
        };
        place(points.teamA, "TeamAStartPoint");
        place(points.teamB, "TeamBStartPoint");
        for (const Engine::Vector3& at : points.parked) {
            Engine::Entity* root = Engine::Entity::Create("Parked", &scene);
            root->transform().SetPosition(at);
            root->AddComponent<TankInitSystem>();
            Engine::Entity* hull = Engine::Entity::Create("Hull", &root->transform());
            // A 2 m high box centred 1 m up rests with its underside at the parked position.
            hull->transform().SetLocalPosition(Engine::Vector3(0.0f, 1.0f, 0.0f));
            hull->AddComponent<Engine::BoxCollider>()->size = Engine::Vector3(3.0f, 2.0f, 6.0f);
        }
        return true;
    });
}

void Services::Run(float seconds) {
    // Time is rounded up to whole frames: 0.02 s steps two frames, and zero steps none.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) Engine::Runtime::Frame(1.0f / 60.0f);
}

}  // namespace Halvorn::Core::BattleTest
