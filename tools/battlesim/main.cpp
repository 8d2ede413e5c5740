/*
 * Plays one battle: the exit code is ParseOptions' own if it gives one, else 1 when the report
 * names a failure and 0 otherwise.
 */
#include <iostream>
#include <optional>

#include "game/data/GameData.h"
#include "tools/battlesim/BattleSim.h"

int main(int argc, char** argv) {
    battlesim::SimOptions options;
    if (const std::optional<int> exit =
            battlesim::ParseOptions({argv + 1, argv + argc}, options, std::cout, std::cerr))
        return *exit;
    GameData::SetCurrentGame(options.title);
    const battlesim::SimReport report = battlesim::RunBattle(options, std::cout, std::cerr);
    return report.failure.empty() ? 0 : 1;
}
