#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/gameserver/GameServer.h"

namespace gameserver {

struct CommandLine {
    // Everything but the key, which ReadAuthKey finds.
    ServerOptions options;
    std::string authKeyFile;
    std::optional<Fault> fault;
    bool help = false;
};

// The name of the environment variable that holds the signing key when no key file is named.
inline constexpr const char* authKeyVariable = "DEEPREIGN_AUTH_KEY";

// Reads the arguments after the program name; on a bad one `error` says what is wrong.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string Usage();

// The key of the named file (without the line break that ends it), or else of the environment.
std::optional<std::string> ReadAuthKey(const std::string& keyFile, std::string& error);

}  // namespace gameserver
