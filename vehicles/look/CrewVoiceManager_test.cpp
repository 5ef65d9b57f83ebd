// Crew voices on the sample voice bundle: which bundle a nation loads, the lines registered with the battle's
// pool (and reused by a later life), the two-second spacing, and a missing bundle keeping the crew silent.
#include "vehicles/look/CrewVoiceManager.h"

#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/pool/PoolManager.h"
#include "testing/foundation/AssetQueueTestFixture.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Type = CrewVoiceManager::CrewVoiceType;

namespace {

// HALVORN_SOURCE_DIR wins when it is set. Otherwise the root is derived from this source's own
// path: the first parent_path() drops the file name and leaves vehicles/look, the second leaves
// vehicles and the third leaves the root. A file moved to another depth needs a different number
// of steps.
fs::path SourceDir() {
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The pool's caches and the crew's line lists are static and outlive a test's scene, so both
// classes are reset before and after each test. The manager component is made fresh for each test
// and reached through a plain pointer.
struct CrewVoiceTest : AssetQueueTestFixture {
    CrewVoiceManager* voices = nullptr;

    void SetUp() override {
        AssetQueueTestFixture::SetUp();
        PoolManager::ResetStatics();
        CrewVoiceManager::ResetStatics();
        Engine::Time::SetTimeScale(1.0f);
        // Type names are registered before a test loads a bundle, so CrewVoiceData can be found by
        // name when the voice data is read.
        Engine::RegisterEngineTypes();
        RegisterLookTypes();
        voices = Engine::Entity::Create("CrewVoiceManager")->AddComponent<CrewVoiceManager>();
    }
    void TearDown() override {
        AssetQueueTestFixture::TearDown();
        PoolManager::ResetStatics();
        CrewVoiceManager::ResetStatics();
    }

    // The sample UK voices in the install's bundle folder, with the manifest, and the queue running.
    void InstallVoices(bool withUk = true) {
        // The ASSERT macros need a function returning void, and a failure ends this helper alone,
        // not the test that called it.
        if (withUk) {
            ASSERT_TRUE(Engine::BundlePacker::Pack((SourceDir() / "content/bundles/uk.voice").string(),
                                                   (packages() / "uk.voice").string()));
        }
        // The manifest is written once the bundle lies in the folder passed as the second
        // argument, and before the loader starts.
        ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string()));
        Engine::Entity::Create("AssetLoader")->AddComponent<AssetLoader>()->Init();
        RunUntilIdle();
    }
    // The battle's pool, without kinds of its own.
    static PoolManager* NewPool() {
        auto* pool = Engine::Entity::Create("PoolManager")->AddComponent<PoolManager>();
        pool->Init();
        return pool;
    }
    // Looks a pool kind up by its spawn name and returns null when there is none. The shared
    // pointer keeps the cache valid for the caller even if the static list changes meanwhile.
    static std::shared_ptr<PoolManager::Cache> Kind(const std::string& name) {
        for (const auto& c : PoolManager::caches)
            if (c->spawnRes.spawnName == name) return c;
        return nullptr;
    }
    // Counts the instances of a kind that are in use, meaning those not marked free. An unknown
    // name also gives 0, so a test expecting 1 or 2 proves that the kind exists as well.
    static int Out(const std::string& name) {
        int n = 0;
        if (auto c = Kind(name))
            for (const auto& e : c->instanceDic) n += e.free ? 0 : 1;
        return n;
    }
    // Templates the manager made: inactive sources directly under the pool.
    static int Templates(PoolManager* pool) {
        int n = 0;
        for (int i = 0; i < pool->transform().childCount(); ++i) {
            Engine::Entity* e = pool->transform().GetChild(i)->entity();
            if (!e->activeSelf() && e->GetComponent<Engine::AudioSource>() && !e->isDestroying()) {
                // Pooled instances may also be inactive audio sources under the pool. An entity
                // listed in some cache's instanceDic is therefore left out, and just the sources
                // that serve as originals are counted.
                bool instance = false;
                for (const auto& c : PoolManager::caches)
                    for (const auto& entry : c->instanceDic) instance |= entry.instance.get() == e;
                n += instance ? 0 : 1;
            }
        }
        return n;
    }
    // Steps game time in frames of 0.05 s, so 1.5 s takes about 30 frames. The margin of 1e-6
    // keeps a rounding error in the summed steps from costing one more frame. A time already
    // reached runs no frame at all.
    static void RunUntilTime(double t) {
        while (Engine::Time::timeAsDouble() < t - 1e-6) Engine::Runtime::Frame(1.0f / 20.0f);
    }
};

}  // namespace

