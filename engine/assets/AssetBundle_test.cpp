// Bundle files: packing and opening, asset order, bad archives and entries, async loads, unloading and records.
#include "engine/assets/AssetBundle.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/DataAssetRegistration.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/MainThread.h"
#include "engine/ui/Sprite.h"
#include "testing/engine/TestImage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

using namespace Engine;
using TestSupport::LogCapture;
using TestSupport::ReadFile;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// A record type as the game layers register them.
struct TestRecord : DataAsset {
    // These defaults are what a record keeps for keys its payload leaves out.
    int armour = 10;
    std::string title = "none";
    std::shared_ptr<Texture> icon;
    HALVORN_REFLECT(TestRecord, armour, title, icon)
};

// Gives each test its own temporary folder and helpers that make bundle files in it. The loader
// threads and the main-thread queue outlive a single test, so both are emptied around each one.
class AssetBundleTest : public ::testing::Test {
protected:
    // Runs what is still queued, so that it cannot complete or log in the middle of this test.
    void SetUp() override { MainThread::Drain(); }
    void TearDown() override {
        // The threads must finish first because their jobs post to the main-thread queue; draining
        // before that could leave a completion for the next test.
        LoaderPool::WaitIdle();
        MainThread::Drain();
    }

    // Writes a source folder (bundle.json plus files) and packs it the way halvorn-bundle does.
    std::string Pack(const std::string& name, const std::string& bundleJson,
                     const std::vector<std::pair<std::string, std::string>>& files = {}) {
        // One source folder per bundle, so a test that packs two does not mix their files.
        auto src = dir / ("src-" + name);
        WriteFile(src / "bundle.json", bundleJson);
        for (const auto& [f, bytes] : files) WriteFile(src / f, bytes);
        // The file is named exactly like the bundle: content finds its open dependencies by
        // comparing file names with the names in the dependency list.
        std::string out = (dir / "packages" / name).string();
        // The ASSERT macros return without a value, so a helper that returns a path has to use
        // EXPECT.
        EXPECT_TRUE(BundlePacker::Pack(src.string(), out)) << name;
        return out;
    }

    // An archive made directly, for contents the packer would never write. Entries are stored uncompressed, so
    // a test can find and damage their bytes.
    std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string out = (dir / name).string();
        int code = 0;
        // Truncating drops the entries of an earlier archive of the same name, which matters where
        // a loop writes one file name again and again.
        zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_TRUE(z);
        for (const auto& [n, bytes] : entries) {
            // With 0 as the last argument libzip neither copies nor frees the bytes. They are read
            // when the archive is closed, so the caller's entries have to live until then, as they
            // do here.
            zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
            zip_int64_t idx = zip_file_add(z, n.c_str(), s, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(idx, 0) << n;
            zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        }
        // The archive is written to disk only at this point; before it there is no finished file
        // to open.
        EXPECT_EQ(zip_close(z), 0);
        return out;
    }

    // Runs the loader threads dry, then one frame's main-thread work.
    static void NextFrame() {
        // Finished jobs post their results to the main thread, so the pool has to be idle before
        // the drain for one call to complete every request started so far.
        LoaderPool::WaitIdle();
        MainThread::Drain();
    }

    TempDir dir;
};

// Mixes assets whose content is a payload with two that read a file. Paint names Camo by asset
// name, not by file. No bundle called common.shared is packed for it: opening a bundle only
// records its dependencies and does not look for them.
const char* kSample = R"({
  "name": "garage.client",
  "dependencies": ["common.shared"],
  "assets": [
    {"name": "Hello", "type": "Text", "payload": "hello garage"},
    {"name": "Box", "type": "Mesh", "payload": {"primitive": "box", "size": {"x": 2, "y": 1, "z": 4}}},
    {"name": "Camo", "type": "Texture", "file": "tex/camo.png"},
    {"name": "Paint", "type": "Material", "payload": {"shader": "Standard", "color": {"r": 0.5},
       "floats": {"_Glossiness": 0.25}, "textures": {"_MainTex": {"texture": "Camo", "scale": {"x": 2, "y": 2}}}}},
    {"name": "Notes", "type": "Text", "file": "notes.txt"},
    {"name": "Garage", "type": "Template", "payload": {"name": "Garage", "children": [{"name": "Camera",
       "position": {"x": 1, "y": 2, "z": 3}, "components": [{"type": "FreeCamera", "fields": {"speed": 4}}]}]}}
  ]
})";

}  // namespace

