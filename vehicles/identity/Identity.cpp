// Sides, the battle-wide vehicle lists and the enemy test.
#include "vehicles/identity/Identity.h"

#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "foundation/state/GameDataManager.h"
#include "vehicles/assembly/BaseInitSystem.h"

#include <algorithm>

namespace Halvorn::Core {

namespace {
void Erase(std::vector<Identity*>& list, Identity* who) {
    list.erase(std::remove(list.begin(), list.end(), who), list.end());
}
}  // namespace

bool Identity::IsEnemy() const { return ownerTeam != GameDataManager::OfflinePlayerTeam; }

void Identity::Init(TeamManager::Team team, InstanceNetType, VehicleInfo::Type kind) {
    // A second Init moves the vehicle rather than listing it twice.
    Leave();
    ownerTeam = team;
    vehicleType = kind;
    GlobalTeamList.push_back(this);
    if (team == TeamManager::Team::red) GlobalTeamAList.push_back(this);
    else if (team == TeamManager::Team::blue) GlobalTeamBList.push_back(this);
}

void Identity::SetOwnerInfo(const std::string& playerName, const std::string& vehicleName, int hitPoints) {
    ownerName = playerName;
    ownerVehicle = vehicleName;
    InitialHP = CurrentHP = hitPoints;
    if (IsEnemy()) Hide();
    else Show();
}

void Identity::UpdateHP(int hitPoints) {
    CurrentHP = hitPoints;
    if (!IsEnemy()) return;
    // A hit enemy stays visible for 5 s; each hit runs its own hold.
    StartRoutine([](Identity* self) -> Engine::Routine {
        self->isForceShow = true;
        for (float held = 0.0f; held < 5.0f; held += Engine::Time::deltaTime()) {
            self->Show();
            co_await Engine::NextFrame();
        }
        self->isForceShow = false;
        self->Hide();
    }(this));
}

void Identity::Hide() {
    if (GameDataManager::showEnemyTag || isForceShow) return;
    isInHide = true;
}

void Identity::Show() { isInHide = false; }

void Identity::Start() {
    if (subscribed) return;
    teamToken = OnUpdatePlayerTeam.Add([this] { OnTeamChanged(); });
    subscribed = true;
}

void Identity::OnTeamChanged() {
    if (IsEnemy() && !GameDataManager::showEnemyTag) Hide();
    else Show();
}

void Identity::Leave() {
    Erase(GlobalTeamList, this);
    Erase(GlobalTeamAList, this);
    Erase(GlobalTeamBList, this);
}

void Identity::OnDestroy() {
    Leave();
    if (subscribed) OnUpdatePlayerTeam.Remove(teamToken);
    subscribed = false;
}

void Identity::ResetStatics() {
    OnUpdatePlayerTeam.Clear();
    GlobalTeamList.clear();
    GlobalTeamAList.clear();
    GlobalTeamBList.clear();
}

}  // namespace Halvorn::Core
