/*
 * Gives the shared random generator its one definition, default-constructed here.
 */
#include "game/core/MiscTools.h"

core::Random MiscTools::random;
