// Built-in resources and built-in scenes: files under the game's data folder (<install>/halvorn_Data), loaded
// by path.
//
// Layout:
//   Resources/<path>.json   {"type": <asset kind or data type>, "payload": {...}}  (templates, data, materials)
//   Resources/<path>.png    a Texture (also .jpg)
//   Resources/<path>.wav    an AudioClip
//   Resources/<path>.txt    a Text
//   Resources/<path>.obj    a Mesh
//   Scenes/SceneList.json   {"scenes": ["Start", ...]}; the first is the scene the game starts in
//   Scenes/<name>.json      a scene: {"settings": {...}, "entities": [...]}
// A path names no extension ("UI/LoadingEffect"); when files of several kinds share it, the first kind in the
// order above wins. The asset's name is the path's last part.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/LoadRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;
class SceneAsset;

class Resources {
public:
    // The data folder; set by the app at start-up (tests point it at a temporary folder).
    static void SetDataPath(const std::string& dataDir);
    static std::string dataPath();

    // Null with a log line when the resource is missing, its path leaves the data folder, or it does not decode.
    static AssetPtr Load(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return AssetCast<T>(Load(path));
    }
    // Reads (and decodes pictures, sounds, OBJ and text) on a loader thread; completes in a later frame.
    static LoadRequestPtr<Asset> LoadAsync(const std::string& path);

    // The built-in scenes in SceneList.json's order; empty with a log line when the list cannot be read.
    static std::vector<std::string> SceneNames();
    // A scene of the list, or null with a log line.
    static std::shared_ptr<SceneAsset> LoadScene(const std::string& name);
    static LoadRequestPtr<SceneAsset> LoadSceneAsync(const std::string& name);
    // Loads a built-in scene and builds its entities into scene; the scene manager's builder for built-in
    // scene names. False, with a log line, when the scene cannot be loaded.
    static bool BuildScene(const std::string& name, Scene& scene);
};

}  // namespace Engine
