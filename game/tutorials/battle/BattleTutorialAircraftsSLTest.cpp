/*
 * Flies the whole training battle with a scripted player, once on touch and once with a keyboard,
 * and checks what each lesson leaves behind. The shared fixture flies the common stretch up to the
 * bonus, checks the final line of bots and records each missile alarm with its time. Witness
 * collects the lessons started and accomplished and the voices asked for, and the tests compare
 * these lists at the end. The steps follow the order of the lessons, since each one waits for the
 * state the last one left.
 */
#include "game/tutorials/battle/BattleTutorialAircraftsSL.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/loop/Time.h"
#include "game/tutorials/battle/FlightTutorialTestSupport.h"

namespace {

using namespace flying_training;

const std::vector<Lesson> EVERY_LESSON_STARTED{Lesson::greetings,   Lesson::move, Lesson::throttle,
                                               Lesson::pickUpBonus, Lesson::fire, Lesson::warmTrap,
                                               Lesson::killEnemies};
// The warm-trap lesson reports nothing.
const std::vector<Lesson> EVERY_LESSON_DONE{Lesson::greetings,   Lesson::move, Lesson::throttle,
                                            Lesson::pickUpBonus, Lesson::fire, Lesson::killEnemies};

class WWIITrainingBattle : public TrainingBattle<BattleTutorialAircraftsSL, BattleTutorialAircraftsSL_PC> {
protected:
    // Members are built before this body runs, so the handler is ready when it is subscribed; the
    // destructor's body unsubscribes it before the member is destroyed.
    explicit WWIITrainingBattle(bool touch) : TrainingBattle(touch) {
        Dispatcher::Subscribe<EventId::SACLOSLaunched>(onAlarm);
    }
    ~WWIITrainingBattle() override { Dispatcher::Unsubscribe<EventId::SACLOSLaunched>(onAlarm); }

    void SetUp() override {
        TrainingBattle::SetUp();
        part->First()->SetCollection("SkyLancer/Textures/TutorialKeys");
        part->Second()->SetCollection("SkyLancer/Textures/TutorialKeys");
        // Set to floating first, so that a later check for a fixed stick shows that the greeting
        // changed it.
        aimStick->SetIsFloatingJoystick(true);
    }

    // Flies the move and throttle lessons, then checks the start of the bonus lesson: the player
    // is 666 from the bonus, and a dot product of 1 means that it looks straight at it. Callers
    // wrap this in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT leaves only this method.
    void FlyToTheBonus() {
        ASSERT_TRUE(UntilTold(Lesson::move, 4000));
        Roll(3);
        ASSERT_TRUE(UntilTold(Lesson::throttle));
        Fly(320);
        ASSERT_TRUE(UntilTold(Lesson::pickUpBonus));
        ASSERT_FALSE(mine->respawns.empty());
        const Vector3 toBonus = bonus->transform()->position() - mine->respawns.back().position;
        EXPECT_NEAR(toBonus.magnitude(), 666, 0.05F) << "behind the bonus";
        EXPECT_NEAR(Vector3::Dot(mine->transform()->forward(), toBonus.normalized()), 1, 1e-5F)
            << "looking at it";
        TakeBonus();
    }
    // The kill lesson's line of bots: every bot, the missile lesson's first, 100 m apart ahead.
    void ExpectTheBotsInALineAhead() {
        ASSERT_EQ(bots.size(), 3U) << "the missile lesson's bot and two more";
        // The line was laid from where the player stood when the lesson began, so this has to run
        // before the player moves on.
        const Vector3 position = mine->transform()->position();
        const Vector3 forward = mine->transform()->forward();
        for (std::size_t i = 0; i < bots.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_FALSE(bots[i]->respawns.empty());
            const Vector3 at = bots[i]->respawns.back().position;
            EXPECT_NEAR(Vector3::Distance(at, position + forward * 100.0F * static_cast<float>(i + 1)), 0,
                        0.01F);
            EXPECT_TRUE(bots[i]->respawns.back().restoreLife);
            EXPECT_FLOAT_EQ(bots[i]->minSpeed, 110);
            EXPECT_FLOAT_EQ(bots[i]->MaxSpeedPure(), 0.1F);
        }
    }
    void KillThemAll() {
        // The ids of the three bots: the missile lesson's is 101, the two made for the kill lesson
        // follow.
        for (int victim : {101, 102, 103})
            Kill(victim);
        ASSERT_TRUE(t.TickUntil([&] { return BattleTutorial::IsCompleted(); }, 2000)) << log.Text();
        EXPECT_TRUE(log.Contains("End battle! Cause = FinishedTutorial")) << log.Text();
    }

