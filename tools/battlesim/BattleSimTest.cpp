/*
 * Plays whole battles through RunBattle and reads command lines through ParseOptions, and checks
 * what comes back in reports, exit codes and printed text. The battle tests go through Play, which
 * keeps both output streams beside the report, and those that should run to time hand the result
 * to ExpectEndedByItsClock. The process runs as DeepReign, so that is the title of the battles
 * that get played; other titles are checked through their options, maps and spawn points alone.
 * The title table ties three sources together: the map the tool picks, the spawn points in the
 * title's bundles, and the server's options once the title's patch is applied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/TempFolder.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "tools/battlesim/BattleSim.h"
#include "tools/gameserver/OptionsPatch.h"

namespace {

using battlesim::RunBattle;
using battlesim::SimOptions;
using battlesim::SimReport;

// A battle's report with the text of both streams, kept together so that a failed expectation can
// print what the battle said.
struct Played {
    SimReport report;
    std::string out;
    std::string err;
};

Played Play(const SimOptions& options) {
    std::ostringstream out;
    std::ostringstream err;
    Played played{RunBattle(options, out, err), {}, {}};
    // Read after RunBattle has returned, so the strings hold the closing lines (scores, end cause,
    // speed) as well as the kills.
    played.out = out.str();
    played.err = err.str();
    return played;
}

// What a battle that ran to time must show, in the report and in the text alike. The checks are
// EXPECTs, so one failure does not hide the others, and the output printed with them tells how far
// the battle got.
void ExpectEndedByItsClock(const Played& played, int players) {
    EXPECT_TRUE(played.report.failure.empty()) << played.report.failure << "\n" << played.out;
    EXPECT_EQ(played.report.endCause, "Timeouted") << played.out;
    // Bots join the room too; each player still has a row of its own.
    const auto playerRows = std::count_if(played.report.scores.begin(), played.report.scores.end(),
                                          [](const auto& score) { return !score.isBot; });
    // An exact count with the bots left out, so that a bot's row cannot stand in for a player who
    // is missing.
    EXPECT_EQ(playerRows, players) << played.out;
    // The line break is part of the search, so a longer cause that merely begins with this word
    // does not pass.
    EXPECT_NE(played.out.find("end: Timeouted\n"), std::string::npos) << played.out;
    EXPECT_TRUE(played.err.empty()) << played.err;
}

TEST(BattleSimTest, OneSeedPlaysTheSameBattleTwiceAndAnotherSeedAnother) {
    const SimOptions options{.seed = 11, .players = 2, .seconds = 20, .map = "scnb_dr_map_01"};
    // A copy that differs in the seed alone, so a different hash can come from nothing else in the
    // options.
    SimOptions other = options;
    other.seed = 12;
    const Played once = Play(options);
    const Played again = Play(options);
    const Played different = Play(other);
    // Checked before the hashes are compared: two battles that broke off in the same way could
    // agree without having been played.
    for (const Played* played : {&once, &again, &different})
        ExpectEndedByItsClock(*played, 2);
    EXPECT_EQ(once.report.hash, again.report.hash);
    EXPECT_NE(once.report.hash, different.report.hash);
    // The text from "speed: " on depends on how fast the machine ran, so the comparison stops
    // before it. Were the word missing, find would give npos and substr the whole text, and the
    // full outputs would be compared.
    EXPECT_EQ(once.out.substr(0, once.out.find("speed: ")), again.out.substr(0, again.out.find("speed: ")))
        << "the kills and the scores repeat line by line";
    // The battle's time, not the road before it, is what the duration bounds.
    EXPECT_GE(once.report.simulatedSeconds, options.seconds);
    // The simulated time includes the road to the battle, for which 60 s are allowed: a 20 s
    // battle must come out at 20 or more and below 80.
    EXPECT_LT(once.report.simulatedSeconds, options.seconds + 60);
}

TEST(BattleSimTest, ThreePlayersShareOneRoomAndEachHasAScoreRow) {
    const Played played = Play({.seed = 4, .players = 3, .seconds = 10, .map = "scnb_dr_map_01"});
    ExpectEndedByItsClock(played, 3);
}

TEST(BattleSimTest, ABattleThatCannotBePlayedIsAFailureWithoutAnEndCause) {
    const Played played = Play({.seed = 4, .players = 1, .seconds = 10, .map = "LoadingScene"});
    // A part of the reason is enough here; the cause stays empty in the report while the printed
    // line says "none" in its place.
    EXPECT_NE(played.report.failure.find("no map 'LoadingScene'"), std::string::npos)
        << played.report.failure;
    EXPECT_TRUE(played.report.endCause.empty());
    EXPECT_NE(played.out.find("end: none\n"), std::string::npos) << played.out;
    EXPECT_NE(played.err.find("battlesim: the battle did not end properly: "), std::string::npos)
        << played.err;
}

TEST(BattleSimTest, EveryClientAsksTheSceneSourceForItsMap) {
    std::vector<std::string> asked;
    SimOptions options{.seed = 4, .players = 2, .seconds = 5, .map = "scnb_dr_map_01"};
    // Returning false leaves the scene to the bundles, so the source only listens. The list is
    // captured by reference and outlives the battle.
    options.scenes = [&asked](const std::string& name, std::string&) {
        asked.push_back(name);
        return false;
    };
    ExpectEndedByItsClock(Play(options), 2);
    // Only the map's name is counted, so requests for other scenes do not disturb the sum: two
    // clients, two requests.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "scnb_dr_map_01"), 2) << "one map load a client";
}

// The warplanes' lead solver's two errors are counted and reported; any other error fails the battle.
TEST(BattleSimTest, TheLeadSolversErrorsAreCountedAndOthersFailTheBattle) {
    // The lines a client logs while loading its map, and the text the battle's failure must hold;
    // an empty text means the battle must still end by its clock.
    struct Case {
        std::vector<std::string_view> logged;
        std::string failure;
    };
    for (const Case& c : {Case{{AircraftController::SHELL_TOO_SLOW, AircraftController::SHELL_CANNOT_REACH}, ""},
                          Case{{AircraftController::SHELL_TOO_SLOW, "The map broke"}, "The map broke"}}) {
        SimOptions options{.seed = 4, .players = 2, .seconds = 5, .map = "scnb_dr_map_01"};
        options.scenes = [&c, &options](const std::string& name, std::string&) {
            // Held to the battle's map, because a line logged for any other scene as well would
            // raise the count of misses.
            if (name == options.map)
                for (std::string_view line : c.logged)
                    engine::Debug::LogError(line);
            return false;
        };
        const Played played = Play(options);
        SCOPED_TRACE(c.logged.back());
        // Each client logs them as it loads its map.
        if (c.failure.empty()) {
            ExpectEndedByItsClock(played, 2);
            // Two solver lines from each of two clients: 2 x 2 = 4.
            EXPECT_EQ(played.report.leadMisses, 4);
            // The line breaks on both sides pin the whole line, so a count such as 40 does not
            // pass for 4.
            EXPECT_NE(played.out.find("\nlead misses: 4\n"), std::string::npos) << played.out;
        } else {
            // A lower bound only: the first client logs its miss before the line that breaks the
            // battle, and nothing here requires the second client to have got as far.
            EXPECT_GE(played.report.leadMisses, 1);
            EXPECT_NE(played.report.failure.find(c.failure), std::string::npos) << played.report.failure;
            // The miss is logged first, yet it must not be taken for the reason of the failure.
            EXPECT_EQ(played.report.failure.find(AircraftController::SHELL_TOO_SLOW), std::string::npos)
                << played.report.failure;
        }
    }
}

// The first client's run is pictured (its pages and its battle screen); the others' are not.
TEST(BattleSimTest, TheFirstClientsPicturesGoToTheFolderAsked) {
    const engine::testing::TempFolder folder("deepreign-battlesim-pictures");
    // Longer than the 10 s after which the battle is pictured from above; a battle of 10 s or less
    // could end without that picture.
    SimOptions options{.seed = 4, .players = 2, .seconds = 12, .map = "scnb_dr_map_01"};
    // The test does not make this folder itself. The run has to, or the directory_iterator below
    // throws and the test fails.
    options.screenshots = (folder.path() / "pictures").string();
    ExpectEndedByItsClock(Play(options), 2);
    int pictures = 0;
    int battle = 0;
    for (const auto& file : std::filesystem::directory_iterator(options.screenshots)) {
        if (file.path().extension() != ".png")
            continue;
        ++pictures;
        battle += file.path().filename().string().starts_with("Minimap_");
    }
    // Strictly more, so that at least one picture is of something other than the battle from
    // above; with one of those, two pictures in all is the least that passes.
    EXPECT_GT(pictures, battle);
    EXPECT_EQ(battle, 1) << "the battle from above after 10 s, of one client";
}

TEST(BattleSimOptionsTest, ReadsEachOptionAndRefusesWhatItCannotTake) {
    SimOptions options;
    std::ostringstream out;
    std::ostringstream err;
    // The seed is the largest a 32-bit unsigned number holds; one more is among the refused values
    // below.
    EXPECT_EQ(battlesim::ParseOptions(
                  {"--seed", "4294967295", "--players", "8", "--seconds", "600", "--map", "scnb_dr_map_02"},
                  options, out, err),
              std::nullopt)
        << err.str();
    EXPECT_EQ(options.seed, 4294967295U);
    EXPECT_EQ(options.players, 8);
    EXPECT_EQ(options.seconds, 600);
    EXPECT_EQ(options.map, "scnb_dr_map_02");
    // Numbers out of range, a fraction where a whole number is due, "nan", unknown and empty maps,
    // and an option that does not exist. The last two lists turn on the map: 9 players are too
    // many for the default map's 8 spawn points, and 10 are too many for the map named beside
    // them.
    const std::vector<std::vector<std::string>> refused = {
        {"--seed", "4294967296"}, {"--seed", "1.5"},     {"--players", "0"},
        {"--players", "11"},      {"--seconds", "0.5"},  {"--seconds", "nan"},
        {"--seconds", "3601"},    {"--map", "atlantis"}, {"--map", ""},
        {"--frames", "10"},       {"--players", "9"},    {"--map", "scnb_dr_map_02", "--players", "10"},
    };
    for (const auto& args : refused) {
        std::ostringstream refusal;
        // Fresh options for each list, so nothing a refused line may have set reaches the next
        // one.
        SimOptions ignored;
        EXPECT_EQ(battlesim::ParseOptions(args, ignored, out, refusal), 2) << args[0] << " " << args[1];
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // of the prefix.
        EXPECT_EQ(refusal.str().rfind("battlesim: ", 0), 0U) << refusal.str();
    }
}

// A title's battles are played on its maps, each judged up front with its players.
TEST(BattleSimOptionsTest, TitleIsATitlesNameWithALandMapOrASeaAndChoosesTheMap) {
    std::ostringstream out;
    // No words at all and the title spelled out must come to the same choice.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--title", "DeepReign"}}) {
        SimOptions options;
        std::ostringstream err;
        EXPECT_EQ(battlesim::ParseOptions(args, options, out, err), std::nullopt) << err.str();
        EXPECT_EQ(options.title, Game::DeepReign);
        EXPECT_EQ(options.map, "scnb_dr_map_01") << "the title's map when none is named";
    }
    SimOptions named;
    std::ostringstream err;
    // The map comes before the title here: a title read later must not replace a map already
    // named.
    EXPECT_EQ(battlesim::ParseOptions({"--map", "scnb_dr_map_02", "--title", "DeepReign", "--players", "8"},
                                      named, out, err),
              std::nullopt)
        << err.str();
    EXPECT_EQ(named.map, "scnb_dr_map_02");
    SimOptions animal;
    EXPECT_EQ(battlesim::ParseOptions({"--title", "BeastQuarrels"}, animal, out, err), std::nullopt)
        << err.str();
    EXPECT_EQ(animal.map, "scnb_bq_01");

    // The names in the order the refusal lists them; the message is matched with this text whole,
    // so a title added or moved has to be changed here too.
    const std::string names =
        "CinderVale, NovaRidge, JollyGrove, OrbitLynx, RumbleDash, CloudDuelist, RotorQuarrel, Velmora, "
        "GrimHammer, SkyLancer, DeepReign, BeastQuarrels, HoverLance";
    // Each expected text is searched for within the refusal, so some cases give only the telling
    // part and others the full line. A map that exists is still refused when it belongs to another
    // title's bundles, whether the title is named or left at its default.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--title", "Velmora", "--players", "17"}, "--players"},
        {{"--title", "BeastQuarrels", "--map", "scnb_vm_1"},
         "--map takes a map in the bundles of BeastQuarrels"},
        {{"--title", "Velmora", "--map", "scnb_dr_map_01"},
         "battlesim: --map takes a map in the bundles of Velmora (bundles/Android/velmora/), not "
         "'scnb_dr_map_01' (see --help)\n"},
        {{"--map", "scnb_vm_1"},
         "--map takes a map in the bundles of DeepReign (bundles/Android/deepreign/)"},
        {{"--title", "Atlantis"},
         "battlesim: --title takes a title's name (" + names + "), not 'Atlantis' (see --help)\n"},
        {{"--title", "Cars"}, "--title takes a title's name"},
        {{"--title", "VelmoraZevura"}, "--title takes a title's name"},
    };
    for (const auto& c : cases) {
        SimOptions ignored;
        std::ostringstream refusal;
        EXPECT_EQ(battlesim::ParseOptions(c.args, ignored, out, refusal), 2) << c.args[1];
        EXPECT_NE(refusal.str().find(c.err), std::string::npos) << refusal.str();
    }
    // The stream for help and version stayed empty through every call above, accepted or refused;
    // refusals go to the error stream alone.
    EXPECT_EQ(out.str(), "");
}

// Each title plays on the map of its own bundles, which its server's options offer, with a spawn point for
// each of the most players a battle takes.
TEST(BattleSimOptionsTest, EachTitleHasItsMapWithItsSpawnPointsAndItsServersOptionsOfferIt) {
    const std::filesystem::path optionsFile =
        std::filesystem::path(engine::Content::Root()) / "server" / "options.json";
    std::ifstream in(optionsFile);
    std::stringstream read;
    read << in.rdbuf();
    // The options before any patch, kept unchanged as the starting text for each title and as the
    // measure for the entries a patch must leave alone.
    const std::string naval = read.str();
    const struct {
        Game title;
        std::string map;
        int points;
    } titles[] = {
        {Game::DeepReign, "scnb_dr_map_01", 8},     {Game::CinderVale, "Battle_PowerPlant", 16},
        {Game::NovaRidge, "scnb_mars", 16},         {Game::JollyGrove, "scnb_farm", 16},
        {Game::Velmora, "scnb_vm_1", 16},           {Game::GrimHammer, "scnb_gh_arizona", 16},
        {Game::BeastQuarrels, "scnb_bq_01", 16},    {Game::RumbleDash, "scnb_rd_arena", 16},
        {Game::CloudDuelist, "scnb_cd_island", 16}, {Game::SkyLancer, "scnb_sl_coast", 16},
        {Game::RotorQuarrel, "scnb_rq_1", 16},     {Game::HoverLance, "scnb_hl_1", 16},
        {Game::OrbitLynx, "scnb_ol_aurora", 16},
    };
    for (const auto& t : titles) {
        const std::string title = engine::EnumName(t.title);
        const std::optional<battlesim::TitleBattles> battles = battlesim::BattlesOf(t.title);
        // An ASSERT, since the next line reads through the optional.
        ASSERT_TRUE(battles) << title;
        EXPECT_EQ(battles->map, t.map) << title;
        EXPECT_EQ(battlesim::SpawnPoints(t.title, t.map), t.points) << title;

        // A new copy on each pass, because the patch is applied to this text in place; sharing one
        // would carry a title's changes into the next.
        std::string options = naval;
        const std::filesystem::path patch = gameserver::TitleOptionsPatch(optionsFile, title);
        std::string error;
        // An empty path means there is no patch: DeepReign plays on the file as it stands.
        EXPECT_EQ(patch.empty(), t.title == Game::DeepReign) << title;
        if (!patch.empty()) {
            ASSERT_TRUE(gameserver::PatchOptions(options, patch, error)) << error;
        }
        const nlohmann::ordered_json document = nlohmann::ordered_json::parse(options);
        // The scene's name is also the name of its MapId value, which gives the number the
        // server's options list the map by.
        const std::optional<MapId> map = engine::EnumParse<MapId>(t.map);
        ASSERT_TRUE(map) << t.map;
        // An entry without an id reads as -1 and one without the flag as disabled, so an
        // incomplete entry does not count as an offer.
        const auto offered = std::ranges::find_if(document["Maps"], [&](const nlohmann::ordered_json& m) {
            return m.value("mapId", -1) == static_cast<int>(*map) && m.value("isEnabled", false);
        });
        EXPECT_NE(offered, document["Maps"].end()) << title << " offers " << document["Maps"].dump();
        // The space ship's training battle has a map of its own beside its battles' one.
        if (t.title != Game::DeepReign) {
            EXPECT_EQ(document["Maps"].size(), t.title == Game::OrbitLynx ? 2U : 1U)
                << title << ": the title's own map alone, none of the sea's";
        }
        // A flying title's bots wait for their kind's bot controller.
        const char* botController = GameData::IsGame(t.title, Game::RotorQuarrel | Game::HoverLance)
                                        ? "HelicopterBotController"
                                    : GameData::IsGame(t.title, Game::Aircrafts) ? "AircraftBotController"
                                                                                 : nullptr;
        // A missing flag counts as bots enabled. Titles without a named controller expect bots
        // outright, save the two excluded by name; a flying title expects them exactly when its
        // controller is in the component registry, so registering one calls for the title's
        // options to change with it.
        EXPECT_EQ(document["BotSettings"].value("isBotsEnabled", true),
                  t.title != Game::RumbleDash && t.title != Game::OrbitLynx &&
                      (botController == nullptr || engine::ComponentRegistry::Find(botController) != nullptr))
            << title << ": the car title has no bots, the space ship's battles are players only";
        // Every other title leaves its vehicles their own speed and odometer ratios.
        const bool ownRatios = t.title != Game::DeepReign;
        EXPECT_EQ(document["GameData"].contains("speedRatio"), !ownRatios) << title;
        // A patch for another title takes two entries out, speedRatio being one. With 20 entries
        // in the unpatched file, 18 must remain, and 18 + 2 makes 20 again; a further entry lost
        // or added breaks the sum.
        EXPECT_EQ(document["GameData"].size() + (ownRatios ? 2 : 0),
                  nlohmann::ordered_json::parse(naval)["GameData"].size())
            << title << ": what the patch does not name stays";
    }
    // The map has 8 points among DeepReign's bundles, so the 0 shows that the search keeps to the
    // title asked for.
    EXPECT_EQ(battlesim::SpawnPoints(Game::Velmora, "scnb_dr_map_01"), 0)
        << "a map of another title's bundles";
}

TEST(BattleSimOptionsTest, ScreenshotsGoToAFolderThatIsThereOrCanBeMade) {
    const engine::testing::TempFolder folder("deepreign-battlesim-options");
    std::ostringstream out;
    SimOptions options;
    std::ostringstream err;
    // Neither of the two levels exists yet, so a path with a missing parent must be accepted too.
    const std::string made = (folder.path() / "pictures" / "of-the-run").string();
    EXPECT_EQ(battlesim::ParseOptions({"--screenshots", made}, options, out, err), std::nullopt) << err.str();
    EXPECT_EQ(options.screenshots, made);
    // A plain file blocks a folder in two ways: at its own path, and as the parent of a path below
    // it. Both are refused, as is an empty name.
    folder.Write("file", "x");
    for (const std::string& refused :
         {std::string(), (folder.path() / "file").string(), (folder.path() / "file" / "below").string()}) {
        SimOptions ignored;
        std::ostringstream refusal;
        EXPECT_EQ(battlesim::ParseOptions({"--screenshots", refused}, ignored, out, refusal), 2) << refused;
        EXPECT_EQ(refusal.str().rfind("battlesim: --screenshots takes a folder, not '", 0), 0U)
            << refusal.str();
    }
}

TEST(BattleSimTest, ABattleOfAnotherTitleThanTheProcesssIsAFailure) {
    const Played played = Play({.title = Game::CinderVale, .seed = 4, .players = 1, .seconds = 10});
    // Compared whole. The map is left at its default, which is not CinderVale's, so this also
    // shows that the title is the reason given rather than the map.
    EXPECT_EQ(played.report.failure, "the process runs as DeepReign, not CinderVale");
    EXPECT_TRUE(played.report.endCause.empty());
}

TEST(BattleSimOptionsTest, PlayersBeyondTheMapsSpawnPointsAreRefusedBeforeAnythingStarts) {
    SimOptions options;
    std::ostringstream out;
    std::ostringstream err;
    // One player more than the map's 8 spawn points. The number alone is not out of range, so the
    // message has to name the map that sets the limit.
    EXPECT_EQ(battlesim::ParseOptions({"--players", "9", "--map", "scnb_dr_map_03"}, options, out, err), 2);
    EXPECT_EQ(err.str(),
              "battlesim: --players takes at most 8 on scnb_dr_map_03, one per spawn point of the map, not "
              "'9' (see --help)\n");
    std::ostringstream none;
    EXPECT_EQ(battlesim::ParseOptions({"--map", "LoadingScene"}, options, out, none), 2)
        << "a scene without spawn points holds no player";
}

}  // namespace
