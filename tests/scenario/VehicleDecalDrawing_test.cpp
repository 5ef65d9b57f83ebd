// Decals placed on an assembled vehicle of the vehicle test scene are cut from its hull and reach the renderer,
// and stay on the hull as it drives.
#include "tests/scenario/VehicleTestSceneFixture.h"

#include "apps/game/GameApp.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/camo/VehicleDecalDataManager.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>

using namespace Halvorn::Core;

namespace {

using VehicleDecalDrawingTest = TestSupport::VehicleTestSceneFixture;

// The decal catalogue as content gives it: a template whose child "Decal" carries the projector, one set.
void FillCatalogue(VehicleDecalDataManager& decals) {
    // Material, template and texture set are built in memory, so the test needs no decal content
    // on disk.
    auto material = std::make_shared<Engine::Material>();
    material->name = "DecalMaterial";
    material->shader = "Custom/Decal";
    auto t = std::make_shared<Engine::EntityTemplate>();
    t->name = t->root.name = "VehicleDecal";
    Engine::EntityNode child;
    child.name = "Decal";
    // The projector names its material by text, and that name must match the key under which the
    // template's assets hold it below.
    child.components.push_back({"DecalProjector", std::make_shared<const nlohmann::ordered_json>(
                                                      nlohmann::ordered_json::parse(R"({"sharedMaterial":"DecalMaterial"})"))});
    // The list takes a copy, so the child has to be complete before it is added.
    t->root.children.push_back(child);
    t->assets["DecalMaterial"] = material;
    decals.vehicleDecal = t;
    // The texture has a name but no pixels, which is enough here because the test looks at
    // recorded decal names and not at colours.
    auto star = std::make_shared<Engine::Texture>();
    star->name = "Star";
    auto set = std::make_shared<VehicleDecalData>();
    set->name = "Emblems";
    // Star is entry 0 of the set Emblems, the pair that the placement in the test refers to with
    // atlasName and texID.
    set->texList = {{"Star", star}};
    decals.vehicleDecalDatas = {set};
}

// World box around the mesh renderers under an entity.
Engine::Bounds BoundsUnder(Engine::Entity& e) {
    // The corners start inside out so the first box replaces both. With no mesh renderer below the
    // entity they stay that way and the extents come out negative, which the caller's size check
    // catches.
    Engine::Vector3 lo(FLT_MAX), hi(-FLT_MAX);
    for (auto* r : e.GetComponentsInChildren<Engine::MeshRenderer>()) {
        const Engine::Bounds b = r->bounds();
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    Engine::Bounds out;
    // Along one axis, corners at -1 and 3 give a centre of 1 and an extent of 2, the extent being
    // half the size.
    out.center = (lo + hi) * 0.5f;
    out.extents = (hi - lo) * 0.5f;
    return out;
}

}  // namespace

TEST_F(VehicleDecalDrawingTest, ADecalOnThePlayersHullIsCutFromItAndDrawn) {
    ASSERT_TRUE(Halvorn::GameApp::OpenStartScene(std::string("VehicleTestScene")));
    Engine::Ref<ModRuntimeDebugManager> scene;
    // The vehicle comes together over many frames, so each link is tested before the next is
    // followed. The decal manager is part of the condition because the catalogue is filled through
    // it straight afterwards.
    auto ready = [&] {
        if (!scene) scene = Engine::Entity::FindObjectOfType<ModRuntimeDebugManager>();
        TankInitSystem* p = scene ? scene->playerVehicle.get() : nullptr;
        return p && p->referenceManager && p->referenceManager->CenterOfGravity && p->InstanceMesh &&
               p->InstanceMesh->transform().Find("MainBody") && VehicleDecalDataManager::Instance;
    };
    ASSERT_TRUE(RunUntil(ready, 30.0f)) << "the player's T-26 assembled";
    TankInitSystem* player = scene->playerVehicle.get();
    // The catalogue has to be filled before ApplyDecal, which finds the set and its texture there.
    FillCatalogue(*VehicleDecalDataManager::Instance);

    // On the hull's top, towards its rear, looking straight down on it.
    Engine::Entity* hull = player->InstanceMesh->transform().Find("MainBody")->entity();
    const Engine::Bounds b = BoundsUnder(*hull);
    // Rejects a hull without meshes or with hardly any width, for which the point worked out below
    // would mean nothing.
    ASSERT_GT(b.extents.x, 0.1f);
    const Engine::Transform& frame = player->referenceManager->CenterOfGravity->transform();
    // With the centre at z 0 and an extent of 2, the point lies at z -1.2: well behind the middle
    // but still short of the rear edge at -2.
    const Engine::Vector3 top(b.center.x, b.max().y, b.center.z - 0.6f * b.extents.z);
    VehicleDecalPlacementData placement;
    VehicleDecalPlacementData::DecalData d;
    d.atlasName = "Emblems";
    d.texID = 0;
    // Placements are stored relative to the centre of gravity, not the world, so both the point
    // and the direction are converted. The direction is world up, pointing out of the hull's top.
    d.localPos = frame.InverseTransformPoint(top);
    d.localDir = Engine::Math::Normalized(frame.InverseTransformDirection(Engine::Vector3(0, 1, 0)));
    d.scale = Engine::Vector3(0.6f, 0.4f, 0.6f);
    // Exactly one decal is placed, hence exactly one projector is expected below.
    placement.vehicleDecals = {d};
    player->ApplyDecal(placement);

    auto projectors = Engine::Entity::FindObjectsOfType<Engine::DecalProjector>();
    ASSERT_EQ(projectors.size(), 1u);
    Engine::DecalProjector* projector = projectors.front();
    // The pointer is kept to the end of the test, where it shows whether the mesh was cut again.
    const Engine::Mesh* cut = projector->projectedMesh();
    ASSERT_NE(cut, nullptr) << "the hull's top lies in the projector's box";
    EXPECT_FALSE(cut->indices.empty());

    // The draw check reads the null renderer's record of a frame; under another backend the cast
    // gives null and the test stops here.
    auto* recorder = dynamic_cast<Engine::NullRenderer*>(&Engine::RenderPipeline::backend());
    ASSERT_NE(recorder, nullptr);
    auto drawn = [&] {
        // The record is kept per view, and a decal is listed under its entity's name, the child
        // "Decal" of the template. One view that lists it is enough.
        for (const auto& v : recorder->lastFrame())
            if (std::find(v.decals.begin(), v.decals.end(), "Decal") != v.decals.end()) return true;
        return false;
    };
    // The decal was placed after the last frame ran, so a new one is needed before it can be in
    // the record.
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(drawn()) << "the player's camera draws the decal";

    // The decal rides on the hull: where it stands relative to the frame does not change as the vehicle moves.
    const Engine::Vector3 onFrame = frame.InverseTransformPoint(projector->transform().position());
    // A move of about 3.6 units: a decal left behind in the world would miss the tolerance of
    // 0.001 by far.
    player->transform().SetPosition(player->transform().position() + Engine::Vector3(3.0f, 0.0f, 2.0f));
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_LT(glm::distance(frame.InverseTransformPoint(projector->transform().position()), onFrame), 1e-3f);
    // The same pointer means that driving moves the cut mesh along instead of cutting a new one.
    EXPECT_EQ(projector->projectedMesh(), cut);
}
