// The fire hooks of a gun: the twin gun that fires a second gun of the vehicle shortly after the hooked one.
#include "vehicles/fire/TankFireActionData.h"

#include "engine/serial/ReflectCopy.h"

namespace Halvorn::Core {

std::shared_ptr<TankFireActionData> TankFireActionData::Clone() const {
    auto copy = std::make_shared<TankFireActionData>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

std::shared_ptr<TankFireActionData> TwinFireActionData::Clone() const {
    auto copy = std::make_shared<TwinFireActionData>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

void TwinFireActionData::OnIntialized(TankFire&) {}
void TwinFireActionData::OnBeforeFired() {}

}  // namespace Halvorn::Core
