#pragma once

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"

class BattleTutorialTanks;

// The tank training battle on a device with keyboard and mouse: the touch tutorial's order, with key
// icons beside the messages and nothing blinking while the player learns to move.
class BattleTutorialTanks_PC : public BattleTutorial_PC_Part {
public:
    // The move lesson shows the tutorial's own move text; this key is the keyboard text of the family.
    static constexpr const char* KEY_MOVE = "tutorialMessageKey_86";
    static constexpr const char* KEY_TURRET = "tutorialMessageKey_87";

    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    engine::Routine RotateTurretLesson();
    engine::Routine FireLesson();

    BattleTutorialTanks* Tanks() const;

    void Start() override;

private:
    engine::Ref<BattleTutorialTanks> battleTutorialTanks;
};
