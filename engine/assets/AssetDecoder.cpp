// Decoding of each asset kind from its bundle.json payload or its file.
#include "engine/assets/AssetDecoder.h"

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/PhysicMaterialAsset.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/serial/JsonResolver.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <map>
#include <filesystem>
#include <fstream>

namespace Engine {

namespace {

using namespace AssetJson;

// Deeper hierarchies than this are refused rather than walked, so a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 64;
// Templates, scenes and records load the assets their fields name while they are decoded, which may name
// more in turn. Longer chains than this are cut, so content naming itself in a loop or a chain of thousands
// cannot exhaust the stack; the asset at the cut fails with a log line and the ones before it load without it.
constexpr int kMaxAssetChain = 32;
// How many decodes are under way on this thread, each inside the one before.
thread_local int tChain = 0;
// Primitive sizes beyond this are a typo, not a building.
constexpr float kMaxSize = 100000.0f;

// A key that is absent leaves the fallback, which then passes through the same range check, so a
// fallback must itself lie in the range.
float PositiveSize(const Json& obj, const char* key, const std::string& path, float fallback) {
    float v = Float(obj, key, path, fallback);
    // Written as "not above 0" rather than "0 or less" because every comparison with NaN is false;
    // in this form NaN is refused along with zero and negatives.
    if (!(v > 0.0f) || v > kMaxSize || !std::isfinite(v))
        throw ContentError(Field(path, key), "must be above 0 and at most " + std::to_string(int(kMaxSize)));
    return v;
}

// Axes can be given one at a time: {"x": 2} with a fallback of (1, 1, 1) gives (2, 1, 1). An
// absent key returns the fallback unchecked. Braces evaluate left to right, so with several bad
// axes the error names x before y before z.
Vector3 PositiveSize3(const Json& obj, const char* key, const std::string& path, Vector3 fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    std::string p = Field(path, key);
    RequireObject(*v, p);
    return {PositiveSize(*v, "x", p, fallback.x), PositiveSize(*v, "y", p, fallback.y), PositiveSize(*v, "z", p, fallback.z)};
}

// Field names start from a fixed "payload" because DecodeKind comes here for inline JSON only; a
// mesh from a file goes to the OBJ reader instead.
std::shared_ptr<Mesh> PrimitiveMesh(const Json& p) {
    const std::string path = "payload";
    RequireObject(p, path);
    std::string shape = RequiredString(p, "primitive", path);
    if (shape == "box") return Mesh::Box(PositiveSize3(p, "size", path, Vector3(1.0f)));
    if (shape == "sphere") return Mesh::Sphere(PositiveSize(p, "radius", path, 0.5f));
    if (shape == "cylinder") return Mesh::Cylinder(PositiveSize(p, "radius", path, 0.5f), PositiveSize(p, "height", path, 2.0f));
    if (shape == "capsule") return Mesh::Capsule(PositiveSize(p, "radius", path, 0.5f), PositiveSize(p, "height", path, 2.0f));
    // A plane has no height, so only x and z of its size are read and a y is ignored. {"size":
    // {"x": 4}} gives a plane of 4 by 10.
    if (shape == "plane") {
        const Json* s = Member(p, "size");
        float x = 10.0f, z = 10.0f;
        if (s) {
            RequireObject(*s, "payload.size");
            x = PositiveSize(*s, "x", "payload.size", x);
            z = PositiveSize(*s, "z", "payload.size", z);
        }
        return Mesh::Plane(x, z);
    }
    throw ContentError("payload.primitive", "'" + shape + "' is not box, sphere, cylinder, capsule or plane");
}

// Starts from a default Material and passes its own values as fallbacks, so what the JSON leaves
// out keeps the engine's default. Textures are kept as names and not looked up here, so decoding a
// material never starts another decode.
std::shared_ptr<Material> MaterialFrom(const Json& p, const std::string& path) {
    RequireObject(p, path);
    auto m = std::make_shared<Material>();
    m->shader = String(p, "shader", path, m->shader);
    m->color = ColorField(p, "color", path, m->color);
    if (const Json* floats = Member(p, "floats")) {
        RequireObject(*floats, Field(path, "floats"));
        for (auto it = floats->begin(); it != floats->end(); ++it)
            m->floats[it.key()] = Float(*floats, it.key().c_str(), Field(path, "floats"), 0.0f);
    }
    if (const Json* colors = Member(p, "colors")) {
        RequireObject(*colors, Field(path, "colors"));
        // Extends the path with the entry's own key, so an error points at the one colour that is
        // wrong and not at the whole table.
        for (auto it = colors->begin(); it != colors->end(); ++it)
            m->colors[it.key()] = ColorValue(*it, Field(Field(path, "colors"), it.key()), Color::White());
    }
    if (const Json* textures = Member(p, "textures")) {
        RequireObject(*textures, Field(path, "textures"));
        for (auto it = textures->begin(); it != textures->end(); ++it) {
            std::string tp = Field(Field(path, "textures"), it.key());
            RequireObject(*it, tp);
            MaterialTexture t;
            t.texture = RequiredString(*it, "texture", tp);
            t.scale = Vec2(*it, "scale", tp, t.scale);
            t.offset = Vec2(*it, "offset", tp, t.offset);
            m->textures[it.key()] = t;
        }
    }
    return m;
}

// A combine rule by name ("Average", "Minimum", "Multiply", "Maximum") or by its number, 0 to 3.
PhysicMaterialCombine CombineField(const Json& obj, const char* key, const std::string& path,
                                   PhysicMaterialCombine fallback) {
    // The position in this table is cast straight to the enum, so the order must match the enum's
    // values: "Multiply" is found at 2 and becomes the rule numbered 2.
    static const char* const kNames[] = {"Average", "Minimum", "Multiply", "Maximum"};
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (v->is_string()) {
        for (int i = 0; i < 4; ++i)
            if (v->get_ref<const std::string&>() == kNames[i]) return static_cast<PhysicMaterialCombine>(i);
    } else if (v->is_number_integer()) {
        // Only whole JSON numbers get here; 2.0 is stored as a floating-point number and falls to
        // the throw below, as do -1, 4 and names in another case.
        const int i = Int(obj, key, path, 0);
        if (i >= 0 && i <= 3) return static_cast<PhysicMaterialCombine>(i);
    }
    throw ContentError(Field(path, key), "must be Average, Minimum, Multiply or Maximum (or 0 to 3)");
}

// Unlike PositiveSize this accepts 0, and both ends are included. NaN fails the combined test and
// is refused. The limit is printed as an int, so pass a whole number or the message will misstate
// it.
float FrictionField(const Json& obj, const char* key, const std::string& path, float fallback, float max) {
    const float v = Float(obj, key, path, fallback);
    if (!(v >= 0.0f && v <= max))
        throw ContentError(Field(path, key), "must be from 0 to " + std::to_string(static_cast<int>(max)));
    return v;
}

std::shared_ptr<PhysicMaterialAsset> PhysicMaterialFrom(const Json& p, const std::string& path) {
    RequireObject(p, path);
    auto a = std::make_shared<PhysicMaterialAsset>();
    // A reference into the asset's own material: the lines below read its defaults as fallbacks
    // and write the results back in place.
    PhysicMaterial& m = *a->material;
    m.dynamicFriction = FrictionField(p, "dynamicFriction", path, m.dynamicFriction, 100.0f);
    m.staticFriction = FrictionField(p, "staticFriction", path, m.staticFriction, 100.0f);
    m.bounciness = FrictionField(p, "bounciness", path, m.bounciness, 1.0f);
    m.frictionCombine = CombineField(p, "frictionCombine", path, m.frictionCombine);
    m.bounceCombine = CombineField(p, "bounceCombine", path, m.bounceCombine);
    return a;
}

EntityNode NodeFrom(const Json& j, const std::string& path, int depth) {
    // The root is at depth 0, so a node at depth 64 is still accepted and one at 65 is refused.
    // The check comes before any work on the node, which bounds the recursion whatever the JSON
    // holds.
    if (depth > kMaxDepth) throw ContentError(path, "the hierarchy is deeper than " + std::to_string(kMaxDepth) + " levels");
    RequireObject(j, path);
    EntityNode n;
    n.name = RequiredString(j, "name", path);
    n.tag = String(j, "tag", path, n.tag);
    n.layer = Int(j, "layer", path, n.layer);
    if (n.layer < 0 || n.layer > 31) throw ContentError(Field(path, "layer"), "must be 0 to 31");
    n.active = Bool(j, "active", path, n.active);
    n.position = Vec3(j, "position", path, n.position);
    n.rotation = Vec3(j, "rotation", path, n.rotation);
    n.scale = Vec3(j, "scale", path, n.scale);
    if (const Json* comps = Member(j, "components")) {
        std::string cp = Field(path, "components");
        if (!comps->is_array()) throw ContentError(cp, "must be a list");
        for (std::size_t i = 0; i < comps->size(); ++i) {
            const Json& c = (*comps)[i];
            std::string at = Index(cp, i);
            RequireObject(c, at);
            ComponentData d;
            d.type = RequiredString(c, "type", at);
            const Json* fields = Member(c, "fields");
            if (fields) RequireObject(*fields, Field(at, "fields"));
            // Each component gets its own copy, because the JSON being read is a local of
            // DecodeKind and is gone once the decode ends. The pointer is never null, even without
            // a "fields" entry; CollectAssets dereferences it unchecked.
            d.fields = std::make_shared<const Json>(fields ? *fields : Json::object());
            n.components.push_back(std::move(d));
        }
    }
    if (const Json* kids = Member(j, "children")) {
        std::string kp = Field(path, "children");
        if (!kids->is_array()) throw ContentError(kp, "must be a list");
        // Children are built depth first and kept in file order. One bad node anywhere throws out
        // of the whole tree, so no partly built hierarchy is handed on.
        for (std::size_t i = 0; i < kids->size(); ++i) n.children.push_back(NodeFrom((*kids)[i], Index(kp, i), depth + 1));
    }
    return n;
}

// Keeps every asset a template's or scene's fields name, so instantiating works after the bundle that held
// them is unloaded. Asset fields are plain names, so every string is tried; names of nothing cost a look-up.
void CollectAssets(const Json& v, const AssetSource& src, std::map<std::string, AssetPtr>& out, int depth) {
    if (depth > kMaxDepth) throw ContentError("", "component fields are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        // Skipping the asset's own name matters: it is still being decoded, so looking it up could
        // start the same decode again. Names already in the map are not searched twice, but a
        // string that found nothing is tried again wherever it recurs.
        if (name.empty() || name == src.name || out.count(name)) return;
        if (AssetPtr a = src.findAsset(name)) out[name] = std::move(a);
    } else if (v.is_structured()) {
        // Iterating an object yields its values and not its keys, so a field's own name is never
        // taken for an asset name. Numbers, booleans and nulls match neither branch and are passed
        // over.
        for (const Json& e : v) CollectAssets(e, src, out, depth + 1);
    }
}

// Walks the entity tree and hands each component's fields to the overload above, with the depth
// count restarting at 0 for each. It needs no limit of its own, since NodeFrom has already bounded
// the tree. Without a look-up nothing is kept, and the template or scene still decodes.
void CollectAssets(const EntityNode& n, const AssetSource& src, std::map<std::string, AssetPtr>& out) {
    if (!src.findAsset) return;
    for (const ComponentData& c : n.components) CollectAssets(*c.fields, src, out, 0);
    for (const EntityNode& k : n.children) CollectAssets(k, src, out);
}

// Data assets read their asset fields through the same look-up.
struct FindResolver : JsonResolver {
    // Held by reference, so a resolver must not outlive its source; DecodeKind makes one on the
    // stack for a single Create call.
    const AssetSource& src;
    explicit FindResolver(const AssetSource& s) : src(s) {}
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override {
        // An asset that names itself gets null here instead of starting its own decode over again.
        return src.findAsset && name != src.name ? src.findAsset(name) : nullptr;
    }
    // A data asset is decoded apart from any scene, so a reference to a live object resolves to
    // null.
    Object* ResolveObject(const std::string&) override { return nullptr; }
};

// A sprite is a named region of a texture of the same bundle (or, in the data folder, a texture by path): its
// whole picture unless a pixel rect is given.
std::shared_ptr<Sprite> SpriteFrom(const Json& p, const std::string& path, const AssetSource& src) {
    RequireObject(p, path);
    const std::string texName = RequiredString(p, "texture", path);
    // The packer checks a bundle without looking names up: the shape of the entry is all it can check.
    if (!src.findAsset) return std::make_shared<Sprite>();
    AssetPtr found = src.findAsset && texName != src.name ? src.findAsset(texName) : nullptr;
    // The cast gives null both for a name that found nothing and for an asset of another kind, so
    // the one check below covers both.
    auto texture = std::dynamic_pointer_cast<Texture>(found);
    if (!texture) throw ContentError(Field(path, "texture"), "'" + texName + "' is not a texture of this content");
    Rect rect(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height));
    if (const Json* r = Member(p, "rect")) {
        const std::string rp = Field(path, "rect");
        RequireObject(*r, rp);
        // Width and height fall back to the full texture, not to what is left of it. On a 256-wide
        // texture {"x": 64} alone asks for 64 + 256 = 320 and is refused; it needs a width of at
        // most 192.
        rect = Rect(Float(*r, "x", rp, 0.0f), Float(*r, "y", rp, 0.0f), Float(*r, "width", rp, rect.width),
                    Float(*r, "height", rp, rect.height));
        if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || rect.x < 0.0f || rect.y < 0.0f ||
            rect.x + rect.width > static_cast<float>(texture->width) ||
            rect.y + rect.height > static_cast<float>(texture->height))
            throw ContentError(rp, "must lie inside the " + std::to_string(texture->width) + " x " +
                                       std::to_string(texture->height) + " texture");
    }
    auto s = std::make_shared<Sprite>();
    // The move empties the local pointer, so the rect and the messages that read the texture's
    // size have to come before it.
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = Vec2(p, "pivot", path, s->pivot);
    return s;
}

