#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace Http {

// The social network's access token among the common fields, beside the network's user id.
inline constexpr std::string_view socialTokenField = "socialToken";

// Fields and reply keys whose values never reach a log line, and what stands there instead.
inline constexpr std::array<std::string_view, 4> secretFields{"token", "password", "mailruGCOTP",
                                                              socialTokenField};
inline constexpr std::string_view maskedValue = "***";

inline bool IsSecretField(std::string_view name) {
    return std::find(secretFields.begin(), secretFields.end(), name) != secretFields.end();
}

}  // namespace Http
