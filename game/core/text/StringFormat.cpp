#include "game/core/text/StringFormat.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/DecimalDigits.h"

namespace core {
namespace {

constexpr int MaxPrecision = 99;
// The digits worked out first for a fixed layout: enough for the places of most numbers shown.
constexpr int kFixedDigits = 24;
constexpr int MaxWidth = 1'000'000;

// A standard format: one letter and an optional precision of up to two digits.
struct StandardFormat {
    char letter = 'G';
    int precision = -1;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Nothing when the format is custom; a precision beyond the limit gives the letter '\0' (invalid).
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    if (format.empty())
        return StandardFormat{};
    if (!IsLetter(format[0]))
        return std::nullopt;
    StandardFormat standard{format[0], -1};
    if (format.size() == 1)
        return standard;
    int precision = 0;
    for (char c : format.substr(1)) {
        if (!IsDigit(c))
            return std::nullopt;
        precision = precision * 10 + (c - '0');
        if (precision > MaxPrecision)
            return StandardFormat{'\0', 0};
    }
    standard.precision = precision;
    return standard;
}

// Fixed-point layout ("F", "N") of a number already rounded to `decimals` places.
std::string FormatFixed(const DecimalDigits& number, int decimals, bool grouping) {
    return (number.Negative ? "-" : "") + LayoutDigits(number, decimals, ",", grouping ? 3 : 0, ".");
}

// A custom pattern of '0' and '#' placeholders, the first '.', ',' for groups (or for thousands scaling
// right before the point) and literals, quoted or escaped with '\'. Sections (';'), percent and exponent
// patterns are not supported and fail.
std::optional<std::string> FormatCustom(DecimalDigits number, std::string_view pattern) {
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7fffffff;
    int lastDigit = 0;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        switch (c) {
            case '#':
                ++digitCount;
                break;
            case '0':
                if (firstDigit == 0x7fffffff)
                    firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0)
                    decimalPos = digitCount;
                break;
            case ',':
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '\'':
            case '"': {
                std::size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos)
                    return std::nullopt;
                i = end;
                break;
            }
            case '\\':
                if (++i >= pattern.size())
                    return std::nullopt;
                break;
            case ';':
            case '%':
                return std::nullopt;
            case 'e':
            case 'E':
                if (i + 1 < pattern.size() &&
                    (pattern[i + 1] == '0' || pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
                    return std::nullopt;
                }
                break;
            default:
                if (pattern.substr(i, 3) == "\xE2\x80\xB0")
                    return std::nullopt;
                break;
        }
    }
    if (decimalPos < 0)
        decimalPos = digitCount;
    if (thousandPos >= 0) {
        if (thousandPos == decimalPos) {
            if (!number.Digits.empty())
                number.Scale -= thousandCount * 3;
        } else {
            thousandSeps = true;
        }
    }
    number.RoundTo(number.Scale + digitCount - decimalPos);

    const std::string& digits = number.Digits;
    int size = static_cast<int>(digits.size());
    std::string integer;
    for (int i = 0; i < number.Scale; ++i)
        integer += i < size ? digits[i] : '0';
    int minInteger = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    if (static_cast<int>(integer.size()) < minInteger)
        integer.insert(0, minInteger - integer.size(), '0');
    std::string fraction;
    for (int i = number.Scale; i < size; ++i)
        fraction += i >= 0 ? digits[i] : '0';
    int minFraction = lastDigit > decimalPos ? lastDigit - decimalPos : 0;

    int integerLength = static_cast<int>(integer.size());
    int fractionLength = static_cast<int>(fraction.size());
    std::string text = number.Negative && !digits.empty() ? "-" : "";
    auto emitInteger = [&](int index) {
        text += integer[index];
        int remaining = integerLength - 1 - index;
        if (thousandSeps && remaining > 0 && remaining % 3 == 0)
            text += ',';
    };
    bool excessWritten = false;
    auto emitExcess = [&] {
        if (excessWritten)
            return;
        excessWritten = true;
        for (int j = 0; j < integerLength - decimalPos; ++j)
            emitInteger(j);
    };
    int placeholder = 0;
    bool pointSeen = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '0' || c == '#') {
            if (placeholder < decimalPos) {
                emitExcess();
                int index = placeholder - decimalPos + integerLength;
                if (index >= 0)
                    emitInteger(index);
            } else {
                int m = placeholder - decimalPos;
                if (m < fractionLength) {
                    text += fraction[m];
                } else if (m < minFraction) {
                    text += '0';
                }
            }
            ++placeholder;
        } else if (c == '.') {
            if (pointSeen)
                continue;
            pointSeen = true;
            emitExcess();
            if (fractionLength > 0 || minFraction > 0)
                text += '.';
        } else if (c == ',') {
            continue;
        } else if (c == '\'' || c == '"') {
            std::size_t end = pattern.find(c, i + 1);
            text += pattern.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '\\') {
            text += pattern[++i];
        } else {
            text += c;
        }
    }
    return text;
}

std::string Hexadecimal(std::uint64_t value, bool upper, int minDigits) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), alphabet[value & 0xf]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < minDigits)
        text.insert(0, minDigits - text.size(), '0');
    return text;
}

struct FormatError {
    const char* message;
};

constexpr const char* BadFormat = "Input string was not in a correct format.";
constexpr const char* BadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* BadSpecifier = "Format specifier was invalid.";

}  // namespace

