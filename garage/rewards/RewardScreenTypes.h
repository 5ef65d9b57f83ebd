// Registers the garage reward screen's component types, so the garage scene and its template can name them.
#pragma once

namespace Halvorn::Core {

void RegisterRewardScreenTypes();

}  // namespace Halvorn::Core
