// Vehicle content refused at load: every bad index or count names its field, the record is not made, and a bad
// data asset in a real bundle reaches the assembly as "no asset" without stopping the asset queue.
#include "vehicles/assembly/VehicleDataValidator.h"

#include "engine/assets/BundlePacker.h"
#include "engine/assets/DataAsset.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/JsonResolver.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"

#include "testing/foundation/AssetQueueTestFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>

using namespace Halvorn::Core;
using OJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Looks assets up by name in a plain map. A name the map lacks gives a null pointer, not an error,
// so it is left to the record's checks to refuse the reference; the case that swaps a shell for
// "APCR" depends on this.
struct NameResolver : Engine::JsonResolver {
    std::map<std::string, Engine::AssetPtr> assets;
    Engine::AssetPtr ResolveAsset(const std::string& name) override {
        auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second;
    }
    Engine::Object* ResolveObject(const std::string&) override { return nullptr; }
};

// The shells, wheel, track and hook assets the records below name.
NameResolver ContentAssets() {
    // The assets are built directly and do not pass through DataAssetRegistry::Create, so their
    // fields are set by hand. Both shells share one effect object.
    NameResolver r;
    auto vfx = std::make_shared<BulletVFX>();
    for (const char* name : {"AP", "HE"}) {
        auto shell = std::make_shared<PenetrateBullet>();
        shell->name = name;
        shell->bulletVFX = vfx;
        r.assets[name] = shell;
    }
    r.assets["Wheel"] = std::make_shared<Engine::EntityTemplate>();
    auto twin = std::make_shared<TwinFireActionData>();
    // Gun ids count the main gun as 0 and MultiFireSystemData[i] as i + 1. With the one extra gun
    // of GoodVehicle the ids are 0 and 1, so 1 is a proper twin for the main gun, but is the gun
    // itself when hooked to MultiFireSystemData[0].
    twin->twinTurretID = 1;
    r.assets["Twin"] = twin;
    auto self = std::make_shared<TwinFireActionData>();
    // The id keeps its default here. The case that hooks this asset to the main gun expects that
    // default to be refused as the main gun itself.
    r.assets["TwinSelf"] = self;
    auto far = std::make_shared<TwinFireActionData>();
    // One past the last id when there is a single extra gun. Adding a second extra gun to
    // GoodVehicle would make this id valid and break the case that uses it.
    far->twinTurretID = 2;
    r.assets["TwinFar"] = far;
    return r;
}

// A data asset that loads: a two-kind main gun and one extra gun.
OJson GoodVehicle() {
    // Returned by value, so each caller can edit its own copy. The names "Wheel", "AP" and "HE"
    // must exist in whatever resolves the record: ContentAssets in the direct tests, the packed
    // assets in the bundle test.
    return OJson::parse(R"({
        "PTCParameter": {"TankWheelCollider": "Wheel", "isWheelVehicle": true,
                         "steerableWheels": [{"wheels": ["FL", "FR"], "steerData": {"isSteerable": true}}]},
        "TFParameter": {"ReloadTime": 3, "bulletData": ["AP", "HE"]},
        "MultiFireSystemData": [{"tankFireParameter": {"AmmoCount": 500, "bulletData": ["AP"]}}],
        "PSParameter": {"Health": 600, "nationType": 1, "vehicleType": 0}
    })");
}

// Reset runs before registration, so the vehicle types are registered in the runtime the test goes
// on to use. Create finds a type by its string name and therefore needs this call first.
void RegisterTypes() {
    Engine::Runtime::Reset();
    RegisterVehiclesTypes();
}


}  // namespace

// The baseline for the table of refused records below. Each of those is one change away from this
// record, so a refusal there says something about the change only while this one loads.
TEST(VehicleDataValidator, TheGoodRecordLoads) {
    RegisterTypes();
    NameResolver assets = ContentAssets();
    std::string error;
    auto record = Engine::DataAssetRegistry::Create("VehicleTextData", GoodVehicle().dump(), &assets, error);
    // Fatal on failure, because the next line dereferences the record.
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(std::static_pointer_cast<VehicleTextData>(record)->MultiFireSystemData.size(), 1u);
}

