// The drifting reflection object.
#include "foundation/settings/ReflectionEffect.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

namespace Halvorn::Core {

// Scales the move by the frame time, so speed does not depend on frame rate: 0.02 s gives 7 units.
void ReflectionEffect::Update() {
    Engine::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (kSpeed * Engine::Time::deltaTime()));
}

}  // namespace Halvorn::Core
