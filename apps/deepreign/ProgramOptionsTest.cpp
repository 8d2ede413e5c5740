#include <gtest/gtest.h>

#include "apps/deepreign/ProgramOptions.h"

namespace deepreign {
namespace {

TEST(ProgramOptions, ReadsEveryOption) {
    std::string error;
    auto options = ParseOptions({"--server",
                                 "http://127.0.0.1:8080",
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
                                 "--battle-seconds",
                                 "4.5"},
                                error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->server, "http://127.0.0.1:8080");
    EXPECT_DOUBLE_EQ(*options->seconds, 2.5);
    EXPECT_EQ(*options->frames, 30);
    EXPECT_EQ(options->content, "/tmp/c");
    EXPECT_EQ(options->region, "Europe");
    EXPECT_EQ(options->roomServer, "localhost:5055");
    EXPECT_EQ(options->authKeyFile, "/tmp/key");
    EXPECT_TRUE(options->answerYes);
    EXPECT_EQ(options->logLevel, "Verbose");
    EXPECT_EQ(options->dataFolder, "/home/sailor/data");
    EXPECT_EQ(options->transferTimeout, 45);
    EXPECT_EQ(options->connectTimeout, 5);
    EXPECT_EQ(options->screenshots, "/tmp/shots");
    EXPECT_FALSE(options->acceptEula);
    EXPECT_EQ(options->buyVehicle, 2);
    EXPECT_EQ(options->upgradeModule, ModuleType::Engine);

    EXPECT_EQ(options->map, "scnb_dr_map_02");
    EXPECT_DOUBLE_EQ(options->battleSeconds, 4.5);
    EXPECT_FALSE(options->help);
}

TEST(ProgramOptions, DefaultsAnswerNoAndKeepChannelLevels) {
    std::string error;
    auto options = ParseOptions({"--answer", "no"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->answerYes);
    options = ParseOptions({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->answerYes);
    EXPECT_TRUE(options->logLevel.empty());
    EXPECT_TRUE(options->server.empty());
    EXPECT_TRUE(options->dataFolder.empty());
    EXPECT_FALSE(options->transferTimeout) << "the client's own limits hold";
    EXPECT_FALSE(options->connectTimeout);
    EXPECT_TRUE(options->screenshots.empty()) << "no pictures unless asked for";
    EXPECT_TRUE(options->acceptEula);
    EXPECT_FALSE(options->buyVehicle) << "nothing bought unless asked for";
    EXPECT_FALSE(options->upgradeModule);

    EXPECT_TRUE(options->map.empty()) << "no battle unless asked for";
}

TEST(ProgramOptions, RefusesBadInputWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-1"}, "whole number"},
        {{"--seconds", "1s"}, "number of seconds"},
        {{"--seconds", "nan"}, "number of seconds"},
        {{"--verbose"}, "unknown option '--verbose'"},
        {{"--answer", "maybe"}, "yes or no"},
        {{"--answer", "Yes"}, "yes or no"},
        {{"--eula", "no"}, "accept or decline"},
        {{"--log", "Debug"}, "Verbose, Log, Warning or Error"},
        {{"--log", "verbose"}, "Verbose, Log, Warning or Error"},
        {{"--region"}, "needs a value"},
        {{"--room-server", "localhost"}, "takes HOST:PORT"},
        {{"--room-server", ":5055"}, "takes HOST:PORT"},
        {{"--room-server", "localhost:0"}, "takes HOST:PORT"},
        {{"--room-server", "localhost:70000"}, "takes HOST:PORT"},
        {{"--auth-key-file"}, "needs a value"},
        {{"--data"}, "needs a value"},
        {{"--timeout", "0"}, "whole number of seconds from 1 to 3600"},
        {{"--timeout", "2.5"}, "whole number of seconds from 1 to 3600"},
        {{"--connect-timeout", "3601"}, "whole number of seconds from 1 to 3600"},
        {{"--connect-timeout", "-1"}, "whole number of seconds from 1 to 3600"},
        {{"--screenshots"}, "needs a value"},
        {{"--buy"}, "needs a value"},
        {{"--buy", "0"}, "ship's id from 1 to 1000000"},
        {{"--buy", "two"}, "ship's id from 1 to 1000000"},
        {{"--buy", "99999999999999999999"}, "ship's id from 1 to 1000000"},
        {{"--screenshots", ""}, "takes a folder"},
        {{"--upgrade"}, "needs a value"},
        {{"--upgrade", "None"}, "Cannon, Reloader, Armor, Engine or Tracks"},
        {{"--upgrade", "cannon"}, "Cannon, Reloader, Armor, Engine or Tracks"},
        {{"--upgrade", "Turret"}, "Cannon, Reloader, Armor, Engine or Tracks"},

        {{"--map"}, "needs a value"},
        {{"--battle-seconds", "-1"}, "number of seconds up to a day"},
        {{"--battle-seconds", "soon"}, "number of seconds up to a day"},
        {{"--map", ""}, "takes a map's name"},
        {{"--map", "../scnb_dr_map_01"}, "takes a map's name"},
        {{"--map", "scnb dr"}, "takes a map's name"},
        {{"--map", std::string(65, 'm')}, "takes a map's name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace deepreign
