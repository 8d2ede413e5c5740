#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>

#include "apps/deepreign/ProgramOptions.h"
#include "engine/app/Application.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Keyboard.h"

namespace deepreign {
namespace {

struct Parsed {
    std::optional<int> exit;
    ProgramOptions options;
    std::string out;
    std::string err;
};

Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    std::ostringstream out;
    std::ostringstream err;
    parsed.exit = ParseOptions(args, parsed.options, out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(ProgramOptions, ReadsEveryOption) {
    const Parsed parsed = Parse({"--server",
                                 "http://127.0.0.1:8080",
                                 "--social-server",
                                 "http://127.0.0.1:8090",
                                 "--seconds",
                                 "2.5",
                                 "--frames",
                                 "30",
                                 "--content",
                                 "/tmp/c",
                                 "--region",
                                 "Europe",
                                 "--room-server",
                                 "localhost:5055",
                                 "--auth-key-file",
                                 "/tmp/key",
                                 "--answer",
                                 "yes",
                                 "--log",
                                 "Verbose",
                                 "--data",
                                 "/home/sailor/data",
                                 "--timeout",
                                 "45",
                                 "--connect-timeout",
                                 "5",
                                 "--screenshots",
                                 "/tmp/shots",
                                 "--eula",
                                 "decline",
                                 "--buy",
                                 "2",
                                 "--upgrade",
                                 "Engine",
                                 "--map",
                                 "scnb_dr_map_02",
                                 "--remap-key",
                                 "FirePrimary=Space",
                                 "--edit-hud",
                                 "Fire",
                                 "--battle-seconds",
                                 "4.5"});
    ASSERT_FALSE(parsed.exit) << parsed.err;
    EXPECT_EQ(parsed.out + parsed.err, "");
    const ProgramOptions& options = parsed.options;
    EXPECT_DOUBLE_EQ(*options.seconds, 2.5);
    EXPECT_EQ(*options.frames, 30);
    EXPECT_EQ(options.content, "/tmp/c");
    EXPECT_EQ(options.dataFolder, "/home/sailor/data");
    const ClientOptions& client = options.client;
    EXPECT_EQ(client.server, "http://127.0.0.1:8080");
    EXPECT_EQ(client.socialServer, "http://127.0.0.1:8090");
    EXPECT_EQ(client.roomServer, "localhost:5055");
    EXPECT_EQ(client.authKeyFile, "/tmp/key");
    EXPECT_EQ(client.logLevel, HV::Logger::LogLevel::Verbose);
    EXPECT_EQ(client.transferLimits.timeoutSeconds, 45);
    EXPECT_EQ(client.transferLimits.connectTimeoutSeconds, 5);
    EXPECT_EQ(client.screenshots, "/tmp/shots");
    const PlayerScript& script = client.script;
    EXPECT_EQ(script.region, "Europe");
    EXPECT_TRUE(script.answerYes);
    EXPECT_FALSE(script.acceptEula);
    EXPECT_EQ(script.buyVehicle, 2);
    EXPECT_EQ(script.upgradeModule, ModuleType::Engine);
    EXPECT_EQ(script.map, "scnb_dr_map_02");
    ASSERT_TRUE(script.remapKey);
    EXPECT_EQ(script.remapKey->action, "FirePrimary");
    EXPECT_EQ(script.remapKey->key, engine::KeyCode::Space);
    EXPECT_EQ(script.editHudControl, "Fire");
    EXPECT_DOUBLE_EQ(script.battleSeconds, 4.5);
    EXPECT_TRUE(script.battleSecondsAsked);
    EXPECT_TRUE(script.goToBattle);
}

TEST(ProgramOptions, DefaultsLeaveTheClientItsOwnLimitsAndAskForNothing) {
    const Parsed parsed = Parse({});
    ASSERT_FALSE(parsed.exit) << parsed.err;
    const ProgramOptions& options = parsed.options;
    EXPECT_FALSE(options.seconds);
    EXPECT_FALSE(options.frames);
    EXPECT_TRUE(options.dataFolder.empty());
    EXPECT_TRUE(options.client.server.empty());
    EXPECT_FALSE(options.client.logLevel);
    EXPECT_EQ(options.client.transferLimits.timeoutSeconds, engine::web::WebRequest::defaultTimeoutSeconds);
    EXPECT_EQ(options.client.transferLimits.connectTimeoutSeconds,
              engine::web::WebRequest::defaultConnectTimeoutSeconds);
    EXPECT_TRUE(options.client.screenshots.empty()) << "no pictures unless asked for";
    EXPECT_TRUE(options.client.soundLog.empty()) << "no sound log unless asked for";
    EXPECT_TRUE(options.client.touchScreen) << "a phone's screen";
    const PlayerScript& script = options.client.script;
    EXPECT_FALSE(script.answerYes);
    EXPECT_TRUE(script.acceptEula);
    EXPECT_FALSE(script.buyVehicle) << "nothing bought unless asked for";
    EXPECT_FALSE(script.upgradeModule);
    EXPECT_FALSE(script.remapKey);
    EXPECT_TRUE(script.map.empty()) << "the card the selection offers";
    EXPECT_DOUBLE_EQ(script.battleSeconds, 10);
    EXPECT_FALSE(script.battleSecondsAsked) << "the training battle is played to its end";
    EXPECT_TRUE(script.goToBattle) << "the program's player goes into battle";
    EXPECT_FALSE(script.battleOnly) << "the naval title's player goes its hangar's road";
}

TEST(ProgramOptions, TakesTheEdgesOfEveryRangeAndTheLastOfARepeat) {
    const struct {
        std::vector<std::string> args;
        std::function<bool(const ProgramOptions&)> holds;
    } cases[] = {
        {{"--frames", "0"}, [](const ProgramOptions& o) { return o.frames == 0; }},
        {{"--seconds", "0"}, [](const ProgramOptions& o) { return o.seconds == 0.0; }},
        {{"--frames=7"}, [](const ProgramOptions& o) { return o.frames == 7; }},
        {{"--frames", "3", "--frames", "4"}, [](const ProgramOptions& o) { return o.frames == 4; }},
        {{"--answer", "no"}, [](const ProgramOptions& o) { return !o.client.script.answerYes; }},
        {{"--eula", "accept"}, [](const ProgramOptions& o) { return o.client.script.acceptEula; }},
        {{"--buy", "1"}, [](const ProgramOptions& o) { return o.client.script.buyVehicle == 1; }},
        {{"--buy", "1000000"},
         [](const ProgramOptions& o) { return o.client.script.buyVehicle == 1'000'000; }},
        {{"--upgrade", "Tracks"},
         [](const ProgramOptions& o) { return o.client.script.upgradeModule == ModuleType::Tracks; }},
        {{"--camouflage", "11", "--decal", "1000000"},
         [](const ProgramOptions& o) {
             return o.client.script.camouflage == 11 && o.client.script.decal == 1'000'000;
         }},
        {{"--kits", "--kit", "1000000"},
         [](const ProgramOptions& o) {
             return o.client.script.showKits && o.client.script.consumableKit == 1'000'000;
         }},
        {{"--leaderboard"}, [](const ProgramOptions& o) { return o.client.script.leaderboard; }},
        {{"--chat", "Ahoy <b>all</b>"},
         [](const ProgramOptions& o) { return o.client.script.chat == "Ahoy <b>all</b>"; }},
        {{"--feedback", "The rudder sticks"},
         [](const ProgramOptions& o) { return o.client.script.feedback == "The rudder sticks"; }},
        {{"--feedback", std::string(300, 'm')},
         [](const ProgramOptions& o) { return o.client.script.feedback->size() == 300; }},
        {{"--clan-request", "yes"},
         [](const ProgramOptions& o) { return o.client.script.clanRequest == true; }},
        {{"--clan-request", "no"},
         [](const ProgramOptions& o) { return o.client.script.clanRequest == false; }},
        {{}, [](const ProgramOptions& o) { return !o.client.script.clanRequest; }},
        {{"--friend-request", "yes"},
         [](const ProgramOptions& o) { return o.client.script.friendRequest == true; }},
        {{"--friend-request", "no"},
         [](const ProgramOptions& o) { return o.client.script.friendRequest == false; }},
        {{"--watch-video", "end"},
         [](const ProgramOptions& o) { return o.client.script.watchVideo == true; }},
        {{"--watch-video", "skip"},
         [](const ProgramOptions& o) { return o.client.script.watchVideo == false; }},
        {{},
         [](const ProgramOptions& o) { return !o.client.script.watchVideo && !o.client.script.deliverFree; }},
        {{"--upgrade", "Cannon", "--deliver-free"},
         [](const ProgramOptions& o) { return o.client.script.deliverFree; }},
        {{"--map", "random_map"},
         [](const ProgramOptions& o) { return o.client.script.map == "random_map"; }},
        {{"--map", "scnb_mars"}, [](const ProgramOptions& o) { return o.client.script.map == "scnb_mars"; }},
        {{"--answer-help-call"}, [](const ProgramOptions& o) { return o.client.script.answerHelpCall; }},
        {{"--no-touch"}, [](const ProgramOptions& o) { return !o.client.touchScreen; }},
        {{"--seconds", "86400"}, [](const ProgramOptions& o) { return o.seconds == 86400.0; }},
        {{"--screenshots", "/tmp/deepreign-no-such-folder/shots"},
         [](const ProgramOptions& o) {
             return o.client.screenshots == "/tmp/deepreign-no-such-folder/shots";
         }},
        {{"--log-file", "/tmp/run.log"}, [](const ProgramOptions& o) { return o.logFile == "/tmp/run.log"; }},
        {{"--sound-log", "/tmp/sounds.jsonl"},
         [](const ProgramOptions& o) { return o.client.soundLog == "/tmp/sounds.jsonl"; }},
        {{"--analytics-log", "/tmp/analytics.jsonl"},
         [](const ProgramOptions& o) { return o.client.analyticsLog == "/tmp/analytics.jsonl"; }},
        {{"--sound-log", "sounds.jsonl"},
         [](const ProgramOptions& o) { return o.client.soundLog == "sounds.jsonl"; }},
        {{"--battle-seconds", "86400"},
         [](const ProgramOptions& o) { return o.client.script.battleSeconds == 86400; }},
        {{"--battle-seconds", "0"},
         [](const ProgramOptions& o) { return o.client.script.battleSeconds == 0; }},
        {{"--room-server", "[::1]:65535"},
         [](const ProgramOptions& o) { return o.client.roomServer == "[::1]:65535"; }},
        {{"--timeout", "1", "--connect-timeout", "3600"},
         [](const ProgramOptions& o) {
             return o.client.transferLimits.timeoutSeconds == 1 &&
                    o.client.transferLimits.connectTimeoutSeconds == 3600;
         }},
        {{"--log", "Error"},
         [](const ProgramOptions& o) { return o.client.logLevel == HV::Logger::LogLevel::Error; }},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.args);
        EXPECT_FALSE(parsed.exit) << c.args[0] << ": " << parsed.err;
        EXPECT_TRUE(c.holds(parsed.options)) << ::testing::PrintToString(c.args);
    }
}

TEST(ProgramOptions, RefusesBadInputWithOneLineAndExitTwo) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
        {{"--frames", "many"}, "--frames takes a whole number of frames, not 'many'"},
        {{"--frames", "-1"}, "whole number"},
        {{"--seconds", "1s"}, "--seconds takes a number of seconds"},
        {{"--seconds", "nan"}, "number of seconds"},
        {{"--seconds", "-2"}, "number of seconds"},
        {{"--verbose"}, "--verbose"},
        {{"--bogus", "--frames", "1"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--answer", "maybe"}, "--answer takes yes or no, not 'maybe'"},
        {{"--answer", "Yes"}, "yes or no"},
        {{"--eula", "no"}, "accept or decline"},
        {{"--clan-request", "maybe"}, "--clan-request takes yes or no, not 'maybe'"},
        {{"--clan-request"}, "--clan-request"},
        {{"--friend-request", "Pike"}, "--friend-request takes yes or no, not 'Pike'"},
        {{"--watch-video", "yes"}, "--watch-video takes end or skip, not 'yes'"},
        {{"--log", "Debug"}, "Verbose, Log, Warning or Error"},
        {{"--log", "verbose"}, "Verbose, Log, Warning or Error"},
        {{"--log", "Disable"}, "Verbose, Log, Warning or Error"},
        {{"--region"}, "--region"},
        {{"--room-server", "localhost"}, "takes HOST:PORT"},
        {{"--room-server", ":5055"}, "takes HOST:PORT"},
        {{"--room-server", "localhost:0"}, "takes HOST:PORT"},
        {{"--room-server", "localhost:70000"}, "takes HOST:PORT"},
        {{"--auth-key-file"}, "--auth-key-file"},
        {{"--store-key-file", "/nonexistent/store.pem"},
         "--store-key-file takes a readable file that holds a key"},
        {{"--store-key-file", "/dev/null"}, "takes a readable file that holds a key"},
        {{"--store-key-file", "/tmp"}, "takes a readable file that holds a key"},
        {{"--data"}, "--data"},
        {{"--timeout", "0"}, "whole number of seconds from 1 to 3600"},
        {{"--timeout", "2.5"}, "whole number of seconds from 1 to 3600"},
        {{"--connect-timeout", "3601"}, "whole number of seconds from 1 to 3600"},
        {{"--connect-timeout", "-1"}, "whole number of seconds from 1 to 3600"},
        {{"--screenshots"}, "--screenshots"},
        {{"--screenshots", ""}, "takes a folder"},
        {{"--sound-log", "/tmp/deepreign-no-such-folder/sounds.jsonl"},
         "--sound-log takes a file in a folder that exists"},
        {{"--sound-log", "/tmp"}, "takes a file in a folder that exists"},
        {{"--analytics-log", "/tmp"}, "--analytics-log takes a file in a folder that exists"},
        {{"--sound-log", ""}, "takes a file in a folder that exists"},
        {{"--buy"}, "--buy"},
        {{"--buy", "0"}, "ship's id from 1 to 1000000"},
        {{"--buy", "two"}, "ship's id from 1 to 1000000"},
        {{"--buy", "99999999999999999999"}, "ship's id from 1 to 1000000"},
        {{"--camouflage", "0"}, "camouflage's id from 1 to 1000000"},
        {{"--camouflage", "-3"}, "camouflage's id from 1 to 1000000"},
        {{"--decal", "2x"}, "decal's id from 1 to 1000000"},
        {{"--decal", "1000001"}, "decal's id from 1 to 1000000"},
        {{"--kit", "0"}, "consumable kit's id from 1 to 1000000"},
        {{"--chat", ""}, "--chat takes a text on one line of 1 to 1024 bytes, not ''"},
        {{"--chat", "two\nlines"}, "--chat takes a text on one line"},
        {{"--feedback", ""}, "--feedback takes one line of 1 to 300 characters"},
        {{"--feedback", "two\nlines"}, "--feedback takes one line of 1 to 300 characters"},
        {{"--feedback", std::string(301, 'm')}, "--feedback takes one line of 1 to 300 characters"},
        {{"--kit", "kit"}, "consumable kit's id from 1 to 1000000"},
        {{"--upgrade"}, "--upgrade"},
        {{"--deliver-free"}, "--deliver-free requires --upgrade"},
        {{"--upgrade", "None"}, "Cannon, Reloader, Armor, Engine or Tracks"},
        {{"--upgrade", "cannon"}, "Cannon, Reloader, Armor, Engine or Tracks"},
        {{"--upgrade", "Turret"}, "Cannon, Reloader, Armor, Engine or Tracks"},
        {{"--map"}, "--map"},
        {{"--answer-help-call", "--map", "scnb_dr_map_01"}, "--map excludes --answer-help-call"},
        {{"--join-platoon", "--answer-help-call"}, "--join-platoon excludes --answer-help-call"},
        {{"--edit-hud", "Fire", "--no-touch"}, "--edit-hud excludes --no-touch"},
        {{"--battle-seconds", "-1"}, "number of seconds up to a day"},
        {{"--battle-seconds", "soon"}, "number of seconds up to a day"},
        {{"--battle-seconds", "86401"}, "number of seconds up to a day"},
        {{"--map", ""}, "takes a battle map's scene name"},
        {{"--map", "../scnb_dr_map_01"}, "takes a battle map's scene name"},
        {{"--map", "scnb dr"}, "takes a battle map's scene name"},
        {{"--map", std::string(65, 'm')}, "takes a battle map's scene name"},
        {{"--map", "scnb_dr_map_99"}, "takes a battle map's scene name or random_map, not 'scnb_dr_map_99'"},
        {{"--map", "scnh_dr_standart"}, "takes a battle map's scene name"},
        {{"--server", ""}, "--server takes a server's base address, not ''"},
        {{"--data", ""}, "--data takes a folder, not ''"},
        {{"--region", ""}, "--region takes a region's name, not ''"},
        {{"--seconds", "1e300"}, "--seconds takes a number of seconds up to a day, not '1e300'"},
        {{"--seconds", "86401"}, "number of seconds up to a day"},
        {{"--screenshots", "/etc/passwd"}, "--screenshots takes a folder, not '/etc/passwd'"},
        {{"--screenshots", "/etc/passwd/shots"}, "--screenshots takes a folder, not '/etc/passwd/shots'"},
        {{"--log-file", "/tmp"}, "--log-file takes a file's path, not '/tmp'"},
        {{"--log-file", ""}, "--log-file takes a file's path"},
        {{"--map", "line\nbreak"}, "takes a battle map's scene name"},
        {{"--region", "x", "--map", "\x1b[2J\r"}, "takes a battle map's scene name"},
        {{"--remap-key", "Upshift"}, "takes ACTION=KEY"},
        {{"--edit-hud", "Fire/../x"}, "takes a control's name"},
        {{"--edit-hud", ""}, "takes a control's name"},
        {{"--remap-key", "=U"}, "takes ACTION=KEY"},
        {{"--remap-key", "Upshift="}, "takes ACTION=KEY"},
        {{"--remap-key", "Upshift=None"}, "takes ACTION=KEY"},
        {{"--remap-key", "Upshift=Nope"}, "takes ACTION=KEY"},
        {{"--remap-key", "Up shift=U"}, "takes ACTION=KEY"},
        {{"--remap-key", "Up\nshift=U"}, "takes ACTION=KEY"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.args);
        EXPECT_EQ(parsed.exit, 2) << c.args[0];
        EXPECT_EQ(parsed.out, "");
        EXPECT_TRUE(parsed.err.starts_with("deepreign: ")) << parsed.err;
        EXPECT_NE(parsed.err.find(c.reason), std::string::npos) << parsed.err;
        ASSERT_TRUE(parsed.err.ends_with('\n'));
        EXPECT_TRUE(std::none_of(parsed.err.begin(), parsed.err.end() - 1,
                                 [](unsigned char c) { return std::iscntrl(c); }))
            << "one line: " << parsed.err;
    }
}

// The nickname page keeps at most 14 characters (code points) of what is typed; a name it would cut, or that
// no keyboard types, is refused before the run.
TEST(ProgramOptions, NameTakesWhatTheNicknamePageKeepsAsTyped) {
    EXPECT_TRUE(Parse({}).options.client.script.name.empty()) << "the player's own name unless asked for";
    for (const std::string name : {"Sea Wolf", "A", "Fourteen chars", "Морской волк 1", "海狼"}) {
        const Parsed parsed = Parse({"--name", name});
        ASSERT_FALSE(parsed.exit) << name << ": " << parsed.err;
        EXPECT_EQ(parsed.options.client.script.name, name);
    }
    const std::vector<std::string> refused = {"",          "Fifteen letters", "Морской волк 12",
                                              "Sea\tWolf", "Sea\x7fWolf",     "\xff\xfe",
                                              "Sea\xd0",   "\x1b[2J"};
    for (const std::string& name : refused) {
        const Parsed parsed = Parse({"--name", name});
        EXPECT_EQ(parsed.exit, 2) << name;
        EXPECT_TRUE(parsed.err.starts_with("deepreign: --name takes a name of 1 to 14 characters"))
            << parsed.err;
        EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << parsed.err;
    }
    EXPECT_NE(Parse({"--help"}).out.find("--name NAME"), std::string::npos);
}

// Another player's name counts characters, not bytes: 64 Cyrillic letters are 128 bytes and still a name.
TEST(ProgramOptions, FriendOptionsCountTheNamesCharacters) {
    const std::string cyrillic64 = [] {
        std::string text;
        for (int i = 0; i < 64; ++i)
            text += "Я";
        return text;
    }();
    for (const std::string option : {"--add-friend", "--accept-friend", "--decline-friend"}) {
        EXPECT_FALSE(Parse({option, cyrillic64}).exit) << option;
        for (const std::string& name :
             {std::string{}, cyrillic64 + "Я", std::string{"Sea\nWolf"}, std::string{"Sea\xd0"}})
            EXPECT_EQ(Parse({option, name}).exit, 2) << option << " " << name;
    }
}

// The process runs as one title, DeepReign unless named; every title's content is in the build.
TEST(ProgramOptions, TitleIsATitlesName) {
    EXPECT_EQ(Parse({}).options.title, Game::DeepReign);
    const Parsed naval = Parse({"--title", "DeepReign"});
    EXPECT_FALSE(naval.exit) << naval.err;
    EXPECT_EQ(naval.options.title, Game::DeepReign);
    for (const Game title : {Game::Velmora, Game::CinderVale, Game::NovaRidge, Game::JollyGrove,
                             Game::GrimHammer, Game::BeastQuarrels, Game::CloudDuelist, Game::RumbleDash,
                             Game::SkyLancer, Game::OrbitLynx, Game::RotorQuarrel, Game::HoverLance}) {
        const Parsed parsed = Parse({"--title", std::string(engine::EnumName(title))});
        EXPECT_FALSE(parsed.exit) << parsed.err;
        EXPECT_EQ(parsed.options.title, title);
        EXPECT_FALSE(parsed.options.client.script.battleOnly)
            << engine::EnumName(title) << ": every title's player goes its hangar's road";
    }

    const std::string names =
        "CinderVale, NovaRidge, JollyGrove, OrbitLynx, RumbleDash, CloudDuelist, RotorQuarrel, Velmora, "
        "GrimHammer, SkyLancer, DeepReign, BeastQuarrels, HoverLance";
    const struct {
        std::string title;
        std::string err;
    } cases[] = {
        {"deepreign",
         "deepreign: --title takes a title's name (" + names + "), not 'deepreign' (see --help)\n"},
        {"DeepReignAmazon", "--title takes a title's name (" + names + "), not 'DeepReignAmazon'"},
        {"Tanks", "--title takes a title's name"},
        {"Undefined", "--title takes a title's name"},
        {"", "--title takes a title's name"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse({"--title", c.title});
        EXPECT_EQ(parsed.exit, 2) << c.title;
        EXPECT_EQ(parsed.out, "");
        EXPECT_NE(parsed.err.find(c.err), std::string::npos) << parsed.err;
        EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << parsed.err;
    }
}

TEST(ProgramOptions, AnActionTheKeyListDoesNotNameIsRefusedBeforeTheRun) {
    const std::vector<std::string> actions = {"FirePrimary", "Upshift"};
    const auto refused = [&](const std::vector<std::string>& args) {
        Parsed parsed = Parse(args);
        std::ostringstream err;
        parsed.exit = RefuseUnknownAction(parsed.options, actions, err);
        parsed.err = err.str();
        return parsed;
    };
    EXPECT_FALSE(refused({}).exit);
    EXPECT_FALSE(refused({"--remap-key", "Upshift=U"}).exit);
    const Parsed unknown = refused({"--remap-key", "upshift=U"});
    EXPECT_EQ(unknown.exit, 2);
    EXPECT_EQ(
        unknown.err,
        "deepreign: --remap-key takes an action the key list names (FirePrimary, Upshift), not 'upshift' "
        "(see --help)\n");
}

TEST(ProgramOptions, HelpListsEveryOptionAndVersionNamesTheProgram) {
    for (const char* help : {"--help", "-h"}) {
        const Parsed parsed = Parse({"--frames", "1", help});
        EXPECT_EQ(parsed.exit, 0);
        EXPECT_EQ(parsed.err, "");
        for (const char* option : {"--title NAME",
                                   "--server URL",
                                   "--content DIR",
                                   "--seconds S",
                                   "--frames N",
                                   "--region NAME",
                                   "--room-server HOST:PORT",
                                   "--auth-key-file PATH",
                                   "--answer yes|no",
                                   "--eula accept|decline",
                                   "--buy ID",
                                   "--upgrade MODULE",
                                   "--remap-key ACTION=KEY",
                                   "--map NAME",
                                   "--battle-seconds S",
                                   "--log LEVEL",
                                   "--data DIR",
                                   "--log-file PATH",
                                   "--timeout S",
                                   "--connect-timeout S",
                                   "--screenshots DIR",
                                   "--help",
                                   "--version"})
            EXPECT_NE(parsed.out.find(option), std::string::npos) << option << " in\n" << parsed.out;
    }
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "deepreign " + engine::Application::version() + "\n");
    EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace deepreign
