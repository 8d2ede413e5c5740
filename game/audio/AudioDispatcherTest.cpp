#include "game/audio/AudioDispatcher.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/ui/Settings.h"

namespace {

TEST(AudioDispatcherTest, AClipPlaysOnceAtThePointFollowingItsParentAndItsSourceGoesWhenItEnds) {
    engine::testing::TestEngine t;
    EXPECT_EQ(AudioDispatcher::PlayClipAtPosition(nullptr, engine::Vector3()), nullptr);
    engine::AudioClip clip("Blast");
    clip.SetLength(2);
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    ship->transform()->SetPosition(engine::Vector3(0, 0, 10));

    engine::AudioSource* source =
        AudioDispatcher::PlayClipAtPosition(&clip, engine::Vector3(0, 0, 12), ship->transform());
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_EQ(source->volume(), Settings::SoundVolume());
    EXPECT_EQ(source->transform()->position(), engine::Vector3(0, 0, 12));
    ship->transform()->SetPosition(engine::Vector3(0, 0, 20));
    EXPECT_EQ(source->transform()->position(), engine::Vector3(0, 0, 22));
    ASSERT_FALSE(engine::AudioRecord::Events().empty());
    EXPECT_EQ(engine::AudioRecord::Events().back().clip, "Blast");

    t.TickSeconds(2.5);
    EXPECT_TRUE(ship->GetComponentsInChildren<engine::AudioSource>().empty());
}

}  // namespace
