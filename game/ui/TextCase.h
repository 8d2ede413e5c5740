#pragma once

#include <string>
#include <string_view>

// Invariant case mapping of UTF-8 text for the interface's languages: Latin (with the letters of the
// Western European languages and Vietnamese), Greek and Cyrillic. Other characters, and bytes that are not
// UTF-8, pass unchanged.
namespace TextCase {

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// The first character upper case and every other one lower case.
std::string FirstUpperRestLower(std::string_view text);

}  // namespace TextCase
