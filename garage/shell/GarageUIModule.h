// The frame of the garage screen: coin and gold counters that count to the wallet, quit, and the community
// forum (a web page on the desktop, the community platform's overlay on phones).
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/serial/Reflect.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Button;
class Entity;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

// What the garage asks of the community platform's overlay.
struct ForumOverlayConfig {
    std::string storeId;
    int orientation = 1;
    std::string locale;
    std::string siteCode;
};

class GarageUIModule : public Engine::Component {
public:
    // The counters take this many steps of kStepSeconds (game time) from the old to the new wallet.
    static constexpr int kSteps = 10;
    static constexpr float kStepSeconds = 0.1f;

    Engine::Ref<Engine::Button> ToBattle;
    Engine::Ref<Engine::Button> ExitGameBtn;
    Engine::Ref<Engine::Text> GoldText;
    Engine::Ref<Engine::Text> CoinText;
    Engine::Ref<Engine::Entity> modDownloadBar;
    std::vector<Engine::Ref<Engine::Entity>> noneSupportModes;
    Engine::Ref<Engine::Entity> shopBar;
    Engine::Ref<Engine::Button> communityBtn;
    Engine::Ref<Engine::Button> shareBtn;
    // The coins and gold the counters last settled on.
    std::pair<int, int> CurrentEco{0, 0};
    // The forum's web pages (the Chinese one when the game speaks "CN") and the overlay's settings on phones.
    std::string forumUrl = "https://forum.halvorn.example/";
    std::string forumUrlCN = "https://cn.forum.halvorn.example/";
    std::string forumStoreId = "halvorn";
    std::string forumSiteCodeCN = "cn";
    std::string forumSiteCodeGlobal = "global";

    HALVORN_REFLECT(GarageUIModule, ToBattle, ExitGameBtn, GoldText, CoinText, modDownloadBar, noneSupportModes,
                    shopBar, communityBtn, shareBtn, forumUrl, forumUrlCN, forumStoreId, forumSiteCodeCN,
                    forumSiteCodeGlobal)

    void Start() override;
    // Counts the counters from CurrentEco to the wallet; a second call runs beside the first.
    void UpdateEco();
    void OpenCommunityForum();

    // The last overlay request made on a phone (the desktop has no overlay).
    static ForumOverlayConfig lastOverlayRequest;

private:
    Engine::Routine CountEco();
};

// The community platform's callbacks: the game holds still and silent while the forum overlay is up.
class CommunityForumCallback {
public:
    void OnForumAppear();
    void OnForumDisappear();
};

}  // namespace Halvorn::Core
