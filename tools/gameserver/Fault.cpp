/*
 * Turns a command-line word into a Fault, by table for the fixed names and by parsing the number
 * for "refuse:CODE"; `times` keeps its default, so a parsed fault lasts until it is cleared.
 */
#include "tools/gameserver/Fault.h"

#include <array>
#include <charconv>
#include <utility>

namespace gameserver {

std::optional<Fault> ParseFault(std::string_view text) {
    using Kind = Fault::Kind;
    // The size has to equal the number of rows: spare entries would have an empty name, which an
    // empty text would match.
    static constexpr std::array<std::pair<std::string_view, Kind>, 9> plain{{
        {"cut", Kind::CutTransport},
        {"502", Kind::BadGateway},
        {"503", Kind::Unavailable},
        {"503-message", Kind::UnavailableWithMessage},
        {"busy", Kind::Busy},
        {"no-signature", Kind::NoSignature},
        {"wrong-signature", Kind::WrongSignature},
        {"not-json", Kind::NotJson},
        {"banned", Kind::Banned},
    }};
    Fault fault;
    for (const auto& [name, kind] : plain) {
        if (text == name) {
            fault.kind = kind;
            return fault;
        }
    }
    constexpr std::string_view refuse = "refuse:";
    if (!text.starts_with(refuse))
        return std::nullopt;
    std::string_view digits = text.substr(refuse.size());
    std::int32_t code = 0;
    // The whole rest must be one number that fits 32 bits: "refuse:-5" gives -5, while "refuse:",
    // "refuse:12x" and "refuse:+5" give none.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    fault.kind = Kind::Refuse;
    fault.errorCode = code;
    return fault;
}

}  // namespace gameserver
