#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/app/ClientOptions.h"
#include "game/data/Titles.h"

namespace deepreign {

// Everything the command line says: how long the program runs and where its content and data are, and what
// goes down to the client and its player.
struct ProgramOptions {
    // The process's title, which the program chooses before anything reads it.
    Game title = Game::DeepReign;
    std::string content;
    std::optional<double> seconds;
    std::optional<long> frames;
    // The folder of the client's stored settings and the embedded server's data, kept for the next run;
    // when empty, each run has a fresh one (see RunData).
    std::string dataFolder;
    // Where the full log goes; when empty, RunLog's default for the data folder.
    std::string logFile;
    ClientOptions client;
};

// Reads the command line (the words after the program's name) into `options`. Nothing when the program goes
// on; else the code it exits with, once `out` holds the help or the version asked for, or `err` one line
// saying what is wrong.
std::optional<int> ParseOptions(const std::vector<std::string>& args, ProgramOptions& options,
                                std::ostream& out, std::ostream& err);

// Refuses, as a bad option is refused, an action of --remap-key that is none of `actions` (the names the key
// list gives its rows): the exit code 2 once `err` holds one line saying so, else nothing.
std::optional<int> RefuseUnknownAction(const ProgramOptions& options, const std::vector<std::string>& actions,
                                       std::ostream& err);

// Refuses, as a bad option is refused, a --bank product that is none of `sold` (the product ids of the device
// store's catalogue): the exit code 2 once `err` holds one line saying so, else nothing.
std::optional<int> RefuseUnsoldProduct(const ProgramOptions& options, const std::vector<std::string>& sold,
                                       std::ostream& err);

// The battle inventory's slots of each kind.
struct Slots {
    int32_t consumables = 0;
    int32_t superWeapons = 0;
};

// Exit code 2 when --consumables names an id that the consumables `known` to the game server lack, or more
// consumables or `superWeapons` than the battle inventory has slots for (the rest could never go into
// battle).
std::optional<int> RefuseUnknownConsumables(const ProgramOptions& options, const std::vector<int32_t>& known,
                                            const std::vector<int32_t>& superWeapons, const Slots& slots,
                                            std::ostream& err);

}  // namespace deepreign
