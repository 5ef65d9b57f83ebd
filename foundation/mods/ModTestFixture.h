// Test fixture shared by the mod-folder tests: a temporary install (game data, bundles, mod folder, player
// data) with the catalogues running, helpers that pack bundles and craft archives, and a game "start".
#pragma once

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
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace ModTest {

namespace fs = std::filesystem;

// One entry of a crafted archive; `linkTarget` makes it a symbolic link.
struct ZipEntry {
    std::string name;
    std::string data;
    std::string linkTarget;
};

// Writes a zip archive with exactly the given entry names (nothing is cleaned up, so hostile names stay).
inline void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr) << path;
    for (const ZipEntry& e : entries) {
        const std::string& bytes = e.linkTarget.empty() ? e.data : e.linkTarget;
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(za);
        if (!e.linkTarget.empty())
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0) << path;
}

class ModTestFixture : public ::testing::Test {
protected:
    TestSupport::TempDir install;
    fs::path data() const { return install / "halvorn_Data"; }
    fs::path packages() const { return install / "packages"; }
    // Where the desktop player keeps its mods: beside the game data.
    fs::path mods() const { return install / "mods"; }
    fs::path player() const { return install / "player"; }
    // The full path of a mod folder as the scan registers it.
    std::string ModDirOf(const std::string& name) const { return Engine::Paths::DataPath() + "/../mods/" + name + "/"; }

    void SetUp() override {
        ::setenv("HALVORN_TEST", "1", 1);  // as ctest sets it: web pages are recorded, never opened
        Engine::RegisterEngineTypes();
        Halvorn::Core::RegisterFoundationTypes();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        fs::create_directories(data());
        fs::create_directories(packages());
        fs::create_directories(player());
        Engine::Paths::SetDataPath(data().string());
        Engine::Paths::SetPersistentDataPath(player().string());
        Engine::Preferences::SetFilePath((player() / "prefs.json").string());
        ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string()));
        Halvorn::Core::uGUI_QualitySetting::graphic = Halvorn::Core::GraphicSetting();
        Fresh();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Halvorn::Core::AssetBundleManager::ResetStatics();
        Halvorn::Core::AssetBundleManager::externalDataReader = nullptr;
        Halvorn::Core::uGUI_QualitySetting::graphic = Halvorn::Core::GraphicSetting();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // A clean run: no entities, no statics, the catalogue services up and started.
    void Fresh() {
        Engine::Runtime::Reset();
        Halvorn::Core::AssetBundleManager::ResetStatics();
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

    // The start-up's part of a run: the asset loader scans the mod folder and starts the queue.
    Halvorn::Core::AssetLoader* Start() {
        initialized_ = false;
        Halvorn::Core::AssetLoader::OnInitialized.Add([this] { initialized_ = true; });
        auto* loader = Engine::Entity::Create("AssetLoader")->AddComponent<Halvorn::Core::AssetLoader>();
        loader->Init();
        return loader;
    }
    // Ends the run and starts the next one from the same files.
    Halvorn::Core::AssetLoader* Restart() {
        Fresh();
        return Start();
    }

    // Steps frames until the manifest is in and the queue has served everything. Bundles open on loader
    // threads, so frames are spaced a little in real time; the bound only ends a hung test.
    void RunUntilIdle() {
        using Halvorn::Core::AssetBundleManager;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp &&
               (!initialized_ || AssetBundleManager::hasTaskToFinish || !AssetBundleManager::assetTaskQueue.empty())) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        for (int i = 0; i < 3; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    }

    // Packs a bundle named `bundleName` holding the given assets (a JSON list body) into `out`.
    void MakeBundle(const fs::path& out, const std::string& bundleName, const std::string& assets) {
        const fs::path src = install / "src" / (bundleName + "-" + std::to_string(++packed_));
        TestSupport::WriteFile(src / "bundle.json", "{\"name\":\"" + bundleName + "\",\"assets\":[" + assets + "]}");
        fs::create_directories(out.parent_path());
        ASSERT_TRUE(Engine::BundlePacker::Pack(src.string(), out.string())) << out;
    }
    // A ".vehicleinfo" bundle whose first asset is the catalogue entry of `vehicleName`.
    void MakeVehicle(const fs::path& out, const std::string& vehicleName, const std::string& extra = "") {
        std::string name = out.filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        MakeBundle(out, name,
                   R"({"name":"Info","type":"VehicleInfo","payload":{"vehicleName":")" + vehicleName + "\"" + extra + "}}");
    }

    static std::vector<std::string> TipTexts() {
        std::vector<std::string> out;
        for (const auto& t : Halvorn::Core::AssetBundleManager::tips) out.push_back(t.tip);
        return out;
    }
    static std::vector<std::string> VehicleNames() {
        std::vector<std::string> out;
        for (const auto& v : Halvorn::Core::VehicleInfoManager::Instance->vehicleList) out.push_back(v->vehicleName);
        return out;
    }

private:
    int packed_ = 0;
    bool initialized_ = false;
};

}  // namespace ModTest
