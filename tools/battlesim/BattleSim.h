#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Titles.h"

namespace battlesim {

// One seeded battle: how many whole clients, how long, on which map.
struct SimOptions {
    // The title the battle is played as: the process's, which the program chooses before anything reads it.
    Game title = Game::DeepReign;
    std::uint32_t seed = 1;
    int players = 2;
    // The battle's duration as the server's options give it; the battle ends by its clock then.
    double seconds = 60;
    std::string map = "scnb_dr_map_01";
    // The ships the room is filled to with bots; 0 leaves the room as the server's options have it.
    int ships = 0;
    // Serves scene documents before the bundles in every client, as engine::SceneManager::Source does (a
    // benchmark's map with more spawn points); none serves the bundles' scenes.
    std::function<bool(const std::string& name, std::string& document)> scenes = nullptr;
    // Where the first client writes its pictures of the run (as the program's --screenshots); none when
    // empty.
    std::string screenshots{};
};

struct PlayerScore {
    std::string name;
    int score = 0;
    int kills = 0;
    int deaths = 0;
    bool isBot = false;
};

struct SimReport {
    // Every client's battle ended with this cause; empty when one did not end.
    std::string endCause;
    std::vector<PlayerScore> scores;
    // Every client's vehicles, shells and battle items at the end of its battle, client by client.
    std::uint64_t hash = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    // Why the battle did not end properly; empty when it did.
    std::string failure;
    // The warplanes' lead solver's error lines: a target met at a moment it outran the shells (a plane
    // pushed off a contact) is part of play, not a fault of the battle.
    int leadMisses = 0;
};

// Plays the battle: `players` whole clients, each with its own player on one stand-in game server, meet in
// one room of the in-process room server and play, ticked in lockstep as fast as the machine allows. Every
// random draw of every client comes from generators seeded from the seed and the client's index. Prints a
// line per critical hit and per kill as it happens, and at the end the scores, the end cause, the state hash
// and the speed; `err` gets one line when the battle did not end properly.
SimReport RunBattle(const SimOptions& options, std::ostream& out, std::ostream& err);

// The same battle played frame by frame, for a measure of its frames: Begin plays the road and the entries
// until every client sees every player's ship, Frame one frame of every client. False once the battle has
// failed, for the reason Failure gives.
class SteppedBattle {
public:
    SteppedBattle(const SimOptions& options, std::ostream& out);
    ~SteppedBattle();
    SteppedBattle(const SteppedBattle&) = delete;
    SteppedBattle& operator=(const SteppedBattle&) = delete;

    bool Begin();
    bool Frame();
    const std::string& Failure() const;
    // Runs `action` with the client current.
    void AsClient(std::size_t client, const std::function<void()>& action);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The battles the tool knows of a title: the map played when none is named. None for a title without a
// map of its own.
struct TitleBattles {
    Game title;
    std::string_view map;
};
std::optional<TitleBattles> BattlesOf(Game title);
// The points of the map's deathmatch spawn registry, in the title's bundles; 0 when the title has no such
// map.
int SpawnPoints(Game title, const std::string& map);

// Reads the command line (the words after the program's name). Nothing when the program goes on; else the
// code it exits with, once `out` holds the help or the version, or `err` one line saying what is wrong.
std::optional<int> ParseOptions(const std::vector<std::string>& args, SimOptions& options, std::ostream& out,
                                std::ostream& err);

}  // namespace battlesim
