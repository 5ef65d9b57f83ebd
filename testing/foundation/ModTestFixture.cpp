/*
 * Runs the asset loader against a temporary install that tests fill with zips and bundles. SetUp
 * prepares the folders, the package manifest and the services; a test then writes its files, calls
 * Start and steps frames with RunUntilIdle. Restart replaces the scene but keeps the folders, so a
 * second start meets what the first left on disk. The flag initialized_ links the loader's event
 * to the wait.
 */
#include "testing/foundation/ModTestFixture.h"

#include "engine/EngineTypes.h"
#include "engine/assets/BundlePacker.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/FoundationTypes.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/camo/CamouflageManager.h"
#include "foundation/camo/VehicleDecalDataManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/pool/ExternalPoolResourceManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/sights/UserSightDataManager.h"
#include "testing/foundation/AssetQueueTestFixture.h"

#include <zip.h>

#include <cctype>
#include <cstdlib>
#include <sys/stat.h>

namespace ModTest {

// A failed ASSERT leaves only this helper; the calling test runs on.
void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr) << path;
    for (const ZipEntry& e : entries) {
        // A symbolic link in a zip holds its target path as its content.
        const std::string& bytes = e.linkTarget.empty() ? e.data : e.linkTarget;
        // The 0 leaves the buffer with the caller: libzip neither copies nor frees it and reads it
        // in zip_close. That is why bytes refers into entries and is no local copy.
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        ASSERT_NE(src, nullptr);
        // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry.
        const zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(za);
        // Unix mode bits belong in the upper half of the attributes: S_IFLNK | 0777 is 0xA1FF,
        // stored as 0xA1FF0000.
        if (!e.linkTarget.empty())
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0) << path;
}

std::string ModTestFixture::ModDirOf(const std::string& name) const {
    // The ".." stays in the text, so name "A" ends in "halvorn_Data/../mods/A/"; compare it as a
    // string only with paths spelled the same way.
    return Engine::Paths::DataPath() + "/../mods/" + name + "/";
}

void ModTestFixture::SetUp() {
    ::setenv("HALVORN_TEST", "1", 1);  // as ctest sets it: web pages are recorded, never opened
    Engine::RegisterEngineTypes();
    Halvorn::Core::RegisterFoundationTypes();
    Halvorn::Core::InstallTempGame(install.path());
    // InstallTempGame sets this path without making the folder.
    fs::create_directories(player());
    Engine::Preferences::SetFilePath((player() / "prefs.json").string());
    ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string()));
    // The setting is static, so defaults are put back lest an earlier test's values carry over.
    Halvorn::Core::uGUI_QualitySetting::graphic = Halvorn::Core::GraphicSetting();
    Fresh();
}

void ModTestFixture::TearDown() {
    Engine::Runtime::Reset();
    Halvorn::Core::AssetBundleManager::externalDataReader = nullptr;
    Engine::Paths::Reset();
    Engine::Platform::Reset();
}

void ModTestFixture::Fresh() {
    Engine::Runtime::Reset();
    // The same file as in SetUp, so preferences stay in one place across a restart.
    Engine::Preferences::SetFilePath((player() / "prefs.json").string());
    Engine::Entity* services = Engine::Entity::Create("Services");
    services->AddComponent<Halvorn::Core::VehicleInfoManager>();
    services->AddComponent<Halvorn::Core::MapDataManager>();
    services->AddComponent<Halvorn::Core::CamouflageManager>();
    services->AddComponent<Halvorn::Core::VehicleDecalDataManager>();
    services->AddComponent<Halvorn::Core::UserSightDataManager>();
    services->AddComponent<Halvorn::Core::ExternalPoolResourceManager>();
    Engine::Runtime::Frame(1.0f / 60.0f);
}

Halvorn::Core::AssetLoader* ModTestFixture::Start() {
    initialized_ = false;
    // Subscribed before Init, so an event raised during Init is not missed.
    Halvorn::Core::AssetLoader::OnInitialized.Add([this] { initialized_ = true; });
    auto* loader = Engine::Entity::Create("AssetLoader")->AddComponent<Halvorn::Core::AssetLoader>();
    loader->Init();
    return loader;
}

Halvorn::Core::AssetLoader* ModTestFixture::Restart() {
    Fresh();
    return Start();
}

void ModTestFixture::RunUntilIdle() {
    // The queue can be empty before the loader has finished initializing, so the flag keeps the
    // frames going until then, within the timeout.
    Halvorn::Core::StepUntilAssetQueueIdle([this] { return !initialized_; });
}

void ModTestFixture::MakeBundle(const fs::path& out, const std::string& bundleName, const std::string& assets) {
    // The counter gives each call its own source folder, so packing one name twice does not mix
    // files.
    const fs::path src = install / "src" / (bundleName + "-" + std::to_string(++packed_));
    // The assets text is pasted in as JSON array items; an empty string gives an empty list.
    TestSupport::WriteFile(src / "bundle.json", "{\"name\":\"" + bundleName + "\",\"assets\":[" + assets + "]}");
    fs::create_directories(out.parent_path());
    ASSERT_TRUE(Engine::BundlePacker::Pack(src.string(), out.string())) << out;
}

void ModTestFixture::MakeVehicle(const fs::path& out, const std::string& vehicleName, const std::string& extra) {
    // The bundle is named after its file in lower case: "Tank.Mod" becomes "tank.mod".
    std::string name = out.filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extra text follows the closing quote of the name, so it must begin with a comma, as in
    // ,"key":1, or be empty.
    MakeBundle(out, name, R"({"name":"Info","type":"VehicleInfo","payload":{"vehicleName":")" + vehicleName + "\"" + extra + "}}");
}

std::vector<std::string> ModTestFixture::TipTexts() {
    std::vector<std::string> out;
    for (const auto& t : Halvorn::Core::AssetBundleManager::tips) out.push_back(t.tip);
    return out;
}

std::vector<std::string> ModTestFixture::VehicleNames() {
    std::vector<std::string> out;
    // Instance is used without a null check, so the services from Fresh must be in place.
    for (const auto& v : Halvorn::Core::VehicleInfoManager::Instance->vehicleList) out.push_back(v->vehicleName);
    return out;
}

}  // namespace ModTest
