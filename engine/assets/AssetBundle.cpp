// Opening and checking bundle files with libzip, and loading their assets on the main or a loader thread.
#include "engine/assets/AssetBundle.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/BundleDescription.h"
#include "engine/assets/LoaderPool.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace Engine {

namespace {

// No entry of ours comes near these; larger declared sizes mean a damaged or hostile archive.
constexpr zip_uint64_t kMaxEntryBytes = 512ull << 20;
constexpr zip_uint64_t kMaxBundleJsonBytes = 16ull << 20;
constexpr zip_int64_t kMaxEntries = 100000;

std::string ZipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}

}  // namespace

struct AssetBundle::Impl {
    std::string path;
    BundleDescription desc;
    std::vector<std::string> names;
    std::map<std::string, std::size_t> index;  // asset name -> position in desc.assets

    // Loader threads read entries too; libzip handles are not shared between threads without this lock.
    std::mutex zipMutex;
    zip_t* zip = nullptr;  // null once unloaded

    std::string fileName;  // what other bundles' dependency lists call this one

    // Main thread only.
    std::map<std::string, AssetPtr> loaded;
    std::set<std::string> decoding;  // assets being made now, so content naming itself cannot recurse
    bool unloaded = false;

    ~Impl() {
        if (zip) zip_discard(zip);
    }

    // Reads one whole entry; false with error when it is missing, damaged or the bundle was unloaded.
    bool ReadEntry(const std::string& file, zip_uint64_t limit, std::string& out, std::string& error) {
        std::lock_guard<std::mutex> lock(zipMutex);
        if (!zip) {
            error = "the bundle was unloaded";
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip, file.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            error = "is not in the bundle";
            return false;
        }
        if (st.size > limit) {
            error = "is too large (" + std::to_string(st.size) + " bytes)";
            return false;
        }
        zip_file_t* f = zip_fopen(zip, file.c_str(), 0);
        if (!f) {
            error = "cannot be opened (" + std::string(zip_strerror(zip)) + ")";
            return false;
        }
        out.resize(st.size);
        zip_uint64_t got = 0;
        while (got < st.size) {
            zip_int64_t n = zip_fread(f, out.data() + got, st.size - got);
            if (n <= 0) break;
            got += static_cast<zip_uint64_t>(n);
        }
        // One more read past the declared size: libzip checks the CRC at the end, and an entry that inflates
        // to more than it claims is damaged.
        char extra;
        zip_int64_t tail = got == st.size ? zip_fread(f, &extra, 1) : -1;
        std::string why = tail != 0 ? zip_file_strerror(f) : "";
        zip_fclose(f);
        if (got != st.size || tail != 0) {
            error = "is damaged" + (why.empty() || why == "No error" ? "" : " (" + why + ")");
            return false;
        }
        return true;
    }

    // "<bundle>: assets[3] 'hull' (Mesh): file 'hull.obj'", to put before what went wrong.
    std::string Where(const std::string& assetName) const {
        auto it = index.find(assetName);
        const BundleAssetEntry& e = desc.assets[it->second];
        std::string where = path + ": assets[" + std::to_string(it->second) + "] '" + assetName + "' (" + e.type + ")";
        return e.file.empty() ? where : where + ": file '" + e.file + "'";
    }

    // Main thread. A synchronous load may have finished the same asset while another was on a loader thread;
    // the first one in is kept, so every caller gets the same object.
    AssetPtr Keep(const std::string& assetName, AssetPtr decoded) {
        if (auto it = loaded.find(assetName); it != loaded.end()) return it->second;
        if (!unloaded) loaded[assetName] = decoded;
        return decoded;
    }

    // Decoding on a loader thread (no look-up of other assets there) or the main thread; never logs.
    AssetPtr Decode(const std::string& assetName, const std::string* bytes, bool onLoaderThread, std::string& error);
    // Main thread: the asset, loading it now if needed; null with the log line in error.
    AssetPtr Load(const std::string& assetName, std::string& error);
};

