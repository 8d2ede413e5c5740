/*
 * Plays the helicopter training battle from greeting to reminder, once for touch and once for
 * keyboard and mouse, and runs the height check and the defence lesson by themselves. The shared
 * fixture builds the battle with a flight camera and acts as the pilot: it waits for a lesson to
 * be told, then makes the movement, shots or kills that lesson asks for. A witness records the
 * lessons and voices on the way, and the log shows the tutor's texts.
 */
#include "game/tutorials/battle/BattleTutorialHelicopters.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/render/Camera.h"
#include "game/cameras/FlightCameraController.h"
#include "game/tutorials/battle/FlightTutorialTestSupport.h"

namespace {

using namespace flying_training;

// The sequence leaves out the up-down and defence lessons.
const std::vector<Lesson> EVERY_LESSON{Lesson::greetings, Lesson::move, Lesson::pickUpBonus, Lesson::fire,
                                       Lesson::killEnemies};

class HelicopterTrainingBattle
    : public TrainingBattle<BattleTutorialHelicopters, BattleTutorialHelicopters_PC> {
protected:
    // The flag chooses the touch or the keyboard battle; the set-up and the flight are the same
    // for both.
    explicit HelicopterTrainingBattle(bool touch) : TrainingBattle(touch) {}

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        TrainingBattle::SetUp();
        part->First()->SetCollection("RotorQuarrel/Textures/TutorialKeys");
        part->Second()->SetCollection("RotorQuarrel/Textures/TutorialKeys");
        GameObject* rigObject = GameObject::Create("BattleCamera");
        // The rig stays inactive until the camera and the controller are in place, so the
        // controller does not wake before its camera exists.
        rigObject->SetActive(false);
        camera = GameObject::Create("Camera", rigObject->transform())->AddComponent<engine::Camera>();
        rigObject->AddComponent<FlightCameraController>();
        rigObject->SetActive(true);
        // Goals as the flight below meets them: 60 m flown, three shots and three kills.
        tutorial->Set(0, 60, 3, 3, part, tutorial->Arrow());
        tutorial->SetUpDownGoal(20);
    }

    // Hovers east over the ground.
    void Hover(float metres) {
        // Goes 5 m a tick, so 60 m take 12 ticks; a distance that is not a multiple of 5 is
        // overshot.
        for (float done = 0; done < metres; done += 5) {
            mine->transform()->SetPosition(mine->transform()->position() + Vector3(5, 0, 0));
            t.Tick();
        }
    }
    void FlyEveryLesson() {
        StartLessons();
        ASSERT_TRUE(UntilTold(Lesson::move));
        EXPECT_FALSE(mine->SecondaryFireIsOn()) << "secondary fire off from the start";
        Roll(10);
        EXPECT_EQ(Current(), Lesson::move) << "turning on the spot covers no ground";
        Hover(60);
        ASSERT_TRUE(UntilTold(Lesson::pickUpBonus));
        TakeBonus();
        ASSERT_TRUE(UntilTold(Lesson::fire));
        // Written straight into the statistic that the fire lesson polls, so no shell has to be
        // fired.
        BattleStatisticsManager::SetBattleStat("Shoots", 3);
        ASSERT_TRUE(UntilTold(Lesson::killEnemies));
        EXPECT_EQ(bots.size(), 3U);
        EXPECT_EQ(tutorial->Arrow()->parent(), camera->transform()) << "the arrow rides the flight camera";
        EXPECT_EQ(tutorial->Arrow()->localPosition(), Vector3(0, 2.85F, 10));
        for (int victim : {101, 102, 103})
            Kill(victim);
        ASSERT_TRUE(t.TickUntil([&] { return BattleTutorial::IsCompleted(); }, 2000)) << log.Text();
        EXPECT_TRUE(log.Contains("The tutor says: tutorialMessage_12")) << "the helicopter's reminder";
        EXPECT_FALSE(log.Contains("tutorialMessage_7")) << "no up-down lesson";
        EXPECT_FALSE(log.Contains("tutorialMessage_10")) << "no defence lesson";
        EXPECT_TRUE(log.Contains("End battle! Cause = FinishedTutorial")) << log.Text();
    }

