// Dressing an assembled ground vehicle: the camouflage chosen for the current map's season, a given
// camouflage or the plain paint, and the player's decals projected onto the armour boxes.
#include "vehicles/assembly/TankInitSystem.h"

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "foundation/camo/CamouflageData.h"
#include "foundation/camo/CamouflageManager.h"
#include "foundation/camo/VehicleDecalDataManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/shaders/AssetShaderManager.h"

#include <string>

namespace Halvorn::Core {

using Engine::Debug;

namespace {

// The parts of the model that carry the paint, in the order they are treated.
constexpr const char* kPaintedParts[] = {"MainBody", "TurretTransform"};

// From the point of a placed decal, the ray starts this far out along the placement direction...
constexpr float kDecalRayLead = 0.1f;
// ...and looks back this far for an armour box to stick to.
constexpr float kDecalRayLength = 1.0f;

// True when a material carries one of the camouflage shaders.
bool IsCamoMaterial(const Engine::Material& m) {
    // Without the shader manager only the one shader name kept by CamouflageData can be
    // recognised. With it, all three camouflage shaders count, whichever target is current, so a
    // copy made under another target is still found.
    const AssetShaderManager* shaders = AssetShaderManager::Instance;
    if (!shaders) return m.shader == CamouflageData::kShaderName;
    return m.shader == shaders->desktopCamoShader || m.shader == shaders->cartoonCamoShader ||
           m.shader == shaders->mobileCamoShader;
}

// A camouflage lives in each renderer's own material copies; the plain paint is the shared materials. Drops
// the camouflaged copies so the renderers draw their shared materials again. Copies made for anything else
// (a scrolling track texture, say) are kept.
void DropCamoCopies(Engine::Entity& part) {
    for (Engine::MeshRenderer* r : part.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        const auto& drawn = r->drawnMaterials();
        // The addresses are compared, not the contents: a renderer with no copies of its own hands
        // back its shared list, and then there is nothing to drop.
        if (&drawn == &r->sharedMaterials) continue;
        bool camouflaged = false;
        // One camouflaged slot is enough to give up the renderer's whole set of copies. Null slots
        // are passed over.
        for (const auto& m : drawn)
            if (m && IsCamoMaterial(*m)) camouflaged = true;
        if (camouflaged) r->SetSharedMaterials(r->sharedMaterials);
    }
}

}  // namespace

// Goes from season to pattern name to catalogue entry and leaves the painting to ApplyCamo. Every
// early return leaves the materials as they were.
void TankInitSystem::ApplyVehicleCamoData() {
    if (!vehicleCamoData) return;
    MapDataManager* maps = MapDataManager::Instance;
    if (!maps || !maps->currentMap) {
        Debug::LogWarning("Camouflage of " + VehicleName + ": no current map, so no season; the paint stays");
        return;
    }
    // Stays null when the season matches no case, since the switch has no default; a value such as
    // 7 then changes nothing.
    const std::string* name = nullptr;
    switch (maps->currentMap->mapSeason) {
        case MapData::Season::Summer: name = &vehicleCamoData->summerCamo; break;
        case MapData::Season::Winter: name = &vehicleCamoData->winterCamo; break;
        case MapData::Season::Spring:
        // Autumn has no case body of its own and falls in with spring, so both read springCamo.
        case MapData::Season::Autumn: name = &vehicleCamoData->springCamo; break;
    }
    if (!name) return;
    CamouflageManager* catalogue = CamouflageManager::Instance;
    if (!catalogue) {
        Debug::LogWarning("Camouflage of " + VehicleName + ": no camouflage catalogue; the paint stays");
        return;
    }
    // "undefined" (no choice) and names the catalogue no longer has leave the vehicle as it is.
    if (std::shared_ptr<CamouflageData> pattern = catalogue->GetCamoByName(*name)) ApplyCamo(std::move(pattern));
}

// A pattern is put on, null takes it off. Each painted part is handled by itself, so a model
// lacking one of them still gets the other treated.
void TankInitSystem::ApplyCamo(std::shared_ptr<CamouflageData> camouflage) {
    Engine::Entity* model = InstanceMesh.get();
    if (!model) {
        Debug::LogWarning("Camouflage of " + VehicleName + ": the vehicle has no model yet");
        return;
    }
    for (const char* partName : kPaintedParts) {
        Engine::Transform* part = model->transform().Find(partName);
        if (!part) {
            Debug::LogWarning("Camouflage of " + VehicleName + ": the model has no \"" + partName +
                              "\"; that part keeps its paint");
            continue;
        }
        if (camouflage) {
            AssetShaderManager::ReplaceCamoShader(*part->entity(), *camouflage);
        } else {
            // The copies must go first: the renderers then draw their shared materials, and the
            // plain shader set next shows on those instead of staying hidden behind a camouflaged
            // copy.
            DropCamoCopies(*part->entity());
            AssetShaderManager::ReplaceShader(*part->entity(), true);
        }
    }
}

// Places each decal as a new copy of the template and removes none from earlier calls, so calling
// twice with the same list doubles the decals. A fault in one entry skips that entry; a missing
// frame, catalogue or usable template ends the call, and decals already placed stay.
void TankInitSystem::ApplyDecal(const VehicleDecalPlacementData& placement) {
    if (placement.vehicleDecals.empty()) return;
    Engine::Entity* frame = referenceManager ? referenceManager->CenterOfGravity.get() : nullptr;
    if (!frame) {
        Debug::LogWarning("Decals of " + VehicleName + ": the model has no CenterOfGravity; no decal is placed");
        return;
    }
    VehicleDecalDataManager* decals = VehicleDecalDataManager::Instance;
    if (!decals || !decals->vehicleDecal) {
        Debug::LogError("Decals of " + VehicleName + ": no decal catalogue or decal template; no decal is placed");
        return;
    }
    const int hitBoxLayer = Engine::LayerMask::NameToLayer("HitBox");
    // A mask has one bit per layer, so layer 8 gives 256. If no layer is called HitBox the mask is
    // 0, the ray is not cast and every decal goes on the frame.
    const int mask = hitBoxLayer >= 0 ? (1 << hitBoxLayer) : 0;
    const Engine::Transform& f = frame->transform();

    for (const VehicleDecalPlacementData::DecalData& decal : placement.vehicleDecals) {
        std::shared_ptr<VehicleDecalData> set;
        // The first set with the name wins, and null entries are skipped.
        for (const auto& s : decals->vehicleDecalDatas)
            if (s && s->name == decal.atlasName) {
                set = s;
                break;
            }
        if (!set) {
            Debug::LogWarning("Decals of " + VehicleName + ": no decal set \"" + decal.atlasName +
                              "\"; that decal is skipped");
            continue;
        }
        // The range is checked while the number is still signed, because -1 turned into an index
        // would become huge. A set of two pictures accepts 0 and 1.
        if (decal.texID < 0 || decal.texID >= static_cast<int>(set->texList.size())) {
            Debug::LogWarning("Decals of " + VehicleName + ": decal set \"" + decal.atlasName + "\" has no picture " +
                              std::to_string(decal.texID) + "; that decal is skipped");
            continue;
        }
        const std::shared_ptr<Engine::Texture>& texture = set->texList[static_cast<std::size_t>(decal.texID)].tex;

        Engine::Entity* instance = decals->vehicleDecal->Instantiate(nullptr);
        if (!instance) {
            Debug::LogError("Decals of " + VehicleName + ": the decal template could not be copied");
            return;
        }
        Engine::Transform* projectorNode = instance->transform().Find("Decal");
        Engine::DecalProjector* projector =
            projectorNode ? projectorNode->entity()->GetComponent<Engine::DecalProjector>() : nullptr;
        if (!projector) {
            Debug::LogError("Decals of " + VehicleName +
                            ": the decal template has no \"Decal\" child with a DecalProjector; no decal is placed");
            // The copy is already in the scene at this point, so it has to be removed before
            // giving up.
            Engine::DestroyImmediate(instance);
            return;
        }

        const Engine::Vector3 point = f.TransformPoint(decal.localPos);
        const Engine::Vector3 direction = f.TransformVector(decal.localDir);
        Engine::RaycastHit hit;
        // With a direction of length 1 the ray covers 0.1 in front of the point to 0.9 behind it.
        // Starting in front lets it also meet a box whose face stands slightly proud of the point.
        const bool onBox = mask != 0 && Engine::Physics::Raycast(point + kDecalRayLead * direction, -direction, hit,
                                                                 kDecalRayLength, mask);
        // The hit decides only the parent, so the decal moves with that box. Its position stays
        // the stored point, not the point that was hit.
        Engine::Transform* parent = onBox && hit.collider ? &hit.collider->transform() : &frame->transform();
        // The parent is set before the world position and rotation are written, so those hold
        // whatever the parent's own pose is.
        instance->transform().SetParent(parent);

        // Size, pose and picture are all changed between Unbake and Bake, so the baked result
        // takes in every one of them. The size goes on the projector's node, the pose on the
        // copy's root.
        projector->Unbake();
        projector->transform().SetLocalScale(decal.scale);
        instance->transform().SetPosition(point);
        // The rightmost turn acts first: the decal spins about its Y axis, by 210 degrees for a
        // selfRot of 30. The quarter turn about X then carries Y onto Z, and the look rotation
        // carries Z onto the direction, so selfRot ends up as a spin about the placement
        // direction.
        instance->transform().SetRotation(Engine::Math::LookRotation(direction, Engine::Vector3(0.0f, 1.0f, 0.0f)) *
                                          Engine::Math::Euler(90.0f, 0.0f, 0.0f) *
                                          Engine::Math::Euler(0.0f, decal.selfRot + 180.0f, 0.0f));

        if (Engine::Material* material = projector->material())
            material->textures["_MainTex"].texture = texture ? texture->name : std::string();
        else
            Debug::LogWarning("Decals of " + VehicleName + ": the decal template's projector has no material");
        projector->Bake();
    }
}

}  // namespace Halvorn::Core
