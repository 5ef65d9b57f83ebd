// The garage's reward screen: the rewards the battles queued in BattleRewardManager::battleRewardQueue, shown
// one at a time when the garage starts, oldest first, each with its vehicle, counts, result line and equipment
// won, and a bonus that pays the reward's coins and gold once more for a video advert watched to the end.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
class Sprite;
}  // namespace Engine

namespace Halvorn::Core {

class BattleRewardData;
class BattleRewardUILayout;

class BattleRewardScreen : public Engine::Component {
public:
    static constexpr const char* kTemplatePath = "UI/BattleReward/Main";

    // Garage entities hidden while the panel shows; set in the garage scene, either may be unset.
    Engine::Ref<Engine::Entity> TopBar;
    Engine::Ref<Engine::Entity> MiddleBar;
    HALVORN_REFLECT(BattleRewardScreen, TopBar, MiddleBar)

    // The panel's widgets, from the template.
    Engine::Ref<BattleRewardUILayout> layout;
    // Raised after a bonus has been paid (the garage shows the new balance).
    Engine::Event<> OnADReward;
    // The equipment rows of the reward on screen.
    std::vector<Engine::Ref<Engine::Entity>> ToDeleteList;
    // The picture the vehicle icon had in the template; shown for vehicles without one.
    std::shared_ptr<Engine::Sprite> defaultThumbnail;

    // Shows the oldest queued reward; nothing when the queue is empty. The reward stays first in the queue
    // until OK dismisses it, so a garage left with it on screen shows it again next time.
    void ShowBattleReward();
    // The reward on screen, or null.
    const std::shared_ptr<BattleRewardData>& current() const { return current_; }
    // A bonus advert is playing; its answer has not come yet.
    bool bonusAdvertPlaying() const { return advertPlaying_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    void OnOK();
    void PlayBonusAdvert(const std::shared_ptr<BattleRewardData>& reward);
    void ShowGarageBars(bool shown);

    Engine::Ref<Engine::Entity> panelRoot_;
    std::shared_ptr<BattleRewardData> current_;
    bool advertPlaying_ = false;
};

}  // namespace Halvorn::Core
