// Scroll positions from content and viewport bounds, and dragging the content.
#include "engine/ui/ScrollRect.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Resolved on every call, so a viewport assigned or cleared at run time takes effect at once.
RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(entity());
}

// Returns false before writing any output, so callers must leave without reading the vectors.
bool ScrollRect::Bounds(Vector2& cMin, Vector2& cMax, Vector2& vMin, Vector2& vMax) const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return false;
    const Rect vr = v->rect();
    vMin = vr.min();
    vMax = vr.max();
    const auto corners = c->GetWorldCorners();
    // Starting from a real corner rather than zero keeps the view's origin out of the box. Taking
    // the minimum and maximum over all corners also gives the enclosing box when the content is
    // rotated against the view.
    cMin = cMax = Vector2(v->transform().InverseTransformPoint(corners[0]));
    for (const auto& w : corners) {
        const Vector2 p(v->transform().InverseTransformPoint(w));
        cMin = glm::min(cMin, p);
        cMax = glm::max(cMax, p);
    }
    return true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return Vector2(0.0f);
    Vector2 out(0.0f);
    for (int i = 0; i < 2; ++i) {
        // Content 400 high in a view 100 high hides 300. Aligned at the top, its lower edge lies
        // 300 below the view's, giving 300 / 300 = 1; moved up by 60 it gives 240 / 300 = 0.8.
        const float hidden = (cMax[i] - cMin[i]) - (vMax[i] - vMin[i]);
        out[i] = hidden > 1e-4f ? (vMin[i] - cMin[i]) / hidden : 0.0f;
    }
    return out;
}

void ScrollRect::MoveContent(const Vector2& viewDelta) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    // anchoredPosition is in the units of the content's parent, which need not be the view.
    const Vector3 world = v->transform().TransformVector(Vector3(viewDelta, 0.0f));
    const Transform* parent = c->transform().parent();
    // Content without a parent takes the world offset as it is.
    const Vector2 local = parent ? Vector2(parent->InverseTransformVector(world)) : Vector2(world);
    c->anchoredPosition += local;
}

void ScrollRect::SetAxis(int axis, float value) {
    if (!std::isfinite(value)) {
        Debug::LogWarning("ScrollRect on '" + entity()->name + "': scroll position is not a number; ignored");
        return;
    }
    Vector2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) {
        Debug::LogWarning("ScrollRect on '" + entity()->name + "': no content to scroll");
        return;
    }
    const float hidden = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
    // With nothing hidden every position reads 0, so there is nowhere to move and no event.
    if (hidden <= 1e-4f) return;
    if (movementType != MovementType::Unrestricted) value = Math::Clamp01(value);
    const Vector2 before = normalizedPosition();
    Vector2 delta(0.0f);
    // Solves normalizedPosition for the content's lower edge. With 300 hidden and the content at
    // its top, 0.5 wants the edge 150 below the view's; it is 300 below, so the content moves up
    // 150.
    delta[axis] = (vMin[axis] - value * hidden) - cMin[axis];
    MoveContent(delta);
    // The position is read back after the move, so setting the current value again stays silent.
    if (normalizedPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    // Each axis notifies on its own: a change in both calls listeners twice, the first time with
    // the old y.
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

void ScrollRect::ClampContent() {
    if (movementType == MovementType::Unrestricted) return;
    Vector2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return;
    Vector2 delta(0.0f);
    for (int i = 0; i < 2; ++i) {
        if ((cMax[i] - cMin[i]) >= (vMax[i] - vMin[i])) {
            // Larger content always covers the view.
            if (cMin[i] > vMin[i]) delta[i] = vMin[i] - cMin[i];
            else if (cMax[i] < vMax[i]) delta[i] = vMax[i] - cMax[i];
        } else {
            // Smaller content stays inside it.
            if (cMin[i] < vMin[i]) delta[i] = vMin[i] - cMin[i];
            else if (cMax[i] > vMax[i]) delta[i] = vMax[i] - cMax[i];
        }
    }
    // At most one edge per axis is corrected, and an offset of zero leaves anchoredPosition
    // untouched.
    if (delta != Vector2(0.0f)) MoveContent(delta);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled()) return;
    // OnDrag ignores movement until this is set, so a drag begun with another button or while
    // disabled never scrolls.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left) return;
    RectTransform* v = view();
    if (!v || !content) return;
    // Screen pixels to the view's local units.
    Vector2 d(v->transform().InverseTransformVector(Vector3(e.delta, 0.0f)));
    // Locked axes are dropped after the conversion, so they are the view's own axes even when it
    // is rotated on screen.
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    const Vector2 before = normalizedPosition();
    MoveContent(d);
    // Clamping comes before the comparison, so listeners get the final position and never one
    // beyond the edge.
    ClampContent();
    if (normalizedPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& e) { dragging_ = false; }

}  // namespace Engine
