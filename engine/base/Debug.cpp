/*
 * Passes log messages to registered sinks and turns untrusted message text into printable terminal
 * text. The logging calls all end in Write, which walks a copy of the process-wide sink list. A
 * sink made by Printer builds its line through AppendMarkedUp, which splits the text at each '<',
 * handles colour tags itself and gives the stretches between them to AppendEscaped. That in turn
 * decodes one code point at a time, so controls and malformed bytes come out as visible escapes.
 * Debug::Escape uses the same escaping without the mark-up step.
 */
#include "engine/base/Debug.h"

#include "engine/base/LogText.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Debug::Sink sink;
};

// A function-local static is built on first call, so a sink can be added during static
// initialisation elsewhere.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

// Only ever counts up, so a stale id does not come to name a later sink.
int nextSinkId = 1;

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it has to be released with free, not delete.
    // On failure the mangled name is returned as it is.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// The length of the UTF-8 sequence that starts `text` and its code point; a length of 0 when it is not one
// (overlong forms and surrogates included, as a lenient terminal could read them as controls).
std::pair<std::size_t, std::uint32_t> NextCodePoint(std::string_view text) {
    // char may be signed; without the cast, bytes from 0x80 up would turn negative and break the
    // comparisons.
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Reads the first byte unchecked, so text must not be empty.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = 0;
    // The high bits of the lead byte give the length. A continuation byte or anything from 0xf8 up
    // matches no case and leaves 0.
    if ((lead & 0xe0) == 0xc0)
        length = 2;
    else if ((lead & 0xf0) == 0xe0)
        length = 3;
    else if ((lead & 0xf8) == 0xf0)
        length = 4;
    if (length == 0 || text.size() < length)
        return {0, 0};
    // Keeps the payload bits of the lead: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For the bytes
    // c3 a9 that is 3, and the loop makes (3 << 6) | 0x29 = 0xe9.
    std::uint32_t point = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return {0, 0};
        point = (point << 6) | (byte(i) & 0x3f);
    }
    // Indexed by length: the lowest code point that needs that many bytes. The bytes c0 8a would
    // decode to 0x0a, a line feed, but 0x0a is below 0x80 and is refused.
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
        return {0, 0};
    return {length, point};
}

// Writes exactly `digits` digits, highest first, with leading zeros; higher bits of the value are
// dropped. For 0x1b and 2 digits it appends "1", then "b".
void AppendHex(std::string& out, std::string_view prefix, std::uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xf];
}

