#pragma once

#include <string_view>

// The pages the game server makes of a player's pictures, for the networks to share. An address a reply
// names is shared only when it is one of those: an https page of the configured host.
namespace SharedPage {

inline constexpr std::string_view HOST = "share.deepreign.example";

// "https://HOST/..." with nothing between the host and the path (no port, no user), and no space or
// control character anywhere.
bool IsSharedPageAddress(std::string_view url, std::string_view host = HOST);

}  // namespace SharedPage
