#include "tools/gameserver/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gameserver {
namespace {

std::optional<int> ParseNumber(const std::string& text, int min, int max) {
    int value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

std::string TrimLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    std::filesystem::path content = DEEPREIGN_CONTENT_DIR;
    std::optional<int> faultCount;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help") {
            line.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = name.starts_with("--") ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (name == "--data") {
            line.options.dataDir = value;
        } else if (name == "--content") {
            content = value;
        } else if (name == "--bundles") {
            line.options.bundlesDir = value;
        } else if (name == "--host") {
            line.options.host = value;
        } else if (name == "--port") {
            std::optional<int> port = ParseNumber(value, 0, 65535);
            if (!port) {
                error = "--port takes a number from 0 to 65535, not " + value;
                return std::nullopt;
            }
            line.options.port = *port;
        } else if (name == "--auth-key-file") {
            line.authKeyFile = value;
        } else if (name == "--fault") {
            line.fault = ParseFault(value);
            if (!line.fault) {
                error = "unknown fault " + value;
                return std::nullopt;
            }
        } else if (name == "--fault-count") {
            faultCount = ParseNumber(value, 1, 1'000'000);
            if (!faultCount) {
                error = "--fault-count takes a positive number, not " + value;
                return std::nullopt;
            }
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    if (line.help)
        return line;
    if (line.options.dataDir.empty()) {
        error = "--data is required";
        return std::nullopt;
    }
    if (faultCount) {
        if (!line.fault) {
            error = "--fault-count needs --fault";
            return std::nullopt;
        }
        line.fault->times = *faultCount;
    }
    line.options.optionsFile = content / "server" / "options.json";
    return line;
}

std::string Usage() {
    return "usage: gameserver --data DIR [--port N] [--host ADDR] [--content DIR] [--auth-key-file PATH]\n"
           "                  [--bundles STORE] [--fault KIND [--fault-count N]]\n"
           "  Serves the game server's HTTP interface and prints the port it listens on as the first line\n"
           "  of its output. Players, accounts and battles are kept in DIR/gameserver.db (the players and\n"
           "  accounts of DIR/profiles.json and DIR/accounts.json, when there, are taken into it once); the\n"
           "  options document is CONTENT/server/options.json.\n"
           "  New players start with the members of DIR/start-profile.json over their fresh profile, when\n"
           "  that file is there.\n"
           "  The bundle store STORE (the platform manifest bundle and one file per bundle) is served under\n"
           "  /bundles/, with the size file /bundles/PLATFORM.json made from its files.\n"
           "  The signing key is read from PATH, or else from the environment variable " +
           std::string(authKeyVariable) +
           ".\n"
           "  KIND replaces the replies (all of them, or the first N): cut, 502, 503, 503-message,\n"
           "  no-signature, wrong-signature, not-json, refuse:CODE, banned.\n";
}

std::optional<std::string> ReadAuthKey(const std::string& keyFile, std::string& error) {
    std::string key;
    if (!keyFile.empty()) {
        std::ifstream in(keyFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            error = "cannot read the key file " + keyFile;
            return std::nullopt;
        }
        key = TrimLineEnd(text.str());
    } else if (const char* variable = std::getenv(authKeyVariable)) {
        key = variable;
    }
    if (key.empty()) {
        error = "no signing key: name a key file with --auth-key-file or set " + std::string(authKeyVariable);
        return std::nullopt;
    }
    return key;
}

}  // namespace gameserver