// Both sections are optional: {} decodes to a scene with default settings and no entities.
std::shared_ptr<SceneAsset> SceneFrom(const Json& p, const std::string& path) {
    RequireObject(p, path);
    auto s = std::make_shared<SceneAsset>();
    if (const Json* set = Member(p, "settings")) {
        const std::string sp = Field(path, "settings");
        RequireObject(*set, sp);
        SceneSettings& ss = s->settings;
        ss.ambientLight = ColorField(*set, "ambientLight", sp, ss.ambientLight);
        ss.fog = Bool(*set, "fog", sp, ss.fog);
        ss.fogColor = ColorField(*set, "fogColor", sp, ss.fogColor);
        ss.fogDensity = Float(*set, "fogDensity", sp, ss.fogDensity);
    }
    if (const Json* ents = Member(p, "entities")) {
        std::string ep = Field(path, "entities");
        if (!ents->is_array()) throw ContentError(ep, "must be a list");
        // Every top-level entity starts at depth 0, so the depth limit applies to each tree
        // separately and not to the scene as a whole.
        for (std::size_t i = 0; i < ents->size(); ++i) s->entities.push_back(NodeFrom((*ents)[i], Index(ep, i), 0));
    }
    return s;
}

std::shared_ptr<AssetBundleManifest> ManifestFrom(const Json& p, const std::string& path) {
    RequireObject(p, path);
    const Json* bundles = Member(p, "bundles");
    // The list itself is required, unlike a scene's entities, though it may be empty.
    if (!bundles || !bundles->is_array()) throw ContentError(Field(path, "bundles"), "must be a list");
    auto m = std::make_shared<AssetBundleManifest>();
    for (std::size_t i = 0; i < bundles->size(); ++i) {
        const Json& b = (*bundles)[i];
        std::string at = Index(Field(path, "bundles"), i);
        RequireObject(b, at);
        std::string name = RequiredString(b, "name", at);
        std::vector<std::string> deps;
        if (const Json* d = Member(b, "dependencies")) {
            if (!d->is_array()) throw ContentError(Field(at, "dependencies"), "must be a list of bundle names");
            for (std::size_t k = 0; k < d->size(); ++k) {
                if (!(*d)[k].is_string()) throw ContentError(Index(Field(at, "dependencies"), k), "must be a string");
                deps.push_back((*d)[k].get<std::string>());
            }
        }
        // Bundles without "dependencies" are recorded too, with an empty list.
        m->Set(name, std::move(deps));
    }
    return m;
}

