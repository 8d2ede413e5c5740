#pragma once

#include <string>
#include <string_view>

namespace gameserver {

// Lower-case hex SHA-512 of the bytes, 128 characters.
std::string Sha512Hex(std::string_view data);

// A password kept as "salt$hash": the hex of PBKDF2-HMAC-SHA-512 over the password and a random salt, so that
// the stored form does not give the password away.
std::string PasswordHash(std::string_view password);
bool PasswordMatches(std::string_view password, std::string_view stored);
// A stored form that no password matches and that costs PasswordMatches the same derivation, made without
// one: what an unknown address is checked against.
std::string UnmatchedPasswordHash();

// Compares without stopping at the first difference, so the time taken tells nothing about a signature.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace gameserver
