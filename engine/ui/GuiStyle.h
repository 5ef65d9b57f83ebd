// How an immediate-mode GUI call draws its text: size, placement in its rectangle and colour.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

struct GUIStyleState {
    Color textColor = Color::White();
};

struct GUIStyle {
    // 0 draws at the backend's default size.
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    GUIStyleState normal;
};

// The styles each kind of call uses when none is given.
struct GUISkin {
    GUIStyle label;
    GUIStyle box{0, TextAnchor::UpperCenter, {}};
    GUIStyle button{0, TextAnchor::MiddleCenter, {}};
    GUIStyle toggle{0, TextAnchor::MiddleLeft, {}};
    GUIStyle window{0, TextAnchor::UpperCenter, {}};
};

}  // namespace Engine
