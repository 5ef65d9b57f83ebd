// bundle.json parsing and the path rule for entries inside bundles and the data folder.
#include "engine/assets/BundleDescription.h"

#include <algorithm>
#include <set>

namespace Engine {

std::string UnsafePathReason(std::string_view path) {
    if (path.empty()) return "the name is empty";
    if (path.size() > 1024) return "the name is too long";
    if (path.front() == '/') return "it is an absolute path";
    if (path.size() >= 2 && path[1] == ':') return "it starts with a drive letter";
    if (path.find('\\') != std::string_view::npos) return "it contains a backslash";
    if (path.find('\0') != std::string_view::npos) return "it contains a NUL character";
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return "it leaves its folder ('..')";
        if (part.empty() || part == ".") return "it has an empty or '.' part";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

namespace {

bool IsLowerCase(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Bundle names are file names: looked up in lower case, never a path.
void CheckBundleName(const std::string& name, const std::string& field) {
    if (!IsLowerCase(name)) throw ContentError(field, "'" + name + "' must be lower case (bundle files are found by lower-case name)");
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
        throw ContentError(field, "'" + name + "' must be a plain file name");
}

void ParseInto(std::string_view text, const std::function<bool(const std::string&)>& fileExists, BundleDescription& d) {
    using namespace AssetJson;
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw ContentError("", "is not valid JSON");
    RequireObject(j, "");
    d.name = RequiredString(j, "name", "");
    CheckBundleName(d.name, "name");

    if (const Json* deps = Member(j, "dependencies")) {
        if (!deps->is_array()) throw ContentError("dependencies", "must be a list of bundle names");
        for (std::size_t i = 0; i < deps->size(); ++i) {
            const Json& v = (*deps)[i];
            std::string field = Index("dependencies", i);
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) throw ContentError(field, "must be a non-empty string");
            std::string dep = v.get<std::string>();
            CheckBundleName(dep, field);
            if (dep == d.name) throw ContentError(field, "a bundle cannot depend on itself");
            if (std::find(d.dependencies.begin(), d.dependencies.end(), dep) != d.dependencies.end())
                throw ContentError(field, "'" + dep + "' is listed twice");
            d.dependencies.push_back(dep);
        }
    }

    const Json* assets = Member(j, "assets");
    if (!assets) throw ContentError("assets", "is missing");
    if (!assets->is_array()) throw ContentError("assets", "must be a list");
    std::set<std::string> names;
    for (std::size_t i = 0; i < assets->size(); ++i) {
        const Json& a = (*assets)[i];
        std::string at = Index("assets", i);
        RequireObject(a, at);
        BundleAssetEntry e;
        e.name = RequiredString(a, "name", at);
        if (!names.insert(e.name).second) throw ContentError(Field(at, "name"), "'" + e.name + "' is used by an earlier asset");
        e.type = RequiredString(a, "type", at);
        const Json* payload = Member(a, "payload");
        const Json* file = Member(a, "file");
        if (payload && file) throw ContentError(at, "has both 'payload' and 'file'; give one");
        if (!payload && !file) throw ContentError(at, "needs a 'payload' or a 'file'");
        if (payload) {
            e.hasPayload = true;
            e.payload = *payload;
        } else {
            e.file = RequiredString(a, "file", at);
            if (std::string why = UnsafePathReason(e.file); !why.empty())
                throw ContentError(Field(at, "file"), "'" + e.file + "' is refused: " + why);
            if (e.file == "bundle.json") throw ContentError(Field(at, "file"), "cannot be bundle.json itself");
            if (!fileExists(e.file)) throw ContentError(Field(at, "file"), "'" + e.file + "' is not in the bundle");
        }
        d.assets.push_back(std::move(e));
    }
}

}  // namespace

bool BundleDescription::Parse(std::string_view text, const std::function<bool(const std::string&)>& fileExists,
                              BundleDescription& out, std::string& error) {
    out = BundleDescription{};
    try {
        ParseInto(text, fileExists, out);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        out = BundleDescription{};
        return false;
    }
}

}  // namespace Engine
