// Rendering a probe's six faces through a camera that exists only while it draws.
#include "engine/render/ReflectionProbe.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
// Draws the surroundings of a probe into six textures that it keeps between renders. RenderProbe
// creates a temporary camera entity, turns it along each axis in turn and destroys it before
// returning. Separately, enabled probes stand in a static list in enable order, from which first
// picks one.
std::vector<ReflectionProbe*>& Enabled() {
    static std::vector<ReflectionProbe*> v;
    return v;
}
}  // namespace

bool ReflectionProbe::RenderProbe() {
    // Checked before the camera entity is created, so a refusal leaves nothing to tidy up.
    if (resolution < 16 || resolution > 2048) {
        Debug::LogError("ReflectionProbe on '" + entity()->name + "': resolution " + std::to_string(resolution) +
                        " is outside 16 to 2048; the probe is not rendered");
        return false;
    }
    // The camera's entity is inactive, so the frame loop never draws it on its own.
    Entity* eye = Entity::Create(entity()->name + " (Probe Camera)");
    eye->SetActive(false);
    auto* camera = eye->AddComponent<Camera>();
    // With a square target, 90 degrees lets six views cover every direction without gaps or
    // overlap.
    camera->fieldOfView = 90.0f;
    camera->nearClipPlane = nearClipPlane;
    camera->farClipPlane = farClipPlane;
    camera->cullingMask = cullingMask;
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->backgroundColor = backgroundColor;
    static const Vector3 kLook[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // The up vector must not be parallel to the look direction, so the two Y faces use the Z axis.
    static const Vector3 kUp[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    const Vector3 at = transform().position();
    for (int i = 0; i < 6; ++i) {
        auto& f = faces_[static_cast<std::size_t>(i)];
        // Textures are reused while the size matches, so holders of a face see the new picture; a
        // changed resolution makes new ones.
        if (!f || f->width != resolution) {
            f = RenderTexture::Create(resolution, resolution, 24);
            f->name = entity()->name + " (Reflection " + std::to_string(i) + ")";
        }
        eye->transform().SetPositionAndRotation(at, Math::LookRotation(kLook[i], kUp[i]));
        camera->targetTexture = f;
        // Drawn at once, since the next turn of the loop points the same camera elsewhere.
        camera->Render();
    }
    DestroyImmediate(eye);
    ++renders_;
    return true;
}

void ReflectionProbe::OnEnable() {
    // Prevents a double entry; a probe enabled again moves to the end of the order.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void ReflectionProbe::OnDisable() { std::erase(Enabled(), this); }

ReflectionProbe::~ReflectionProbe() { std::erase(Enabled(), this); }

ReflectionProbe* ReflectionProbe::first() {
    for (ReflectionProbe* p : Enabled())
        if (p->isActiveAndEnabled()) return p;
    return nullptr;
}

}  // namespace Engine
