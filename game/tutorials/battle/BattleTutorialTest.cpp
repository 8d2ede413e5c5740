/*
 * Drives the base battle tutorial with a small scripted lesson, from the battle screen's signal
 * through message, skip, battle end and kill count to the arrow. Script starts a frame counter on
 * the desktop part, shows a message and waits, so the tests can tell from wentOn and steps whether
 * a stop reached both objects. The fixture wires tutorial, part, panel and label together, and
 * Recorder gathers the events sent. The scripted lesson begins when StartLessons sends its event.
 */
#include "game/tutorials/core/BattleTutorial.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"

namespace {

using Lesson = BattleTutorial::BattleLessons;

class StepCountingPart;

// A tutorial whose sequence is one lesson that waits and then records that it went on; its step on the
// keyboard-and-mouse part's own object counts frames, as a desktop lesson's step would.
class ScriptedTutorial : public BattleTutorial {
public:
    // Raised only after the last wait of Script, so 0 means that the lesson was cut off or has not
    // finished.
    int wentOn = 0;
    StepCountingPart* part = nullptr;

    void Attach(StepCountingPart* desktop, engine::Animation* panel, engine::ui::Label* label);
    void SetArrow(engine::Transform* pointer) { arrow = pointer; }
    engine::Routine Script();
    engine::Routine Lessons() override { return Script(); }
};

class StepCountingPart : public BattleTutorial_PC_Part {
public:
    ScriptedTutorial* tutorial = nullptr;
    int steps = 0;

    engine::Routine Lessons() override { return tutorial->Script(); }
    // Never ends by itself; steps stands still only when something stops the coroutine.
    engine::Routine Step() {
        while (true) {
            ++steps;
            co_yield nullptr;
        }
    }
};

// Links both ways: the tutorial finds its desktop part, and the part finds the Script it has to
// run.
void ScriptedTutorial::Attach(StepCountingPart* desktop, engine::Animation* panel, engine::ui::Label* label) {
    part = desktop;
    desktop->tutorial = this;
    battleTutorial_PC_Part = desktop;
    emersion = panel;
    lblTutorMessage = label;
}

engine::Routine ScriptedTutorial::Script() {
    SetCurrentBattleLesson(Lesson::move);
    // Runs on the part's object, not the tutorial's, so stopping the tutorial's own coroutines
    // would not be enough to end it.
    part->StartCoroutine(part->Step());
    co_yield ShowTutorMessage(KeyMove(), 54);
    co_yield engine::WaitForSeconds(5);
    ++wentOn;
}

template <EventId id>
class Recorder {
public:
    Recorder() { Dispatcher::Subscribe<id>(handler); }
    ~Recorder() { Dispatcher::Unsubscribe<id>(handler); }
    std::vector<EventInfoOf<id>> seen;

private:
    // The lambda holds this, so the recorder must stay where it was built. The same handler object
    // is used to subscribe and unsubscribe, and leaving the scope ends the recording.
    Dispatcher::Handler<id> handler{[this](EventInfoOf<id>& info) { seen.push_back(info); }};
};

class BattleTutorialTest : public ::testing::Test {
protected:
    BattleTutorialTest() {
        engine::GameObject* panel = engine::GameObject::Create("TutorPanel");
        emersion = panel->AddComponent<engine::Animation>();
        // Slides y from 100 to 0 in half a second: at 0 the panel is shown, at 100 it is away.
        emersion->clip = {"emersion", 0.5F, false, {{"localPosition.y", {{0, 100}, {0.5F, 0}}}}};
        engine::GameObject* text = engine::GameObject::Create("lblTutorMessage");
        text->transform()->SetParent(panel->transform());
        label = text->AddComponent<engine::ui::Label>();
        part = engine::GameObject::Create("DesktopPart")->AddComponent<StepCountingPart>();
        tutorial = engine::GameObject::Create("BattleTutorial")->AddComponent<ScriptedTutorial>();
        tutorial->Attach(part, emersion, label);
    }

    // The battle screen has finished its set-up: the lessons begin.
    void StartLessons() { Dispatcher::Send<EventId::BattleGUIIntialized>(); }

