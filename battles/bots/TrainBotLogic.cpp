// The idle bot: nothing per frame, nothing when hit.
#include "battles/bots/TrainBotLogic.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ReflectCopy.h"
#include "vehicles/assembly/TankInitSystem.h"

namespace Halvorn::Core {

std::shared_ptr<BotLogic> TrainBotLogic::Clone() const {
    auto copy = std::make_shared<TrainBotLogic>();
    Engine::CopyReflectedFields(*this, *copy);
    CopyIdentityTo(*copy);
    return copy;
}

void TrainBotLogic::Initialize(std::shared_ptr<BotThinkData> data) {
    BotLogic::Initialize(std::move(data));
    // The base puts the aim object at the world origin, inside a vehicle standing there; ahead of the hull
    // the turret simply faces forward.
    if (!virtualGameObject || !thinkData || !thinkData->tankInitSystem) return;
    Engine::Transform& hull = thinkData->tankInitSystem->transform();
    virtualGameObject->transform().SetPosition(hull.position() + hull.forward() * kLookAhead +
                                               Engine::Vector3(0.0f, 1.5f, 0.0f));
}

}  // namespace Halvorn::Core
