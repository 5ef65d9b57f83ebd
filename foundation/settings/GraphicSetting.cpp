// The player's graphics and interface settings.
#include "foundation/settings/GraphicSetting.h"

#include "engine/platform/Platform.h"

namespace Halvorn::Core {

// Holds the platform check for the compressed cache and the field-by-field copy behind
// GraphicSetting's copy constructor and assignment.
bool GraphicSetting::IsCompressVehicleMods() const {
    return isQuickMod && Engine::Platform::Current() != Engine::RuntimePlatform::IPhonePlayer;
}

// A new stored field must be added here as well: without it a copy-constructed object keeps the
// default and an assigned one its old value. The two events are left out on purpose.
void GraphicSetting::CopyValues(const GraphicSetting& o) {
    isFullResoultion = o.isFullResoultion;
    isHDTexture = o.isHDTexture;
    isPostProcess = o.isPostProcess;
    isMotionBlur = o.isMotionBlur;
    isHDR = o.isHDR;
    isShadow = o.isShadow;
    isHighFrameRate = o.isHighFrameRate;
    isAdvanceTrack = o.isAdvanceTrack;
    shaderOptions = o.shaderOptions;
    isAntialiasing = o.isAntialiasing;
    isBlooming = o.isBlooming;
    isAnisotropic = o.isAnisotropic;
    isPlayBGM = o.isPlayBGM;
    playerCameraDistance = o.playerCameraDistance;
    shadowDistanceLevel = o.shadowDistanceLevel;
    uiScale = o.uiScale;
    langOption = o.langOption;
    isDisableChat = o.isDisableChat;
    isQuickMod = o.isQuickMod;
}

}  // namespace Halvorn::Core
