#pragma once

#include <string>
#include <string_view>

namespace gameserver {

// Lower-case hex SHA-512 of the bytes, 128 characters.
std::string Sha512Hex(std::string_view data);

// Compares without stopping at the first difference, so the time taken tells nothing about a signature.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace gameserver
