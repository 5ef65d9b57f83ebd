// Vehicle parameter overrides from "External Data": which file counts, which values an override changes,
// refused files, and the garage's export that the scan reads back.
#include "vehicles/assembly/VehicleExternalTextDataManager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleTextData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Runs the catalogue against real files in a temporary folder, and the overlay against a vehicle
// record built in memory. Each test starts from a reset runtime with one new manager, whose
// creation sets Instance. File and Override supply input, ReadFolder, ReadFile or Parse read it,
// and ApplyTo is checked on the record from OwnData. The export tests close the loop by reading
// back what Export wrote.
struct OverrideTest : ::testing::Test {
    TestSupport::TempDir dir;
    fs::path folder() const { return dir / "mods" / "External Data"; }
    VehicleExternalTextDataManager* manager = nullptr;

    // The reset has to come before the manager is created; the other way round it would reset the
    // runtime that holds it.
    void SetUp() override {
        Engine::Runtime::Reset();
        manager =
            Engine::Entity::Create("VehicleExternalTextDataManager")->AddComponent<VehicleExternalTextDataManager>();
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    void File(const std::string& name, const std::string& text) { TestSupport::WriteFile(folder() / name, text); }
};

// Builds a minimal override with one drive value and no turret block, so the remaining parameters
// keep a new record's defaults. The vehicle name goes into the JSON unescaped and must not hold a
// quote or a backslash.
std::string Override(const std::string& vehicle, float maxSpeed) {
    return R"({"vehicleName":")" + vehicle + R"(","PTCParameter":{"maxSpeed":)" + std::to_string(maxSpeed) + "}}";
}

// A vehicle's own data with a value in every field an override could touch.
std::shared_ptr<VehicleTextData> OwnData() {
    auto d = std::make_shared<VehicleTextData>();
    auto& p = d->PTCParameter;
    p.TankWheelCollider = std::make_shared<Engine::EntityTemplate>();
    p.vehicleEngineSoundData = std::make_shared<VehicleEngineSoundData>();
    p.TrackData = std::make_shared<VehicleTrackData>();
    // The numbers from here to maxAngularVelocity differ from a new record's defaults, so a test
    // can tell a kept value from a reset one: engineTorque is 200 here and 3500 by default.
    p.Mass = 9600;
    p.engineTorqueCurve = Engine::AnimationCurve::Linear(0, 1, 31, 0.25f);
    p.engineTorque = 200;
    p.reversingEngineTorque = 150;
    p.brakeTorque = 600;
    p.minEngineRPM = 600;
    p.maxEngineRPM = 2800;
    p.maxSpeed = 31;
    p.minSpeed = 8;
    p.steerTorque = 2;
    p.maxAngularVelocity = 30;
    p.isWheelVehicle = true;
    p.steerableWheels = {{{"FL"}, {}}};
    p.wheelRotateAxis = PlayerTankControllerParameter::Axis::Y;
    // Filled by position: 180 is maxTurretAngle, 22 UpMaxDegree, 5 DownMaxDegree, 24 and 12 the
    // turret and gun degrees per second, 0 the offset.
    d->MTParameter = {180, 22, 5, 24, 12, 0, std::make_shared<SPGTurretAction>()};
    return d;
}

}  // namespace

TEST_F(OverrideTest, TextFilesAreReadBeforeJsonFilesAndTheFirstOneCounts) {
    // The names are picked so that plain alphabetical order would give another winner: a.json
    // sorts before z.txt, yet the reading order b.txt, z.txt, a.json lets 22 win over 11. notes.md
    // matches neither pattern, so three files count out of four.
    File("a.json", Override("T-26", 11));
    File("z.txt", Override("T-26", 22));
    File("b.txt", Override("M109", 33));
    File("notes.md", Override("T-26", 44));
    EXPECT_EQ(manager->ReadFolder(folder().string()), 3);
    ASSERT_EQ(manager->externalDataList.size(), 3u);
    EXPECT_EQ(manager->externalDataList[0]->vehicleName, "M109");
    EXPECT_FLOAT_EQ(manager->GetVehicleData("T-26")->PTCParameter.maxSpeed, 22.0f) << "z.txt was read before a.json";
    EXPECT_EQ(manager->GetVehicleData("t-26"), nullptr) << "names compare exactly";
    EXPECT_EQ(manager->GetVehicleData("Strv-103"), nullptr) << "a vehicle without a file keeps its bundle values";
    EXPECT_EQ(VehicleExternalTextDataManager::Instance, manager);
}

// ReadFolder tests for the folder before it lists anything, so the result is 0 and the list stays
// untouched.
TEST_F(OverrideTest, AMissingFolderReadsAsEmpty) {
    EXPECT_EQ(manager->ReadFolder((dir / "nowhere").string()), 0);
    EXPECT_TRUE(manager->externalDataList.empty());
}

