// Bundle names of asset requests.
#include "foundation/bundles/AssetRequestTask.h"

#include <algorithm>
#include <cctype>

namespace Halvorn::Core {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void AssetRequestTask::SetAssetBundleName(const std::string& name, const std::string& variant) {
    _assetbundleName = Lower(name) + "." + Lower(variant);
}

std::string AssetRequestTask::GetABName() const { return Lower(_assetbundleName); }

}  // namespace Halvorn::Core
