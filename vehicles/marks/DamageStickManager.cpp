// Placing one damage mark on the armour.
#include "vehicles/marks/DamageStickManager.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace Halvorn::Core {

// Needs no service object, as the caller supplies the list. The entity is made even when that list
// is empty; its renderer then has no sprite.
Engine::Entity* DamageStickManager::MakeMark(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                                             const Engine::Vector3& point, const Engine::Vector3& normal,
                                             Engine::Transform* parent) {
    Engine::Entity* mark = Engine::Entity::Create("sprite");
    auto* look = mark->AddComponent<Engine::SpriteRenderer>();
    // The upper bound is left out of the draw, so three sprites give 0, 1 or 2. An empty list must
    // not get here, having no index to draw.
    if (!sprites.empty()) look->sprite = sprites[Engine::Random::Range(0, static_cast<int>(sprites.size()))];
    mark->transform().SetLocalScale(Engine::Vector3(0.1f));
    // The offset is 2 cm only for a normal of length 1: a point at z 2 with normal (0, 0, 1) gives
    // 2.02.
    mark->transform().SetPositionAndRotation(point + 0.02f * normal, Engine::Math::LookRotation(normal));
    // Attached last and keeping its world pose, so the parent's own position, turn and scale do
    // not shift or resize the mark.
    if (parent) mark->transform().SetParent(parent, true);
    return mark;
}

Engine::Entity* DamageStickManager::ApplyStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                               Engine::Transform* parent) {
    return MakeMark(old_commonDamageSticks, point, normal, parent);
}

Engine::Entity* DamageStickManager::ApplyRicochetStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                                       Engine::Transform* parent) {
    return MakeMark(old_ricochetDamageSticks, point, normal, parent);
}

Engine::Entity* DamageStickManager::ApplyNotPenetrateStick(const Engine::Vector3& point,
                                                           const Engine::Vector3& normal, Engine::Transform* parent) {
    return MakeMark(old_notPenetrateSticks, point, normal, parent);
}

}  // namespace Halvorn::Core
