#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine::ui {

// A stretch of shown text in one colour; start and length count bytes of the plain text.
struct ColorRun {
    size_t start = 0;
    size_t length = 0;
    Color color;
};

struct StyledText {
    std::string plain;
    std::vector<ColorRun> runs;
};

// Reads the inline colour codes out of a label's text: "^C" and eight upper-case hexadecimal
// digits RRGGBBAA colour what follows, tinted by the label's colour; what comes before the first
// code has the label's colour. A "^C" without eight such digits is ordinary text. The runs cover
// the plain text without gaps; empty ones are left out.
StyledText ParseInlineColors(std::string_view text, Color labelColor);
// The text a peer chose, without the labels' colour codes, also those that appear once others are dropped.
std::string WithoutColorCodes(std::string_view text);

// Characters (UTF-8 code points) of the longest line and the number of lines ('\n' separated);
// an empty text has no line.
struct TextExtent {
    size_t longestLine = 0;
    size_t lines = 0;
};
TextExtent MeasureText(std::string_view text);

}  // namespace engine::ui
