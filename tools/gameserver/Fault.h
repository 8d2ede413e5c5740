#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

// A failure the server plays in place of its answer; the request is then not processed.
struct Fault {
    enum class Kind {
        None,
        // The connection closes after the reply's headers, before its body.
        CutTransport,
        BadGateway,
        // 503 with a refused body that carries no message.
        Unavailable,
        // 503 with a refused body and a message: the server is being deployed.
        UnavailableWithMessage,
        // 503 with a refused body without a message and "Retry-After: 1": the server is busy.
        Busy,
        NoSignature,
        WrongSignature,
        NotJson,
        // Status 0 with `errorCode`.
        Refuse,
        // Status 0, code 4000 and "banned".
        Banned,
        // `body` as it is, signed.
        Body,
    };

    Kind kind = Kind::None;
    std::int32_t errorCode = 0;
    std::string body;
    // How many replies it replaces; negative: every reply until it is cleared.
    int times = -1;
};

// The command-line forms: "cut", "502", "503", "503-message", "busy", "no-signature", "wrong-signature",
// "not-json", "refuse:CODE", "banned". None for anything else.
std::optional<Fault> ParseFault(std::string_view text);

}  // namespace gameserver
