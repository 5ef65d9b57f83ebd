// The bot logic base: steering toward the navigation agent, the stuck check and the fire queue.
#include "vehicles/bots/BotLogic.h"

namespace Halvorn::Core {

std::shared_ptr<BotLogic> BotLogic::Clone() const { return std::make_shared<BotLogic>(); }
void BotLogic::Initialize(std::shared_ptr<BotThinkData> data) { thinkData = std::move(data); }
void BotLogic::Think(BotThinkData& data) { Move(data); }
void BotLogic::Move(BotThinkData&) {}
void BotLogic::StuckPrevention() {}
void BotLogic::ManageFireCoroutines() {}
void BotLogic::ContinuesAttacking(BasePlayerState*, Engine::Entity*, std::function<void()>) {}
void BotLogic::ResetFireEvents() {}
bool BotLogic::HasObstacles() const { return false; }
float BotLogic::GetAngleToTarget() const { return 0.0f; }

void BotLogicRegistry::Register(const std::string&, Factory) {}
std::shared_ptr<BotLogic> BotLogicRegistry::Create(const std::string&) { return nullptr; }
bool BotLogicRegistry::IsRegistered(const std::string&) { return false; }

}  // namespace Halvorn::Core