// The text also sets drive fields that must not be taken, such as reversingEngineTorque 999 and
// isWheelVehicle false. They parse into the record without complaint, and it is ApplyTo that
// leaves them behind.
TEST_F(OverrideTest, EightDriveValuesAndTheWholeTurretBlockAreTaken) {
    auto o = VehicleExternalTextDataManager::Parse(R"({"vehicleName":"T-26",
        "PTCParameter":{"TankWheelCollider":"Other","Mass":12000,"engineTorque":300,"reversingEngineTorque":999,
                        "brakeTorque":700,"minEngineRPM":1,"maxEngineRPM":2,"maxSpeed":40,"minSpeed":9,"steerTorque":3,
                        "maxAngularVelocity":31,"isWheelVehicle":false,"steerableWheels":[],"wheelRotateAxis":2,
                        "engineTorqueCurve":{"keys":[{"time":0,"value":0.9,"inTangent":0,"outTangent":0}]}},
        "MTParameter":{"maxTurretAngle":90,"UpMaxDegree":10,"DownMaxDegree":3,"turretDegreesPerSecond":30,
                       "gunDegreesPerSecond":15,"offset":2}})",
                                                   "t26.json");
    ASSERT_TRUE(o);
    auto d = OwnData();
    // The pointers are taken before ApplyTo so that the checks compare identity: the very same
    // object must still be there, not just an equal one.
    const auto wheel = d->PTCParameter.TankWheelCollider;
    const auto sound = d->PTCParameter.vehicleEngineSoundData;
    const auto track = d->PTCParameter.TrackData;
    const auto action = d->MTParameter.actionData;
    o->ApplyTo(*d);
    const auto& p = d->PTCParameter;
    // Taken from the file.
    EXPECT_EQ(p.Mass, 12000);
    EXPECT_EQ(p.engineTorque, 300.0f);
    EXPECT_EQ(p.brakeTorque, 700.0f);
    EXPECT_EQ(p.maxSpeed, 40.0f);
    EXPECT_EQ(p.minSpeed, 9.0f);
    EXPECT_EQ(p.steerTorque, 3.0f);
    EXPECT_EQ(p.maxAngularVelocity, 31.0f);
    // The file's curve has a single key and holds 0.9 at every time. The vehicle's own line, from
    // 1 at 0 to 0.25 at 31, would give about 0.52 at 20.
    EXPECT_EQ(p.engineTorqueCurve.Evaluate(20), 0.9f);
    // The vehicle's own.
    EXPECT_EQ(p.reversingEngineTorque, 150.0f);
    EXPECT_EQ(p.minEngineRPM, 600.0f);
    EXPECT_EQ(p.maxEngineRPM, 2800.0f);
    EXPECT_TRUE(p.isWheelVehicle);
    EXPECT_EQ(p.steerableWheels.size(), 1u);
    EXPECT_EQ(p.wheelRotateAxis, PlayerTankControllerParameter::Axis::Y);
    EXPECT_EQ(p.TankWheelCollider, wheel);
    EXPECT_EQ(p.vehicleEngineSoundData, sound);
    EXPECT_EQ(p.TrackData, track);
    // The turret block is the file's; a file cannot name the turret action, so the vehicle keeps its own.
    EXPECT_EQ(d->MTParameter.maxTurretAngle, 90.0f);
    EXPECT_EQ(d->MTParameter.UpMaxDegree, 10.0f);
    EXPECT_EQ(d->MTParameter.DownMaxDegree, 3.0f);
    EXPECT_EQ(d->MTParameter.turretDegreesPerSecond, 30.0f);
    EXPECT_EQ(d->MTParameter.gunDegreesPerSecond, 15.0f);
    EXPECT_EQ(d->MTParameter.offset, 2.0f);
    // The parsed block carries no action, so this pointer has been through the save and restore in
    // ApplyTo.
    EXPECT_EQ(d->MTParameter.actionData, action);
}

// ApplyTo cannot tell a left-out field from a written one: Parse fills a new record, and its
// defaults then count as the file's values. Here the vehicle's engineTorque goes from 200 to 3500
// and its Mass from 9600 to 0, though the text never mentions the drive.
TEST_F(OverrideTest, AFileWithOnlyATurretBlockResetsTheDriveValuesToANewRecords) {
    auto o = VehicleExternalTextDataManager::Parse(
        R"({"vehicleName":"T-26","MTParameter":{"maxTurretAngle":45,"UpMaxDegree":15}})", "t26.txt");
    ASSERT_TRUE(o);
    auto d = OwnData();
    o->ApplyTo(*d);
    EXPECT_EQ(d->PTCParameter.engineTorque, 3500.0f);
    EXPECT_EQ(d->PTCParameter.maxSpeed, 60.0f);
    EXPECT_EQ(d->PTCParameter.brakeTorque, 5000.0f);
    EXPECT_EQ(d->PTCParameter.Mass, 0);
    EXPECT_EQ(d->PTCParameter.reversingEngineTorque, 150.0f) << "not one of the eight";
    EXPECT_EQ(d->MTParameter.maxTurretAngle, 45.0f);
    EXPECT_EQ(d->MTParameter.turretDegreesPerSecond, 0.0f) << "the whole block is replaced";
}

