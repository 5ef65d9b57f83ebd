// Dependency lists of the manifest and their computation from direct dependencies.
#include "engine/assets/AssetBundleManifest.h"

#include <algorithm>
#include <functional>
#include <set>

namespace Engine {

// Turns each bundle's direct dependencies into full load-order lists and answers look-ups from
// them. Build walks the graph once per bundle and hands every finished list to Set, which keeps
// the entries in a vector and their positions in a map by name. GetAllDependencies reads through
// that map and returns a copy.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    auto it = index_.find(bundle);
    return it == index_.end() ? std::vector<std::string>{} : entries_[it->second].dependencies;
}

void AssetBundleManifest::Set(const std::string& bundle, std::vector<std::string> allDependencies) {
    // The position offered is the one push_back is about to fill. For a known bundle emplace
    // changes nothing and yields the old position, so entries keep their place.
    auto [it, added] = index_.emplace(bundle, entries_.size());
    if (added)
        entries_.push_back({bundle, std::move(allDependencies)});
    else
        entries_[it->second].dependencies = std::move(allDependencies);
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Build(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& direct, std::vector<std::string>& warnings) {
    std::map<std::string, const std::vector<std::string>*> deps;
    for (const auto& [name, list] : direct) deps[name] = &list;

    auto manifest = std::make_shared<AssetBundleManifest>();
    std::set<std::string> reported;
    for (const auto& [name, list] : direct) {
        std::vector<std::string> order;
        std::set<std::string> added;
        std::vector<std::string> path{name};  // the chain being walked, to see a cycle close
        // Depth first, each dependency after its own dependencies.
        std::function<void(const std::string&)> visit = [&](const std::string& from) {
            auto found = deps.find(from);
            // A name without a list is a leaf; the caller still adds it to the order.
            if (found == deps.end()) return;
            for (const std::string& d : *found->second) {
                if (auto at = std::find(path.begin(), path.end(), d); at != path.end()) {
                    std::string cycle;
                    for (auto p = at; p != path.end(); ++p) cycle += *p + " -> ";
                    cycle += d;
                    if (reported.insert(from + " -> " + d).second)
                        warnings.push_back("dependency cycle " + cycle + ": the link " + from + " -> " + d + " is ignored");
                    continue;
                }
                // Reached earlier through another branch: in a diamond, d is listed under b and
                // skipped under c.
                if (added.count(d)) continue;
                path.push_back(d);
                visit(d);
                path.pop_back();
                added.insert(d);
                // Added only after its own dependencies, so a -> b -> c gives c, b. The bundle
                // itself is never added.
                order.push_back(d);
            }
        };
        visit(name);
        manifest->Set(name, std::move(order));
    }
    return manifest;
}

}  // namespace Engine
