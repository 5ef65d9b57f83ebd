#include "battles/ui/BattleMainUIModule.h"

#include "engine/scene/Entity.h"

namespace Halvorn::Core {

Engine::Ref<BattleMainUIModule> BattleMainUIModule::instance;

BattleMainUIModule* BattleMainUIModule::Init(IGameModule* module) {
    if (instance) return instance.get();
    auto* entity = Engine::Entity::Create("BattleMainUIModule");
    auto* ui = entity->AddComponent<BattleMainUIModule>();
    instance = ui;
    ui->registeredGameModule = module;
    return ui;
}

void BattleMainUIModule::RemoveInstance() {
    if (instance) Engine::Destroy(instance.get());
}

Engine::Routine BattleMainUIModule::DoPending(bool) { co_return; }

Engine::Routine BattleMainUIModule::ShowDeadCountDown(float, std::function<void()> onFinish) {
    if (onFinish) onFinish();
    co_return;
}

void BattleMainUIModule::ToggleCamera(bool) {}
void BattleMainUIModule::UpdateEco(bool) {}

}  // namespace Halvorn::Core
