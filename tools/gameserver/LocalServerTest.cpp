/*
 * Starts real local servers and asks them for player ids over HTTP, to show that a caller's data
 * folder carries the players over to the next server and that a folder that cannot be made stops
 * the start with a message.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/Signature.h"

namespace {

using Json = nlohmann::ordered_json;

// The player id the server gives the device at its options load; null when it answers none.
Json PlayerIdOf(const gameserver::LocalServer& server, const std::string& device) {
    // The signature covers the key followed by the exact bytes of the body, so one string is both
    // signed and sent.
    const std::string body = "device=" + httplib::detail::encode_query_param(device) + "&requestNum=1";
    const httplib::Headers headers{{"X-SIGNATURE", gameserver::Sha512Hex(server.Key() + body)}};
    httplib::Client client("127.0.0.1", server.Server()->Port());
    auto result = client.Post("/options/load", headers, body, "application/x-www-form-urlencoded");
    return result ? Json::parse(result->body, nullptr, false).value("playerId", Json()) : Json();
}

// A run given a data folder continues the players of the run before it, whatever key each server makes.
TEST(LocalServerTest, KeepsItsPlayersInTheCallersFolderForTheNextServer) {
    engine::testing::TempFolder folder{"local-server-test"};
    const std::filesystem::path data = folder.path() / "user" / "gameserver";
    std::string error;
    Json first;
    Json second;
    {
        // The inner scope ends this server before the next one opens the same folder.
        gameserver::LocalServer server;
        ASSERT_TRUE(server.Start({.dataDir = data}, error)) << error;
        first = PlayerIdOf(server, "d1");
        second = PlayerIdOf(server, "d2");
        ASSERT_TRUE(first.is_number_integer() && second.is_number_integer()) << first << second;
        EXPECT_NE(first, second);
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(data / gameserver::GameServer::databaseFileName))
        << "kept when the server ends";
    // Start has made this folder itself, so it must be open to its owner and nobody else.
    EXPECT_EQ(std::filesystem::status(data).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    gameserver::LocalServer again;
    ASSERT_TRUE(again.Start({.dataDir = data}, error)) << error;
    // Asked in the reverse order, so ids dealt out afresh by order of arrival would come out
    // swapped.
    EXPECT_EQ(PlayerIdOf(again, "d2"), second);
    EXPECT_EQ(PlayerIdOf(again, "d1"), first);
    // A device not seen before must not receive an id that the earlier run gave away.
    const Json newcomer = PlayerIdOf(again, "d3");
    EXPECT_TRUE(newcomer.is_number_integer());
    EXPECT_NE(newcomer, first);
    EXPECT_NE(newcomer, second);
}

TEST(LocalServerTest, AFolderThatCannotBeMadeStopsTheStart) {
    engine::testing::TempFolder folder{"local-server-test"};
    // A plain file in the middle of the path makes the creation fail for every user, whereas
    // missing permissions would not stop root.
    folder.Write("taken", "a file, not a folder");
    gameserver::LocalServer server;
    std::string error;
    EXPECT_FALSE(server.Start({.dataDir = folder.path() / "taken" / "gameserver"}, error));
    EXPECT_NE(error.find("cannot make the game server's data folder"), std::string::npos) << error;
}

}  // namespace
