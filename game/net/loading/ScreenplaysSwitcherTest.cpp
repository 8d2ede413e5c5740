/*
 * Runs a slideshow switcher and its music object in a test engine with a fixed time step, and
 * checks which pictures are shown, which clip plays and how loud it is. The fixture builds a
 * switcher from a list of pictures, and small readers turn its state into names to compare. The
 * slideshow operations are static, so a test makes its switcher first and then calls them. Picture
 * changes are checked straight after a call, while fades and the removal of objects need ticks.
 * The derived fixture turns the title flag on for the tests that need a running slideshow.
 */
#include "game/net/loading/ScreenplaysSwitcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/data/ProfileInfo.h"
#include "game/net/loading/ScreenplaysAudio.h"

namespace {

using engine::GameObject;

struct Picture {
    std::string name;
    bool isVip = false;
    // Delay() reports this value while the picture is the current one.
    int32_t time = 0;
};

// A slideshow of pictures named after their clips, stepped at 50 frames a second as its fades assume.
class ScreenplaysSwitcherTest : public ::testing::Test {
protected:
    ScreenplaysSwitcher* MakeSwitcher(const std::vector<Picture>& pictures, bool loop = false) {
        GameObject* object = GameObject::Create("Screenplays");
        // Inactive until the loop flag and the whole list are set, so the component does not start
        // on half-filled fields.
        object->SetActive(false);
        auto* switcher = object->AddComponent<ScreenplaysSwitcher>();
        switcher->isLoop = loop;
        for (const Picture& picture : pictures) {
            GameObject* shown = GameObject::Create(picture.name, object->transform());
            // Pictures start hidden, so whatever Shown() reports was activated by the switcher.
            shown->SetActive(false);
            clips.push_back(std::make_unique<engine::AudioClip>(picture.name));
            // Longer than the few simulated seconds a test runs, so a clip that stops was stopped
            // and did not run out.
            clips.back()->SetLength(30.0F);
            switcher->Screenplays.push_back({shown, picture.isVip, picture.time, clips.back().get()});
        }
        object->SetActive(true);
        // A second switcher is gone after the tick: hand back null rather than a dangling pointer.
        engine::Ref<ScreenplaysSwitcher> made(switcher);
        engine.Tick();
        return made.get();
    }
    // Collects the names in list order from each picture's own active flag, so two pictures left
    // on together would show up as two names.
    static std::vector<std::string> Shown(const ScreenplaysSwitcher* switcher) {
        std::vector<std::string> names;
        for (const Screenplay& screenplay : switcher->Screenplays)
            if (screenplay.gameObject->activeSelf())
                names.push_back(screenplay.gameObject->name());
        return names;
    }
    // Null when the switcher has no music object, as happens while the title flag is off.
    static ScreenplaysAudio* Music(const ScreenplaysSwitcher* switcher) {
        GameObject* music = switcher->ScreenplaysAudioGO();
        return music ? music->GetComponent<ScreenplaysAudio>() : nullptr;
    }
    // Gives a name only while the current source is really playing, so comparing with a clip name
    // checks both the choice of source and its playback.
    static std::string Playing(const ScreenplaysAudio* audio) {
        const engine::AudioSource* current = audio->CurrentAS();
        return current && current->isPlaying() ? current->clip()->name() : "";
    }

