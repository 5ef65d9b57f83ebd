// The player's control settings as the settings store keeps them: camera speeds, touch layout, phone-monitor
// mode, tilt control, flight assist and the stored key-binding overrides.
#pragma once

#include "engine/serial/Reflect.h"

#include <string>
#include <vector>

namespace Halvorn::Core {

// Touch drive layout. Stored as an int.
enum class MobileControllerType : int { JoyStick = 0, Key = 1 };

// One binding the player changed: the action (its id as lower-case hyphenated GUID text), the binding's
// index within the action and the control path it now uses.
struct OverrideKey {
    std::string actionId;
    int bindId = 0;
    std::string overridePath;
    HALVORN_REFLECT(OverrideKey, actionId, bindId, overridePath)
};

struct ControlSetting {
    // Camera speed outside the gun sight.
    float NormalSensity = 1.0f;
    // Camera speed in the gun sight.
    float InZoomSensity = 0.5f;
    MobileControllerType ControlType = MobileControllerType::JoyStick;
    // Desktop-style control on a phone (enables the cursor lock).
    bool Monitor = false;
    // Aircraft tilt control.
    bool GravityControl = false;
    bool FlightAssist = true;
    std::vector<OverrideKey> overrideKeyList;
    HALVORN_REFLECT(ControlSetting, NormalSensity, InZoomSensity, ControlType, Monitor, GravityControl, FlightAssist,
                    overrideKeyList)
};

}  // namespace Halvorn::Core
