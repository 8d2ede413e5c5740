#pragma once

#include <cstdint>

// A digest of the battle as the current client simulates it: every registered vehicle's player id, position,
// rotation and hit points, and every live shell's position and rotation. It does not depend on the order
// objects were made in or on their instance ids, so two runs of one battle give the same digest.
uint64_t BattleStateHash();
