// The settings window and the live graphics settings, applied to the engine whenever they are read or changed.
#pragma once

#include "engine/scene/Component.h"
#include "foundation/settings/GraphicSetting.h"

namespace Halvorn::Core {

class uGUI_QualitySetting : public Engine::Component {
public:
    using GraphicSetting = ::Halvorn::Core::GraphicSetting;

    static uGUI_QualitySetting* Instance;
    // The live graphics settings, read wherever graphics choices matter.
    static GraphicSetting graphic;

    // Called at start-up (and by offline modes and test scenes): opens the window and hides its panel.
    static void Init();

    void OnDestroy() override;
};

}  // namespace Halvorn::Core
