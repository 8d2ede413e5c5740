#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// The player opens the account linking page from the main menu's social button (from the settings page
// once a network is logged in) and taps the login item of the network ("vk", "ok" or "fb"), then waits
// for the network's answer and the profile's save under the new identity, after which the hangar loads
// again. A network logged in already needs no tap. What kept it from that goes in `refusal`.
engine::Routine LogInOnLinkAccountPage(const std::string& network, std::string& refusal);

// With the network logged in, the player opens the account linking page again, reads the user and the
// game's groups it shows, and joins the game's own group there when he is not a member yet, answering the
// page's question yes. A line each for what the page shows and what the join comes to.
engine::Routine JoinGameGroupOnLinkAccountPage(const std::string& network, std::string& refusal);

}  // namespace deepreign