TEST_F(AssetBundleTest, PackedBundleOpensWithItsAssetsInOrder) {
    std::string path = Pack("garage.client", kSample, {{"tex/camo.png", TestImage::Png(2, 2, 10, 20, 30)}, {"notes.txt", "notes"}});
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "garage.client");
    EXPECT_EQ(bundle->dependencies(), (std::vector<std::string>{"common.shared"}));
    // This is the order of the list in bundle.json, neither alphabetical nor the order of the
    // archive's entries.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Hello", "Box", "Camo", "Paint", "Notes", "Garage"}));

    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Hello")->text, "hello garage");
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Notes")->text, "notes");
    auto box = bundle->LoadAsset<Mesh>("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->bounds.size(), Vector3(2, 1, 4));
    auto camo = bundle->LoadAsset<Texture>("Camo");
    ASSERT_TRUE(camo);
    EXPECT_EQ(camo->name, "Camo");
    // The second byte of the first pixel, which holds the second of the three colour values passed
    // to Png.
    EXPECT_EQ(camo->pixels[1], 20);
    auto paint = bundle->LoadAsset<Material>("Paint");
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->color, Color(0.5f, 1, 1, 1));  // missing channels keep their defaults
    EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), 0.25f);
    // The material keeps the texture's asset name here, so it is compared with a string and not
    // with the camo object.
    EXPECT_EQ(paint->GetTexture("_MainTex")->texture, "Camo");
    auto garage = bundle->LoadAsset<EntityTemplate>("Garage");
    ASSERT_TRUE(garage);
    // An ASSERT, because the next line indexes the first child; the same goes for the component
    // count below.
    ASSERT_EQ(garage->root.children.size(), 1u);
    const EntityNode& cam = garage->root.children[0];
    EXPECT_EQ(cam.position, Vector3(1, 2, 3));
    // The payload gives no scale, and the default is one on each axis, not zero.
    EXPECT_EQ(cam.scale, Vector3(1, 1, 1));
    ASSERT_EQ(cam.components.size(), 1u);
    EXPECT_EQ(cam.components[0].type, "FreeCamera");
    // A component's fields stay JSON inside the template. The dump is compact, so the space in the
    // sample's text is gone.
    EXPECT_EQ(cam.components[0].fields->dump(), R"({"speed":4})");

    // The same object each time while the bundle is open.
    EXPECT_EQ(bundle->LoadAsset("Camo"), camo);
}

TEST_F(AssetBundleTest, BadFilesFailWithALogLineNamingTheFile) {
    // A valid bundle is packed first, so that the truncated case differs from a good file only by
    // its lost second half. A zip keeps its directory at the end, which is the part cut off here.
    std::string good = ReadFile(Pack("garage.client", kSample, {{"tex/camo.png", TestImage::Png(1, 1, 0, 0, 0)}, {"notes.txt", ""}}));
    WriteFile(dir / "truncated", good.substr(0, good.size() / 2));
    WriteFile(dir / "empty", "");
    WriteFile(dir / "garbage", std::string(4096, '\x5a'));
    // No file is written for the last name; it is turned down before libzip is asked to open
    // anything.
    const std::vector<std::string> cases = {"truncated", "empty", "garbage", "missing"};
    for (const std::string& name : cases) {
        LogCapture log;
        std::string path = (dir / name).string();
        EXPECT_FALSE(AssetBundle::LoadFromFile(path)) << name;
        // Exactly one error: the opening code only reports its reason, and LoadFromFile alone logs
        // it.
        EXPECT_EQ(log.CountType(LogType::Error), 1) << name;
        EXPECT_TRUE(log.Contains(path)) << name;
    }
}

