// The low-detail copy of a vehicle turned into level-of-detail groups, one full-detail mesh every few frames.
#include "vehicles/look/LODManger.h"

#include "engine/core/Log.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/state/VehiclesStateLayer.h"

#include <algorithm>
#include <string>

namespace Halvorn::Core {

using Engine::Debug;

// Shared by all vehicles. Replace clears it after its waits and sets it again on both of its ways
// out, so a new exit from that routine must set it too.
bool LODManger::isFree = true;

namespace {

// Vehicles whose low-detail copy is not used.
constexpr const char* kSkippedVehicles[] = {"IS-3", "Leopard1"};
// The grandparent of the meshes that sit directly on a vehicle's turret or hull node.
constexpr const char* kTankTransform = "TankTransform";

Engine::Transform* Grandparent(const Engine::Transform& t) { return t.parent() ? t.parent()->parent() : nullptr; }

// TurretMesh under Turret under TankTransform gives true; a wheel under LeftWheels under the model
// node gives false. A node with no grandparent also gives false.
bool GrandparentIsTankTransform(const Engine::Transform& t) {
    const Engine::Transform* g = Grandparent(t);
    return g && g->entity()->name == kTankTransform;
}

// The vehicle a component belongs to is named by the vehicle component at the root (its vehicle name), or
// by the root itself where there is none.
std::string VehicleNameOf(const Engine::Transform& t) {
    Engine::Transform* root = const_cast<Engine::Transform&>(t).root();
    if (auto* vehicle = root->entity()->GetComponent<BaseInitSystem>()) return vehicle->VehicleName;
    return root->entity()->name;
}

// Pairs by the name of the mesh asset, not of the node. Directly under a TankTransform the
// parents' names must agree too, so a "Turret" mesh under Turret does not pair with the same mesh
// under Other. Only the full-detail side decides whether this stricter rule applies. A filter
// without a mesh matches nothing.
bool Matches(const Engine::MeshFilter& full, const Engine::MeshFilter& low) {
    if (!full.sharedMesh() || !low.sharedMesh()) return false;
    if (full.sharedMesh()->name != low.sharedMesh()->name) return false;
    if (!GrandparentIsTankTransform(full.transform())) return true;
    const Engine::Transform* fp = full.transform().parent();
    const Engine::Transform* lp = low.transform().parent();
    return fp && lp && fp->entity()->name == lp->entity()->name;
}

// The group's centre and size from the world boxes of its renderers.
void RecalculateBounds(Engine::LODGroup& group) {
    bool any = false;
    Engine::Vector3 lo(0.0f), hi(0.0f);
    for (const Engine::LOD& level : group.lods)
        for (const auto& r : level.renderers) {
            if (!r) continue;
            const Engine::Bounds b = r->bounds();
            // The first box sets both corners. Starting from the zero vectors instead would
            // stretch the result to the world origin.
            lo = any ? glm::min(lo, b.min()) : b.min();
            hi = any ? glm::max(hi, b.max()) : b.max();
            any = true;
        }
    // Without a renderer there is no box, and the group keeps the values it had.
    if (!any) return;
    const Engine::Transform& t = group.transform();
    group.localReferencePoint = t.InverseTransformPoint((lo + hi) * 0.5f);
    const Engine::Vector3 size = hi - lo;
    const Engine::Vector3 scale = glm::abs(t.lossyScale());
    const float largestScale = std::max({scale.x, scale.y, scale.z});
    // The world size is brought back to the group's own scale: a box 4 units long under a scale of
    // 2 gives a size of 2. The lower limit avoids a division by zero when the scale is zero.
    group.size = std::max({size.x, size.y, size.z}) / std::max(largestScale, 1e-6f);
}

}  // namespace

// Both checks come before the first change, so a refused call leaves the references and isMine as
// they were. The actual work happens later, in Replace.
void LODManger::SetLOD(bool mine) {
    Engine::Entity* holder = LODMeshes.get();
    if (!holder || holder->transform().childCount() == 0) {
        Debug::LogWarning("LOD of " + entity()->name + ": LODMeshes " +
                          (holder ? "has no low-detail copy under it" : "is not set") + "; nothing is replaced");
        return;
    }
    if (!OriginMesh) {
        Debug::LogWarning("LOD of " + entity()->name + ": OriginMesh is not set; nothing is replaced");
        return;
    }
    Engine::Entity* copy = holder->transform().GetChild(0)->entity();
    // From here the field names the copy and no longer the holder. Replace searches this entity
    // for low-detail meshes and destroys it at the end.
    LODMeshes = copy;
    copy->SetActive(true);
    copy->transform().SetParent(Grandparent(transform()));
    // Set in world space after the change of parent, so the copy lies at (0, -1000, 0) wherever
    // the vehicle stands.
    copy->transform().SetPosition(Engine::Vector3(0.0f, -1000.0f, 0.0f));
    isMine = mine;
    StartRoutine(Replace());
}

Engine::Routine LODManger::Replace() {
    co_await Engine::WaitForSeconds(kStartDelay);
    // Another vehicle is at it: give it a second, then go on regardless.
    if (!isFree) co_await Engine::WaitForSeconds(kBusyDelay);
    isFree = false;

    const std::string vehicle = VehicleNameOf(transform());
    for (const char* skipped : kSkippedVehicles) {
        if (vehicle == skipped) {
            // The copy is dropped before the mesh lists are filled, so no group is made. The flag
            // is released here because this path never reaches the end of the routine.
            if (LODMeshes) Engine::Destroy(LODMeshes.get());
            isFree = true;
            co_return;
        }
    }

    LoDMeshes.clear();
    TankMeshes.clear();
    if (Engine::Entity* low = LODMeshes.get())
        for (Engine::MeshFilter* m : low->GetComponentsInChildren<Engine::MeshFilter>(true)) LoDMeshes.push_back(m);
    if (Engine::Entity* full = OriginMesh.get())
        for (Engine::MeshFilter* m : full->GetComponentsInChildren<Engine::MeshFilter>(true)) TankMeshes.push_back(m);
    Debug::Log("LOD");

    // Copied: the lists are fields content code may look at while this runs.
    const std::vector<Engine::Ref<Engine::MeshFilter>> fullMeshes = TankMeshes;
    const std::vector<Engine::Ref<Engine::MeshFilter>> lowMeshes = LoDMeshes;
    for (const auto& fullRef : fullMeshes) {
        for (const auto& lowRef : lowMeshes) {
            Engine::MeshFilter* full = fullRef.get();
            Engine::MeshFilter* low = lowRef.get();
            // Both references are resolved again for each pair, because frames pass between
            // full-detail meshes and either entity may be destroyed meanwhile. There is no break
            // after a match, so one low-detail mesh can serve several full-detail ones.
            if (!full || !low || !Matches(*full, *low)) continue;
            Engine::Transform* parent = full->transform().parent();
            const bool hullPart = GrandparentIsTankTransform(full->transform());

            Engine::Entity* node = Engine::Entity::Create("LOD", parent);
            node->transform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
            auto* group = node->AddComponent<Engine::LODGroup>();

            // Added once per match, so a mesh used twice ends in "_LOD_LOD". Pairing reads mesh
            // names, so the renaming does not disturb later matches.
            low->entity()->name += "_LOD";
            // Leaving the copy is what lets a matched mesh survive the destruction below. On a
            // second match it moves on to the new parent.
            low->transform().SetParent(parent);
            low->transform().SetLocalPositionAndRotation(full->transform().localPosition(),
                                                         full->transform().localRotation());

            Engine::LOD near;
            near.screenRelativeTransitionHeight = hullPart ? kHullPartHeight : kOtherPartHeight;
            if (auto* r = full->entity()->GetComponent<Engine::MeshRenderer>()) near.renderers.push_back(r);
            Engine::LOD far;
            far.screenRelativeTransitionHeight = 0.0f;
            if (auto* r = low->entity()->GetComponent<Engine::MeshRenderer>()) far.renderers.push_back(r);
            group->lods = {near, far};
            // Needs the levels set and the low-detail mesh already in place; measured earlier, the
            // box would reach down to the parked copy.
            RecalculateBounds(*group);
        }
        // The wait follows every full-detail mesh, matched or not: 4 meshes take 20 frames.
        for (int i = 0; i < kFramesPerMesh; ++i) co_await Engine::WaitForEndOfFrame();
    }

    // Only low-detail meshes that found no match are still under the copy, and they go with it.
    if (LODMeshes) Engine::Destroy(LODMeshes.get());
    isFree = true;
}

namespace {
const Engine::GameStateRegistrar kLODMangerState{"LODManger", {kVehiclesStateLayer, 0}, &LODManger::ResetStatics};
}

}  // namespace Halvorn::Core
