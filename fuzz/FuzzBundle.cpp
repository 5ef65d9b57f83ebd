// Bundle files as the game opens them from packages/ and mod folders: the archive, bundle.json, and every
// asset in it loaded the way content loads it (templates and scenes loading the assets they name), at once and
// through the loader threads. Mutated archives mostly fail their checksums, so the first byte picks what the
// rest is: a whole archive, or a bundle.json that the harness packs with a picture, a sound, a mesh and a text.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/Texture.h"
#include "engine/core/MainThread.h"
#include "fuzz/FuzzSupport.h"

#include <zip.h>

namespace {

// Files a fuzzed bundle.json may name, as small as their kinds allow.
const std::pair<const char*, std::string> kFiles[] = {
    {"a.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
                          "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae\x42\x60\x82", 70)},
    {"a.wav", std::string("RIFF(\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0data\4\0\0\0\0\0\xff\x7f", 48)},
    {"a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
    {"a.txt", "text"},
};

bool PackJson(const std::string& path, std::string_view json) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    auto add = [&](const char* name, std::string_view bytes) {
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (s && zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8) < 0) zip_source_free(s);
    };
    add("bundle.json", json);
    for (const auto& [name, bytes] : kFiles) add(name, bytes);
    return zip_close(z) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const std::string path = [] {
        Fuzz::QuietLog();
        Engine::TextureLimits::Set({2048, 2048, 2048 * 1024});
        return (Fuzz::Scratch() / "input.bundle").string();
    }();
    const std::string_view rest = Fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1) {
        if (!PackJson(path, rest)) return 0;
    } else {
        Fuzz::WriteFile(path, rest);
    }
    auto bundle = Engine::AssetBundle::LoadFromFile(path);
    if (!bundle) return 0;
    const auto& names = bundle->GetAllAssetNames();
    for (std::size_t i = 0; i < names.size() && i < 64; ++i) {
        // Every other asset through the loader threads, as start-up loads them.
        if (i % 2) bundle->LoadAssetAsync(names[i]);
        else bundle->LoadAsset(names[i]);
    }
    Engine::LoaderPool::WaitIdle();
    Engine::MainThread::Drain();
    bundle->Unload(true);
    Engine::LoaderPool::WaitIdle();
    Engine::MainThread::Drain();
    return 0;
}
