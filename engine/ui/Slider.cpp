// Slider values, their constraints and the pointer driving them.
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The bounds are sorted first because std::clamp is undefined when the lower one exceeds the
// upper.
float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Debug::LogWarning("Slider::SetValue on '" + entity()->name + "': value is not a number; ignored");
        return;
    }
    // Compares with the value callers could read, not the raw one. If 8 is stored and maxValue
    // drops to 5, value() gives 5, and setting 9 then reports no change.
    const float before = value();
    value_ = Constrain(v);
    // Runs before the event, so listeners find the rectangles already in place.
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return Math::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) {
        Debug::LogWarning("Slider::SetNormalizedValue on '" + entity()->name + "': value is not a number; ignored");
        return;
    }
    SetValue(Math::Lerp(minValue, maxValue, t));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int i = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo(0.0f), hi(1.0f);
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis stays
        // fully stretched.
        if (reversed()) lo[i] = 1.0f - t;
        else hi[i] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle to one point along the axis.
        lo[i] = hi[i] = reversed() ? 1.0f - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    // The area the handle or fill moves in; the slider itself without either.
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent, so the pointer is measured in that same rectangle.
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = RectTransform::Of(entity());
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
    const Rect r = area->rect();
    const int i = axis();
    const float size = r.size()[i];
    if (size <= 0.0f) return;
    // In an area 200 wide starting at -100, a press at -50 gives 50 / 200 = 0.25. Reversed, that
    // becomes 0.75, which UpdateVisuals flips back to place the handle under the pointer.
    float t = Math::Clamp01((local[i] - r.min()[i]) / size);
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

}  // namespace Engine
