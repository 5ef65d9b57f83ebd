// Registers the offline battles' component types, so content can name them.
#pragma once

namespace Halvorn::Core {

void RegisterBattlesTypes();

}  // namespace Halvorn::Core
