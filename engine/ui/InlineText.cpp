/*
 * Splits label text into plain text and coloured runs, measures text in characters and lines, and
 * strips colour codes altogether. One left-to-right scan does the splitting, and stripping repeats
 * that scan until nothing changes.
 */
#include "engine/ui/InlineText.h"

#include <algorithm>
#include <cstdint>

namespace engine::ui {
namespace {

// The two characters of "^C" and the eight digits after them.
constexpr size_t kCodeLength = 10;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The colour of a code at the start of `text`, when there is one.
bool ReadCode(std::string_view text, Color32& out) {
    // The length test comes first, so the reads below, up to index 9, stay inside the text.
    if (text.size() < kCodeLength || text[0] != '^' || text[1] != 'C')
        return false;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int high = HexDigit(text[2 + 2 * i]);
        const int low = HexDigit(text[3 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

}  // namespace

StyledText ParseInlineColors(std::string_view text, Color labelColor) {
    StyledText styled;
    styled.plain.reserve(text.size());
    Color current = labelColor;
    size_t runStart = 0;
    // Has to run before `current` changes, so that the finished run keeps its own colour.
    // "a^CFF0000FFbc" gives "abc" with runs {0, 1} and {1, 2}; two codes in a row add no run
    // between them.
    auto closeRun = [&] {
        if (styled.plain.size() > runStart) {
            styled.runs.push_back({runStart, styled.plain.size() - runStart, current});
        }
        runStart = styled.plain.size();
    };
    size_t i = 0;
    while (i < text.size()) {
        Color32 code;
        if (ReadCode(text.substr(i), code)) {
            closeRun();
            // Tints from the label's colour, not from the previous code, so codes do not build on
            // each other.
            current = Color(code) * labelColor;
            i += kCodeLength;
            continue;
        }
        styled.plain.push_back(text[i]);
        ++i;
    }
    closeRun();
    return styled;
}

TextExtent MeasureText(std::string_view text) {
    TextExtent extent;
    if (text.empty())
        return extent;
    extent.lines = 1;
    size_t line = 0;
    for (char c : text) {
        if (c == '\n') {
            extent.longestLine = std::max(extent.longestLine, line);
            line = 0;
            // A trailing newline opens one more line: "ab\n" has 2 lines, the longest of 2
            // characters.
            ++extent.lines;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a
            // two-byte character adds one.
            ++line;
        }
    }
    extent.longestLine = std::max(extent.longestLine, line);
    return extent;
}

std::string WithoutColorCodes(std::string_view text) {
    // A code inside a code ("^^CFF0000FFC...") would come back once the outer one is dropped.
    std::string plain(text);
    // Each pass that changes the text shortens it, so the loop ends. "^^CFF0000FFCFF0000FFx"
    // becomes "^CFF0000FFx", then "x", and a last pass finds nothing to drop.
    for (std::string before; before != plain;) {
        before = plain;
        plain = ParseInlineColors(before, Color::white()).plain;
    }
    return plain;
}

}  // namespace engine::ui
