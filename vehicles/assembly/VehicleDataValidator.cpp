// The load-time checks of vehicle content.
#include "vehicles/assembly/VehicleDataValidator.h"

#include "engine/scene/Entity.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/buffs/BuffData.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Halvorn::Core {

namespace {

// Limits that keep one bad number from becoming a huge allocation or loop; real content stays far below them.
constexpr int kMaxKinds = 3;  // the ammunition keys and the count array select three kinds
// Counts only the guns in MultiFireSystemData; the main gun comes on top, so a vehicle may have 17
// guns in all.
constexpr std::size_t kMaxExtraGuns = 16;
// A float because slotCount, which it bounds, is compared as one; it is cast to int only for the
// message.
constexpr float kMaxSalvo = 64.0f;
constexpr int kMaxMagazine = 200;
constexpr std::size_t kMaxDrumSlots = 64;
constexpr std::size_t kMaxSteerableWheels = 32;
constexpr std::size_t kMaxTrackNodes = 256;
// Besides limiting the link count, this keeps the spacing well away from zero before CheckTrack
// divides by it.
constexpr float kLeastLinkSpacing = 0.01f;  // metres
constexpr float kMaxLinksPerSide = 2000.0f;
constexpr float kMaxExplosionRange = 100.0f;   // metres
constexpr float kMaxShellVelocity = 20000.0f;  // m/s
// Caps how many track nodes CheckModel asks for; a longer wheel list is not an error.
constexpr int kRoadWheelsSimulated = 10;
constexpr std::size_t kLeastRoadWheels = 3;

// Gathers the findings of one check into a single string. The checks add to it and carry on
// instead of stopping at the first fault, so one load shows a content maker everything that was
// found. An empty text means nothing was found.
class Problems {
public:
    void Add(const std::string& field, const std::string& why) {
        // The separator goes in only between entries: two findings read "field 'a': x; field 'b':
        // y".
        if (!text_.empty()) text_ += "; ";
        text_ += "field '" + field + "': " + why;
    }
    // Moves the text out, so the collector is finished with afterwards; the public checks call it
    // in their return statement.
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

// Builds the path of a list entry: At("SpringNode", 2) gives "SpringNode[2]". The index counts
// from 0, as in the data.
std::string At(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
// An empty path yields the bare name. The checks of a standalone asset pass "" so that their
// messages start at the asset's own fields.
std::string Field(const std::string& path, const char* name) { return path.empty() ? name : path + "." + name; }

// Works only for enumerations whose values run from 0 without gaps; count is one past the last.
// With count 3, values 0 to 2 pass and 3 is reported. Adding an enumerator means raising the count
// at the calls for that type.
template <class E>
void CheckEnum(Problems& p, const std::string& field, E value, int count) {
    // Compared as a plain int because a value read from content need not match an enumerator.
    const int v = static_cast<int>(value);
    if (v < 0 || v >= count)
        p.Add(field, "value " + std::to_string(v) + " is not one of 0 to " + std::to_string(count - 1));
}

// Also false for NaN.
void NotNegative(Problems& p, const std::string& field, float v) {
    // Written as a negated >= because v < 0 would be false for NaN and let it through. Zero
    // passes.
    if (!(v >= 0.0f)) p.Add(field, "must not be negative");
}

// Holds the rules that need nothing but the twin data itself. Whether the gun it names exists
// depends on the vehicle, so CheckGun and CheckModel test that.
void CheckTwin(Problems& p, const std::string& path, const TwinFireActionData& twin) {
    NotNegative(p, Field(path, "twinFireDelay"), twin.twinFireDelay);
    if (twin.twinTurretID < 0) p.Add(Field(path, "twinTurretID"), "must not be negative");
}

// One gun's parameters; gunIndex is its place in the vehicle's gun list of gunCount guns.
void CheckGun(Problems& p, const std::string& path, const TankFireParameter& gun, std::size_t gunIndex,
              std::size_t gunCount) {
    const std::string kinds = Field(path, "bulletData");
    // A wrong count does not end the check; the entries are still looked at one by one below.
    if (gun.bulletData.empty() || gun.bulletData.size() > static_cast<std::size_t>(kMaxKinds))
        p.Add(kinds, "has " + std::to_string(gun.bulletData.size()) + " ammunition kinds; a gun takes 1 to " +
                         std::to_string(kMaxKinds));
    for (std::size_t i = 0; i < gun.bulletData.size(); ++i) {
        // The entry is tested before its effects are read, so an empty one gets a single message
        // and is not dereferenced.
        if (!gun.bulletData[i])
            p.Add(At(kinds, i), "names no shell kind");
        else if (!gun.bulletData[i]->bulletVFX)
            p.Add(At(kinds, i) + ".bulletVFX", "a shell kind needs its effects");
    }
    CheckEnum(p, Field(path, "muzzleFire"), gun.muzzleFire, 5);
    // The template matters only for the Custom choice; with the other muzzle effects it may stay
    // empty.
    if (gun.muzzleFire == TankFireParameter::MuzzleFire::Custom && !gun.overrideMuzzleFire)
        p.Add(Field(path, "overrideMuzzleFire"), "a custom muzzle effect needs its template");
    CheckEnum(p, Field(path, "fireState"), gun.fireState, 3);
    if (gun.AmmoCount < 0) p.Add(Field(path, "AmmoCount"), "must not be negative");
    NotNegative(p, Field(path, "ReloadTime"), gun.ReloadTime);
    NotNegative(p, Field(path, "dispersion"), gun.dispersion);

    // Only the settings of the selected fire state are checked, so leftovers in the other blocks
    // do no harm. A value outside the enumeration matches no case here and has already been
    // reported by CheckEnum.
    switch (gun.fireState) {
        case TankFireParameter::FireState::Simple:
            if (gun.hasSlot) {
                // The range is stated positively and then negated, so NaN is reported too. Without
                // hasSlot the count is not looked at.
                if (!(gun.slotCount >= 1.0f && gun.slotCount <= kMaxSalvo))
                    p.Add(Field(path, "slotCount"),
                          "a salvo gun fires 1 to " + std::to_string(int(kMaxSalvo)) + " shells");
                NotNegative(p, Field(path, "slotDuration"), gun.slotDuration);
            }
            break;
        case TankFireParameter::FireState::Advance: {
            const auto& mag = gun.advanceFireClass;
            const std::string mp = Field(path, "advanceFireClass");
            // The remaining shells are compared only once the magazine size is valid, since a bad
            // size would make the second range meaningless. With MaxSmallAmmo 5, a SmallAmmoLeft
            // of 5 passes and 6 is reported; with MaxSmallAmmo 0 only the size is reported.
            if (mag.MaxSmallAmmo < 1 || mag.MaxSmallAmmo > kMaxMagazine)
                p.Add(Field(mp, "MaxSmallAmmo"), "a magazine holds 1 to " + std::to_string(kMaxMagazine) + " shells");
            else if (mag.SmallAmmoLeft < 0 || mag.SmallAmmoLeft > mag.MaxSmallAmmo)
                p.Add(Field(mp, "SmallAmmoLeft"),
                      "must be 0 to MaxSmallAmmo (" + std::to_string(mag.MaxSmallAmmo) + ")");
            NotNegative(p, Field(mp, "SmallReloadTime"), mag.SmallReloadTime);
            NotNegative(p, Field(mp, "LargeReloadTime"), mag.LargeReloadTime);
            break;
        }
        case TankFireParameter::FireState::Drum: {
            const auto& drum = gun.drumFire;
            const std::string dp = Field(path, "drumFire");
            if (drum.reloadState.empty() || drum.reloadState.size() > kMaxDrumSlots)
                p.Add(Field(dp, "reloadState"), "a drum has 1 to " + std::to_string(kMaxDrumSlots) + " slots");
            // Both lists describe the same slots by index, so their lengths must agree. Four
            // states with three times give "has 3 entries for 4 drum slots".
            if (drum.reloadTime.size() != drum.reloadState.size())
                p.Add(Field(dp, "reloadTime"), "has " + std::to_string(drum.reloadTime.size()) + " entries for " +
                                                   std::to_string(drum.reloadState.size()) + " drum slots");
            // Bounded by the time list itself, so a length mismatch reported above cannot lead to
            // a read past its end.
            for (std::size_t i = 0; i < drum.reloadTime.size(); ++i)
                NotNegative(p, At(Field(dp, "reloadTime"), i), drum.reloadTime[i]);
            NotNegative(p, Field(dp, "fireDuration"), drum.fireDuration);
            break;
        }
    }

    // The cast yields null both for a gun without a fire action and for an action of another kind;
    // either way the twin rules are skipped.
    if (auto* twin = dynamic_cast<const TwinFireActionData*>(gun.fireActionData.get())) {
        const std::string tp = Field(path, "fireActionData");
        CheckTwin(p, tp, *twin);
        // Gun 0 is the main gun and the extra guns follow, so with gunCount 3 the valid numbers
        // are 0 to 2. The sign is tested before the cast because -1 would turn into a huge
        // unsigned number and earn a second message on top of the one from CheckTwin.
        if (twin->twinTurretID >= 0 && static_cast<std::size_t>(twin->twinTurretID) >= gunCount)
            p.Add(Field(tp, "twinTurretID"), "gun " + std::to_string(twin->twinTurretID) +
                                                 " does not exist; the vehicle has " + std::to_string(gunCount) +
                                                 " guns");
        else if (twin->twinTurretID >= 0 && static_cast<std::size_t>(twin->twinTurretID) == gunIndex)
            p.Add(Field(tp, "twinTurretID"), "names the gun it hooks; a twin gun is another gun of the vehicle");
    }
}

// Used for a track inside a vehicle's drive data and, with an empty path, for a track asset on its
// own.
void CheckTrack(Problems& p, const std::string& path, const VehicleTrackData& track) {
    if (!track.TrackMesh) p.Add(Field(path, "TrackMesh"), "names no link template");
    // The negated comparison also reports a NaN spacing.
    if (!(track.TrackDistance >= kLeastLinkSpacing))
        p.Add(Field(path, "TrackDistance"), "links must be at least " + std::to_string(kLeastLinkSpacing) + " m apart");
    const std::size_t nodes = track.RelativeBones.size();
    if (nodes < 2 || nodes > kMaxTrackNodes)
        p.Add(Field(path, "RelativeBones"),
              "a track has 2 to " + std::to_string(kMaxTrackNodes) + " nodes, not " + std::to_string(nodes));
    for (std::size_t i = 0; i < track.SpringNode.size(); ++i) {
        const int n = track.SpringNode[i];
        // SpringNode counts from 1 while RelativeBones is indexed from 0. With 8 nodes, 1 and 8
        // pass, 0 and 9 are reported. Testing n < 1 first keeps negative numbers out of the
        // unsigned comparison.
        if (n < 1 || static_cast<std::size_t>(n) > nodes)
            p.Add(At(Field(path, "SpringNode"), i),
                  "node " + std::to_string(n) + " does not exist; nodes count from 1 to " + std::to_string(nodes));
    }
    // The estimate needs at least one stretch between nodes and a usable divisor. When either is
    // missing, the cause has been reported above and the estimate is skipped.
    if (nodes >= 2 && track.TrackDistance >= kLeastLinkSpacing) {
        // The links are spread along the closed loop through the nodes; its straight-line length is a fair
        // measure of how many links the track will make.
        double loop = 0.0;
        // The modulo joins the last node back to the first. Four nodes on a 3 m by 1 m rectangle
        // add up to 8 m, which at 0.1 m spacing makes about 80 links.
        for (std::size_t i = 0; i < nodes; ++i)
            loop += Engine::Math::Distance(track.RelativeBones[i], track.RelativeBones[(i + 1) % nodes]);
        // Negated so that a NaN node coordinate, which makes the whole sum NaN, is reported
        // instead of passing.
        if (!(loop / track.TrackDistance <= kMaxLinksPerSide))
            p.Add(Field(path, "RelativeBones"), "a loop of " + std::to_string(loop) + " m at " +
                                                    std::to_string(track.TrackDistance) +
                                                    " m spacing makes too many links");
    }
}

// requireTemplates: the vehicle's own data must carry the references the drive copies; an override file
// cannot name them and the assembly does not take them from it.
void CheckDrive(Problems& p, const std::string& path, const PlayerTankControllerParameter& drive,
                bool requireTemplates) {
    if (requireTemplates && !drive.TankWheelCollider)
        p.Add(Field(path, "TankWheelCollider"), "names no wheel template; every road wheel copies it");
    CheckEnum(p, Field(path, "wheelRotateAxis"), drive.wheelRotateAxis, 3);
    if (drive.Mass < 0) p.Add(Field(path, "Mass"), "must not be negative");
    const std::string sp = Field(path, "steerableWheels");
    // Declared outside the loop so that it spans all steerable sets: a wheel named in two
    // different sets counts as a duplicate just like one named twice in the same set.
    std::set<std::string> names;
    std::size_t total = 0;
    for (std::size_t i = 0; i < drive.steerableWheels.size(); ++i) {
        const SteerableWheel& set = drive.steerableWheels[i];
        const std::string wp = Field(At(sp, i), "wheels");
        for (std::size_t k = 0; k < set.wheels.size(); ++k) {
            ++total;
            // The empty name is handled first, so several of them are each reported as missing and
            // not as repeats of one another. The insert both records a name and tells whether it
            // was already there.
            if (set.wheels[k].empty())
                p.Add(At(wp, k), "a steerable wheel needs the name of its wheel");
            else if (!names.insert(set.wheels[k]).second)
                p.Add(At(wp, k), "names wheel '" + set.wheels[k] + "' a second time");
        }
    }
    // The limit applies to the sum over all sets, empty and repeated names included, not to a
    // single set.
    if (total > kMaxSteerableWheels)
        p.Add(sp, "has " + std::to_string(total) + " wheels; at most " + std::to_string(kMaxSteerableWheels));
    // Track data is optional; a drive without it passes.
    if (drive.TrackData) CheckTrack(p, Field(path, "TrackData"), *drive.TrackData);
}

void CheckState(Problems& p, const std::string& path, const PlayerStateParameter& state) {
    // A vehicle with 0 hit points would start out with none left, so 1 is the least.
    if (state.Health < 1) p.Add(Field(path, "Health"), "must be at least 1");
    CheckEnum(p, Field(path, "nationType"), state.nationType, 9);
    CheckEnum(p, Field(path, "vehicleType"), state.vehicleType, 8);
    if (state.viewRange < 0) p.Add(Field(path, "viewRange"), "must not be negative");
    // A missing template is accepted as long as the custom effect is switched off.
    if (state.isCustomExplodeParticle && !state.customExplodeParticle)
        p.Add(Field(path, "customExplodeParticle"), "the custom death effect is switched on but names no template");
}

}  // namespace

// Checks a vehicle's own data without its model, in the order drive, main gun, extra guns, state.
// An empty result means no problem was found. Rules that compare the data with the model's points
// and wheels are in CheckModel.
std::string VehicleDataValidator::Check(const VehicleTextData& data) {
    Problems p;
    CheckDrive(p, "PTCParameter", data.PTCParameter, true);
    if (data.MultiFireSystemData.size() > kMaxExtraGuns)
        p.Add("MultiFireSystemData", "has " + std::to_string(data.MultiFireSystemData.size()) +
                                         " extra guns; at most " + std::to_string(kMaxExtraGuns));
    // The main gun is always there, so the total starts at 1. Every gun gets this total, since a
    // twin may name any other gun of the vehicle.
    const std::size_t guns = 1 + data.MultiFireSystemData.size();
    CheckGun(p, "TFParameter", data.TFParameter, 0, guns);
    // Entry i of the list is gun i + 1, because number 0 belongs to TFParameter. The same
    // numbering is used by twinTurretID.
    for (std::size_t i = 0; i < data.MultiFireSystemData.size(); ++i)
        CheckGun(p, At("MultiFireSystemData", i) + ".tankFireParameter", data.MultiFireSystemData[i].tankFireParameter,
                 i + 1, guns);
    CheckState(p, "PSParameter", data.PSParameter);
    return p.Take();
}

// Only the drive block of an override is checked, and without asking for the wheel template.
std::string VehicleDataValidator::Check(const VehicleExternalTextData& data) {
    Problems p;
    CheckDrive(p, "PTCParameter", data.PTCParameter, false);
    return p.Take();
}

// The empty path makes the messages name the track's fields directly, such as "field
// 'TrackDistance'".
std::string VehicleDataValidator::Check(const VehicleTrackData& data) {
    Problems p;
    CheckTrack(p, "", data);
    return p.Take();
}

std::string VehicleDataValidator::Check(const BulletData& data) {
    Problems p;
    if (!data.bulletVFX) p.Add("bulletVFX", "a shell kind needs its effects");
    // Zero is excluded as well as negative values, and NaN fails both comparisons and is reported.
    if (!(data.velocity > 0.0f && data.velocity <= kMaxShellVelocity))
        p.Add("velocity", "must be above 0 and at most " + std::to_string(int(kMaxShellVelocity)) + " m/s");
    NotNegative(p, "gravityDamper", data.gravityDamper);
    if (data.caliber < 0) p.Add("caliber", "must not be negative");
    // Only the explosive kinds carry a range, so the cast picks them out; other shells skip this
    // test. A range of 0 is allowed.
    if (auto* he = dynamic_cast<const ExplosionBullet*>(&data)) {
        if (!(he->ExplosionRange >= 0.0f && he->ExplosionRange <= kMaxExplosionRange))
            p.Add("ExplosionRange", "must be 0 to " + std::to_string(int(kMaxExplosionRange)) + " m");
    }
    return p.Take();
}

// With no vehicle at hand, only the sign of the gun number can be judged here, not whether that
// gun exists.
std::string VehicleDataValidator::Check(const TwinFireActionData& data) {
    Problems p;
    CheckTwin(p, "", data);
    return p.Take();
}

std::string VehicleDataValidator::Check(const EquipmentBuffData& data) {
    Problems p;
    CheckEnum(p, "buffRarity", data.buffRarity, 2);
    CheckEnum(p, "equipmentBuffType", data.equipmentBuffType, 5);
    // An increment of -1 or less would make a coefficient divide by zero or turn negative on its own.
    const std::pair<const char*, float> increments[] = {{"ReloadSpeedBuffedCoff", data.ReloadSpeedBuffedCoff},
                                                        {"DamageBuffedCoff", data.DamageBuffedCoff},
                                                        {"PenetrateBuffededCoff", data.PenetrateBuffededCoff},
                                                        {"EnginePowerBuffedCoff", data.EnginePowerBuffedCoff},
                                                        {"ViewRangeBuffedCoff", data.ViewRangeBuffedCoff},
                                                        {"DamageResistanceBuffedCoff", data.DamageResistanceBuffedCoff},
                                                        {"RepairSpeedBuffedCoff", data.RepairSpeedBuffedCoff}};
    // Each increment is judged by itself: -0.5 passes, -1 is reported, and so is NaN because of
    // the negated comparison. The combined effect of several pieces of equipment is not examined
    // here.
    for (const auto& [field, v] : increments)
        if (!(v > -1.0f)) p.Add(field, "must be above -1");
    return p.Take();
}

// Compares an instantiated model with the vehicle's data and finds what neither shows alone:
// missing points, too few wheels, guns without data and wheel names without a wheel. It does not
// repeat the value checks of the data, so both this and Check are needed for a full answer.
std::string VehicleDataValidator::CheckModel(const VehicleTextData& data, const VehicleComponentsReferenceManager& m) {
    Problems p;
    const std::string base = "VehicleComponentsReferenceManager";
    // Lists only the points a model must have; the table holds addresses, so no Ref is copied.
    // Points that may be empty, such as the two tracks, are left out on purpose: adding one here
    // would make every model without it fail.
    const std::pair<const char*, const Engine::Ref<Engine::Entity>*> points[] = {
        {"MainCameraFollowTarget", &m.MainCameraFollowTarget},
        {"BotPoint", &m.BotPoint},
        {"VehicleDynamics", &m.VehicleDynamics},
        {"CenterOfGravity", &m.CenterOfGravity},
        {"TurretGameObject", &m.TurretGameObject},
        {"GunGameObject", &m.GunGameObject},
        {"GunDymGameObject", &m.GunDymGameObject},
        {"FFPoint", &m.FFPoint},
        {"EffectStart", &m.EffectStart},
        {"FireForceFeedbackPoint", &m.FireForceFeedbackPoint},
        {"EngineSmoke", &m.EngineSmoke},
        {"EngineSound", &m.EngineSound}};
    for (const auto& [field, ref] : points)
        if (!*ref) p.Add(Field(base, field), "the model has no such point");
    // The target is tested first, so a model without one gets only the message from the table
    // above.
    if (m.MainCameraFollowTarget && !m.MainCameraFollowTarget->transform().parent())
        p.Add(Field(base, "MainCameraFollowTarget"), "needs a parent: the camera pivot the camera height raises");

    const std::pair<const char*, const std::vector<Engine::Ref<Engine::Entity>>*> wheelLists[] = {
        {"RightUpperWheels", &m.RightUpperWheels},
        {"LeftUpperWheels", &m.LeftUpperWheels},
        {"RightWheels", &m.RightWheels},
        {"LeftWheels", &m.LeftWheels}};
    // A list may be empty as far as this loop is concerned, but an entry that exists has to point
    // at a wheel.
    for (const auto& [field, list] : wheelLists)
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i]) p.Add(At(Field(base, field), i), "names no wheel of the model");
    // The minimum applies to the road wheels of each side separately; the upper wheels have none.
    for (const auto* list : {&m.RightWheels, &m.LeftWheels})
        if (list->size() < kLeastRoadWheels)
            p.Add(Field(base, list == &m.RightWheels ? "RightWheels" : "LeftWheels"),
                  "a side needs at least " + std::to_string(kLeastRoadWheels) + " road wheels, not " +
                      std::to_string(list->size()));

