#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/CommandLine.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/Signature.h"

namespace {

using gameserver::Fault;
using gameserver::GameServer;
using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* key = "server-test-key";
constexpr std::int64_t unixNow = 1'700'000'000;
constexpr std::int64_t clientNow = unixNow - 31'536'000;

std::string Encode(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
    }
    return body;
}

struct Reply {
    int status = 0;
    std::string body;
    std::string signature;
    std::string statusHeader;
    bool hasSignature = false;
    Json json;
};

class GameServerTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder{"gameserver-test"};
    std::vector<std::string> logLines;
    std::unique_ptr<GameServer> server;

    void SetUp() override { StartServer(); }

    gameserver::ServerOptions Options() {
        gameserver::ServerOptions options;
        options.authKey = key;
        options.dataDir = folder.path() / "data";
        options.optionsFile = folder.path() / "options.json";
        options.clock = [] { return unixNow; };
        options.log = [this](const std::string& line) { logLines.push_back(line); };
        return options;
    }
    void StartServer() {
        server.reset();
        server = std::make_unique<GameServer>(Options());
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }

    // Posts the fields signed with `signingKey` over `signedBody` (the body itself by default).
    Reply Post(const std::string& path, const Fields& fields, std::string signingKey = key,
               std::optional<std::string> signedBody = std::nullopt) {
        const std::string body = Encode(fields);
        httplib::Client client("127.0.0.1", server->Port());
        httplib::Headers headers{
            {"X-SIGNATURE", gameserver::Sha512Hex(signingKey + signedBody.value_or(body))}};
        auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        Reply reply;
        if (!result)
            return reply;
        reply.status = result->status;
        reply.body = result->body;
        reply.hasSignature = result->has_header("X-SIGNATURE");
        reply.signature = result->get_header_value("X-SIGNATURE");
        reply.statusHeader = result->get_header_value("STATUS");
        reply.json = Json::parse(result->body, nullptr, false);
        return reply;
    }
    // A reply is signed over the key, the request's signature and the body.
    static bool SignedFor(const Reply& reply, const std::string& requestBody) {
        const std::string requestSignature = gameserver::Sha512Hex(key + requestBody);
        return reply.signature == gameserver::Sha512Hex(key + requestSignature + reply.body);
    }
    Fields Save(const std::string& device, const Json& document, std::int64_t timestamp,
                std::int64_t lastTimestamp) {
        return {{"data", document.dump()},
                {"timestamp", std::to_string(timestamp)},
                {"lastTimestamp", std::to_string(lastTimestamp)},
                {"device", device}};
    }
};

