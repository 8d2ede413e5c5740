#pragma once

#include <string>

#include "tools/socialserver/SocialNetwork.h"

namespace socialserver {

class SocialClient;

// What the person at the device types into a network's login screen: the user's login at the service,
// handed to that network's library stand-in as the account its next interactive login grants (VK's
// Android layer, OK's or Facebook's library). False, with `error`, when the service refuses it.
bool LogInOnDevice(const SocialClient& client, Network network, const std::string& userId,
                   const std::string& password, std::string& error);

// A login the network's application on the device kept from an earlier run, as a game started now finds
// it; an interactive login grants the same user again.
void StoreLoginOnDevice(Network network, const Grant& grant);

}  // namespace socialserver
