// Registers every layer's component and data types, so content can name them.
#pragma once

namespace Halvorn {

void RegisterGameTypes();

}  // namespace Halvorn
