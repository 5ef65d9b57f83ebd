// Where text sits inside its rectangle; shared by the retained Text widget and the immediate GUI's styles.
#pragma once

namespace Engine {

// The values are stored in content files.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace Engine
