#pragma once

#include <cstdint>
#include <optional>

#include "engine/routine/Routine.h"

namespace deepreign {

// While the hangar has server notices for the player, the player waits for their window, reads each notice
// (header, text, picture, buttons), taps its first button and reads where it leads, then goes back to the
// main menu.
engine::Routine ReadNotices();

// The notice window is the hangar's open page.
bool NoticeWindowShown();

// The id of the notice the open notice window shows; none when no notice window is open.
std::optional<int32_t> ShownNotice();

}  // namespace deepreign
