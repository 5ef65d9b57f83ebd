// The shot sound: nothing without a listener, the flat near clip within 20 m, the 3-D far clip beyond.
#include "vehicles/ballistics/BulletSound.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

// Plays one sound asset with no listener, then at x = 5 and at x = 100, and finds each result by
// the entity name "Sound". The listener reference is static and shared by all tests in the
// program, so it is cleared together with the runtime at both ends.
TEST(BulletSoundTest, NearAndFarShots) {
    Engine::Runtime::Reset();
    BulletSound::listener.reset();
    BulletSound sound;
    sound.playSound({5, 0, 0});
    EXPECT_FALSE(Engine::Entity::FindByName("Sound")) << "no listener, no sound";

    Engine::Entity::Create("Camera")->AddComponent<Engine::AudioListener>();
    sound.playSound({5, 0, 0});
    Engine::Entity* near = Engine::Entity::FindByName("Sound");
    ASSERT_TRUE(near);
    auto* source = near->GetComponent<Engine::AudioSource>();
    EXPECT_EQ(source->spatialBlend, 0.0f);
    EXPECT_GE(source->pitch, 0.8f);
    EXPECT_LE(source->pitch, 1.2f);
    // Removed at once, because the next lookup uses the same name and could otherwise return the
    // near shot's entity.
    Engine::DestroyImmediate(near);

    sound.playSound({100, 0, 0});
    Engine::Entity* far = Engine::Entity::FindByName("Sound");
    ASSERT_TRUE(far);
    source = far->GetComponent<Engine::AudioSource>();
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_EQ(source->minDistance, 15.0f);
    EXPECT_EQ(source->maxDistance, 200.0f);
    // Runs just past the 5 s limit, about 102 steps of 0.05 s.
    Engine::Runtime::RunSeconds(5.1f, 0.05f);
    EXPECT_FALSE(Engine::Entity::FindByName("Sound")) << "gone after 5 s";
    Engine::Runtime::Reset();
    BulletSound::listener.reset();
}
