// The checks a vehicle's content passes when it loads: every index and count the guns, drive, tracks and
// turrets will use (ammunition kinds, drum slots, magazine size, twin-gun ids, extra guns, wheels, track
// nodes), enumeration values, and the references without which a part cannot work. A record that fails is
// refused whole; the result names each bad field ("field 'TFParameter.drumFire.reloadTime': ...").
#pragma once

#include <string>

namespace Halvorn::Core {

class BulletData;
class EquipmentBuffData;
class TwinFireActionData;
class VehicleComponentsReferenceManager;
class VehicleExternalTextData;
class VehicleTextData;
class VehicleTrackData;

class VehicleDataValidator {
public:
    // Each returns "" when the record is fine, else every problem found, separated by "; ".
    static std::string Check(const VehicleTextData& data);
    static std::string Check(const VehicleExternalTextData& data);
    static std::string Check(const VehicleTrackData& data);
    static std::string Check(const BulletData& data);
    static std::string Check(const TwinFireActionData& data);
    static std::string Check(const EquipmentBuffData& data);
    // A model against the data it is assembled with: every point the assembly wires, three road wheels per
    // side, one parameter entry per extra gun, twin-gun ids within the model's guns, the steerable wheels by
    // name and enough track nodes for the road wheels.
    static std::string CheckModel(const VehicleTextData& data, const VehicleComponentsReferenceManager& model);
};

}  // namespace Halvorn::Core
