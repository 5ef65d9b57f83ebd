// A value between a minimum and a maximum, set by code or by pressing and dragging along the slider; the fill
// and handle rectangles follow the value.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    // The values are stored in content files.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    HALVORN_REFLECT_DERIVED(Slider, Selectable, fillRect, handleRect, direction, minValue, maxValue, wholeNumbers,
                            HALVORN_FIELD_AS("value", value_))

    // Kept between minValue and maxValue (whichever order they are in) and rounded when wholeNumbers is set.
    float value() const { return Constrain(value_); }
    // Listeners hear of a change only; a value that is not a number is refused with a warning.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Places the fill and handle rectangles for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override { UpdateVisuals(); }

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& e);
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    int axis() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0; }

    float value_ = 0.0f;
};

}  // namespace Engine
