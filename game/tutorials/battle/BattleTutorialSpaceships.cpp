/*
 * Registers the space training battle and hangs its arrow on the flight camera.
 */
#include "game/tutorials/battle/BattleTutorialSpaceships.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialSpaceships, "BattleTutorialSpaceships");

void BattleTutorialSpaceships::SetUpArrow() {
    SetUpArrowOnFlightCamera();
}
