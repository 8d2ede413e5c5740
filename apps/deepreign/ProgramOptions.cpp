/*
 * Turns the command line into a filled ProgramOptions, or into an exit code that ends the program
 * before the run. ParseOptions first declares the options on one CLI::App, most with a callback
 * that checks the text and writes a field of the options, and only then has cli::Read go through
 * the arguments. The script part of the options collects what the player is to do, the client part
 * how the client is set up. The three Refuse functions need options that are already parsed,
 * because they compare values with lists the caller supplies: key actions, sold products,
 * consumables. Throughout, an empty optional means "go on" and a number is the exit code.
 */
#include "apps/deepreign/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <system_error>

#include "engine/base/EnumNames.h"
#include "engine/base/Utf8.h"
#include "engine/loop/Keyboard.h"
#include "engine/sdk/Store.h"
#include "game/data/MapId.h"
#include "tools/cli/CommandLine.h"

namespace deepreign {
namespace {
// A battle map the client knows by its scene name, or the random card; whether the hangar offers it the
// catalogue says in the hangar.
bool IsMapName(const std::string& text) {
    // Being a name of the enum is not enough: one that is neither random_map nor starts with scnb_
    // is refused. The test of map comes first because an unknown name leaves nothing to
    // dereference.
    const std::optional<MapId> map = engine::EnumParse<MapId>(text);
    return map && (*map == MapId::random_map || text.starts_with("scnb_"));
}

// A file the run writes, in a folder that is there: a misspelt folder is a slip the run would only find
// after its start.
bool IsFileInAFolder(const std::string& text) {
    // The error_code overload makes a path that cannot be looked up count as "not a folder"
    // instead of throwing. The code itself is not read. A file that does not exist yet passes this
    // first test, as it should for output.
    std::error_code error;
    if (text.empty() || std::filesystem::is_directory(text, error))
        return false;
    // The path is made absolute first because a bare name has an empty parent: "run.json" alone
    // would give "", which is no folder, while the absolute form gives the current folder.
    return std::filesystem::is_directory(std::filesystem::absolute(text).parent_path(), error);
}

// The option's text as it stands, refused when empty: an empty value is a slip, never the default.
std::function<bool(const std::string&)> NotEmpty(std::string& out) {
    // The callback keeps a reference to the target and runs only when the arguments are read, so
    // the field passed in must outlive that reading. A refused text leaves the field as it was.
    return [&out](const std::string& text) {
        if (text.empty())
            return false;
        out = text;
        return true;
    };
}

// A store's product id: what a store console accepts, so nothing that could not name a pack.
bool IsProductId(const std::string& text) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold for bytes above 127. The size limit counts bytes: 128 pass, 129 are refused.
    return !text.empty() && text.size() <= 128 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

// Splits at the last colon, so a host that has colons itself keeps them: "::1:7000" is host "::1"
// and port 7000. Text without a colon, or with nothing before it, is refused. The port is read
// into a long, so 65536 is seen as out of range instead of wrapping to 0.
bool IsHostAndPort(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    long port = 0;
    return colon != std::string::npos && colon != 0 && cli::ParseWhole(text.substr(colon + 1), port) &&
           port >= 1 && port <= 65535;
}

// A name the nickname page keeps as typed: 1 to 14 characters (the page cuts a longer one) of UTF-8 text
// that a keyboard types, so no control character.
bool IsEnterableName(const std::string& text) {
    // The limit is on characters, not bytes: a name of 14 Cyrillic letters takes 28 bytes in UTF-8
    // and still passes. Text for which the count yields no value is refused, so the optional is
    // tested before it is read.
    constexpr std::size_t mostCharacters = 14;
    const std::optional<std::size_t> characters = engine::PrintableCharacterCount(text);
    return characters && *characters >= 1 && *characters <= mostCharacters;
}

}  // namespace

// Returns nothing when the run may start and an exit code when it may not. The callbacks below
// hold references into options and into locals of this function, which works because the app that
// owns them lives and is read within this one call.
std::optional<int> ParseOptions(const std::vector<std::string>& args, ProgramOptions& options,
                                std::ostream& out, std::ostream& err) {
    CLI::App app{
        "The headless client: it goes the road from start-up through the hangar into battle and back.",
        "deepreign"};
    app.footer(
        "Exit codes: 0 once the road ends (back in the hangar, or the licence declined), 1 when it\n"
        "fails or a step asked for does not happen, 2 for a bad option or value.");
    // Both names are references into the caller's options, so what the callbacks store through
    // them is what the caller sees afterwards; a copy here would lose it.
    ClientOptions& client = options.client;
    PlayerScript& script = client.script;
    // The program's player goes into battle even when no map is named.
    script.goToBattle = true;
    cli::AddTitle(app, "the title the client runs as", options.title);
    // The pattern of the cli::Add calls below: option, placeholder for the value, help text, a
    // phrase for what a valid value is, and a callback that returns false to refuse the text. The
    // phrase and the callback's test state the same rule twice, so change them together.
    cli::Add(app, "--server", "URL", "base address of the game server (else an embedded one)",
             "a server's base address", NotEmpty(client.server));
    cli::Add(app, "--social-server", "URL",
             "base address of the social networks' stand-in service (else an embedded one)",
             "a server's base address", NotEmpty(client.socialServer));
    // Bound straight to the field, with no callback: the folder is not checked at this point.
    app.add_option("--content", options.content, "folder of the title's content (scenes, resources, texts)")
        ->type_name("DIR");
    cli::Add(app, "--seconds", "S",
             "stop after S seconds (up to a day): a player in battle then leaves it for the\n"
             "hangar, and nothing starts after S",
             "a number of seconds up to a day", [&](const std::string& text) {
                 double seconds = 0;
                 // Infinity and NaN have to be stopped by the parse, since NaN is neither below 0
                 // nor above 86400 and would slip through the range test. The limit is 24 * 60 *
                 // 60, and both 0 and 86400 are accepted.
                 if (!cli::ParseFinite(text, seconds) || seconds < 0 || seconds > 86400)
                     return false;
                 options.seconds = seconds;
                 return true;
             });
    cli::Add(app, "--frames", "N", "stop after N frames", "a whole number of frames",
             [&](const std::string& text) {
                 long frames = 0;
                 // Zero is a valid count, and the only upper bound is what a long holds.
                 if (!cli::ParseWhole(text, frames) || frames < 0)
                     return false;
                 options.frames = frames;
                 return true;
             });
    // Only an empty name is refused here; whether such a region exists is not decided while
    // parsing.
    cli::Add(app, "--region", "NAME", "the server region, in place of the player's choice", "a region's name",
             NotEmpty(script.region));
    cli::Add(app, "--room-server", "HOST:PORT",
             "play in the rooms of that room server (else an embedded one)", "HOST:PORT",
             [&](const std::string& text) {
                 // The check only decides; the text is stored whole, host and port together, so
                 // whoever uses roomServer has to split it again.
                 if (!IsHostAndPort(text))
                     return false;
                 client.roomServer = text;
                 return true;
             });
    // Only the path is taken here. Unlike the store's key file below, this file is not opened
    // while the options are read.
    app.add_option("--auth-key-file", client.authKeyFile,
                   "the key shared with --server (else $DEEPREIGN_AUTH_KEY)")
        ->type_name("PATH");
    // A key the store cannot read would only show later as a refused purchase.
    cli::Add(app, "--store-key-file", "PATH",
             "the device store's private key (PEM) whose receipts --server checks\n"
             "(else a key of the run's own, which only the embedded server knows)",
             "a readable file that holds a key", [&](const std::string& text) {
                 // Reading one byte proves more than opening: a missing file, an unreadable one
                 // and an empty one all fail at get. The content is not examined, so a file that
                 // holds something other than a key still passes. Only the path is kept.
                 std::ifstream in(text, std::ios::binary);
                 char first = 0;
                 if (text.empty() || !in.get(first))
                     return false;
                 client.storeKeyFile = text;
                 return true;
             });
    // A yes or no into a flag, or into an answer that may be left unset.
    const auto yesNo = [](auto& answer) {
        // answer is itself a reference, so capturing it by reference binds the field handed to
        // yesNo, not the parameter, and the callback stays valid after yesNo has returned. The
        // auto parameter lets one helper serve a plain bool and an optional one.
        return [&answer](const std::string& text) {
            if (text != "yes" && text != "no")
                return false;
            // The comparison is done first and its result assigned. Anything but the two exact
            // words was refused above, so false here can only mean "no".
            answer = text == "yes";
            return true;
        };
    };
    cli::Add(app, "--answer", "yes|no", "the answer to questions nobody can answer (default no)", "yes or no",
             yesNo(script.answerYes));
    cli::Add(app, "--eula", "accept|decline", "the answer to the licence agreement (default accept)",
             "accept or decline", [&](const std::string& text) {
                 // The words are matched exactly, so "Accept" is refused and not taken for a
                 // decline.
                 if (text != "accept" && text != "decline")
                     return false;
                 script.acceptEula = text == "accept";
                 return true;
             });
    cli::Add(app, "--buy", "ID", "in the hangar, buy ship ID in the vehicle shop and install it",
             "a ship's id from 1 to 1000000", [&](const std::string& text) {
                 long id = 0;
                 // The number is read as a long and compared with the range before it is narrowed,
                 // so the cast below cannot change it. The ids of the other shop options follow
                 // the same rule.
                 if (!cli::ParseWhole(text, id) || id < 1 || id > 1'000'000)
                     return false;
                 script.buyVehicle = static_cast<int32_t>(id);
                 return true;
             });
    cli::Add(app, "--bank", "PRODUCT",
             "in the hangar, open the bank, pick the pack of that product id in its tab\n"
             "and buy it through the device's store, before --buy",
             "a product id of letters, digits and . _ - (at most 128)", [&](const std::string& text) {
                 // This settles the form of the id only. Whether the store sells it is for
                 // RefuseUnsoldProduct, which needs the store's list.
                 if (!IsProductId(text))
                     return false;
                 script.bankProduct = text;
                 return true;
             });
    cli::Add(app, "--store-answer", "complete|cancel|pending",
             "how the device's store answers a purchase (default complete)", "complete, cancel or pending",
             [&](const std::string& text) {
                 using Flow = engine::sdk::Store::Flow;
                 // Unknown words must be turned away before the choice below, because its last
                 // branch takes whatever is left as "pending".
                 if (text != "complete" && text != "cancel" && text != "pending")
                     return false;
                 client.storeFlow = text == "complete" ? Flow::Completes
                                    : text == "cancel" ? Flow::Cancels
                                                       : Flow::Pends;
                 return true;
             });
    cli::Add(app, "--upgrade", "MODULE",
             "then buy the next level of that module of the installed ship (Cannon,\n"
             "Reloader, Armor, Engine or Tracks); with --answer yes, hasten its delivery",
             "Cannon, Reloader, Armor, Engine or Tracks", [&](const std::string& text) {
                 const std::optional<ModuleType> module = engine::EnumParse<ModuleType>(text);
                 // None is a value of the enum and so may parse as a name, but it is no module
                 // that could be bought; it is refused along with unknown names.
                 if (!module || *module == ModuleType::None)
                     return false;
                 script.upgradeModule = module;
                 return true;
             });
    for (const bool camouflage : {true, false}) {
        // A reference to the script's own field, not to a loop variable: the callback captures it
        // and runs long after this pass of the loop has ended. The first pass declares
        // --camouflage, the second --decal.
        std::optional<int32_t>& kit = camouflage ? script.camouflage : script.decal;
        cli::Add(app, camouflage ? "--camouflage" : "--decal", "ID",
                 camouflage ? "then rent camouflage ID for the installed ship in its shop and install it"
                            : "then rent decal ID for the installed ship in its shop and install it",
                 camouflage ? "a camouflage's id from 1 to 1000000" : "a decal's id from 1 to 1000000",
                 [&kit](const std::string& text) {
                     long id = 0;
                     if (!cli::ParseWhole(text, id) || id < 1 || id > 1'000'000)
                         return false;
                     kit = static_cast<int32_t>(id);
                     return true;
                 });
    }
    cli::Add(app, "--decoration", "ID",
             "then buy the permanent decoration ID for the installed ship in its workshop\n"
             "(opened from the decorations page) and install it",
             "a decoration's id from 1 to 1000000", [&](const std::string& text) {
                 long id = 0;
                 if (!cli::ParseWhole(text, id) || id < 1 || id > 1'000'000)
                     return false;
                 script.decoration = static_cast<int32_t>(id);
                 return true;
             });
    app.add_flag("--refuel", script.refuel,
                 "when the map asks more fuel than the tank holds, fill the tank for gold in the refill\n"
                 "window and go into battle");
    cli::Add(app, "--special-offer", "KIND:ID",
             "then open the special offers page with the sales button and follow the card of\n"
             "item ID (KIND vehicle, pattern, decal, decoration or kit) to its shop",
             "KIND:ID with KIND vehicle, pattern, decal, decoration or kit and an id from 1 to 1000000",
             [&](const std::string& text) {
                 // Splits at the first colon: "decal:12" gives colon 5, kind "decal" and id 12.
                 // Text without a colon is refused at once, which also keeps colon + 1 from being
                 // computed on npos.
                 const std::size_t colon = text.find(':');
                 long id = 0;
                 if (colon == std::string::npos || !cli::ParseWhole(text.substr(colon + 1), id) || id < 1 ||
                     id > 1'000'000)
                     return false;
                 const std::string kind = text.substr(0, colon);
                 // The kind is compared with the full list, so an empty one, as in ":12", is
                 // refused here too.
                 if (kind != "vehicle" && kind != "pattern" && kind != "decal" && kind != "decoration" &&
                     kind != "kit")
                     return false;
                 // The text is put together again from the checked parts, so the stored number is
                 // written the way std::to_string writes it, whatever spelling the parse let
                 // through.
                 script.specialOffer = kind + ":" + std::to_string(id);
                 return true;
             });
    cli::Add(
        app, "--remap-key", "ACTION=KEY",
        "then give the keyboard key KEY (W, F, Space, ...) to the action ACTION\n"
        "(as the key list names it, such as Upshift) on the control settings page, and store it",
        "ACTION=KEY with an action's name of letters and digits and a key's name",
        [&](const std::string& text) {
            // The place of the first equals sign is also the length of the action's name:
            // "Upshift=F" gives 7, action "Upshift" and key "F". That is why the test below can
            // limit the name to 64 characters before it is cut out.
            const std::size_t equals = text.find('=');
            if (equals == std::string::npos || equals == 0 || equals > 64)
                return false;
            const std::string action = text.substr(0, equals);
            // Taking the character as unsigned char keeps std::isalnum within the values it is
            // defined for. Only the form of the name is checked; RefuseUnknownAction compares it
            // with the key list later.
            if (!std::all_of(action.begin(), action.end(), [](unsigned char c) { return std::isalnum(c); }))
                return false;
            const std::optional<engine::KeyCode> key =
                engine::EnumParse<engine::KeyCode>(text.substr(equals + 1));
            // None is the enum's value for no key, so its name must not count as a key to give an
            // action to.
            if (!key || *key == engine::KeyCode::None)
                return false;
            script.remapKey = PlayerScript::KeyRemap{action, *key};
            return true;
        });
    cli::Add(app, "--graphics", "QUALITY",
             "then pick the graphics quality QUALITY (Low, Medium, Normal, High or Ultra) on the\n"
             "settings page and submit it",
             "one of Low, Medium, Normal, High, Ultra", [&](const std::string& text) {
                 // The level is the name's place in this table, counted from 0: the first name
                 // stores 0, the second 1. Reordering GRAPHICS_NAMES therefore changes what the
                 // option stores, not just how it reads.
                 const auto& names = PlayerScript::GRAPHICS_NAMES;
                 const auto found = std::find(names.begin(), names.end(), text);
                 if (found == names.end())
                     return false;
                 script.graphicsLevel = static_cast<int32_t>(found - names.begin());
                 return true;
             });
    app.add_flag("--kits", script.showKits,
                 "then open the bank's Kits tab, read the kits it lists and open the first one's\n"
                 "details page");
    app.add_flag("--follow-us", script.followUs,
                 "then open the settings page's Follow us button, read the social network link panels\n"
                 "and tap the first one (its address opens in the browser)");
    cli::Add(app, "--social", "NETWORK",
             "be logged into social network NETWORK (vk, ok or fb) on the device, link the\n"
             "account to it on the account linking page and show its name and picture in the hangar",
             "one of vk, ok, fb", [&](const std::string& text) {
                 // The accepted words come from the table, while the help and the refusal phrase
                 // spell them out, so a new network needs a change in all of them.
                 const auto& names = PlayerScript::SOCIAL_NAMES;
                 if (std::find(names.begin(), names.end(), text) == names.end())
                     return false;
                 script.social = text;
                 return true;
             });
    // Makes the check for another player's name, shared by the three friend options. It allows 64
    // characters where --name allows 14, and counts characters as that one does. As with yesNo,
    // the callback holds the field by reference.
    const auto nick = [](std::string& field) {
        return [&field](const std::string& text) {
            const std::optional<std::size_t> characters = engine::PrintableCharacterCount(text);
            if (!characters || *characters < 1 || *characters > 64)
                return false;
            field = text;
            return true;
        };
    };
    cli::Add(app, "--add-friend", "NICK",
             "back from a battle, open the window of player NICK from the leaderboard's all-time\n"
             "world board and tap its add-to-friends button (exit 1 when that is not done)",
             "a player's name of 1 to 64 characters", nick(script.addFriend));
    cli::Add(app, "--accept-friend", "NICK",
             "back from a battle, accept the friend request of player NICK (exit 1 when the server\n"
             "does not take it)",
             "a player's name of 1 to 64 characters", nick(script.acceptFriend));
    cli::Add(app, "--decline-friend", "NICK",
             "back from a battle, decline the friend request of player NICK (exit 1 when the server\n"
             "does not take it)",
             "a player's name of 1 to 64 characters", nick(script.declineFriend));
    cli::Add(app, "--chat", "TEXT",
             "open the chat, send TEXT to the country room and log the room's last messages (exit 1\n"
             "when that is not done)",
             "a text on one line of 1 to 1024 bytes", [&script](const std::string& text) {
                 // The limit here is in bytes, unlike that of the names: 512 letters of two bytes
                 // each fill it. Either line-break character is refused, so the message stays on
                 // one line.
                 if (text.empty() || text.size() > 1024 || text.find_first_of("\r\n") != std::string::npos)
                     return false;
                 script.chat = text;
                 return true;
             });
    cli::Add(app, "--feedback", "TEXT",
             "open the support page from the main menu's support button, then write TEXT to support\n"
             "on the feedback form and log the server's answer (exit 1 when that is not done)",
             "one line of 1 to 300 characters", [&script](const std::string& text) {
                 // Counted in characters: 300 letters of two bytes each pass although they take
                 // 600 bytes.
                 const std::optional<std::size_t> characters = engine::PrintableCharacterCount(text);
                 if (!characters || *characters < 1 || *characters > 300)
                     return false;
                 script.feedback = text;
                 return true;
             });
    cli::Add(app, "--clan-request", "yes|no",
             "open the chat's clan tab, approve (yes) or reject (no) the first request to join the\n"
             "player's clan and log the answer the page shows (exit 1 when that is not done)",
             "yes or no", yesNo(script.clanRequest));
    // The same yes or no as --answer, but into a field of its own, so accepting a friend and
    // answering other questions can be chosen apart.
    cli::Add(app, "--friend-request", "yes|no",
             "open the chat's friends tab, accept (yes) or decline (no) the first friend request and\n"
             "log the answer the page shows (exit 1 when that is not done)",
             "yes or no", yesNo(script.friendRequest));
    app.add_flag("--friends", script.readFriends,
                 "back from a battle, read the leaderboard's friends' board: each friend's status,\n"
                 "online state and picture");
    app.add_flag("--help-call", script.helpCall,
                 "in the first battle after the training, tap the help button and take the prolong\n"
                 "offer for gold, which calls the other players to help (exit 1 when no call is sent)");
    app.add_flag("--leaderboard", script.leaderboard,
                 "at each arrival in the hangar, read the leaderboard: each board's first rows and\n"
                 "the player's own place");
    app.add_flag("--spin", script.spinWheel,
                 "then open the fortune wheel, spin it once when a spin is free and collect the prize\n"
                 "(exit 1 when the wheel has no free spin)");
    // The flag is refused unless --upgrade is given too. get_option looks the other option up by
    // name at this moment and throws when it is not declared, so --upgrade has to be declared
    // further up.
    app.add_flag(
           "--deliver-free", script.deliverFree,
           "with --upgrade, when the module is on its way and the module window offers its delivery\n"
           "for a rewarded video, watch the video to its end (exit 1 when the window does not offer it)")
        ->needs(app.get_option("--upgrade"));
    cli::Add(app, "--watch-video", "end|skip",
             "back from a battle, press the after-battle screen's double-reward button and watch the\n"
             "rewarded video to its end (end) or close it early (skip) (exit 1 when no screen offers it)",
             "end or skip", [&](const std::string& text) {
                 if (text != "end" && text != "skip")
                     return false;
                 // "skip" is stored as false; other words never get here.
                 script.watchVideo = text == "end";
                 return true;
             });
    app.add_flag("--quests", script.readQuests,
                 "at each arrival in the hangar, open the daily quests page, read the day's tasks and take\n"
                 "every reward due (exit 1 when the main menu leads to no quests page)");
    app.add_flag(
        "--statistics", script.readStatistics,
        "at each arrival in the hangar, open the statistics page and read the lifetime totals and\n"
        "where the server places the player (exit 1 when the main menu leads to no statistics page)");
    cli::Add(app, "--kit", "ID", "then buy consumable kit ID on its page, for silver or gold",
             "a consumable kit's id from 1 to 1000000", [&](const std::string& text) {
                 long id = 0;
                 if (!cli::ParseWhole(text, id) || id < 1 || id > 1'000'000)
                     return false;
                 script.consumableKit = static_cast<int32_t>(id);
                 return true;
             });
    cli::Add(
        app, "--consumables", "ID[,ID...]",
        "then open the consumables page from the main menu, buy one package of each\n"
        "consumable or super weapon ID and put each in a battle inventory slot for the next battle",
        "consumables' ids from 1 to 1000000, each once, separated by commas", [&](const std::string& text) {
            std::vector<int32_t> ids;
            std::size_t start = 0;
            // The test is <= and not < so that an empty last piece is still looked at: with "12,"
            // the second pass starts at 3, the text's size, finds nothing between the commas and
            // refuses the list. Empty text is refused the same way on its first pass.
            while (start <= text.size()) {
                // Without a further comma, find gives npos, and the minimum turns that into the
                // end of the text. For "12,7" the pieces run from 0 to 2 and from 3 to 4; then
                // start becomes 5, past the size of 4, and the loop ends.
                const std::size_t comma = std::min(text.find(',', start), text.size());
                long id = 0;
                // A repeated id is refused, not dropped. The size is tested before the id is
                // added, so 16 ids pass and a seventeenth fails. How many fit the battle inventory
                // is checked later, by RefuseUnknownConsumables.
                if (!cli::ParseWhole(text.substr(start, comma - start), id) || id < 1 || id > 1'000'000 ||
                    std::find(ids.begin(), ids.end(), id) != ids.end() || ids.size() >= 16)
                    return false;
                ids.push_back(static_cast<int32_t>(id));
                start = comma + 1;
            }
            // Stored only once the whole list has passed, so a mistake in a later id leaves no
            // half list behind.
            script.consumables = std::move(ids);
            return true;
        });
    cli::Add(app, "--edit-hud", "CONTROL",
             "then open the battle screen's layout editor from the settings, drag the control\n"
             "CONTROL (Fire, TurretIndicator, MoveStick, Zoom or ConsumableButtons) and make it\n"
             "bigger, and save the layout, which the next battle applies",
             "a control's name of letters (at most 64)", [&](const std::string& text) {
                 // Checks the form alone: letters, at most 64. A word that names no control on the
                 // battle screen still passes here.
                 if (text.empty() || text.size() > 64 ||
                     !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); }))
                     return false;
                 script.editHudControl = text;
                 return true;
             });
    cli::Add(app, "--name", "NAME",
             "the name the player enters when the hangar asks a new player for one\n"
             "(else a free name of its own, Captain and the player's id)",
             "a name of 1 to 14 characters without control characters", [&](const std::string& text) {
                 if (!IsEnterableName(text))
                     return false;
                 script.name = text;
                 return true;
             });
    cli::Add(app, "--map", "NAME",
             "the map card the player takes into battle from the hangar (a map's scene\n"
             "name such as scnb_dr_map_01, or random_map; else the one the selection offers)",
             "a battle map's scene name or random_map", [&](const std::string& text) {
                 if (!IsMapName(text))
                     return false;
                 script.map = text;
                 return true;
             });
    cli::Add(app, "--create-platoon", "NAME",
             "in team mode, tap the map selection's create-platoon card, create a platoon on map\n"
             "NAME (a battle map's scene name such as scnb_dr_map_02) and go into its battle\n"
             "(exit 1 when that is not done; a platoon needs an accepted friend)",
             "a battle map's scene name", [&](const std::string& text) {
                 // IsMapName also accepts the random card, which is right for --map but not for a
                 // platoon, as that needs one particular map; hence the extra test.
                 if (!IsMapName(text) || text == "random_map")
                     return false;
                 script.createPlatoon = text;
                 return true;
             });
    app.add_flag("--join-platoon", script.joinPlatoon,
                 "in team mode, wait on the map selection for a friend's platoon card and go into the\n"
                 "platoon's battle on its team (exit 1 when no platoon card comes)");
    // Creating and joining a platoon are two ways into the same battle, so giving both is an
    // error. Like needs, excludes takes options already declared, so this line has to follow both.
    app.get_option("--join-platoon")->excludes(app.get_option("--create-platoon"));
    app.add_flag("--answer-help-call", script.answerHelpCall,
                 "wait on the map selection for another player's call for help, tap the map card that\n"
                 "shows it and join the caller's battle (exit 1 when no call is seen or joined)");
    // Each of these options chooses the battle in its own way, which would compete with following
    // another player's call. The loop comes after the declarations because get_option throws for a
    // name it does not know.
    for (const char* chosenElse : {"--map", "--create-platoon", "--join-platoon"})
        app.get_option("--answer-help-call")->excludes(app.get_option(chosenElse));
    cli::Add(app, "--battle-seconds", "S", "seconds in battle before leaving for the hangar (default 10)",
             "a number of seconds up to a day", [&](const std::string& text) {
                 double seconds = 0;
                 if (!cli::ParseFinite(text, seconds) || seconds < 0 || seconds > 86400)
                     return false;
                 script.battleSeconds = seconds;
                 // Records that the time was given, since the value cannot tell: --battle-seconds
                 // 10 stores the same number as the default of 10.
                 script.battleSecondsAsked = true;
                 return true;
             });
    cli::Add(app, "--log", "LEVEL",
             "level of every log channel and of the console: Verbose, Log, Warning or Error\n"
             "(the console shows the lines of that level and above; without --log it shows\n"
             "the road, the warnings and the errors)",
             "Verbose, Log, Warning or Error", [&](const std::string& text) {
                 const std::optional<HV::Logger::LogLevel> level =
                     engine::EnumParse<HV::Logger::LogLevel>(text);
                 // Disable is a value of the logger's enum but not one of the levels the option
                 // offers, so it is refused even though its name may parse.
                 if (!level || *level == HV::Logger::LogLevel::Disable)
                     return false;
                 client.logLevel = level;
                 return true;
             });
    cli::Add(app, "--log-file", "PATH",
             "write the full log to PATH (else deepreign.log in the --data folder, or without\n"
             "--data deepreign-run-*.log in the temporary folder, kept after the run)",
             "a file's path", [&](const std::string& text) {
                 std::error_code error;
                 // Only an empty path and an existing folder are refused. Whether the file's own
                 // folder exists is not tested here, in contrast to the options that use
                 // IsFileInAFolder.
                 if (text.empty() || std::filesystem::is_directory(text, error))
                     return false;
                 options.logFile = text;
                 return true;
             });
    // Any text but an empty one is taken; whether the folder is there already is not looked at
    // here.
    cli::Add(app, "--data", "DIR",
             "keep the settings and the embedded server's data there for the next run\n"
             "(else a fresh folder, removed at exit)",
             "a folder", NotEmpty(options.dataFolder));
    // Makes the check for the two time limits: whole seconds from 1 to 3600, so 0 cannot be used
    // to mean "no limit". The long declared inside hides the helper's own name there and is
    // narrowed only after the range test.
    const auto seconds = [](int& out) {
        return [&out](const std::string& text) {
            long seconds = 0;
            if (!cli::ParseWhole(text, seconds) || seconds < 1 || seconds > 3600)
                return false;
            out = static_cast<int>(seconds);
            return true;
        };
    };
    // The default in the help text is built from WebRequest's constant, so it follows when that
    // value changes.
    cli::Add(app, "--timeout", "S",
             "seconds a transfer may take (default " +
                 std::to_string(engine::web::WebRequest::defaultTimeoutSeconds) + ")",
             "a whole number of seconds from 1 to 3600", seconds(client.transferLimits.timeoutSeconds));
    cli::Add(app, "--connect-timeout", "S",
             "seconds a connection may take (default " +
                 std::to_string(engine::web::WebRequest::defaultConnectTimeoutSeconds) + ")",
             "a whole number of seconds from 1 to 3600",
             seconds(client.transferLimits.connectTimeoutSeconds));
    cli::Add(app, "--screenshots", "DIR",
             "a picture of the screen at each page change and at the end of the run,\nas PNG files in DIR",
             "a folder", [&](const std::string& text) {
                 // The folder is judged by cli::IsFolderPlace, not by IsFileInAFolder, since the
                 // value names a folder that receives several files and not one file.
                 if (!cli::IsFolderPlace(text))
                     return false;
                 client.screenshots = text;
                 return true;
             });
    cli::Add(app, "--sound-log", "FILE",
             "write each play and stop of a sound and each change of a mixer level to FILE,\n"
             "one line of JSON each, with what the listener hears of it",
             "a file in a folder that exists", [&](const std::string& text) {
                 if (!IsFileInAFolder(text))
                     return false;
                 client.soundLog = text;
                 return true;
             });
    cli::Add(app, "--analytics-log", "FILE",
             "write every call that reaches a stand-in analytics, advert, install-attribution or\n"
             "crash-reporting service to FILE, one line of JSON each (nothing leaves the machine)",
             "a file in a folder that exists", [&](const std::string& text) {
                 if (!IsFileInAFolder(text))
                     return false;
                 client.analyticsLog = text;
                 return true;
             });
    // A callback is used because the flag switches its field off, while the plain flags switch
    // theirs on. It runs only when the flag is given, so otherwise touchScreen keeps the value it
    // had.
    app.add_flag_callback(
        "--no-touch", [&client] { client.touchScreen = false; },
        "play on a device whose screen takes no touches, at its keyboard and mouse: the battle\n"
        "screen shows no touch sticks, and the training battle teaches the keys");
    // The layout editor is dragged with fingers on the screen.
    app.get_option("--no-touch")->excludes(app.get_option("--edit-hud"));
    cli::Add(app, "--sound-wav", "FILE",
             "write what the listener hears to FILE, a 16-bit stereo WAV file at 22,050 Hz,\n"
             "mixed frame by frame on the game's clock",
             "a file in a folder that exists", [&](const std::string& text) {
                 if (!IsFileInAFolder(text))
                     return false;
                 client.soundWav = text;
                 return true;
             });
    // The callbacks run in here, so options declared after this point would not be known. A value
    // coming back means the program should end with it, and it is passed on unchanged.
    if (std::optional<int> exit = cli::Read(app, args, out, err))
        return exit;
    return std::nullopt;
}

