// Test fixture shared by the mod-folder tests: a temporary install (game data, bundles, mod folder, player
// data) with the catalogues running, helpers that pack bundles and craft archives, and a game "start".
#pragma once

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Halvorn::Core {
class AssetLoader;
}

namespace ModTest {

namespace fs = std::filesystem;

// One entry of a crafted archive; `linkTarget` makes it a symbolic link.
struct ZipEntry {
    std::string name;
    std::string data;
    std::string linkTarget;
};

// Writes a zip archive with exactly the given entry names (nothing is cleaned up, so hostile names stay).
void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries);

class ModTestFixture : public ::testing::Test {
protected:
    TestSupport::TempDir install;
    fs::path data() const { return install / "halvorn_Data"; }
    fs::path packages() const { return install / "packages"; }
    // Where the desktop player keeps its mods: beside the game data.
    fs::path mods() const { return install / "mods"; }
    fs::path player() const { return install / "player"; }
    // The full path of a mod folder as the scan registers it.
    std::string ModDirOf(const std::string& name) const;

    void SetUp() override;
    void TearDown() override;

    // A clean run: no entities, no statics, the catalogue services up and started.
    void Fresh();

    // The start-up's part of a run: the asset loader scans the mod folder and starts the queue.
    Halvorn::Core::AssetLoader* Start();
    // Ends the run and starts the next one from the same files.
    Halvorn::Core::AssetLoader* Restart();

    // Steps frames until the manifest is in and the queue has served everything.
    void RunUntilIdle();

    // Packs a bundle named `bundleName` holding the given assets (a JSON list body) into `out`.
    void MakeBundle(const fs::path& out, const std::string& bundleName, const std::string& assets);
    // A ".vehicleinfo" bundle whose first asset is the catalogue entry of `vehicleName`.
    void MakeVehicle(const fs::path& out, const std::string& vehicleName, const std::string& extra = "");

    static std::vector<std::string> TipTexts();
    static std::vector<std::string> VehicleNames();

private:
    int packed_ = 0;
    bool initialized_ = false;
};

}  // namespace ModTest
