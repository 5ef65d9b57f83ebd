// One queued request for the first asset of a named bundle, with the callback that receives it.
#pragma once

#include "engine/assets/Asset.h"

#include <functional>
#include <string>

namespace Halvorn::Core {

class AssetRequestTask {
public:
    // Receives the loaded asset, or null when the bundle failed or holds no asset. Runs in a later frame than
    // the request, on the main thread; capture Refs, not raw pointers, for anything that may be gone by then.
    std::function<void(Engine::AssetPtr)> onAssetLoaded;
    std::string _assetbundleName;

    // Stores "{name}.{variant}" in lower case.
    void SetAssetBundleName(const std::string& name, const std::string& variant);
    // Stores a ready file name unchanged.
    void SetAssetBundleName(const std::string& fileName) { _assetbundleName = fileName; }
    // The stored name in lower case; every look-up uses it.
    std::string GetABName() const;
};

}  // namespace Halvorn::Core
