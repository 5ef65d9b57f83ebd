// The vehicle catalogue: repair and research costs, era and bot lists, duplicates, thumbnails and the shipped
// entries.
#include "foundation/catalogue/VehicleInfo.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "testing/engine/TestImage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <filesystem>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Checks vehicle entries on their own first, then the catalogue built from them. The catalogue
// tests make entries in memory with Vehicle, hand them to the fixture's Catalogue, which runs a
// frame so that the manager starts, and compare the resulting order through Names. The last two
// tests read the shipped content below SourceDir instead. The runtime, the data path and the
// research query are shared by the whole process, so the fixture sets them up afresh for its
// tests.
std::shared_ptr<VehicleInfo> Vehicle(const std::string& name, GameYearEnum year = GameYearEnum::WW2Middle) {
    auto v = std::make_shared<VehicleInfo>();
    v->vehicleName = name;
    v->vehicleYear = year;
    return v;
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<VehicleInfo>>& list) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(v->vehicleName);
    return out;
}

// The repository's content folder, found from this file's own path when the test runs outside ctest.
fs::path SourceDir() {
    // The environment variable wins over the path worked out from the source file.
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    // Three steps up: from the file to foundation/catalogue, to foundation, to the repository
    // root. Moving this file to another depth means changing the count.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Gives each catalogue test an empty runtime and a data folder of its own, so only pictures the
// test writes there can be found. Tests of the shipped content point the data path elsewhere after
// SetUp.
struct CatalogueTest : ::testing::Test {
    TestSupport::TempDir dir;
    void SetUp() override {
        Engine::Runtime::Reset();
        RegisterCatalogueTypes();
        Engine::Resources::SetDataPath((dir / "halvorn_Data").string());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        // The query is static; left in place it would answer IsResearched in later tests.
        VehicleInfo::researchedQuery = nullptr;
    }
    // A started catalogue holding the given entries.
    VehicleInfoManager* Catalogue(std::vector<std::shared_ptr<VehicleInfo>> list) {
        auto* m = Engine::Entity::Create("VehicleInfoManager")->AddComponent<VehicleInfoManager>();
        m->vehicleList = std::move(list);
        // The manager's Start runs in this frame, not in AddComponent, so the list has to be
        // filled before it; the sort would otherwise see an empty list.
        Engine::Runtime::Frame(1.0f / 60.0f);
        return m;
    }
};

}  // namespace

// Vehicle() sets just a name and an era, so the list tests lean on these defaults: an entry is an
// unlocked ground vehicle open to bots unless a test says otherwise.
TEST(VehicleInfo, NewEntryDefaults) {
    VehicleInfo v;
    EXPECT_EQ(v.vehicleName, "Default");
    EXPECT_EQ(v.rank, 1);
    EXPECT_TRUE(v.isUnlock);
    EXPECT_TRUE(v.isBotDirveable);
    EXPECT_EQ(v.vehicleYear, GameYearEnum::WW1);
    EXPECT_EQ(v.vehicleProduceYear, -1);
    EXPECT_EQ(v.type, VehicleInfo::Type::Ground);
}

// The ordinary rows fit 950 per rank plus the extra, doubled for network play: rank 3 with 100
// gives 2850 + 100 = 2950, then 5900. An extra of -1 is a marker and not a discount, since plain
// addition would give 2849. Rank 1 with -2000 would come to -1050 and is held at 0.
TEST(VehicleInfo, RepairCost) {
    struct Case {
        int rank, extra;
        int offline, network;
    } cases[] = {
        {3, 100, 2950, 5900},
        {3, -1, 0, 0},        // free repairs
        {1, -2000, 0, 0},     // never below nothing
        {5, 0, 4750, 9500},
        {2000000000, 0, INT_MAX, INT_MAX},  // absurd content saturates instead of wrapping
    };
    for (const Case& c : cases) {
        VehicleInfo v;
        v.rank = c.rank;
        v.extraRepairCost = c.extra;
        EXPECT_EQ(v.GetRepairCost(false), c.offline) << "rank " << c.rank << " extra " << c.extra;
        EXPECT_EQ(v.GetRepairCost(true), c.network) << "rank " << c.rank << " extra " << c.extra;
    }
}

