// Which bundles each bundle needs loaded first, in load order; held by the manifest bundle "packages".
#pragma once

#include "engine/assets/Asset.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class AssetBundleManifest : public Asset {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> dependencies;  // all of them, direct and indirect, in load order
    };

    std::string TypeName() const override { return "AssetBundleManifest"; }

    // Every bundle the named one needs, dependencies of dependencies first, each once; empty for a bundle the
    // manifest does not know.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;

    const std::vector<Entry>& entries() const { return entries_; }
    // Replaces the entry of a bundle already listed.
    void Set(const std::string& bundle, std::vector<std::string> allDependencies);

    // Computes the full lists from each bundle's direct dependencies (in the given order). A dependency
    // cycle is broken where it closes and described in warnings, one line per broken link. A dependency that
    // is not among the bundles stays in the lists as it is.
    static std::shared_ptr<AssetBundleManifest> Build(
        const std::vector<std::pair<std::string, std::vector<std::string>>>& direct, std::vector<std::string>& warnings);

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> index_;
};

}  // namespace Engine
