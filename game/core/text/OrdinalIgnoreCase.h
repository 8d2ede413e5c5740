#pragma once

#include <algorithm>
#include <string_view>

// Ordinal comparison that ignores the case of ASCII letters; other bytes compare as they are, whatever the
// locale.
namespace core {

constexpr char ToUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(ToUpperAscii(a[i]));
        unsigned char y = static_cast<unsigned char>(ToUpperAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

constexpr bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareOrdinalIgnoreCase(a, b) == 0;
}

}  // namespace core