// Second half of the check on --remap-key, apart from ParseOptions because the names of the
// actions come from the caller's list. Without the option there is nothing to refuse, whatever the
// list holds.
std::optional<int> RefuseUnknownAction(const ProgramOptions& options, const std::vector<std::string>& actions,
                                       std::ostream& err) {
    const std::optional<PlayerScript::KeyRemap>& remap = options.client.script.remapKey;
    if (!remap || std::find(actions.begin(), actions.end(), remap->action) != actions.end())
        return std::nullopt;
    // Joins the names for the message; the separator goes in front of each name but the first, so
    // two actions read "A, B".
    std::string named;
    for (const std::string& action : actions)
        named += (named.empty() ? "" : ", ") + action;
    err << "deepreign: --remap-key takes an action the key list names (" << named << "), not '"
        << remap->action << "' (see --help)\n";
    // The exit code the help gives for a bad option or value.
    return 2;
}

std::optional<int> RefuseUnsoldProduct(const ProgramOptions& options, const std::vector<std::string>& sold,
                                       std::ostream& err) {
    // An empty id means that --bank was not given: IsProductId refuses empty text, so the two
    // cases cannot be confused.
    const std::string& product = options.client.script.bankProduct;
    if (product.empty() || std::find(sold.begin(), sold.end(), product) != sold.end())
        return std::nullopt;
    std::string named;
    for (const std::string& id : sold)
        named += (named.empty() ? "" : ", ") + id;
    err << "deepreign: --bank takes a product id the device's store sells (" << named << "), not '" << product
        << "' (see --help)\n";
    return 2;
}