// Walks one entry through its states in order, each step building on the fields set before it.
// While isRequireResearch is false the cost is 0 and the entry counts as researched, whatever
// extraResearchExp holds.
TEST(VehicleInfo, ResearchCostAndState) {
    VehicleInfo v;
    v.rank = 2;
    v.extraResearchExp = -500;
    EXPECT_EQ(v.GetResearchExp(), 0);  // needs no research
    EXPECT_TRUE(v.IsResearched());
    v.isRequireResearch = true;
    EXPECT_EQ(v.GetResearchExp(), 3700);
    // A negative extra does not lower the cost here: the result ends at the upper limit, not at 0.
    v.extraResearchExp = INT_MIN;  // |INT_MIN| must not overflow
    EXPECT_EQ(v.GetResearchExp(), INT_MAX);

    EXPECT_FALSE(v.IsResearched()) << "without the progress store nothing is researched";
    v.vehicleName = "Tiger I";
    // The query is asked by vehicle name, so the name has to be set before the answer can turn
    // true.
    VehicleInfo::researchedQuery = [](const std::string& name) { return name == "Tiger I"; };
    EXPECT_TRUE(v.IsResearched());
    // This test has no fixture to clear the static query, so it does so itself.
    VehicleInfo::researchedQuery = nullptr;
}

// Bit n of multipleYears stands for the era whose enum value is n. Here the bits are 8 + 16 = 24,
// so eras 3 and 4 match, while era 0, the entry's own vehicleYear, does not. Without
// allowMultipleYears the single year decides, and WW2Late matches at 3 alone.
TEST(VehicleInfo, ErasByBitsOrByYear) {
    VehicleInfo multi;
    multi.vehicleYear = GameYearEnum::WW1;  // ignored once the bits decide
    multi.allowMultipleYears = true;
    multi.multipleYears = (1 << 3) | (1 << 4);
    VehicleInfo single;
    single.vehicleYear = GameYearEnum::WW2Late;
    for (int e = 0; e <= 6; ++e) {
        auto era = static_cast<GameYearEnum>(e);
        EXPECT_EQ(multi.BelongsToYear(era), e == 3 || e == 4) << e;
        EXPECT_EQ(single.BelongsToYear(era), e == 3) << e;
    }
}

// A line-up finds the entry it was handed by value: a same-named entry of another count is another entry.
TEST(VehicleTemplate, EntriesAreEqualOnlyWhenNameAndCountAre) {
    using Entry = VehicleTemplate::VehicleData;
    // Covers a differing count, a differing name, a name that differs in letter case alone, and
    // two default entries, which are equal.
    struct Case {
        Entry a, b;
        bool same;
    } cases[] = {
        {{"T-26", 2}, {"T-26", 2}, true},
        {{"T-26", 2}, {"T-26", 3}, false},
        {{"T-26", 2}, {"BT-7", 2}, false},
        {{"T-26", 2}, {"t-26", 2}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.vehicleName + " x" + std::to_string(c.a.count) + " / " + c.b.vehicleName + " x" +
                     std::to_string(c.b.count));
        EXPECT_EQ(c.a == c.b, c.same);
        // Both operators are checked, so a change to one that leaves the other behind shows up.
        EXPECT_EQ(c.a != c.b, !c.same);
    }
    VehicleTemplate lineUp;
    lineUp.vehicleList = {{"T-26", 3}, {"T-26", 1}, {"BT-7", 1}};
    // A comparison by name alone would stop at index 0, the T-26 with count 3; the match on both
    // fields is at index 1.
    const auto found = std::find(lineUp.vehicleList.begin(), lineUp.vehicleList.end(), Entry{"T-26", 1});
    ASSERT_NE(found, lineUp.vehicleList.end());
    EXPECT_EQ(found - lineUp.vehicleList.begin(), 1);
}

