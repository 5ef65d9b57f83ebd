// The vehicle data asset as a file format: the defaults of new records, the JSON keys in field order, a round
// trip that keeps every value and asset reference, and copies that stay apart.
#include "vehicles/assembly/VehicleTextData.h"

#include "engine/serial/Json.h"
#include "engine/serial/JsonResolver.h"
#include "vehicles/assembly/VehicleExternalTextData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

using namespace Halvorn::Core;
using OJson = nlohmann::ordered_json;

namespace {

// Names assets the way a bundle does.
struct NameResolver : Engine::JsonResolver {
    // Keyed by asset name, so a name read from JSON leads back to the same object and not to a
    // copy. Adding another asset under a used name replaces the earlier one.
    std::map<std::string, Engine::AssetPtr> assets;
    // Uses find because assets[name] would insert an empty entry for an unknown name; such a name
    // gives null instead.
    Engine::AssetPtr ResolveAsset(const std::string& name) override {
        auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second;
    }
    Engine::Object* ResolveObject(const std::string&) override { return nullptr; }
    template <class T>
    std::shared_ptr<T> Add(const std::string& name) {
        auto a = std::make_shared<T>();
        // The asset's own name and the map key must agree: JSON stores a reference as the name,
        // and reading looks that name up in the map.
        a->name = name;
        assets[name] = a;
        return a;
    }
};

// Works as an order check only with ordered_json, which iterates in document order; nlohmann's
// plain json sorts its keys and would hide a moved field.
std::vector<std::string> Keys(const OJson& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

// These defaults are part of the file format: a field left out of a JSON text keeps the new
// record's value, so changing a default changes what such a file means.
TEST(VehicleTextData, NewRecordsCarryTheirDefaults) {
    VehicleTextData d;
    EXPECT_EQ(d.AssetName, "VehicleNameTextData");
    const PlayerTankControllerParameter& ptc = d.PTCParameter;
    EXPECT_EQ(ptc.engineTorque, 3500.0f);
    EXPECT_EQ(ptc.reversingEngineTorque, 3500.0f);
    EXPECT_EQ(ptc.brakeTorque, 5000.0f);
    EXPECT_EQ(ptc.minEngineRPM, 1000.0f);
    EXPECT_EQ(ptc.maxEngineRPM, 5000.0f);
    EXPECT_EQ(ptc.maxSpeed, 60.0f);
    EXPECT_EQ(ptc.minSpeed, 15.0f);
    EXPECT_EQ(ptc.steerTorque, 5.0f);
    EXPECT_EQ(ptc.maxAngularVelocity, 35.0f);
    EXPECT_EQ(ptc.Mass, 0);
    EXPECT_EQ(ptc.wheelRotateAxis, PlayerTankControllerParameter::Axis::X);
    ASSERT_EQ(ptc.engineTorqueCurve.keys.size(), 2u);
    // The default curve gives full torque, 1, at 0 and none at 60, the same 60 as the default
    // maxSpeed.
    EXPECT_EQ(ptc.engineTorqueCurve.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(ptc.engineTorqueCurve.Evaluate(60.0f), 0.0f);
    EXPECT_EQ(d.PSParameter.Health, 1200);
    EXPECT_EQ(d.PSParameter.viewRange, 220);
    EXPECT_EQ(d.PSParameter.repairCoff, 1.0f);
    EXPECT_EQ(d.TFParameter.fireState, TankFireParameter::FireState::Simple);
    EXPECT_TRUE(d.TFParameter.bulletData.empty());

    // Vehicle data refers to records like these by pointer, so their defaults are checked on
    // instances of their own.
    VehicleTrackData track;
    EXPECT_EQ(track.TrackDistance, 0.12f);
    EXPECT_EQ(track.TrackCenterOffSet, Engine::Vector3(0, 0.5f, 0));
    PenetrateBullet ap;
    EXPECT_EQ(ap.velocity, 750.0f);
    EXPECT_EQ(ap.gravityDamper, 9.8f);
    EXPECT_EQ(ap.fireRecoil, 120.0f);
    EXPECT_EQ(ap.caliber, 20);
    EXPECT_EQ(ap.normalizeAngle, 5);
    EXPECT_EQ(ATGMBullet().maxRotateDegree, 15.0f);
    EXPECT_EQ(Bomb().drag, 0.25f);
    EXPECT_EQ(TwinFireActionData().twinFireDelay, 0.25f);
    EXPECT_EQ(SPGTurretAction().maxDistance, 450.0f);
    StrvTurretAction strv;
    EXPECT_EQ(strv.maxNormalSpeed, 60.0f);
    EXPECT_EQ(strv.maxAttackingSpeed, 5.0f);
    EXPECT_EQ(strv.normalSuspension, 0.2f);
    EXPECT_EQ(strv.attackingSuspension, 0.5f);
    EXPECT_EQ(strv.maxElevateAnglePerSecond, 0.1f);
    EXPECT_EQ(VehicleExternalTextData().vehicleName, "Template");
}

TEST(VehicleTextData, StrategyViewRangeIsAQuarterRoundedHalfToEvenWithinLimits) {
    // Each row is a view range and the expected result of dividing by 4, rounding and limiting to
    // 35 through 100. 146 gives 36.5 and goes down to the even 36, while 150 gives 37.5 and goes
    // up to the even 38; rounding halves upward would turn the first into 37. 100 gives 25 and is
    // raised to 35, 1000 gives 250 and is cut to 100, and 400 lands exactly on the upper limit.
    const std::pair<int, int> rows[] = {{220, 55}, {146, 36}, {150, 38}, {100, 35}, {0, 35}, {400, 100}, {1000, 100}};
    for (auto [view, rts] : rows) {
        PlayerStateParameter p;
        p.viewRange = view;
        EXPECT_EQ(p.rtsViewRange(), rts) << "view range " << view;
    }
}

// Checks the key order, then some stored forms, then the round trip. The key lists are needed
// beside the round trip: a field missing from both writing and reading would still give equal
// texts.
TEST(VehicleTextData, JsonKeepsFieldOrderAndReadsBackEveryValue) {
    NameResolver assets;
    VehicleTextData d;
    d.AssetName = "Test Tank";
    d.PTCParameter.TankWheelCollider = assets.Add<Engine::EntityTemplate>("Wheel");
    d.PTCParameter.vehicleEngineSoundData = assets.Add<VehicleEngineSoundData>("Engine");
    d.PTCParameter.TrackData = assets.Add<VehicleTrackData>("Track");
    d.PTCParameter.Mass = 26500;
    // Only the middle key sets its tangents, so the round trip covers given and left-out tangents
    // alike.
    d.PTCParameter.engineTorqueCurve = Engine::AnimationCurve{{0, 1}, {20, 0.7f, -0.01f, -0.01f}, {45, 0.2f}};
    d.PTCParameter.maxSpeed = 45.5f;
    d.PTCParameter.isWheelVehicle = true;
    // One group: two wheel names that share one steering record, which holds the collider,
    // isMotor, isSteerable and a maxSteerAngle of 30.
    d.PTCParameter.steerableWheels = {{{"FL", "FR"}, {assets.Add<Engine::EntityTemplate>("Steer"), true, true, 30}}};
    d.PTCParameter.wheelRotateAxis = PlayerTankControllerParameter::Axis::Z;
    auto& gun = d.TFParameter;
    gun.ReloadTime = 6.5f;
    gun.dispersion = 0.1f;
    gun.bulletSound = assets.Add<BulletSound>("GunSound");
    // Two bullet types in one list, so the names alone have to bring back the right object at each
    // place.
    gun.bulletData = {assets.Add<PenetrateBullet>("AP"), assets.Add<ExplosionBullet>("HE")};
    gun.muzzleFire = TankFireParameter::MuzzleFire::MuzzleFire_Large;
    gun.fireState = TankFireParameter::FireState::Drum;
    gun.drumFire.fireDuration = 2;
    gun.drumFire.reloadTime = {3, 3.5f, 4};
    // std::vector<bool> hands out proxies instead of references to bool, so list code that works
    // for ordinary elements does not cover it by itself. The false in the middle shows that the
    // flags are stored one by one.
    gun.drumFire.reloadState = {true, false, true};
    gun.fireActionData = assets.Add<TwinFireActionData>("Twin");
    FireSystemData extra;
    extra.turretPath = "Turret/MG";
    extra.gunFollowerOffSet = {0, 0.1f, 0};
    extra.tankFireParameter.AmmoCount = 900;
    extra.tankFireParameter.bulletData = {assets.Add<PenetrateBullet>("Ball")};
    extra.turretParameter.maxTurretAngle = 60;
    // The braces copy extra, so it has to be complete before this line; later changes to it would
    // not reach the vehicle.
    d.MultiFireSystemData = {extra};
    d.MTParameter = {180, 20, 8, 24, 12, 5, assets.Add<SPGTurretAction>("Artillery")};
    d.PSParameter.Health = 850;
    d.PSParameter.nationType = NationType::FR;
    d.PSParameter.vehicleType = VehicleType::Wheels;

    const std::string text = Engine::Json::ToJson(d, &assets);
    const OJson j = OJson::parse(text);
    EXPECT_EQ(Keys(j), (Names{"AssetName", "PTCParameter", "TFParameter", "ExtraTF", "MultiFireSystemData",
                              "MTParameter", "PSParameter"}));
    EXPECT_EQ(
        Keys(j["PTCParameter"]),
        (Names{"TankWheelCollider", "vehicleEngineSoundData", "TrackData", "Mass", "engineTorqueCurve", "engineTorque",
               "reversingEngineTorque", "brakeTorque", "minEngineRPM", "maxEngineRPM", "maxSpeed", "minSpeed",
               "steerTorque", "maxAngularVelocity", "isWheelVehicle", "steerableWheels", "wheelRotateAxis"}));
    EXPECT_EQ(Keys(j["PTCParameter"]["steerableWheels"][0]), (Names{"wheels", "steerData"}));
    EXPECT_EQ(Keys(j["PTCParameter"]["steerableWheels"][0]["steerData"]),
              (Names{"wheelCollider", "isMotor", "isSteerable", "maxSteerAngle"}));
    EXPECT_EQ(Keys(j["TFParameter"]), (Names{"ReloadTime", "AmmoCount", "hasSlot", "slotCount", "slotDuration",
                                             "fireDymScale", "isFireDymIfExtraTurret", "dispersion", "bulletSound",
                                             "bulletData", "muzzleFire", "overrideMuzzleFire", "fireState",
                                             "advanceFireClass", "drumFire", "fireActionData", "customSightData"}));
    EXPECT_EQ(Keys(j["TFParameter"]["advanceFireClass"]),
              (Names{"LargeFinish", "LargeNowTime", "smallNowTime", "SmallReloadTime", "LargeReloadTime",
                     "SmallAmmoLeft", "MaxSmallAmmo"}));
    EXPECT_EQ(Keys(j["TFParameter"]["drumFire"]),
              (Names{"fireDuration", "reloadTime", "reloadNowTime", "reloadDurationNowTime", "reloadState"}));
    EXPECT_EQ(Keys(j["MultiFireSystemData"][0]),
              (Names{"turretPath", "gunPath", "dymPath", "ffPointOffSet", "effectStartOffSet", "gunFollowerOffSet",
                     "turretFollowerOffSet", "tankFireParameter", "turretParameter"}));
    EXPECT_EQ(Keys(j["MTParameter"]), (Names{"maxTurretAngle", "UpMaxDegree", "DownMaxDegree", "turretDegreesPerSecond",
                                             "gunDegreesPerSecond", "offset", "actionData"}));
    EXPECT_EQ(Keys(j["PSParameter"]), (Names{"Health", "nationType", "vehicleType", "viewRange",
                                             "isCustomExplodeParticle", "customExplodeParticle", "repairCoff"}));
    // References are asset names, enumerations their numbers.
    EXPECT_EQ(j["TFParameter"]["bulletData"], OJson::parse(R"(["AP","HE"])"));
    // Drum is stored as 2 and Wheels, below, as 7. Inserting an enumerator ahead of either would
    // shift these numbers and change the meaning of existing files.
    EXPECT_EQ(j["TFParameter"]["fireState"], 2);
    EXPECT_EQ(j["PSParameter"]["vehicleType"], 7);
    EXPECT_EQ(j["MTParameter"]["actionData"], "Artillery");

    VehicleTextData back;
    // Needs the same resolver as the writing pass; without one the asset references would read as
    // none, as they do for external files.
    Engine::Json::Result read = Engine::Json::FromJsonOverwrite(text, back, &assets);
    ASSERT_TRUE(read.ok) << read.error;
    // Writing the record out again compares all reflected fields at once, so a field added later
    // needs no assertion of its own here.
    EXPECT_EQ(Engine::Json::ToJson(back, &assets), text);
    // Compares pointers: the text check above sees only names, while this shows that a name led
    // back to the same asset object.
    EXPECT_EQ(back.TFParameter.bulletData[1], d.TFParameter.bulletData[1]);
    EXPECT_EQ(back.MTParameter.actionData, d.MTParameter.actionData);
    EXPECT_EQ(back.TFParameter.drumFire.reloadState, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(back.PTCParameter.engineTorqueCurve, d.PTCParameter.engineTorqueCurve);
}

// The copy is changed at three depths: a plain value, an element of a nested list, and a field
// inside an extra gun's record. The original has to keep 200, true and 0, which fails if any of
// these is shared.
TEST(VehicleTextData, ACopyIsTheVehiclesOwn) {
    auto bundleAsset = std::make_shared<VehicleTextData>();
    bundleAsset->name = "T-26";
    bundleAsset->PTCParameter.engineTorque = 200;
    bundleAsset->TFParameter.drumFire.reloadState = {true, true};
    // The added gun holds default values, among them the AmmoCount of 0 that the check below
    // expects to survive.
    bundleAsset->MultiFireSystemData.resize(1);
    auto copy = bundleAsset->Clone();
    // Clone copies the name apart from the reflected fields. It does not appear in the JSON, so
    // the text comparison at the end would not notice its loss.
    EXPECT_EQ(copy->name, "T-26");
    copy->PTCParameter.engineTorque *= 1.5f;
    copy->TFParameter.drumFire.reloadState[0] = false;
    copy->MultiFireSystemData[0].tankFireParameter.AmmoCount = 5;
    EXPECT_EQ(bundleAsset->PTCParameter.engineTorque, 200);
    EXPECT_TRUE(bundleAsset->TFParameter.drumFire.reloadState[0]);
    EXPECT_EQ(bundleAsset->MultiFireSystemData[0].tankFireParameter.AmmoCount, 0);
    EXPECT_EQ(Engine::Json::ToJson(*bundleAsset->Clone()), Engine::Json::ToJson(*bundleAsset));
}
