#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/battle/BattleTutorialFlights.h"

class VehicleController;

// The WWII-aircraft title's training battle: the flight lessons with a pointer on the controls they teach, a
// bonus lesson that starts the player behind the bonus, a guided-missile lesson against one bot, a warm-trap
// lesson that shows the flares against a missile, and a kill lesson against every bot lined up ahead.
class BattleTutorialAircraftsSL : public BattleTutorialFlights {
public:
    // The offset from a bonus, against its forward direction, that the bonus lesson starts the player at.
    static constexpr float BEHIND_THE_BONUS = 666;
    // The warm-trap lesson turns the camera's look point to here and back, this much of the way a frame.
    static constexpr engine::Vector3 WARM_TRAP_LOOK{-195, -99, -258};
    static constexpr float WARM_TRAP_LOOK_STEP = 0.005F;

    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    engine::Routine FireLesson() override;
    engine::Routine KillEnemiesLesson() override;
    engine::Routine ThrottleLesson() override;
    virtual std::string KeyWarmTrap() const { return "tutorialMessage_10"; }

    engine::Routine GreetingsCommanderSL();
    engine::Routine PickUpBonusLessonSL();
    engine::Routine WarmTrapLesson();
    VehicleController* GetFirstBot() const;
    engine::Transform* GetFireLessonSpawnPoint() const;
};

// The WWII-aircraft training battle on a device with keyboard and mouse.
class BattleTutorialAircraftsSL_PC : public BattleTutorial_PC_Part {
public:
    static constexpr const char* KEY_MOVE = "tutorialMessageKey_14";
    static constexpr const char* KEY_THROTTLE = "tutorialMessageKey_15";
    // The sticks stay off this long after the move lesson's message.
    static constexpr float STICKS_OFF_SECONDS = 10;

    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    engine::Routine ThrottleLesson();
    engine::Routine FireLesson();
    engine::Routine GreetingsCommanderSL_PC();
    engine::Routine WarmTrapLessonSL_PC();

    BattleTutorialAircraftsSL* AircraftsSL() const { return battleTutorialAircraftsSL.get(); }
    void Start() override;

protected:
    engine::Ref<BattleTutorialAircraftsSL> battleTutorialAircraftsSL;
};