// Checks the request side alone: no bundle is installed and no frame is run, so what Initialize
// queues is still there to be read. US, FR, CZ and SW have no bundle of their own in the table and
// share uk.voice.
TEST_F(CrewVoiceTest, EachNationAsksForItsVoiceBundleAndTheOthersForTheUkOne) {
    struct Case {
        NationType nation;
        const char* bundle;
    } cases[] = {
        {NationType::CN, "cn.voice"}, {NationType::RU, "ru.voice"}, {NationType::GER, "ger.voice"},
        {NationType::US, "uk.voice"}, {NationType::UK, "uk.voice"}, {NationType::JP, "jp.voice"},
        {NationType::FR, "uk.voice"}, {NationType::CZ, "uk.voice"}, {NationType::SW, "uk.voice"},
    };
    for (const Case& c : cases) {
        // One manager is used for the whole table, so each call must also replace the bundle name
        // remembered from the nation before it.
        voices->Initialize(c.nation, {});
        EXPECT_EQ(voices->previousVoiceDataAB, c.bundle) << CrewVoiceManager::NationName(c.nation);
        ASSERT_FALSE(AssetBundleManager::assetTaskQueue.empty());
        EXPECT_EQ(AssetBundleManager::assetTaskQueue.back().GetABName(), c.bundle);
    }
    // A value that is no nation asks for nothing and says so.
    TestSupport::LogCapture log;
    // The loop ended with SW, which left uk.voice as the remembered bundle. The unknown nation
    // must change neither that name nor the length of the queue.
    const std::size_t queued = AssetBundleManager::assetTaskQueue.size();
    voices->Initialize(static_cast<NationType>(42), {});
    EXPECT_EQ(AssetBundleManager::assetTaskQueue.size(), queued);
    EXPECT_EQ(voices->previousVoiceDataAB, "uk.voice");
    EXPECT_TRUE(log.Contains("nation 42 is not one the game knows"));
}

// Follows one load from request to pool: the callback runs once, the name lists are filled, and
// each listed line becomes a pool kind with an inactive template and two instances.
TEST_F(CrewVoiceTest, AFrenchVehicleLoadsTheUkVoicesAndRegistersEveryLineWithThePool) {
    InstallVoices();
    PoolManager* pool = NewPool();
    int finished = 0;
    voices->Initialize(NationType::FR, [&] { ++finished; });
    RunUntilIdle();

    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(AssetBundleManager::LoadedAssets.count("uk.voice"));
    // The names end in UK although the vehicle is French, because they follow the voices that were
    // loaded and not the nation that was asked for.
    EXPECT_EQ(CrewVoiceManager::ArmorRicochet,
              (std::vector<std::string>{"Ricochet1ArmorRicochetUK", "Ricochet2ArmorRicochetUK"}));
    EXPECT_EQ(CrewVoiceManager::EnemyKilled, std::vector<std::string>{"EnemyKilled1EnemyKilledUK"});
    EXPECT_EQ(CrewVoiceManager::StartBattle, std::vector<std::string>{"StartBattle1StartBattleUK"});
    EXPECT_EQ(CrewVoiceManager::VehicleDestroyed, std::vector<std::string>{"VehicleDestroyed1VehicleDestroyedUK"});
    EXPECT_EQ(CrewVoiceManager::ArmorPierced, std::vector<std::string>{"ArmorPierced1ArmorPiercedUK"});
    EXPECT_EQ(CrewVoiceManager::ArmorNotPierced,
              (std::vector<std::string>{"ArmorNotPierced1ArmorNotPiercedUK", "ArmorNotPierced2ArmorNotPiercedUK"}));

    // Registered in the order not pierced, pierced, ricochet, killed, start, destroyed.
    ASSERT_EQ(PoolManager::caches.size(), 8u);
    EXPECT_EQ(PoolManager::caches.front()->spawnRes.spawnName, "ArmorNotPierced1ArmorNotPiercedUK");
    EXPECT_EQ(PoolManager::caches.back()->spawnRes.spawnName, "VehicleDestroyed1VehicleDestroyedUK");
    for (const auto& c : PoolManager::caches) {
        SCOPED_TRACE(c->spawnRes.spawnName);
        EXPECT_EQ(c->spawnRes.instanceCount, 2);
        EXPECT_FLOAT_EQ(c->spawnRes.lifeTime, 4.0f);
        EXPECT_FALSE(c->spawnRes.isBuff);
        // The template is checked for null before use, since the expectations below read through
        // it. A failed ASSERT here ends the test at the first bad kind, which SCOPED_TRACE names.
        Engine::Entity* source = c->spawnRes.spawnEntity.get();
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->activeSelf()) << "a template does not play by itself";
        auto* audio = source->GetComponent<Engine::AudioSource>();
        ASSERT_TRUE(audio);
        ASSERT_TRUE(audio->clip);
        EXPECT_EQ(source->name, audio->clip->name);
        EXPECT_FLOAT_EQ(audio->volume, 0.5f);
        EXPECT_EQ(c->instanceDic.size(), 2u) << "made at the end of the frame of registration";
    }
    // One template for each kind. The 16 pooled instances, 8 kinds with 2 each, are not part of
    // this number.
    EXPECT_EQ(Templates(pool), 8);
}