TEST_F(AssetBundleTest, BadEntriesAndBundleJsonAreRefusedNamingTheField) {
    // A valid description that needs a.txt. Cases that use it are wrong only in the archive around
    // it, such as a bad entry name or the absent file.
    const std::string json = R"({"name":"x","assets":[{"name":"A","type":"Text","file":"a.txt"}]})";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* expected;
    };
    // The first two cases hold a complete, loadable bundle plus one bad entry, so only the check
    // of the entry names can refuse them. That check covers every entry, also one no asset uses.
    const std::vector<Case> cases = {
        {"entry leaving the folder", {{"bundle.json", json}, {"a.txt", "a"}, {"../evil.txt", "x"}}, "'../evil.txt' is refused"},
        {"absolute entry", {{"bundle.json", json}, {"a.txt", "a"}, {"/etc/evil", "x"}}, "'/etc/evil' is refused"},
        {"no bundle.json", {{"a.txt", "a"}}, "bundle.json is missing"},
        {"malformed bundle.json", {{"bundle.json", "{\"name\": "}}, "bundle.json: is not valid JSON"},
        {"missing file", {{"bundle.json", json}}, "assets[0].file: 'a.txt' is not in the bundle"},
        {"file path with ..", {{"bundle.json", R"({"name":"x","assets":[{"name":"A","type":"Text","file":"sub/../a.txt"}]})"}, {"a.txt", "a"}},
         "assets[0].file: 'sub/../a.txt' is refused"},
        {"payload and file", {{"bundle.json", R"({"name":"x","assets":[{"name":"A","type":"Text","file":"a.txt","payload":"p"}]})"}, {"a.txt", "a"}},
         "assets[0]: has both"},
        {"duplicate asset name", {{"bundle.json", R"({"name":"x","assets":[{"name":"A","type":"Text","payload":"1"},{"name":"A","type":"Text","payload":"2"}]})"}},
         "assets[1].name: 'A' is used by an earlier asset"},
        {"no type", {{"bundle.json", R"({"name":"x","assets":[{"name":"A","payload":"1"}]})"}}, "assets[0].type: is missing"},
        {"upper-case dependency", {{"bundle.json", R"({"name":"x","dependencies":["Common.Shared"],"assets":[]})"}}, "dependencies[0]"},
        {"assets not a list", {{"bundle.json", R"({"name":"x","assets":{}})"}}, "assets: must be a list"},
    };
    for (const Case& c : cases) {
        std::string path = Zip("case.bundle", c.entries);
        LogCapture log;
        EXPECT_FALSE(AssetBundle::LoadFromFile(path)) << c.what;
        // Counts lines of any type, so an additional warning would fail the case too. It has to
        // stop here on an empty log, because the message below reads the first entry.
        ASSERT_EQ(log.entries().size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains(path)) << c.what;
        EXPECT_TRUE(log.Contains(c.expected)) << c.what << ": " << log.entries()[0].message;
    }
}

// Opening reads only bundle.json and checks that the files it names exist. What a file or payload
// holds is looked at when its asset is loaded, so one bad asset leaves the others usable.
TEST_F(AssetBundleTest, ContentThatDoesNotDecodeFailsItsLoadNotTheBundle) {
    std::string path = Zip("decode.bundle", {{"bundle.json", R"({"name":"x","assets":[
        {"name":"Pic","type":"Texture","file":"pic.png"},
        {"name":"Box","type":"Mesh","payload":{"primitive":"box","size":{"x":-1}}},
        {"name":"Thing","type":"NoSuchType","payload":{}},
        {"name":"Note","type":"Text","file":"note.txt"},
        {"name":"Fine","type":"Text","payload":"fine"}]})"},
                                             {"pic.png", "not a png"},
                                             {"note.txt", "MARKER-some-text"}});
    // Damage the stored note after the archive was written: its CRC no longer matches.
    std::string bytes = ReadFile(path);
    // Flips one bit of the third letter, turning R into r. The length stays the same, so every
    // offset and size in the archive still fits and only the checksum can tell. The marker appears
    // nowhere in bundle.json, so the search lands in the note's own bytes.
    bytes[bytes.find("MARKER") + 2] ^= 0x20;
    WriteFile(path, bytes);
    auto bundle = AssetBundle::LoadFromFile(path);
    // Opens despite the damage, since the note's bytes have not been read yet.
    ASSERT_TRUE(bundle);
    // The number in a message is the asset's position in bundle.json: Note is the fourth, hence
    // assets[3]. Box has only a payload, so its message has no file part. Nothing is not listed at
    // all and gets a message without a position.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Pic", "assets[0] 'Pic' (Texture): file 'pic.png': not a readable PNG or JPEG"},
        {"Note", "assets[3] 'Note' (Text): file 'note.txt': is damaged"},
        {"Box", "assets[1] 'Box' (Mesh): payload.size.x: must be above 0"},
        {"Thing", "'NoSuchType' is not an asset kind or a registered data type"},
        {"Nothing", "has no asset named 'Nothing'"},
    };
    for (const auto& [asset, expected] : cases) {
        LogCapture log;
        EXPECT_FALSE(bundle->LoadAsset(asset)) << asset;
        EXPECT_TRUE(log.Contains(expected)) << asset << ": " << (log.entries().empty() ? "" : log.entries()[0].message);
        EXPECT_EQ(log.CountType(LogType::Error), 1) << asset;
    }
    // Loaded after all the failures, to show that they leave nothing behind that blocks a later
    // load.
    EXPECT_TRUE(bundle->LoadAsset("Fine"));
}