// Checks --consumables against what the caller's lists hold: first that each id is known, then
// that the chosen ones fit the slots. With no ids chosen the loop does nothing and both counts
// stay 0.
std::optional<int> RefuseUnknownConsumables(const ProgramOptions& options, const std::vector<int32_t>& known,
                                            const std::vector<int32_t>& superWeapons, const Slots& slots,
                                            std::ostream& err) {
    int32_t consumables = 0;
    int32_t weapons = 0;
    for (int32_t id : options.client.script.consumables) {
        // The first unknown id ends the check, so the message names one id even if several are
        // wrong. Super weapons are looked up in known as well, so one that stands only in
        // superWeapons is refused.
        if (std::find(known.begin(), known.end(), id) == known.end()) {
            std::string named;
            for (int32_t one : known)
                named += (named.empty() ? "" : ", ") + std::to_string(one);
            err << "deepreign: --consumables takes ids of the options' consumables (" << named << "), not '"
                << id << "' (see --help)\n";
            return 2;
        }
        // The conditional picks which of the two counters is incremented. An id counts as a super
        // weapon when it is in that list and as a consumable otherwise, never as both.
        ++(std::find(superWeapons.begin(), superWeapons.end(), id) == superWeapons.end() ? consumables
                                                                                         : weapons);
    }
    // The two kinds are counted apart because they do not share slots. With 4 and 1 slots, two
    // consumables and one super weapon pass, but a second super weapon is refused even though
    // consumable slots are still free.
    if (consumables > slots.consumables || weapons > slots.superWeapons) {
        err << "deepreign: --consumables takes at most " << slots.consumables << " consumables and "
            << slots.superWeapons << " super weapon" << (slots.superWeapons == 1 ? "" : "s")
            << ", the battle inventory's slots, not " << consumables << " and " << weapons
            << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace deepreign