// Three calls are placed at 0, 1.5 and 2.1 seconds after t0, and the number of instances in use
// shows which of them played.
TEST_F(CrewVoiceTest, LinesAreAtLeastTwoSecondsOfGameTimeApart) {
    InstallVoices();
    NewPool();
    voices->Initialize(NationType::UK, {});
    RunUntilIdle();
    const std::string line = CrewVoiceManager::StartBattle.at(0);

    // lastTimePlay is 0 after the reset, so a call made in the first two seconds of game time
    // could be refused. Starting three seconds on rules that out for the first line.
    const double t0 = Engine::Time::timeAsDouble() + 3.0;
    RunUntilTime(t0);
    CrewVoiceManager::PlayVoice(Type::StartBattle);
    EXPECT_EQ(Out(line), 1);
    const float first = CrewVoiceManager::lastTimePlay;

    RunUntilTime(t0 + 1.5);
    CrewVoiceManager::PlayVoice(Type::StartBattle);
    EXPECT_EQ(Out(line), 1) << "1.5 s after the first: nothing";
    EXPECT_FLOAT_EQ(CrewVoiceManager::lastTimePlay, first) << "a refused line does not restart the wait";

    // Had the refused call at 1.5 s restarted the wait, just 0.6 s would have passed by now and
    // this line would be refused too. The extra 0.1 s keeps the check clear of the limit by two
    // frames.
    RunUntilTime(t0 + 2.1);
    CrewVoiceManager::PlayVoice(Type::StartBattle);
    // The first instance is still counted because its life time of 4 s has not run out, even
    // though its sound has ended. Both instances of the kind are now in use.
    EXPECT_EQ(Out(line), 2) << "2.1 s after the first: it plays";

    // The line is heard: an active source at the world origin playing its clip (the first, 0.2 s long, is over).
    auto cache = Kind(line);
    ASSERT_TRUE(cache);
    int playing = 0;
    for (const auto& e : cache->instanceDic) {
        ASSERT_TRUE(e.instance);
        EXPECT_TRUE(e.instance->activeSelf());
        EXPECT_EQ(e.instance->transform().position(), Engine::Vector3(0.0f));
        auto* audio = e.instance->GetComponent<Engine::AudioSource>();
        ASSERT_TRUE(audio);
        // The instance shares the template's clip, so the comparison is for the same clip and not
        // for an equal name.
        EXPECT_EQ(audio->clip, cache->spawnRes.spawnEntity->GetComponent<Engine::AudioSource>()->clip);
        playing += audio->isPlaying() ? 1 : 0;
    }
    // Both sources are active but one of them has finished its clip, so being active and being
    // audible are counted apart.
    EXPECT_EQ(playing, 1);

    // Not a kind: nothing, and the wait is left alone.
    RunUntilTime(t0 + 5.0);
    // The last line played at about t0 + 2.1, so 2.9 s have passed and the spacing would allow
    // another. The invalid kind is then the one reason left for nothing to happen.
    const float before = CrewVoiceManager::lastTimePlay;
    CrewVoiceManager::PlayVoice(static_cast<Type>(17));
    EXPECT_FLOAT_EQ(CrewVoiceManager::lastTimePlay, before);
}

// Plays the line from inside the finish callback, the earliest moment a caller can know that the
// voices are in. It works only if the pool has its instances by then, not a frame later.
TEST_F(CrewVoiceTest, TheBattleStartLinePlayedWhenTheVoicesAreInIsHeard) {
    InstallVoices();
    NewPool();
    // Moves game time past the two-second spacing before loading, so that the line in the callback
    // is not refused for coming too early.
    RunUntilTime(Engine::Time::timeAsDouble() + 3.0);
    int finished = 0;
    voices->Initialize(NationType::UK, [&] {
        ++finished;
        CrewVoiceManager::PlayVoice(Type::StartBattle);
    });
    RunUntilIdle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Out(CrewVoiceManager::StartBattle.at(0)), 1) << "the pool had its instances ready";
}

