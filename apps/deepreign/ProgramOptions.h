#pragma once

#include <optional>
#include <string>
#include <vector>

namespace deepreign {

struct ProgramOptions {
    std::string server;
    std::string content;
    std::optional<double> seconds;
    std::optional<long> frames;
    bool help = false;
};

// Reads the command line; on a bad option `error` says what is wrong.
std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();

}  // namespace deepreign