// Each case edits the JSON, not a finished record, so parsing, reference lookup and the range
// checks are all exercised through the same Create call. That is how a number given as text or a
// missing asset can share the table with a bad count.
TEST(VehicleDataValidator, BadIndicesAndCountsAreRefusedNamingTheField) {
    RegisterTypes();
    struct Case {
        const char* what;
        std::function<void(OJson&)> change;
        const char* field;
    };
    const Case cases[] = {
        {"no ammunition kind", [](OJson& j) { j["TFParameter"]["bulletData"] = OJson::array(); },
         "TFParameter.bulletData"},
        {"four ammunition kinds",
         [](OJson& j) {
             // Both ends of the count are tried: no kinds and four kinds are refused, while the
             // good record passes with two on the main gun and one on the extra gun.
             j["TFParameter"]["bulletData"] = {"AP", "HE", "AP", "HE"};
         },
         "TFParameter.bulletData"},
        {"an empty kind", [](OJson& j) { j["TFParameter"]["bulletData"][1] = nullptr; }, "TFParameter.bulletData[1]"},
        {"a kind the bundle lacks", [](OJson& j) { j["TFParameter"]["bulletData"][0] = "APCR"; },
         "TFParameter.bulletData[0]"},
        {"drum times short of its slots",
         [](OJson& j) {
             j["TFParameter"]["fireState"] = 2;
             // The number of slots comes from reloadState. Here it has three entries against two
             // reload times, so the error is reported on reloadTime. The next case sets fireState
             // 2 with no drum at all, and then it is reloadState that is named.
             j["TFParameter"]["drumFire"] = {{"reloadTime", {3.0, 3.0}}, {"reloadState", {true, true, true}}};
         },
         "TFParameter.drumFire.reloadTime"},
        {"a drum without slots", [](OJson& j) { j["TFParameter"]["fireState"] = 2; },
         "TFParameter.drumFire.reloadState"},
        {"an empty magazine",
         [](OJson& j) {
             j["TFParameter"]["fireState"] = 1;
             j["TFParameter"]["advanceFireClass"] = {{"MaxSmallAmmo", 0}};
         },
         "TFParameter.advanceFireClass.MaxSmallAmmo"},
        {"more shells left than the magazine holds",
         [](OJson& j) {
             j["TFParameter"]["fireState"] = 1;
             // One more than fits: 6 shells left in a magazine of 5.
             j["TFParameter"]["advanceFireClass"] = {{"MaxSmallAmmo", 5}, {"SmallAmmoLeft", 6}};
         },
         "TFParameter.advanceFireClass.SmallAmmoLeft"},
        {"a salvo of no shells",
         [](OJson& j) {
             j["TFParameter"]["hasSlot"] = true;
             // A slotCount of 0 is tested together with hasSlot, since the salvo is what gives the
             // count its meaning.
             j["TFParameter"]["slotCount"] = 0;
         },
         "TFParameter.slotCount"},
        {"a twin gun past the last gun", [](OJson& j) { j["TFParameter"]["fireActionData"] = "TwinFar"; },
         "TFParameter.fireActionData.twinTurretID"},
        {"a twin gun that is the hooked gun", [](OJson& j) { j["TFParameter"]["fireActionData"] = "TwinSelf"; },
         "TFParameter.fireActionData.twinTurretID"},
        {"an extra gun twinned with itself",
         [](OJson& j) { j["MultiFireSystemData"][0]["tankFireParameter"]["fireActionData"] = "Twin"; },
         "MultiFireSystemData[0].tankFireParameter.fireActionData.twinTurretID"},
        {"an extra gun's drum",
         [](OJson& j) {
             // Extra guns go through the same drum check as the main gun, with the entry's index
             // in the path. Two slots with one reload time are named under MultiFireSystemData[0].
             j["MultiFireSystemData"][0]["tankFireParameter"]["fireState"] = 2;
             j["MultiFireSystemData"][0]["tankFireParameter"]["drumFire"] = {{"reloadTime", {1.0}},
                                                                             {"reloadState", {true, true}}};
         },
         "MultiFireSystemData[0].tankFireParameter.drumFire.reloadTime"},
        {"an extra gun without rounds",
         [](OJson& j) { j["MultiFireSystemData"][0]["tankFireParameter"]["AmmoCount"] = -1; },
         "MultiFireSystemData[0].tankFireParameter.AmmoCount"},
        {"a fire state past Drum", [](OJson& j) { j["TFParameter"]["fireState"] = 3; }, "TFParameter.fireState"},
        {"a custom muzzle without its effect", [](OJson& j) { j["TFParameter"]["muzzleFire"] = 4; },
         "TFParameter.overrideMuzzleFire"},
        {"a wheel axis past Z", [](OJson& j) { j["PTCParameter"]["wheelRotateAxis"] = 3; },
         "PTCParameter.wheelRotateAxis"},
        {"no wheel template", [](OJson& j) { j["PTCParameter"].erase("TankWheelCollider"); },
         "PTCParameter.TankWheelCollider"},
        {"a steerable wheel without a name",
         [](OJson& j) { j["PTCParameter"]["steerableWheels"][0]["wheels"][1] = ""; },
         "PTCParameter.steerableWheels[0].wheels[1]"},
        {"one wheel steered twice", [](OJson& j) { j["PTCParameter"]["steerableWheels"][0]["wheels"][1] = "FL"; },
         "PTCParameter.steerableWheels[0].wheels[1]"},
        {"a vehicle class past Wheels", [](OJson& j) { j["PSParameter"]["vehicleType"] = 8; },
         "PSParameter.vehicleType"},
        {"a nation past SW", [](OJson& j) { j["PSParameter"]["nationType"] = 9; }, "PSParameter.nationType"},
        {"no hit points", [](OJson& j) { j["PSParameter"]["Health"] = 0; }, "PSParameter.Health"},
        {"a custom death effect without its template",
         [](OJson& j) { j["PSParameter"]["isCustomExplodeParticle"] = true; }, "PSParameter.customExplodeParticle"},
        {"a number given as text", [](OJson& j) { j["PTCParameter"]["maxSpeed"] = "fast"; }, "PTCParameter.maxSpeed"},
    };
    // One resolver serves the whole table because the cases change only their JSON and leave the
    // assets alone.
    NameResolver assets = ContentAssets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps one case's change from reaching the next.
        OJson j = GoodVehicle();
        c.change(j);
        std::string error;
        EXPECT_FALSE(Engine::DataAssetRegistry::Create("VehicleTextData", j.dump(), &assets, error));
        // The message can hold several problems, so this searches for a part of it. The closing
        // quote makes the path exact: "TFParameter.bulletData" is not satisfied by an error on
        // "TFParameter.bulletData[1]".
        EXPECT_NE(error.find(std::string("field '") + c.field + "'"), std::string::npos) << error;
    }
}