// Eight bad files share the folder with one good one. A refusal costs only its own file, so
// ReadFolder carries on and returns 1.
TEST_F(OverrideTest, MalformedFilesAreRefusedNamingTheFileAndField) {
    struct Case {
        const char* file;
        const char* text;
        const char* where;  // what the log line names besides the file
    };
    // The expected paths count from zero: wheels[1] is the empty second name, and
    // steerableWheels[1].wheels[0] is the FL of the second group, refused because the first group
    // already lists it. Mass takes no fraction, hence the refusal of 1.5.
    const Case cases[] = {
        {"cut.json", R"({"vehicleName":"T-26","PTCParameter":{"maxSpeed":4)", "parse error"},
        {"list.json", R"([1,2,3])", "top level"},
        {"empty.txt", "", "parse error"},
        {"text.json", R"({"vehicleName":"T-26","PTCParameter":{"maxSpeed":"fast"}})", "field 'PTCParameter.maxSpeed'"},
        {"axis.json", R"({"vehicleName":"T-26","PTCParameter":{"wheelRotateAxis":9}})",
         "field 'PTCParameter.wheelRotateAxis'"},
        {"wheel.json", R"({"vehicleName":"T-26","PTCParameter":{"steerableWheels":[{"wheels":["FL",""]}]}})",
         "field 'PTCParameter.steerableWheels[0].wheels[1]'"},
        {"twice.json",
         R"({"vehicleName":"T-26","PTCParameter":{"steerableWheels":[{"wheels":["FL"]},{"wheels":["FL"]}]}})",
         "field 'PTCParameter.steerableWheels[1].wheels[0]'"},
        {"mass.txt", R"({"vehicleName":"T-26","PTCParameter":{"Mass":1.5}})", "field 'PTCParameter.Mass'"},
    };
    for (const Case& c : cases) File(c.file, c.text);
    File("good.json", Override("T-26", 25));
    TestSupport::LogCapture log;
    EXPECT_EQ(manager->ReadFolder(folder().string()), 1);
    ASSERT_EQ(manager->externalDataList.size(), 1u);
    EXPECT_FLOAT_EQ(manager->externalDataList[0]->PTCParameter.maxSpeed, 25.0f);
    for (const Case& c : cases) {
        bool named = false;
        // A single error entry must hold both the file name and the place; two entries with one
        // half each would not count.
        for (const auto& e : log.entries())
            named |= e.type == Engine::LogType::Error && e.message.find(c.file) != std::string::npos &&
                     e.message.find(c.where) != std::string::npos;
        EXPECT_TRUE(named) << c.file << " should be refused naming " << c.where;
    }
}

TEST_F(OverrideTest, TheExportIsTheRecordTheScanReadsBack) {
    auto d = OwnData();
    const std::string path = VehicleExternalTextDataManager::Export(folder().string(), "T-26", *d);
    EXPECT_EQ(path, (folder() / "T-26.json").string());
    const std::string text = TestSupport::ReadFile(path);
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    // ordered_json iterates in document order, so this list shows the order in which the export
    // wrote its keys.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"vehicleName", "PTCParameter", "MTParameter"}));
    EXPECT_EQ(j["PTCParameter"].size(), 17u) << "the whole drive block";

    manager->ReadFolder(folder().string());
    auto back = manager->GetVehicleData("T-26");
    ASSERT_TRUE(back);
    // Comparing the JSON text of the curves covers their keys and tangents in one check.
    EXPECT_EQ(Engine::Json::ToJson(back->PTCParameter.engineTorqueCurve),
              Engine::Json::ToJson(d->PTCParameter.engineTorqueCurve));
    EXPECT_EQ(back->PTCParameter.maxSpeed, 31.0f);
    EXPECT_EQ(back->MTParameter.maxTurretAngle, 180.0f);
    EXPECT_EQ(back->PTCParameter.TankWheelCollider, nullptr) << "asset names in a file are read as none";
}

// Joined to the folder as they stand, these names would lead elsewhere or give no proper file
// name. Only the path goes through SafeFileName; the record keeps the raw name. Each file is read
// back before the next export, so two names that end up as one file would not disturb the check.
TEST_F(OverrideTest, AVehicleNameFromAModStaysOneFileInTheFolder) {
    auto d = OwnData();
    for (const char* name : {"../../escape", "/etc/passwd", "a/b\\c:d", "..", ""}) {
        SCOPED_TRACE(name);
        const std::string path = VehicleExternalTextDataManager::Export(folder().string(), name, *d);
        ASSERT_FALSE(path.empty());
        // The parent shows whether a separator survived: a raw "a/b\\c:d" would put the file in a
        // subfolder "a".
        EXPECT_EQ(fs::path(path).parent_path(), folder());
        EXPECT_TRUE(fs::is_regular_file(path));
        const auto back = VehicleExternalTextDataManager::ReadFile(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->vehicleName, name) << "the record keeps the real name";
    }
    // From mods/External Data, a raw "../../escape" climbs two levels and would land here,
    // directly in the temporary folder.
    EXPECT_FALSE(fs::exists(dir / "escape.json"));
}
