#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "game/ui/Settings.h"

namespace deepreign {

// The player opens the hangar's settings page on one of its tabs, going back to the main menu first when
// another page is open. What kept it from that goes in `refusal`.
engine::Routine OpenSettingsTab(Settings::Tab tab, std::string& refusal);

}  // namespace deepreign
