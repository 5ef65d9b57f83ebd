// Copying a vehicle's data asset.
#include "vehicles/assembly/VehicleTextData.h"

namespace Halvorn::Core {

std::shared_ptr<VehicleTextData> VehicleTextData::Clone() const {
    auto copy = std::make_shared<VehicleTextData>();
    copy->name = name;
    copy->AssetName = AssetName;
    copy->PTCParameter = PTCParameter;
    copy->TFParameter = TFParameter;
    copy->ExtraTF = ExtraTF;
    copy->MultiFireSystemData = MultiFireSystemData;
    copy->MTParameter = MTParameter;
    copy->PSParameter = PSParameter;
    return copy;
}

}  // namespace Halvorn::Core