namespace {

// Opens the archive and checks it and bundle.json. Runs on loader threads too, so it reports and never logs.
std::shared_ptr<AssetBundle::Impl> OpenArchive(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such bundle file";
        return nullptr;
    }
    auto impl = std::make_shared<AssetBundle::Impl>();
    impl->path = path;
    impl->fileName = std::filesystem::path(path).filename().string();
    int code = 0;
    impl->zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!impl->zip) {
        error = path + ": not a readable bundle (" + ZipErrorText(code) + ")";
        return nullptr;
    }

    zip_int64_t count = zip_get_num_entries(impl->zip, 0);
    if (count < 0 || count > kMaxEntries) {
        error = path + ": the archive lists " + std::to_string(count) + " entries";
        return nullptr;
    }
    std::set<std::string> files;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(impl->zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            error = path + ": entry " + std::to_string(i) + " cannot be read (" + zip_strerror(impl->zip) + ")";
            return nullptr;
        }
        std::string name = st.name;
        bool isFolder = !name.empty() && name.back() == '/';
        std::string checked = isFolder ? name.substr(0, name.size() - 1) : name;
        if (std::string why = UnsafePathReason(checked); !why.empty()) {
            error = path + ": entry '" + name + "' is refused: " + why;
            return nullptr;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(impl->zip, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
            error = path + ": entry '" + name + "' is refused: it is a link";
            return nullptr;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            error = path + ": entry '" + name + "' is encrypted";
            return nullptr;
        }
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
            error = path + ": entry '" + name + "' uses an unsupported compression method";
            return nullptr;
        }
        if (isFolder) continue;
        if (!files.insert(name).second) {
            error = path + ": entry '" + name + "' is in the archive twice";
            return nullptr;
        }
    }

    if (!files.count("bundle.json")) {
        error = path + ": bundle.json is missing";
        return nullptr;
    }
    std::string text, why;
    if (!impl->ReadEntry("bundle.json", kMaxBundleJsonBytes, text, why)) {
        error = path + ": bundle.json " + why;
        return nullptr;
    }
    auto exists = [&](const std::string& f) { return files.count(f) > 0; };
    if (!BundleDescription::Parse(text, exists, impl->desc, why)) {
        error = path + ": bundle.json: " + why;
        return nullptr;
    }
    for (std::size_t i = 0; i < impl->desc.assets.size(); ++i) {
        impl->names.push_back(impl->desc.assets[i].name);
        impl->index[impl->desc.assets[i].name] = i;
    }
    return impl;
}

// Bundles open now, in the order they were opened; main thread only. Content finds the assets it names in
// its own bundle and in the bundles it depends on.
// Never destroyed: bundles held in statics of the game layers are released after this file's statics are gone.
std::vector<std::weak_ptr<AssetBundle::Impl>>& OpenBundles() {
    static auto* open = new std::vector<std::weak_ptr<AssetBundle::Impl>>;
    return *open;
}

void Forget(const AssetBundle::Impl* impl) {
    auto& open = OpenBundles();
    open.erase(std::remove_if(open.begin(), open.end(),
                              [impl](const std::weak_ptr<AssetBundle::Impl>& w) {
                                  auto p = w.lock();
                                  return !p || p.get() == impl;
                              }),
               open.end());
}

std::shared_ptr<AssetBundle::Impl> FindOpen(const std::string& fileName) {
    for (auto& w : OpenBundles())
        if (auto p = w.lock(); p && !p->unloaded && p->fileName == fileName) return p;
    return nullptr;
}

// An asset named by content of `from`: its own bundle first, then its dependencies (and theirs) that are open.
AssetPtr FindFor(AssetBundle::Impl& from, const std::string& assetName) {
    std::vector<std::string> queue = from.desc.dependencies;
    std::set<std::string> seen(queue.begin(), queue.end());
    AssetBundle::Impl* where = from.index.count(assetName) ? &from : nullptr;
    std::shared_ptr<AssetBundle::Impl> holder;
    for (std::size_t i = 0; !where && i < queue.size(); ++i) {
        holder = FindOpen(queue[i]);
        if (!holder) continue;
        if (holder->index.count(assetName)) where = holder.get();
        for (const auto& d : holder->desc.dependencies)
            if (seen.insert(d).second) queue.push_back(d);
    }
    if (!where) return nullptr;
    if (where->decoding.count(assetName)) {
        // Content that names, through other assets, the one being loaded: the loop is cut at this reference.
        Debug::LogError(where->Where(assetName) + ": names itself through the assets it names (a loop); the reference back to it is left out");
        return nullptr;
    }
    std::string error;
    AssetPtr a = where->Load(assetName, error);
    if (!a) Debug::LogError(error);
    return a;
}

// Reads the entry's file (if it has one) and decodes it when that may happen off the main thread.
struct Prepared {
    std::string bytes;
    bool hasBytes = false;
    AssetPtr asset;  // set when decoded here
    std::string error;
};

Prepared Prepare(AssetBundle::Impl& impl, const std::string& assetName, bool onLoaderThread) {
    Prepared p;
    const BundleAssetEntry& e = impl.desc.assets[impl.index.at(assetName)];
    if (!e.hasPayload) {
        if (!impl.ReadEntry(e.file, kMaxEntryBytes, p.bytes, p.error)) return p;
        p.hasBytes = true;
    }
    if (!onLoaderThread || AssetDecoder::DecodesOnLoaderThread(e.type))
        p.asset = impl.Decode(assetName, p.hasBytes ? &p.bytes : nullptr, onLoaderThread, p.error);
    return p;
}

}  // namespace

