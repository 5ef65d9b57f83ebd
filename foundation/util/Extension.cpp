// Shuffling of sequences.
#include "foundation/util/Extension.h"

#include <climits>

namespace Halvorn::Core {

int Extension::NextKey() { return Engine::Random::Range(0, INT_MAX); }

}  // namespace Halvorn::Core
