// The player's graphics and interface settings as the settings store keeps them; the graphics settings
// window applies them.
#pragma once

#include "engine/core/Event.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

struct GraphicSetting {
    // Off: render at 0.75 of the stored screen size.
    bool isFullResoultion = false;
    bool isHDTexture = true;
    bool isPostProcess = false;
    bool isMotionBlur = false;
    bool isHDR = false;
    bool isShadow = false;
    bool isHighFrameRate = false;
    // Detailed track simulation on the vehicles.
    bool isAdvanceTrack = true;
    // The shader family: Desktop 0, Cartoon 1, Mobile 2.
    int shaderOptions = 0;
    bool isAntialiasing = false;
    bool isBlooming = false;
    bool isAnisotropic = false;
    bool isPlayBGM = true;
    float playerCameraDistance = 10.0f;
    // Shadow distance 30 m (0), 50 m (1), 100 m (2).
    int shadowDistanceLevel = 1;
    float uiScale = 1.25f;
    // -1: the device's language; else 0 CN, 1 EN, 2 RU, 3 UA.
    int langOption = -1;
    bool isDisableChat = false;
    // Raised with the new value when the sliders change it; never stored.
    Engine::Event<float> onCameraDistanceChanged;
    Engine::Event<float> onUIScaleChanged;
    // Compressed mod vehicle cache.
    bool isQuickMod = false;

    // The two events are left out: they are not part of the stored text.
    HALVORN_REFLECT(GraphicSetting, isFullResoultion, isHDTexture, isPostProcess, isMotionBlur, isHDR, isShadow,
                    isHighFrameRate, isAdvanceTrack, shaderOptions, isAntialiasing, isBlooming, isAnisotropic,
                    isPlayBGM, playerCameraDistance, shadowDistanceLevel, uiScale, langOption, isDisableChat,
                    isQuickMod)
};

}  // namespace Halvorn::Core