// The entry's JSON: its inline payload, or its file parsed. Fields are named from "payload" or from the
// file's top level (the caller names the file).
Json PayloadOf(const AssetSource& src, std::string& path) {
    // An inline payload wins when both are set. The result is a copy, so the caller's JSON is left
    // untouched.
    if (src.payload) {
        path = "payload";
        return *src.payload;
    }
    path.clear();
    // The last argument turns exceptions off: bad text comes back as a discarded value, which the
    // next line turns into a ContentError in place of the parser's own.
    Json j = Json::parse(*src.fileBytes, nullptr, false);
    if (j.is_discarded()) throw ContentError("", "is not valid JSON");
    return j;
}

// Failure leaves here in two ways: a ContentError for bad JSON fields, or null with error filled
// in by the readers that are handed it. Decode brings both to one form. It must have checked that
// a payload or a file is present, since the branches below dereference one when the other is null.
AssetPtr DecodeKind(const AssetSource& src, std::string& error) {
    const std::string& t = src.type;
    if (t == "Text") {
        auto a = std::make_shared<TextAsset>();
        // For text the file is preferred over a payload, the reverse of Mesh and of PayloadOf.
        if (src.fileBytes) {
            a->text = *src.fileBytes;
        } else {
            if (!src.payload->is_string()) throw ContentError("payload", "a Text payload must be a string");
            a->text = src.payload->get<std::string>();
        }
        return a;
    }
    if (t == "Texture" || t == "AudioClip") {
        if (!src.fileBytes) throw ContentError("payload", "a " + t + " comes from a 'file', not a payload");
        if (t == "Texture") return Texture::FromImageBytes(*src.fileBytes, error);
        return AudioClip::FromWavBytes(*src.fileBytes, error);
    }
    if (t == "Mesh") {
        if (src.payload) return PrimitiveMesh(*src.payload);
        return Mesh::FromObj(*src.fileBytes, error);
    }
    std::string path;
    // Has to stay below the kinds above, whose files are pictures, sounds, OBJ or plain text and
    // would fail to parse as JSON.
    Json payload = PayloadOf(src, path);
    if (t == "Material") return MaterialFrom(payload, path);
    if (t == "PhysicMaterial") {
        auto a = PhysicMaterialFrom(payload, path);
        // The inner material carries a name of its own; Decode sets only the asset's.
        a->material->name = src.name;
        return a;
    }
    if (t == "Template") {
        auto a = std::make_shared<EntityTemplate>();
        a->root = NodeFrom(payload, path, 0);
        CollectAssets(a->root, src, a->assets);
        return a;
    }
    if (t == "Scene") {
        auto s = SceneFrom(payload, path);
        // All entities fill the one map, so an asset found for the first is not looked up again
        // for the second.
        for (const EntityNode& n : s->entities) CollectAssets(n, src, s->assets);
        return s;
    }
    if (t == "AssetBundleManifest") return ManifestFrom(payload, path);
    if (t == "Sprite") return SpriteFrom(payload, path, src);
    if (!DataAssetRegistry::IsRegistered(t))
        throw ContentError("type", "'" + t + "' is not an asset kind or a registered data type");
    RequireObject(payload, path);
    FindResolver resolver(src);
    // Create takes JSON as text, so the checked payload is written out again. The resolver only
    // has to last for this call.
    return DataAssetRegistry::Create(t, payload.dump(), &resolver, error);
}

}  // namespace