    std::vector<std::pair<bool, double>> alarms;
    // Keeps the flag and the time, so that a test can check both the order of the alarms and the
    // gap between them.
    Dispatcher::Handler<EventId::SACLOSLaunched> onAlarm{[this](EventInfo_IB& info) {
        EXPECT_EQ(info.int1, ME);
        alarms.emplace_back(info.bool1, engine::Time::time());
    }};
};

class BattleTutorialAircraftsSLUnderSkyLancer : public WWIITrainingBattle {
protected:
    BattleTutorialAircraftsSLUnderSkyLancer() : WWIITrainingBattle(true) {}
};

TEST_F(BattleTutorialAircraftsSLUnderSkyLancer, ATouchPilotFliesEveryLessonAndGetsTheGunBackAfterTheMissile) {
    // Made before the lessons start, so that it records the greeting too.
    Witness witness;
    StartLessons();
    ASSERT_TRUE(UntilTold(Lesson::greetings));
    EXPECT_FALSE(aimStick->IsFloatingJoystick()) << "no floating stick in the lessons";
    EXPECT_FALSE(turnBack->activeSelf());
    EXPECT_FALSE(touchButtons->activeSelf());
    ASSERT_NO_FATAL_FAILURE(FlyToTheBonus());

    ASSERT_TRUE(UntilTold(Lesson::fire));
    EXPECT_EQ(mine->data->attack, 0);
    EXPECT_FLOAT_EQ(mine->data->speed, 120);
    EXPECT_FALSE(moveStick->IsOn() || aimStick->IsOn());
    EXPECT_FALSE(tutorial->IsNotFireLessonInAircrafts());
    // Taken before the bot comes, because the lesson then moves the player: with the bot 200 ahead
    // of this point and the player 400 behind the bot, the player ends up 200 behind where it was.
    const Vector3 start = mine->transform()->position();
    const Vector3 forward = mine->transform()->forward();
    ASSERT_TRUE(t.TickUntil([&] { return !bots.empty() && !bots[0]->respawns.empty(); }, 10));
    ScriptedFlight* bot = bots[0];
    EXPECT_EQ(mine->data->rocketAttack, 1800);
    EXPECT_NEAR(Vector3::Distance(bot->respawns[0].position, start + forward * 200.0F), 0, 0.01F);
    EXPECT_NEAR(Vector3::Distance(mine->transform()->position(), bot->respawns[0].position), 400, 0.01F)
        << "the player 400 m behind the bot";
    LaunchMissiles(1);
    // The launch is made at once, but the lesson first waits out the 4 s of lock-on and then 3 s
    // more, so at 3.9 s the bonus is still the last lesson accomplished.
    t.TickSeconds(3.9);
    EXPECT_EQ(witness.accomplished.back(), Lesson::pickUpBonus) << "the lock-on time of 4 s first";
    ASSERT_TRUE(t.TickUntil([&] { return witness.accomplished.back() == Lesson::fire; }, 200));
    // One respawn to meet the player and one to be turned after the missile.
    EXPECT_EQ(bot->respawns.size(), 2U);
    EXPECT_FALSE(bot->respawns.back().restoreLife) << "the bot keeps the damage it took";
    EXPECT_FLOAT_EQ(bot->minSpeed, 110);

    ASSERT_TRUE(t.TickUntil([&] { return Current() == Lesson::warmTrap; }, 200));
    EXPECT_EQ(mine->data->attack, 24) << "the gun back";
    const Vector3 look = mine->look->localPosition();
    // A hundred frames at 0.005 each bring the look point about halfway, from z = 30 to about
    // -114, so z must have fallen.
    t.Tick(100);
    EXPECT_LT(mine->look->localPosition().z, look.z) << "the camera turns to the missile";
    // The message comes after the turn of about 200 frames, which the limit of 400 leaves room
    // for.
    ASSERT_TRUE(UntilTold(Lesson::warmTrap, 400));
    EXPECT_EQ(tutorial->CurrentBattleLesson(), Lesson::warmTrap);
    EXPECT_EQ(witness.voices.back(), -1) << "no voice";
    EXPECT_TRUE(touchButtons->activeSelf());
    ASSERT_TRUE(t.TickUntil([&] { return alarms.size() == 2; }, 600)) << log.Text();
    EXPECT_TRUE(alarms[0].first && !alarms[1].first);
    EXPECT_NEAR(alarms[1].second - alarms[0].second, 6, 0.05) << "3 s before the flare and 3 s after";
    // The kill lesson becomes current only after the warm-trap routine has ended, so the look
    // point and the controls must be back by now.
    ASSERT_TRUE(t.TickUntil([&] { return Current() == Lesson::killEnemies; }, 600));
    EXPECT_EQ(mine->look->localPosition(), Vector3(0, 2, 30)) << "the camera back where it looked";
    EXPECT_TRUE(moveStick->IsOn() && Shown(GUIControlSpriteGroups::ThrottleLevelSprites()));
    EXPECT_TRUE(moveStick->Visible()) << "the sticks hidden for the missile are back";

    ASSERT_NO_FATAL_FAILURE(ExpectTheBotsInALineAhead());
    ASSERT_NO_FATAL_FAILURE(KillThemAll());
    EXPECT_EQ(witness.started, EVERY_LESSON_STARTED);
    EXPECT_EQ(witness.accomplished, EVERY_LESSON_DONE);
    // The second -1 is the warm-trap message. The keyboard list differs in three places, 57, 61
    // and 63 for 56, 60 and 62: the move, throttle and missile lessons, whose messages name other
    // controls.
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 56, 60, 20, 62, -1, 25, 65}));
    EXPECT_TRUE(tutorial->IsNotFireLessonInAircrafts());
}

