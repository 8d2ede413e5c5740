#pragma once

#include "game/core/Random.h"

class MiscTools {
public:
    // The one generator of game logic; tests seed it to repeat a run.
    static core::Random random;
};
