#include "battles/bots/SimpleBotLogic.h"

#include "engine/serial/ReflectCopy.h"

namespace Halvorn::Core {

std::shared_ptr<BotLogic> SimpleBotLogic::Clone() const {
    auto copy = std::make_shared<SimpleBotLogic>();
    Engine::CopyReflectedFields(*this, *copy);
    CopyIdentityTo(*copy);
    return copy;
}

}  // namespace Halvorn::Core
