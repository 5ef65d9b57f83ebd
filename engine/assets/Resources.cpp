// Built-in resources and scenes read from the data folder; files are read on a loader thread for async loads.
#include "engine/assets/Resources.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/BundleDescription.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

namespace Engine {

namespace {

std::mutex gMutex;
std::string gDataPath;

std::string DataPath() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gDataPath;
}

// File kinds by extension, in the order they are looked for; ".json" files say their type inside.
struct Kind {
    const char* extension;
    const char* type;
};
constexpr Kind kKinds[] = {{".json", ""},         {".png", "Texture"}, {".jpg", "Texture"},
                           {".wav", "AudioClip"}, {".txt", "Text"},    {".obj", "Mesh"}};

// One resource on its way in: found and read on any thread, finished on the main thread.
struct Pending {
    std::string path;
    std::string name;  // the path's last part
    std::string file;
    const Kind* kind = nullptr;
    std::string bytes;
    AssetPtr asset;
    std::string error;  // complete log line once set
};

Pending Read(const std::string& root, const std::string& path) {
    Pending p;
    p.path = path;
    if (std::string why = UnsafePathReason(path); !why.empty()) {
        p.error = "Resources: '" + path + "' is refused: " + why;
        return p;
    }
    p.name = path.substr(path.rfind('/') + 1);
    std::error_code ec;
    for (const Kind& k : kKinds) {
        std::string file = root + "/Resources/" + path + k.extension;
        if (std::filesystem::is_regular_file(file, ec)) {
            p.file = file;
            p.kind = &k;
            break;
        }
    }
    if (!p.kind) {
        p.error = "Resources: no resource '" + path + "' in " + root + "/Resources";
        return p;
    }
    std::string why;
    if (!AssetDecoder::ReadFile(p.file, p.bytes, why)) {
        p.error = p.file + ": " + why;
        return p;
    }
    if (*p.kind->type && AssetDecoder::DecodesOnLoaderThread(p.kind->type)) {
        AssetSource src{p.name, p.kind->type, nullptr, &p.bytes, nullptr};
        p.asset = AssetDecoder::Decode(src, why);
        if (!p.asset) p.error = p.file + ": " + why;
    }
    return p;
}

// Resources being made now (main thread), so content naming itself by path cannot recurse.
std::set<std::string> gDecoding;

// Content in the data folder names other resources by path.
AssetPtr FindResource(const std::string& path) {
    if (!UnsafePathReason(path).empty()) return nullptr;
    if (gDecoding.count(path)) {
        // Content that names, through other resources, the one being loaded: the loop is cut at this reference.
        Debug::LogError("Resources: '" + path + "' names itself through the resources it names (a loop); the reference back to it is left out");
        return nullptr;
    }
    std::string root = DataPath();
    std::error_code ec;
    for (const Kind& k : kKinds)
        if (std::filesystem::is_regular_file(root + "/Resources/" + path + k.extension, ec)) return Resources::Load(path);
    return nullptr;
}

AssetPtr DecodeWithLookups(AssetSource& src, const std::string& key, std::string& error) {
    src.findAsset = FindResource;
    gDecoding.insert(key);
    AssetPtr a = AssetDecoder::Decode(src, error);
    gDecoding.erase(key);
    return a;
}

// {"type": ..., "payload": ...} files, decoded on the main thread since they build records.
AssetPtr DecodeJsonResource(const Pending& p, std::string& error) {
    using namespace AssetJson;
    Json j = Json::parse(p.bytes, nullptr, false);
    try {
        if (j.is_discarded()) throw ContentError("", "is not valid JSON");
        RequireObject(j, "");
        std::string type = RequiredString(j, "type", "");
        if (Member(j, "file")) throw ContentError("file", "is not used in the data folder; put the file itself there");
        const Json* payload = Member(j, "payload");
        if (!payload) throw ContentError("payload", "is missing");
        AssetSource src{p.name, type, payload, nullptr, nullptr};
        return DecodeWithLookups(src, p.path, error);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

AssetPtr Finish(Pending& p) {
    if (!p.asset && p.error.empty()) {
        std::string why;
        p.asset = DecodeJsonResource(p, why);
        if (!p.asset) p.error = p.file + ": " + why;
    }
    if (!p.asset) Debug::LogError(p.error);
    return p.asset;
}

struct PendingScene {
    std::string name;
    std::string file;
    std::string bytes;
    std::string error;
};

// Reads SceneList.json; empty with error on failure.
std::vector<std::string> ReadSceneList(const std::string& root, std::string& error) {
    using namespace AssetJson;
    std::string file = root + "/Scenes/SceneList.json";
    std::string text, why;
    if (!AssetDecoder::ReadFile(file, text, why)) {
        error = file + ": " + why;
        return {};
    }
    Json j = Json::parse(text, nullptr, false);
    std::vector<std::string> names;
    try {
        if (j.is_discarded()) throw ContentError("", "is not valid JSON");
        RequireObject(j, "");
        const Json* list = Member(j, "scenes");
        if (!list || !list->is_array()) throw ContentError("scenes", "must be a list of scene names");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& v = (*list)[i];
            std::string at = Index("scenes", i);
            if (!v.is_string()) throw ContentError(at, "must be a string");
            std::string n = v.get<std::string>();
            if (std::string unsafe = UnsafePathReason(n); !unsafe.empty()) throw ContentError(at, "'" + n + "' is refused: " + unsafe);
            names.push_back(n);
        }
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return {};
    }
    return names;
}

PendingScene ReadScene(const std::string& root, const std::string& name) {
    PendingScene s;
    s.name = name;
    std::vector<std::string> list = ReadSceneList(root, s.error);
    if (!s.error.empty()) return s;
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        s.error = "Scenes: '" + name + "' is not in " + root + "/Scenes/SceneList.json";
        return s;
    }
    s.file = root + "/Scenes/" + name + ".json";
    std::string why;
    if (!AssetDecoder::ReadFile(s.file, s.bytes, why)) s.error = s.file + ": " + why;
    return s;
}

std::shared_ptr<SceneAsset> FinishScene(const PendingScene& s) {
    if (!s.error.empty()) {
        Debug::LogError(s.error);
        return nullptr;
    }
    std::string why;
    AssetSource src{s.name, "Scene", nullptr, &s.bytes, nullptr};
    auto scene = AssetCast<SceneAsset>(DecodeWithLookups(src, "Scenes/" + s.name, why));
    if (!scene) Debug::LogError(s.file + ": " + why);
    return scene;
}

}  // namespace

