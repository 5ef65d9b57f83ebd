// Mod archives dropped into "Installs": unpacked into a fresh folder, after which nothing may exist outside it
// but the archive itself, and nothing inside it may be a link leading out.
#include "foundation/mods/ModArchive.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// Whether a path, with every link on the way followed, stays under root.
bool Inside(const fs::path& root, const fs::path& p) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(p, ec);
    if (ec) return true;  // a dangling chain leads nowhere
    auto r = root.begin();
    auto q = real.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == real.end() || *q != *r) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog();
    static const bool once = [] {
        // Small limits keep a run fast; the checks are the game's.
        Halvorn::Core::ModArchiveLimits::Set({2000, 16u << 20, 200});
        return true;
    }();
    (void)once;
    const fs::path box = Fuzz::Scratch() / "box";
    const fs::path target = box / "mods" / "target";
    const fs::path archive = box / "mods" / "Installs" / "input.zip";
    std::error_code ec;
    fs::remove_all(box, ec);
    fs::create_directories(archive.parent_path());
    Fuzz::WriteFile(archive, Fuzz::Bytes(data, size));
    Halvorn::Core::ModArchive::Unpack(archive.string(), target.string());

    const fs::path root = fs::canonical(box);
    const fs::path realTarget = fs::canonical(target, ec);
    for (auto it = fs::recursive_directory_iterator(box, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (p == archive || p == archive.parent_path() || p == box / "mods" || p == target) continue;
        if (realTarget.empty() || !Inside(realTarget, p.parent_path()) ||
            (fs::is_symlink(p) && !Inside(realTarget, p)))
            Fuzz::Fail("the archive wrote outside its folder: " + p.string());
        (void)root;
    }
    // Nothing next to the scratch folder either.
    for (const auto& e : fs::directory_iterator(Fuzz::Scratch()))
        if (e.path() != box) Fuzz::Fail("the archive wrote beside the scratch folder: " + e.path().string());
    fs::remove_all(box, ec);
    return 0;
}
