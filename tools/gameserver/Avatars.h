#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver::avatars {

// The networks' names in "/billing/NETWORK/avatar/UID", as the route's pattern admits them.
inline constexpr const char* routePattern = R"(/billing/(fb|vk|ok|mailru)/avatar/([0-9]{1,20}))";

// The address of the picture of a network's user at the social service; none for a network the service
// does not serve, a uid that is not one, or no service. The address is made from the service's own
// address and the checked uid only.
std::optional<std::string> PictureAddress(std::string_view socialServer, std::string_view network,
                                          std::string_view uid);

// Whether a text is a network's user id as the pictures are found by: 1 to `maxUidDigits` digits.
inline constexpr std::size_t maxUidDigits = 20;
bool IsUid(std::string_view uid);

// Whether a text can name the social service: "http://" or "https://" and a host, without spaces.
bool IsServiceAddress(std::string_view address);

}  // namespace gameserver::avatars
