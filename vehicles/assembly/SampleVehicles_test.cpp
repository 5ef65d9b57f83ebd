// The sample pack's four vehicles: each data asset loads from its bundle through the asset queue with its
// override applied, each model carries every point the assembly wires and armour of known thickness, the
// dedicated server's models match the client's, and the catalogue lists them.
#include "engine/EngineTypes.h"
#include "engine/core/StringUtil.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleDataValidator.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleExternalTextDataManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/HitBox.h"

#include "testing/foundation/AssetQueueTestFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// HALVORN_SOURCE_DIR wins whenever it is set. Otherwise the root is found by climbing three levels
// from this source file: vehicles/assembly/SampleVehicles_test.cpp to vehicles/assembly, to
// vehicles, to the root. Moving the file to another depth breaks that fallback.
fs::path SourceDir() {
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Each name is used as written for queue requests and catalogue paths, and lower-cased for bundle
// folders: "Strv-103" gives "strv-103.data". A fifth name also needs the expected count of four in
// the first test raised, and rows in the armour table if its plates are to be checked.
const char* const kSamples[] = {"T-26", "M109", "Strv-103", "EBR-75"};



// Adds type registration and on-demand packing to the asset queue fixture. Each test packs just
// the bundles it needs, so a test that reads content directly pays for no packing.
struct SampleVehiclesTest : AssetQueueTestFixture {
    void SetUp() override {
        // The base fixture is set up first, and both registrations are done before a test body
        // packs or loads anything.
        AssetQueueTestFixture::SetUp();
        Engine::RegisterEngineTypes();
        RegisterVehiclesTypes();
    }
    // Packs content/bundles/<folder> into the temporary bundle folder and returns the bundle file.
    fs::path Pack(const std::string& folder) {
        const fs::path out = packages() / folder;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed pack the path is still returned, so callers have to
        // check what they load from it.
        EXPECT_TRUE(Engine::BundlePacker::Pack((SourceDir() / "content/bundles" / folder).string(), out.string())) << folder;
        return out;
    }
};

}  // namespace

