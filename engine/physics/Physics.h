// Casts and overlap tests against the physical world, gravity and the layer collision matrix.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace Engine {

class Collider;

// Every cast follows three rules: a cast that starts inside a collider does not report that collider; back
// faces of meshes and terrains never count; query-only colliders are seen, triggers only when asked. Casts
// see the colliders as the last physics step (or a write to a terrain) left them, plus colliders added since.
class Physics {
public:
    static constexpr int AllLayers = ~0;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr float Infinity = 1e30f;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // What QueryTriggerInteraction::UseGlobal means; false unless the game turns it on.
    static bool queriesHitTriggers;

    // The nearest hit along the ray within maxDistance. dir need not be unit length (zero: no hit).
    static bool Raycast(const Vector3& origin, const Vector3& dir, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets (its first front face each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& dir,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // From start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& dir,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (content sets it): colliders on layers a and b never touch when ignored.
    // Casts are not affected; wheels follow it.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Bits of the layers that layer collides with.
    static int CollisionMaskOf(int layer);
};

}  // namespace Engine