// Enums are read from their numbers, so type 1 becomes Aviation. The mask 12 is 4 + 8, the bits of
// eras 2 and 3. A key the type does not have is skipped without failing the read, which lets a mod
// file carry extra keys.
TEST(VehicleInfo, ReadsModJsonWithEveryKey) {
    auto v = std::make_shared<VehicleInfo>();
    auto r = Engine::Json::FromJsonOverwrite(
        R"({"vehicleName":"Tiger I","rank":4,"vehicleYear":2,"allowMultipleYears":true,"multipleYears":12,)"
        R"("isExtraFile":true,"isRequireResearch":true,"extraResearchExp":500,"type":1,"unknownKey":3})",
        *v);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(v->vehicleName, "Tiger I");
    EXPECT_EQ(v->multipleYears, 12);
    EXPECT_EQ(v->type, VehicleInfo::Type::Aviation);
    EXPECT_TRUE(v->isUnlock) << "missing keys keep their defaults";
    const std::string json = Engine::Json::ToJson(*v);
    // rfind with start position 0 can match at the very beginning alone, so this is a "starts
    // with" test. It pins the order of the written keys and shows that values still at their
    // default, such as isUnlock, are written too.
    EXPECT_EQ(json.rfind("{\"vehicleName\":\"Tiger I\",\"rank\":4,\"isUnlock\":true,\"isBotDirveable\":true,", 0), 0u)
        << json;
}

// A1 and A2 share an era, as do M1 and M2, and each pair is given with other entries between or
// around it. A sort that is not stable could swap the members of a pair.
TEST_F(CatalogueTest, StartSortsByEraKeepingTheOrderWithinAnEra) {
    auto* m = Catalogue({Vehicle("C", GameYearEnum::ColdWar), Vehicle("A1", GameYearEnum::WW1),
                         Vehicle("M1", GameYearEnum::WW2Middle), Vehicle("A2", GameYearEnum::WW1),
                         Vehicle("M2", GameYearEnum::WW2Middle)});
    EXPECT_EQ(VehicleInfoManager::Instance, m);
    EXPECT_EQ(Names(m->vehicleList), (std::vector<std::string>{"A1", "A2", "M1", "M2", "C"}));
}

// Each special entry differs from the plain Tank in one respect, so a wrong list points to the
// filter responsible.
TEST_F(CatalogueTest, ListsForPlayersAndBots) {
    auto locked = Vehicle("Locked");
    locked->isUnlock = false;
    auto plane = Vehicle("Plane");
    plane->type = VehicleInfo::Type::Aviation;
    auto noBots = Vehicle("NoBots");
    noBots->isBotDirveable = false;
    auto multi = Vehicle("Multi", GameYearEnum::WW1);
    multi->allowMultipleYears = true;
    multi->multipleYears = 1 << static_cast<int>(GameYearEnum::WW2Middle);
    auto* m = Catalogue({Vehicle("Tank"), locked, plane, noBots, multi, Vehicle("Later", GameYearEnum::ColdWar)});

    // Multi sorts first by its vehicleYear, but is listed by its era bits.
    EXPECT_EQ(Names(m->GetVehicleList(GameYearEnum::WW2Middle, false)),
              (std::vector<std::string>{"Multi", "Tank", "Plane", "NoBots"}));
    // Plane drops out for its type even though isBotDirveable is still true; NoBots drops out for
    // the flag.
    EXPECT_EQ(Names(m->GetVehicleList(GameYearEnum::WW2Middle, true)), (std::vector<std::string>{"Multi", "Tank"}));
    // Multi has WW1 as its vehicleYear, yet its bits name WW2Middle alone, so the WW1 list is
    // empty.
    EXPECT_TRUE(m->GetVehicleList(GameYearEnum::WW1, false).empty());
    EXPECT_TRUE(m->GetVehicleList(GameYearEnum::FutureWar, false).empty());
    EXPECT_EQ(Names(m->GetAllVehicleList()),
              (std::vector<std::string>{"Multi", "Tank", "Plane", "NoBots", "Later"}));
}