TEST_F(SampleVehiclesTest, EachDataAssetLoadsThroughTheQueueWithItsOverrideApplied) {
    for (const char* v : kSamples) Pack(Engine::ToLowerAscii(v) + ".data");
    // Written after the loop above, so that all four data bundles are already in the folder the
    // manifest is made from.
    ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string()));
    // A player's override for the light tank; the other three have none.
    TestSupport::WriteFile(dir / "mods/External Data/T-26.txt",
                           R"({"vehicleName":"T-26","PTCParameter":{"maxSpeed":35,"engineTorque":260},
                               "MTParameter":{"maxTurretAngle":180,"UpMaxDegree":25,"DownMaxDegree":5,
                                              "turretDegreesPerSecond":30,"gunDegreesPerSecond":15}})");
    // Has to exist before the queue runs, since the request callbacks reach it through its static
    // Instance.
    auto* overrides =
        Engine::Entity::Create("VehicleExternalTextDataManager")->AddComponent<VehicleExternalTextDataManager>();
    ASSERT_EQ(overrides->ReadFolder((dir / "mods/External Data").string()), 1);
    Engine::Entity::Create("AssetLoader")->AddComponent<AssetLoader>()->Init();

    TestSupport::LogCapture log;
    // Two views of each vehicle: the asset as the queue delivered it, and a clone with any
    // override applied. Keeping both lets the test show that the override touches only the clone.
    std::map<std::string, std::shared_ptr<VehicleTextData>> bundled, vehicles;
    for (const char* v : kSamples) {
        const std::string name = v;
        // The name is captured by value because the callback may run after this loop turn has
        // ended. The maps are captured by reference and stay alive until the end of the test, past
        // RunUntilIdle.
        AssetBundleManager::Request(name, "data", [&, name](Engine::AssetPtr asset) {
            auto data = Engine::AssetCast<VehicleTextData>(asset);
            // A failed load or an asset of another type leaves no entry, which the count after the
            // queue has run then reports.
            if (!data) return;
            bundled[name] = data;
            auto own = data->Clone();
            // For the T-26 this turns a top speed of 31 into 35 on the clone. The other three find
            // no override and keep the bundle's values.
            if (auto o = VehicleExternalTextDataManager::Instance->GetVehicleData(name)) o->ApplyTo(*own);
            vehicles[name] = own;
        });
    }
    RunUntilIdle();
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    // Fatal on purpose: the lookups below use operator[], which would insert a null pointer for a
    // missing vehicle, and the next line would dereference it.
    ASSERT_EQ(vehicles.size(), 4u);
    // Validation runs on the clones, so the T-26 is judged with its overridden speed, torque and
    // turret limits.
    for (const auto& [name, data] : vehicles) EXPECT_EQ(VehicleDataValidator::Check(*data), "") << name;

    const auto& t26 = *vehicles["T-26"];
    EXPECT_EQ(t26.PTCParameter.maxSpeed, 35.0f) << "the override";
    EXPECT_EQ(t26.PTCParameter.engineTorque, 260.0f);
    EXPECT_EQ(t26.MTParameter.UpMaxDegree, 25.0f);
    EXPECT_EQ(bundled["T-26"]->PTCParameter.maxSpeed, 31.0f) << "the bundle's asset is left as it was";
    EXPECT_EQ(t26.TFParameter.fireState, TankFireParameter::FireState::Simple);
    ASSERT_EQ(t26.TFParameter.bulletData.size(), 2u);
    // The list holds base-class pointers, so the casts check the concrete shell class at each
    // position. The order matters: penetrating first, explosive second.
    EXPECT_TRUE(std::dynamic_pointer_cast<PenetrateBullet>(t26.TFParameter.bulletData[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ExplosionBullet>(t26.TFParameter.bulletData[1]));
    EXPECT_EQ(t26.PSParameter.vehicleType, VehicleType::LT);
    ASSERT_TRUE(t26.PTCParameter.TrackData);
    EXPECT_TRUE(t26.PTCParameter.TrackData->TrackMesh);

    const auto& spg = *vehicles["M109"];
    EXPECT_EQ(spg.PTCParameter.maxSpeed, 56.0f) << "no override: the bundle's values";
    EXPECT_TRUE(std::dynamic_pointer_cast<SPGTurretAction>(spg.MTParameter.actionData));
    EXPECT_EQ(spg.PSParameter.vehicleType, VehicleType::SPG);
    ASSERT_EQ(spg.TFParameter.bulletData.size(), 1u);
    EXPECT_GT(spg.TFParameter.bulletData[0]->gravityDamper, 0.0f);
    EXPECT_FALSE(spg.PTCParameter.TrackData) << "texture tracks";

    const auto& strv = *vehicles["Strv-103"];
    EXPECT_TRUE(std::dynamic_pointer_cast<StrvTurretAction>(strv.MTParameter.actionData));
    EXPECT_EQ(strv.TFParameter.fireState, TankFireParameter::FireState::Advance);
    EXPECT_EQ(strv.TFParameter.advanceFireClass.MaxSmallAmmo, 5);
    EXPECT_EQ(strv.MTParameter.maxTurretAngle, 0.0f) << "a fixed gun";

    const auto& ebr = *vehicles["EBR-75"];
    EXPECT_TRUE(ebr.PTCParameter.isWheelVehicle);
    ASSERT_EQ(ebr.PTCParameter.steerableWheels.size(), 1u);
    EXPECT_TRUE(ebr.PTCParameter.steerableWheels[0].steerData.isSteerable);
    EXPECT_EQ(ebr.TFParameter.fireState, TankFireParameter::FireState::Drum);
    EXPECT_EQ(ebr.TFParameter.drumFire.reloadState.size(), 6u);
    ASSERT_EQ(ebr.MultiFireSystemData.size(), 1u);
    auto twin = std::dynamic_pointer_cast<TwinFireActionData>(ebr.TFParameter.fireActionData);
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->twinTurretID, 1) << "the main gun's shot also fires the machine-gun turret";
}

