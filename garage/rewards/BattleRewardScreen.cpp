// The garage's reward screen.
#include "garage/rewards/BattleRewardScreen.h"

#include "battles/results/BattleRewardData.h"
#include "battles/results/BattleRewardManager.h"
#include "battles/ui/ScreenText.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/services/AdvertService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ads/ADUtility.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/stores/AchievementManager.h"
#include "garage/rewards/BattleRewardUILayout.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace Halvorn::Core {

namespace {

// The same colours as the battle screen's money.
constexpr Engine::Color kNegativeCoin{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Engine::Color kPositiveCoin{0.0f, 1.0f, 0.0f, 1.0f};

// A widget the template leaves unset is skipped, so a panel missing one text still shows the rest
// of the reward.
void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(Engine::Entity* entity, bool shown) {
    if (entity) entity->SetActive(shown);
}

// What a bonus pays of one value: its size, whatever its sign, held to the int range.
int BonusOf(int value) {
    // The value is widened to 64 bits before its sign is dropped, because the size of the lowest
    // int does not fit an int: -2147483648 becomes 2147483648 and is then held to 2147483647. -950
    // simply gives 950.
    return static_cast<int>(std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(value)),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

// Build comes first because ShowBattleReward returns at once while layout is unset. With an empty
// queue the panel stays hidden, as Build left it, and the garage bars are not touched.
void BattleRewardScreen::Start() {
    Build();
    if (!BattleRewardManager::battleRewardQueue.empty()) ShowBattleReward();
}

void BattleRewardScreen::OnDestroy() {
    if (panelRoot_) Engine::Destroy(panelRoot_.get());
}

void BattleRewardScreen::Build() {
    auto panel = Engine::Resources::Load<Engine::EntityTemplate>(kTemplatePath);
    Engine::Entity* root = panel ? panel->Instantiate(&entity()->transform()) : nullptr;
    if (!root) {
        Engine::Debug::LogError(std::string("BattleRewardScreen: the reward panel \"") + kTemplatePath +
                                "\" cannot be made; rewards stay queued until it can");
        return;
    }
    // Kept before the layout is looked for, so OnDestroy also removes a panel that turned out to
    // have no layout.
    panelRoot_ = root;
    layout = root->GetComponentInChildren<BattleRewardUILayout>(true);
    if (!layout) {
        Engine::Debug::LogError(std::string("BattleRewardScreen: \"") + kTemplatePath +
                                "\" has no BattleRewardUILayout; rewards stay queued until it has");
        return;
    }
    // Has to be read before the first reward is shown, since that replaces the icon's sprite.
    if (layout->vehicleIcon) defaultThumbnail = layout->vehicleIcon->sprite;
    SetShown(layout->EquipmentRewardTemplate.get(), false);
    SetShown(layout->VIP.get(), false);
    SetShown(layout->RewardBar.get(), false);
}

void BattleRewardScreen::ShowGarageBars(bool shown) {
    SetShown(TopBar.get(), shown);
    SetShown(MiddleBar.get(), shown);
}

// Fills the one panel from the front of the queue without removing the entry; OnOK does the
// removing. The same widgets serve each reward in turn, so what the previous one left, its
// picture, rows and button handlers, is replaced here.
void BattleRewardScreen::ShowBattleReward() {
    if (!layout || BattleRewardManager::battleRewardQueue.empty()) return;
    const std::shared_ptr<BattleRewardData> reward = BattleRewardManager::battleRewardQueue.front();
    // A null entry would block the queue, so it is dropped and OnOK moves on to the next entry or
    // closes the panel.
    if (!reward) {
        BattleRewardManager::battleRewardQueue.pop_front();
        OnOK();
        return;
    }
    // Set before the picture is asked for, because the callback compares its reward with current_
    // and would drop a picture that arrived at once.
    current_ = reward;
    SetShown(layout->RewardBar.get(), true);
    ShowGarageBars(false);

    SetText(layout->Coin, CurrencyText(reward->coin));
    if (layout->Coin) layout->Coin->color = reward->coin < 0 ? kNegativeCoin : kPositiveCoin;
    SetText(layout->Gold, CurrencyText(reward->gold));

    // A vehicle the catalogue no longer knows (or none at all) still shows its reward: its name as it came,
    // the template's picture and no rank.
    SetText(layout->vehicleName, uGUI_Localsize::GetContent(reward->vehicleName));
    std::shared_ptr<VehicleInfo> info =
        VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(reward->vehicleName) : nullptr;
    SetText(layout->vehicleRank, info ? std::to_string(info->rank) : std::string("-"));
    if (layout->vehicleIcon) {
        // Reset first, so the previous reward's vehicle is not seen while the new picture loads or
        // when there is none.
        layout->vehicleIcon->sprite = defaultThumbnail;
        if (info && VehicleInfoManager::Instance) {
            Engine::Ref<Engine::Image> icon = layout->vehicleIcon;
            Engine::Ref<BattleRewardScreen> self(this);
            std::shared_ptr<Engine::Sprite> fallback = defaultThumbnail;
            VehicleInfoManager::Instance->LoadVehicleSprite(
                reward->vehicleName, [icon, self, reward, fallback](std::shared_ptr<Engine::Sprite> sprite) {
                    // A picture that arrives after OK belongs to a reward no longer shown.
                    if (!icon || !self || self->current_ != reward) return;
                    icon->sprite = sprite ? sprite : fallback;
                });
        }
    }

    SetText(layout->Damage, CountText(reward->damage));
    SetText(layout->DestroyCount, CountText(reward->destroyCount));
    SetText(layout->BlockDamage, CountText(reward->blockDamage));
    SetText(layout->Exp, CountText(reward->exp));
    SetText(layout->BattleResult, reward->resultInfo);

    for (const auto& row : ToDeleteList)
        if (row) Engine::Destroy(row.get());
    ToDeleteList.clear();
    Engine::Entity* rowTemplate = layout->EquipmentRewardTemplate.get();
    if (!reward->equipmentRewards().empty()) {
        SetShown(layout->EquipmentBar.get(), true);
        for (const std::string& name : reward->equipmentRewards()) {
            if (!rowTemplate) break;
            Engine::Entity* row = Engine::Instantiate(*rowTemplate, rowTemplate->transform().parent());
            if (!row) continue;
            if (Engine::Entity* label = row->Find("Text"))
                if (auto* text = label->GetComponent<Engine::Text>()) text->text = uGUI_Localsize::GetContent(name);
            row->SetActive(true);
            ToDeleteList.emplace_back(row);
        }
    } else {
        SetShown(layout->EquipmentBar.get(), false);
    }

    Engine::Ref<BattleRewardScreen> self(this);
    if (layout->OKBtn) {
        // Without Clear the handlers would add up with each reward shown, and by the second one a
        // single press would run OnOK twice and dismiss two rewards.
        layout->OKBtn->onClick.Clear();
        layout->OKBtn->onClick.Add([self] {
            if (self) self->OnOK();
        });
    }
    if (Engine::Button* bonus = layout->BattleRewardBounsBtn.get()) {
        // Decided once, as the reward is shown: a video that becomes ready later does not bring
        // the button up for this reward.
        bonus->entity()->SetActive(ADUtility::IsADReady() && !reward->bonusPaid);
        bonus->onClick.Clear();
        bonus->onClick.Add([self, reward] {
            if (self) self->PlayBonusAdvert(reward);
        });
    }
}

void BattleRewardScreen::OnOK() {
    auto& queue = BattleRewardManager::battleRewardQueue;
    // Removes the front entry only if it is the reward on screen, so a call that follows the
    // dropping of a null entry takes nothing more from the queue.
    if (current_ && !queue.empty() && queue.front() == current_) queue.pop_front();
    current_.reset();
    if (!queue.empty()) {
        ShowBattleReward();
        return;
    }
    if (layout) SetShown(layout->RewardBar.get(), false);
    ShowGarageBars(true);
}

void BattleRewardScreen::PlayBonusAdvert(const std::shared_ptr<BattleRewardData>& reward) {
    if (!reward || reward->bonusPaid || advertPlaying_) return;
    if (ADUtility::isBlockAD || !ADUtility::IsADReady()) {
        Engine::Debug::Log("BattleRewardScreen: no video is ready; the bonus waits");
        return;
    }
    // Set before Show: were it set after, an answer that came within the call would be overwritten
    // and later presses would be ignored for good.
    advertPlaying_ = true;
    Engine::Ref<BattleRewardScreen> self(this);
    Engine::AdvertService::Show(
        Engine::AdvertService::DefaultPlacement, [self, reward](Engine::AdvertService::ShowResult result) {
            if (self) self->advertPlaying_ = false;
            // Only a video watched to the end pays; after a skipped or failed one the offer stays.
            if (result != Engine::AdvertService::ShowResult::Finished) {
                Engine::Debug::Log("BattleRewardScreen: the video was not watched to the end; no bonus is paid");
                return;
            }
            // Tested again because a garage loaded meanwhile has a screen of its own, which may
            // have played a video for the same queued reward and paid it.
            if (reward->bonusPaid) return;
            // Kept in the reward rather than the screen, so a later screen showing the same reward
            // does not offer the bonus again.
            reward->bonusPaid = true;
            // The bonus pays the size of the reward once more: a loss is given back, never doubled, and never
            // becomes more than nothing. It is the player's once watched, whatever became of the panel since.
            if (AchievementManager::Instance)
                AchievementManager::Instance->AddEco(BonusOf(reward->coin), BonusOf(reward->gold));
            if (!self) return;
            // After OK the button belongs to the next reward, whose own offer must stay.
            if (self->layout && self->current_ == reward && self->layout->BattleRewardBounsBtn)
                self->layout->BattleRewardBounsBtn->entity()->SetActive(false);
            self->OnADReward.Invoke();
        });
}

}  // namespace Halvorn::Core
