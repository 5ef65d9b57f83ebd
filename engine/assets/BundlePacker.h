// Making bundle files: a content folder packed into one bundle, and the "packages" manifest of a bundle folder.
// The halvorn-bundle tool and the build use it; so do the tests, so what they check is what modders get.
#pragma once

#include <string>

namespace Engine {

class BundlePacker {
public:
    // Packs sourceDir (its bundle.json and the files that names) into outFile, checking everything as the
    // loader does and decoding each asset of the engine's own kinds (data records are checked when the game
    // loads them, so the result never depends on the types the packing program has registered). Problems are logged naming the file and
    // field; on any error nothing is written and the result is false. Files bundle.json does not name are
    // left out with a warning.
    static bool Pack(const std::string& sourceDir, const std::string& outFile);

    // Writes the manifest bundle "packages" (the asset "AssetBundleManifest") for every bundle file in
    // bundleDir: each bundle's full dependency list in load order. Bundles that do not open, or that depend on
    // a bundle not in the folder, are errors; a dependency cycle is broken and reported as a warning.
    static bool WriteManifest(const std::string& outFile, const std::string& bundleDir);
};

}  // namespace Engine
