// A vehicle's side and kind in a battle, the battle-wide lists of vehicles by side, and the one question the
// game asks about sides: is this vehicle an enemy of the local player?
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/state/TeamManager.h"

#include <string>
#include <vector>

namespace Halvorn::Core {

enum class InstanceNetType : int;

class Identity : public Engine::Component {
public:
    // Raised by the battle modes when the local player's side or the enemy-tag policy changes.
    static inline Engine::Event<> OnUpdatePlayerTeam;
    // Every identified vehicle, the red ones and the blue ones.
    static inline std::vector<Identity*> GlobalTeamList;
    static inline std::vector<Identity*> GlobalTeamAList;
    static inline std::vector<Identity*> GlobalTeamBList;

    TeamManager::Team ownerTeam = TeamManager::Team::none;
    std::string ownerName;
    std::string ownerVehicle;
    bool initialized = false;
    bool isFindingCamera = false;
    bool isInHide = false;
    int InitialHP = 0;
    int CurrentHP = 0;
    VehicleInfo::Type vehicleType = VehicleInfo::Type::Ground;

    HALVORN_REFLECT(Identity, ownerTeam, ownerName, ownerVehicle, InitialHP, CurrentHP, vehicleType)

    // The side differs from the local player's; side none is everyone's enemy.
    bool IsEnemy() const;
    // Joins the lists of its side.
    void Init(TeamManager::Team team, InstanceNetType netType, VehicleInfo::Type kind);
    // Names and full health; an enemy starts hidden, a friend shown.
    void SetOwnerInfo(const std::string& playerName, const std::string& vehicleName, int hitPoints);
    void UpdateHP(int hitPoints);
    // Hides only while enemy tags are off and no hit holds the tag.
    void Hide();
    void Show();

    void Start() override;
    void OnDestroy() override;

    // Empty lists and no listeners (tests, and between battles).
    static void ResetStatics();

private:
    void Leave();
    void OnTeamChanged();
    bool isForceShow = false;
    Engine::EventToken teamToken{};
    bool subscribed = false;
};

}  // namespace Halvorn::Core
