/*
 * Changes the case of UTF-8 text by fixed code point ranges, without a locale. Each public
 * function hands Transform a mapping; Transform decodes a sequence, maps the code point and
 * encodes it again only if it changed. Bytes that do not decode are copied as they are, and so are
 * characters outside the ranges. A mapping gives one code point for one, so no letter expands into
 * several.
 */
#include "game/ui/TextCase.h"

namespace {

// Ranges of neighbouring pairs: an upper-case letter followed by its lower-case twin, from `first` on.
struct PairRange {
    char32_t first;
    char32_t last;
};

// Each range must begin with an upper-case letter, because case is read from the distance to
// first. The gaps leave out characters that do not pair with their neighbour, such as 0x0130 and
// 0x0131, or 0x04C0, whose twin is 0x04CF.
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177},
    {0x0179, 0x017E}, {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE},
    {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};

const PairRange* PairOf(char32_t c) {
    for (const PairRange& range : kPairs) {
        if (c >= range.first && c <= range.last)
            return &range;
    }
    return nullptr;
}

bool IsUpperInPair(const PairRange& range, char32_t c) {
    // Counted from first, not from zero, as some ranges start on an odd number: 0x013A - 0x0139 =
    // 1, so 0x013A is lower case.
    return (c - range.first) % 2 == 0;
}

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    // 0xF7 is the division sign, and 0x3C2, the final sigma, has no capital 0x20 below it.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // Both small sigmas share one capital, so a final sigma raised and lowered again comes back as
    // 0x3C3.
    if (c == 0x3C2)
        return 0x3A3;
    // This Cyrillic row lies 0x50 from its capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c == 0x4CF)
        return 0x4C0;
    if (const PairRange* range = PairOf(c); range && !IsUpperInPair(*range, c))
        return c - 1;
    return c;
}

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // Leaves out the multiplication sign 0xD7 and the unassigned 0x3A2, mirroring the gaps in
    // Upper.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x4C0)
        return 0x4CF;
    if (const PairRange* range = PairOf(c); range && IsUpperInPair(*range, c))
        return c + 1;
    return c;
}

// Decodes one well-formed UTF-8 sequence at `i`; none (and `length` 1) for anything else.
bool Decode(std::string_view text, size_t i, char32_t& c, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Raised only on success, so after a failure the caller moves on by a single byte. The value
    // in c counts only when the result is true.
    length = 1;
    if (lead < 0x80) {
        c = lead;
        return true;
    }
    size_t count = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        c = lead & 0x07;
    } else {
        return false;
    }
    if (i + count > text.size())
        return false;
    for (size_t k = 1; k < count; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each following byte adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        c = (c << 6) | (next & 0x3F);
    }
    length = count;
    return true;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example 0x178 splits into 5 and 0x38, giving the bytes C5 B8.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

template <class Map>
std::string Transform(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    size_t index = 0;
    // index counts decoded characters and undecodable bytes, while i counts bytes.
    for (size_t i = 0; i < text.size(); ++index) {
        char32_t c = 0;
        size_t length = 1;
        if (Decode(text, i, c, length)) {
            const char32_t mapped = map(c, index);
            if (mapped == c)
                out.append(text.substr(i, length));
            else
                Encode(mapped, out);
        } else {
            out += text[i];
        }
        i += length;
    }
    return out;
}

}  // namespace

namespace TextCase {

std::string ToUpper(std::string_view text) {
    return Transform(text, [](char32_t c, size_t) { return Upper(c); });
}

std::string ToLower(std::string_view text) {
    return Transform(text, [](char32_t c, size_t) { return Lower(c); });
}

std::string FirstUpperRestLower(std::string_view text) {
    // Only the very first character is raised, letter or not: a leading space takes that place and
    // the word after it is all lower case.
    return Transform(text, [](char32_t c, size_t index) { return index == 0 ? Upper(c) : Lower(c); });
}

}  // namespace TextCase
