#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/ModuleType.h"

namespace deepreign {

struct ProgramOptions {
    std::string server;
    std::string content;
    std::optional<double> seconds;
    std::optional<long> frames;
    // Stands in for the player's choice of server region.
    std::string region;
    // HOST:PORT of a network room server; the embedded room server when empty.
    std::string roomServer;
    std::string authKeyFile;
    // The answer given to questions nobody is there to answer.
    bool answerYes = false;
    // Whether the player accepts the licence agreement when it is shown.
    bool acceptEula = true;
    // The ship the player buys in the hangar's shop and installs; none when unset.
    std::optional<int> buyVehicle;
    // The module of the installed ship whose next level the player buys in the module shop; none when unset.
    std::optional<ModuleType> upgradeModule;

    // The map card the player takes into battle from the hangar; empty, the player stays in the hangar.
    std::string map;
    // Seconds the player stays in battle before leaving for the hangar.
    double battleSeconds = 10;
    // One level for every log channel: "Verbose", "Log", "Warning" or "Error".
    std::string logLevel;
    // The folder of the client's stored settings and the embedded server's data, kept for the next run;
    // when empty, each run has a fresh one (see RunData).
    std::string dataFolder;
    // Whole seconds a transfer may take, and its connection alone; the client's defaults when unset.
    std::optional<int> transferTimeout;
    std::optional<int> connectTimeout;
    // Where the pictures of the run go: one at each page change and one at its end; none when empty.
    std::string screenshots;
    bool help = false;
};

// Reads the command line; on a bad option `error` says what is wrong.
std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();

}  // namespace deepreign