// These records are checked without a vehicle around them, so only limits they can know themselves
// apply. A twinTurretID of 2 loads here, though the same id is refused in a vehicle with one extra
// gun; a negative id is refused already at this stage.
TEST(VehicleDataValidator, TrackShellAndHookRecordsAreCheckedOnTheirOwn) {
    RegisterTypes();
    NameResolver assets;
    assets.assets["Link"] = std::make_shared<Engine::EntityTemplate>();
    assets.assets["Fx"] = std::make_shared<BulletVFX>();
    struct Case {
        const char* type;
        const char* json;
        const char* field;  // nullptr: loads
    };
    // Four nodes at the corners of a square with sides of 1. The fragment has no braces or leading
    // comma, so each string below supplies its own opening and closing.
    const char* square =
        R"("RelativeBones":[{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":1},{"x":0,"y":1,"z":1},{"x":0,"y":1,"z":0}])";
    // Node 4 is accepted with four RelativeBones, so SpringNode counts nodes from 1, not 0. The
    // two bad lists below step just outside that range with 0 and 5.
    const std::string goodTrack = std::string(R"({"TrackMesh":"Link","SpringNode":[3,4],)") + square + "}";
    const std::string noSpacing = std::string(R"({"TrackMesh":"Link","TrackDistance":0,)") + square + "}";
    const std::string nodeZero = std::string(R"({"TrackMesh":"Link","SpringNode":[0],)") + square + "}";
    // The index in the error is the position in the SpringNode list, counted from 0, and not the
    // node number: in [2,5] the bad value 5 is at SpringNode[1].
    const std::string nodePast = std::string(R"({"TrackMesh":"Link","SpringNode":[2,5],)") + square + "}";
    const std::string noLink = std::string("{") + square + "}";
    // The table keeps raw pointers from c_str(), so the strings above must stay alive and
    // unchanged until the loop ends. Building one inside the table as a temporary would leave a
    // dangling pointer.
    const Case cases[] = {
        {"VehicleTrackData", goodTrack.c_str(), nullptr},
        {"VehicleTrackData", noSpacing.c_str(), "TrackDistance"},
        {"VehicleTrackData", nodeZero.c_str(), "SpringNode[0]"},
        {"VehicleTrackData", nodePast.c_str(), "SpringNode[1]"},
        {"VehicleTrackData", noLink.c_str(), "TrackMesh"},
        {"VehicleTrackData", R"({"TrackMesh":"Link","RelativeBones":[{"x":0,"y":0,"z":0}]})", "RelativeBones"},
        // Two nodes a kilometre apart at the default spacing would make thousands of links.
        {"VehicleTrackData", R"({"TrackMesh":"Link","RelativeBones":[{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":1000}]})",
         "RelativeBones"},
        {"PenetrateBullet", R"({"bulletVFX":"Fx","penetration":120,"damage":200})", nullptr},
        {"PenetrateBullet", R"({"penetration":120})", "bulletVFX"},
        {"HEATBullet", R"({"bulletVFX":"Fx","velocity":0})", "velocity"},
        {"ExplosionBullet", R"({"bulletVFX":"Fx","ExplosionRange":5000})", "ExplosionRange"},
        {"Bomb", R"({"bulletVFX":"Fx","caliber":-5})", "caliber"},
        {"ATGMBullet", R"({"bulletVFX":"Fx","caliber":40000})", "caliber"},
        {"TwinFireActionData", R"({"twinFireDelay":0.1,"twinTurretID":2})", nullptr},
        {"TwinFireActionData", R"({"twinFireDelay":-1})", "twinFireDelay"},
        {"TwinFireActionData", R"({"twinTurretID":-1})", "twinTurretID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.json);
        std::string error;
        auto record = Engine::DataAssetRegistry::Create(c.type, c.json, &assets, error);
        // Records expected to load show that the limits do not refuse ordinary values; the refusal
        // checks below do not apply to them.
        if (!c.field) {
            EXPECT_TRUE(record) << error;
            continue;
        }
        EXPECT_FALSE(record);
        EXPECT_NE(error.find(std::string("field '") + c.field + "'"), std::string::npos) << error;
    }
}

