// A bundle file opened for loading: a zip archive with bundle.json and the files its assets name.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/LoadRequest.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AssetBundle : public Object {
public:
    ~AssetBundle() override;

    // Opens and checks a bundle file: the archive, every entry name (absolute paths and ".." are refused) and
    // bundle.json. A bad or missing file gives null and a log line naming the file and the field. Blocks; for
    // tools and tests.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    // The same on a loader thread; the request completes on the main thread in a later frame.
    static LoadRequestPtr<AssetBundle> LoadFromFileAsync(const std::string& path);

    const std::string& path() const;
    // The name bundle.json gives, normally the file's name ("garage.client").
    const std::string& name() const;
    // The bundles this one names as its direct dependencies, in bundle.json's order.
    const std::vector<std::string>& dependencies() const;
    // The asset names in bundle.json's order.
    const std::vector<std::string>& GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const;

    // Loading an asset twice gives the same object until the bundle is unloaded. A missing name, an unloaded
    // bundle or content that does not decode gives null and a log line.
    AssetPtr LoadAsset(const std::string& assetName);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return AssetCast<T>(LoadAsset(assetName));
    }
    // Pictures, sounds, OBJ meshes and texts decode on a loader thread; records built from JSON are made on
    // the main thread when the request completes. Completes in a later frame, also for a failure.
    LoadRequestPtr<Asset> LoadAssetAsync(const std::string& assetName);

    // Closes the file. Assets already handed out stay valid; with unloadAllLoadedObjects they are also
    // marked destroyed, so Refs to them read as null.
    void Unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const;

    struct Impl;

private:
    explicit AssetBundle(std::shared_ptr<Impl> impl);

    std::shared_ptr<Impl> impl_;
};

}  // namespace Engine