    const std::string extra = Field(base, "mutiTurretTrans");
    // The rule goes one way. Two extra guns on the model with three data entries pass, and the
    // third entry goes unused; three guns with two entries are reported, because the last would
    // have no parameters.
    if (m.mutiTurretTrans.size() > data.MultiFireSystemData.size())
        p.Add(extra, "the model has " + std::to_string(m.mutiTurretTrans.size()) + " extra guns but the data only " +
                         std::to_string(data.MultiFireSystemData.size()) + " MultiFireSystemData entries");
    for (std::size_t i = 0; i < m.mutiTurretTrans.size(); ++i) {
        const FireSystemTransform& t = m.mutiTurretTrans[i];
        // gunFollowerTrans is not required, so it is missing from this table.
        const std::pair<const char*, const Engine::Ref<Engine::Entity>*> parts[] = {
            {"turret", &t.turret},
            {"gun", &t.gun},
            {"dym", &t.dym},
            {"ffPoint", &t.ffPoint},
            {"fireEffectPoint", &t.fireEffectPoint}};
        for (const auto& [field, ref] : parts)
            if (!*ref) p.Add(Field(At(extra, i), field), "the model has no such point");
    }

    // Twin guns fire a gun of the assembled vehicle, which has one gun per transform entry.
    const std::size_t guns = 1 + std::min(m.mutiTurretTrans.size(), data.MultiFireSystemData.size());
    // Repeats the upper limit of CheckGun with the number of guns the model really gives. With
    // three data entries and one extra gun on the model, guns is 2, so a twinTurretID of 2 passes
    // the data check but is reported here. Negative numbers are left to the data check.
    auto checkTwin = [&](const TankFireParameter& gun, const std::string& path) {
        if (auto* twin = dynamic_cast<const TwinFireActionData*>(gun.fireActionData.get()))
            if (twin->twinTurretID >= 0 && static_cast<std::size_t>(twin->twinTurretID) >= guns)
                p.Add(path + ".fireActionData.twinTurretID", "gun " + std::to_string(twin->twinTurretID) +
                                                                 " does not exist; the model has " +
                                                                 std::to_string(guns) + " guns");
    };
    checkTwin(data.TFParameter, "TFParameter");
    // Visits the guns - 1 extra guns that will exist. Because guns is built from the smaller of
    // the two lists, the index stays inside the data, and entries without a gun on the model are
    // not examined.
    for (std::size_t i = 0; i + 1 < guns; ++i)
        checkTwin(data.MultiFireSystemData[i].tankFireParameter, At("MultiFireSystemData", i) + ".tankFireParameter");