TEST_F(AssetBundleTest, AsyncOpenCompletesOnlyInAMainThreadStepAfterTheWorkIsDone) {
    std::string path = Pack("voice.uk", R"({"name":"voice.uk","assets":[{"name":"A","type":"Text","payload":"a"}]})");
    auto request = AssetBundle::LoadFromFileAsync(path);
    // Holds however quick the loader thread is, because a request is completed only by work that
    // the main thread drains.
    EXPECT_FALSE(request->isDone());
    LoaderPool::WaitIdle();
    EXPECT_FALSE(request->isDone());  // read and checked, but not handed over yet
    MainThread::Drain();
    ASSERT_TRUE(request->isDone());
    ASSERT_TRUE(request->result());
    EXPECT_EQ(request->result()->GetAllAssetNames(), (std::vector<std::string>{"A"}));

    LogCapture log;
    // The reason is found on the loader thread but logged in the main-thread step, so the capture
    // has to be alive during NextFrame.
    auto failed = AssetBundle::LoadFromFileAsync((dir / "nope").string());
    NextFrame();
    EXPECT_TRUE(failed->isDone());
    EXPECT_FALSE(failed->result());
    EXPECT_TRUE(log.Contains("nope: no such bundle file"));
}

TEST_F(AssetBundleTest, AsyncAssetLoadsDecodeAndCompleteInALaterStep) {
    // The pieces with zero bytes are built with an explicit length; from a plain literal the
    // string would end at the first zero.
    std::string wav = "RIFF" + std::string("\x28\0\0\0", 4) + "WAVEfmt " + std::string("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 20) +
                      "data" + std::string("\x04\0\0\0\0\x40\0\xc0", 8);
    std::string path = Pack("fight.bgm", R"({"name":"fight.bgm","assets":[
        {"name":"Pic","type":"Texture","file":"pic.png"},
        {"name":"Music","type":"AudioClip","file":"music.wav"},
        {"name":"Ui","type":"Template","payload":{"name":"Ui"}}]})",
                            {{"pic.png", TestImage::Png(3, 2, 1, 2, 3)}, {"music.wav", wav}});
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    // The picture and the sound are decoded on a loader thread. The template is made from JSON, so
    // its job leaves the decoding to the main-thread step.
    auto pic = bundle->LoadAssetAsync("Pic");
    auto music = bundle->LoadAssetAsync("Music");
    auto ui = bundle->LoadAssetAsync("Ui");
    auto missing = bundle->LoadAssetAsync("Missing");
    EXPECT_FALSE(pic->isDone());
    EXPECT_FALSE(missing->isDone());  // failures also complete in a later step
    // Early enough even though the missing asset was requested above: its error is logged when the
    // step runs, not when the request is made.
    LogCapture log;
    NextFrame();
    // Checked together before any result is read, since the casts below are dereferenced directly.
    ASSERT_TRUE(pic->isDone() && music->isDone() && ui->isDone() && missing->isDone());
    EXPECT_EQ(AssetCast<Texture>(pic->result())->width, 3);
    EXPECT_EQ(AssetCast<AudioClip>(music->result())->samples, 2);
    EXPECT_EQ(AssetCast<EntityTemplate>(ui->result())->root.name, "Ui");
    EXPECT_FALSE(missing->result());
    EXPECT_TRUE(log.Contains("has no asset named 'Missing'"));
    // Cached: a later synchronous load gives the same object.
    EXPECT_EQ(bundle->LoadAsset("Pic"), pic->result());
}

