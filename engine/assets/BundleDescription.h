// The contents of a bundle's bundle.json, checked the same way by the packer and the loader. Used only inside
// engine/assets (it carries JSON payloads).
#pragma once

#include "engine/assets/AssetJson.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

// One asset of a bundle, in the order bundle.json lists them.
struct BundleAssetEntry {
    std::string name;
    std::string type;
    // Exactly one of these: inline JSON, or the path of a file inside the archive.
    bool hasPayload = false;
    Json payload;
    std::string file;
};

struct BundleDescription {
    std::string name;
    std::vector<std::string> dependencies;  // direct ones, as declared
    std::vector<BundleAssetEntry> assets;

    // Parses and checks bundle.json. fileExists answers whether an archive path is there. On failure returns
    // false with error naming the field ("assets[2].file: 'hull.obj' is not in the bundle").
    static bool Parse(std::string_view text, const std::function<bool(const std::string&)>& fileExists,
                      BundleDescription& out, std::string& error);
};

// The name of a file inside a bundle or the data folder is relative, uses '/' and never leaves its folder:
// no absolute path, no drive letter, no backslash, no empty, "." or ".." part. Empty reason means safe.
std::string UnsafePathReason(std::string_view path);

}  // namespace Engine
