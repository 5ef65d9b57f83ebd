// The garage view's pointer surface.
#include "garage/shell/GarageTouchBar.h"

#include "engine/render/Camera.h"

namespace Halvorn::Core {

void GarageTouchBar::OnDrag(Engine::PointerEventData& e) {
    if (!isDisableDrag) OnViewDrag.Invoke(e.delta.x);
    OnCameraDrag.Invoke(e.delta);
}

void GarageTouchBar::OnPointerClick(Engine::PointerEventData& e) {
    // Without a camera there is nothing to inspect; the decal click still reports the point.
    if (Engine::Camera* cam = armorInspectorCamera.get())
        OnClicked.Invoke(cam->ScreenPointToRay(Engine::Vector3(e.position.x, e.position.y, 0.0f)));
    OnDecalClick.Invoke(e.position);
}

}  // namespace Halvorn::Core
