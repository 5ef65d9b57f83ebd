// The older key-and-axis mapper: named keys bound to one input each, and named axes made of a negative and a
// positive key. Inputs are named as the mapper knows them: keyboard keys ("W", "Space", "LeftShift", "Alpha1",
// "DownArrow"), mouse buttons ("Mouse0" left, "Mouse1" right, "Mouse2" middle), mouse movement ("Mouse Left",
// "Mouse Right", "Mouse Up", "Mouse Down") and the wheel ("Mouse Wheel Up", "Mouse Wheel Down").
//
// An axis of keys and buttons glides: towards -1 or 1 at `sensitivity` per second while a key is held, back to 0
// at `gravity` per second once none is, jumping to 0 first when the direction reverses. An axis with mouse
// movement or the wheel in it reads that movement directly, times `sensitivity` (a tenth per pixel, one per
// wheel notch). Values inside the dead zone read 0.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

class KeyAxisMapper {
public:
    static constexpr float kDefaultSensitivity = 3.0f;
    static constexpr float kDefaultGravity = 3.0f;
    static constexpr float kDefaultDeadZone = 0.001f;

    // Forgets every key and axis.
    static void Init();
    // False, with a log line, when the input name is unknown; a name defined again is replaced.
    static bool SetKey(std::string_view name, std::string_view input);
    // False, with a log line, when either key name is not a defined key.
    static bool SetAxis(std::string_view name, std::string_view negativeKey, std::string_view positiveKey,
                        float sensitivity = kDefaultSensitivity, float gravity = kDefaultGravity,
                        float deadZone = kDefaultDeadZone);

    static bool IsKeyDefined(std::string_view name);
    static bool IsAxisDefined(std::string_view name);
    // The defined key's input name ("W"), or empty.
    static std::string GetKeyInput(std::string_view name);

    // An undefined name reads false / 0 (and logs a warning once per name).
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static float GetAxis(std::string_view name);
    // Without gliding: -1, 0 or 1 for keys, the scaled movement for the mouse.
    static float GetAxisRaw(std::string_view name);

private:
    friend class InputSystem;
    // Moves the gliding axes by one frame of `dt` unscaled seconds.
    static void Update(float dt);
    static void Clear();
};

}  // namespace Engine
