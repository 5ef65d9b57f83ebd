// Value processors of bindings and actions, written as text in the action asset:
//   "Scale(factor=0.05)", "ScaleVector2(x=5,y=5)", "InvertVector2(invertX=false)", "AxisDeadzone(min=0.1,max=0.9)"
// separated by commas and applied in order. A one-component value is treated as (value, 0); a one-component
// processor (Scale, AxisDeadzone) works on each component of a two-component value.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct InputProcessor {
    enum class Kind { Scale, ScaleVector2, InvertVector2, AxisDeadzone };
    Kind kind = Kind::Scale;
    float factor = 1.0f;                 // Scale
    Vector2 scale{1.0f, 1.0f};           // ScaleVector2
    bool invertX = true, invertY = true; // InvertVector2
    // AxisDeadzone: below min reads 0 (a stick's rest noise), above max reads full, in between is stretched.
    float min = 0.125f, max = 0.925f;

    Vector2 Apply(const Vector2& v) const;

    // Parses a processor list; on bad text returns false with the reason, leaving `out` unchanged.
    static bool ParseList(std::string_view text, std::vector<InputProcessor>& out, std::string& error);
    static Vector2 ApplyAll(const std::vector<InputProcessor>& list, Vector2 v);
};

}  // namespace Engine
