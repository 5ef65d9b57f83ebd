// A small sunlit scene for the window's lighting and picture tests: a camera 12 m above a grey ground looking
// straight down, a red plate 3 m up and to the left, and the sun coming in from the left at 60 degrees, so the
// plate's shadow falls on open ground right of the plate and both are in view.
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Entity.h"

#include <memory>

namespace TestSupport {

struct SunlitScene {
    Engine::Camera* camera = nullptr;
    Engine::Light* sun = nullptr;
    Engine::Entity* plate = nullptr;
    Engine::Entity* ground = nullptr;

    // Pixels of a 320 x 240 window: about 17 px a metre on the ground.
    static constexpr int kW = 320, kH = 240;
    // Where the plate's shadow lies on screen (x from, x to, y from, y to), an open patch of ground, the plate.
    static constexpr int kShadow[4] = {kW / 2 - 39, kW / 2 - 5, kH / 2 - 17, kH / 2 + 17};
    static constexpr int kOpenX = kW / 2 + 70, kOpenY = kH / 2;
    static constexpr int kPlateX = kW / 2 - 70, kPlateY = kH / 2;

    static std::shared_ptr<Engine::Material> Lit(const Engine::Color& c) {
        auto m = std::make_shared<Engine::Material>();
        m->shader = "Standard";
        m->color = c;
        return m;
    }

    void Build() {
        using namespace Engine;
        RenderSettings::ambientLight = Color(0.3f, 0.3f, 0.3f);
        Entity* eye = Entity::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform().SetPosition({0, 12, 0});
        eye->transform().SetEulerAngles({90, 0, 0});
        camera = eye->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::Black();

        Entity* light = Entity::Create("Sun");
        light->transform().SetEulerAngles({60, 90, 0});  // down at 60 degrees, travelling towards +X
        sun = light->AddComponent<Light>();
        sun->shadows = Light::Shadows::Soft;

        ground = Entity::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(60.0f, 1.0f, 60.0f));
        ground->AddComponent<MeshRenderer>()->SetSharedMaterial(Lit(Color(0.5f, 0.5f, 0.5f)));

        plate = Entity::Create("Plate");
        plate->transform().SetPosition({-3, 3, 0});
        plate->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(2.0f, 0.2f, 2.0f));
        plate->AddComponent<MeshRenderer>()->SetSharedMaterial(Lit(Color(0.8f, 0.1f, 0.1f)));
    }
};

}  // namespace TestSupport