    // Ticks of 0.1 s put the two-second delay at about 20 frames. As a member it is built before
    // the constructor body creates the objects.
    engine::testing::TestEngine frames{0.1};
    engine::Animation* emersion = nullptr;
    engine::ui::Label* label = nullptr;
    StepCountingPart* part = nullptr;
    ScriptedTutorial* tutorial = nullptr;
};

TEST_F(BattleTutorialTest, TheLessonsWaitForTheBattleScreenAndMarkTheTutorialNotDoneUntilTheyEnd) {
    // Set to true first, so the false further down shows that starting the lessons cleared it.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    Recorder<EventId::BattleLessonStarted> started;
    frames.Tick(3);
    EXPECT_TRUE(started.seen.empty()) << "nothing before the battle screen is ready";
    StartLessons();
    // No tick has passed since the signal: the first lesson starts within the event itself.
    ASSERT_EQ(started.seen.size(), 1u);
    EXPECT_EQ(started.seen[0].int1, static_cast<int32_t>(Lesson::move));
    EXPECT_FALSE(BattleTutorial::IsCompleted()) << "a training battle under way is not done";
    EXPECT_EQ(BattleTutorial::Instance(), tutorial);
    EXPECT_FLOAT_EQ(BattleTutorial::DelayBetweenLessons(), 2);
}

TEST_F(BattleTutorialTest, TheTutorSpeaksDelayBetweenLessonsAfterTheLessonBeganAndTheKeyStandsForAMissingText) {
    Recorder<EventId::VoiceRequired> voices;
    StartLessons();
    // 1.9 s is just short of the two-second delay, and the 0.2 s below carries it past.
    frames.TickSeconds(1.9);
    EXPECT_FALSE(tutorial->TutorMessageVisible());
    EXPECT_TRUE(voices.seen.empty());
    frames.TickSeconds(0.2);
    EXPECT_TRUE(tutorial->TutorMessageVisible());
    ASSERT_EQ(voices.seen.size(), 1u);
    EXPECT_EQ(voices.seen[0].int1, 54);
    EXPECT_EQ(label->text(), "tutorialMessage_86") << "no localiser holds the key here";
    EXPECT_TRUE(emersion->isPlaying());
    EXPECT_FLOAT_EQ(emersion->speed(), 1) << "the panel slides in";
    frames.TickSeconds(1);
    EXPECT_FLOAT_EQ(emersion->transform()->localPosition().y, 0);
}

TEST_F(BattleTutorialTest, SkippingStopsTheLessonsTheirStepsOnTheDesktopPartAndHidesTheShownPanelFirst) {
    Recorder<EventId::BattleTutorialSkipping> skipping;
    StartLessons();
    frames.TickSeconds(2.5);
    ASSERT_TRUE(tutorial->TutorMessageVisible());
    const int stepsAtSkip = part->steps;
    ASSERT_GT(stepsAtSkip, 0);

    tutorial->Skip(nullptr);
    EXPECT_EQ(skipping.seen.size(), 1u);
    EXPECT_FALSE(tutorial->TutorMessageVisible());
    EXPECT_FLOAT_EQ(emersion->speed(), -1) << "the panel slides out";
    // Ten seconds outlast the five that Script waits, so a lesson still alive would raise wentOn.
    frames.TickSeconds(10);
    EXPECT_EQ(tutorial->wentOn, 0) << "the skipped lesson does not go on";
    EXPECT_EQ(part->steps, stepsAtSkip) << "nor does its step on the desktop part's object";
    EXPECT_FLOAT_EQ(emersion->transform()->localPosition().y, 100);
    EXPECT_FALSE(BattleTutorial::IsCompleted()) << "a skip is recorded only when the player leaves";
    Dispatcher::Send<EventId::OnExitToHangar>();
    EXPECT_TRUE(BattleTutorial::IsCompleted());
}

TEST_F(BattleTutorialTest, ABattleEndStopsTheLessonsWhereTheyStand) {
    StartLessons();
    // One second in, the message is still waiting out its two-second delay.
    frames.TickSeconds(1);
    EventInfo_I timeout(0);
    Dispatcher::Send<EventId::BattleEnd>(timeout);
    const int steps = part->steps;
    frames.TickSeconds(10);
    EXPECT_EQ(tutorial->wentOn, 0);
    EXPECT_EQ(part->steps, steps);
    EXPECT_FALSE(tutorial->TutorMessageVisible()) << "the message that was still to come never shows";
}

TEST_F(BattleTutorialTest, EveryKillCountsFromTheBattlesStartAndTheGoalEndsTheKillLessons) {
    EventInfo_III kill(901, 1001, 0);
    for (int kills = 1; kills <= 4; ++kills) {
        SCOPED_TRACE(kills);
        Dispatcher::Send<EventId::TankKilled>(kill);
        EXPECT_EQ(tutorial->BotKills(), kills) << "before any kill lesson, the own ship's sinking too";
        // With a goal of 3 this is false, false, true, true: a fourth kill keeps it met.
        EXPECT_EQ(tutorial->AllBotsDead(), kills >= tutorial->GoalBotKills());
    }
    EXPECT_EQ(tutorial->GoalBotKills(), 3);
}

TEST_F(BattleTutorialTest, ATrainingBattlesTutorialStartsFromTheFirstLessonWhateverTheLastOneLeft) {
    // Left at a late lesson, to show that the next tutorial does not take it over.
    tutorial->SetCurrentBattleLesson(Lesson::useSuperWeapon);
    engine::Object::Destroy(tutorial->gameObject());
    frames.Tick();
    ASSERT_EQ(BattleTutorial::Instance(), nullptr);
    auto* next = engine::GameObject::Create("BattleTutorial")->AddComponent<ScriptedTutorial>();
    EXPECT_EQ(BattleTutorial::Instance(), next);
    EXPECT_EQ(next->CurrentBattleLesson(), Lesson::greetings)
        << "a ship would otherwise take no damage from the start of the next training battle";
}

TEST_F(BattleTutorialTest, ASecondTutorialDestroysItselfAndLeavesTheFirstInCharge) {
    auto* second = engine::GameObject::Create("Another")->AddComponent<ScriptedTutorial>();
    // The Ref turns empty when its object is destroyed, where the plain pointer would dangle.
    engine::Ref<ScriptedTutorial> secondRef(second);
    frames.Tick();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(BattleTutorial::Instance(), tutorial);
}

TEST_F(BattleTutorialTest, TheArrowEasesATenthOfTheWayTowardsItsTargetAndStaysPutOnTopOfIt) {
    engine::Transform* arrow = engine::GameObject::Create("Arrow")->transform();
    tutorial->SetArrow(arrow);
    tutorial->TurnArrow({10, 0, 0});
    // Mixing a tenth of a 90-degree quaternion with nine tenths of the unturned one gives 2 *
    // atan(0.0707 / 0.9707), about 8.3 degrees; an even tenth of the angle, 9, would miss the
    // tolerance of 0.5.
    EXPECT_NEAR(arrow->rotation().eulerAngles().y, 8.3, 0.5) << "about a tenth of the 90 degrees to the right";
    const engine::Quaternion before = arrow->rotation();
    // The target is the arrow's own place, so the direction has no length and the rotation has to
    // stay.
    tutorial->TurnArrow(arrow->position());
    EXPECT_EQ(arrow->rotation(), before) << "no direction to look along";
}

}  // namespace
