// Packing source folders (what halvorn-bundle does) and writing the manifest of a bundle folder.
#include "engine/assets/BundlePacker.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "testing/engine/TestImage.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <zip.h>

using namespace Engine;
using TestSupport::LogCapture;
using TestSupport::ReadFile;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// Runs BundlePacker on real files in a temporary folder and reads the results back by other
// routes: the zip library for the entries of a bundle, AssetBundle and AssetBundleManifest for the
// manifest. The Pack tests write a source folder, pack it, then check the return value, the output
// file and the captured log. The WriteManifest tests first pack several small bundles into one
// folder, because the manifest is made from the packed files found there. A LogCapture is created
// just ahead of the call whose messages are checked, so lines from the setup stay out of the
// counts.
std::vector<std::string> EntryNames(const std::string& path) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    std::vector<std::string> names;
    // A file that does not open gives an empty list, so a caller comparing against expected names
    // fails there instead of crashing.
    if (!z) return names;
    // Names come in archive index order, so a comparison with a vector also checks the order in
    // which entries were written.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    // Discard closes the archive without writing anything back, which keeps the file under test
    // unchanged.
    zip_discard(z);
    return names;
}

// The single asset carries its text inline, so a source folder needs nothing beyond this
// bundle.json. BundleJson("a.x", {"b.x"}) gives the name a.x, the dependencies ["b.x"] and one
// Text asset A.
std::string BundleJson(const std::string& name, const std::vector<std::string>& deps) {
    std::string d;
    // The first name opens with a quote and later ones with a comma and a quote, so two names
    // become "p","q" and an empty list stays empty.
    for (const auto& x : deps) d += (d.empty() ? "\"" : ",\"") + x + "\"";
    return R"({"name":")" + name + R"(","dependencies":[)" + d + R"(],"assets":[{"name":"A","type":"Text","payload":"a"}]})";
}

}  // namespace

TEST(BundlePacker, PacksOnlyWhatBundleJsonNamesAndTheSameBytesEachTime) {
    TempDir dir;
    auto src = dir / "garage.client";
    WriteFile(src / "bundle.json", R"({"name":"garage.client","assets":[
        {"name":"Camo","type":"Texture","file":"tex/camo.png"},{"name":"Hi","type":"Text","payload":"hi"}]})");
    WriteFile(src / "tex/camo.png", TestImage::Png(2, 2, 5, 6, 7));
    WriteFile(src / "notes/todo.txt", "not content");
    LogCapture log;
    // The test never makes the out folder, so Pack has to create it.
    std::string out = (dir / "out/garage.client").string();
    ASSERT_TRUE(BundlePacker::Pack(src.string(), out));
    // The exact list shows two things: the unnamed notes file is left out, and the inline asset Hi
    // gets no entry of its own.
    EXPECT_EQ(EntryNames(out), (std::vector<std::string>{"bundle.json", "tex/camo.png"}));
    EXPECT_TRUE(log.Contains("notes/todo.txt: no asset names this file; it is left out"));
    EXPECT_EQ(log.CountType(LogType::Error), 0);

    // Packing again over the existing file must give identical bytes, so nothing that varies
    // between runs, such as the current time, may reach the output.
    std::string first = ReadFile(out);
    ASSERT_TRUE(BundlePacker::Pack(src.string(), out));
    EXPECT_EQ(ReadFile(out), first);
}

