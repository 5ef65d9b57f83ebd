// Bundle names of asset requests.
#include "foundation/bundles/AssetRequestTask.h"

#include "engine/core/StringUtil.h"

namespace Halvorn::Core {

using Engine::ToLowerAscii;

// Builds the lower-case key of a bundle from its name and variant: "Tiger" and "Mesh" give
// "tiger.mesh".
void AssetRequestTask::SetAssetBundleName(const std::string& name, const std::string& variant) {
    _assetbundleName = ToLowerAscii(name) + "." + ToLowerAscii(variant);
}

// Lowers again because the one-argument overload stores its name unchanged.
std::string AssetRequestTask::GetABName() const { return ToLowerAscii(_assetbundleName); }

}  // namespace Halvorn::Core
