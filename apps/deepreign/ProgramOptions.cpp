#include "apps/deepreign/ProgramOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/web/WebRequest.h"

namespace deepreign {
namespace {
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseCount(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
// A card's name as the map selection names its cards; which maps exist the catalogue says in the hangar.
bool IsMapName(const std::string& text) {
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

std::string Usage() {
    return "usage: deepreign [options]\n"
           "  --server URL     base address of the game server\n"
           "  --content DIR    folder of the title's content (scenes, resources, texts)\n"
           "  --seconds S      stop after S seconds; a player in battle then leaves for the hangar first\n"
           "  --frames N       stop after N frames\n"
           "  --region NAME    the server region, in place of the player's choice\n"
           "  --room-server HOST:PORT  play in the rooms of that room server (else an embedded one)\n"
           "  --auth-key-file PATH  the key shared with --server (else $DEEPREIGN_AUTH_KEY)\n"
           "  --answer yes|no  the answer to questions nobody can answer (default no)\n"
           "  --eula accept|decline  the answer to the licence agreement (default accept)\n"
           "  --buy ID         in the hangar, buy ship ID in the vehicle shop and install it\n"
           "  --upgrade MODULE  then buy the next level of that module of the installed ship (Cannon,\n"
           "                   Reloader, Armor, Engine or Tracks); with --answer yes, hasten its delivery\n"
           "  --map NAME       the map card the player takes into battle from the hangar (a map's scene\n"
           "                   name such as scnb_dr_map_01, or random_map; else the one the selection offers)\n"
           "  --battle-seconds S  seconds in battle before leaving for the hangar (default 10)\n"
           "  --log LEVEL      level of every log channel: Verbose, Log, Warning or Error\n"
           "  --data DIR       keep the settings and the embedded server's data there for the next run\n"
           "                   (else a fresh folder, removed at exit)\n"
           "  --timeout S      seconds a transfer may take (default " +
           std::to_string(engine::web::WebRequest::defaultTimeoutSeconds) +
           ")\n"
           "  --connect-timeout S  seconds a connection may take (default " +
           std::to_string(engine::web::WebRequest::defaultConnectTimeoutSeconds) +
           ")\n"
           "  --screenshots DIR  a picture of the screen at each page change and at the end of the run,\n"
           "                   as PNG files in DIR\n"
           "  --help           show this text\n";
}

std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    ProgramOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--server") {
            if (!value(options.server))
                return std::nullopt;
        } else if (arg == "--content") {
            if (!value(options.content))
                return std::nullopt;
        } else if (arg == "--seconds") {
            double seconds = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, seconds) || seconds < 0) {
                error = "--seconds takes a number of seconds, not '" + text + "'";
                return std::nullopt;
            }
            options.seconds = seconds;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseCount(text, frames) || frames < 0) {
                error = "--frames takes a whole number of frames, not '" + text + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--region") {
            if (!value(options.region))
                return std::nullopt;
        } else if (arg == "--room-server") {
            if (!value(options.roomServer))
                return std::nullopt;
            std::size_t colon = options.roomServer.rfind(':');
            long port = 0;
            if (colon == std::string::npos || colon == 0 ||
                !ParseCount(options.roomServer.substr(colon + 1), port) || port < 1 || port > 65535) {
                error = "--room-server takes HOST:PORT, not '" + options.roomServer + "'";
                return std::nullopt;
            }
        } else if (arg == "--auth-key-file") {
            if (!value(options.authKeyFile))
                return std::nullopt;
        } else if (arg == "--answer") {
            if (!value(text))
                return std::nullopt;
            if (text != "yes" && text != "no") {
                error = "--answer takes yes or no, not '" + text + "'";
                return std::nullopt;
            }
            options.answerYes = text == "yes";
        } else if (arg == "--eula") {
            if (!value(text))
                return std::nullopt;
            if (text != "accept" && text != "decline") {
                error = "--eula takes accept or decline, not '" + text + "'";
                return std::nullopt;
            }
            options.acceptEula = text == "accept";
        } else if (arg == "--buy") {
            long id = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseCount(text, id) || id < 1 || id > 1'000'000) {
                error = "--buy takes a ship's id from 1 to 1000000, not '" + text + "'";
                return std::nullopt;
            }
            options.buyVehicle = static_cast<int>(id);
        } else if (arg == "--upgrade") {
            if (!value(text))
                return std::nullopt;
            const std::optional<ModuleType> module = engine::EnumParse<ModuleType>(text);
            if (!module || *module == ModuleType::None) {
                error = "--upgrade takes Cannon, Reloader, Armor, Engine or Tracks, not '" + text + "'";
                return std::nullopt;
            }
            options.upgradeModule = module;

        } else if (arg == "--map") {
            if (!value(text))
                return std::nullopt;
            if (!IsMapName(text)) {
                error =
                    "--map takes a map's name of letters, digits and '_' (at most 64), not '" + text + "'";
                return std::nullopt;
            }
            options.map = text;
        } else if (arg == "--battle-seconds") {
            double seconds = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, seconds) || seconds < 0 || seconds > 86400) {
                error = "--battle-seconds takes a number of seconds up to a day, not '" + text + "'";
                return std::nullopt;
            }
            options.battleSeconds = seconds;
        } else if (arg == "--log") {
            if (!value(text))
                return std::nullopt;
            if (text != "Verbose" && text != "Log" && text != "Warning" && text != "Error") {
                error = "--log takes Verbose, Log, Warning or Error, not '" + text + "'";
                return std::nullopt;
            }
            options.logLevel = text;
        } else if (arg == "--data") {
            if (!value(options.dataFolder))
                return std::nullopt;
        } else if (arg == "--screenshots") {
            if (!value(options.screenshots))
                return std::nullopt;
            if (options.screenshots.empty()) {
                error = "--screenshots takes a folder, not an empty text";
                return std::nullopt;
            }
        } else if (arg == "--timeout" || arg == "--connect-timeout") {
            long seconds = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseCount(text, seconds) || seconds < 1 || seconds > 3600) {
                error = arg + " takes a whole number of seconds from 1 to 3600, not '" + text + "'";
                return std::nullopt;
            }
            (arg == "--timeout" ? options.transferTimeout : options.connectTimeout) =
                static_cast<int>(seconds);
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace deepreign
