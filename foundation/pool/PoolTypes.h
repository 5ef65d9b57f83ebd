// Registration of the object pool's records and components by name, so content can hold them.
#pragma once

namespace Halvorn::Core {

// The data asset "PoolResource" and the components "PoolManager" and "ExternalPoolResourceManager". Start-up
// calls it before the service set is made; calling it again is harmless.
void RegisterPoolTypes();

}  // namespace Halvorn::Core