TEST_F(CatalogueTest, LookUpIsExactAndTheFirstOfANameWins) {
    auto* m = Catalogue({Vehicle("Tiger I")});
    auto first = m->GetVehicleInfo("Tiger I");
    ASSERT_TRUE(first);
    auto mod = Vehicle("Tiger I");
    mod->isExtraFile = true;
    m->AddVehicle(mod);
    m->AddVehicle(Vehicle("Tiger II"));
    m->AddVehicle(nullptr);
    EXPECT_EQ(m->vehicleList.size(), 2u);
    // Comparing shared pointers compares addresses, so this proves the original object is still
    // listed and not an equal-named replacement.
    EXPECT_EQ(m->GetVehicleInfo("Tiger I"), first);
    EXPECT_EQ(m->vehicleList.back()->vehicleName, "Tiger II") << "mod entries follow the content entries";
    EXPECT_EQ(m->GetVehicleInfo("tiger i"), nullptr);
    EXPECT_EQ(m->GetVehicleInfo("Panther"), nullptr);
}

// One entry for each way through LoadVehicleSprite. The pictures have different sizes, 4 x 2 and 8
// x 6, so the size tells which source was used.
TEST_F(CatalogueTest, ThumbnailsAlwaysAnswer) {
    TestSupport::WriteFile(dir / "halvorn_Data/Resources/UI/VehicleImage/Tiger I.png", TestImage::Png(4, 2, 200, 0, 0));
    auto content = Vehicle("Tiger I");
    auto contentNoPicture = Vehicle("Panther");
    auto modPng = Vehicle("Mod A");
    modPng->isExtraFile = true;
    modPng->thumbnailBase64 = Engine::Crypto::Base64Encode(TestImage::Png(8, 6, 0, 200, 0));
    auto modBroken = Vehicle("Mod B");
    modBroken->isExtraFile = true;
    // Valid Base64 whose content is no image: decoding succeeds and building the texture fails.
    // Mod C below fails one step earlier, at the Base64 itself.
    modBroken->thumbnailBase64 = Engine::Crypto::Base64Encode("not a picture");
    auto modNotBase64 = Vehicle("Mod C");
    modNotBase64->isExtraFile = true;
    modNotBase64->thumbnailBase64 = "%%%";
    auto modOwn = Vehicle("Mod D");
    modOwn->isExtraFile = true;
    modOwn->thumbnail = std::make_shared<Engine::Sprite>();
    auto modNone = Vehicle("Mod E");
    modNone->isExtraFile = true;
    auto* m = Catalogue({content, contentNoPicture, modPng, modBroken, modNotBase64, modOwn, modNone});

    struct Case {
        const char* name;
        bool picture;
        int width, height;
    } cases[] = {{"Tiger I", true, 4, 2}, {"Panther", false, 0, 0}, {"Mod A", true, 8, 6}, {"Mod B", false, 0, 0},
                 {"Mod C", false, 0, 0},  {"Mod D", true, 0, 0},   {"Mod E", false, 0, 0}, {"Unknown", false, 0, 0}};
    for (const Case& c : cases) {
        // A new capture for each case, so the warning for Mod B cannot satisfy the check for Mod
        // C.
        TestSupport::LogCapture log;
        int calls = 0;
        std::shared_ptr<Engine::Sprite> got;
        m->LoadVehicleSprite(c.name, [&](std::shared_ptr<Engine::Sprite> s) {
            ++calls;
            got = std::move(s);
        });
        // No frame runs between the request and this check, so the callback has to come before
        // LoadVehicleSprite returns, and exactly once.
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(static_cast<bool>(got), c.picture) << c.name;
        // A width of 0 in the table skips the size checks: Mod D's sprite is default-made and has
        // no picture dimensions to compare.
        if (got && c.width) {
            ASSERT_TRUE(got->texture) << c.name;
            EXPECT_EQ(got->texture->width, c.width) << c.name;
            EXPECT_EQ(got->rect.height, static_cast<float>(c.height)) << c.name;
            EXPECT_EQ(got->pivot, Engine::Vector2(0.5f, 0.5f)) << c.name;
        }
        if (std::string(c.name) == "Mod B" || std::string(c.name) == "Mod C") {
            EXPECT_TRUE(log.Contains("thumbnailBase64 cannot be shown")) << c.name;
        }
    }
    // The loop shows merely that Mod D yields some sprite; this compares it with the entry's own
    // object.
    std::shared_ptr<Engine::Sprite> own;
    m->LoadVehicleSprite("Mod D", [&](std::shared_ptr<Engine::Sprite> s) { own = std::move(s); });
    EXPECT_EQ(own, modOwn->thumbnail) << "a mod entry's own thumbnail is handed over as it is";
}

