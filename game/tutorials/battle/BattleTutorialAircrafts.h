#pragma once

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/battle/BattleTutorialFlights.h"

class VehicleController;

// The warplane title's training battle: the flight lessons, then a guided-missile lesson against one bot
// set up ahead of the player, whose gun is disarmed from then on, and a kill lesson that counts that bot.
class BattleTutorialAircrafts : public BattleTutorialFlights {
public:
    engine::Routine Lessons() override;
    engine::Routine FireLesson() override;
    // The framework's kill lesson with one bot fewer (the missile lesson's counts) and the fire controls on.
    engine::Routine KillEnemiesLesson() override;

    VehicleController* GetFirstBot() const;
    engine::Transform* GetFireLessonSpawnPoint() const;
};

// The warplane training battle on a device with keyboard and mouse.
class BattleTutorialAircrafts_PC : public BattleTutorial_PC_Part {
public:
    static constexpr const char* KEY_MOVE = "tutorialMessageKey_14";
    static constexpr const char* KEY_THROTTLE = "tutorialMessageKey_15";

    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    engine::Routine ThrottleLesson();
    engine::Routine FireLesson();

    BattleTutorialAircrafts* Aircrafts() const { return battleTutorialAircrafts.get(); }
    void Start() override;

protected:
    engine::Ref<BattleTutorialAircrafts> battleTutorialAircrafts;
};
