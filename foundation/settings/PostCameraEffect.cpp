// Post-processing choices on a camera.
#include "foundation/settings/PostCameraEffect.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "foundation/settings/uGUI_QualitySetting.h"

namespace Halvorn::Core {

void PostCameraEffect::Start() {
    if (isInitialize) Initialize();
}

void PostCameraEffect::Initialize() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera) {
        Engine::Debug::LogWarning("PostCameraEffect on '" + entity()->name + "': the entity has no camera");
        return;
    }
    // Each camera holds its own profile, so the template it came from keeps its values.
    const GraphicSetting& g = uGUI_QualitySetting::graphic;
    Engine::PostProcessProfile& p = camera->postProcessing;
    p.antialiasing = g.isAntialiasing;
    p.bloom = g.isBlooming;
    if (g.isPostProcess) {
        p.colorGrading = true;
        p.ambientOcclusion = true;
        p.vignette.enabled = true;
    }
    if (g.isMotionBlur) p.motionBlur = true;
    camera->allowHDR = g.isHDR;
}

}  // namespace Halvorn::Core
