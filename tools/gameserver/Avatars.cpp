/*
 * Builds the address of a social network user's picture, or nothing if the server, the network or
 * the uid fails its check. The checks come first because the parts are joined without any
 * escaping.
 */
#include "tools/gameserver/Avatars.h"

#include <algorithm>
#include <array>

namespace gameserver::avatars {
namespace {

// The route's networks that the service has pictures of, by the same names; Mail.Ru has no stand-in.
constexpr std::array<std::string_view, 3> kNetworks{"fb", "vk", "ok"};

}  // namespace

bool IsUid(std::string_view uid) {
    return !uid.empty() && uid.size() <= maxUidDigits &&
           std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsServiceAddress(std::string_view address) {
    constexpr std::size_t kMaxAddress = 2048;
    std::string_view rest;
    if (address.starts_with("http://"))
        rest = address.substr(7);
    else if (address.starts_with("https://"))
        rest = address.substr(8);
    else
        return false;
    // The host must start right after the scheme. The cast to unsigned char keeps bytes above 0x7F
    // from comparing as negative and being refused as spaces.
    return !rest.empty() && rest.front() != '/' && address.size() <= kMaxAddress &&
           std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

std::optional<std::string> PictureAddress(std::string_view socialServer, std::string_view network,
                                          std::string_view uid) {
    if (!IsServiceAddress(socialServer) || !IsUid(uid))
        return std::nullopt;
    // "mailru" passes the route's pattern but ends here with no picture.
    if (std::find(kNetworks.begin(), kNetworks.end(), network) == kNetworks.end())
        return std::nullopt;
    std::string base(socialServer);
    // Avoids a double slash before "avatars"; the loop stops at the host, which IsServiceAddress
    // has shown to be there.
    while (base.ends_with('/'))
        base.pop_back();
    return base + "/avatars/" + std::string(network) + "/" + std::string(uid) + ".png";
}

}  // namespace gameserver::avatars