TEST_F(AssetBundleTest, UnloadKeepsAssetsAlreadyHandedOut) {
    std::string path = Pack("ui.common", R"({"name":"ui.common","assets":[
        {"name":"A","type":"Text","payload":"a"},{"name":"B","type":"Text","payload":"b"}]})");
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    // Only A is loaded before the bundle closes; B stays unread for the check further down.
    auto a = bundle->LoadAsset<TextAsset>("A");
    bundle->Unload(false);
    EXPECT_TRUE(bundle->isUnloaded());
    EXPECT_EQ(a->text, "a");
    // Unloading without the loaded objects drops the bundle's own references and marks nothing
    // destroyed.
    EXPECT_TRUE(a->IsAlive());
    LogCapture log;
    // B is listed in bundle.json, but the unloaded state is tested before the name is looked up,
    // so the message speaks of the bundle and not of a missing asset.
    EXPECT_FALSE(bundle->LoadAsset("B"));
    EXPECT_TRUE(log.Contains("the bundle was unloaded"));

    // With the loaded objects: references read as null, memory stays valid for its owners.
    auto again = AssetBundle::LoadFromFile(path);
    // Unload closed only the first bundle's handle; the same file opens again as an independent
    // bundle with its own loaded assets.
    auto b = again->LoadAsset<TextAsset>("B");
    Ref<Asset> ref(b.get());
    // Marks the objects this bundle has loaded so far, here just B.
    again->Unload(true);
    EXPECT_FALSE(ref);
    EXPECT_EQ(b->text, "b");
}

TEST_F(AssetBundleTest, DataRecordsReadTheirFieldsAndFindAssetsInDependencies) {
    // The type has to be registered before a record of it is decoded. The registry is shared by
    // the whole program, so the test takes the type out again at the end.
    RegisterDataAsset<TestRecord>("TestRecord");
    std::string shared = Pack("common.shared", R"({"name":"common.shared","assets":[{"name":"Icon","type":"Texture","file":"icon.png"}]})",
                              {{"icon.png", TestImage::Png(4, 4, 9, 9, 9)}});
    // Made directly: the packer refuses the two bad records once their type is registered.
    std::string maps = Zip("maps.data", {{"bundle.json", R"({"name":"maps.data","dependencies":["common.shared"],"assets":[
        {"name":"Desert","type":"TestRecord","payload":{"armour":45,"icon":"Icon"}},
        {"name":"Broken","type":"TestRecord","payload":{"armour":"thick"}},
        {"name":"Lost","type":"TestRecord","payload":{"icon":"NoSuchIcon"}}]})"}});
    // The list of open bundles holds weak pointers, so common has to stay in a variable for as
    // long as maps.data looks for Icon in it. It must be open when Desert is loaded; which of the
    // two was opened first does not matter.
    auto common = AssetBundle::LoadFromFile(shared);
    auto bundle = AssetBundle::LoadFromFile(maps);
    ASSERT_TRUE(common && bundle);

    auto desert = bundle->LoadAsset<TestRecord>("Desert");
    ASSERT_TRUE(desert);
    EXPECT_EQ(desert->TypeName(), "TestRecord");
    EXPECT_EQ(desert->armour, 45);
    EXPECT_EQ(desert->title, "none");  // missing keys keep their defaults
    ASSERT_TRUE(desert->icon);
    // The dependency loads and caches the texture itself, so both ways lead to one object and not
    // to two copies.
    EXPECT_EQ(desert->icon, common->LoadAsset("Icon"));

    // Broken gives text where a number belongs, and Lost names an icon neither bundle has. The
    // search through the bundles returns null for an unknown name without logging, which keeps the
    // count at one.
    for (const char* bad : {"Broken", "Lost"}) {
        LogCapture log;
        EXPECT_FALSE(bundle->LoadAsset(bad)) << bad;
        EXPECT_EQ(log.CountType(LogType::Error), 1) << bad;
        EXPECT_TRUE(log.Contains(bad)) << bad;
    }
    DataAssetRegistry::Unregister("TestRecord");
}

