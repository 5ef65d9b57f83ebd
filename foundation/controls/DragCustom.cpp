// Movable touch controls and their stored layout.
#include "foundation/controls/DragCustom.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/state/StateLayers.h"
#include "foundation/stores/CommonDataManager.h"

namespace Halvorn::Core {

Engine::Event<> DragCustom::OnPlayerModifyPos;

void DragCustom::Start() {
    panelRectTransform = Engine::RectTransform::Of(entity());
    const Engine::Rect r = panelRectTransform->rect();
    rectOriginalSize = r.size();
    LoadPos();
    if (InSetting) enableCustomUI = true;
    Engine::Ref<DragCustom> self(this);
    layoutToken_ = OnPlayerModifyPos.Add([self] {
        if (self) self->LoadPos();
    });
    subscribed_ = true;
}

void DragCustom::OnDestroy() {
    if (subscribed_) OnPlayerModifyPos.Remove(layoutToken_);
    subscribed_ = false;
}

void DragCustom::LoadPos() {
    CommonDataManager* store = CommonDataManager::Instance;
    if (!store || !panelRectTransform) return;
    // A copy: applying the entry must not hold a pointer into the list.
    const UICustom* stored = store->GetUICustom(entity()->name);
    if (!stored) return;
    const UICustom entry = *stored;
    ApplyScale(entry.scale);
    panelRectTransform->anchoredPosition = entry.pos;
}

void DragCustom::ApplyScale(float scale) {
    if (!IsScalable || !panelRectTransform) return;
    using Axis = Engine::RectTransform::Axis;
    panelRectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, rectOriginalSize.x * scale);
    panelRectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, rectOriginalSize.y * scale);
}

void DragCustom::SavePos() {
    CommonDataManager* store = CommonDataManager::Instance;
    if (!store || !panelRectTransform) return;
    UICustom entry;
    entry.buttonName = entity()->name;
    entry.pos = panelRectTransform->anchoredPosition;
    // A control that started with no width has no meaningful ratio; it keeps scale 1 rather than storing
    // a division by zero.
    const float width = panelRectTransform->rect().width;
    entry.scale = rectOriginalSize.x > 0.0f ? width / rectOriginalSize.x : 1.0f;
    store->SetUICustom(entry);
    OnPlayerModifyPos.Invoke();
}

void DragCustom::OnDrag(Engine::PointerEventData& e) {
    if (!enableCustomUI || !panelRectTransform) return;
    // Pointer movement is in screen pixels; the rectangle lives in canvas units, so the control stays under the
    // finger whatever the canvas scale.
    float scale = 1.0f;
    if (Engine::Canvas* canvas = Engine::Canvas::FindRootCanvas(entity())) scale = canvas->scaleFactor();
    if (!(scale > 0.0f)) scale = 1.0f;
    panelRectTransform->anchoredPosition += e.delta / scale;
    SavePos();
}

void DragCustom::OnPointerUp(Engine::PointerEventData& e) { onClicked.Invoke(); }

namespace {
const Engine::GameStateRegistrar kDragCustomState{"DragCustom", {kFoundationStateLayer, 0},
                                                  [] { DragCustom::OnPlayerModifyPos.Clear(); }};
}

}  // namespace Halvorn::Core
