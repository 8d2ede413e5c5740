/*
 * Flies the warplane training battle from greeting to end, on touch and with a keyboard, and tests
 * the kill lesson and the choice of the missile lesson's spawn point by themselves. The fixture
 * flies the lessons up to the missile one and checks how the bot and the player are placed there.
 * That check compares with start and startForward, which a test has to set after reaching the
 * missile lesson and before calling it. Witness records lessons and voices for the comparison at
 * the end.
 */
#include "game/tutorials/battle/BattleTutorialAircrafts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/core/tools/MiscTools.h"
#include "game/tutorials/battle/FlightTutorialTestSupport.h"

namespace {

using namespace flying_training;

// Serves for both the started and the accomplished lists, as each lesson in this battle reports
// both.
const std::vector<Lesson> EVERY_LESSON{Lesson::greetings,   Lesson::move, Lesson::throttle,
                                       Lesson::pickUpBonus, Lesson::fire, Lesson::killEnemies};

class WarplaneTrainingBattle : public TrainingBattle<BattleTutorialAircrafts, BattleTutorialAircrafts_PC> {
protected:
    // True gives the touch controls, false the keyboard and mouse ones; the two fixtures below
    // differ in nothing else.
    explicit WarplaneTrainingBattle(bool touch) : TrainingBattle(touch) {}

    void SetUp() override {
        TrainingBattle::SetUp();
        part->First()->SetCollection("CloudDuelist/Textures/TutorialKeys");
        part->Second()->SetCollection("CloudDuelist/Textures/TutorialKeys");
    }

    // The flight lessons and the bonus, as the player flies them.
    void FlyToTheMissileLesson() {
        StartLessons();
        ASSERT_TRUE(UntilTold(Lesson::move));
        Roll(3);
        ASSERT_TRUE(UntilTold(Lesson::throttle));
        // At the lowest throttle, distance must not count: 30 steps of 20 m make 600 m and the
        // lesson is still on. The flight of 320 after it is what finishes the lesson.
        ThrottleLevel::SetValue(BattleTutorialFlights::MIN_THROTTLE_LEVEL);
        for (int i = 0; i < 30; ++i) {
            mine->transform()->SetPosition(mine->transform()->position() + Vector3(0, 0, 20));
            t.Tick();
        }
        EXPECT_EQ(Current(), Lesson::throttle) << "600 m at a tenth of the throttle";
        Fly(320);
        ASSERT_TRUE(UntilTold(Lesson::pickUpBonus));
        TakeBonus();
        ASSERT_TRUE(UntilTold(Lesson::fire));
    }

    // The missile lesson's bot came and the player's missiles are set on it.
    void ExpectTheBotAheadAndThePlayerBehindIt(float behind) {
        // Waits for the bot's first respawn, not just for the bot, since the checks below read the
        // place it was given.
        ASSERT_TRUE(t.TickUntil([&] { return !bots.empty() && !bots[0]->respawns.empty(); }, 10));
        ScriptedFlight* bot = bots[0];
        EXPECT_EQ(bots.size(), 1U);
        EXPECT_EQ(mine->data->rocketAttack, 2 * 900) << "twice the bot's whole armour";
        // The bot's slowest speed is set to 40 * 1.07 = 42.8.
        EXPECT_FLOAT_EQ(bot->minSpeed, 40 * 1.07F);
        const Vector3 ahead = bot->respawns[0].position - start;
        EXPECT_NEAR(Vector3::Distance(bot->respawns[0].position, start), 200, 0.01F);
        // The distance alone would also fit a bot beside or behind the player; a dot product of 1
        // with the old heading leaves only straight ahead.
        EXPECT_NEAR(Vector3::Dot(ahead.normalized(), startForward), 1, 1e-4F) << "straight ahead";
        EXPECT_TRUE(bot->respawns[0].restoreLife);
        // Zero stands for a player the lesson doesn't move to the bot; the one respawn allowed is
        // the one at the lesson's spawn point.
        if (behind == 0) {
            EXPECT_TRUE(mine->respawns.size() <= 1U) << "the player stays where the lesson put it";
            return;
        }
        ASSERT_FALSE(mine->respawns.empty());
        EXPECT_NEAR(Vector3::Distance(mine->respawns.back().position, bot->respawns[0].position), behind,
                    0.01F);
    }

