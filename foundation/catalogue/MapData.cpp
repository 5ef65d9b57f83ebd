// Map catalogue entries.
#include "foundation/catalogue/MapData.h"

#include "engine/serial/ReflectCopy.h"

#include <algorithm>

namespace Halvorn::Core {

bool MapData::SupportsMode(Mode mode) const {
    return std::find(supportModes.begin(), supportModes.end(), mode) != supportModes.end();
}

std::shared_ptr<MapData> MapData::Clone() const {
    // Made through the registry where it knows the type, so the copy reports the same type name.
    std::string error;
    std::shared_ptr<MapData> copy = std::dynamic_pointer_cast<MapData>(
        Engine::DataAssetRegistry::IsRegistered(TypeName()) ? Engine::DataAssetRegistry::Create(TypeName(), "{}", nullptr, error)
                                                            : nullptr);
    if (!copy) copy = std::make_shared<MapData>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

}  // namespace Halvorn::Core
