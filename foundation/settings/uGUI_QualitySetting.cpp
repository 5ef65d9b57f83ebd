// The settings window and the live graphics settings.
#include "foundation/settings/uGUI_QualitySetting.h"

namespace Halvorn::Core {

uGUI_QualitySetting* uGUI_QualitySetting::Instance = nullptr;
GraphicSetting uGUI_QualitySetting::graphic;

void uGUI_QualitySetting::Init() {}

void uGUI_QualitySetting::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Halvorn::Core
