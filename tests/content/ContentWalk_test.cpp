// Walks every name the game asks its content for - pool kinds, built-in resources, bundles, language keys,
// equipment - and fails naming each one the staged game (build/game) lacks and the file that asks for it.
// The names come from the code itself (its calls with literal names and its own name tables) and from the
// content (shell effects, vehicles' muzzle flashes and crews, widgets' language keys, catalogues, scene
// pieces); the few names no call spells out are in kHandNames, each with the file that asks for it.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/localization/TextHelper.h"
#include "foundation/pool/PoolResource.h"
#include "foundation/stores/AchievementManager.h"
#include "tests/scenario/GameFixture.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/BulletVFX.h"
#include "vehicles/buffs/BuffData.h"
#include "vehicles/buffs/EquipmentBuffManager.h"
#include "vehicles/fire/TankFireParameter.h"
#include "vehicles/look/CrewVoiceManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Halvorn::Core;

namespace {

// One request for a name: what is asked for and who asks (a source file and line, or a content file and field).
struct Ask {
    std::string name;
    std::string by;
};
using Asks = std::vector<Ask>;

// Names no call spells out where it asks: built from a table or an enumeration in the file named. The walk
// checks that the file still holds the name, so a rename there shows up here instead of going unnoticed.
struct HandName {
    const char* kind;  // "pool", "resource", "key"
    const char* name;
    const char* file;
};
constexpr HandName kHandNames[] = {
    {"pool", "MuzzleFire_Small", "vehicles/fire/TankFire.cpp"},  // MuzzleFireName, by TankFireParameter::muzzleFire
    {"pool", "MuzzleFire_Middle", "vehicles/fire/TankFire.cpp"},
    {"pool", "MuzzleFire_Large", "vehicles/fire/TankFire.cpp"},
    {"pool", "Muzzle_Smoke", "vehicles/fire/TankFire.cpp"},
    {"pool", "ap_critical_hit_small", "vehicles/player/PlayerState.cpp"},  // ApplyOnHitSound, by the damage
    {"pool", "ap_critical_hit_medium", "vehicles/player/PlayerState.cpp"},
    {"pool", "ap_critical_hit_huge", "vehicles/player/PlayerState.cpp"},
    {"resource", "UI/Settings", "foundation/settings/uGUI_QualitySetting.cpp"},  // its kResource
    {"key", "OnlyHitSpaceArmor", "vehicles/ballistics/HitBox.cpp"},  // BlockedReport's kTexts, by the outcome
    {"key", "NotPierced", "vehicles/ballistics/HitBox.cpp"},
    {"key", "OnRicochet", "vehicles/ballistics/HitBox.cpp"},
    {"key", "AP", "vehicles/ballistics/BulletData.h"},  // GetBulletStr, the note of the chosen ammunition
    {"key", "HEAT", "vehicles/ballistics/BulletData.h"},
    {"key", "HE", "vehicles/ballistics/BulletData.h"},
    {"key", "ATGM", "vehicles/ballistics/BulletData.h"},
};

// Resource paths the code builds from a literal and a name of the content, by what completes them.
struct ResourcePrefix {
    const char* prefix;
    const char* completedBy;  // "vehicleName": each catalogue vehicle's name (those not from an extra file)
    const char* file;
};
constexpr ResourcePrefix kResourcePrefixes[] = {
    {"UI/VehicleImage/", "vehicleName", "foundation/catalogue/VehicleInfoManager.cpp"},  // LoadVehicleSprite
};

// The muzzle flash pool kind of each TankFireParameter::MuzzleFire value content may give (Custom names none).
const std::map<int, std::string>& MuzzleFireKinds() {
    using M = TankFireParameter::MuzzleFire;
    static const std::map<int, std::string> kinds = {{static_cast<int>(M::MuzzleFire_Small), "MuzzleFire_Small"},
                                                     {static_cast<int>(M::MuzzleFire_Middle), "MuzzleFire_Middle"},
                                                     {static_cast<int>(M::MuzzleFire_Large), "MuzzleFire_Large"},
                                                     {static_cast<int>(M::Muzzle_Smoke), "Muzzle_Smoke"}};
    return kinds;
}

// Calls that take a literal name, by what the name is; group 1 is the name (group 2 the variant of a bundle).
struct CallPattern {
    const char* kind;
    const char* regex;
};
constexpr CallPattern kCalls[] = {
    {"pool", R"re(PoolManager::CreateObject\(\s*"([^"]+)")re"},
    {"key", R"re(GetContent\(\s*"([^"]+)")re"},
    {"key", R"re(ShowNote\(\s*"([^"]+)")re"},
    {"key", R"re(ShowAimNote\([^,()]*,\s*"([^"]+)")re"},
    {"resource", R"re(Resources::Load(?:Async)?(?:<[^>]*>)?\(\s*"([^"]+)"(?!\s*\+))re"},
    {"resource", R"re(LoadAssetFromResources\([^;]*?,\s*"([^"]+)"(?!\s*\+))re"},
    // A path built from a literal and a name: the name's source must be in kResourcePrefixes.
    {"resource-prefix", R"re(Resources::Load(?:Async)?(?:<[^>]*>)?\(\s*"([^"]+)"\s*\+)re"},
    {"bundle", R"re((?:Request|SetAssetBundleName)\(\s*"([^"]+)"\s*,\s*"([^"]+)")re"},
};

fs::path SourceDir() {
    const char* s = std::getenv("HALVORN_SOURCE_DIR");
    return s ? fs::path(s) : fs::path();
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The product's own source files: every layer's .cpp and .h, without tests, test rigs and test scenes.
std::vector<fs::path> ProductSources() {
    std::vector<fs::path> out;
    for (const char* layer : {"engine", "foundation", "vehicles", "battles", "apps", "multiplayer", "garage",
                              "aircraft", "infantry", "strategy"}) {
        const fs::path dir = SourceDir() / layer;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            const std::string name = e.path().filename().string();
            const std::string path = e.path().generic_string();
            const bool source = name.ends_with(".cpp") || name.ends_with(".h");
            const bool test = name.ends_with("_test.cpp") || name.find("Rig.") != std::string::npos ||
                              name.find("TestScene.") != std::string::npos || name.find("Fuzz") != std::string::npos ||
                              path.find("/testing/") != std::string::npos;
            if (source && !test) out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every literal name the product's calls ask for, by kind ("bundle" names are "name.variant" in lower case).
std::map<std::string, Asks> CodeAsks() {
    std::map<std::string, Asks> asks;
    std::vector<std::pair<const char*, std::regex>> calls;
    for (const CallPattern& c : kCalls) calls.emplace_back(c.kind, std::regex(c.regex));
    for (const fs::path& file : ProductSources()) {
        const std::string rel = fs::relative(file, SourceDir()).generic_string();
        std::istringstream lines(ReadText(file));
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n) {
            const auto first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;  // comments show examples
            for (const auto& [kind, re] : calls) {
                for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it) {
                    std::string name = (*it)[1].str();
                    if (std::string(kind) == "bundle") name = Lower(name + "." + (*it)[2].str());
                    asks[kind].push_back({name, rel + ":" + std::to_string(n)});
                }
            }
        }
    }
    for (const HandName& h : kHandNames) asks[h.kind].push_back({h.name, std::string(h.file) + " (its name table)"});
    return asks;
}

// A template's or scene's entities, each with its components' type and fields.
void WalkNodes(const Engine::EntityNode& n, const std::string& where,
               const std::function<void(const Engine::ComponentData&, const std::string&)>& visit) {
    const std::string here = where + "/" + n.name;
    for (const Engine::ComponentData& c : n.components) visit(c, here);
    for (const Engine::EntityNode& k : n.children) WalkNodes(k, here, visit);
}

std::string StringField(const Engine::ComponentData& c, const char* key) {
    if (!c.fields || !c.fields->contains(key) || !(*c.fields)[key].is_string()) return {};
    return (*c.fields)[key].get<std::string>();
}

// Everything the staged content holds and asks for, read once.
struct Content {
    fs::path game;                                  // the staged game
    std::set<std::string> bundles;                  // staged bundle file names
    std::set<std::string> poolKinds;                // spawn names of the pool bundle's PoolResources
    std::set<std::string> scenes;                   // built-in scene names
    std::map<std::string, TextHelper::Dictionary> tables;  // "EN" -> key -> text
    std::map<std::string, Asks> asks;               // by kind, from the content
    std::vector<std::string> broken;                // content that does not load, with the reason
    std::vector<std::pair<std::string, std::string>> catalogueVehicles;  // vehicleName, the file listing it

    // A template's fields name other assets; building a copy resolves each of them and says which one is
    // missing. The copy is made under a switched-off holder, so none of its components starts.
    void BuildCopy(const Engine::EntityTemplate& t, const std::string& where) {
        TestSupport::LogCapture log;
        Engine::Entity* holder = Engine::Entity::Create("ContentWalkHolder");
        holder->SetActive(false);
        t.Instantiate(&holder->transform());
        Engine::DestroyImmediate(holder);
        for (const auto& l : log.entries())
            if (l.type == Engine::LogType::Error || l.type == Engine::LogType::Exception)
                broken.push_back(where + ": a copy of it logs: " + l.message);
    }

    void AskFromNodes(const Engine::EntityNode& root, const std::string& where) {
        WalkNodes(root, where, [&](const Engine::ComponentData& c, const std::string& at) {
            if (!Engine::ComponentRegistry::Find(c.type))
                broken.push_back(at + ": component type '" + c.type + "' is not one the game knows");
            if (c.type == "uGUI_Localsize") {
                const std::string key = StringField(c, "Key");
                if (!key.empty()) asks["key"].push_back({key, at + " (uGUI_Localsize.Key)"});
            }
            if (c.type == "SceneAssetPrefab") {
                const std::string name = StringField(c, "assetBundleName");
                // Streamed pieces are read in the client's variant, followed by the piece's own.
                if (!name.empty())
                    asks["bundle"].push_back({Lower(name + ".client" + StringField(c, "assetBundleVariant")),
                                              at + " (SceneAssetPrefab.assetBundleName)"});
            }
        });
    }

    void AskFromBullet(const BulletData& kind, const std::string& at) {
        if (!kind.bulletVFX) return;
        const BulletVFX& vfx = *kind.bulletVFX;
        const std::pair<bool, const std::string*> names[] = {{vfx.isOverrideHitGround, &vfx.hitGround},
                                                             {vfx.isOverrideHitArmor, &vfx.hitArmor},
                                                             {vfx.isOverrideWeaponProjectileEffect,
                                                              &vfx.weaponProjectileEffect}};
        const char* fields[] = {"hitGround", "hitArmor", "weaponProjectileEffect"};
        for (int i = 0; i < 3; ++i)
            if (!names[i].first && !names[i].second->empty())
                asks["pool"].push_back({*names[i].second, at + " (" + kind.name + ".bulletVFX." + fields[i] + ")"});
    }

    void AskFromGun(const TankFireParameter& gun, const std::string& at) {
        const int muzzle = static_cast<int>(gun.muzzleFire);
        auto it = MuzzleFireKinds().find(muzzle);
        if (it != MuzzleFireKinds().end()) asks["pool"].push_back({it->second, at + " (muzzleFire " + std::to_string(muzzle) + ")"});
        for (const auto& kind : gun.bulletData)
            if (kind) AskFromBullet(*kind, at);
    }

    void AskFromVehicle(const VehicleTextData& v, const std::string& bundle) {
        const std::string at = "packages/" + bundle;
        AskFromGun(v.TFParameter, at + " TFParameter");
        for (std::size_t i = 0; i < v.MultiFireSystemData.size(); ++i)
            AskFromGun(v.MultiFireSystemData[i].tankFireParameter, at + " MultiFireSystemData[" + std::to_string(i) + "]");
        // The crew's voices for the player's vehicle: the nation's bundle (or the one it shares).
        const NationType voice = CrewVoiceManager::VoiceNation(v.PSParameter.nationType);
        asks["bundle"].push_back({Lower(std::string(CrewVoiceManager::NationName(voice)) + ".voice"),
                                  at + " (PSParameter.nationType)"});
        // Its model in both variants, under its own name.
        const std::string base = bundle.substr(0, bundle.size() - std::string(".data").size());
        asks["bundle"].push_back({base + "_pre.clientextramesh", at});
        asks["bundle"].push_back({base + "_pre.masterextramesh", at});
    }

    void ReadBundle(const std::string& file) {
        Engine::Debug::Log("walk: " + file);
        TestSupport::LogCapture log;
        auto bundle = Engine::AssetBundle::LoadFromFile((game / "packages" / file).string());
        if (!bundle) {
            broken.push_back("packages/" + file + ": does not open");
            return;
        }
        for (const std::string& name : bundle->GetAllAssetNames()) {
            Engine::AssetPtr a = bundle->LoadAsset(name);
            const std::string at = "packages/" + file + " asset " + name;
            if (!a) {
                std::string why;
                for (const auto& e : log.entries())
                    if (e.type == Engine::LogType::Error) why += " " + e.message;
                broken.push_back(at + ": does not load." + why);
                continue;
            }
            if (auto t = Engine::AssetCast<Engine::EntityTemplate>(a)) {
                AskFromNodes(t->root, at);
                BuildCopy(*t, at);
            }
            if (auto s = Engine::AssetCast<Engine::SceneAsset>(a))
                for (const auto& n : s->entities) AskFromNodes(n, at);
            if (auto v = Engine::AssetCast<VehicleTextData>(a)) AskFromVehicle(*v, file);
            if (auto k = Engine::AssetCast<BulletData>(a)) AskFromBullet(*k, "packages/" + file);
            if (auto p = Engine::AssetCast<PoolResource>(a); p && file == "poolmanager.utility")
                for (const auto& r : p->spawnReses) poolKinds.insert(r.spawnName);
        }
    }

    // Every built-in resource loads without an error line; templates and scenes are walked.
    void ReadResources() {
        const fs::path root = game / "halvorn_Data" / "Resources";
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            const fs::path rel = fs::relative(e.path(), root);
            const std::string path = (rel.parent_path() / rel.stem()).generic_string();
            TestSupport::LogCapture log;
            Engine::AssetPtr a = Engine::Resources::Load(path);
            std::string why;
            for (const auto& l : log.entries())
                if (l.type == Engine::LogType::Error || l.type == Engine::LogType::Exception) why += " " + l.message;
            if (!a || !why.empty()) {
                broken.push_back("halvorn_Data/Resources/" + rel.generic_string() + ": does not load cleanly." + why);
                continue;
            }
            if (auto t = Engine::AssetCast<Engine::EntityTemplate>(a)) {
                AskFromNodes(t->root, "halvorn_Data/Resources/" + rel.generic_string());
                BuildCopy(*t, "halvorn_Data/Resources/" + rel.generic_string());
            }
            if (auto m = Engine::AssetCast<MapData>(a)) {
                const std::string at = "halvorn_Data/Resources/" + rel.generic_string();
                asks["key"].push_back({m->mapName, at + " (mapName)"});
                const auto& b = m->buildInfo;
                if (!b.isBuiltIn) asks["bundle"].push_back({Lower(b.assetBundleName), at + " (buildInfo.assetBundleName)"});
                else asks["scene"].push_back({b.isCooked ? b.sceneName + "_Cooked" : b.sceneName, at + " (buildInfo.sceneName)"});
            }
            if (auto v = Engine::AssetCast<VehicleInfo>(a)) {
                asks["key"].push_back({v->vehicleName, "halvorn_Data/Resources/" + rel.generic_string() + " (vehicleName)"});
                if (!v->isExtraFile)
                    catalogueVehicles.emplace_back(v->vehicleName, "halvorn_Data/Resources/" + rel.generic_string());
            }
        }
        for (const std::string& s : Engine::Resources::SceneNames()) {
            scenes.insert(s);
            TestSupport::LogCapture log;
            auto scene = Engine::Resources::LoadScene(s);
            if (!scene) {
                broken.push_back("halvorn_Data/Scenes/" + s + ".json: does not load");
                continue;
            }
            for (const auto& n : scene->entities) AskFromNodes(n, "halvorn_Data/Scenes/" + s + ".json");
        }
    }

    void ReadTables() {
        for (const char* code : {"EN", "CN", "RU", "UA"}) {
            auto text = Engine::Resources::Load<Engine::TextAsset>(std::string("Localization/Lang_") + code);
            if (!text) {
                broken.push_back(std::string("halvorn_Data/Resources/Localization/Lang_") + code + ".txt: missing");
                continue;
            }
            tables[code] = TextHelper::TextAssetToDictionary(*text);
        }
    }

    void Read() {
        for (const auto& e : fs::directory_iterator(game / "packages"))
            if (e.is_regular_file() && e.path().filename() != "packages") bundles.insert(e.path().filename().string());
        for (const std::string& b : bundles) ReadBundle(b);
        ReadResources();
        ReadTables();
    }
};

struct ContentWalkTest : TestSupport::GameFixture {
    static std::string Report(const std::string& what, const std::vector<std::string>& lines) {
        std::string out = what + " (" + std::to_string(lines.size()) + "):";
        for (const std::string& l : lines) out += "\n  " + l;
        return out;
    }
    // The asks whose name `has` does not know, one line each: the name and who asks for it.
    static std::vector<std::string> Lacking(const Asks& asks, const std::function<bool(const std::string&)>& has) {
        std::vector<std::string> out;
        std::set<std::string> seen;
        for (const Ask& a : asks) {
            if (has(a.name)) continue;
            const std::string line = "'" + a.name + "' asked for by " + a.by;
            if (seen.insert(line).second) out.push_back(line);
        }
        return out;
    }
    Content ReadContent() {
        Content c;
        c.game = install.path();
        c.Read();
        return c;
    }
};

}  // namespace

TEST_F(ContentWalkTest, TheHandTableStillMatchesTheFilesThatAskForItsNames) {
    ASSERT_FALSE(SourceDir().empty()) << "HALVORN_SOURCE_DIR is set by ctest";
    std::vector<std::string> stale;
    for (const HandName& h : kHandNames) {
        const fs::path file = SourceDir() / h.file;
        if (!fs::exists(file) || ReadText(file).find(std::string("\"") + h.name + "\"") == std::string::npos)
            stale.push_back(std::string(h.name) + " is no longer named in " + h.file);
    }
    EXPECT_TRUE(stale.empty()) << Report("kHandNames entries to update", stale);
    // The scan finds the calls it is meant to find; an empty result means the patterns no longer match the code.
    std::map<std::string, Asks> code = CodeAsks();
    for (const char* kind : {"pool", "key", "resource", "bundle"})
        EXPECT_GT(code[kind].size(), 3u) << "the walk finds hardly any " << kind << " names in the code";
}

TEST_F(ContentWalkTest, EveryNameTheCodeAndTheContentAskForIsInTheStagedGame) {
    ASSERT_FALSE(SourceDir().empty()) << "HALVORN_SOURCE_DIR is set by ctest";
    Content content = ReadContent();
    EXPECT_TRUE(content.broken.empty()) << Report("content that does not load", content.broken);

    std::map<std::string, Asks> asks = CodeAsks();
    for (auto& [kind, list] : content.asks) asks[kind].insert(asks[kind].end(), list.begin(), list.end());

    ASSERT_FALSE(content.poolKinds.empty()) << "packages/poolmanager.utility lists no pool kinds";
    EXPECT_TRUE(Lacking(asks["pool"], [&](const std::string& n) { return content.poolKinds.count(n) > 0; }).empty())
        << Report("pool kinds missing from content/bundles/poolmanager.utility",
                  Lacking(asks["pool"], [&](const std::string& n) { return content.poolKinds.count(n) > 0; }));

    auto hasBundle = [&](const std::string& n) { return content.bundles.count(n) > 0; };
    EXPECT_TRUE(Lacking(asks["bundle"], hasBundle).empty())
        << Report("bundles missing from build/game/packages", Lacking(asks["bundle"], hasBundle));

    const fs::path resources = install / "halvorn_Data" / "Resources";
    auto hasResource = [&](const std::string& n) {
        for (const char* ext : {".json", ".png", ".jpg", ".wav", ".txt", ".obj"})
            if (fs::is_regular_file(resources / (n + ext))) return true;
        return false;
    };
    // Paths built from a literal and a content name: each catalogue vehicle completes the vehicle prefixes.
    std::vector<std::string> unknownPrefixes;
    for (const Ask& a : asks["resource-prefix"]) {
        const ResourcePrefix* known = nullptr;
        for (const ResourcePrefix& p : kResourcePrefixes)
            if (a.name == p.prefix) known = &p;
        if (!known) {
            unknownPrefixes.push_back("'" + a.name + "' + ... asked for by " + a.by);
            continue;
        }
        for (const auto& [vehicle, listedIn] : content.catalogueVehicles)
            asks["resource"].push_back({a.name + vehicle, a.by + " for " + listedIn});
    }
    EXPECT_TRUE(unknownPrefixes.empty()) << Report("resource paths built from a name the walk cannot follow; add "
                                                   "them to kResourcePrefixes", unknownPrefixes);
    EXPECT_TRUE(Lacking(asks["resource"], hasResource).empty())
        << Report("built-in resources missing from halvorn_Data/Resources", Lacking(asks["resource"], hasResource));

    auto hasScene = [&](const std::string& n) { return content.scenes.count(n) > 0; };
    EXPECT_TRUE(Lacking(asks["scene"], hasScene).empty())
        << Report("built-in scenes missing from halvorn_Data/Scenes/SceneList.json", Lacking(asks["scene"], hasScene));

    for (const auto& [code, entries] : content.tables) {
        const auto& table = entries;  // clang 14 cannot capture a structured binding in a lambda
        auto hasKey = [&](const std::string& n) {
            std::string key = n;
            std::erase(key, ' ');  // the tables store keys without their spaces
            return table.count(key) > 0;
        };
        EXPECT_TRUE(Lacking(asks["key"], hasKey).empty())
            << Report("language keys missing from Localization/Lang_" + code + ".txt", Lacking(asks["key"], hasKey));
    }
    EXPECT_EQ(content.tables.size(), 4u);

    // English is the complete table; every other language has each of its keys.
    if (!content.tables.count("EN")) return;
    for (const auto& [code, table] : content.tables) {
        std::vector<std::string> untranslated;
        for (const auto& [key, text] : content.tables["EN"])
            if (!table.count(key)) untranslated.push_back("'" + key + "' (Lang_EN.txt has it)");
        std::sort(untranslated.begin(), untranslated.end());
        EXPECT_TRUE(untranslated.empty())
            << Report("keys missing from Localization/Lang_" + code + ".txt", untranslated);
    }
}

TEST_F(ContentWalkTest, TheFirstRunGiftFindsEachOfItsItemsInTheEquipmentCatalogue) {
    auto services = Engine::Resources::Load<Engine::EntityTemplate>("RuntimeSupport");
    ASSERT_TRUE(services);
    std::vector<std::string> catalogue;
    WalkNodes(services->root, "RuntimeSupport", [&](const Engine::ComponentData& c, const std::string&) {
        if (c.type != "EquipmentBuffManager" || !c.fields->contains("equipmentBuffDataList")) return;
        for (const auto& path : (*c.fields)["equipmentBuffDataList"]) catalogue.push_back(path.get<std::string>());
    });
    ASSERT_FALSE(catalogue.empty()) << "RuntimeSupport's EquipmentBuffManager lists no equipment";
    auto* manager = Engine::Entity::Create("EquipmentBuffManager")->AddComponent<EquipmentBuffManager>();
    std::set<std::string> buffNames;
    for (const std::string& path : catalogue) {
        auto item = Engine::Resources::Load<EquipmentBuffData>(path);
        ASSERT_TRUE(item) << path;
        // Names are compared with blanks and '-' alike, so "Tool Box" and "Tool-Box" would be one name.
        std::string key = item->buffName;
        std::replace(key.begin(), key.end(), ' ', '-');
        EXPECT_TRUE(buffNames.insert(key).second) << "two items are called " << item->buffName;
        manager->equipmentBuffDataList.push_back(item);
    }
    for (const char* gift : AchievementManager::DefaultEquipment) {
        auto found = manager->GetEquipmentByName(gift);
        EXPECT_TRUE(found) << "the first-run gift '" << gift << "' (foundation/stores/AchievementManager.h) is not in "
                           << "RuntimeSupport's equipment catalogue";
        if (found) {
            EXPECT_TRUE(found->buffImg && found->buffImg->texture) << gift << " has no picture";
            // The stored piece and the shop's name for the item (its buffName) are the same equipment.
            EXPECT_TRUE(EquipmentStorageData{gift}.IsEquipment(found->buffName)) << gift;
            EXPECT_EQ(manager->GetEquipmentByName(found->buffName), found) << gift;
        }
    }
}
