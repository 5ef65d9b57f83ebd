// The game's input-actions map, with its "Ground" and "Aviation" action maps; one per run, made by the
// shared resources.
#pragma once

#include <string>
#include <vector>

namespace Halvorn::Core {

class GameControl {
public:
    GameControl();
    const std::vector<std::string>& actionMapNames() const { return mapNames_; }

private:
    std::vector<std::string> mapNames_;
};

}  // namespace Halvorn::Core
