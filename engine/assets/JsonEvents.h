/*
 * Reads a JSON text in one forward pass and reports each piece to a handler as it is met. Scanner
 * owns the cursor and checks single tokens; ScanJson decides which token may come next and keeps a
 * stack of the open containers. A handler method that returns false ends the scan as Stopped, and
 * text the scanner won't vouch for ends it as Unsure. By then the handler may already have
 * received events, so they count only when the result is Done.
 */
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/HexDigit.h"

namespace engine {

enum class JsonScan {
    Done,     // the text was one well-formed value, every event given
    Stopped,  // the handler asked to stop
    Unsure,   // the text holds something left to the library's parser, whose events and errors are the rule
};

// Gives a handler the events the library's parser gives (the same calls, in the same order, with the same
// values and kinds of number) for the texts the content and the servers write, at a fraction of the library's
// cost, which reads and records a byte at a time. Anything else (a malformed text, a byte-order mark, a
// number out of a double's range) is left whole to the library: the caller parses it again with a fresh
// handler, so its result and its error are the library's own.
template <class Handler>
JsonScan ScanJson(std::string_view text, Handler& handler);

namespace json_events_detail {

inline bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A cursor over text it does not own, which must outlive it. `at_` never passes `end_`; Peek and
// Skip don't check this themselves, so callers ask AtEnd first. A failed String or Scan can leave
// the cursor inside the token, so there is no second try from there.
class Scanner {
public:
    explicit Scanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    void SkipSpace() {
        while (at_ != end_ && Space(*at_))
            ++at_;
    }
    bool AtEnd() const { return at_ == end_; }
    char Peek() const { return *at_; }
    void Skip() { ++at_; }
    // Moves only on a match. What follows the word is not looked at: in "truex" the word is taken,
    // and the 'x' then makes ScanJson answer Unsure.
    bool Take(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // At the opening quote. The library's rules: no control byte, well-formed UTF-8, its escapes.
    bool String(std::string& out) {
        out.clear();
        ++at_;
        // Start of the bytes not yet copied. Plain characters only move the cursor, and the whole
        // run is appended at once at the next escape or the closing quote.
        const char* run = at_;
        while (true) {
            if (at_ == end_)
                return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                out.append(run, at_);
                if (!Escape(out))
                    return false;
                run = at_;
                continue;
            }
            if (c < 0x80) {
                ++at_;
                continue;
            }
            // Steps over the whole sequence, which stays in the run and is copied unchanged.
            if (!Utf8())
                return false;
        }
    }

    enum class Number { Integer, Unsigned, Float, Bad };

    // The library's grammar and its conversions: a number without a point or an exponent is a signed or an
    // unsigned integer while it fits, a double otherwise, rounded correctly as the library rounds it.
    Number Scan(std::int64_t& integer, std::uint64_t& whole, double& real, std::string& token) {
        // Kept for the conversions below, which read the number again from its first character.
        // "-5" becomes Integer, "5" Unsigned and "5.0" Float; 18446744073709551616 is one too
        // large for 64 bits and becomes Float.
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative)
            ++at_;
        if (at_ == end_ || !Digit(*at_))
            return Number::Bad;
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 left over
        // makes ScanJson answer Unsure.
        if (*at_ == '0')
            ++at_;
        else
            Digits();
        bool isFloat = false;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (at_ == end_ || !Digit(*at_))
                return Number::Bad;
            Digits();
            isFloat = true;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (at_ == end_ || !Digit(*at_))
                return Number::Bad;
            Digits();
            isFloat = true;
        }
        if (!isFloat) {
            // The sign alone picks the type, so "-0" is a signed 0. A value that doesn't fit falls
            // through to the double.
            if (negative) {
                if (const auto r = std::from_chars(start, at_, integer); r.ec == std::errc() && r.ptr == at_)
                    return Number::Integer;
            } else if (const auto r = std::from_chars(start, at_, whole);
                       r.ec == std::errc() && r.ptr == at_) {
                return Number::Unsigned;
            }
        }
        // from_chars reports a value beyond a double's range, such as 1e400, as an error, and the
        // number is then Bad.
        const auto r = std::from_chars(start, at_, real);
        if (r.ec != std::errc() || r.ptr != at_)
            return Number::Bad;
        token.assign(start, at_);
        return Number::Float;
    }

private:
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    void Digits() {
        while (at_ != end_ && Digit(*at_))
            ++at_;
    }

    // Called with the cursor on the backslash; leaves it after the escape and appends the
    // character as UTF-8.
    bool Escape(std::string& out) {
        ++at_;
        if (at_ == end_)
            return false;
        const char c = *at_++;
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        int code = Code();
        // A low surrogate means nothing without a high one before it. Bad hex digits arrive here
        // as -1.
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (!Take("\\u"))
                return false;
            const int low = Code();
            // The lower bound also catches the -1 of bad digits.
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each surrogate carries ten bits. For D83D and DE00: 0x3D << 10 is 0xF400, the low
            // part is 0x200, and 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // One to four bytes, six bits in each byte after the first: 0xE9 gives C3 A9, 0x20AC gives
        // E2 82 AC, 0x1F600 gives F0 9F 98 80.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // Four hex digits, or -1.
    int Code() {
        // Checked once for all four, so the loop can read without looking at the end.
        if (end_ - at_ < 4)
            return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigitValue(*at_++);
            if (digit < 0)
                return -1;
            code = code * 16 + digit;
        }
        return code;
    }