TEST(SignatureTest, DigestIsLowerCaseHexOfSha512) {
    EXPECT_EQ(gameserver::Sha512Hex(""),
              "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
              "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
    EXPECT_EQ(gameserver::Sha512Hex("abc"),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    EXPECT_TRUE(gameserver::ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(gameserver::ConstantTimeEquals("abc", "abd"));
    EXPECT_FALSE(gameserver::ConstantTimeEquals("abc", "abcd"));
}

TEST_F(GameServerTest, OptionsLoadAnswersTheEnvelopeSignedWithAMinimalDocumentWhileTheFileIsMissing) {
    const Fields fields{{"SystemInfo", "{}"}, {"device", ""}, {"requestNum", "1"}};
    Reply reply = Post("/options/load", fields);

    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.statusHeader, "HTTP/1.1 200 OK");
    EXPECT_TRUE(SignedFor(reply, Encode(fields)));
    ASSERT_TRUE(reply.json.is_object()) << reply.body;
    std::vector<std::string> keys;
    for (const auto& [name, value] : reply.json.items())
        keys.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::string>{"status", "version", "time", "location", "playerId",
                                              "playerPrivilege", "token", "options", "device"}));
    EXPECT_EQ(reply.json["status"], 1);
    EXPECT_EQ(reply.json["version"]["version"], "0");
    EXPECT_EQ(reply.json["time"], unixNow);
    EXPECT_EQ(reply.json["playerId"], 1);
    EXPECT_FALSE(reply.json["token"].get<std::string>().empty());
    EXPECT_FALSE(reply.json["device"].get<std::string>().empty()) << "a device without an id gets one";
    for (const char* section :
         {"GameData", "SocialSettings", "BotSettings", "TanksData", "MatchmakerSettings", "TournamentAwards",
          "Chat", "ProfileInfo", "Maps", "ClanSettings", "DonateCatalog"})
        EXPECT_TRUE(reply.json["options"].contains(section)) << section;
    EXPECT_TRUE(reply.json["options"]["MatchmakerSettings"].contains("rules"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("minimal"), std::string::npos) << logLines[0];

    const std::string device = reply.json["device"];
    Reply again = Post("/options/load", {{"device", device}});
    EXPECT_EQ(again.json["playerId"], 1) << "the same device is the same player";
    EXPECT_FALSE(again.json.contains("device"));
    EXPECT_NE(again.json["token"], reply.json["token"]) << "every load opens a new session";
}

TEST_F(GameServerTest, OptionsDocumentComesFromItsFile) {
    std::ofstream(folder.path() / "options.json") << R"({"GameData":{"maxPlayers":8},"Maps":[1]})";
    StartServer();
    Reply reply = Post("/options/load", {{"device", "d1"}});
    EXPECT_EQ(reply.json["options"], Json::parse(R"({"GameData":{"maxPlayers":8},"Maps":[1]})"));

    std::ofstream(folder.path() / "options.json") << "not json";
    GameServer broken(Options());
    std::string error;
    EXPECT_FALSE(broken.Start(error));
    EXPECT_NE(error.find("options.json"), std::string::npos) << error;
}

TEST_F(GameServerTest, RequestsWhoseSignatureDoesNotMatchTheirBodyAreRefused) {
    const Fields fields{{"device", "d1"}, {"requestNum", "1"}};
    struct Case {
        const char* name;
        std::string signingKey;
        std::optional<std::string> signedBody;
    } cases[] = {
        {"another key", "other-key", std::nullopt},
        {"a body changed by one byte after signing", key, "device=d1&requestNum=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = Post("/options/load", fields, c.signingKey, c.signedBody);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json, Json::parse(R"({"status":0,"error":1000})"));
        const std::string received = server->Received().back().signature;
        EXPECT_EQ(reply.signature, gameserver::Sha512Hex(key + received + reply.body))
            << "refusals are signed";
        EXPECT_FALSE(server->Received().back().signatureValid);
    }

    httplib::Client client("127.0.0.1", server->Port());
    auto bare = client.Post("/options/load", "device=d1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(bare);
    EXPECT_EQ(Json::parse(bare->body), Json::parse(R"({"status":0,"error":1000})"));
}

TEST_F(GameServerTest, SaveAnswersTheServerProfileToAStaleCopyAndTakesACurrentOne) {
    const Json defaults{{"Gold", 0}, {"Silver", 5000}, {"LaunchesCount", 0}};
    Reply first = Post("/player/save", Save("dev-a", defaults, clientNow, 0));
    ASSERT_EQ(first.json["status"], 1) << first.body;
    ASSERT_TRUE(first.json.contains("profile")) << "a fresh client's copy is older than the new player's";
    const Json& profile = first.json["profile"];
    EXPECT_EQ(profile["timestamp"], clientNow);
    EXPECT_EQ(profile["playerId"], 1);
    for (const char* required :
         {"Gold", "Silver", "NickName", "Experience", "Fuel", "MaxFuel", "LastVisit", "Tanks", "CurrentTank"})
        EXPECT_TRUE(profile["data"].contains(required)) << required;
    EXPECT_FALSE(profile["data"]["Tanks"].empty());

    const Json played{{"Gold", 12}, {"Silver", 4000}, {"LaunchesCount", 3}};
    Reply taken = Post("/player/save", Save("dev-a", played, clientNow + 60, clientNow));
    EXPECT_EQ(taken.json, Json::parse(R"({"status":1})")) << taken.body;

    Reply stale = Post("/player/save", Save("dev-a", defaults, clientNow + 90, clientNow));
    ASSERT_TRUE(stale.json.contains("profile")) << stale.body;
    EXPECT_EQ(stale.json["profile"]["timestamp"], clientNow + 60);
    EXPECT_EQ(stale.json["profile"]["data"]["Gold"], 12);
    EXPECT_EQ(stale.json["profile"]["data"]["LaunchesCount"], 3);
    EXPECT_TRUE(stale.json["profile"]["data"].contains("NickName"))
        << "the document is laid over the profile";

    StartServer();
    Reply afterRestart = Post("/player/save", Save("dev-a", defaults, clientNow + 120, 0));
    EXPECT_EQ(afterRestart.json["profile"]["data"]["Gold"], 12) << "players are kept across runs";
    EXPECT_EQ(afterRestart.json["profile"]["playerId"], 1);
    Reply other = Post("/player/save", Save("dev-b", defaults, clientNow, 0));
    EXPECT_EQ(other.json["profile"]["playerId"], 2) << "one player per device";
}

TEST_F(GameServerTest, AProfileOfManyKilobytesIsTaken) {
    const Json large{{"OverallBattleStatisticsJson", std::string(64 * 1024, 'x')}};
    Reply first = Post("/player/save", Save("dev-a", large, clientNow, 0));
    ASSERT_EQ(first.json["status"], 1) << first.status << " " << first.body.substr(0, 200);
    Reply taken = Post("/player/save", Save("dev-a", large, clientNow + 1, clientNow));
    EXPECT_EQ(taken.json, Json::parse(R"({"status":1})"));
    Reply stale = Post("/player/save", Save("dev-a", Json::object(), clientNow + 2, 0));
    EXPECT_EQ(stale.json["profile"]["data"]["OverallBattleStatisticsJson"],
              large["OverallBattleStatisticsJson"]);
}

TEST_F(GameServerTest, UnreadableSavesAreRefused) {
    std::string deep(100'000, '[');
    struct Case {
        const char* name;
        Fields fields;
    } cases[] = {
        {"data not an object",
         {{"data", "[1]"}, {"timestamp", "5"}, {"lastTimestamp", "0"}, {"device", "d"}}},
        {"data nested without end",
         {{"data", deep}, {"timestamp", "5"}, {"lastTimestamp", "0"}, {"device", "d"}}},
        {"timestamp not a number",
         {{"data", "{}"}, {"timestamp", "5x"}, {"lastTimestamp", "0"}, {"device", "d"}}},
        {"lastTimestamp missing", {{"data", "{}"}, {"timestamp", "5"}, {"device", "d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = Post("/player/save", c.fields);
        EXPECT_EQ(reply.json, Json::parse(R"({"status":0,"error":1000})"))
            << reply.status << " " << reply.body;
    }
}

TEST_F(GameServerTest, AnUnreadableStoreStopsTheStartAndIsLeftAsItIs) {
    server.reset();
    std::filesystem::create_directories(folder.path() / "data");
    const auto file = folder.path() / "data" / GameServer::profilesFileName;
    std::ofstream(file) << "{\"devices\": 3}";
    GameServer broken(Options());
    std::string error;
    EXPECT_FALSE(broken.Start(error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"devices\": 3}");
}

TEST_F(GameServerTest, AFaultReplacesAsManyRepliesAsItIsSetFor) {
    Fault refuse;
    refuse.kind = Fault::Kind::Refuse;
    refuse.errorCode = 3000;
    refuse.times = 2;
    server->SetFault(refuse);
    const Fields fields{{"device", "d1"}};
    EXPECT_EQ(Post("/options/load", fields).json, Json::parse(R"({"status":0,"error":3000})"));
    EXPECT_EQ(Post("/options/load", fields).json["error"], 3000);
    EXPECT_EQ(Post("/options/load", fields).json["status"], 1);

    Fault cut;
    cut.kind = Fault::Kind::CutTransport;
    server->SetFault(cut);
    EXPECT_EQ(Post("/options/load", fields).status, 0) << "no complete reply";
    EXPECT_EQ(Post("/options/load", fields).status, 0) << "until it is cleared";
    server->ClearFault();
    EXPECT_EQ(Post("/options/load", fields).json["status"], 1);
}

TEST_F(GameServerTest, ProfileChangesRideOnTheNextSuccessfulReply) {
    EXPECT_FALSE(server->PushProfileChanges("[1]"));
    ASSERT_TRUE(server->PushProfileChanges(R"({"Gold":100})"));
    Fault refuse;
    refuse.kind = Fault::Kind::Refuse;
    refuse.errorCode = 3000;
    refuse.times = 1;
    server->SetFault(refuse);
    EXPECT_FALSE(Post("/options/load", {{"device", "d1"}}).json.contains("profileChanges"));
    EXPECT_EQ(Post("/options/load", {{"device", "d1"}}).json["profileChanges"],
              Json::parse(R"({"Gold":100})"));
    EXPECT_FALSE(Post("/options/load", {{"device", "d1"}}).json.contains("profileChanges"));
}

TEST_F(GameServerTest, UnknownPathsAreNotFound) {
    Reply reply = Post("/shop/nothing", {{"device", "d1"}});
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.statusHeader, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(SignedFor(reply, "device=d1"));
}

TEST(FaultTest, CommandLineFormsNameEachKind) {
    using Kind = Fault::Kind;
    struct Case {
        const char* text;
        std::optional<Kind> kind;
        std::int32_t code;
    } cases[] = {
        {"cut", Kind::CutTransport, 0},
        {"502", Kind::BadGateway, 0},
        {"503", Kind::Unavailable, 0},
        {"503-message", Kind::UnavailableWithMessage, 0},
        {"no-signature", Kind::NoSignature, 0},
        {"wrong-signature", Kind::WrongSignature, 0},
        {"not-json", Kind::NotJson, 0},
        {"refuse:3000", Kind::Refuse, 3000},
        {"banned", Kind::Banned, 0},
        {"refuse:", std::nullopt, 0},
        {"refuse:30x", std::nullopt, 0},
        {"Cut", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Fault> fault = gameserver::ParseFault(c.text);
        ASSERT_EQ(fault.has_value(), c.kind.has_value());
        if (fault) {
            EXPECT_EQ(fault->kind, *c.kind);
            EXPECT_EQ(fault->errorCode, c.code);
            EXPECT_LT(fault->times, 0);
        }
    }
}

TEST(CommandLineTest, ReadsTheOptionsAndRefusesBadOnes) {
    std::string error;
    auto line = gameserver::ParseCommandLine(
        {"--data", "/tmp/d", "--port", "0", "--content", "/c", "--fault", "503", "--fault-count", "2"},
        error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->options.dataDir, "/tmp/d");
    EXPECT_EQ(line->options.optionsFile, std::filesystem::path("/c/server/options.json"));
    EXPECT_EQ(line->options.host, "127.0.0.1");
    ASSERT_TRUE(line->fault);
    EXPECT_EQ(line->fault->kind, Fault::Kind::Unavailable);
    EXPECT_EQ(line->fault->times, 2);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {},
             {"--data"},
             {"--data", "d", "--port", "70000"},
             {"--data", "d", "--fault", "boom"},
             {"--data", "d", "--fault-count", "2"},
             {"--data", "d", "--secret", "x"},
         }) {
        EXPECT_FALSE(gameserver::ParseCommandLine(bad, error)) << testing::PrintToString(bad);
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLineTest, TheKeyComesFromItsFileOrElseTheEnvironment) {
    engine::testing::TempFolder folder{"gameserver-test"};
    const auto file = folder.path() / "key";
    std::ofstream(file) << "file-key\r\n";
    std::string error;
    EXPECT_EQ(gameserver::ReadAuthKey(file.string(), error), "file-key");

    ::setenv(gameserver::authKeyVariable, "env-key", 1);
    EXPECT_EQ(gameserver::ReadAuthKey("", error), "env-key");
    ::unsetenv(gameserver::authKeyVariable);
    EXPECT_FALSE(gameserver::ReadAuthKey("", error));
    EXPECT_NE(error.find(gameserver::authKeyVariable), std::string::npos);
    EXPECT_FALSE(gameserver::ReadAuthKey((folder.path() / "none").string(), error));
}

TEST(LocalServerTest, RunsOnTheCallersClockLogAndOptionsWithAKeyAndAFolderOfItsOwn) {
    engine::testing::TempFolder folder{"gameserver-test"};
    folder.Write("options.json", R"({"Maps":[1]})");
    std::mutex mutex;
    std::vector<std::string> lines;
    std::filesystem::path ownFolder;
    {
        gameserver::LocalServer withFile;
        gameserver::LocalServer withoutFile;
        gameserver::LocalServerOptions chosen{.optionsFile = folder.path() / "options.json",
                                              .clock = [] { return unixNow; }};
        gameserver::LocalServerOptions logged{.log = [&](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        }};
        std::string error;
        ASSERT_TRUE(withFile.Start(std::move(chosen), error)) << error;
        ASSERT_TRUE(withoutFile.Start(std::move(logged), error)) << error;
        EXPECT_NE(withFile.Key(), withoutFile.Key()) << "every server makes its own key";

        const std::string body = Encode({{"device", "d1"}});
        const httplib::Headers headers{{"X-SIGNATURE", gameserver::Sha512Hex(withFile.Key() + body)}};
        httplib::Client client("127.0.0.1", withFile.Server()->Port());
        auto result = client.Post("/options/load", headers, body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        const Json reply = Json::parse(result->body, nullptr, false);
        EXPECT_EQ(reply["time"], unixNow);
        EXPECT_EQ(reply["options"], Json::parse(R"({"Maps":[1]})"));

        // Without a document the server looks in its own folder, finds none and serves the minimal one.
        std::lock_guard lock(mutex);
        const std::string prefix = "no options document at ";
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
        ownFolder = std::filesystem::path(lines[0].substr(prefix.size(), lines[0].find(';') - prefix.size()))
                        .parent_path();
        EXPECT_TRUE(std::filesystem::is_directory(ownFolder)) << ownFolder;
    }
    EXPECT_FALSE(std::filesystem::exists(ownFolder)) << "removed when the server ends";
}

}  // namespace