    Vector3 start;
    Vector3 startForward;
};

class BattleTutorialAircraftsUnderCloudDuelist : public WarplaneTrainingBattle {
protected:
    BattleTutorialAircraftsUnderCloudDuelist() : WarplaneTrainingBattle(true) {}
};

TEST_F(BattleTutorialAircraftsUnderCloudDuelist, ATouchPilotFliesEveryLessonAndTheMissileBotIsTheThirdKill) {
    Witness witness;
    ASSERT_NO_FATAL_FAILURE(FlyToTheMissileLesson());
    EXPECT_FALSE(tutorial->IsNotFireLessonInAircrafts()) << "the score table leaves the lesson on screen";
    // Read before the bot appears, because the lesson may move the player when it does.
    start = mine->transform()->position();
    startForward = mine->transform()->forward();
    t.TickSeconds(1.1);
    EXPECT_EQ(mine->data->attack, 0) << "the gun is disarmed";
    EXPECT_FALSE(moveStick->Visible());
    EXPECT_FALSE(moveStick->IsOn());
    EXPECT_FALSE(Shown(GUIControlSpriteGroups::MoveJoystickSprites()));
    EXPECT_TRUE(Shown(GUIControlSpriteGroups::PrimaryFireBtnSprites()));
    EXPECT_TRUE(Shown(GUIControlSpriteGroups::GunSightCircleSprites()));
    EXPECT_TRUE(mine->PrimaryFireIsOn());
    // The bot is 200 ahead of start and the player 200 behind the bot, so the player ends up at
    // the point it started from.
    ASSERT_NO_FATAL_FAILURE(ExpectTheBotAheadAndThePlayerBehindIt(200));

    // Time alone doesn't end the lesson: after 5 s without a launch it is still on.
    t.TickSeconds(5);
    EXPECT_EQ(Current(), Lesson::fire) << "no missile yet";
    LaunchMissiles(1);
    // 2.9 s and then 0.2 s more lie on either side of the 3 s between the launch and the end of
    // the lesson.
    t.TickSeconds(2.9);
    EXPECT_TRUE(witness.accomplished.back() != Lesson::fire) << "three seconds after the launch";
    t.TickSeconds(0.2);
    EXPECT_EQ(witness.accomplished.back(), Lesson::fire);
    EXPECT_TRUE(moveStick->IsOn() && aimStick->IsOn()) << "the controls come back";
    EXPECT_TRUE(moveStick->Visible()) << "the sticks with them";
    EXPECT_TRUE(Shown(GUIControlSpriteGroups::ThrottleLevelSprites()));
    // There are no spawn points on this map, so the logged failure shows that the respawn was
    // asked for.
    EXPECT_TRUE(log.Contains("No spawn point to respawn vehicle 1")) << "the player goes back to its team";

    ASSERT_TRUE(UntilTold(Lesson::killEnemies));
    EXPECT_EQ(bots.size(), 3U) << "two more bots: the missile's counts as the third";
    EXPECT_TRUE(tutorial->IsNotFireLessonInAircrafts());
    // Two kills must leave the lesson on, and the third, 103, ends it. The missile lesson's bot is
    // 101 and counts like the other two.
    Kill(101);
    Kill(102);
    t.TickSeconds(1);
    EXPECT_EQ(Current(), Lesson::killEnemies);
    Kill(103);
    ASSERT_TRUE(t.TickUntil([&] { return BattleTutorial::IsCompleted(); }, 2000)) << log.Text();
    EXPECT_TRUE(log.Contains("End battle! Cause = FinishedTutorial")) << log.Text();
    EXPECT_EQ(witness.started, EVERY_LESSON);
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 56, 60, 20, 62, 25, 65}));
    // This battle doesn't give the gun back after the missile lesson, so the damage is still 0 at
    // the end.
    EXPECT_EQ(mine->data->attack, 0) << "the gun does no damage to the end";
}

TEST_F(BattleTutorialAircraftsUnderCloudDuelist, TheKillLessonAsksForOneBotFewerThanItsGoal) {
    Witness witness;
    tutorial->StartCoroutine(tutorial->KillEnemiesLesson());
    t.TickSeconds(3);
    EXPECT_EQ(bots.size(), 2U);
    EXPECT_TRUE(mine->PrimaryFireIsOn());
    EXPECT_TRUE(Shown(GUIControlSpriteGroups::GunSightCircleSprites()));
    // 901 is not one of the two bots made here. Its kill still completes the goal of three, so the
    // lesson counts kills and not the bots it made.
    for (int victim : {101, 102, 901})
        Kill(victim);
    t.TickSeconds(1);
    EXPECT_EQ(witness.accomplished, (std::vector<Lesson>{Lesson::killEnemies})) << "any three kills";
}

