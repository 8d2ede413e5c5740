#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <functional>

#include "engine/base/EnumNames.h"
#include "game/data/MapId.h"
#include "tools/battlesim/BattleSim.h"
#include "tools/cli/CommandLine.h"

namespace battlesim {
namespace {

// The longest battle the tool plays, and the most players a room of the title holds.
constexpr double kMostSeconds = 3600;
constexpr long kMostPlayers = 10;

}  // namespace

std::optional<int> ParseOptions(const std::vector<std::string>& args, SimOptions& options, std::ostream& out,
                                std::ostream& err) {
    CLI::App app{"A seeded battle of whole clients in one process, played as fast as the machine allows.",
                 "battlesim"};
    cli::Add(app, "--seed", "S", "seed of every client's generators", "a whole number from 0 to 4294967295",
        [&](const std::string& text) { return cli::ParseWhole(text, options.seed); });
    cli::Add(app, "--players", "N", "whole clients in the battle", "a whole number from 1 to 10",
        [&](const std::string& text) {
            long players = 0;
            if (!cli::ParseWhole(text, players) || players < 1 || players > kMostPlayers)
                return false;
            options.players = static_cast<int>(players);
            return true;
        });
    cli::Add(app, "--seconds", "T", "the battle's duration in simulated seconds",
        "a number of seconds from 1 to 3600", [&](const std::string& text) {
            double seconds = 0;
            if (!cli::ParseFinite(text, seconds) || seconds < 1 || seconds > kMostSeconds)
                return false;
            options.seconds = seconds;
            return true;
        });
    cli::Add(app, "--map", "NAME", "the battle's map (scene name)", "a map's scene name",
        [&](const std::string& text) {
            if (!engine::EnumParse<MapId>(text))
                return false;
            options.map = text;
            return true;
        });
    return cli::Read(app, args, out, err);
}

}  // namespace battlesim
