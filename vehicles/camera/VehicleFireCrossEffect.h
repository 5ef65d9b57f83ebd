// The gun sight's vignette: while the sight is up, every GUI pass darkens the edges of the view, more for the
// wide steps and 0.4 at the narrow ones; leaving the sight puts back the vignette the camera's profile had.
//
// The camera carries its own post-processing profile (each instance of the camera template its own copy), so
// postProcess is the camera whose profile this tunes.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Camera;
class Entity;
class RectTransform;
}  // namespace Engine

namespace Halvorn::Core {

class PlayerCamera;

class VehicleFireCrossEffect : public Engine::Component {
public:
    // The main turret's gun (set by the assembly).
    Engine::Ref<Engine::Entity> GunTransfrom;
    // The camera holding the post-processing profile.
    Engine::Ref<Engine::Camera> postProcess;
    Engine::VignetteSettings defaultCrossVignette;
    Engine::VignetteSettings FireCrossVignette;
    // Set by the battle display.
    bool updateSightRect = false;
    Engine::Ref<Engine::RectTransform> sightRect;
    bool doUpdateVignette = false;
    Engine::Ref<Engine::Camera> playerCamera;
    Engine::Ref<PlayerCamera> vehicleCamera;

    HALVORN_REFLECT(VehicleFireCrossEffect, GunTransfrom, postProcess, defaultCrossVignette, FireCrossVignette,
                    updateSightRect, sightRect, doUpdateVignette, playerCamera, vehicleCamera)

    // Takes the camera and the player camera of this entity and remembers the profile's vignette.
    void Initialize();
    void OnUseFireCross();
    void OnStopUsingFireCross();

    // The sight's vignette intensity at a field of view: clamp(inverse-lerp(35, 60, fov) x 0.8, 0.4, 1).
    static float VignetteIntensity(float fieldOfView);

    void OnGUI() override;

private:
    Engine::PostProcessProfile* Profile() const;
};

}  // namespace Halvorn::Core
