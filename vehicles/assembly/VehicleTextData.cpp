// Copying a vehicle's data asset.
#include "vehicles/assembly/VehicleTextData.h"

#include "engine/serial/ReflectCopy.h"

namespace Halvorn::Core {

std::shared_ptr<VehicleTextData> VehicleTextData::Clone() const {
    auto copy = std::make_shared<VehicleTextData>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

}  // namespace Halvorn::Core
