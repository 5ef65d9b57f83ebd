// The player's graphics and interface settings, stored inside the settings store's record.
#pragma once

#include "engine/core/Event.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

struct GraphicSetting {
    bool isFullResoultion = false;
    bool isHDTexture = true;
    bool isPostProcess = false;
    bool isMotionBlur = false;
    bool isHDR = false;
    bool isShadow = false;
    bool isHighFrameRate = false;
    bool isAdvanceTrack = true;
    int shaderOptions = 0;  // Desktop 0, Cartoon 1, Mobile 2
    bool isAntialiasing = false;
    bool isBlooming = false;
    bool isAnisotropic = false;
    bool isPlayBGM = true;
    float playerCameraDistance = 10.0f;
    int shadowDistanceLevel = 1;  // 30 m, 50 m, 100 m
    float uiScale = 1.25f;
    int langOption = -1;  // -1 the device's language, 0 CN, 1 EN, 2 RU, 3 UA
    bool isDisableChat = false;
    bool isQuickMod = false;

    // Not stored: callbacks are never written.
    Engine::Event<float> onCameraDistanceChanged;
    Engine::Event<float> onUIScaleChanged;

    HALVORN_REFLECT(GraphicSetting, isFullResoultion, isHDTexture, isPostProcess, isMotionBlur, isHDR, isShadow,
                    isHighFrameRate, isAdvanceTrack, shaderOptions, isAntialiasing, isBlooming, isAnisotropic,
                    isPlayBGM, playerCameraDistance, shadowDistanceLevel, uiScale, langOption, isDisableChat,
                    isQuickMod)

    GraphicSetting() = default;
    // Copies are records: the listeners stay with the original.
    GraphicSetting(const GraphicSetting& o) { CopyValues(o); }
    GraphicSetting& operator=(const GraphicSetting& o) {
        if (this != &o) CopyValues(o);
        return *this;
    }

    // The compressed mod-vehicle cache is in use (never on iPhone).
    bool IsCompressVehicleMods() const;

private:
    void CopyValues(const GraphicSetting& o);
};

}  // namespace Halvorn::Core