// Appends `text` with its controls as escapes and each line feed as `lineBreak`.
void AppendEscaped(std::string& out, std::string_view text, std::string_view lineBreak) {
    while (!text.empty()) {
        auto [length, point] = NextCodePoint(text);
        if (length == 0) {
            // Only the one bad byte is consumed, so decoding resumes at the next byte and valid
            // text after it survives.
            AppendHex(out, "\\x", static_cast<std::uint8_t>(text[0]), 2);
            length = 1;
        } else if (point == '\n') {
            out += lineBreak;
        } else if (point == '\r') {
            out += "\\r";
        } else if (point == '\t') {
            out += "\\t";
        } else if (point < 0x20 || point == 0x7f) {
            AppendHex(out, "\\x", point, 2);
        } else if (point >= 0x80 && point < 0xa0) {
            AppendHex(out, "\\u", point, 4);
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
}

// The terminal's form of a colour of the log's mark-up: a name it knows or "#RRGGBB"; empty for any other.
std::string TerminalColour(std::string_view colour) {
    // The size check stops a lone quote from counting as both the opening and the closing one.
    if (colour.size() >= 2 && colour.front() == '"' && colour.back() == '"')
        colour = colour.substr(1, colour.size() - 2);
    static constexpr std::pair<std::string_view, std::string_view> named[] = {
        {"black", "30"},  {"red", "31"},    {"green", "32"},  {"yellow", "33"},   {"blue", "34"},
        {"purple", "35"}, {"magenta", "35"}, {"cyan", "36"},  {"white", "37"},    {"grey", "90"},
        {"gray", "90"},   {"orange", "38;5;208"}, {"lime", "92"}, {"brown", "38;5;130"},
    };
    for (const auto& [name, code] : named)
        if (colour == name)
            return std::string(code);
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // Every digit is checked before std::stoi sees it, so the conversion cannot throw. "#ff8000"
    // gives "38;2;255;128;0".
    if (colour.size() == 7 && colour[0] == '#' && std::all_of(colour.begin() + 1, colour.end(), hex)) {
        const auto channel = [&](std::size_t at) {
            return std::to_string(std::stoi(std::string(colour.substr(at, 2)), nullptr, 16));
        };
        return "38;2;" + channel(1) + ";" + channel(3) + ";" + channel(5);
    }
    return {};
}

// Appends `text` with its mark-up of colours ("<color=NAME>" to "</color>") turned into the terminal's own
// colours, or left out, and the rest escaped.
constexpr std::size_t MaxTagBytes = 32;
// At this depth a further opening tag is printed as plain text, which bounds the stack.
constexpr std::size_t MaxColourDepth = 16;

void AppendMarkedUp(std::string& out, std::string_view text, bool colours) {
    constexpr std::string_view open = "<color=";
    constexpr std::string_view close = "</color>";
    // The open colours, innermost last. An unknown colour is pushed as an empty string so that its
    // closing tag still pairs up; it shows as the terminal's default.
    std::vector<std::string> shown;
    const auto setColour = [&] {
        if (colours)
            out += shown.empty() || shown.back().empty() ? "\x1b[0m" : "\x1b[" + shown.back() + "m";
    };
    while (!text.empty()) {
        const std::size_t tag = text.find('<');
        // Without a '<', tag is npos and substr takes all the rest. Line feeds gain a two-space
        // indent here.
        AppendEscaped(out, text.substr(0, tag), "\n  ");
        if (tag == std::string_view::npos)
            break;
        text.remove_prefix(tag);
        // A tag is short: looking no further keeps a line of many '<' linear.
        const std::size_t end = text.starts_with(open) && shown.size() < MaxColourDepth
                                    ? text.substr(0, MaxTagBytes).find('>')
                                    : std::string_view::npos;
        if (text.starts_with(close) && !shown.empty()) {
            // Closing returns to the enclosing colour: after red inside yellow, the code for
            // yellow is sent again.
            shown.pop_back();
            setColour();
            text.remove_prefix(close.size());
        } else if (end != std::string_view::npos && text.substr(0, end).find('<', 1) == std::string_view::npos) {
            // In "<color=red>" the '>' is at 10 and the prefix takes 7 bytes, so 3 bytes are the
            // name. A '<' before the '>' has already ruled the tag out.
            shown.push_back(TerminalColour(text.substr(open.size(), end - open.size())));
            setColour();
            text.remove_prefix(end + 1);
        } else {
            // Consumes only the '<', so the loop moves on and the rest of a false tag is scanned
            // as ordinary text.
            out += '<';
            text.remove_prefix(1);
        }
    }
    // A tag left open would otherwise colour whatever the terminal prints next.
    if (!shown.empty() && colours)
        out += "\x1b[0m";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

// typeid on a reference to a polymorphic type gives the dynamic type, so the derived class is
// named even through the base.
std::string Debug::ExceptionTypeName(const std::exception& e) { return Demangle(typeid(e).name()); }

void Debug::LogException(const std::exception& e) {
    Write(LogType::Exception, ExceptionTypeName(e) + ": " + e.what());
}

void Debug::LogException(std::exception_ptr e) {
    try {
        // The pointer must not be null; rethrowing is the way to get at the object's type and
        // message.
        std::rethrow_exception(std::move(e));
    } catch (const std::exception& ex) {
        LogException(ex);
    } catch (...) {
        Write(LogType::Exception, "Exception: unknown exception");
    }
}

void Debug::Write(LogType type, std::string_view message) {
    const std::string line(message);
    // Copy so a sink that adds or removes sinks does not invalidate the iteration.
    auto sinks = Sinks();
    // Because of the copy, a sink removed during this loop still gets this line, and one added
    // gets only later ones.
    for (auto& entry : sinks) {
        entry.sink(type, line);
    }
}

int Debug::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

Debug::Sink Debug::Printer(std::ostream& out, bool colours) {
    // The stream is captured by reference and must outlive the sink; the colour choice is copied.
    return [&out, colours](LogType type, const std::string& message) {
        std::string line;
        if (type != LogType::Log) {
            line += TypeName(type);
            line += ": ";
        }
        AppendMarkedUp(line, message, colours);
        out << line << '\n';
        // Flushed per message so the line is visible even if the program stops abruptly
        // afterwards.
        out.flush();
    };
}

// Drops colour tags but keeps line breaks with their indent: "<color=red>a\nb</color>" becomes
// "a", a line feed, two spaces and "b".
std::string PlainLogText(std::string_view message) {
    std::string text;
    AppendMarkedUp(text, message, false);
    return text;
}

std::string Debug::Escape(std::string_view text) {
    std::string escaped;
    // A lower bound, since escaping never shortens the text.
    escaped.reserve(text.size());
    AppendEscaped(escaped, text, "\\n");
    return escaped;
}

const char* Debug::TypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Log";
}

}  // namespace engine