// Covers both ways of loading the same voices twice: with the pool still there, where the kinds
// are reused, and with a new pool, where they must be registered again.
TEST_F(CrewVoiceTest, ANewLifeReusesTheLinesOfThePoolAndANewBattleRegistersThemAgain) {
    InstallVoices();
    PoolManager* pool = NewPool();
    voices->Initialize(NationType::UK, {});
    RunUntilIdle();
    ASSERT_EQ(PoolManager::caches.size(), 8u);

    // A new life in the same battle, with a US vehicle (the same UK crew).
    TestSupport::LogCapture log;
    int finished = 0;
    // US maps to uk.voice as well, so this asks for the bundle that is already in use. The
    // callback must still run, or a second life would get no signal that its voices are ready.
    voices->Initialize(NationType::US, [&] { ++finished; });
    RunUntilIdle();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(log.Contains("Duplicate key naming!"));
    EXPECT_EQ(PoolManager::caches.size(), 8u);
    EXPECT_EQ(Templates(pool), 8) << "no second set of templates";
    // The lists are rebuilt and not appended to: two ricochet lines stay two and do not become
    // four.
    EXPECT_EQ(CrewVoiceManager::ArmorRicochet.size(), 2u);

    // The next battle has a new pool: the lines are registered with it.
    Engine::Destroy(pool->entity());
    // A frame is run so that the old pool is gone before the next is made. The assertion after
    // NewPool() then shows that no kind was carried over in the static list.
    Engine::Runtime::Frame(1.0f / 60.0f);
    PoolManager* next = NewPool();
    ASSERT_TRUE(PoolManager::caches.empty());
    voices->Initialize(NationType::UK, {});
    RunUntilIdle();
    EXPECT_EQ(PoolManager::caches.size(), 8u);
    EXPECT_EQ(Templates(next), 8);
    EXPECT_FALSE(log.Contains("Duplicate key naming!"));
}

// Changes from an installed nation to one without a bundle. The old lines must disappear at that
// point, or a Russian crew would go on speaking with the UK voices.
TEST_F(CrewVoiceTest, AnotherNationUnloadsTheFirstVoicesAndAMissingBundleLeavesTheCrewSilent) {
    InstallVoices();  // only the UK voices are installed
    NewPool();
    voices->Initialize(NationType::UK, {});
    RunUntilIdle();
    ASSERT_TRUE(AssetBundleManager::LoadedAssets.count("uk.voice"));
    // This shared pointer keeps the bundle object alive after it leaves LoadedAssets, so its
    // unloaded state can still be asked for below.
    std::shared_ptr<Engine::AssetBundle> uk = AssetBundleManager::LoadedAssets["uk.voice"];
    ASSERT_TRUE(uk);
    auto clip = PoolManager::caches.front()->spawnRes.spawnEntity->GetComponent<Engine::AudioSource>()->clip;

    int finished = 0;
    voices->Initialize(NationType::RU, [&] { ++finished; });
    // No frame has run since Initialize, so the unloading happens inside that call and not when
    // the queue reaches the new request.
    EXPECT_FALSE(AssetBundleManager::LoadedAssets.count("uk.voice")) << "unloaded before the new request";
    EXPECT_TRUE(uk->isUnloaded());
    EXPECT_TRUE(clip->IsAlive()) << "clips already handed out stay";
    // The remembered name changes at the request, before it is known whether the bundle loads.
    EXPECT_EQ(voices->previousVoiceDataAB, "ru.voice");

    TestSupport::LogCapture log;
    RunUntilIdle();
    EXPECT_EQ(finished, 0) << "no voices: no battle-start line";
    // All six kinds are checked, since each has a list of its own that still held UK lines until
    // this change.
    for (Type t : {Type::ArmorRicochet, Type::EnemyKilled, Type::StartBattle, Type::VehicleDestroyed,
                   Type::ArmorPierced, Type::ArmorNotPierced})
        EXPECT_TRUE(CrewVoiceManager::NamesOf(t)->empty()) << CrewVoiceManager::VoiceTypeName(t);
    EXPECT_TRUE(log.Contains("ru.voice did not load"));

    // With three more seconds gone the spacing cannot be what stops the line, so the silence comes
    // from the empty lists.
    RunUntilTime(Engine::Time::timeAsDouble() + 3.0);
    CrewVoiceManager::PlayVoice(Type::StartBattle);
    // No line was played earlier in this test, so the value is still the 0 set by the reset.
    EXPECT_FLOAT_EQ(CrewVoiceManager::lastTimePlay, 0.0f) << "silent";
    EXPECT_FALSE(log.Contains("Missing Resources"));
}

// NewPool() is not called here, so there is nothing to register with. Loading still succeeds: the
// names are listed and the callback runs once.
TEST_F(CrewVoiceTest, WithoutAPoolTheLinesAreListedButNothingIsMade) {
    InstallVoices();
    int finished = 0;
    voices->Initialize(NationType::UK, [&] { ++finished; });
    RunUntilIdle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CrewVoiceManager::StartBattle.size(), 1u);
    EXPECT_TRUE(PoolManager::caches.empty());
    // Searches the scene and not a pool's children, because a template made without a pool would
    // have no such parent.
    EXPECT_EQ(Engine::Entity::FindObjectsOfType<Engine::AudioSource>(true).size(), 0u);
}
