#pragma once

#include <iosfwd>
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
};

// The name of the environment variable that holds the signing key when no key file is named.
inline constexpr const char* authKeyVariable = "DEEPREIGN_AUTH_KEY";

// Reads the arguments after the program's name into `line`. Nothing when the server goes on; else the code
// it exits with, once `out` holds the help or the version asked for, or `err` one line saying what is wrong.
std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine& line,
                                    std::ostream& out, std::ostream& err);

// The key of the named file (without the line break that ends it), or else of the environment.
std::optional<std::string> ReadAuthKey(const std::string& keyFile, std::string& error);

}  // namespace gameserver
