#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"
#include "game/tutorials/core/BattleTutorial.h"

// The training battle of the vehicles flown with a stick and a throttle: a turning lesson in place of the
// ground move lesson and a throttle lesson after it, then the framework's bonus, fire, kill and reminder
// lessons. The aircraft and space-ship tutorials build on it.
class BattleTutorialFlights : public BattleTutorial {
public:
    // Flown distance counts only above this throttle.
    static constexpr float MIN_THROTTLE_LEVEL = 0.1F;

    using BattleTutorial::LessonAccomplished;

    std::string KeyMove() const override { return "tutorialMessage_14"; }
    virtual std::string KeyThrottle() const { return "tutorialMessage_15"; }

    // The framework's controls, and the throttle slider with its sprites.
    void SetActiveControls(bool activate) override;
    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    // Done once the vehicle has turned the goal angle, every axis counting.
    engine::Routine CheckIfMoveLessonIsDone() override;
    virtual engine::Routine ThrottleLesson();
    // Done once the vehicle has flown the goal distance with the throttle open.
    engine::Routine CheckIfThrottleLessonIsDone();

    float GoalAngleMoveLesson() const { return goalAngleMoveLesson; }
    void Fields(engine::FieldVisitor& f) override;

    // The controls the flight lessons switch, each nothing when the battle screen lacks it.
    static void SetThrottleOn(bool on);
    static void ResetThrottle();
    static void TurnFirstStickOn();
    static void SetSticksOn(bool on);
    static void SetSticksVisible(bool visible);
    static void SetSticksFloating(bool floating);

protected:
    float goalAngleMoveLesson = 0;
};

// The flight training battle on a device with keyboard and mouse.
class BattleTutorialFlights_PC : public BattleTutorial_PC_Part {
public:
    static constexpr const char* KEY_MOVE = "tutorialMessageKey_14";
    static constexpr const char* KEY_THROTTLE = "tutorialMessageKey_15";

    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    engine::Routine ThrottleLesson();
    engine::Routine FireLesson();

    BattleTutorialFlights* Flights() const { return battleTutorialFlights.get(); }
    void Start() override;

protected:
    engine::Ref<BattleTutorialFlights> battleTutorialFlights;
};