    engine::Camera* camera = nullptr;
};

class BattleTutorialHelicoptersUnderRotorQuarrel : public HelicopterTrainingBattle {
protected:
    BattleTutorialHelicoptersUnderRotorQuarrel() : HelicopterTrainingBattle(true) {}
};

TEST_F(BattleTutorialHelicoptersUnderRotorQuarrel, ATouchPilotGoesFromTheKillLessonToTheReminder) {
    Witness witness;
    ASSERT_NO_FATAL_FAILURE(FlyEveryLesson());
    EXPECT_EQ(witness.started, EVERY_LESSON);
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    // Only the third and fifth numbers, for the move and fire lessons, differ from the keyboard
    // battle's: 16 and 21 here, 17 and 22 there.
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 16, 20, 21, 25, 64}));
}

TEST_F(BattleTutorialHelicoptersUnderRotorQuarrel, TheHeightCheckSumsClimbingAndDescending) {
    Witness witness;
    tutorial->StartCoroutine(tutorial->CheckIfUpDownLessonIsDone());
    // The height alternates between 1 and 0, so 19 ticks add 19 m though the vehicle is never more
    // than 1 m up.
    for (int i = 0; i < 19; ++i) {
        mine->transform()->SetPosition({0, i % 2 == 0 ? 1.0F : 0.0F, 0});
        t.Tick();
    }
    EXPECT_TRUE(witness.accomplished.empty()) << "19 m up and down";
    mine->transform()->SetPosition({0, 0, 0});
    // The first tick adds the twentieth metre and the second finds the goal of 20 met, since the
    // check compares before it samples.
    t.Tick(2);
    EXPECT_EQ(witness.accomplished, (std::vector<Lesson>{Lesson::upDown})) << "ten times up and down";
}

TEST_F(BattleTutorialHelicoptersUnderRotorQuarrel, OneFlareEndsTheDefenceLessonWhichPromptsNoVoice) {
    Witness witness;
    std::vector<bool> prompts;
    Dispatcher::Handler<EventId::FlareLaunchRequired> onPrompt{
        [&](EventInfo_B& info) { prompts.push_back(info.bool1); }};
    Dispatcher::Subscribe<EventId::FlareLaunchRequired>(onPrompt);
    tutorial->StartCoroutine(tutorial->UsingDefenceLesson());
    ASSERT_TRUE(UntilTold(Lesson::useDefense));
    EXPECT_TRUE(mine->SecondaryFireIsOn());
    EXPECT_EQ(prompts, (std::vector<bool>{false}));
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{23}));
    t.TickSeconds(1);
    EXPECT_TRUE(witness.accomplished.empty());
    BattleStatisticsManager::SetBattleStat("Shoots_IRCM", 1);
    t.Tick(2);
    EXPECT_EQ(witness.accomplished, (std::vector<Lesson>{Lesson::useDefense}));
    // The handler and the list it fills are locals, so the dispatcher must let go of them before
    // the test returns.
    Dispatcher::Unsubscribe<EventId::FlareLaunchRequired>(onPrompt);
}

class BattleTutorialHelicopters_PCUnderRotorQuarrel : public HelicopterTrainingBattle {
protected:
    BattleTutorialHelicopters_PCUnderRotorQuarrel() : HelicopterTrainingBattle(false) {}
};

TEST_F(BattleTutorialHelicopters_PCUnderRotorQuarrel, AKeyboardPilotReadsTheTouchMoveTextAndTheKeyFireText) {
    Witness witness;
    ASSERT_NO_FATAL_FAILURE(FlyEveryLesson());
    EXPECT_TRUE(log.Contains("The tutor says: tutorialMessage_6")) << "no separate keyboard move text";
    EXPECT_TRUE(log.Contains("The tutor says: tutorialMessageKey_9"));
    // The fire lesson changes only the first picture, so the second still shows the arrows of the
    // move lesson.
    EXPECT_EQ(part->Second()->spriteName(), "arrowBtns");
    EXPECT_EQ(part->First()->spriteName(), "spaceBtn") << "the fire lesson's key on the first picture";
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 17, 20, 22, 25, 64}));
}

}  // namespace
