// Checks of the endless battle's description.
#include "battles/manager/OfflineGameProperty.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Halvorn::Core {

namespace {

// Makes a copy of a description that a battle can work with. CheckedTeamNumber clamps one team
// size and logs a change; Checked puts both sizes through it, then replaces a side or era outside
// its enum. A second pass over the result changes and logs nothing.
int CheckedTeamNumber(int number, const char* field) {
    const int bounded = std::clamp(number, 0, OfflineGameProperty::kMaxTeamNumber);
    if (bounded != number)
        Engine::Debug::LogWarning("OfflineGameProperty: " + std::string(field) + " " + std::to_string(number) +
                                  " is outside 0.." + std::to_string(OfflineGameProperty::kMaxTeamNumber) + "; " +
                                  std::to_string(bounded) + " bots are used");
    return bounded;
}

}  // namespace

OfflineGameProperty OfflineGameProperty::Checked() const {
    OfflineGameProperty out = *this;
    out.TeamANumber = CheckedTeamNumber(TeamANumber, "TeamANumber");
    out.TeamBNumber = CheckedTeamNumber(TeamBNumber, "TeamBNumber");
    // Supplies the fallbacks from the field initialisers. The warnings below spell out red and
    // WW2Early, so a new default needs new texts too.
    const OfflineGameProperty defaults;
    const int team = static_cast<int>(playerTeam);
    // Compares only the two ends, so it relies on the values between red and none having no gaps;
    // none itself passes.
    if (team < static_cast<int>(TeamManager::Team::red) || team > static_cast<int>(TeamManager::Team::none)) {
        Engine::Debug::LogWarning("OfflineGameProperty: playerTeam " + std::to_string(team) +
                                  " is no team; the player joins the red team");
        out.playerTeam = defaults.playerTeam;
    }
    const int era = static_cast<int>(gameYearEnum);
    if (era < static_cast<int>(GameYearEnum::WW1) || era > static_cast<int>(GameYearEnum::FutureWar)) {
        Engine::Debug::LogWarning("OfflineGameProperty: gameYearEnum " + std::to_string(era) +
                                  " is no era; the battle is fought in WW2Early");
        out.gameYearEnum = defaults.gameYearEnum;
    }
    return out;
}

}  // namespace Halvorn::Core
