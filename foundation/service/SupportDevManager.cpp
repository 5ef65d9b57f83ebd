// The developer-support note: when it shows and what its buttons do.
#include "foundation/service/SupportDevManager.h"

#include "engine/core/Random.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/state/StateLayers.h"
#include "foundation/stores/AchievementManager.h"

namespace Halvorn::Core {

// Start is a chain of early returns (already shown, language, battles played, random draw), and a
// component that passes them reveals the panel, wires the buttons and sets this flag. The flag is
// static, so a later instance sees it too. A failed check leaves it false, and the next instance
// may try again.
bool SupportDevManager::notifiedPlayer = false;

void SupportDevManager::Start() {
    if (notifiedPlayer) return;
    // Either condition is enough: a "CN" table passes on an English device, while a traditional
    // Chinese device with an "EN" table does not.
    const bool chinese = uGUI_Localization::curretLanguage == "CN" ||
                         Engine::DeviceLanguage::Current() == Engine::SystemLanguage::ChineseSimplified;
    if (!chinese) return;
    const std::size_t played =
        AchievementManager::Instance ? AchievementManager::Instance->GetInfiniteBattleResult().size() : 0;
    if (played < MinEndlessResults) return;
    // Drawn last, so the random source only moves for players who could see the note.
    if (Engine::Random::Range(0, 10) < 5) return;

    UIComponent& ui = uiComponent;
    if (ui.supportCNBar) ui.supportCNBar->SetActive(true);
    // The handlers stay with the buttons, so they hold a Ref and test it at each click instead of
    // relying on `this`.
    Engine::Ref<SupportDevManager> self(this);
    if (ui.buyPCBtn)
        ui.buyPCBtn->onClick.Add([self] {
            if (self) Engine::Url::Open(self->desktopStorePageUrl);
        });
    if (ui.supportDevBtn)
        ui.supportDevBtn->onClick.Add([self] {
            if (self) Engine::Url::Open(self->supportPageUrl);
        });
    if (ui.confirmBtn)
        ui.confirmBtn->onClick.Add([self] {
            if (self && self->uiComponent.supportCNBar) self->uiComponent.supportCNBar->SetActive(false);
        });
    notifiedPlayer = true;
}

namespace {
const Engine::GameStateRegistrar kSupportDevManagerState{"SupportDevManager", {kFoundationStateLayer, 0},
                                                         &SupportDevManager::ResetStatics};
}

}  // namespace Halvorn::Core