AssetPtr AssetBundle::Impl::Decode(const std::string& assetName, const std::string* bytes, bool onLoaderThread,
                                   std::string& error) {
    const BundleAssetEntry& e = desc.assets[index.at(assetName)];
    AssetSource src{assetName, e.type, e.hasPayload ? &e.payload : nullptr, bytes, nullptr};
    if (onLoaderThread) return AssetDecoder::Decode(src, error);
    src.findAsset = [this](const std::string& n) { return FindFor(*this, n); };
    decoding.insert(assetName);
    AssetPtr a = AssetDecoder::Decode(src, error);
    decoding.erase(assetName);
    return a;
}

AssetPtr AssetBundle::Impl::Load(const std::string& assetName, std::string& error) {
    if (unloaded) {
        error = path + ": cannot load '" + assetName + "': the bundle was unloaded";
        return nullptr;
    }
    if (auto it = loaded.find(assetName); it != loaded.end()) return it->second;
    if (!index.count(assetName)) {
        error = path + ": has no asset named '" + assetName + "'";
        return nullptr;
    }
    Prepared p = Prepare(*this, assetName, false);
    if (!p.asset) {
        error = Where(assetName) + ": " + p.error;
        return nullptr;
    }
    return Keep(assetName, p.asset);
}

AssetBundle::AssetBundle(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) { OpenBundles().push_back(impl_); }
AssetBundle::~AssetBundle() { Forget(impl_.get()); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string error;
    auto impl = OpenArchive(path, error);
    if (!impl) {
        Debug::LogError(error);
        return nullptr;
    }
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(impl)));
}

LoadRequestPtr<AssetBundle> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto request = std::make_shared<LoadRequest<AssetBundle>>();
    // What the job holds moves on to the main thread, so the loader thread never drops the last reference to
    // a request, a bundle or an asset.
    LoaderPool::Run([path, request]() mutable {
        auto error = std::make_shared<std::string>();
        auto impl = OpenArchive(path, *error);
        MainThread::Post([request = std::move(request), impl = std::move(impl), error] {
            if (!impl) {
                Debug::LogError(*error);
                request->Complete(nullptr);
                return;
            }
            request->Complete(std::shared_ptr<AssetBundle>(new AssetBundle(impl)));
        });
    });
    return request;
}

const std::string& AssetBundle::path() const { return impl_->path; }
const std::string& AssetBundle::name() const { return impl_->desc.name; }
const std::vector<std::string>& AssetBundle::dependencies() const { return impl_->desc.dependencies; }
const std::vector<std::string>& AssetBundle::GetAllAssetNames() const { return impl_->names; }
bool AssetBundle::Contains(const std::string& assetName) const { return impl_->index.count(assetName) > 0; }
bool AssetBundle::isUnloaded() const { return impl_->unloaded; }

AssetPtr AssetBundle::LoadAsset(const std::string& assetName) {
    std::string error;
    AssetPtr a = impl_->Load(assetName, error);
    if (!a) Debug::LogError(error);
    return a;
}

LoadRequestPtr<Asset> AssetBundle::LoadAssetAsync(const std::string& assetName) {
    auto request = std::make_shared<LoadRequest<Asset>>();
    auto fail = [request](std::string message) {
        MainThread::Post([request, message] {
            Debug::LogError(message);
            request->Complete(nullptr);
        });
    };
    if (impl_->unloaded) {
        fail(impl_->path + ": cannot load '" + assetName + "': the bundle was unloaded");
        return request;
    }
    if (!Contains(assetName)) {
        fail(impl_->path + ": has no asset named '" + assetName + "'");
        return request;
    }
    if (auto it = impl_->loaded.find(assetName); it != impl_->loaded.end()) {
        AssetPtr cached = it->second;
        MainThread::Post([request, cached] { request->Complete(cached); });
        return request;
    }
    LoaderPool::Run([impl = impl_, assetName, request]() mutable {
        auto p = std::make_shared<Prepared>(Prepare(*impl, assetName, true));
        MainThread::Post([impl = std::move(impl), assetName, request = std::move(request), p = std::move(p)] {
            if (!p->asset && p->error.empty())
                p->asset = impl->Decode(assetName, p->hasBytes ? &p->bytes : nullptr, false, p->error);
            if (!p->asset) {
                Debug::LogError(impl->Where(assetName) + ": " + p->error);
                request->Complete(nullptr);
                return;
            }
            request->Complete(impl->Keep(assetName, p->asset));
        });
    });
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (impl_->unloaded) return;
    impl_->unloaded = true;
    Forget(impl_.get());
    {
        std::lock_guard<std::mutex> lock(impl_->zipMutex);
        if (impl_->zip) zip_discard(impl_->zip);
        impl_->zip = nullptr;
    }
    if (unloadAllLoadedObjects)
        for (auto& [n, a] : impl_->loaded) a->MarkUnloaded();
    impl_->loaded.clear();
}

}  // namespace Engine
