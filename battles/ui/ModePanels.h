// The battle screen's panels of the modes still to come: the wave defence panel, the historical battle panel
// and the network game's team panel. They hold nothing yet and their per-frame call does nothing, so every
// mode's screen can run them alike.
#pragma once

#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class BattleMainUIReferenceModule;

// Widget references of the historical battle panel; the template sets them.
struct CommonHistoricalUI {
    HALVORN_REFLECT(CommonHistoricalUI)
};

// Widget references of the network game's team panel; the template sets them.
struct ConquerModeUI {
    HALVORN_REFLECT(ConquerModeUI)
};

// The wave defence panel, over the screen's references.
class WaveMode {
public:
    WaveMode() = default;
    explicit WaveMode(Engine::Ref<BattleMainUIReferenceModule> references) : uiReference(references) {}
    Engine::Ref<BattleMainUIReferenceModule> uiReference;
    void Updated() {}
};

// The historical battle panel, over its widgets.
class CommonHistoricalMode {
public:
    CommonHistoricalMode() = default;
    explicit CommonHistoricalMode(CommonHistoricalUI ui) : historicalUI(ui) {}
    CommonHistoricalUI historicalUI;
    void Updated() {}
};

}  // namespace Halvorn::Core