TEST(BundlePacker, RefusesBadSourcesNamingTheFileAndFieldAndWritesNothing) {
    struct Case {
        // Used only to label a failing check, since the cases share one loop body.
        const char* what;
        std::string bundleJson;
        std::vector<std::pair<std::string, std::string>> files;
        // A part of the log line, matched without the folder in front, which differs from run to
        // run.
        const char* expected;
    };
    const std::string png = TestImage::Png(1, 1, 0, 0, 0);
    const std::vector<Case> cases = {
        {"missing file", R"({"name":"x","assets":[{"name":"A","type":"Texture","file":"a.png"}]})", {}, "assets[0].file: 'a.png' is not in the bundle"},
        {"path leaving the folder", R"({"name":"x","assets":[{"name":"A","type":"Text","file":"../outside.txt"}]})", {}, "assets[0].file: '../outside.txt' is refused"},
        {"absolute path", R"({"name":"x","assets":[{"name":"A","type":"Text","file":"/etc/hostname"}]})", {}, "assets[0].file: '/etc/hostname' is refused"},
        {"picture that is none", R"({"name":"x","assets":[{"name":"A","type":"Texture","file":"a.png"}]})", {{"a.png", "text"}}, "assets[0] 'A' (Texture): file 'a.png': not a readable"},
        {"bad material field", R"({"name":"x","assets":[{"name":"M","type":"Material","payload":{"color":{"r":"red"}}}]})", {}, "assets[0] 'M' (Material): payload.color.r: must be a number"},
        {"bad template", R"({"name":"x","assets":[{"name":"T","type":"Template","payload":{"children":[]}}]})", {}, "payload.name: is missing"},
        {"upper-case name", R"({"name":"Garage.Client","assets":[]})", {}, "name: 'Garage.Client' must be lower case"},
        {"no bundle.json", "", {}, "bundle.json: no such file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto src = dir / "src";
        // Made even when no file goes into it, so the case without a bundle.json fails on the
        // missing file and not on a missing folder.
        std::filesystem::create_directories(src);
        // An empty string in the table means that bundle.json is not written.
        if (!c.bundleJson.empty()) WriteFile(src / "bundle.json", c.bundleJson);
        // This file lies exactly where '../outside.txt' leads from src, so that case has to be
        // refused for its path and cannot pass merely because the file is absent.
        WriteFile(dir / "outside.txt", "secret");
        for (const auto& [f, bytes] : c.files) WriteFile(src / f, bytes);
        std::string out = (dir / "x").string();
        LogCapture log;
        EXPECT_FALSE(BundlePacker::Pack(src.string(), out)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
        // Every case must name the full path of bundle.json, also when the fault lies in a file
        // that it refers to.
        EXPECT_TRUE(log.Contains((src / "bundle.json").string())) << c.what;
        // On failure this prints the first captured line; the empty check keeps the message itself
        // from indexing an empty list.
        EXPECT_TRUE(log.Contains(c.expected)) << c.what << ": " << (log.entries().empty() ? "" : log.entries()[0].message);
    }
}

TEST(BundlePacker, RefusesALinkThatLeavesTheSourceFolder) {
    TempDir dir;
    auto src = dir / "src";
    WriteFile(src / "bundle.json", R"({"name":"x","assets":[{"name":"A","type":"Text","file":"a.txt"}]})");
    WriteFile(dir / "secret.txt", "secret");
    // The name a.txt is an ordinary relative path inside src, so a check of the text alone would
    // accept it; the refusal depends on where the link leads.
    std::filesystem::create_symlink(dir / "secret.txt", src / "a.txt");
    LogCapture log;
    EXPECT_FALSE(BundlePacker::Pack(src.string(), (dir / "x").string()));
    EXPECT_TRUE(log.Contains("file 'a.txt': is a link that leaves"));
}

TEST(BundlePacker, ManifestListsEveryBundleOfTheFolderWithItsFullDependencies) {
    TempDir dir;
    auto packages = dir / "packages";
    // A diamond (garage -> ui, vehicles -> common) plus a chain (tutorial -> garage).
    const std::vector<std::pair<std::string, std::vector<std::string>>> bundles = {
        {"common.shared", {}}, {"ui.common", {"common.shared"}}, {"vehicles.data", {"common.shared"}},
        {"garage.client", {"ui.common", "vehicles.data"}}, {"tutorial.client", {"garage.client"}}};
    for (const auto& [name, deps] : bundles) {
        WriteFile(dir / "src" / name / "bundle.json", BundleJson(name, deps));
        ASSERT_TRUE(BundlePacker::Pack((dir / "src" / name).string(), (packages / name).string()));
    }
    // The manifest is written into the folder it describes, so the second call below meets the
    // first call's output among the bundles.
    std::string manifestPath = (packages / "packages").string();
    ASSERT_TRUE(BundlePacker::WriteManifest(manifestPath, packages.string()));
    ASSERT_TRUE(BundlePacker::WriteManifest(manifestPath, packages.string()));  // its own old file is skipped

    auto bundle = AssetBundle::LoadFromFile(manifestPath);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"AssetBundleManifest"}));
    auto manifest = bundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // Five bundles give five entries: the manifest does not list itself.
    EXPECT_EQ(manifest->entries().size(), bundles.size());
    // Load order puts a bundle after everything it needs. Both ui.common and vehicles.data need
    // common.shared, yet it appears once and first; garage.client comes last because it needs the
    // other three.
    EXPECT_EQ(manifest->GetAllDependencies("tutorial.client"),
              (std::vector<std::string>{"common.shared", "ui.common", "vehicles.data", "garage.client"}));
    EXPECT_EQ(manifest->GetAllDependencies("common.shared"), std::vector<std::string>{});
}

TEST(BundlePacker, ManifestRefusesAMissingDependencyAndBreaksACycle) {
    TempDir dir;
    auto packages = dir / "packages";
    // An ASSERT inside this lambda leaves only the lambda, not the test around it.
    auto pack = [&](const std::string& name, const std::vector<std::string>& deps) {
        WriteFile(dir / "src" / name / "bundle.json", BundleJson(name, deps));
        ASSERT_TRUE(BundlePacker::Pack((dir / "src" / name).string(), (packages / name).string()));
    };
    // a.x is packed before b.x exists, so Pack must accept a dependency it cannot find; whether it
    // is there is checked by WriteManifest.
    pack("a.x", {"b.x"});
    pack("b.x", {"a.x"});
    {
        LogCapture log;
        ASSERT_TRUE(BundlePacker::WriteManifest((packages / "packages").string(), packages.string()));
        EXPECT_EQ(log.CountType(LogType::Warning), 2);
        EXPECT_TRUE(log.Contains("dependency cycle a.x -> b.x -> a.x"));
        auto m = AssetBundle::LoadFromFile((packages / "packages").string())->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
        // With the cycle broken, a.x still lists b.x but not itself.
        EXPECT_EQ(m->GetAllDependencies("a.x"), std::vector<std::string>{"b.x"});
    }
    // Packing c.x succeeds although gone.x is nowhere; the error is due from the manifest step
    // below.
    pack("c.x", {"gone.x"});
    LogCapture log;
    EXPECT_FALSE(BundlePacker::WriteManifest((packages / "packages").string(), packages.string()));
    EXPECT_TRUE(log.Contains("c.x: bundle.json: dependencies: 'gone.x' is not a bundle in"));
}
