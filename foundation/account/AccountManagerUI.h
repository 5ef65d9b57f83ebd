// The account log-in panel of the start screen.
#pragma once

#include "engine/scene/Component.h"

namespace Halvorn::Core {

class AccountManagerUI : public Engine::Component {
public:
    // Offers the log-in once the start buttons are up; null (no panel in the scene) does nothing.
    static void Init(AccountManagerUI* ui);
    bool offered = false;
};

}  // namespace Halvorn::Core
