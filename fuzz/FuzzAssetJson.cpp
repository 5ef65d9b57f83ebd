// The JSON asset kinds of bundles and the data folder (templates, scenes, materials, primitive meshes,
// manifests, texts, animation clips and controllers): the first byte picks the kind, the rest is the payload.
// Names the content uses are found as assets decoded the same way, so references and loops are exercised too.
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/Resources.h"
#include "fuzz/FuzzSupport.h"

#include <nlohmann/json.hpp>

namespace {

// New kinds go at the end, so the first bytes of the corpus keep picking the kinds they were found with.
const char* const kKinds[] = {"Template", "Scene",   "Material",      "Mesh",
                              "AssetBundleManifest", "Text", "AnimationClip", "AnimatorController"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Fuzz::QuietLog();
    static const bool registered = [] {
        Engine::RegisterAnimationTypes();
        // Names the animation readers do not find in the content are tried in the data folder: an empty one.
        Engine::Resources::SetDataPath(Fuzz::Scratch().string());
        return true;
    }();
    (void)registered;
    const std::string type = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    Engine::Json payload = Engine::Json::parse(Fuzz::Bytes(data + 1, size - 1), nullptr, false);
    if (payload.is_discarded()) return 0;
    // Content naming "Self" gets this same payload again, as a bundle whose assets name each other would.
    int depth = 0;
    Engine::AssetSource src{"Root", type, &payload, nullptr, nullptr};
    std::function<Engine::AssetPtr(const std::string&)> find = [&](const std::string& name) -> Engine::AssetPtr {
        if (name != "Self" || depth > 1000) return nullptr;
        ++depth;
        Engine::AssetSource again{"Self", type, &payload, nullptr, find};
        std::string why;
        Engine::AssetPtr a = Engine::AssetDecoder::Decode(again, why);
        --depth;
        return a;
    };
    src.findAsset = find;
    std::string error;
    Engine::AssetPtr a = Engine::AssetDecoder::Decode(src, error);
    if (!a && error.empty()) Fuzz::Fail("a refused asset gave no reason");
    return 0;
}
