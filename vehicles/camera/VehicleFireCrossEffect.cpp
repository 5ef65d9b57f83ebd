// The gun sight's vignette.
#include "vehicles/camera/VehicleFireCrossEffect.h"

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "vehicles/camera/PlayerCamera.h"

#include <algorithm>

namespace Halvorn::Core {

Engine::PostProcessProfile* VehicleFireCrossEffect::Profile() const {
    // The camera in postProcess wins; the entity's own camera is the fallback. With neither set
    // the result is null, so every caller tests it before touching the vignette.
    Engine::Camera* c = postProcess ? postProcess.get() : playerCamera.get();
    return c ? &c->postProcessing : nullptr;
}

void VehicleFireCrossEffect::Initialize() {
    playerCamera = GetComponent<Engine::Camera>();
    vehicleCamera = GetComponent<PlayerCamera>();
    if (!postProcess) postProcess = playerCamera;
    // A copy taken once, so this has to run before the sight first goes up; leaving the sight
    // writes back exactly this value.
    if (Engine::PostProcessProfile* p = Profile()) defaultCrossVignette = p->vignette;
}

void VehicleFireCrossEffect::OnUseFireCross() { doUpdateVignette = true; }

void VehicleFireCrossEffect::OnStopUsingFireCross() {
    // With the flag down OnGUI returns early and can't overwrite the vignette restored below.
    doUpdateVignette = false;
    if (Engine::PostProcessProfile* p = Profile()) p->vignette = defaultCrossVignette;
}

float VehicleFireCrossEffect::VignetteIntensity(float fieldOfView) {
    // At 50 degrees: 15/25 = 0.6, times 0.8 gives 0.48. At 45 the product is 0.32, so the floor
    // lifts it to 0.4.
    return std::clamp(Engine::Math::InverseLerp(35.0f, 60.0f, fieldOfView) * 0.8f, 0.4f, 1.0f);
}

void VehicleFireCrossEffect::OnGUI() {
    if (!doUpdateVignette) return;
    Engine::PostProcessProfile* p = Profile();
    if (!p || !playerCamera) return;
    Engine::VignetteSettings& v = FireCrossVignette;
    // Switched on whatever the profile had: the sight always has its darkened edges.
    v.enabled = true;
    v.mode = Engine::VignetteSettings::Mode::Classic;
    v.color = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    v.center = Engine::Vector2(0.5f, 0.5f);
    v.intensity = VignetteIntensity(playerCamera->fieldOfView);
    v.smoothness = 0.2f;
    v.roundness = 1.0f;
    v.opacity = 0.0f;
    v.rounded = true;
    p->vignette = v;
}

}  // namespace Halvorn::Core