    // A sequence of two to four bytes with the ranges of well-formed UTF-8.
    bool Utf8() {
        const auto lead = static_cast<unsigned char>(*at_);
        int more = 0;
        // The range for the second byte, narrowed below for four leads. After E0 and F0 a smaller
        // byte would be an overlong form, after ED a larger one a surrogate, and after F4 a larger
        // one a code point above 10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The lead and `more` bytes must all be there: with more = 2, at least 3 bytes are needed.
        if (end_ - at_ <= more)
            return false;
        ++at_;
        for (int i = 0; i < more; ++i, ++at_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c < low || c > high)
                return false;
            // The narrowed range holds for the second byte alone; later ones may be anything from
            // 80 to BF.
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    const char* at_;
    const char* end_;
};

}  // namespace json_events_detail

// Each round of the outer loop reads one value, and the inner loop then deals with what follows
// it. The nesting lives in `inObject` instead of in recursive calls, so a deeply nested text costs
// heap and not call stack.
template <class Handler>
JsonScan ScanJson(std::string_view text, Handler& handler) {
    using json_events_detail::Scanner;
    // The number of members isn't known when a container opens.
    constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);
    Scanner in(text);
    std::vector<bool> inObject;  // the open containers, innermost last
    // Reused for each key and string to save allocations. The next one overwrites the text, so a
    // handler that wants to keep it must take it before it returns.
    std::string scratch, token;

    // After an object's opening brace or a comma within it: its key and the colon.
    const auto member = [&]() -> JsonScan {
        in.SkipSpace();
        if (in.AtEnd() || in.Peek() != '"' || !in.String(scratch))
            return JsonScan::Unsure;
        if (!handler.key(scratch))
            return JsonScan::Stopped;
        in.SkipSpace();
        if (in.AtEnd() || in.Peek() != ':')
            return JsonScan::Unsure;
        in.Skip();
        return JsonScan::Done;
    };

    while (true) {
        // A value.
        in.SkipSpace();
        if (in.AtEnd())
            return JsonScan::Unsure;
        // Set when a container has opened with something inside, so that its first value is read
        // next. An empty one is already a finished value and goes on to the inner loop.
        bool opened = false;
        switch (in.Peek()) {
            case '{':
                in.Skip();
                if (!handler.start_object(kUnknownSize))
                    return JsonScan::Stopped;
                // The empty object is settled here because member() insists on a key. That is also
                // why a comma before the closing brace ends as Unsure.
                in.SkipSpace();
                if (!in.AtEnd() && in.Peek() == '}') {
                    in.Skip();
                    if (!handler.end_object())
                        return JsonScan::Stopped;
                    break;
                }
                inObject.push_back(true);
                if (const JsonScan got = member(); got != JsonScan::Done)
                    return got;
                opened = true;
                break;
            case '[':
                in.Skip();
                if (!handler.start_array(kUnknownSize))
                    return JsonScan::Stopped;
                in.SkipSpace();
                if (!in.AtEnd() && in.Peek() == ']') {
                    in.Skip();
                    if (!handler.end_array())
                        return JsonScan::Stopped;
                    break;
                }
                inObject.push_back(false);
                opened = true;
                break;
            case '"':
                if (!in.String(scratch))
                    return JsonScan::Unsure;
                if (!handler.string(scratch))
                    return JsonScan::Stopped;
                break;
            case 't':
                if (!in.Take("true"))
                    return JsonScan::Unsure;
                if (!handler.boolean(true))
                    return JsonScan::Stopped;
                break;
            case 'f':
                if (!in.Take("false"))
                    return JsonScan::Unsure;
                if (!handler.boolean(false))
                    return JsonScan::Stopped;
                break;
            case 'n':
                if (!in.Take("null"))
                    return JsonScan::Unsure;
                if (!handler.null())
                    return JsonScan::Stopped;
                break;
            // Anything else must be a number. A stray ']' as in "[1,]" lands here too, and Scan
            // finds it Bad.
            default: {
                std::int64_t integer = 0;
                std::uint64_t whole = 0;
                double real = 0;
                bool taken = false;
                switch (in.Scan(integer, whole, real, token)) {
                    case Scanner::Number::Integer:
                        taken = handler.number_integer(integer);
                        break;
                    case Scanner::Number::Unsigned:
                        taken = handler.number_unsigned(whole);
                        break;
                    case Scanner::Number::Float:
                        taken = handler.number_float(real, token);
                        break;
                    case Scanner::Number::Bad:
                        return JsonScan::Unsure;
                }
                if (!taken)
                    return JsonScan::Stopped;
            }
        }
        if (opened)
            continue;

        // What follows a value: a comma, the close of its container, or the end of the text.
        while (true) {
            in.SkipSpace();
            // With no container open, the text's one value is complete and only white space may
            // follow; "1 2" is Unsure.
            if (inObject.empty())
                return in.AtEnd() ? JsonScan::Done : JsonScan::Unsure;
            if (in.AtEnd())
                return JsonScan::Unsure;
            const char c = in.Peek();
            in.Skip();
            if (c == ',') {
                // In an object the next key and colon are read before the outer loop goes on to
                // the value; in an array the value follows at once.
                if (inObject.back())
                    if (const JsonScan got = member(); got != JsonScan::Done)
                        return got;
                break;
            }
            if (c == (inObject.back() ? '}' : ']')) {
                // Kept before the pop, after which back() would speak of the outer container, or
                // of nothing.
                const bool wasObject = inObject.back();
                inObject.pop_back();
                if (!(wasObject ? handler.end_object() : handler.end_array()))
                    return JsonScan::Stopped;
                // A closed container is itself a finished value, so what follows it is looked at
                // next. In {"a":[1]} the ']' pops the array, and the next round takes the '}' for
                // the object.
                continue;
            }
            return JsonScan::Unsure;
        }
    }
}

}  // namespace engine