TEST_F(AssetBundleTest, ASpriteIsARegionOfATextureOfItsBundle) {
    // The packer accepts the two bad sprites, as Pack expects it to succeed; they fail only when
    // they are loaded.
    std::string path = Pack("icons.ui", R"({"name":"icons.ui","assets":[
        {"name":"Sheet","type":"Texture","file":"sheet.png"},
        {"name":"Whole","type":"Sprite","payload":{"texture":"Sheet"}},
        {"name":"Corner","type":"Sprite","payload":{"texture":"Sheet","rect":{"x":2,"y":1,"width":2,"height":3},"pivot":{"x":0,"y":1}}},
        {"name":"Outside","type":"Sprite","payload":{"texture":"Sheet","rect":{"x":3,"y":0,"width":2,"height":2}}},
        {"name":"Nameless","type":"Sprite","payload":{"texture":"NoSuchTexture"}}]})",
                            {{"sheet.png", TestImage::Png(4, 4, 1, 2, 3)}});
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    auto whole = bundle->LoadAsset<Sprite>("Whole");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->texture, bundle->LoadAsset<Texture>("Sheet"));
    // Without a rect in the payload a sprite covers its whole texture, here 4 x 4.
    EXPECT_EQ(whole->rect, Rect(0, 0, 4, 4));
    auto corner = bundle->LoadAsset<Sprite>("Corner");
    ASSERT_TRUE(corner);
    // Reaches exactly to the far edges, 2 + 2 = 4 and 1 + 3 = 4, and is still accepted. Outside
    // goes one pixel too far, 3 + 2 = 5.
    EXPECT_EQ(corner->rect, Rect(2, 1, 2, 3));
    EXPECT_EQ(corner->pivot, Vector2(0, 1));
    for (const auto& [asset, expected] : std::vector<std::pair<const char*, const char*>>{
             {"Outside", "payload.rect: must lie inside the 4 x 4 texture"},
             {"Nameless", "payload.texture: 'NoSuchTexture' is not a texture of this content"}}) {
        LogCapture log;
        EXPECT_FALSE(bundle->LoadAsset(asset)) << asset;
        EXPECT_TRUE(log.Contains(expected)) << asset << ": " << (log.entries().empty() ? "" : log.entries()[0].message);
    }
}

// Templates name the assets they use; a hostile bundle makes them name each other in a chain of thousands or
// in a loop. The load ends with a log line naming the asset where it was cut, and what comes before it loads.
TEST_F(AssetBundleTest, TemplatesNamingEachOtherInALongChainOrALoopAreCut) {
    // Builds a bundle.json of count templates in which each names the next through a field of its
    // component.
    auto chain = [](int count, bool loop) {
        nlohmann::json assets = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            // With loop the last wraps round to the first: of three, T2 names T0. Without it the
            // last names one past the end, so T4999 of 5000 names T5000, which does not exist.
            std::string next = "T" + std::to_string(loop ? (i + 1) % count : i + 1);
            // The brace depth decides the JSON made: a list of pairs that start with a string
            // becomes an object, and the additional pair of braces after "components" makes an
            // array with one object in it.
            assets.push_back({{"name", "T" + std::to_string(i)},
                              {"type", "Template"},
                              {"payload", {{"name", "n"}, {"components", {{{"type", "Holder"}, {"fields", {{"next", next}}}}}}}}});
        }
        return nlohmann::json{{"name", "chain"}, {"assets", assets}}.dump();
    };
    {
        // Opening does not follow references, so the length of the chain plays no part until T0 is
        // loaded.
        auto bundle = AssetBundle::LoadFromFile(Zip("long.bundle", {{"bundle.json", chain(5000, false)}}));
        ASSERT_TRUE(bundle);
        LogCapture log;
        auto first = bundle->LoadAsset<EntityTemplate>("T0");
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->assets.count("T1"));
        // T0 to T31 are the 32 assets allowed in one chain, so T32 is the first one left out.
        EXPECT_TRUE(log.Contains("'T32' (Template): is named at the end of a chain of 32 assets")) << log.CountType(LogType::Error);
        // The cut does not spread upwards: T31 loads without its reference, and those before it
        // load normally, so a single error is logged.
        EXPECT_EQ(log.CountType(LogType::Error), 1);
        // Loaded on its own, an asset deep in the chain loads the part of the chain after it.
        EXPECT_TRUE(bundle->LoadAsset<EntityTemplate>("T4000"));
    }
    {
        auto bundle = AssetBundle::LoadFromFile(Zip("loop.bundle", {{"bundle.json", chain(3, true)}}));
        ASSERT_TRUE(bundle);
        LogCapture log;
        auto first = bundle->LoadAsset<EntityTemplate>("T0");
        // T0 is still being decoded when T2 asks for it. That one reference comes back null, after
        // which T2, T1 and T0 finish in this order.
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->assets.count("T1"));
        EXPECT_TRUE(log.Contains("'T0' (Template): names itself through the assets it names"));
        EXPECT_EQ(log.CountType(LogType::Error), 1);
    }
}