namespace {

// A hand-made model with every point the assembly wires, three road wheels a side, one extra gun and two
// steerable wheels beside the dynamics root.
struct ModelTest : ::testing::Test {
    VehicleComponentsReferenceManager* refs = nullptr;
    // SetUp writes only three parts of this: MultiFireSystemData, the main gun's fireActionData
    // and steerableWheels. Other fields keep their values when SetUp is run again within one test.
    VehicleTextData data;
    Engine::Entity* root = nullptr;

    // The parent must not be null, as its transform is taken at once. Names matter for the
    // steerable wheels, which are matched by name.
    Engine::Entity* Child(const std::string& name, Engine::Entity* parent) {
        return Engine::Entity::Create(name, &parent->transform());
    }
    void SetUp() override {
        RegisterTypes();
        root = Engine::Entity::Create("Model");
        refs = root->AddComponent<VehicleComponentsReferenceManager>();
        // The target needs a parent of its own, hence the extra Pivot entity; a target detached
        // from its parent is refused.
        refs->MainCameraFollowTarget = Child("Target", Child("Pivot", root));
        refs->BotPoint = Child("BotPoint", root);
        refs->VehicleDynamics = Child("VehicleDynamics", root);
        refs->CenterOfGravity = Child("CenterOfGravity", root);
        Engine::Entity* turret = Child("Turret", root);
        refs->TurretGameObject = turret;
        refs->GunGameObject = Child("Gun", turret);
        refs->GunDymGameObject = Child("Dym", refs->GunGameObject);
        refs->FFPoint = Child("FFPoint", refs->GunDymGameObject);
        refs->EffectStart = Child("EffectStart", refs->GunDymGameObject);
        refs->FireForceFeedbackPoint = Child("Recoil", turret);
        refs->EngineSmoke = Child("EngineSmoke", root);
        refs->EngineSound = Child("EngineSound", root);
        // Three a side is the least that passes, so removing a single wheel is enough to fail the
        // check.
        for (int i = 0; i < 3; ++i) {
            refs->LeftWheels.emplace_back(Child("L" + std::to_string(i), root));
            refs->RightWheels.emplace_back(Child("R" + std::to_string(i), root));
        }
        // The steerable wheels are named in the data and are not entries of LeftWheels or
        // RightWheels. Renaming one in the data to "RR", which no entity has, makes it fail.
        Child("FL", root);
        Child("FR", root);
        Engine::Entity* mg = Child("MG", turret);
        FireSystemTransform t;
        t.turret = mg;
        t.gun = Child("Gun", mg);
        t.dym = Child("Dym", t.gun);
        t.ffPoint = Child("FFPoint", t.dym);
        t.fireEffectPoint = Child("EffectStart", t.dym);
        // The model's extra guns and the parameter entries in data must agree: one entry here and
        // one in MultiFireSystemData.
        refs->mutiTurretTrans = {t};

        data.MultiFireSystemData.resize(1);
        auto twin = std::make_shared<TwinFireActionData>();
        // Id 1 is the gun at mutiTurretTrans[0]. With that list emptied the model has only gun 0,
        // and the twin id is the field reported.
        twin->twinTurretID = 1;
        data.TFParameter.fireActionData = twin;
        data.PTCParameter.steerableWheels = {{{"FL", "FR"}, {}}};
    }
    void TearDown() override { Engine::Runtime::Reset(); }
};

}  // namespace

