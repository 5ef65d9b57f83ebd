// The full-edition button: which page it opens and when it hides.
#include "foundation/service/FreeConvertHelper.h"

#include "engine/platform/SystemLanguage.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "foundation/ads/ADUtility.h"

namespace Halvorn::Core {

// Wires the button to one of two pages, chosen by the device language read once here, and hides it
// when adverts are blocked.
void FreeConvertHelper::Start() {
    if (!downloadBtn) return;
    const auto language = Engine::DeviceLanguage::Current();
    const bool chinese =
        language == Engine::SystemLanguage::Chinese || language == Engine::SystemLanguage::ChineseSimplified;
    // The handler outlives this call, so it holds a Ref and tests it before use.
    Engine::Ref<FreeConvertHelper> self(this);
    downloadBtn->onClick.Add([self, chinese] {
        if (self) Engine::Url::Open(chinese ? self->webShopPageUrl : self->fullEditionStorePageUrl);
    });
    if (ADUtility::isBlockAD) downloadBtn->entity()->SetActive(false);
}

}  // namespace Halvorn::Core
