#pragma once

namespace HV::HelpCall {

// Another player's call for help into a battle.
struct HelpCall {
    // The team the caller asks players to join.
    int TeamId = 0;
};

}  // namespace HV::HelpCall
