// The battle music's play and stop rules: a track on damage, no restart while one plays, a kill's quiet latch,
// and nothing at all with music switched off.
#include "foundation/music/BattleBackGroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/music/BattleBackGroundMusicData.h"
#include "foundation/settings/uGUI_QualitySetting.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Checks the battle music by running engine frames over silent generated tracks. The fixture puts
// an audio source and the music component on one entity, runs a frame so that Start is called,
// then sets musicData itself instead of waiting for the bundle. The tests issue play and stop
// requests and read the source's state and the isStop latch. Settings, bundle statics and engine
// runtime are shared, so they are reset around each test.
std::shared_ptr<Engine::AudioClip> Track(float seconds) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->channels = 1;
    clip->frequency = 1000;
    clip->samples = static_cast<int>(seconds * 1000);
    clip->data.assign(static_cast<std::size_t>(clip->samples), 0.0f);
    return clip;
}

struct MusicTest : ::testing::Test {
    BattleBackGroundMusic* music = nullptr;
    Engine::AudioSource* source = nullptr;
    std::shared_ptr<BattleBackGroundMusicData> data = std::make_shared<BattleBackGroundMusicData>();

    void SetUp() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        uGUI_QualitySetting::graphic.isPlayBGM = true;
        // A fixed seed makes the track picks repeatable.
        Engine::Random::InitState(7);
        Engine::Entity* e = Engine::Entity::Create("BattleBackGroundMusic");
        source = e->AddComponent<Engine::AudioSource>();
        // With this off, a playing source can only be the work of PlayFightBGM.
        source->playOnAwake = false;
        music = e->AddComponent<BattleBackGroundMusic>();
        // Start looks up the audio source, so both components must be in place before this frame.
        Engine::Runtime::Frame(1.0f / 60.0f);
        data->musics = {Track(30.0f), Track(30.0f), Track(30.0f)};
        music->musicData = data;  // as the bundle "fight" ("bgm") delivers it
    }
    void TearDown() override {
        uGUI_QualitySetting::graphic.isPlayBGM = true;
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
    }
    // Steps in sixtieths of a second, so Run(1.0f) is about 60 frames.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) Engine::Runtime::Frame(1.0f / 60.0f);
    }
};

}  // namespace

TEST_F(MusicTest, StartsAsAServiceAndAsksForItsBundle) {
    EXPECT_EQ(BattleBackGroundMusic::Instance, music);
    EXPECT_EQ(music->audioSource.get(), source);
    // The request is still queued after the first frame, so nothing has been delivered over the
    // fixture's data.
    ASSERT_EQ(AssetBundleManager::assetTaskQueue.size(), 1u);
}

TEST_F(MusicTest, DamageStartsARandomTrackAndMoreDamageDoesNotRestartIt) {
    music->PlayFightBGM();
    ASSERT_TRUE(source->isPlaying());
    EXPECT_NE(std::find(data->musics.begin(), data->musics.end(), source->clip), data->musics.end());
    Run(1.0f);
    // The position is kept as well as the clip, because a restart could pick the same track by
    // chance; only a time that fell back would show it.
    const float at = source->time();
    const auto clip = source->clip;
    music->PlayFightBGM();
    EXPECT_EQ(source->clip, clip);
    EXPECT_GE(source->time(), at) << "not started again";
}

TEST_F(MusicTest, AfterAKillTheNextDamageOnlyReArmsAndTheOneAfterPlays) {
    music->PlayFightBGM();
    music->StopFightBGM();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(music->isStop);

    music->PlayFightBGM();
    EXPECT_FALSE(source->isPlaying()) << "a moment of quiet after the kill";
    EXPECT_FALSE(music->isStop);

    music->PlayFightBGM();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicTest, ATrackThatEndedMakesWayForANewOne) {
    // Half a second is 500 samples, so the track ends well inside the one-second run.
    data->musics = {Track(0.5f)};
    music->PlayFightBGM();
    Run(1.0f);
    ASSERT_FALSE(source->isPlaying());
    music->PlayFightBGM();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicTest, WithMusicOffNothingPlaysAndTheLatchStaysAsItWas) {
    uGUI_QualitySetting::graphic.isPlayBGM = false;
    music->PlayFightBGM();
    EXPECT_FALSE(source->isPlaying());
    // Stopping does not look at the setting, so the latch is set even with music off.
    music->StopFightBGM();
    EXPECT_TRUE(music->isStop);
    music->PlayFightBGM();
    // Two requests, because with music on the first would clear the latch and the second would
    // start a track.
    music->PlayFightBGM();
    EXPECT_TRUE(music->isStop);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MusicTest, WithoutTracksDamageIsQuiet) {
    music->musicData = nullptr;
    music->PlayFightBGM();
    EXPECT_FALSE(source->isPlaying());
    music->musicData = std::make_shared<BattleBackGroundMusicData>();  // a data asset that lists none
    music->PlayFightBGM();
    // The list is not empty, so the pick goes ahead, lands on index 0 and meets the null clip
    // check.
    music->musicData->musics = {nullptr};  // a name the content got wrong
    music->PlayFightBGM();
    // Covers both the empty list and the null track, since nothing stops the source in between.
    EXPECT_FALSE(source->isPlaying());
}