std::optional<std::string> FormatArg::FormatInteger(std::string_view format) const {
    bool negative = kind_ == Kind::Signed && signed_ < 0;
    std::uint64_t magnitude =
        kind_ == Kind::Signed ? (negative ? 0 - static_cast<std::uint64_t>(signed_) : unsigned_) : unsigned_;
    DecimalDigits number = DecimalDigits::FromInteger(magnitude, negative);
    auto standard = ParseStandard(format);
    if (!standard)
        return FormatCustom(number, format);
    int precision = standard->precision;
    switch (standard->letter) {
        case 'G':
        case 'g':
            if (precision <= 0)
                return std::string(negative ? "-" : "") + std::to_string(magnitude);
            number.RoundTo(precision);
            return FormatGeneral(number, precision);
        case 'D':
        case 'd': {
            std::string digits = std::to_string(magnitude);
            if (static_cast<int>(digits.size()) < precision)
                digits.insert(0, precision - digits.size(), '0');
            return (negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            std::uint64_t bitsOfValue =
                bits_ >= 64 ? unsigned_ : unsigned_ & ((std::uint64_t{1} << bits_) - 1);
            return Hexadecimal(bitsOfValue, standard->letter == 'X', precision);
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            int decimals = precision < 0 ? 2 : precision;
            return FormatFixed(number, decimals, standard->letter == 'N' || standard->letter == 'n');
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> FormatArg::FormatFloating(std::string_view format) const {
    bool single = kind_ == Kind::Single;
    if (std::isnan(double_))
        return std::string("NaN");
    if (std::isinf(double_))
        return std::string(double_ < 0 ? "-Infinity" : "Infinity");
    auto standard = ParseStandard(format);
    if (!standard) {
        const int significant = single ? 7 : 15;
        DecimalDigits number = DecimalDigits::Exact(double_, significant + 1);
        number.RoundTo(significant);
        return FormatCustom(number, format);
    }
    int precision = standard->precision;
    switch (standard->letter) {
        case 'R':
        case 'r':
        case 'G':
        case 'g': {
            if (precision <= 0 || standard->letter == 'R' || standard->letter == 'r') {
                return single ? ToInvariantString(static_cast<float>(double_)) : ToInvariantString(double_);
            }
            DecimalDigits number = DecimalDigits::Exact(double_, precision + 1);
            number.RoundTo(precision);
            return FormatGeneral(number, precision);
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            int decimals = precision < 0 ? 2 : precision;
            // The digits up to the rounding's place, its scale told by the first ones.
            DecimalDigits number = DecimalDigits::Exact(double_, kFixedDigits);
            if (number.Scale + decimals >= kFixedDigits)
                number = DecimalDigits::Exact(double_);
            number.RoundTo(number.Scale + decimals);
            return FormatFixed(number, decimals, standard->letter == 'N' || standard->letter == 'n');
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> FormatArg::ToString(std::string_view format) const {
    switch (kind_) {
        case Kind::Bool:
            return std::string(unsigned_ != 0 ? "True" : "False");
        case Kind::TextView:
            return std::string(text_);
        case Kind::Text:
            return ownedText_;
        case Kind::Enum:
            if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f")
                return ownedText_;
            if (format == "D" || format == "d")
                return std::to_string(signed_);
            return std::nullopt;
        case Kind::Signed:
        case Kind::Unsigned:
            return FormatInteger(format);
        case Kind::Single:
        case Kind::Double:
            return FormatFloating(format);
    }
    return std::nullopt;
}

namespace {

std::string Compose(std::string_view format, std::span<const FormatArg> args) {
    std::string text;
    std::size_t i = 0;
    std::size_t size = format.size();
    auto readNumber = [&](int limit) {
        int value = 0;
        while (i < size && IsDigit(format[i])) {
            value = value * 10 + (format[i++] - '0');
            if (value >= limit)
                throw FormatError{BadFormat};
        }
        return value;
    };
    auto skipSpaces = [&] {
        while (i < size && format[i] == ' ')
            ++i;
    };
    while (i < size) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < size && format[i + 1] == '}') {
                text += '}';
                i += 2;
                continue;
            }
            throw FormatError{BadFormat};
        }
        if (c != '{') {
            text += c;
            ++i;
            continue;
        }
        if (i + 1 < size && format[i + 1] == '{') {
            text += '{';
            i += 2;
            continue;
        }
        ++i;
        if (i >= size || !IsDigit(format[i]))
            throw FormatError{BadFormat};
        int index = readNumber(MaxWidth);
        skipSpaces();
        int width = 0;
        bool leftAligned = false;
        if (i < size && format[i] == ',') {
            ++i;
            skipSpaces();
            if (i < size && format[i] == '-') {
                leftAligned = true;
                ++i;
            }
            if (i >= size || !IsDigit(format[i]))
                throw FormatError{BadFormat};
            width = readNumber(MaxWidth);
            skipSpaces();
        }
        std::string_view itemFormat;
        if (i < size && format[i] == ':') {
            std::size_t start = ++i;
            while (i < size && format[i] != '}') {
                if (format[i] == '{')
                    throw FormatError{BadFormat};
                ++i;
            }
            itemFormat = format.substr(start, i - start);
        }
        if (i >= size || format[i] != '}')
            throw FormatError{BadFormat};
        ++i;
        if (static_cast<std::size_t>(index) >= args.size())
            throw FormatError{BadIndex};
        std::optional<std::string> item = args[index].ToString(itemFormat);
        if (!item)
            throw FormatError{BadSpecifier};
        std::size_t padding = static_cast<std::size_t>(width) > item->size() ? width - item->size() : 0;
        if (!leftAligned)
            text.append(padding, ' ');
        text += *item;
        if (leftAligned)
            text.append(padding, ' ');
    }
    return text;
}

}  // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    try {
        return Compose(format, args);
    } catch (const FormatError& error) {
        engine::Debug::LogError("FormatException: " + std::string(error.message) + " Format: \"" +
                                std::string(format) + "\"");
        return std::string(format);
    }
}

}  // namespace core
