// Turns one bundle entry or data-folder file into an asset of its kind. Used only inside engine/assets.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetJson.h"

#include <functional>
#include <string>

namespace Engine {

// What one entry holds: inline JSON, or the bytes of the file it names.
struct AssetSource {
    std::string name;
    std::string type;
    const Json* payload = nullptr;
    const std::string* fileBytes = nullptr;
    // Finds an asset other content may name (same bundle, other open bundles, or the data folder); null,
    // quietly, for a name that is none. Used on the main thread only, by the kinds that build records.
    std::function<AssetPtr(const std::string&)> findAsset;
};

class AssetDecoder {
public:
    // The kinds the engine itself knows ("Text", "Texture", "AudioClip", "Mesh", "Material", "PhysicMaterial",
    // "Template", "Scene", "AssetBundleManifest"); any other type must be a registered data asset type.
    static bool IsBuiltInKind(const std::string& type);
    // Kinds whose decoding is pure work on file bytes (pictures, sounds, OBJ, text): loaders run it on a
    // loader thread. The rest build engine records from JSON and run on the main thread.
    static bool DecodesOnLoaderThread(const std::string& type);
    // The decoded asset named src.name, or null with error naming the field (the caller names the bundle entry
    // or file). Never logs, never throws.
    static AssetPtr Decode(const AssetSource& src, std::string& error);
    // Reads a whole content file; false with error when it is missing, unreadable or absurdly large. Never logs.
    static bool ReadFile(const std::string& path, std::string& out, std::string& error);
};

}  // namespace Engine
