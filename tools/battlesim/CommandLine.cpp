/*
 * Turns the program's words into the options of one battle and checks them against the title's
 * bundles. ParseOptions registers the options, and cli::Read runs their callbacks, each of which
 * judges one value by itself. Checks that need several options together follow once parsing is
 * over: the title must have battles, the map's scene must be readable, and the map must have
 * enough spawn points. The map check and the point count both read the scene through ReadMapScene.
 * A returned number is the exit code; nothing returned means the battle can start.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/assets/Content.h"
#include "engine/assets/ParsedDocuments.h"
#include "engine/base/EnumNames.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "tools/battlesim/BattleSim.h"
#include "tools/cli/CommandLine.h"

namespace battlesim {
namespace {

// The longest battle the tool plays, and the most players a room of the title holds.
constexpr double kMostSeconds = 3600;
// Both limits are also spelled out in the texts of --players and --seconds in ParseOptions, so a
// new value here needs new words there.
constexpr long kMostPlayers = 10;

// The titles with a land map, a sea or a sky, each with the map played when none is named.
constexpr std::array<TitleBattles, 13> titleBattles{{
    {Game::DeepReign, "scnb_dr_map_01"},
    {Game::CinderVale, "Battle_PowerPlant"},
    {Game::NovaRidge, "scnb_mars"},
    {Game::JollyGrove, "scnb_farm"},
    {Game::Velmora, "scnb_vm_1"},
    {Game::GrimHammer, "scnb_gh_arizona"},
    {Game::BeastQuarrels, "scnb_bq_01"},
    {Game::RumbleDash, "scnb_rd_arena"},
    {Game::CloudDuelist, "scnb_cd_island"},
    {Game::SkyLancer, "scnb_sl_coast"},
    {Game::RotorQuarrel, "scnb_rq_1"},
    {Game::HoverLance, "scnb_hl_1"},
    {Game::OrbitLynx, "scnb_ol_aurora"},
}};

// The folder of the title's bundles, named as the client names it: the title's interface name in lower case.
std::string BundlesFolder(Game title) {
    std::string name = engine::EnumName(GameData::GetInterface(title));
    // The lambda takes unsigned char because std::tolower is undefined for a negative char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "bundles/Android/" + name + "/";
}

// The map's name is both its folder and the stem of its file: "scnb_mars" is read from
// "scnb_mars/scnb_mars.scene.json" under the title's folder. False is how ParseOptions learns that
// the title has no such map.
bool ReadMapScene(Game title, const std::string& map, std::string& text) {
    return engine::Content::ReadFile(BundlesFolder(title) + map + "/" + map + ".scene.json", text);
}

}  // namespace

std::optional<TitleBattles> BattlesOf(Game title) {
    const auto found = std::find_if(titleBattles.begin(), titleBattles.end(),
                                    [&](const TitleBattles& b) { return b.title == title; });
    return found == titleBattles.end() ? std::nullopt : std::optional<TitleBattles>(*found);
}

// The battles here are deathmatches, the titles' default mode. A point is handed out again only once its
// vehicle has left it, so the players who enter together each need one of their own.
int SpawnPoints(Game title, const std::string& map) {
    std::string text;
    if (!ReadMapScene(title, map, text))
        return 0;
    // The clients load this scene later: its tree is kept for them.
    const engine::ParsedDocuments::Tree scene = engine::ParsedDocuments::Of(text);
    int points = 0;
    // A std::function rather than auto, since the lambda has to call itself by name.
    const std::function<void(const nlohmann::ordered_json&)> visit = [&](const nlohmann::ordered_json& node) {
        if (node.is_array()) {
            for (const nlohmann::ordered_json& item : node)
                visit(item);
            return;
        }
        if (!node.is_object())
            return;
        // The tree is const, where operator[] on an absent key is undefined, so contains() comes
        // before each lookup.
        const nlohmann::ordered_json* name = node.contains("name") ? &node["name"] : nullptr;
        const nlohmann::ordered_json* components =
            node.contains("components") ? &node["components"] : nullptr;
        // The points hang under an object whose name ends in "_D" and which carries a SpawnPoints
        // component; both are required.
        const bool registry =
            name && name->is_string() && name->get_ref<const std::string&>().ends_with("_D") && components &&
            components->is_array() &&
            std::any_of(components->begin(), components->end(), [](const nlohmann::ordered_json& c) {
                return c.is_object() && c.value("type", "") == "SpawnPoints";
            });
        // Only the child lists named "0" and "1" count, one point per child: lists of 5 and 5 give
        // 10. A registry without a children array falls through to the ordinary walk below.
        if (registry && node.contains("children") && node["children"].is_array()) {
            for (const nlohmann::ordered_json& list : node["children"])
                if (list.is_object() && (list.value("name", "") == "0" || list.value("name", "") == "1") &&
                    list.contains("children") && list["children"].is_array())
                    points += static_cast<int>(list["children"].size());
            // Nothing inside a registry is searched again, but the walk goes on beside it, so
            // several registries in one scene add up.
            return;
        }
        for (const auto& [key, value] : node.items())
            if (value.is_structured())
                visit(value);
    };
    // Without a tree the count stays 0, and ParseOptions then refuses every number that --players
    // accepts.
    if (scene)
        visit(*scene);
    return points;
}

// The callbacks write into `options` while parsing, so after a returned exit code it may hold some
// of the new values.
std::optional<int> ParseOptions(const std::vector<std::string>& args, SimOptions& options, std::ostream& out,
                                std::ostream& err) {
    CLI::App app{"A seeded battle of whole clients in one process, played as fast as the machine allows.",
                 "battlesim"};
    cli::AddTitle(app, "the title whose battle is played", options.title);
    // The accepted range is that of the seed's own type, because ParseWhole parses straight into
    // it.
    cli::Add(app, "--seed", "S", "seed of every client's generators", "a whole number from 0 to 4294967295",
             [&](const std::string& text) { return cli::ParseWhole(text, options.seed); });
    cli::Add(app, "--players", "N", "whole clients in the battle, at most one per spawn point of the map",
             "a whole number from 1 to 10", [&](const std::string& text) {
                 long players = 0;
                 // The range is checked on the long, before the cast to int could lose anything.
                 if (!cli::ParseWhole(text, players) || players < 1 || players > kMostPlayers)
                     return false;
                 options.players = static_cast<int>(players);
                 return true;
             });
    cli::Add(app, "--seconds", "T", "the battle's duration in simulated seconds",
             "a number of seconds from 1 to 3600", [&](const std::string& text) {
                 double seconds = 0;
                 // Fractions such as 1.5 pass. NaN would slip through both comparisons, so
                 // ParseFinite has to refuse it first.
                 if (!cli::ParseFinite(text, seconds) || seconds < 1 || seconds > kMostSeconds)
                     return false;
                 options.seconds = seconds;
                 return true;
             });
    cli::Add(app, "--map", "NAME", "the battle's map (scene name)", "a map's scene name",
             [&](const std::string& text) {
                 // Only asks whether the name is a known map. Whether the title has it must wait
                 // until after parsing, as --title may follow --map.
                 if (!engine::EnumParse<MapId>(text))
                     return false;
                 options.map = text;
                 return true;
             });
    cli::Add(app, "--screenshots", "DIR",
             "pictures of the first client's run (its pages and its battle screen), as PNG files in DIR",
             "a folder", [&](const std::string& text) {
                 // Tests the place without creating the folder.
                 if (!cli::IsFolderPlace(text))
                     return false;
                 options.screenshots = text;
                 return true;
             });
    // Has to come before the checks below, which read the parsed title, map and players. Help and
    // version leave here too, with 0.
    if (std::optional<int> exit = cli::Read(app, args, out, err))
        return exit;
    const std::optional<TitleBattles> battles = BattlesOf(options.title);
    if (!battles) {
        std::string named;
        for (const TitleBattles& b : titleBattles)
            named += (named.empty() ? "" : ", ") + engine::EnumName(b.title);
        err << "battlesim: --title takes a title with a land map, a sea or a sky (" << named << "), not '"
            << engine::EnumName(options.title) << "' (see --help)\n";
        return 2;
    }
    // The default map depends on the title, so it is filled in only now; the option's count tells
    // whether --map was given.
    if (app.get_option("--map")->count() == 0)
        options.map = std::string(battles->map);
    // The text is read only to prove that the map is there; SpawnPoints reads the scene again for
    // itself.
    if (std::string scene; !ReadMapScene(options.title, options.map, scene)) {
        err << "battlesim: --map takes a map in the bundles of " << engine::EnumName(options.title) << " ("
            << BundlesFolder(options.title) << "), not '" << options.map << "' (see --help)\n";
        return 2;
    }
    // Also holds for the default number of players when --players is absent. With 6 points, 6
    // players pass and 8 are refused.
    if (const int points = SpawnPoints(options.title, options.map); options.players > points) {
        err << "battlesim: --players takes at most " << points << " on " << options.map
            << ", one per spawn point of the map, not '" << options.players << "' (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace battlesim