// The shipped entries read cleanly and cover the rules the game relies on.
TEST_F(CatalogueTest, ShippedEntriesLoad) {
    // Replaces the temporary data folder from SetUp, and has to come before the first Load.
    Engine::Resources::SetDataPath((SourceDir() / "content/halvorn_Data").string());
    std::vector<std::shared_ptr<VehicleInfo>> list;
    TestSupport::LogCapture log;
    for (const auto& f : fs::directory_iterator(SourceDir() / "content/halvorn_Data/Resources/Catalogue/Vehicles")) {
        // The stem drops the folder and the extension, because resources are loaded by a name
        // without one.
        auto v = Engine::Resources::Load<VehicleInfo>("Catalogue/Vehicles/" + f.path().stem().string());
        ASSERT_TRUE(v) << f.path();
        list.push_back(v);
    }
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    auto* m = Catalogue(list);
    std::set<GameYearEnum> eras;
    std::set<int> ranks;
    for (const auto& v : m->vehicleList) {
        eras.insert(v->vehicleYear);
        ranks.insert(v->rank);
        // A look-up returns the first entry of a name, so with a duplicate the later entry would
        // get the earlier one back and fail here.
        EXPECT_EQ(m->GetVehicleInfo(v->vehicleName), v) << "names are unique: " << v->vehicleName;
    }
    EXPECT_GE(eras.size(), 5u);
    EXPECT_GE(ranks.size(), 5u);
    EXPECT_FALSE(m->GetVehicleList(GameYearEnum::WW2Middle, true).empty());
}

// The service set the game starts with carries both catalogues with every shipped entry.
TEST_F(CatalogueTest, TheServiceSetCarriesTheShippedCatalogues) {
    Engine::Resources::SetDataPath((SourceDir() / "content/halvorn_Data").string());
    auto services = Engine::Resources::Load<Engine::EntityTemplate>("RuntimeSupport");
    ASSERT_TRUE(services);
    // These point into the loaded template's list of children, so services has to stay alive while
    // they are used.
    const Engine::EntityNode* vehicles = nullptr;
    const Engine::EntityNode* maps = nullptr;
    for (const auto& child : services->root.children) {
        if (child.name == "VehicleInfoManager") vehicles = &child;
        if (child.name == "MapDataManager") maps = &child;
    }
    ASSERT_TRUE(vehicles && maps);
    // Built on their own, as the start-up builds them inside the whole set.
    auto build = [&](const Engine::EntityNode& node) {
        // The child becomes the root of a template of its own but keeps the asset list of the
        // whole set.
        auto t = std::make_shared<Engine::EntityTemplate>();
        t->root = node;
        t->assets = services->assets;
        return t->Instantiate();
    };
    TestSupport::LogCapture log;
    Engine::Entity* v = build(*vehicles);
    Engine::Entity* m = build(*maps);
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    // Has to stop the test on failure, as the next check reads through Instance.
    ASSERT_EQ(VehicleInfoManager::Instance, v->GetComponent<VehicleInfoManager>());
    // Counts the files in the folder, so a shipped entry added without listing it in the service
    // set fails here. An entry that does not resolve fails too, since Start removes null entries
    // and the list comes out shorter.
    EXPECT_EQ(VehicleInfoManager::Instance->vehicleList.size(),
              static_cast<std::size_t>(std::distance(
                  fs::directory_iterator(SourceDir() / "content/halvorn_Data/Resources/Catalogue/Vehicles"),
                  fs::directory_iterator())));
    auto* mapCatalogue = m->GetComponent<MapDataManager>();
    ASSERT_NE(mapCatalogue, nullptr);
    for (const char* name : {"garage", "Tutorial", "Riverside", "Harbour"})
        EXPECT_NE(mapCatalogue->GetMapData(name), nullptr) << name;
    EXPECT_TRUE(mapCatalogue->GetMapData("Harbour")->buildInfo.isCooked);
}