    // A tick is 0.02 seconds, so 50 ticks make one second; the tick counts in the tests rest on
    // this.
    engine::testing::TestEngine engine{0.02};
    // Owns the clips, to which the pictures hold plain pointers. The vector may grow without
    // moving the clips themselves.
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    // The times differ so that Delay() tells which picture is current.
    const std::vector<Picture> three{{"Harbour", false, 4}, {"Storm", false, 5}, {"Fleet", false, 6}};
};

class SlideshowTitleTest : public ScreenplaysSwitcherTest {
protected:
    // Set in the constructor, so the flag is already on when a test makes its first switcher.
    SlideshowTitleTest() { ScreenplaysSwitcher::slideshowTitle = true; }
};

TEST_F(ScreenplaysSwitcherTest, ThisTitleHasNoSlideshowAndEveryOperationDoesNothing) {
    EXPECT_FALSE(ScreenplaysSwitcher::slideshowTitle);
    ScreenplaysSwitcher* switcher = MakeSwitcher(three);
    EXPECT_EQ(ScreenplaysSwitcher::Instance(), nullptr);
    EXPECT_EQ(switcher->ScreenplaysAudioGO(), nullptr);
    ScreenplaysSwitcher::SwitchScreenplay();
    ScreenplaysSwitcher::End();
    ScreenplaysSwitcher::ScreenplaysOff();
    // Gives anything the three calls might have put off a frame in which to show.
    engine.Tick();
    EXPECT_EQ(ScreenplaysSwitcher::CountSp(), 0);
    EXPECT_EQ(ScreenplaysSwitcher::Delay(), 0);
    EXPECT_TRUE(Shown(switcher).empty());
    EXPECT_TRUE(switcher->gameObject()->activeSelf());
}

TEST_F(SlideshowTitleTest, WithoutLoopTheLastPictureStaysAfterItsStepAndTheIndexEnds) {
    ScreenplaysSwitcher* switcher = MakeSwitcher(three);
    ASSERT_EQ(ScreenplaysSwitcher::Instance(), switcher);
    ScreenplaysAudio* music = Music(switcher);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(ScreenplaysSwitcher::CountSp(), 3);
    const std::vector<std::string> names{"Harbour", "Storm", "Fleet"};
    // No tick between the steps: picture, clip and delay must all have changed by the time
    // SwitchScreenplay returns. The third call steps past Fleet, which gives the end state checked
    // below the loop.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(switcher), std::vector<std::string>{names[i]});
        EXPECT_EQ(Playing(music), names[i]);
        EXPECT_EQ(ScreenplaysSwitcher::Delay(), three[i].time);
        ScreenplaysSwitcher::SwitchScreenplay();
    }
    EXPECT_EQ(switcher->IndexCurrentSp(), -1);
    EXPECT_EQ(Shown(switcher), std::vector<std::string>{"Fleet"});
    EXPECT_EQ(Playing(music), "Fleet");
    EXPECT_EQ(ScreenplaysSwitcher::Delay(), 0);
}

TEST_F(SlideshowTitleTest, WithLoopTheFirstPictureFollowsTheLastWithItsMusicAtFullVolume) {
    ScreenplaysSwitcher* switcher = MakeSwitcher(three, true);
    ScreenplaysAudio* music = Music(switcher);
    for (int i = 0; i < 3; ++i) {
        ScreenplaysSwitcher::SwitchScreenplay();
        // 60 ticks are 1.2 seconds, longer than the one-second fade, so each fade is over before
        // the next switch.
        engine.Tick(60);
    }
    EXPECT_EQ(switcher->IndexCurrentSp(), 0);
    EXPECT_EQ(Shown(switcher), std::vector<std::string>{"Harbour"});
    EXPECT_EQ(Playing(music), "Harbour");
    EXPECT_FLOAT_EQ(music->CurrentAS()->volume(), 1.0F) << "faded out once, heard again";
}

TEST_F(SlideshowTitleTest, APictureThatFollowsItselfKeepsItsMusicPlaying) {
    ScreenplaysSwitcher* switcher = MakeSwitcher({{"Harbour", false, 4}}, true);
    ScreenplaysAudio* music = Music(switcher);
    ScreenplaysSwitcher::SwitchScreenplay();
    // Checked before any tick: no fade may begin, because the source to fade out would be the one
    // that has to go on playing.
    EXPECT_EQ(music->State(), StateScreenplaysAudio::None);
    engine.Tick(60);
    EXPECT_EQ(Playing(music), "Harbour");
    EXPECT_FLOAT_EQ(music->CurrentAS()->volume(), 1.0F);
}

TEST_F(SlideshowTitleTest, APlayerWhoIsNotVipNeitherSeesNorHearsVipPictures) {
    const std::vector<Picture> pictures{{"Harbour", false, 4}, {"Premium", true, 9}, {"Fleet", false, 6}};
    for (const bool vip : {false, true}) {
        // Set before the switcher is made, so the count, the pictures and the audio sources all
        // follow this status.
        ProfileInfo::SetIsPlayerVIP(vip);
        ScreenplaysSwitcher* switcher = MakeSwitcher(pictures);
        ScreenplaysAudio* music = Music(switcher);
        std::vector<std::string> seen;
        std::vector<std::string> heard;
        // CountSp() is 2 for the ordinary player and 3 for the VIP. The picture is read before
        // each switch, so the step past the last one is made but not recorded.
        for (int i = 0; i < ScreenplaysSwitcher::CountSp(); ++i) {
            seen.push_back(Shown(switcher).front());
            heard.push_back(Playing(music));
            ScreenplaysSwitcher::SwitchScreenplay();
        }
        const std::vector<std::string> expected =
            vip ? std::vector<std::string>{"Harbour", "Premium", "Fleet"}
                : std::vector<std::string>{"Harbour", "Fleet"};
        EXPECT_EQ(seen, expected) << "vip " << vip;
        EXPECT_EQ(heard, expected) << "vip " << vip;
        EXPECT_EQ(music->AudioSources().size(), expected.size()) << "vip " << vip;
        // Destroyed at once, not at the end of a frame, so the next round's switcher does not meet
        // this one and remove itself as a second.
        GameObject::DestroyImmediate(music->gameObject());
        GameObject::DestroyImmediate(switcher->gameObject());
    }
}

