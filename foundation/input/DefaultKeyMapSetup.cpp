// The default desktop keys and axes.
#include "foundation/input/DefaultKeyMapSetup.h"

#include "engine/input/KeyAxisMapper.h"

namespace Halvorn::Core {

// The work sits in a static method, so it can also be run without a component in a scene.
void DefaultKeyMapSetup::Start() { Setup(); }

void DefaultKeyMapSetup::Setup() {
    using Engine::KeyAxisMapper;
    // The mapper is initialised before anything is defined on it.
    KeyAxisMapper::Init();

    // The name is what the axis table and the callers use; the input is the mapper's own text for
    // a key, a mouse button, a mouse direction or a wheel direction.
    struct KeyDef {
        const char* name;
        const char* input;
    };
    // In order of definition; "Q", "E" and "LeftShift" serve two names each on purpose.
    static constexpr KeyDef kKeys[] = {
        {"Forward", "W"},
        {"Back", "S"},
        {"Left", "A"},
        {"Right", "D"},
        {"Brake", "Space"},
        {"GunDepress", "DownArrow"},
        {"GunElevate", "UpArrow"},
        {"GunElevationReset", "End"},
        {"MainGunFire", "Mouse0"},
        {"SubGunFire", "Q"},
        {"OpenFireCross", "E"},
        {"IncreaseRPM", "R"},
        {"DecreaseRPM", "F"},
        {"CameraLeft", "Mouse Left"},
        {"CameraRight", "Mouse Right"},
        {"CameraUp", "Mouse Up"},
        {"CameraDown", "Mouse Down"},
        {"MouseScrollWheelUp", "Mouse Wheel Up"},
        {"MouseScrollWheelDown", "Mouse Wheel Down"},
        {"ToogleCamera", "LeftShift"},
        {"SelectAmmo1", "Alpha1"},
        {"SelectAmmo2", "Alpha2"},
        {"SelectAmmo3", "Alpha3"},
        {"AutoAim", "X"},
        {"ReloadDrum", "C"},
        {"WheelBrake", "B"},
        {"TurnLeft", "Q"},
        {"TurnRight", "E"},
        {"Ignition", "I"},
        {"Gear", "G"},
        {"ThrottlePowerUp", "LeftShift"},
        {"ThrottlePowerDown", "LeftControl"},
    };
    // Keys go in before the axes, because an axis names its two sides by key name and not by
    // input: "CameraZoom" refers to "MouseScrollWheelUp", which this loop ties to "Mouse Wheel
    // Up".
    for (const KeyDef& k : kKeys) KeyAxisMapper::SetKey(k.name, k.input);

    // Both sides must be spelled exactly as a name in kKeys; they are plain strings, so the
    // compiler cannot catch a mismatch.
    struct AxisDef {
        const char* name;
        const char* negative;
        const char* positive;
        float sensitivity;
        float gravity;
    };
    // Shared by all the axes except the two camera ones, which carry their own 10.5 and 6.5.
    constexpr float S = KeyAxisMapper::kDefaultSensitivity;
    constexpr float G = KeyAxisMapper::kDefaultGravity;
    // Wheel up is the negative side of both wheel axes, as players have always had them.
    static constexpr AxisDef kAxes[] = {
        {"ThrottlePower", "ThrottlePowerDown", "ThrottlePowerUp", S, G},
        {"Mouse ScrollWheel", "MouseScrollWheelUp", "MouseScrollWheelDown", S, G},
        {"CameraZoom", "MouseScrollWheelUp", "MouseScrollWheelDown", S, G},
        {"Tank Horizontal Movement", "Left", "Right", S, G},
        {"Tank Vertical Movement", "Forward", "Back", S, G},
        {"GunElevation", "GunDepress", "GunElevate", S, G},
        {"Camera Horizontal", "CameraLeft", "CameraRight", 10.5f, 6.5f},
        {"Camera Vertical", "CameraUp", "CameraDown", 10.5f, 6.5f},
        {"Roll", "Left", "Right", S, G},
        {"Pitch", "Back", "Forward", S, G},
        {"Yaw", "TurnLeft", "TurnRight", S, G},
    };
    // One key may drive several axes, even with opposite signs: "Forward" (W) is the negative side
    // of "Tank Vertical Movement" and the positive side of "Pitch".
    for (const AxisDef& a : kAxes) KeyAxisMapper::SetAxis(a.name, a.negative, a.positive, a.sensitivity, a.gravity);
}

}  // namespace Halvorn::Core