    // The drive looks the steerable wheels up among the children of the dynamics root's parent.
    const Engine::Transform* top = m.VehicleDynamics ? m.VehicleDynamics->transform().parent() : nullptr;
    for (std::size_t i = 0; i < data.PTCParameter.steerableWheels.size(); ++i) {
        const auto& wheels = data.PTCParameter.steerableWheels[i].wheels;
        for (std::size_t k = 0; k < wheels.size(); ++k) {
            bool found = false;
            // Only direct children are compared, by exact name, and the search ends at the first
            // match. If the dynamics root or its parent is missing, top is null, the loop does not
            // run and each steerable wheel is reported as not found.
            for (int c = 0; top && c < top->childCount() && !found; ++c)
                found = top->GetChild(c)->entity()->name == wheels[k];
            if (!found)
                p.Add(At(At("PTCParameter.steerableWheels", i) + ".wheels", k),
                      "the model has no wheel '" + wheels[k] + "' beside its dynamics root");
        }
    }

    // The drive moves track node i of a side to the bone of road wheel i.
    if (const auto& track = data.PTCParameter.TrackData) {
        // The side with more wheels decides, up to the simulated limit: 7 left and 6 right need 7
        // nodes, 12 a side need 10.
        const std::size_t need =
            std::min<std::size_t>(kRoadWheelsSimulated, std::max(m.LeftWheels.size(), m.RightWheels.size()));
        // Surplus nodes are fine, since a track loop usually has more nodes than road wheels; only
        // a shortage would leave a wheel without its node.
        if (track->RelativeBones.size() < need)
            p.Add("PTCParameter.TrackData.RelativeBones", "has " + std::to_string(track->RelativeBones.size()) +
                                                              " nodes for " + std::to_string(need) +
                                                              " road wheels a side");
    }
    return p.Take();
}

}  // namespace Halvorn::Core