class BattleTutorialAircrafts_PCUnderCloudDuelist : public WarplaneTrainingBattle {
protected:
    BattleTutorialAircrafts_PCUnderCloudDuelist() : WarplaneTrainingBattle(false) {}
};

TEST_F(BattleTutorialAircrafts_PCUnderCloudDuelist, AKeyboardPilotStartsTheMissileLessonAtADeathmatchPoint) {
    Witness witness;
    // Made before the lessons start, so that the missile lesson finds a point to put the player
    // at.
    GameObject* points = GameObject::Create("SpawnPoints_D");
    GameObject* point = GameObject::Create("Point01", points->transform());
    point->transform()->SetPositionAndRotation({-700, 150, 50}, Quaternion::Euler(0, 90, 0));
    StartLessons();
    ASSERT_TRUE(UntilTold(Lesson::move));
    EXPECT_EQ(part->First()->spriteName(), "arrowBtns");
    EXPECT_TRUE(moveStick->IsOn());
    Roll(3);
    ASSERT_TRUE(UntilTold(Lesson::throttle));
    EXPECT_EQ(part->Second()->spriteName(), "wsBtns");
    EXPECT_TRUE(Shown(GUIControlSpriteGroups::ThrottleLevelSprites()));
    Fly(320);
    ASSERT_TRUE(UntilTold(Lesson::pickUpBonus));
    TakeBonus();
    ASSERT_TRUE(UntilTold(Lesson::fire));
    EXPECT_EQ(part->Second()->spriteName(), "spaceBtn");
    EXPECT_EQ(mine->data->attack, 0);
    ASSERT_FALSE(mine->respawns.empty());
    EXPECT_EQ(mine->respawns[0].position, Vector3(-700, 150, 50)) << "the only point";
    EXPECT_TRUE(mine->respawns[0].restoreLife);
    // Taken after the respawn at the point, because the bot is placed 200 ahead of the player's
    // new position and not of where the bonus was taken.
    start = mine->transform()->position();
    startForward = mine->transform()->forward();
    ASSERT_NO_FATAL_FAILURE(ExpectTheBotAheadAndThePlayerBehindIt(0));
    EXPECT_FALSE(moveStick->IsOn());
    EXPECT_FALSE(Shown(GUIControlSpriteGroups::ThrottleLevelSprites()));
    LaunchMissiles(1);
    // Just past the 3 s after the launch: the sticks are on again, while the throttle's sprites
    // stay hidden, unlike on touch.
    t.TickSeconds(3.1);
    EXPECT_TRUE(moveStick->IsOn());
    EXPECT_FALSE(Shown(GUIControlSpriteGroups::ThrottleLevelSprites()))
        << "the throttle's sprites stay hidden";
    ASSERT_TRUE(UntilTold(Lesson::killEnemies));
    for (int victim : {101, 102, 103})
        Kill(victim);
    ASSERT_TRUE(t.TickUntil([&] { return BattleTutorial::IsCompleted(); }, 2000)) << log.Text();
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 57, 61, 20, 63, 25, 65}));
}

// With no points the getter returns null. With three it picks among the first two, while a single
// point, as in the test above, is still picked.
TEST_F(BattleTutorialAircrafts_PCUnderCloudDuelist, TheMissileLessonsPointIsNeverTheLastOfSeveral) {
    EXPECT_EQ(tutorial->GetFireLessonSpawnPoint(), nullptr) << "no points on the map";
    GameObject* points = GameObject::Create("SpawnPoints_D");
    for (const char* name : {"Point01", "Point02", "Point03"})
        GameObject::Create(name, points->transform());
    // A fixed seed gives the same draws on each run, and 60 draws leave ample room for both
    // allowed points to come up.
    MiscTools::random->Seed(7);
    std::set<std::string> picked;
    for (int i = 0; i < 60; ++i)
        picked.insert(tutorial->GetFireLessonSpawnPoint()->gameObject()->name());
    // Comparing the whole set checks both sides at once: Point03 was not drawn, and each of the
    // others was.
    EXPECT_EQ(picked, (std::set<std::string>{"Point01", "Point02"}));
}

}  // namespace
