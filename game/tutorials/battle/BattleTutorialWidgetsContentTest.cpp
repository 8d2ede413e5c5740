/*
 * Parses the tutorial template from the content's bundle, places a copy under a bare BattleGUI
 * object and checks that its parts are wired together and keep their timing. The fixture's
 * constructor does the loading, and the tests begin by asserting `tutorial`, which stays null if a
 * step failed. After that they send lesson and skip events through the Dispatcher, advance the
 * engine's frames by hand and read back active flags, alpha and positions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "game/tutorials/battle/SkipLessonButton.h"
#include "game/tutorials/battle/SwipeLessonAnimation.h"

namespace {

using Lesson = BattleTutorial::BattleLessons;

// A file that can't be opened gives an empty string instead of an exception, so the failure
// surfaces later, in what Parse makes of the text.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The title's tutorial template, copied as the battle places it.
class BattleTutorialContentTest : public ::testing::Test {
protected:
    BattleTutorialContentTest() {
        engine::GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        const std::filesystem::path file = std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" /
                                           "deepreign" / "tutorials" / "BattleTutorial.json";
        source = engine::Template::Parse("BattleTutorial", Read(file));
        // ASSERT macros can't be used in a constructor, so each step is guarded instead and a
        // failure is left for the tests to find as a null pointer.
        if (source)
            copy = engine::Instantiate(source.get(), engine::GameObject::Create("BattleGUI")->transform());
        if (copy)
            tutorial = copy->GetComponent<BattleTutorial>();
    }

    // The path is relative to the copy's root and must match the object names in the template.
    // Returns null if nothing is found there, so check the result before using it.
    engine::GameObject* Child(const char* path) const {
        engine::Transform* found = copy->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }

    static void StartLesson(Lesson lesson) {
        EventInfo_I info(static_cast<int32_t>(lesson));
        Dispatcher::Send<EventId::BattleLessonStarted>(info);
    }

    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed after `source`. Its step is 0.05 s, which makes one second 20 frames.
    engine::testing::TestEngine frames{0.05};
    std::unique_ptr<engine::Template> source;
    engine::GameObject* copy = nullptr;
    BattleTutorial* tutorial = nullptr;
};

TEST_F(BattleTutorialContentTest, TheTemplateCarriesTheTutorWithEveryPartItsLessonsUse) {
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(tutorial->Arrow(), nullptr);
    EXPECT_FALSE(tutorial->Arrow()->gameObject()->activeSelf()) << "shown by the lessons that point";
    ASSERT_NE(tutorial->Emersion(), nullptr);
    // The keyboard part's hiding waits `clip.length` seconds after playing this animation, so with
    // a zero length it would not wait for the panel to slide away.
    EXPECT_GT(tutorial->Emersion()->clip.length, 0);
    ASSERT_NE(tutorial->LblTutorMessage(), nullptr);
    EXPECT_EQ(tutorial->LblTutorMessage()->transform()->parent(), tutorial->Emersion()->transform())
        << "the label's parent is the panel that slides";
    ASSERT_NE(tutorial->SkipButton(), nullptr);
    EXPECT_NE(tutorial->SkipButton()->BtnSkipLesson(), nullptr);
    EXPECT_NE(tutorial->TouchLesson(), nullptr);
    EXPECT_GT(tutorial->GoalDistanceMoveLesson(), 0);
    EXPECT_GT(tutorial->GoalShoots(), 0);
    EXPECT_EQ(tutorial->GoalBotKills(), 3);
    const engine::GameObject* character = Child("Anchor (UpperCenter)/TutorPanel/Character");
    ASSERT_NE(character, nullptr);
    const SpriteFromRes* portrait = character->GetComponent<SpriteFromRes>();
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->TexName(), "tutorCharacterMan_battle")
        << "the battle's variant of the hangar's tutor";
    EXPECT_NE(portrait->ResourcesTextureLink(), nullptr) << "its picture is in the title's resources";
}

TEST_F(BattleTutorialContentTest, TheSkipButtonFadesInFifteenSecondsIntoTheMoveLessonAndOutOnASkip) {
    ASSERT_NE(tutorial, nullptr);
    engine::ui::Button* button = tutorial->SkipButton()->BtnSkipLesson();
    auto* face = button->GetComponent<engine::ui::SlicedSprite>();
    ASSERT_NE(face, nullptr);
    StartLesson(Lesson::greetings);
    // 20 s is longer than the 15 s delay, so a countdown wrongly begun by the greetings would have
    // shown the button by now.
    frames.TickSeconds(20);
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "no other lesson shows it";

    StartLesson(Lesson::move);
    // The two checks straddle the 15 s mark: still hidden at 14.9 s, active at 14.9 + 0.2 = 15.1
    // s.
    frames.TickSeconds(14.9);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    frames.TickSeconds(0.2);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    // The next lesson begins about 0.1 s into the fade and must not cancel it. At the alpha check
    // 15.9 s have passed since the move lesson, so the fade has had some 0.9 s.
    StartLesson(Lesson::pickUpBonus);
    frames.TickSeconds(0.8);
    EXPECT_GT(face->alpha(), 0.9F) << "fully faded in about 0.75 s later, whatever lesson came next";

    Dispatcher::Send<EventId::BattleTutorialSkipping>();
    // 0.3 s falls inside the 0.33 s wait, so the button is still active. The next 0.6 s bring the
    // total to 0.9 s, past 0.33 + 0.5 = 0.83 s.
    frames.TickSeconds(0.3);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    frames.TickSeconds(0.6);
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "gone within 0.33 s and half a second of fading";
}

TEST_F(BattleTutorialContentTest, TheSwipeHintsHandTravelsFourHundredUnitsRightAFrameStepAtATimeAndStopsOnASkip) {
    ASSERT_NE(tutorial, nullptr);
    auto* hint = copy->GetComponentInChildren<SwipeLessonAnimation>(true);
    ASSERT_NE(hint, nullptr);
    engine::GameObject* wrapper = Child("Anchor (MiddleCenter)/SwipeHint/Wrapper");
    engine::GameObject* hand = Child("Anchor (MiddleCenter)/SwipeHint/Wrapper/HandWrapper");
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(hand, nullptr);
    hint->Play();
    EXPECT_TRUE(wrapper->activeSelf());
    float farthest = 0;
    float previous = 0;
    int movingFrames = 0;
    // One pass to the right takes 400 / 1.25 = 320 frames, so 1200 frames leave room for pauses
    // and repeats.
    for (int frame = 0; frame < 1200; ++frame) {
        frames.Tick();
        const float x = hand->transform()->localPosition().x;
        // Counts rightward frames until the hand first reaches its full length, so later passes
        // add nothing. `farthest` is updated after this test, which lets the arriving frame count
        // as well.
        if (x > previous && farthest < SwipeLessonAnimation::HAND_MOVE_LENGTH)
            ++movingFrames;
        farthest = std::max(farthest, x);
        previous = x;
    }
    EXPECT_FLOAT_EQ(farthest, SwipeLessonAnimation::HAND_MOVE_LENGTH);
    EXPECT_NEAR(movingFrames, 400 / 1.25, 1) << "1.25 a frame, not scaled by the frame's time";

    Dispatcher::Send<EventId::BattleTutorialSkipping>();
    // No frame is ticked between the event and this check, so the wrapper must be hidden within
    // Send itself.
    EXPECT_FALSE(wrapper->activeSelf());
    const float stoppedAt = hand->transform()->localPosition().x;
    // A hand still moving would go 60 * 1.25 = 75 units in these frames, so a routine left running
    // would show.
    frames.Tick(60);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, stoppedAt);
}

}  // namespace