// Bundles are opened straight from their packed files here, without queue, manifest or overrides,
// so the numbers checked are the content's own.
TEST_F(SampleVehiclesTest, EachModelCarriesEveryPointTheAssemblyWiresAndKnownArmour) {
    struct Armour {
        const char* vehicle;
        const char* box;
        int armor;
        HitBox::HitBoxType type;
    };
    using T = HitBox::HitBoxType;
    // The plates the armour cases are replayed on.
    const Armour known[] = {
        {"T-26", "HB_HullFront", 15, T::Simple},
        {"T-26", "HB_TurretFront", 15, T::Simple},
        {"T-26", "HB_HullRoof", 10, T::Simple},
        {"M109", "HB_HullSide_L", 30, T::Simple},
        {"M109", "HB_TurretFront", 30, T::Simple},
        {"Strv-103", "HB_HullFront", 50, T::Simple},
        {"Strv-103", "HB_FrontSlat", 10, T::IntermittentArmor},
        {"Strv-103", "HB_DozerBlade", 20, T::IntermittentArmor},
        {"Strv-103", "HB_LowerFront", 40, T::Simple},
        {"EBR-75", "HB_HullFront", 40, T::Simple},
        {"EBR-75", "HB_Mudguard_L", 8, T::IntermittentArmor},
        {"EBR-75", "HB_Stowage_L", 6, T::IntermittentArmor},
        {"EBR-75", "HB_HullSide_L", 20, T::Simple},
    };
    for (const char* v : kSamples) {
        SCOPED_TRACE(v);
        auto dataBundle = Engine::AssetBundle::LoadFromFile(Pack(Engine::ToLowerAscii(v) + ".data").string());
        auto modelBundle = Engine::AssetBundle::LoadFromFile(Pack(Engine::ToLowerAscii(v) + "_pre.clientextramesh").string());
        ASSERT_TRUE(dataBundle && modelBundle);
        // The vehicle data has to be the first asset in its bundle, because the same bundle also
        // holds the templates looped over further down.
        auto data = dataBundle->LoadAsset<VehicleTextData>(dataBundle->GetAllAssetNames().front());
        auto model = modelBundle->LoadAsset<Engine::EntityTemplate>(modelBundle->GetAllAssetNames().front());
        ASSERT_TRUE(data && model);

        TestSupport::LogCapture log;
        Engine::Entity* instance = model->Instantiate();
        EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
        auto* refs = instance->GetComponent<VehicleComponentsReferenceManager>();
        ASSERT_TRUE(refs);
        EXPECT_TRUE(instance->GetComponent<Engine::Rigidbody>());
        EXPECT_EQ(VehicleDataValidator::CheckModel(*data, *refs), "");
        EXPECT_TRUE(instance->Find("MainBody")) << "the layer and camouflage target";
        EXPECT_TRUE(instance->Find("TurretTransform")) << "the turret's camouflage target";

        std::map<std::string, HitBox*> boxes;
        for (HitBox* box : instance->GetComponentsInChildren<HitBox>(true)) {
            // Keyed by entity name, so two boxes sharing a name count once and the minimum of six
            // below means six distinct names.
            boxes[box->entity()->name] = box;
            auto* collider = box->GetComponent<Engine::BoxCollider>();
            ASSERT_TRUE(collider) << box->entity()->name;
            EXPECT_TRUE(collider->queryOnly) << box->entity()->name << ": armour is seen by shells, never collides";
        }
        EXPECT_GE(boxes.size(), 6u);
        for (const Armour& a : known) {
            // Compared as a string, since comparing two char pointers would compare addresses. For
            // the M109 this leaves two of the thirteen rows.
            if (std::string(a.vehicle) != v) continue;
            // Checked before the lookups, as operator[] on a missing box would insert a null
            // pointer and reading its armour would crash.
            ASSERT_TRUE(boxes.count(a.box)) << a.box;
            EXPECT_EQ(boxes[a.box]->Armor, a.armor) << a.box;
            EXPECT_EQ(boxes[a.box]->hitBoxType, a.type) << a.box;
        }
        // The box pointers belong to this instance, so nothing may use the map after this.
        Engine::DestroyImmediate(instance);

        // The wheel templates and track links the drive copies are whole templates too.
        int templates = 0;
        for (const std::string& name : dataBundle->GetAllAssetNames()) {
            auto t = dataBundle->LoadAsset<Engine::EntityTemplate>(name);
            // Assets that do not load as a template, such as the vehicle data itself, are passed
            // over.
            if (!t) continue;
            ++templates;
            Engine::Entity* copy = t->Instantiate();
            // Only names ending in "Wheel", with that capital, need a working wheel collider.
            // Other templates just have to instantiate without logging an error.
            if (name.ends_with("Wheel")) {
                auto* wheel = copy->GetComponent<Engine::WheelCollider>();
                ASSERT_TRUE(wheel) << name;
                EXPECT_GT(wheel->suspensionSpring.spring, 0.0f) << name;
                EXPECT_GT(wheel->radius, 0.0f) << name;
            }
            Engine::DestroyImmediate(copy);
        }
        // Keeps the loop from passing without having checked a single template.
        EXPECT_GE(templates, 1);
        // The same capture has been running since before the model was instantiated, so this
        // covers the template copies as well.
        EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    }
}

TEST_F(SampleVehiclesTest, TheServersModelsAreTheClientsModels) {
    for (const char* v : kSamples) {
        const fs::path base = SourceDir() / "content/bundles";
        // The ordered parser keeps keys in file order and compares them in that order, so the same
        // members in another sequence also count as a difference. Only bundle.json is compared,
        // not other files in the folders.
        auto client = nlohmann::ordered_json::parse(
            TestSupport::ReadFile(base / (Engine::ToLowerAscii(v) + "_pre.clientextramesh/bundle.json")));
        auto server = nlohmann::ordered_json::parse(
            TestSupport::ReadFile(base / (Engine::ToLowerAscii(v) + "_pre.masterextramesh/bundle.json")));
        EXPECT_EQ(server["name"], Engine::ToLowerAscii(v) + "_pre.masterextramesh");
        // The names differ by design, for example t-26_pre.clientextramesh against
        // t-26_pre.masterextramesh, so they are dropped from both sides before the comparison.
        client.erase("name");
        server.erase("name");
        EXPECT_EQ(client, server) << v;
    }
}

TEST_F(SampleVehiclesTest, TheCatalogueListsEachVehicleUnderItsBundleName) {
    // Registration and the data path both come before the first Load, which takes a path relative
    // to that folder.
    RegisterCatalogueTypes();
    Engine::Resources::SetDataPath((SourceDir() / "content/halvorn_Data").string());
    for (const char* v : kSamples) {
        auto info = Engine::Resources::Load<VehicleInfo>(std::string("Catalogue/Vehicles/") + v);
        ASSERT_TRUE(info) << v;
        // Case counts here: the entry must say "Strv-103" as the queue request does, not the
        // lower-case folder name.
        EXPECT_EQ(info->vehicleName, v);
    }
}
