#pragma once

#include "game/tutorials/battle/BattleTutorialFlights.h"

// The space ship's training battle: the flight tutorial, its arrow in front of the flight rig's camera.
class BattleTutorialSpaceships : public BattleTutorialFlights {
public:
    void SetUpArrow() override;
};
