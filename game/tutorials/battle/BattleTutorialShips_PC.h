#pragma once

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"

class BattleTutorialShips;

// The naval training battle on a device with keyboard and mouse: the touch tutorial's order, goals and
// bots, with key and mouse icons in place of the blinking touch controls.
class BattleTutorialShips_PC : public BattleTutorial_PC_Part {
public:
    static constexpr const char* KEY_MOVE = "tutorialMessageKey_86";
    static constexpr const char* KEY_TURRET = "tutorialMessageKey_88";

    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    virtual engine::Routine CheckIfMoveLessonIsDone();
    engine::Routine RotateTurretLesson();
    engine::Routine FireLesson();
    engine::Routine FireOnTargetLesson();
    engine::Routine UseSuperWeaponLesson();

    BattleTutorialShips* Ships() const;

    void Start() override;

private:
    engine::Ref<BattleTutorialShips> battleTutorialShips;
};
