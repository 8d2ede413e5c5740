#pragma once

#include "engine/testing/TestEngine.h"
#include "game/hangar/HangarController.h"

namespace testing_support {

// The hangar's own start opens its first page and fills its shops: tests of its pages let it finish, and
// the half second after it, before the player acts. False when the start never completed.
inline bool FinishHangarStart(engine::testing::TestEngine& t) {
    const bool started = t.TickUntil(
        [] { return HangarController::Instance() && HangarController::Instance()->IsInitialized(); }, 120);
    t.TickSeconds(1.0);
    return started;
}

}  // namespace testing_support