TEST_F(ModelTest, AModelWithEveryPointPasses) { EXPECT_EQ(VehicleDataValidator::CheckModel(data, *refs), ""); }

TEST_F(ModelTest, MissingPointsShortWheelListsAndTooFewGunsAreNamed) {
    struct Case {
        const char* what;
        // The change takes the fixture, not the objects in it, because refs points to a new
        // component each time the model is rebuilt.
        std::function<void(ModelTest&)> change;
        const char* field;
    };
    const Case cases[] = {
        {"no muzzle", [](ModelTest& t) { t.refs->FFPoint = nullptr; }, "VehicleComponentsReferenceManager.FFPoint"},
        {"a camera target without a pivot",
         [](ModelTest& t) { t.refs->MainCameraFollowTarget->transform().SetParent(nullptr); },
         "VehicleComponentsReferenceManager.MainCameraFollowTarget"},
        {"two road wheels on the left", [](ModelTest& t) { t.refs->LeftWheels.pop_back(); },
         "VehicleComponentsReferenceManager.LeftWheels"},
        {"a wheel entry naming nothing", [](ModelTest& t) { t.refs->RightWheels[1] = nullptr; },
         "VehicleComponentsReferenceManager.RightWheels[1]"},
        {"an extra gun without parameters", [](ModelTest& t) { t.data.MultiFireSystemData.clear(); },
         "VehicleComponentsReferenceManager.mutiTurretTrans"},
        {"an extra gun without its barrel", [](ModelTest& t) { t.refs->mutiTurretTrans[0].dym = nullptr; },
         "VehicleComponentsReferenceManager.mutiTurretTrans[0].dym"},
        {"a twin gun the model does not have", [](ModelTest& t) { t.refs->mutiTurretTrans.clear(); },
         "TFParameter.fireActionData.twinTurretID"},
        {"a steerable wheel the model does not have",
         [](ModelTest& t) { t.data.PTCParameter.steerableWheels[0].wheels[1] = "RR"; },
         "PTCParameter.steerableWheels[0].wheels[1]"},
        {"fewer track nodes than road wheels",
         [](ModelTest& t) {
             auto track = std::make_shared<VehicleTrackData>();
             // Two nodes against three road wheels a side. SetUp does not clear TrackData, so this
             // value would carry over into a case placed after this one; being last, it affects no
             // other.
             track->RelativeBones.resize(2);
             t.data.PTCParameter.TrackData = track;
         },
         "PTCParameter.TrackData.RelativeBones"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp once and will run TearDown after the body.
        // Calling both by hand, in this order, replaces the model a former case altered, and the
        // framework's own TearDown then clears the last one.
        TearDown();
        SetUp();
        c.change(*this);
        const std::string problems = VehicleDataValidator::CheckModel(data, *refs);
        EXPECT_NE(problems.find(std::string("field '") + c.field + "'"), std::string::npos) << problems;
    }
}

namespace {

struct DataBundleTest : AssetQueueTestFixture {
    void SetUp() override {
        AssetQueueTestFixture::SetUp();
        RegisterVehiclesTypes();
    }
    // Writes a bundle description under src and packs it into the packages folder. The vehicle
    // comes first and refers by name to assets listed after it, so loading it also shows that
    // references do not depend on the order in the bundle.
    void Bundle(const std::string& name, const OJson& vehicle) {
        OJson b = {{"name", name}, {"assets", OJson::array()}};
        b["assets"].push_back({{"name", "Tank"}, {"type", "VehicleTextData"}, {"payload", vehicle}});
        b["assets"].push_back({{"name", "Wheel"}, {"type", "Template"}, {"payload", {{"name", "Wheel"}}}});
        b["assets"].push_back({{"name", "Fx"}, {"type", "BulletVFX"}, {"payload", OJson::object()}});
        for (const char* shell : {"AP", "HE"})
            b["assets"].push_back({{"name", shell}, {"type", "PenetrateBullet"}, {"payload", {{"bulletVFX", "Fx"}}}});
        b["assets"].push_back({{"name", "Twin"}, {"type", "TwinFireActionData"}, {"payload", {{"twinTurretID", 1}}}});
        TestSupport::WriteFile(dir / "src" / name / "bundle.json", b.dump(1));
        // A fatal assertion returns from this helper only, not from the test that called it.
        ASSERT_TRUE(Engine::BundlePacker::Pack((dir / "src" / name).string(), (packages() / name).string()));
    }
};

}  // namespace

TEST_F(DataBundleTest, ABadDataAssetArrivesAsNothingAndTheQueueGoesOn) {
    OJson bad = GoodVehicle();
    bad["TFParameter"]["fireState"] = 2;
    // One reload time for three slots, the same fault as in the direct test, now carried through
    // packing and loading.
    bad["TFParameter"]["drumFire"] = {{"reloadTime", {3.0}}, {"reloadState", {true, true, true}}};
    Bundle("broken.data", bad);
    OJson good = GoodVehicle();
    good["TFParameter"]["fireActionData"] = "Twin";
    Bundle("fine.data", good);
    // Runs after both bundles are packed, since it works from the packages folder as it stands.
    ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string()));
    Engine::Entity::Create("AssetLoader")->AddComponent<AssetLoader>()->Init();

    std::vector<std::string> got;
    // Must exist before the requests are made, so that errors logged while the queue runs are
    // captured.
    TestSupport::LogCapture log;
    for (const char* name : {"Broken", "Fine"}) {
        // The name and kind lead to the bundle "broken.data" or "fine.data", in lower case. The
        // callback keeps a reference to got, which lives past RunUntilIdle, and copies the name
        // pointer because the loop variable changes.
        AssetBundleManager::Request(name, "data", [&got, name](Engine::AssetPtr a) {
            auto data = Engine::AssetCast<VehicleTextData>(a);
            got.push_back(std::string(name) + (data ? " loaded" : " missing"));
        });
    }
    RunUntilIdle();
    // The refused asset still gets its callback, with nothing in it, and the request behind it
    // completes. The comparison also fixes the order of the two answers.
    EXPECT_EQ(got, (std::vector<std::string>{"Broken missing", "Fine loaded"}));
    // The bundle and the field must appear in the same error entry; two separate messages would
    // not satisfy this.
    bool named = false;
    for (const auto& e : log.entries())
        named |= e.type == Engine::LogType::Error && e.message.find("broken.data") != std::string::npos &&
                 e.message.find("field 'TFParameter.drumFire.reloadTime'") != std::string::npos;
    EXPECT_TRUE(named) << "the log names the bundle file and the field";
}