// The kill lesson runs alone here, without the missile lesson's bot, so the count shows just the
// bots it makes itself.
TEST_F(BattleTutorialAircraftsSLUnderSkyLancer, TheKillLessonMakesTwoBotsWhateverItsGoal) {
    tutorial->Set(90, 300, 1, 5, part, tutorial->Arrow());
    tutorial->StartCoroutine(tutorial->KillEnemiesLesson());
    t.TickSeconds(3);
    EXPECT_EQ(bots.size(), 2U);
}

class BattleTutorialAircraftsSL_PCUnderSkyLancer : public WWIITrainingBattle {
protected:
    BattleTutorialAircraftsSL_PCUnderSkyLancer() : WWIITrainingBattle(false) {}
};

TEST_F(BattleTutorialAircraftsSL_PCUnderSkyLancer,
       AKeyboardPilotWaitsTenSecondsForTheSticksAndFliesToTheEnd) {
    Witness witness;
    StartLessons();
    ASSERT_TRUE(UntilTold(Lesson::greetings));
    EXPECT_FALSE(pcButtons->activeSelf());
    ASSERT_TRUE(UntilTold(Lesson::move, 4000));
    EXPECT_EQ(part->First()->spriteName(), "arrowBtns");
    // The two waits lie on either side of the ten seconds: 9.9 s is too early, 10.1 s is past it.
    t.TickSeconds(9.9);
    EXPECT_FALSE(moveStick->IsOn()) << "every stick off for 10 s";
    t.TickSeconds(0.2);
    EXPECT_TRUE(moveStick->IsOn());
    ASSERT_NO_FATAL_FAILURE(FlyToTheBonus());
    EXPECT_EQ(part->Second()->spriteName(), "wsBtns");

    ASSERT_TRUE(UntilTold(Lesson::fire));
    EXPECT_EQ(part->Second()->spriteName(), "spaceBtn");
    ASSERT_TRUE(t.TickUntil([&] { return !bots.empty() && !bots[0]->respawns.empty(); }, 100));
    EXPECT_EQ(mine->data->attack, 0);
    LaunchMissiles(1);
    // No lock-on wait on the keyboard: the lesson ends 5 s after the launch, so at 4.9 s it must
    // still be running.
    t.TickSeconds(4.9);
    EXPECT_EQ(witness.accomplished.back(), Lesson::pickUpBonus) << "five seconds after the launch";
    ASSERT_TRUE(t.TickUntil([&] { return witness.accomplished.back() == Lesson::fire; }, 50));
    // This map has no team spawn points, so the logged failure is the sign that the respawn was
    // asked for.
    EXPECT_TRUE(log.Contains("No spawn point to respawn vehicle 101"))
        << "the living bot goes back to its team";
    ASSERT_TRUE(t.TickUntil([&] { return Current() == Lesson::warmTrap; }, 200));
    EXPECT_EQ(mine->data->attack, 24);
    EXPECT_TRUE(pcButtons->activeSelf());
    ASSERT_TRUE(t.TickUntil([&] { return Current() == Lesson::killEnemies; }, 1200));
    ASSERT_NO_FATAL_FAILURE(ExpectTheBotsInALineAhead());
    ASSERT_NO_FATAL_FAILURE(KillThemAll());
    EXPECT_EQ(witness.started, EVERY_LESSON_STARTED);
    EXPECT_EQ(witness.accomplished, EVERY_LESSON_DONE);
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 15, 57, 61, 20, 63, -1, 25, 65}));
}

}  // namespace
