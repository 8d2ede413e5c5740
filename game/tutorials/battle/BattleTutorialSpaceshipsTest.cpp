/*
 * Flies the whole space training battle twice, once with touch controls and once with the keyboard
 * part, and checks the lessons, their voices and the arrow. SetUp adds a camera rig to the shared
 * training-battle support, FlyEveryLesson meets each goal in turn once UntilTold reports its
 * lesson, and a Witness records what was started, accomplished and said. The two fixtures differ
 * only in the touch flag they pass down.
 */
#include "game/tutorials/battle/BattleTutorialSpaceships.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/render/Camera.h"
#include "game/cameras/FlightCameraController.h"
#include "game/tutorials/battle/FlightTutorialTestSupport.h"

namespace {

using namespace flying_training;

// Compared as a whole, so a lesson that is missing, repeated or out of order fails the test.
const std::vector<Lesson> EVERY_LESSON{Lesson::greetings,   Lesson::move, Lesson::throttle,
                                       Lesson::pickUpBonus, Lesson::fire, Lesson::killEnemies};

// The space ship's training battle under the flying titles' camera rig.
class SpaceTrainingBattle : public TrainingBattle<BattleTutorialSpaceships, BattleTutorialFlights_PC> {
protected:
    explicit SpaceTrainingBattle(bool touch) : TrainingBattle(touch) {}

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        TrainingBattle::SetUp();
        part->First()->SetCollection("OrbitLynx/Textures/TutorialKeys");
        part->Second()->SetCollection("OrbitLynx/Textures/TutorialKeys");
        GameObject* rigObject = GameObject::Create("BattleCamera");
        // The rig stays inactive while it is put together, so the controller wakes with its camera
        // already in place below it.
        rigObject->SetActive(false);
        camera = GameObject::Create("Camera", rigObject->transform())->AddComponent<engine::Camera>();
        rigObject->AddComponent<FlightCameraController>();
        rigObject->SetActive(true);
        tutorial->Set(90, 300, 3, 3, part, tutorial->Arrow());
    }

    // Every lesson as the pilot flies it; the sequence's own fire lesson counts shots.
    void FlyEveryLesson() {
        StartLessons();
        ASSERT_TRUE(UntilTold(Lesson::move));
        Roll(3);
        ASSERT_TRUE(UntilTold(Lesson::throttle));
        Fly(320);
        ASSERT_TRUE(UntilTold(Lesson::pickUpBonus));
        TakeBonus();
        ASSERT_TRUE(UntilTold(Lesson::fire));
        // The lesson compares a total, so the test writes 2 and then 3; the second of waiting in
        // between shows that 2 is not enough.
        BattleStatisticsManager::SetBattleStat("Shoots", 2);
        t.TickSeconds(1);
        EXPECT_EQ(Current(), Lesson::fire) << "two shots of three";
        BattleStatisticsManager::SetBattleStat("Shoots", 3);
        ASSERT_TRUE(UntilTold(Lesson::killEnemies));
        EXPECT_EQ(bots.size(), 3U);
        EXPECT_EQ(tutorial->Arrow()->parent(), camera->transform()) << "the arrow rides the flight camera";
        // Measured from the camera the arrow hangs on: 10 ahead and 2.85 up.
        EXPECT_EQ(tutorial->Arrow()->localPosition(), Vector3(0, 2.85F, 10));
        for (int victim : {101, 102, 103})
            Kill(victim);
        ASSERT_TRUE(t.TickUntil([&] { return BattleTutorial::IsCompleted(); }, 2000)) << log.Text();
        EXPECT_TRUE(log.Contains("End battle! Cause = FinishedTutorial")) << log.Text();
    }

    engine::Camera* camera = nullptr;
};

class BattleTutorialSpaceshipsUnderOrbitLynx : public SpaceTrainingBattle {
protected:
    BattleTutorialSpaceshipsUnderOrbitLynx() : SpaceTrainingBattle(true) {}
};

TEST_F(BattleTutorialSpaceshipsUnderOrbitLynx, ATouchPilotFliesEveryLessonWithTheArrowBeforeTheFlightCamera) {
    // Made before the lessons start, so that it also hears the greetings.
    Witness witness;
    ASSERT_NO_FATAL_FAILURE(FlyEveryLesson());
    EXPECT_EQ(witness.started, EVERY_LESSON);
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 56, 60, 20, 21, 25, 65}));
}

class BattleTutorialSpaceships_PCUnderOrbitLynx : public SpaceTrainingBattle {
protected:
    BattleTutorialSpaceships_PCUnderOrbitLynx() : SpaceTrainingBattle(false) {}
};

TEST_F(BattleTutorialSpaceships_PCUnderOrbitLynx, AKeyboardPilotFliesTheSameLessonsWithTheFlightKeys) {
    Witness witness;
    ASSERT_NO_FATAL_FAILURE(FlyEveryLesson());
    EXPECT_EQ(part->First()->spriteName(), "arrowBtns");
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    // Only the third and fourth voices differ from the touch run: 57 and 61 in place of 56 and 60.
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 57, 61, 20, 21, 25, 65}));
    EXPECT_EQ(part->Second()->spriteName(), "spaceBtn") << "the last keys shown, the fire lesson's";
}

}  // namespace
