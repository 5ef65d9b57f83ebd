// The battle music's tracks arrive from the sample content's bundle during start-up and play on demand.
#include "tests/scenario/GameFixture.h"

#include "engine/audio/AudioSource.h"
#include "foundation/music/BattleBackGroundMusic.h"
#include "foundation/music/BattleBackGroundMusicData.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {
struct BattleMusicTest : TestSupport::GameFixture {};
}  // namespace

TEST_F(BattleMusicTest, TheTracksLoadWithTheServiceSetAndStartPauseAndResume) {
    OpenFirstScene();
    ASSERT_TRUE(ReachStartButtons(10.0f));
    BattleBackGroundMusic* music = BattleBackGroundMusic::Instance;
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(RunUntil([&] { return music->musicData != nullptr; }, 5.0f));
    ASSERT_EQ(music->musicData->musics.size(), 2u);
    for (const auto& clip : music->musicData->musics) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 5.0f);
    }

    music->PlayFightBGM();  // the player hits something
    EXPECT_TRUE(music->audioSource->isPlaying());
    music->StopFightBGM();  // the kill effect
    music->PlayFightBGM();
    EXPECT_FALSE(music->audioSource->isPlaying());
    music->PlayFightBGM();
    EXPECT_TRUE(music->audioSource->isPlaying());
}
