#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// The player opens the battle screen's layout editor from the hangar's settings, selects the control of
// that name, drags it 60 pixels left and 40 up, spreads two fingers from 100 to 130 pixels apart to make it
// 1.3 times its size, saves the layout and leaves the page. What kept it from that goes in `refusal`.
engine::Routine EditHudLayout(std::string control, std::string& refusal);

}  // namespace deepreign