void Resources::SetDataPath(const std::string& dataDir) {
    std::lock_guard<std::mutex> lock(gMutex);
    gDataPath = dataDir;
}

std::string Resources::dataPath() { return DataPath(); }

AssetPtr Resources::Load(const std::string& path) {
    Pending p = Read(DataPath(), path);
    return Finish(p);
}

LoadRequestPtr<Asset> Resources::LoadAsync(const std::string& path) {
    auto request = std::make_shared<LoadRequest<Asset>>();
    // The request moves on to the main thread with the result, so the loader thread never holds the last
    // reference to what was loaded: assets are made and freed on the main thread only.
    LoaderPool::Run([root = DataPath(), path, request]() mutable {
        auto p = std::make_shared<Pending>(Read(root, path));
        MainThread::Post([p = std::move(p), request = std::move(request)] { request->Complete(Finish(*p)); });
    });
    return request;
}

std::vector<std::string> Resources::SceneNames() {
    std::string error;
    auto names = ReadSceneList(DataPath(), error);
    if (!error.empty()) Debug::LogError(error);
    return names;
}

std::shared_ptr<SceneAsset> Resources::LoadScene(const std::string& name) { return FinishScene(ReadScene(DataPath(), name)); }

bool Resources::BuildScene(const std::string& name, Scene& scene) {
    auto asset = LoadScene(name);
    if (!asset) return false;
    asset->Instantiate(scene);
    return true;
}

LoadRequestPtr<SceneAsset> Resources::LoadSceneAsync(const std::string& name) {
    auto request = std::make_shared<LoadRequest<SceneAsset>>();
    LoaderPool::Run([root = DataPath(), name, request]() mutable {
        auto s = std::make_shared<PendingScene>(ReadScene(root, name));
        MainThread::Post([s = std::move(s), request = std::move(request)] { request->Complete(FinishScene(*s)); });
    });
    return request;
}

}  // namespace Engine
