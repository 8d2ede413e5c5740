#include "tools/gameserver/Avatars.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gameserver::avatars {
namespace {

// The route's network name and the service's; Mail.Ru has no stand-in.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kNetworks{{
    {"fb", "fb"},
    {"vk", "vk"},
    {"ok", "ok"},
}};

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
    return !rest.empty() && rest.front() != '/' && address.size() <= kMaxAddress &&
           std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

std::optional<std::string> PictureAddress(std::string_view socialServer, std::string_view network,
                                          std::string_view uid) {
    if (!IsServiceAddress(socialServer) || !IsUid(uid))
        return std::nullopt;
    const auto found = std::find_if(kNetworks.begin(), kNetworks.end(),
                                    [&](const auto& entry) { return entry.first == network; });
    if (found == kNetworks.end())
        return std::nullopt;
    std::string base(socialServer);
    while (base.ends_with('/'))
        base.pop_back();
    return base + "/avatars/" + std::string(found->second) + "/" + std::string(uid) + ".png";
}

}  // namespace gameserver::avatars