// These names must agree with the branches of DecodeKind; a type missing here is still decoded
// there if it has a branch.
bool AssetDecoder::IsBuiltInKind(const std::string& t) {
    return t == "Text" || t == "Texture" || t == "AudioClip" || t == "Mesh" || t == "Material" ||
           t == "PhysicMaterial" || t == "Template" || t == "Scene" || t == "AssetBundleManifest" || t == "Sprite";
}

// These are the kinds DecodeKind finishes before PayloadOf, without touching findAsset. A kind
// that looks names up must not be added, because findAsset is for the main thread only.
bool AssetDecoder::DecodesOnLoaderThread(const std::string& t) {
    return t == "Text" || t == "Texture" || t == "AudioClip" || t == "Mesh";
}

AssetPtr AssetDecoder::Decode(const AssetSource& src, std::string& error) {
    if (!src.payload && !src.fileBytes) {
        error = "has neither a payload nor a file";
        return nullptr;
    }
    // A look-up through findAsset can lead back into Decode on the same thread, and the counter
    // measures that nesting. With 31 decodes under way one more may start; with 32 it is refused.
    // The test comes before the count is raised, so a refused decode leaves it unchanged.
    if (tChain >= kMaxAssetChain) {
        error = "is named at the end of a chain of " + std::to_string(kMaxAssetChain) +
                " assets that name each other; the chain is cut here and '" + src.name + "' is left out";
        return nullptr;
    }
    // The destructor lowers the count on every way out, including the return from the catch block.
    // A count left raised would shorten later chains on this thread until nothing decoded.
    struct ChainLink {
        ChainLink() { ++tChain; }
        ~ChainLink() { --tChain; }
    } link;
    AssetPtr a;
    try {
        a = DecodeKind(src, error);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // Null here means a reader failed without throwing and has left its reason in error.
    if (a) a->name = src.name;
    return a;
}

// Use out only when this returns true: a failed read leaves it already resized, with contents that
// mean nothing.
bool AssetDecoder::ReadFile(const std::string& path, std::string& out, std::string& error) {
    // 512 shifted left by 20 is 536,870,912 bytes; a file of exactly that size is still accepted.
    constexpr std::uintmax_t kMaxFileBytes = 512ull << 20;
    std::error_code ec;
    // The error_code form reports failure without throwing. A directory is not a regular file, so
    // it gets the same answer as a missing path.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // ec is tested first because a failed file_size returns the largest possible value, which
    // would otherwise be reported as a huge file.
    if (ec || size > kMaxFileBytes) {
        error = ec ? "cannot be read (" + ec.message() + ")" : "is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    // Binary mode matters on Windows, where text mode rewrites line endings and the bytes read
    // would no longer match the size taken above.
    std::ifstream f(path, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    // A file that shrank since it was measured gives a short read, which sets the fail state and
    // is refused. An empty file reads zero bytes and succeeds with an empty string.
    if (!f || !f.read(out.data(), static_cast<std::streamsize>(size))) {
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace Engine
