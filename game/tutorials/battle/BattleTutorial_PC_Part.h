#pragma once

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

// The keyboard-and-mouse half of a battle tutorial: its lesson sequence runs instead of the touch one on
// devices that show no touch sticks. One subclass per vehicle kind.
class BattleTutorial_PC_Part : public engine::Script {
public:
    virtual engine::Routine Lessons() = 0;
};
