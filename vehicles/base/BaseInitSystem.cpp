// The vehicle root component's role tests and destruction handler.
#include "vehicles/base/BaseInitSystem.h"

#include "engine/platform/Platform.h"
#include "foundation/stores/CommonDataManager.h"

namespace Halvorn::Core {

bool BaseInitSystem::IsBot(Halvorn::Core::InstanceNetType role) {
    using R = Halvorn::Core::InstanceNetType;
    return role == R::GameNetWorkBotClient || role == R::GameNetWorkBotMaster || role == R::GameNetworkBotOffline;
}

bool BaseInitSystem::IsLocalPlayer(Halvorn::Core::InstanceNetType role) {
    using R = Halvorn::Core::InstanceNetType;
    return role == R::GameNetWorkOffline || role == R::GameNetworkClient;
}

bool BaseInitSystem::GetMobileState() {
    // The Monitor setting is the player's "I play on a desktop-like screen" switch; without a settings store
    // (tools, early start-up) it reads as off.
    if (CommonDataManager::Instance && CommonDataManager::Instance->GetControlSetting().Monitor) return false;
    using P = Engine::RuntimePlatform;
    switch (Engine::Platform::Current()) {
        case P::Android:
        case P::IPhonePlayer:
        case P::WSAPlayerARM:
        case P::WindowsEditor:
        case P::OSXEditor:
            return true;
        default:
            return false;
    }
}

void BaseInitSystem::OnDestroy() {
    if (onGameObjectDestroyed.HasSubscribers()) onGameObjectDestroyed.Invoke();
}

}  // namespace Halvorn::Core
