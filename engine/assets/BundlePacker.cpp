// Packing content folders into bundle files with libzip, and writing the manifest bundle.
#include "engine/assets/BundlePacker.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/BundleDescription.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Log.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace Engine {

namespace {

struct ArchiveEntry {
    std::string name;
    std::string bytes;
};

bool EndsWith(const std::string& s, const char* suffix) {
    std::string x(suffix);
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// Writes the entries in order. libzip writes a temporary file beside the target and renames it over the old one,
// so a failed write leaves the old bundle as it was. Every entry gets the same time stamp, so packing the same
// content twice gives the same bytes.
bool WriteArchive(const std::string& outFile, const std::vector<ArchiveEntry>& entries) {
    std::error_code ec;
    fs::path out(outFile);
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    int code = 0;
    zip_t* z = zip_open(outFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        Debug::LogError(outFile + ": cannot be written (" + zip_error_strerror(&e) + ")");
        zip_error_fini(&e);
        return false;
    }
    std::tm stamp{};
    stamp.tm_year = 2020 - 1900;
    stamp.tm_mon = 0;
    stamp.tm_mday = 1;
    stamp.tm_hour = 12;
    const std::time_t when = std::mktime(&stamp);
    for (const ArchiveEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t idx = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            if (src) zip_source_free(src);
            Debug::LogError(outFile + ": cannot add '" + e.name + "' (" + zip_strerror(z) + ")");
            zip_discard(z);
            return false;
        }
        // Pictures are compressed already; storing them saves the load a pointless inflate.
        bool store = EndsWith(e.name, ".png") || EndsWith(e.name, ".jpg") || EndsWith(e.name, ".jpeg");
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), when, 0);
    }
    if (zip_close(z) != 0) {
        Debug::LogError(outFile + ": cannot be written (" + zip_strerror(z) + ")");
        zip_discard(z);
        return false;
    }
    return true;
}

// Every file below dir, as '/'-separated paths relative to it, in ordinal order.
std::vector<std::string> ListFiles(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), dir, ec).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

bool Inside(const fs::path& root, const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec), c = fs::weakly_canonical(p, ec);
    auto rel = c.lexically_relative(r);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

bool BundlePacker::Pack(const std::string& sourceDir, const std::string& outFile) {
    const fs::path root(sourceDir);
    const std::string jsonPath = (root / "bundle.json").generic_string();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        Debug::LogError(sourceDir + ": no such folder");
        return false;
    }
    std::string text, why;
    if (!AssetDecoder::ReadFile(jsonPath, text, why)) {
        Debug::LogError(jsonPath + ": " + why);
        return false;
    }
    auto exists = [&](const std::string& f) { return fs::is_regular_file(root / f, ec); };
    BundleDescription desc;
    if (!BundleDescription::Parse(text, exists, desc, why)) {
        Debug::LogError(jsonPath + ": " + why);
        return false;
    }
    const std::string outName = fs::path(outFile).filename().string();
    if (desc.name != outName)
        Debug::LogWarning(jsonPath + ": name: '" + desc.name + "' differs from the file name '" + outName +
                          "'; the game finds bundles by file name");

    bool ok = true;
    std::vector<ArchiveEntry> entries{{"bundle.json", text}};
    std::set<std::string> packed{"bundle.json"}, notedTypes;
    for (std::size_t i = 0; i < desc.assets.size(); ++i) {
        const BundleAssetEntry& a = desc.assets[i];
        std::string where = jsonPath + ": assets[" + std::to_string(i) + "] '" + a.name + "' (" + a.type + ")";
        std::string bytes;
        if (!a.hasPayload) {
            where += ": file '" + a.file + "'";
            if (!Inside(root, root / a.file)) {
                Debug::LogError(where + ": is a link that leaves " + sourceDir);
                ok = false;
                continue;
            }
            if (!AssetDecoder::ReadFile((root / a.file).string(), bytes, why)) {
                Debug::LogError(where + ": " + why);
                ok = false;
                continue;
            }
        }
        // Only the engine's own kinds are decoded here: data records may name other assets, which only the game
        // can look up, so the same folder packs the same way whatever types the packing program registered.
        if (AssetDecoder::IsBuiltInKind(a.type)) {
            AssetSource src{a.name, a.type, a.hasPayload ? &a.payload : nullptr, a.hasPayload ? nullptr : &bytes, nullptr};
            if (!AssetDecoder::Decode(src, why)) {
                Debug::LogError(where + ": " + why);
                ok = false;
            }
        } else if (notedTypes.insert(a.type).second) {
            Debug::Log(jsonPath + ": type '" + a.type + "' is not one of the engine's own kinds; the game checks it " +
                       "as a data type when it loads the bundle");
        }
        if (!a.hasPayload && packed.insert(a.file).second) entries.push_back({a.file, std::move(bytes)});
    }
    if (!ok) return false;

    for (const std::string& f : ListFiles(root))
        if (!packed.count(f)) Debug::LogWarning(sourceDir + "/" + f + ": no asset names this file; it is left out");

    if (!WriteArchive(outFile, entries)) return false;
    // Read it back the way the game will.
    if (!AssetBundle::LoadFromFile(outFile)) {
        fs::remove(outFile, ec);
        return false;
    }
    return true;
}

bool BundlePacker::WriteManifest(const std::string& outFile, const std::string& bundleDir) {
    std::error_code ec;
    if (!fs::is_directory(bundleDir, ec)) {
        Debug::LogError(bundleDir + ": no such folder");
        return false;
    }
    const std::string outName = fs::path(outFile).filename().string();
    const bool outInDir = fs::equivalent(fs::path(outFile).parent_path().empty() ? "." : fs::path(outFile).parent_path(),
                                         bundleDir, ec);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(bundleDir, ec)) {
        std::string n = e.path().filename().string();
        if (!e.is_regular_file(ec) || n.empty() || n[0] == '.' || n == "packages" || (outInDir && n == outName)) continue;
        names.push_back(n);
    }
    std::sort(names.begin(), names.end());

    bool ok = true;
    std::vector<std::pair<std::string, std::vector<std::string>>> direct;
    for (const std::string& n : names) {
        std::string path = (fs::path(bundleDir) / n).generic_string();
        auto bundle = AssetBundle::LoadFromFile(path);
        if (!bundle) {
            ok = false;
            continue;
        }
        if (bundle->name() != n)
            Debug::LogWarning(path + ": bundle.json: name: '" + bundle->name() + "' differs from the file name '" + n + "'");
        for (const std::string& d : bundle->dependencies())
            if (!std::binary_search(names.begin(), names.end(), d)) {
                Debug::LogError(path + ": bundle.json: dependencies: '" + d + "' is not a bundle in " + bundleDir);
                ok = false;
            }
        direct.push_back({n, bundle->dependencies()});
    }
    if (!ok) return false;

    std::vector<std::string> warnings;
    auto manifest = AssetBundleManifest::Build(direct, warnings);
    for (const std::string& w : warnings) Debug::LogWarning(bundleDir + ": " + w);

    Json bundles = Json::array();
    for (const auto& e : manifest->entries()) bundles.push_back({{"name", e.name}, {"dependencies", e.dependencies}});
    Json doc = {{"name", "packages"},
                {"dependencies", Json::array()},
                {"assets", Json::array({{{"name", "AssetBundleManifest"},
                                         {"type", "AssetBundleManifest"},
                                         {"payload", {{"bundles", bundles}}}}})}};
    if (!WriteArchive(outFile, {{"bundle.json", doc.dump(2) + "\n"}})) return false;
    return AssetBundle::LoadFromFile(outFile) != nullptr;
}

}  // namespace Engine