TEST_F(SlideshowTitleTest, ASwitchFadesTheLastClipOutAndANewSwitchLeavesTheEarlierOneAsItWas) {
    ScreenplaysSwitcher* switcher = MakeSwitcher(three);
    ScreenplaysAudio* music = Music(switcher);
    // Held by pointer because LastAS() moves on with each switch; the sources stand in picture
    // order.
    engine::AudioSource* harbour = music->AudioSources()[0].get();
    engine::AudioSource* storm = music->AudioSources()[1].get();

    ScreenplaysSwitcher::SwitchScreenplay();
    EXPECT_EQ(music->State(), StateScreenplaysAudio::Switching);
    EXPECT_EQ(music->LastAS(), harbour);
    // 25 ticks are half a second, which brings the volume from 1 to 0.5. The tolerance of 0.03
    // allows for one frame's step of 0.02 either way.
    engine.Tick(25);
    EXPECT_NEAR(harbour->volume(), 0.5F, 0.03F) << "one second's fade, a fiftieth a frame";
    EXPECT_TRUE(harbour->isPlaying());

    // Comes in the middle of Harbour's fade, so Storm takes its place as the source being faded.
    ScreenplaysSwitcher::SwitchScreenplay();
    EXPECT_EQ(music->LastAS(), storm);
    engine.Tick(60);
    EXPECT_EQ(music->State(), StateScreenplaysAudio::None);
    EXPECT_FALSE(storm->isPlaying());
    EXPECT_TRUE(harbour->isPlaying()) << "the earlier clip is not stopped";
    EXPECT_NEAR(harbour->volume(), 0.5F, 0.03F) << "and keeps its volume";
    EXPECT_EQ(Playing(music), "Fleet");
}

TEST_F(SlideshowTitleTest, TheEndFadesTheMusicOutAndRemovesItsObject) {
    ScreenplaysSwitcher* switcher = MakeSwitcher(three);
    // Leaves Harbour in the middle of its fade, so the end has two sounding clips to deal with.
    ScreenplaysSwitcher::SwitchScreenplay();
    ScreenplaysAudio* music = Music(switcher);
    engine::AudioSource* harbour = music->AudioSources()[0].get();
    ScreenplaysSwitcher::End();
    engine.Tick();
    EXPECT_FALSE(harbour->isPlaying()) << "the clip fading from the switch stops at once";
    // With the tick before, 101 ticks or 2.02 seconds have passed, still short of three; the 60
    // allowed next reach 3.22 seconds.
    engine.Tick(100);
    EXPECT_NE(switcher->ScreenplaysAudioGO(), nullptr) << "three seconds' fade";
    EXPECT_TRUE(engine.TickUntil([&] { return switcher->ScreenplaysAudioGO() == nullptr; }, 60));
    EXPECT_TRUE(switcher->gameObject()->activeSelf());
}

TEST_F(SlideshowTitleTest, SwitchingOffHidesTheSlideshowAndRemovesTheMusic) {
    ScreenplaysSwitcher* switcher = MakeSwitcher(three);
    GameObject* music = switcher->ScreenplaysAudioGO();
    ScreenplaysSwitcher::ScreenplaysOff();
    // The music object is hidden within the call, but it is gone only after the next tick, so the
    // pointer is read before that.
    EXPECT_FALSE(music->activeSelf());
    engine.Tick();
    EXPECT_EQ(switcher->ScreenplaysAudioGO(), nullptr);
    EXPECT_FALSE(switcher->gameObject()->activeSelf());
}

TEST_F(SlideshowTitleTest, ASecondSwitcherRemovesItselfAndTheFirstStays) {
    ScreenplaysSwitcher* first = MakeSwitcher(three);
    // MakeSwitcher ticks once, which is enough for the second switcher to go, so the reference
    // comes back empty.
    engine::Ref<ScreenplaysSwitcher> second = MakeSwitcher(three);
    EXPECT_FALSE(second);
    EXPECT_EQ(ScreenplaysSwitcher::Instance(), first);
    // With the first one gone no instance is left, and the static count has to fall back to 0.
    engine::Object::Destroy(first->gameObject());
    engine.Tick();
    EXPECT_EQ(ScreenplaysSwitcher::Instance(), nullptr);
    EXPECT_EQ(ScreenplaysSwitcher::CountSp(), 0);
}

}  // namespace
