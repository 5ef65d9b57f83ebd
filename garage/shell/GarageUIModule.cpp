// The garage screen's frame.
#include "garage/shell/GarageUIModule.h"

#include "battles/ui/ScreenText.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/stores/AchievementManager.h"

#include <memory>

namespace Halvorn::Core {

// Runs the garage screen's frame: Start binds the quit and forum buttons, hides the shop bar and
// starts the first wallet count. CountEco is a routine that reads the wallet afresh at each step
// and records CurrentEco only when it ends. OpenCommunityForum opens a page on the desktop; on
// phones it writes the request to lastOverlayRequest, over the one before, and logs it.
ForumOverlayConfig GarageUIModule::lastOverlayRequest;

namespace {
std::pair<int, int> Wallet() {
    // Without the store the wallet counts as empty, so the counters run towards 0.
    return AchievementManager::Instance ? AchievementManager::Instance->GetEco() : std::pair<int, int>{0, 0};
}
// The forum's callback object lives as long as the game: the platform may call it at any time.
CommunityForumCallback& ForumCallback() {
    static CommunityForumCallback callback;
    return callback;
}
}  // namespace

void GarageUIModule::Start() {
    if (ExitGameBtn) ExitGameBtn->onClick += [] { Engine::Runtime::Quit(0); };
    UpdateEco();
    if (Engine::Platform::Current() == Engine::RuntimePlatform::IPhonePlayer && modDownloadBar)
        modDownloadBar->SetActive(false);
    if (shopBar) shopBar->SetActive(false);
    (void)ForumCallback();
    // A click may come after this component is gone, so the handlers hold a handle and test it
    // first.
    Engine::Ref<GarageUIModule> self(this);
    auto open = [self] {
        if (self) self->OpenCommunityForum();
    };
    if (communityBtn) communityBtn->onClick += open;
    if (shareBtn) shareBtn->onClick += open;
}

void GarageUIModule::UpdateEco() { StartRoutine(CountEco()); }

Engine::Routine GarageUIModule::CountEco() {
    // This is the last settled wallet, not the figure on screen: a count begun halfway through
    // another starts from the older value.
    const std::pair<int, int> from = CurrentEco;
    for (int step = 0; step < kSteps; ++step) {
        // t runs from 0 to 0.9, so the first pass still shows the old wallet; counting from 0 to
        // 1234, the second shows 123.40.
        const double t = double(step) / kSteps;
        // Read again at each step, so a purchase during the count bends it towards the new wallet.
        const std::pair<int, int> to = Wallet();
        if (CoinText) CoinText->text = CurrencyText(from.first + (double(to.first) - from.first) * t);
        if (GoldText) GoldText->text = CurrencyText(from.second + (double(to.second) - from.second) * t);
        co_await Engine::WaitForSeconds(kStepSeconds);
    }
    // The loop stops at nine tenths; the full amount is set here, about a second after the start.
    const std::pair<int, int> to = Wallet();
    if (CoinText) CoinText->text = CurrencyText(to.first);
    if (GoldText) GoldText->text = CurrencyText(to.second);
    CurrentEco = to;
}

void GarageUIModule::OpenCommunityForum() {
    // Any language but "CN" takes the global page, site and "en-US".
    const bool chinese = uGUI_Localization::curretLanguage == "CN";
    if (!Engine::Platform::IsMobile()) {
        // Only web addresses reach the browser; a setting naming a file or another scheme is refused there.
        Engine::Url::Open(chinese ? forumUrlCN : forumUrl);
        return;
    }
    lastOverlayRequest = {forumStoreId, 1, chinese ? "zh-CN" : "en-US", chinese ? forumSiteCodeCN : forumSiteCodeGlobal};
    Engine::Debug::Log("Community forum overlay asked for: store " + lastOverlayRequest.storeId + ", locale " +
                       lastOverlayRequest.locale + ", site " + lastOverlayRequest.siteCode);
}

void CommunityForumCallback::OnForumAppear() {
    Engine::Time::SetTimeScale(0.0f);
    Engine::AudioListener::SetVolume(0.0f);
}

void CommunityForumCallback::OnForumDisappear() {
    Engine::Time::SetTimeScale(1.0f);
    Engine::AudioListener::SetVolume(1.0f);
}

}  // namespace Halvorn::Core
