// The sides of a battle. TeamManager itself holds nothing; its Team values are stored as ints in saves.
#pragma once

namespace Halvorn::Core {

class TeamManager {
public:
    enum class Team { red = 0, blue = 1, none = 2 };
};

}  // namespace Halvorn::Core
