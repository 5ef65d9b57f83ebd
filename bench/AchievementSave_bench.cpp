// Cost of one progress-store save for a well-played record (200 vehicles, 500 endless-battle results): the
// whole write step (JSON, DES, Base64, atomic replacing write with flush), and the text part alone.
#include "engine/platform/Paths.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"
#include "foundation/stores/AchievementManager.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace Halvorn::Core;

namespace {

// Times a full save through WriteStorage and, separately, its in-memory steps, so comparing the
// two shows roughly what the file work costs. MakeRecord builds the same record on every call, and
// SaveFixture places it in a store under a temporary folder. Each benchmark constructs its fixture
// before the timed loop, which keeps the setup out of the figures.
AchievementData MakeRecord() {
    AchievementData d;
    d.guid = AchievementManager::BuildIdentifier;
    d.version = "2020.3p2";
    d.sentDefaultEquipment = true;
    d.coin = 1234567;
    d.gold = 890;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Vehicle_" + std::to_string(i);
        d.camoDataList.push_back({name, "Spring Leaf", "undefined", "Winter Wash"});
        d.vehicleExpList.push_back({name, 1000 + i * 37});
        if (i % 2 == 0) d.researchedVehicleList.push_back(name);
        // Every third vehicle, 67 of the 200, has its item fitted; the others carry "undefined".
        d.equipmentStorageDataList.push_back({"Spall Liner", i % 3 == 0 ? name : "undefined"});
        VehicleDecalPlacementData decals;
        decals.vehicleName = name;
        // Every vehicle gets a placement entry, but only 50 hold a decal, so empty lists are
        // written too.
        if (i % 4 == 0)
            decals.vehicleDecals.push_back({1, "User Customize", 2, {0, 0, 1}, {0.5f, 1.2f, -0.3f}, {1, 1, 1}, 15});
        d.vehicleDecalPlacementDataList.push_back(decals);
    }
    for (int i = 0; i < 500; ++i) {
        InfiniteBattleResult r;
        // Names wrap after 200: vehicles 0 to 99 get three results each, 100 to 199 get two.
        r.vehicleName = "Vehicle_" + std::to_string(i % 200);
        r.damage = 800 + i;
        r.blockDamage = 120 + i % 50;
        r.destroyCount = i % 6;
        // The minutes run from 10 to 59, so they need no zero padding.
        r.startDate = "2024-05-01 10:" + std::to_string(10 + i % 50) + ":00";
        r.usedSeconds = 60 + i % 600;
        d.infiniteBattleResultList.push_back(r);
    }
    d.rewardStorage.achievedDailyReward = {1, 7, 14};
    d.rewardStorage.lastTimestamp = 1714557600123.0;
    d.rewardStorage.lastingDays = 21;
    return d;
}

struct SaveFixture {
    TestSupport::TempDir dir;
    AchievementManager* store = nullptr;
    SaveFixture() {
        Engine::Runtime::Reset();
        std::filesystem::create_directories(dir / "halvorn_Data");
        std::filesystem::create_directories(dir / "saves");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        store = Engine::Entity::Create("AchievementManager")->AddComponent<AchievementManager>();
        // Assigned after AddComponent, so it replaces any record the store set up while being
        // created.
        store->achievementData = MakeRecord();
    }
    // This body runs before dir is destroyed, so the runtime is reset while the folder still
    // exists.
    ~SaveFixture() {
        Engine::Runtime::Reset();
        Engine::Paths::Reset();
    }
};

void BM_AchievementSave(benchmark::State& state) {
    SaveFixture f;
    for (auto _ : state) {
        if (!f.store->WriteStorage()) state.SkipWithError("the save failed");
    }
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(f.dir / "saves" / "achievements.json"));
}
// Wall time is used because waiting for the disk takes little CPU time and would otherwise hardly
// count.
BENCHMARK(BM_AchievementSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save without the disk: JSON text, DES and Base64.
void BM_AchievementSaveText(benchmark::State& state) {
    SaveFixture f;
    for (auto _ : state) {
        std::string cipher = f.store->encrypter.DesEncrypt(Engine::Json::ToJson(f.store->achievementData),
                                                           f.store->encypterKey);
        benchmark::DoNotOptimize(cipher);
    }
}
BENCHMARK(BM_AchievementSaveText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
