#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/Avatars.h"
#include "tools/gameserver/ChatRooms.h"
#include "tools/gameserver/Database.h"
#include "tools/gameserver/CommandLine.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/OptionsPatch.h"
#include "tools/gameserver/ProfileStore.h"
#include "tools/gameserver/RateLimit.h"
#include "tools/gameserver/RawConnection.h"
#include "tools/gameserver/Sessions.h"
#include "tools/gameserver/SharedPictures.h"
#include "tools/gameserver/SupportDesk.h"
#include "tools/gameserver/Signature.h"
#include "tools/gameserver/SignedForm.h"
#include "tools/gameserver/TestPicture.h"

namespace {

using gameserver::Fault;
using gameserver::GameServer;
using gameserver::testing::RawConnection;
using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;
using std::chrono::milliseconds;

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

std::string Sign(const std::string& body, const std::string& signingKey = key) {
    return gameserver::Sha512Hex(signingKey + body);
}

// What SHA-512 appends to a message of `length` bytes: whoever holds a digest can go on hashing from there,
// so the digest of key, body, this padding and more bytes is known without the key.
std::string Sha512Padding(std::size_t length) {
    std::string padding(1, '\x80');
    while ((length + padding.size()) % 128 != 112)
        padding += '\0';
    padding.append(8, '\0');
    const std::uint64_t bits = length * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        padding += static_cast<char>((bits >> shift) & 0xFF);
    return padding;
}

struct Reply {
    int status = 0;
    std::string body;
    std::string signature;
    std::string statusHeader;
    bool hasSignature = false;
    Json json;
    // The X-SIGNATURE the request carried.
    std::string requestSignature;
};

// The server's lines, written from its threads.
class LogLines {
public:
    void Add(const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    std::vector<std::string> All() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& fragment) const {
        for (const std::string& line : All()) {
            if (line.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class GameServerTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder{"gameserver-test"};
    LogLines logLines;
    std::unique_ptr<GameServer> server;
    // Numbers the honest requests, as the client's counter does.
    int requestNum = 0;
    milliseconds clientTimeout{5'000};
    std::int64_t clockAhead = 0;
    // The server's clock, read from its threads.
    std::atomic<std::int64_t> serverNow{unixNow};

    void SetUp() override { StartServer(); }

    gameserver::ServerOptions Options() {
        gameserver::ServerOptions options;
        options.authKey = key;
        options.dataDir = folder.path() / "data";
        options.optionsFile = folder.path() / "options.json";
        options.clock = [this] { return serverNow.load(); };
        options.clockAhead = clockAhead;
        options.log = [this](const std::string& line) { logLines.Add(line); };
        return options;
    }
    void StartServer(std::optional<gameserver::ConnectionLimits> limits = std::nullopt) {
        server.reset();
        gameserver::ServerOptions options = Options();
        if (limits)
            options.limits = *limits;
        server = std::make_unique<GameServer>(std::move(options));
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }
    std::filesystem::path StoreFile() const { return folder.path() / "data" / GameServer::databaseFileName; }
    // A server whose new players start with these members, as the server's own.
    void StartWith(const Json& members, std::optional<gameserver::ConnectionLimits> limits = std::nullopt) {
        std::filesystem::create_directories(folder.path() / "data");
        std::ofstream(folder.path() / "data" / GameServer::startProfileFileName) << members.dump();
        StartServer(limits);
    }

    // Posts the fields as an honest client does: "requestNum" last (added when missing), signed with the key.
    Reply Post(const std::string& path, Fields fields) {
        if (fields.empty() || fields.back().first != "requestNum")
            fields.emplace_back("requestNum", std::to_string(++requestNum));
        const std::string body = Encode(fields);
        return PostBody(path, body, Sign(body));
    }
    // The reply's first line, headers and body, to a post from the loopback address `from`.
    std::string PostFrom(const char* from, const std::string& path, Fields fields) {
        fields.emplace_back("requestNum", std::to_string(++requestNum));
        const std::string body = Encode(fields);
        RawConnection connection(server->Port(), from);
        connection.Send("POST " + path +
                        " HTTP/1.1\r\nHost: test\r\nContent-Type: "
                        "application/x-www-form-urlencoded\r\nX-SIGNATURE: " +
                        Sign(body) + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                        body);
        return connection.ReadUntilClosed(clientTimeout).value_or("");
    }
    // Posts the body as it is, with that X-SIGNATURE (none when null).
    Reply PostBody(const std::string& path, const std::string& body, std::optional<std::string> signature) {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_read_timeout(clientTimeout);
        client.set_connection_timeout(clientTimeout);
        httplib::Headers headers;
        if (signature)
            headers.emplace("X-SIGNATURE", *signature);
        auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        Reply reply;
        reply.requestSignature = signature.value_or("");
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
    static bool Signed(const Reply& reply) {
        return reply.hasSignature &&
               reply.signature == gameserver::Sha512Hex(key + reply.requestSignature + reply.body);
    }
    Fields Save(const std::string& device, const Json& document, std::int64_t timestamp,
                std::int64_t lastTimestamp) {
        return {{"data", document.dump()},
                {"timestamp", std::to_string(timestamp)},
                {"lastTimestamp", std::to_string(lastTimestamp)},
                {"device", device}};
    }
    static Fields WithToken(Fields fields, const std::string& token) {
        fields.emplace_back("token", token);
        return fields;
    }
    // {device: {"data", "timestamp", "playerId"}} of every stored player.
    Json StoredDevices() const {
        Json devices = Json::object();
        for (const std::string& device : server->StoredDevices())
            devices[device] = server->StoredProfile(device).value_or(Json());
        return devices;
    }
};

const Json refusedParameters = Json::parse(R"({"status":0,"error":1000})");

// The profile document as the client writes it: its 28 members in their order, and nothing else.
Json ClientDocument(int gold, int silver, int launches) {
    Json steps = Json::object();
    for (const char* step : {"battleTutorial", "enterName", "goToBattle", "vehicleUpgrade", "buyCamouflage",
                             "buyVehicle", "buySuperWeapons", "crewUpgrade", "buyConsumable"})
        steps[step] = false;
    return Json{{"Gold", gold},
                {"Silver", silver},
                {"Fuel", 10.0},
                {"MaxFuel", 10},
                {"DoubleExpTanks", Json::array({1})},
                {"CompletedTutorials", steps},
                {"InitialAcceleration", Json{{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}},
                {"OverallBattleStatisticsJson", "{}"},
                {"LaunchesCount", launches},
                {"TutorialIndex", 0},
                {"Achievements", Json::object()},
                {"ConsumableInventoryPanelItems", Json::array()},
                {"SuperWeaponsInventoryPanelItems", Json::array()},
                {"Invert", false},
                {"SliderControl", true},
                {"FireOnDoubleTap", false},
                {"HideMyFlag", false},
                {"PushForDailyBonus", false},
                {"PushForUpgrade", false},
                {"PushForFuel", false},
                {"VoiceDisabled", false},
                {"AvatarOption", 0},
                {"ControlOption", 0},
                {"AutoAimingType", 1},
                {"LanguageIndex", 2},
                {"GameMode", 1},
                {"LastMapId", -1},
                {"LastSessionVipStatus", false}};
}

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
    EXPECT_TRUE(Signed(reply));
    ASSERT_TRUE(reply.json.is_object()) << reply.body;
    std::vector<std::string> keys;
    for (const auto& [name, value] : reply.json.items())
        keys.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::string>{"status", "version", "time", "location", "playerId", "issuer",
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
    ASSERT_EQ(logLines.All().size(), 1u);
    EXPECT_NE(logLines.All()[0].find("minimal"), std::string::npos) << logLines.All()[0];

    const std::string device = reply.json["device"];
    Reply again = Post("/options/load", {{"device", device}});
    EXPECT_EQ(again.json["playerId"], 1) << "the same device is the same player";
    EXPECT_FALSE(again.json.contains("device"));
    EXPECT_NE(again.json["token"], reply.json["token"]) << "every load opens a new session";
}

// Every store numbers its players from 1; the issuer, kept with the store, tells their players apart.
TEST_F(GameServerTest, PlayerIdsComeWithTheIssuerOfTheirStore) {
    const Json first = Post("/options/load", {{"device", "dev-a"}}).json;
    ASSERT_TRUE(first["issuer"].is_string()) << first.dump();
    EXPECT_EQ(first["issuer"].get<std::string>().size(), 16u);
    StartServer();
    EXPECT_EQ(Post("/options/load", {{"device", "dev-a"}}).json["issuer"], first["issuer"])
        << "kept across runs";

    server.reset();
    gameserver::ServerOptions options = Options();
    options.dataDir = folder.path() / "another";
    server = std::make_unique<GameServer>(std::move(options));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    const Json other = Post("/options/load", {{"device", "dev-a"}}).json;
    EXPECT_EQ(other["playerId"], first["playerId"]);
    EXPECT_NE(other["issuer"], first["issuer"]);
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

// A title's server answers the naval options with its patch laid over them: objects merge, lists replace.
TEST_F(GameServerTest, OptionsDocumentTakesTheTitlesPatch) {
    std::ofstream(folder.path() / "options.json") << R"({"GameData": {"maxPlayers": 8, "battleDuration": 600},
        "BotSettings": {"isBotsEnabled": true, "minBotCount": 2}, "Maps": [1, 2]})";
    std::filesystem::create_directories(folder.path() / "titles");
    std::ofstream(folder.path() / "titles" / "RumbleDash.json") << R"({"BotSettings": {"isBotsEnabled": false},
        "Maps": [{"mapId": 401}], "GameData": {"battleDuration": null}})";
    const std::filesystem::path options = folder.path() / "options.json";
    const std::filesystem::path patch = gameserver::TitleOptionsPatch(options, "RumbleDash");
    EXPECT_EQ(patch, folder.path() / "titles" / "RumbleDash.json");
    EXPECT_EQ(gameserver::TitleOptionsPatch(options, "DeepReign"), std::filesystem::path())
        << "the naval title's options are the document itself";
    server.reset();
    gameserver::ServerOptions patched = Options();
    patched.optionsPatch = patch;
    server = std::make_unique<GameServer>(std::move(patched));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    EXPECT_EQ(Post("/options/load", {{"device", "d1"}}).json["options"], Json::parse(R"({"GameData": {"maxPlayers": 8},
        "BotSettings": {"isBotsEnabled": false, "minBotCount": 2}, "Maps": [{"mapId": 401}]})"));

    for (const char* broken : {"[1]", "not json"}) {
        std::ofstream(folder.path() / "titles" / "RumbleDash.json") << broken;
        gameserver::ServerOptions refused = Options();
        refused.optionsPatch = patch;
        GameServer refusing(std::move(refused));
        EXPECT_FALSE(refusing.Start(error)) << broken;
        EXPECT_NE(error.find("RumbleDash.json is not a JSON object"), std::string::npos) << error;
    }
}

// A battle's bots bear the word the title's translations give its bots, numbered as the client numbers its
// own; a title whose texts name no bot (the naval one) keeps its fish, and so does one whose stamp is a path.
TEST_F(GameServerTest, BotsAreNamedAsTheTitlesTranslationsNameThem) {
    std::filesystem::create_directories(folder.path() / "translations" / "land");
    std::ofstream(folder.path() / "translations" / "land" / "client.en.json")
        << R"({"tutorialBotName": "Tank"})";
    std::ofstream(folder.path() / "translations" / "client.en.json") << R"({"tutorialBotName": "Escaped"})";
    const auto namesWith = [&](const char* localization) {
        std::ofstream(folder.path() / "options.json") << localization;
        server.reset();
        server = std::make_unique<GameServer>(Options());
        std::string error;
        EXPECT_TRUE(server->Start(error)) << error;
        EXPECT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
        const Json start =
            Post("/battle/start", {{"timestamp", "1"}, {"json", "{}"}, {"device", "dev-a"}}).json;
        std::vector<std::string> names;
        for (const Json& bot : start["bots"]["names"]) {
            EXPECT_EQ(bot["countryCode"].get<std::string>().size(), 2u) << bot.dump();
            names.push_back(bot["name"].get<std::string>());
        }
        return names;
    };
    const std::vector<std::string> fish{"Marlin", "Skipjack", "Barracuda", "Wahoo"};
    EXPECT_EQ(namesWith(R"({"ClientLocalization": {"current": "land"}})"),
              (std::vector<std::string>{"Tank 1", "Tank 2", "Tank 3", "Tank 4"}));
    EXPECT_EQ(namesWith(R"({"ClientLocalization": {"current": "20261201"}})"), fish) << "no such texts";
    EXPECT_EQ(namesWith(R"({"ClientLocalization": {"current": "."}})"), fish) << "a path, not a stamp";
    EXPECT_EQ(namesWith("{}"), fish);
}

TEST_F(GameServerTest, RequestsNotSignedForTheirBodyAreAnsweredUnsignedAndReachNoHandler) {
    // A fault would sign whatever it plays: it must wait for a genuine request.
    Fault body;
    body.kind = Fault::Kind::Body;
    body.body = R"({"status":1,"played":true})";
    body.times = 1;
    server->SetFault(body);

    const std::string forged = "SystemInfo=%7B%7D&device=&requestNum=1";
    const std::string right = Sign(forged);
    std::string upperCase = right;
    for (char& c : upperCase)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> signature;
    } cases[] = {
        {"no signature", "/options/load", std::nullopt},
        {"an empty signature", "/options/load", ""},
        {"the captured signature of another body", "/options/load", Sign("device=victim&requestNum=7")},
        {"signed with another key", "/options/load", Sign(forged, "other-key")},
        {"the right digest in upper case", "/options/load", upperCase},
        {"the right digest cut short", "/options/load", right.substr(0, 127)},
        {"the right digest and a byte more", "/options/load", right + "0"},
        {"a path that is not served", "/shop/nothing", Sign("device=victim&requestNum=7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = PostBody(c.path, forged, c.signature);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json, refusedParameters) << reply.body;
        EXPECT_FALSE(reply.hasSignature) << "a reply signed for a chosen X-SIGNATURE would be valid for "
                                            "the request that signature belongs to";
        ASSERT_FALSE(server->Received().empty());
        EXPECT_FALSE(server->Received().back().signatureValid);
    }
    EXPECT_TRUE(server->StoredDevices().empty()) << "no player was made";
    EXPECT_TRUE(
        logLines.Contains("refused /options/load: the request signature is missing or does not match"));

    Reply genuine = PostBody("/options/load", forged, right);
    EXPECT_TRUE(Signed(genuine));
    EXPECT_EQ(genuine.json["played"], true) << "the fault was kept for the first genuine request";
}

TEST_F(GameServerTest, BodiesNoHonestClientBuildsAreRefusedUnsignedEvenWhenTheSignatureVerifies) {
    const std::string captured = "device=dev-a&requestNum=1";
    const std::string lengthened =
        captured + Sha512Padding(std::string(key).size() + captured.size()) + "&device=dev-b&requestNum=2";
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"lengthened past a captured body", lengthened},
        {"a raw byte above ASCII", "device=d\xC3\xA9&requestNum=1"},
        {"a raw control byte", "device=d\n&requestNum=1"},
        {"a field twice", "device=a&device=b&requestNum=1"},
        {"a field twice once decoded", "device=a&devic%65=b&requestNum=1"},
        {"a field after requestNum", "device=a&requestNum=1&token=t"},
        {"requestNum twice", "requestNum=1&requestNum=2"},
        {"no requestNum", "device=a"},
        {"requestNum not a number", "device=a&requestNum=1x"},
        {"requestNum negative", "device=a&requestNum=-1"},
        {"requestNum with a sign", "device=a&requestNum=+1"},
        {"requestNum empty", "device=a&requestNum="},
        {"a field without a value", "device&requestNum=1"},
        {"an empty field", "device=a&&requestNum=1"},
        {"an escape cut short", "device=a%2&requestNum=1"},
        {"an escape of no hex", "device=%u0041&requestNum=1"},
        {"an empty body", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = PostBody("/options/load", c.body, Sign(c.body));
        EXPECT_EQ(reply.json, refusedParameters) << reply.body;
        EXPECT_FALSE(reply.hasSignature);
        EXPECT_TRUE(server->Received().back().signatureValid);
    }
    EXPECT_TRUE(server->StoredDevices().empty()) << "no player was made";
    EXPECT_TRUE(logLines.Contains("refused /options/load: a field comes twice"));
}

TEST_F(GameServerTest, RequestsSentAgainOrWithTokensItDidNotIssueAreRefused) {
    Reply load = Post("/options/load", {{"device", "dev-a"}});
    const std::string token = load.json.value("token", "");
    ASSERT_FALSE(token.empty()) << load.body;

    const Fields first =
        WithToken(Save("dev-a", Json{{"LaunchesCount", 12}}, clientNow + 60, clientNow), token);
    const std::string firstBody = Encode(first) + "&requestNum=5";
    Reply taken = PostBody("/player/save", firstBody, Sign(firstBody));
    ASSERT_EQ(taken.json, Json::parse(R"({"status":1})")) << taken.body;
    const Fields second =
        WithToken(Save("dev-a", Json{{"LaunchesCount", 20}}, clientNow + 90, clientNow + 60), token);
    const std::string secondBody = Encode(second) + "&requestNum=6";
    ASSERT_EQ(PostBody("/player/save", secondBody, Sign(secondBody)).json["status"], 1);

    struct Case {
        const char* name;
        std::string path;
        Fields fields;
        int requestNum;
        Json expected;
    } cases[] = {
        {"the same request again", "/player/save", first, 5, refusedParameters},
        {"a number below the last", "/player/save", second, 5, refusedParameters},
        {"the last number with another body", "/player/save",
         WithToken(Save("dev-a", Json{{"LaunchesCount", 1}}, clientNow + 95, clientNow + 90), token), 6,
         refusedParameters},
        {"a token never issued", "/player/save",
         WithToken(Save("dev-a", Json{{"LaunchesCount", 1}}, clientNow + 95, clientNow + 90), "forged"), 99,
         Json::parse(R"({"status":0,"error":4001})")},
        {"an options load with its session's last number", "/options/load",
         WithToken({{"device", "dev-a"}}, token), 6, refusedParameters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = Encode(c.fields) + "&requestNum=" + std::to_string(c.requestNum);
        Reply reply = PostBody(c.path, body, Sign(body));
        EXPECT_EQ(reply.json, c.expected) << reply.body;
        EXPECT_TRUE(Signed(reply)) << "an honest client reads the code";
    }
    EXPECT_TRUE(
        logLines.Contains("refused /player/save: request number 5 is not above the last of its session"));
    EXPECT_TRUE(logLines.Contains("refused /player/save: its token was not issued by this server"));

    requestNum = 6;
    Reply stale = Post("/player/save", WithToken(Save("dev-a", Json::object(), clientNow + 99, 0), token));
    EXPECT_EQ(stale.json["profile"]["data"]["LaunchesCount"], 20)
        << "a higher number is taken; nothing replayed was";
    Reply tokenless = Post("/player/save", Save("dev-a", Json::object(), clientNow + 99, 0));
    EXPECT_EQ(tokenless.json["status"], 1) << "a client sends no token before its first options load";
    Reply kept = Post("/options/load", WithToken({{"device", "dev-a"}}, "from-an-earlier-run"));
    EXPECT_EQ(kept.json["status"], 1) << "an options load opens a new session whatever token it carries";
    EXPECT_NE(kept.json["token"], token);

    StartServer();
    Reply afterRestart =
        Post("/player/save", WithToken(Save("dev-a", Json::object(), clientNow + 99, 0), token));
    EXPECT_EQ(afterRestart.json, Json::parse(R"({"status":0,"error":4001})"));
}

TEST_F(GameServerTest, DeviceIdsThatCannotBeStoredAsTheyAreAreRefusedAndSavesGoOn) {
    const std::string longest(64, 'd');
    for (const std::string& bad : {std::string("\xC3"), std::string("caf\xC3\xA9"), std::string("a\nb"),
                                   std::string("a\x7F"), std::string(65, 'd')}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        Reply reply = Post("/options/load", {{"device", bad}});
        EXPECT_EQ(reply.json, refusedParameters) << reply.body;
        EXPECT_TRUE(Signed(reply));
    }
    EXPECT_TRUE(
        logLines.Contains("refused /options/load: the device id is not printable ASCII of at most 64"));

    EXPECT_EQ(Post("/player/save", Save("dev-a", Json{{"LaunchesCount", 3}}, clientNow, 0)).json["status"],
              1);
    EXPECT_EQ(Post("/options/load", {{"device", longest}}).json["status"], 1);
    EXPECT_EQ(Post("/player/save", Save("dev-a", Json{{"LaunchesCount", 4}}, clientNow + 1, clientNow)).json,
              Json::parse(R"({"status":1})"))
        << "saves go on after the refusals";
    Json devices = StoredDevices();
    ASSERT_TRUE(devices.contains("dev-a")) << devices.dump();
    EXPECT_EQ(devices["dev-a"]["data"]["LaunchesCount"], 4);
    EXPECT_EQ(devices.size(), 2u) << "only the ids that were taken";
    EXPECT_EQ(devices[longest]["playerId"], 2) << "refused ids took no player number";
}

TEST_F(GameServerTest, AChangeTheStoreCannotHoldIsRefusedAndLeavesTheStoredPlayerWhole) {
    gameserver::ServerOptions options = Options();
    options.maxStoreBytes = 256 * 1024;
    server.reset();
    server = std::make_unique<GameServer>(std::move(options));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    const Json small{{"OverallBattleStatisticsJson", std::string(1000, 's')}};
    ASSERT_EQ(Post("/player/save", Save("dev-a", small, clientNow, clientNow)).json,
              Json::parse(R"({"status":1})"));
    ASSERT_TRUE(server->StoredProfile("dev-a"));

    Reply refused;
    refused.json = Json::object();
    for (int i = 0; i < 8 && refused.json.value("status", 1) != 0; ++i) {
        const Json large{{"Member" + std::to_string(i), std::string(100'000, static_cast<char>('a' + i))}};
        refused = Post("/player/save", Save("dev-a", large, clientNow + 1 + i, clientNow + i));
    }
    EXPECT_EQ(refused.json, Json::parse(R"({"status":0,"error":1002})")) << "the store filled up";
    EXPECT_TRUE(logLines.Contains("refused /player/save: cannot store"));
    const Json stored = StoredDevices()["dev-a"];
    EXPECT_EQ(stored["data"]["OverallBattleStatisticsJson"], small["OverallBattleStatisticsJson"]);
    EXPECT_EQ(Post("/player/save", Save("dev-a", Json{{"LaunchesCount", 2}}, clientNow + 20,
                                        stored["timestamp"].get<std::int64_t>()))
                  .json,
              Json::parse(R"({"status":1})"))
        << "a change that fits is still taken";
}

TEST_F(GameServerTest, TheStoreIsNeverOpenedThroughALinkPlantedAtItsName) {
    server.reset();
    const auto data = folder.path() / "data";
    std::filesystem::remove(StoreFile());
    const auto outside = folder.path() / "outside.txt";
    std::ofstream(outside) << "keep";
    std::filesystem::create_symlink(outside, StoreFile());

    GameServer linked(Options());
    std::string error;
    EXPECT_FALSE(linked.Start(error));
    EXPECT_NE(error.find(GameServer::databaseFileName), std::string::npos) << error;
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep")
        << "nothing was written through the link";
}

TEST_F(GameServerTest, AClientFillingTheStoreWithNewPlayersLeavesAnHonestSaveStored) {
    gameserver::ServerOptions options = Options();
    options.maxStoreBytes = 10 << 20;
    options.addressShare = {3, 2 << 20};
    server.reset();
    server = std::make_unique<GameServer>(std::move(options));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    ASSERT_EQ(
        Post("/player/save", Save("honest", Json{{"LaunchesCount", 1}}, clientNow, clientNow)).json["status"],
        1);

    // Every player the attacker may make from its address saves a large profile and reports a battle of
    // records as large as one may be: together far more than the store holds.
    const std::string pad(60'000, 'p');
    int refusedSaves = 0;
    for (int a = 0; a < 8; ++a) {
        const std::string device = "attacker-" + std::to_string(a);
        ASSERT_TRUE(
            PostFrom("127.0.0.2", "/options/load", {{"device", device}}).starts_with("HTTP/1.1 200 "));
        Json large = Json::object();
        for (int m = 0; m < 4; ++m)
            large["Member" + std::to_string(m)] = std::string(100'000, 'a');
        refusedSaves +=
            Post("/player/save", Save(device, large, clientNow + 1, clientNow)).json.value("status", 0) == 0;
        const Reply start = Post("/battle/start", {{"timestamp", "1"}, {"json", "{}"}, {"device", device}});
        ASSERT_EQ(start.json.value("status", 0), 1) << start.body;
        const std::string battleId = std::to_string(start.json["battleId"].get<std::int64_t>());
        // One record a batch, so that the store is filled to its last record's room.
        for (int n = 0; n < 32; ++n) {
            const Json record{{"eventId", n}, {"path", "/battle/kill"}, {"pad", pad}};
            Post("/battle/events", {{"timestamp", "1"},
                                    {"battleId", battleId},
                                    {"events[]", record.dump()},
                                    {"device", device}});
        }
    }
    EXPECT_GT(refusedSaves, 0) << "the attacker's own saves are refused once its players hold their share";
    EXPECT_TRUE(logLines.Contains("refused /player/save: the players of the device's address hold"));
    std::size_t attackerBattles = 0;
    for (const gameserver::StoredBattle& battle : server->Battles())
        attackerBattles += battle.device.starts_with("attacker-") ? 1 : 0;
    EXPECT_EQ(attackerBattles, 3u) << "the address keeps its newest battles";

    const Json honest{{"OverallBattleStatisticsJson", std::string(100'000, 'h')}};
    EXPECT_EQ(Post("/player/save", Save("honest", honest, clientNow + 1, clientNow)).json,
              Json::parse(R"({"status":1})"));
    EXPECT_EQ(StoredDevices()["honest"]["data"]["OverallBattleStatisticsJson"],
              honest["OverallBattleStatisticsJson"]);
}

TEST_F(GameServerTest, ANewPlayerWhoseMakerCannotBeRecordedIsNotMade) {
    // Another connection to the store makes the maker's record fail, as a full disk would.
    sqlite3* store = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &store), SQLITE_OK);
    auto run = [store](const char* sql) { return sqlite3_exec(store, sql, nullptr, nullptr, nullptr); };
    ASSERT_EQ(
        run("CREATE TRIGGER refuseMakers BEFORE INSERT ON makers BEGIN SELECT RAISE(ABORT, 'full'); END"),
        SQLITE_OK);

    EXPECT_EQ(Post("/options/load", {{"device", "half-made"}}).json.value("status", -1), 0);
    EXPECT_FALSE(StoredDevices().contains("half-made")) << "no player without its maker";

    ASSERT_EQ(run("DROP TRIGGER refuseMakers"), SQLITE_OK);
    sqlite3_close(store);
    const Reply made = Post("/options/load", {{"device", "half-made"}});
    EXPECT_EQ(made.json.value("status", 0), 1) << made.body;
    EXPECT_EQ(made.json["playerId"], 1) << "the refused attempt took no player id";
    EXPECT_TRUE(StoredDevices().contains("half-made"));
}

TEST_F(GameServerTest, NewPlayersOfOneAddressComeAtABoundedRateWhileOtherAddressesSignUp) {
    std::vector<std::string> devices;
    for (int i = 0; i < GameServer::newPlayersAtOnce; ++i) {
        Reply reply = Post("/options/load", {{"device", ""}});
        ASSERT_EQ(reply.json["playerId"], i + 1) << reply.body;
        devices.push_back(reply.json["device"]);
    }
    EXPECT_EQ(StoredDevices().size(), devices.size()) << "one player per request";

    for (const char* device : {"", "one-more"}) {
        const std::string busy = PostFrom("127.0.0.1", "/options/load", {{"device", device}});
        EXPECT_TRUE(busy.starts_with("HTTP/1.1 503 ")) << busy;
        EXPECT_NE(busy.find("\r\nRetry-After: 3\r\n"), std::string::npos)
            << "the wait for the next one: " << busy;
        EXPECT_TRUE(busy.ends_with("\r\n\r\n{\"status\":0,\"error\":1002}")) << "no message: " << busy;
    }
    EXPECT_TRUE(
        logLines.Contains("refused /options/load: too many new players from 127.0.0.1 in a short time"));
    EXPECT_EQ(Post("/options/load", {{"device", devices.front()}}).json["playerId"], 1)
        << "players already made are served";
    for (const char* other : {"127.0.0.2", "127.0.0.3"}) {
        const std::string reply =
            PostFrom(other, "/options/load", {{"device", std::string("from-") + other}});
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << other << " signs up all the same: " << reply;
    }
    EXPECT_EQ(StoredDevices().size(), devices.size() + 2);
}

TEST(RateLimitTest, AdmitsABurstAndThenOnePerInterval) {
    using Clock = gameserver::RateLimit::Clock;
    gameserver::RateLimit limit(3, std::chrono::seconds(10));
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(limit.Admit(start));
    EXPECT_TRUE(limit.Admit(start));
    EXPECT_TRUE(limit.Admit(start + std::chrono::seconds(1)));
    EXPECT_FALSE(limit.Admit(start + std::chrono::seconds(2)));
    EXPECT_FALSE(limit.Admit(start + std::chrono::seconds(9)));
    EXPECT_TRUE(limit.Admit(start + std::chrono::seconds(10)));
    EXPECT_FALSE(limit.Admit(start + std::chrono::seconds(11)));

    const Clock::time_point later = start + std::chrono::hours(1);
    int admitted = 0;
    for (int i = 0; i < 10; ++i)
        admitted += limit.Admit(later) ? 1 : 0;
    EXPECT_EQ(admitted, 3) << "a long pause allows no more than the burst";
}

TEST(RateLimitTest, EachKeyHasItsOwnLimitAndRestedKeysMakeRoomForNewOnes) {
    using Clock = gameserver::RateLimit::Clock;
    gameserver::KeyedRateLimit limit(2, std::chrono::seconds(3), 2);
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(limit.Admit("a", start));
    EXPECT_FALSE(limit.Admit("a", start));
    EXPECT_EQ(limit.Admit("a", start), std::chrono::seconds(3)) << "the wait until its next one";
    EXPECT_FALSE(limit.Admit("b", start)) << "another key is not held back by the first";
    EXPECT_EQ(limit.Admit("c", start + std::chrono::seconds(1)), std::chrono::seconds(3))
        << "no room while every key is busy";
    EXPECT_FALSE(limit.Admit("c", start + std::chrono::seconds(6))) << "a rested key made room";
    EXPECT_FALSE(limit.Admit("a", start + std::chrono::seconds(6))) << "and a forgotten key starts afresh";
}

TEST(SessionsTest, ATokenTakesEachNumberOnceInAnyOrderWithinItsWindow) {
    gameserver::Sessions sessions(2);
    using Verdict = gameserver::Sessions::Verdict;
    sessions.Open("a", 4);
    EXPECT_EQ(sessions.See("a", 4), Verdict::Replayed) << "the number that opened it";
    EXPECT_EQ(sessions.See("a", 6), Verdict::Fresh) << "numbers may skip: other requests went elsewhere";
    EXPECT_EQ(sessions.See("a", 6), Verdict::Replayed);
    EXPECT_EQ(sessions.See("a", 5), Verdict::Fresh) << "sent beside 6, it arrived after it";
    EXPECT_EQ(sessions.See("a", 5), Verdict::Replayed);
    EXPECT_EQ(sessions.See("a", 3), Verdict::Replayed) << "below the number that opened it";
    EXPECT_EQ(sessions.See("a", 6 + gameserver::Sessions::window), Verdict::Fresh);
    EXPECT_EQ(sessions.See("a", 6), Verdict::Replayed) << "seen, and now at the window's bottom";
    EXPECT_EQ(sessions.See("a", 7), Verdict::Fresh) << "within the window, not seen";
    EXPECT_EQ(sessions.See("a", 200), Verdict::Fresh);
    EXPECT_EQ(sessions.See("a", 199), Verdict::Fresh) << "a jump past the window forgets what was below";
    EXPECT_EQ(sessions.See("a", 200 - gameserver::Sessions::window - 1), Verdict::Replayed)
        << "past the window";
    EXPECT_EQ(sessions.See("b", 1), Verdict::Unknown);

    sessions.Open("b", 1);
    sessions.Open("a", 0);
    EXPECT_EQ(sessions.See("a", 200), Verdict::Replayed) << "opening a known token again changes nothing";
    sessions.Open("c", 1);
    EXPECT_EQ(sessions.See("a", 201), Verdict::Unknown) << "the oldest gives way";
    EXPECT_EQ(sessions.See("b", 2), Verdict::Fresh);
    EXPECT_EQ(sessions.See("c", 2), Verdict::Fresh);
}

TEST(SignedFormTest, FieldsAreDecodedAsAFormEncoderWroteThem) {
    std::string reason;
    std::optional<gameserver::SignedForm> form =
        gameserver::ReadSignedForm("nick=Sea+Wolf&note=a%26b%3d%C3%A9&eq=x=y&empty=&requestNum=12", reason);
    ASSERT_TRUE(form) << reason;
    EXPECT_EQ(form->fields, (Fields{{"nick", "Sea Wolf"},
                                    {"note", "a&b=\xC3\xA9"},
                                    {"eq", "x=y"},
                                    {"empty", ""},
                                    {"requestNum", "12"}}));
    EXPECT_EQ(form->requestNum, 12);
    ASSERT_NE(form->Find("empty"), nullptr);
    EXPECT_EQ(form->Find("absent"), nullptr);
    EXPECT_FALSE(gameserver::ReadSignedForm("requestNum=99999999999999999999", reason)) << "out of range";
    std::optional<gameserver::SignedForm> list =
        gameserver::ReadSignedForm("events%5B%5D=a&events%5B%5D=b&requestNum=3", reason);
    ASSERT_TRUE(list) << reason;
    EXPECT_EQ(list->fields.size(), 3u) << "a list's fields repeat";
    EXPECT_FALSE(gameserver::ReadSignedForm("%5B%5D=a&%5B%5D=b&requestNum=3", reason))
        << "a list needs a name";

    const std::string body = "device=a&requestNum=1";
    EXPECT_TRUE(gameserver::SignatureMatches(key, body, Sign(body)));
    EXPECT_FALSE(gameserver::SignatureMatches(key, body + " ", Sign(body)));
    EXPECT_FALSE(gameserver::SignatureMatches(key, body, ""));
}

TEST_F(GameServerTest, BodiesPastTheLimitAreRefusedAsSoonAsTheyPassIt) {
    constexpr std::size_t limit = 4 * 1024 * 1024;
    const std::string head = "POST /player/save HTTP/1.1\r\nHost: test\r\n";
    auto chunked = [&](std::size_t size, bool ended) {
        std::string request = head + "Transfer-Encoding: chunked\r\n\r\n";
        const std::string piece(64 * 1024, 'x');
        for (std::size_t sent = 0; sent < size;) {
            const std::size_t length = std::min(piece.size(), size - sent);
            char header[32];
            std::snprintf(header, sizeof header, "%zx\r\n", length);
            request += header + piece.substr(0, length) + "\r\n";
            sent += length;
        }
        return ended ? request + "0\r\n\r\n" : request;
    };
    struct Case {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        {"chunked up to the limit", chunked(limit, true), 200},
        {"chunked past the limit, the rest never sent", chunked(limit + 1, false), 413},
        {"a length past the limit, the body never sent", head + "Content-Length: 4194305\r\n\r\n", 413},
        {"a length that is no number", head + "Content-Length: 12x\r\n\r\n", 400},
        {"a body on a GET",
         "GET /translations/1/client.en.json HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server->Port());
        ASSERT_TRUE(connection.Connected());
        ASSERT_TRUE(connection.Send(c.request));
        EXPECT_EQ(connection.Status(milliseconds(2'000)), c.status)
            << "answered before the connection's read timeout";
    }
    EXPECT_TRUE(logLines.Contains("refused /player/save: a body of more than 4194304 bytes"));
    EXPECT_EQ(Post("/options/load", {{"device", "d1"}}).json["status"], 1);
}

TEST_F(GameServerTest, SlowPeersCannotKeepAnHonestClientWaiting) {
    // Peers of their own addresses, each with more connections than one peer is served, all trickling a
    // body that never ends.
    const char* peers[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
    constexpr int perPeer = 12;
    const int served = gameserver::ConnectionLimits{}.connectionsPerPeer;
    std::vector<std::vector<RawConnection>> slow(std::size(peers));
    for (std::size_t peer = 0; peer < std::size(peers); ++peer) {
        for (int i = 0; i < perPeer; ++i) {
            RawConnection& connection = slow[peer].emplace_back(server->Port(), peers[peer]);
            ASSERT_TRUE(connection.Connected()) << peers[peer];
            connection.Send("POST /player/save HTTP/1.1\r\nHost: test\r\nContent-Length: 1000\r\n\r\ndata=");
        }
    }

    clientTimeout = milliseconds(2'000);
    EXPECT_EQ(Post("/options/load", {{"device", "d1"}}).json["status"], 1) << "served at once";
    const auto until = std::chrono::steady_clock::now() + milliseconds(500);
    for (std::size_t peer = 0; peer < std::size(peers); ++peer) {
        SCOPED_TRACE(peers[peer]);
        int busy = 0;
        for (RawConnection& connection : slow[peer]) {
            const auto left =
                std::chrono::duration_cast<milliseconds>(until - std::chrono::steady_clock::now());
            const std::string answer =
                connection.ReadUntilClosed(std::max(left, milliseconds(0))).value_or("");
            busy += answer.starts_with("HTTP/1.1 503 ") &&
                    answer.find("\r\nRetry-After: 1\r\n") != std::string::npos;
        }
        EXPECT_EQ(busy, perPeer - served) << "a peer's connections past its share are told to come back";
    }

    const auto stopping = std::chrono::steady_clock::now();
    server.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(2))
        << "a stop ends the connections it serves";
}

// A busy answer waits a moment for the rest of the request it leaves unread; a crowd of one address that
// never sends nor closes must not hold the workers that other addresses are served by.
TEST_F(GameServerTest, AnAddressToldToComeBackHoldsNoMoreWorkersThanItsShare) {
    gameserver::ConnectionLimits limits;
    limits.workers = 8;
    limits.connectionsPerPeer = 2;
    StartServer(limits);
    std::vector<RawConnection> crowd;
    for (int i = 0; i < 80; ++i) {
        RawConnection& connection = crowd.emplace_back(server->Port(), "127.0.0.2");
        ASSERT_TRUE(connection.Connected());
        if (i < limits.connectionsPerPeer)
            connection.Send("POST /player/save HTTP/1.1\r\nHost: test\r\nContent-Length: 1000\r\n\r\ndata=");
    }
    clientTimeout = milliseconds(1'000);
    EXPECT_EQ(Post("/options/load", {{"device", "d1"}}).json["status"], 1) << "served at once";
}

TEST_F(GameServerTest, EachKindOfSlowPeerLetsGoOfTheOneWorkerInTime) {
    gameserver::ConnectionLimits limits;
    limits.readTimeout = milliseconds(200);
    limits.writeTimeout = milliseconds(200);
    limits.workers = 1;
    const std::string head = "POST /player/save HTTP/1.1\r\nHost: test\r\nContent-Length: 1000\r\n\r\n";
    const std::string unread = "GET /translations/1/client.en.json HTTP/1.1\r\nHost: test\r\n\r\n";
    std::filesystem::create_directories(folder.path() / "translations" / "1");
    std::ofstream(folder.path() / "translations" / "1" / "client.en.json") << std::string(6 << 20, 'x');
    struct Case {
        const char* name;
        std::string first;
        // Sent a byte each 50 ms, so that no read waits as long as the read timeout.
        std::string trickled;
        milliseconds connectionTime;
        // A reply larger than the socket buffers, for a peer that reads nothing.
        bool largeReply;
    } cases[] = {
        {"silent after connecting", "", "", milliseconds(30'000), false},
        {"stopping in the headers", "POST /player/save HTTP/1.1\r\nHost:", "", milliseconds(30'000), false},
        {"trickling the headers", "", std::string(4'000, 'x'), milliseconds(600), false},
        {"trickling the body", head, std::string(1'000, 'x'), milliseconds(600), false},
        {"never reading a large reply", unread, "", milliseconds(30'000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        limits.connectionTime = c.connectionTime;
        StartServer(limits);
        RawConnection slow(server->Port(), "127.0.0.1", c.largeReply ? 4'096 : 0);
        ASSERT_TRUE(slow.Connected());
        slow.Send(c.first);
        std::atomic<bool> done{false};
        std::thread trickle([&] {
            for (char byte : c.trickled) {
                if (done || !slow.Send(std::string(1, byte)))
                    return;
                std::this_thread::sleep_for(milliseconds(50));
            }
        });
        clientTimeout = milliseconds(3'000);
        EXPECT_EQ(Post("/options/load", {{"device", "d2"}}).json["status"], 1) << "served after the slow one";
        done = true;
        trickle.join();
        std::optional<std::size_t> received = slow.BytesUntilClosed(milliseconds(1'000));
        ASSERT_TRUE(received) << "the slow connection was ended";
        if (c.largeReply) {
            EXPECT_LT(*received, std::size_t{6 << 20}) << "the reply was cut off, not waited for";
        }
    }
}

TEST_F(GameServerTest, SaveAnswersTheServerProfileToAStaleCopyAndTakesACurrentOne) {
    const Json defaults = ClientDocument(0, 5000, 0);
    ASSERT_EQ(defaults.size(), 28U);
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

    const Json played = ClientDocument(0, 5000, 3);
    Reply taken = Post("/player/save", Save("dev-a", played, clientNow + 60, clientNow));
    EXPECT_EQ(taken.json, Json::parse(R"({"status":1})")) << taken.body;

    Reply stale = Post("/player/save", Save("dev-a", defaults, clientNow + 90, clientNow));
    ASSERT_TRUE(stale.json.contains("profile")) << stale.body;
    EXPECT_EQ(stale.json["profile"]["timestamp"], clientNow + 60);
    EXPECT_EQ(stale.json["profile"]["data"]["LaunchesCount"], 3);
    for (const char* kept : {"NickName", "Tanks", "CurrentTank", "Experience", "EULA"})
        EXPECT_TRUE(stale.json["profile"]["data"].contains(kept))
            << kept << ": the document is laid over the profile";
    for (const auto& [key, value] : played.items())
        EXPECT_EQ(stale.json["profile"]["data"][key], value) << key;

    StartServer();
    Reply afterRestart = Post("/player/save", Save("dev-a", defaults, clientNow + 120, 0));
    EXPECT_EQ(afterRestart.json["profile"]["data"]["LaunchesCount"], 3) << "players are kept across runs";
    EXPECT_EQ(afterRestart.json["profile"]["playerId"], 1);
    Reply other = Post("/player/save", Save("dev-b", defaults, clientNow, 0));
    EXPECT_EQ(other.json["profile"]["playerId"], 2) << "one player per device";
}

TEST_F(GameServerTest, ReportsToTheLogAreTakenInTheirOrderAndBounded) {
    Reply taken = Post("/player/log", {{"location", "profile"},
                                       {"action", "savingFailed"},
                                       {"timestamp", "1668464000.25"},
                                       {"clientData", ClientDocument(1, 2, 3).dump()},
                                       {"response", std::string(20'000, 'r')},
                                       {"error", "HTTP/1.1 502 Bad Gateway"},
                                       {"application", "com.deepreign.game"},
                                       {"device", "dev-a"}});
    EXPECT_EQ(taken.json, Json::parse(R"({"status":1})")) << taken.body;
    EXPECT_TRUE(Signed(taken));
    std::vector<gameserver::PlayerReport> reports = server->Reports();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].location, "profile");
    EXPECT_EQ(reports[0].action, "savingFailed");
    EXPECT_EQ(reports[0].timestamp, "1668464000.25");
    ASSERT_EQ(reports[0].query.size(), 3U) << "the common fields are not the report's";
    EXPECT_EQ(Json::parse(reports[0].query[0].second).size(), 28U);
    EXPECT_EQ(reports[0].query[1].second.size(), gameserver::PlayerReport::valueKept);
    EXPECT_TRUE(logLines.Contains("log from player 1: profile savingFailed with 3 pairs"));

    Fields tooMany{{"location", "Exception"}, {"action", "GameData.ReceiveServerData"}, {"timestamp", "5"}};
    for (int i = 0; i < 33; ++i)
        tooMany.emplace_back("pair" + std::to_string(i), "v");
    const struct {
        const char* name;
        Fields fields;
    } refused[] = {
        {"no location first", {{"action", "a"}, {"location", "l"}, {"timestamp", "5"}}},
        {"no timestamp", {{"location", "l"}, {"action", "a"}}},
        {"a timestamp that is no number", {{"location", "l"}, {"action", "a"}, {"timestamp", "soon"}}},
        {"a location that is no word", {{"location", "two words"}, {"action", "a"}, {"timestamp", "5"}}},
        {"an action too long", {{"location", "l"}, {"action", std::string(65, 'a')}, {"timestamp", "5"}}},
        {"more than 32 pairs", tooMany},
    };
    for (const auto& c : refused) {
        Fields fields = c.fields;
        fields.emplace_back("device", "dev-a");
        EXPECT_EQ(Post("/player/log", fields).json, refusedParameters) << c.name;
    }
    EXPECT_EQ(server->Reports().size(), 1U);

    for (int i = 0; i < 120; ++i)
        Post("/player/log", {{"location", "l"},
                             {"action", "n" + std::to_string(i)},
                             {"timestamp", "1"},
                             {"device", "dev-a"}});
    reports = server->Reports();
    ASSERT_EQ(reports.size(), 100U);
    EXPECT_EQ(reports.front().action, "n20");
    EXPECT_EQ(reports.back().action, "n119");
}

TEST_F(GameServerTest, AProfileOfManyKilobytesIsTakenAndNotKeptWholeAsAReceivedRequest) {
    const Json large{{"OverallBattleStatisticsJson", std::string(64 * 1024, 'x')}};
    Reply first = Post("/player/save", Save("dev-a", large, clientNow, 0));
    ASSERT_EQ(first.json["status"], 1) << first.status << " " << first.body.substr(0, 200);
    EXPECT_EQ(server->Received().back().body.size(), gameserver::ReceivedRequest::bodyKept);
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
        EXPECT_EQ(reply.json, refusedParameters) << reply.status << " " << reply.body;
        EXPECT_TRUE(Signed(reply));
    }
}

TEST_F(GameServerTest, AnUnreadableStoreStopsTheStartAndIsLeftAsItIs) {
    server.reset();
    std::filesystem::create_directories(folder.path() / "data");
    const auto file = folder.path() / "data" / GameServer::profilesFileName;
    // Nested past what the parser's stack holds: read naively, it would crash the server at start.
    const std::string deep = "{\"devices\": " + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    for (const std::string& text : {std::string("{\"devices\": 3}"), deep}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        GameServer broken(Options());
        std::string error;
        EXPECT_FALSE(broken.Start(error));
        EXPECT_NE(error.find(GameServer::profilesFileName), std::string::npos) << error;
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    }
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
    EXPECT_TRUE(Signed(reply));
}

TEST_F(GameServerTest, TheRoomRegionIsToldUnsignedToAPlainGet) {
    auto get = [](const GameServer& answering) {
        httplib::Client client("127.0.0.1", answering.Port());
        client.set_read_timeout(5, 0);
        return client.Get("/options/photon");
    };
    auto reply = get(*server);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"region":"eu"})");
    EXPECT_FALSE(reply->has_header("X-SIGNATURE"));

    gameserver::ServerOptions options = Options();
    options.dataDir = folder.path() / "asia";
    options.roomRegion = "asia";
    GameServer asia(std::move(options));
    std::string error;
    ASSERT_TRUE(asia.Start(error)) << error;
    reply = get(asia);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, R"({"region":"asia"})");
    EXPECT_EQ(Post("/options/photon", {{"device", "d1"}}).status, 404) << "only a GET is answered";
}

TEST_F(GameServerTest, ControlCharactersInPathsReachTheLogEscaped) {
    PostBody("/x%1B[2J%07%7F%C3%09\\", "device=a&requestNum=1", std::nullopt);
    const std::vector<std::string> lines = logLines.All();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        for (char c : line)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
    }
    EXPECT_EQ(lines[1],
              "refused /x\\x1b[2J\\x07\\x7f\\xc3\\x09\\\\: the request signature is missing or does not "
              "match its body");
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
    engine::testing::TempFolder folder{"gameserver-command-line"};
    const std::string content = (folder.path() / "c").string();
    const std::string bundles = (folder.path() / "b").string();
    std::filesystem::create_directories(content);
    std::filesystem::create_directories(bundles);
    folder.Write("file", "not a folder");
    const std::string file = (folder.path() / "file").string();
    gameserver::CommandLine line;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_FALSE(gameserver::ParseCommandLine(
        {"--data", "/tmp/d", "--port", "0", "--content", content, "--bundles", bundles, "--fault", "503",
         "--fault-count", "2", "--clock-ahead", "172800", "--social-server", "http://127.0.0.1:8090"},
        line, out, err))
        << err.str();
    EXPECT_EQ(line.options.clockAhead, 172'800);
    EXPECT_EQ(line.options.socialServer, "http://127.0.0.1:8090");
    gameserver::CommandLine plain;
    ASSERT_FALSE(gameserver::ParseCommandLine({"--data", "/tmp/d"}, plain, out, err));
    EXPECT_EQ(plain.options.clockAhead, 0) << "the system's clock unless a test asks";
    EXPECT_EQ(line.options.dataDir, "/tmp/d");
    EXPECT_EQ(line.options.bundlesDir, bundles);
    EXPECT_EQ(line.options.optionsFile, std::filesystem::path(content) / "server" / "options.json");
    EXPECT_EQ(line.options.host, "127.0.0.1");
    for (const char* host : {"::1", "0.0.0.0", "localhost"}) {
        gameserver::CommandLine hosted;
        EXPECT_FALSE(gameserver::ParseCommandLine({"--data", "/tmp/d", "--host", host}, hosted, out, err))
            << host;
        EXPECT_EQ(hosted.options.host, host);
    }
    ASSERT_TRUE(line.fault);
    EXPECT_EQ(line.fault->kind, Fault::Kind::Unavailable);
    EXPECT_EQ(line.fault->times, 2);

    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{}, "--data is required"},
        {{"--data"}, "--data"},
        {{"--data", ""}, "--data takes a folder"},
        {{"--data", "d", "--port", "70000"}, "--port takes a number from 0 to 65535, not '70000'"},
        {{"--data", "d", "--port", "-1"}, "--port takes a number"},
        {{"--data", "d", "--host", ""}, "--host takes an IPv4 or IPv6 address or localhost, not ''"},
        {{"--data", "d", "--host", "999.1.1.1"}, "--host takes an IPv4 or IPv6 address"},
        {{"--data", "d", "--fault", "boom"}, "--fault takes a fault KIND"},
        {{"--data", "d", "--fault-count", "2"}, "--fault"},
        {{"--data", "d", "--fault", "cut", "--fault-count", "0"}, "--fault-count takes a positive number"},
        {{"--data", "d", "--secret", "x"}, "--secret"},
        {{"--data", "d", "stray"}, "stray"},
        {{"--data", "d", "--clock-ahead", "-1"},
         "--clock-ahead takes a number of seconds from 0 to 316224000, not '-1'"},
        {{"--data", "d", "--clock-ahead", "316224001"}, "--clock-ahead takes a number of seconds"},
        {{"--data", "d", "--clock-ahead", "1d"}, "--clock-ahead takes a number of seconds"},
        {{"--data", "d", "--clock-ahead", ""}, "--clock-ahead takes a number of seconds"},
        {{"--data", "d", "--content", content + "/missing"}, "--content takes a folder that exists"},
        {{"--data", "d", "--content", file}, "--content takes a folder that exists, not '" + file + "'"},
        {{"--data", "d", "--bundles", file}, "--bundles takes a folder that exists"},
        {{"--data", "d", "--bundles", bundles + "/missing"}, "--bundles takes a folder that exists"},
        {{"--data", "d", "--social-server", "127.0.0.1:8090"}, "--social-server takes an http:// address"},
        {{"--data", "d", "--social-server", "http:///avatars"}, "--social-server takes an http:// address"},
        {{"--data", "d", "--social-server", "http://social host"},
         "--social-server takes an http:// address"},
    };
    for (const auto& c : cases) {
        gameserver::CommandLine refused;
        std::ostringstream refusedOut;
        std::ostringstream refusedErr;
        EXPECT_EQ(gameserver::ParseCommandLine(c.args, refused, refusedOut, refusedErr), 2)
            << testing::PrintToString(c.args);
        const std::string text = refusedErr.str();
        EXPECT_TRUE(text.starts_with("gameserver: ")) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(refusedOut.str(), "");
    }

    for (const char* asked : {"--help", "--version"}) {
        gameserver::CommandLine shown;
        std::ostringstream shownOut;
        std::ostringstream shownErr;
        EXPECT_EQ(gameserver::ParseCommandLine({asked}, shown, shownOut, shownErr), 0) << asked;
        EXPECT_EQ(shownErr.str(), "");
        EXPECT_NE(
            shownOut.str().find(asked == std::string("--help") ? "--auth-key-file PATH" : "gameserver "),
            std::string::npos)
            << shownOut.str();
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

        const std::string body = Encode({{"device", "d1"}, {"requestNum", "1"}});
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

TEST_F(GameServerTest, ANicknameChangeIsFreeFirstThenCostsTheOptionsPriceAndBadNamesAreRefused) {
    std::ofstream(folder.path() / "options.json")
        << R"({"GameData": {"changeNickPrice": {"currency": "Gold", "value": "10"}}})";
    StartWith(Json{{"Gold", 15}});
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"NickEntered", false}}, clientNow, clientNow)).json,
              Json::parse(R"({"status":1})"));
    struct Case {
        const char* nick;
        Json expected;
    };
    const std::string fifteen = "Адмирал_Нельсон";
    for (
        const Case& c : {
            Case{"", Json::parse(R"({"status":0,"error":1001})")},
            Case{"tab\there", Json::parse(R"({"status":0,"error":1001})")},
            Case{"\xC3", Json::parse(R"({"status":0,"error":1001})")},
            Case{fifteen.c_str(), Json::parse(R"({"status":0,"error":1001})")},
            Case{"Drake",
                 Json::parse(R"({"status":1,"profileChanges":{"NickName":"Drake","NickEntered":true}})")},
            Case{
                "Адмирал_Нельсо",
                Json::parse(
                    R"({"status":1,"profileChanges":{"NickName":"Адмирал_Нельсо","NickEntered":true,"Gold":5}})")},
            Case{"Nelson", Json::parse(R"({"status":0,"error":3000})")},
        }) {
        Reply reply = Post("/player/changeNickName", {{"nick", c.nick}, {"device", "dev-a"}});
        EXPECT_EQ(reply.json, c.expected) << c.nick;
        EXPECT_TRUE(Signed(reply));
    }
    const Json stored = StoredDevices()["dev-a"]["data"];
    EXPECT_EQ(stored["NickName"], "Адмирал_Нельсо");
    EXPECT_EQ(stored["Gold"], 5);
    EXPECT_TRUE(logLines.Contains(
        "refused /player/changeNickName: the nickname is empty, too long or not plain text"));
}

TEST_F(GameServerTest, AcceptingTheLicenceIsKeptWithTheProfileAndAnsweredAsAProfileChange) {
    Reply fresh = Post("/player/save", Save("dev-a", Json{{"Gold", 0}}, clientNow, 0));
    ASSERT_EQ(fresh.json["status"], 1) << fresh.body;
    EXPECT_EQ(fresh.json["profile"]["data"]["EULA"], false) << "a new player has not accepted it";

    Reply accepted = Post("/player/eula/accept", {{"device", "dev-a"}});
    EXPECT_EQ(accepted.json, Json::parse(R"({"status":1,"profileChanges":{"EULA":true}})")) << accepted.body;
    EXPECT_TRUE(Signed(accepted));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["EULA"], true);
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Tanks"], fresh.json["profile"]["data"]["Tanks"])
        << "the rest of the profile stays";
}

// Support keeps each message once and the installation's conversion only the first time; what it refuses
// leaves both tables as they were.
TEST_F(GameServerTest, SupportKeepsFeedbackOncePerRequestAndTheConversionOnlyTheFirstTime) {
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"Gold", 0}}, clientNow, 0)).json["status"], 1);
    const auto feedback = [this](const std::string& message, const std::string& email) {
        return Post("/player/feedback", {{"device", "dev-a"}, {"message", message}, {"email", email}}).json;
    };
    EXPECT_EQ(feedback("The rudder sticks", "me@").value("status", 0), 1);
    struct Case {
        std::string message, email;
        int code;
    };
    for (const Case& c : {Case{"", "me@x", 1004}, Case{std::string(301, 'm'), "me@x", 1004},
                          Case{"two\nlines", "me@x", 1004}, Case{"fine", "no at sign", 1000},
                          Case{"fine", std::string(320, 'e') + "@", 1000}}) {
        const Json refused = feedback(c.message, c.email);
        EXPECT_EQ(refused.value("status", 1), 0) << c.message.substr(0, 12) << " / " << c.email.substr(0, 12);
        EXPECT_EQ(refused.value("error", 0), c.code) << refused.dump();
    }
    EXPECT_EQ(feedback(std::string(300, 'm'), std::string(319, 'e') + "@").value("status", 0), 1);

    const auto conversion = [this](const std::string& data) {
        return Post("/appsflyer/conversion", {{"device", "dev-a"}, {"conversionData", data}}).json;
    };
    EXPECT_EQ(conversion(std::string(gameserver::SupportDesk::maxConversionBytes + 1, 'c')).value("status", 1), 0);
    EXPECT_EQ(conversion(R"({"af_status":"Organic"})").value("status", 0), 1);
    EXPECT_EQ(conversion(R"({"af_status":"Non-organic"})").value("status", 0), 1) << "a repeat is no fault";

    gameserver::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(StoreFile(), std::size_t{1} << 30, error)) << error;
    std::vector<gameserver::Database::Row> rows;
    ASSERT_TRUE(database.Run("SELECT message FROM feedback WHERE device = 'dev-a' ORDER BY id", {}, &rows, error));
    ASSERT_EQ(rows.size(), 2U);
    std::vector<gameserver::Database::Row> conversions;
    ASSERT_TRUE(database.Run("SELECT data FROM conversions", {}, &conversions, error));
    ASSERT_EQ(conversions.size(), 1U);
    EXPECT_EQ(std::get<std::string>(conversions[0][0]), R"({"af_status":"Organic"})");
}

// A player who keeps the given name is not asked for one again on the next start.
TEST_F(GameServerTest, KeepingTheGivenNameIsKeptWithTheProfileAndAnsweredAsAProfileChange) {
    StartWith(Json{{"NickEntered", false}, {"NickRejected", false}});
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"Gold", 0}}, clientNow, 0)).json["status"], 1);
    Reply kept = Post("/player/rejectNickName", {{"device", "dev-a"}});
    EXPECT_EQ(kept.json, Json::parse(R"({"status":1,"profileChanges":{"NickRejected":true}})")) << kept.body;
    EXPECT_TRUE(Signed(kept));
    const Json stored = StoredDevices()["dev-a"]["data"];
    EXPECT_EQ(stored["NickRejected"], true);
    EXPECT_EQ(stored["NickEntered"], false) << "the name itself is still not entered";
}

// A pressed notice button takes that notice out of the profile; a press of no notice of the profile changes
// nothing.
TEST_F(GameServerTest, ANoticeButtonPressTakesTheNoticeOutOfTheProfileAndRefusesOthers) {
    StartWith(Json{{"Notifications", Json::parse(R"([{"id": 5, "header": "A"}, {"id": 6, "header": "B"}])")}});
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"Gold", 0}}, clientNow, 0)).json["status"], 1);
    const Json before = StoredDevices()["dev-a"]["data"];
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"9", "OK"}, {"5", "Delete"}, {"5", ""}, {"five", "OK"}, {"-5", "OK"}, {"99999999999", "OK"}};
    for (const auto& [id, button] : refused) {
        const Reply reply =
            Post("/player/notification/callback", {{"device", "dev-a"}, {"id", id}, {"button", button}});
        EXPECT_NE(reply.json.value("status", 0), 1) << id << " " << button << ": " << reply.body;
    }
    EXPECT_EQ(StoredDevices()["dev-a"]["data"], before) << "a refusal leaves the profile whole";
    const Reply pressed =
        Post("/player/notification/callback", {{"device", "dev-a"}, {"id", "5"}, {"button", "Action"}});
    EXPECT_EQ(pressed.json, Json::parse(R"({"status":1})")) << pressed.body;
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Notifications"], Json::parse(R"([{"id": 6, "header": "B"}])"));
    EXPECT_NE(Post("/player/notification/callback", {{"device", "dev-a"}, {"id", "5"}, {"button", "OK"}})
                  .json.value("status", 0),
              1)
        << "a notice is answered once";
}

TEST_F(GameServerTest, AnAddressRegistersOnceAndLogsInWithTheMailedPasswordOnly) {
    for (const char* email :
         {"", "no-at.example.org", "@example.org", "a@b@example.org", "sea wolf@example.org",
          "wolf@localhost", "wolf@.org", "wolf@example.", "wolf\x01@example.org"}) {
        EXPECT_EQ(Post("/player/registration/register", {{"email", email}, {"device", "dev-a"}}).json,
                  refusedParameters)
            << email;
        EXPECT_FALSE(server->MailedPassword(email));
    }
    const Reply registered =
        Post("/player/registration/register", {{"email", "wolf@example.org"}, {"device", "dev-a"}});
    EXPECT_EQ(registered.json, Json::parse(R"({"status":1})"));
    EXPECT_TRUE(Signed(registered));
    EXPECT_EQ(
        Post("/player/registration/register", {{"email", "wolf@example.org"}, {"device", "dev-b"}}).json,
        refusedParameters);
    const std::optional<std::string> password = server->MailedPassword("wolf@example.org");
    ASSERT_TRUE(password);

    struct Case {
        const char* email;
        std::string password;
    };
    for (const Case& c : {Case{"wolf@example.org", ""}, Case{"wolf@example.org", *password + "x"},
                          Case{"fox@example.org", *password}})
        EXPECT_EQ(
            Post("/player/login", {{"email", c.email}, {"password", c.password}, {"device", "dev-b"}}).json,
            refusedParameters)
            << c.email;
    const Json loggedIn =
        Post("/player/login", {{"email", "wolf@example.org"}, {"password", *password}, {"device", "dev-b"}})
            .json;
    EXPECT_EQ(loggedIn.value("device", ""), "dev-a") << "the client goes on as the registered player";
    EXPECT_EQ(loggedIn["profile"], StoredDevices()["dev-a"]) << "with the registered player's profile";
    EXPECT_FALSE(logLines.Contains(*password));
}

TEST_F(GameServerTest, RatingPaysOnceAndAnInviteRewardIsTakenOnceUpToTheTanksCapacity) {
    std::ofstream(folder.path() / "options.json")
        << R"({"GameData": {"fuelForInvite": 4, "rateGame": {"enabled": true, "price": {"currency": "Silver", "value": 500}}}})";
    StartWith(Json{{"Silver", 100}, {"Fuel", 8.0}});
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"LaunchesCount", 1}}, clientNow, clientNow)).json,
              Json::parse(R"({"status":1})"));
    const Json before = StoredDevices()["dev-a"];
    EXPECT_EQ(Post("/shop/fuelForInvite", {{"device", "dev-a"}}).json, refusedParameters);
    EXPECT_TRUE(logLines.Contains("refused /shop/fuelForInvite: the player has no invite reward to take"));
    EXPECT_EQ(Post("/player/rateGameCancel", {{"device", "dev-a"}}).json, Json::parse(R"({"status":1})"));
    EXPECT_EQ(StoredDevices()["dev-a"], before) << "a refusal and the plain answers change nothing stored";

    EXPECT_EQ(Post("/player/rateGame", {{"device", "dev-a"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{"Silver":600}})"));
    EXPECT_EQ(Post("/player/rateGame", {{"device", "dev-a"}}).json, Json::parse(R"({"status":1})"));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Silver"], 600);

    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"IsFuelForInviteAvailable", true}}, clientNow + 1,
                                        StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>()))
                  .json,
              Json::parse(R"({"status":1})"));
    EXPECT_EQ(Post("/shop/fuelForInvite", {{"device", "dev-a"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{"Fuel":10.0,"IsFuelForInviteAvailable":false}})"));
    EXPECT_EQ(Post("/shop/fuelForInvite", {{"device", "dev-a"}}).json, refusedParameters);
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Fuel"], 10.0);
}

// Each social action earns the bonus once; the server keeps the mark, so a save that drops the action from
// the profile's list does not earn it again, and only the client's action names are taken.
TEST_F(GameServerTest, EachSocialActionIsPaidOnceWhateverTheProfileSays) {
    std::ofstream(folder.path() / "options.json")
        << R"({"GameData": {"bonusForSocialActivity": {"enabled": true, "price": {"currency": "Gold", "value": 50}}}})";
    StartWith(Json{{"Gold", 10}});
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"LaunchesCount", 1}}, clientNow, clientNow)).json,
              Json::parse(R"({"status":1})"));
    for (const char* action : {"", "Joined", "joined ", "likedPage"})
        EXPECT_EQ(Post("/player/socialActivity", {{"device", "dev-a"}, {"action", action}}).json,
                  refusedParameters)
            << action;
    EXPECT_TRUE(logLines.Contains("refused /player/socialActivity: no such action"));
    EXPECT_EQ(Post("/player/socialActivity", {{"device", "dev-a"}, {"action", "joined"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{"Gold":60}})"));
    EXPECT_EQ(Post("/player/socialActivity", {{"device", "dev-a"}, {"action", "joined"}}).json,
              Json::parse(R"({"status":1})"));
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"SocialActivity", Json::array()}}, clientNow + 1,
                                        StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>()))
                  .json,
              Json::parse(R"({"status":1})"));
    EXPECT_EQ(Post("/player/socialActivity", {{"device", "dev-a"}, {"action", "joined"}}).json,
              Json::parse(R"({"status":1})"));
    EXPECT_EQ(Post("/player/socialActivity", {{"device", "dev-a"}, {"action", "shared"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{"Gold":110}})"));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Gold"], 110);
}

TEST_F(GameServerTest, AGameOfferPaysOnceAfterItsClickAndPathsOfNoPlainIdAreNotServed) {
    std::ofstream(folder.path() / "options.json") << R"({"HalvoOffer": {"games": {
        "novaridge": {"enabled": true, "price": {"currency": "Gold", "value": 20}}}}})";
    StartWith(Json{{"Gold", 5}});
    ASSERT_EQ(Post("/player/save", Save("dev-a", Json{{"LaunchesCount", 1}}, clientNow, clientNow)).json,
              Json::parse(R"({"status":1})"));
    const Json before = StoredDevices()["dev-a"];
    EXPECT_EQ(Post("/halvo/offers/install/novaridge", {{"device", "dev-a"}}).json, refusedParameters);
    EXPECT_EQ(Post("/halvo/offers/click/rotorquarrel", {{"device", "dev-a"}}).json, refusedParameters);
    const std::string unserved[] = {"/halvo/offers/click/", "/halvo/offers/click/" + std::string(65, 'a'),
                                    "/halvo/offers/click/novaridge/install"};
    for (const std::string& path : unserved)
        EXPECT_EQ(Post(path, {{"device", "dev-a"}}).status, 404) << path;
    EXPECT_EQ(StoredDevices()["dev-a"], before) << "refusals store nothing";

    EXPECT_EQ(
        Post("/halvo/offers/click/novaridge", {{"device", "dev-a"}}).json,
        Json::parse(R"({"status":1,"profileChanges":{"HalvoOffers":{"novaridge":{"status":"Clicked"}}}})"));
    EXPECT_EQ(Post("/halvo/offers/install/novaridge", {{"device", "dev-a"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{"HalvoOffers":{"novaridge":{"status":"Installed"}},
                              "Gold":25}})"));
    EXPECT_EQ(Post("/halvo/offers/install/novaridge", {{"device", "dev-a"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{}})"));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Gold"], 25);

    // A save that sets the installed offer back to clicked is corrected and earns no second award.
    const Json reset{{"HalvoOffers", {{"novaridge", {{"status", "Clicked"}}}}}};
    EXPECT_EQ(
        Post("/player/save",
             Save("dev-a", reset, clientNow + 1, StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>()))
            .json,
        Json::parse(R"({"status":1,"profileChanges":{"HalvoOffers":{"novaridge":{"status":"Installed"}}}})"));
    EXPECT_EQ(Post("/halvo/offers/install/novaridge", {{"device", "dev-a"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{}})"));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Gold"], 25);
}

TEST_F(GameServerTest, AccountsAndPaidRatingsAreKeptAcrossARestart) {
    std::ofstream(folder.path() / "options.json")
        << R"({"GameData": {"rateGame": {"enabled": true, "price": {"currency": "Gold", "value": 7}}}})";
    StartServer();
    ASSERT_EQ(
        Post("/player/registration/register", {{"email", "wolf@example.org"}, {"device", "dev-a"}}).json,
        Json::parse(R"({"status":1})"));
    const std::optional<std::string> password = server->MailedPassword("wolf@example.org");
    ASSERT_TRUE(password);
    ASSERT_EQ(Post("/player/rateGame", {{"device", "dev-a"}}).json,
              Json::parse(R"({"status":1,"profileChanges":{"Gold":7}})"));

    StartServer();
    for (const std::string& file : {StoreFile().string(), StoreFile().string() + "-wal"}) {
        std::ifstream stored(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}).find(*password), std::string::npos)
            << "only the password's hash is stored in " << file;
    }
    EXPECT_EQ(
        Post("/player/login", {{"email", "wolf@example.org"}, {"password", *password}, {"device", "dev-b"}})
            .json.value("device", ""),
        "dev-a");
    EXPECT_EQ(
        Post("/player/registration/register", {{"email", "wolf@example.org"}, {"device", "dev-b"}}).json,
        refusedParameters)
        << "the address stays taken";
    EXPECT_EQ(Post("/player/rateGame", {{"device", "dev-a"}}).json, Json::parse(R"({"status":1})"))
        << "the award is not paid again";
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Gold"], 7);
}

TEST_F(GameServerTest, ABadAccountStoreStopsTheStartAndLeavesEveryStoredFileAsItIs) {
    ASSERT_EQ(
        Post("/player/registration/register", {{"email", "wolf@example.org"}, {"device", "dev-a"}}).json,
        Json::parse(R"({"status":1})"));
    server.reset();
    const auto accountsFile = folder.path() / "data" / GameServer::accountsFileName;
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string profiles = read(StoreFile());
    ASSERT_FALSE(profiles.empty());
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    struct Case {
        const char* name;
        std::string text;
    };
    for (const Case& c : {
             Case{"not JSON", "{\"accounts\": {"},
             Case{"not an object", "[]"},
             Case{"no rated list", R"({"accounts": {}})"},
             Case{"accounts not an object", R"({"accounts": [], "rated": []})"},
             Case{"an account without a password",
                  R"({"accounts": {"a@b.org": {"device": "d"}}, "rated": []})"},
             Case{"a password not a string",
                  R"({"accounts": {"a@b.org": {"device": "d", "password": 5}}, "rated": []})"},
             Case{"a control in a device",
                  "{\"accounts\": {\"a@b.org\": {\"device\": \"d\\u0001\", \"password\": \"p\"}}, \"rated\": "
                  "[]}"},
             Case{"an overlong address",
                  "{\"accounts\": {\"" + std::string(300, 'a') +
                      "@b.org\": {\"device\": \"d\", \"password\": \"p\"}}, \"rated\": []}"},
             Case{"a rated device not a string", R"({"accounts": {}, "rated": [1]})"},
             Case{"nested too deep", R"({"accounts": {}, "rated": )" + deep + "}"},
         }) {
        SCOPED_TRACE(c.name);
        std::ofstream(accountsFile, std::ios::binary | std::ios::trunc) << c.text;
        GameServer broken(Options());
        std::string error;
        EXPECT_FALSE(broken.Start(error));
        EXPECT_NE(error.find(GameServer::accountsFileName), std::string::npos) << error;
        EXPECT_EQ(read(accountsFile), c.text);
        EXPECT_EQ(read(StoreFile()), profiles);
    }
}

TEST_F(GameServerTest, ModuleUpgradesAreStoredAndARefusalStoresNothing) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {
        "tanks": [{"id": 1, "cannonUpgrades": [{}, {}]}],
        "modules": [{"speedupPrices": [5], "inventionTime": [10],
                     "cannonInfo": {"priceRatio": 1.0, "prices": [3000, 9000]}}]}})";
    StartWith(Json{{"Silver", 5000}, {"Gold", 4}});
    const Json bought =
        Post("/shop/buyModule", {{"device", "dev-a"}, {"tankId", "1"}, {"module", "Cannon"}}).json;
    ASSERT_EQ(bought.value("status", 0), 1) << bought.dump();
    EXPECT_EQ(bought["profileChanges"]["Silver"], 2000);
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Tanks"]["1"]["moduleReadyTime"], clientNow + 600);

    const Json before = StoredDevices()["dev-a"];
    EXPECT_EQ(Post("/shop/deliverModule", {{"device", "dev-a"}, {"tankId", "1"}}).json.value("status", 1), 0)
        << "ten minutes left cost five gold";
    EXPECT_EQ(Post("/shop/buyModule", {{"device", "dev-a"}, {"tankId", "1"}, {"module", "Cannon"}})
                  .json.value("status", 1),
              0);
    EXPECT_EQ(StoredDevices()["dev-a"], before);
    EXPECT_TRUE(logLines.Contains("refused /shop/deliverModule: not enough gold"));
}

// A delivery that fell due while the client was elsewhere (in battle, where no shop raises the level) is
// settled and sent with whatever the client asks next, once; one still on its way is left running.
TEST_F(GameServerTest, ADueDeliveryIsSettledAndRidesOnTheNextAnswer) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {
        "tanks": [{"id": 1, "cannonUpgrades": [{}, {}, {}]}, {"id": 2, "armorUpgrades": [{}, {}]}],
        "modules": [{"speedupPrices": [5], "inventionTime": [10],
                     "cannonInfo": {"priceRatio": 1.0, "prices": [3000, 9000, 12000]}}]}})";
    StartWith(Json{{"Silver", 20000},
                   {"Tanks",
                    {{"1",
                      {{"awaitedModule", "Cannon"},
                       {"moduleReadyTime", clientNow - 5},
                       {"moduleLevels", {{"Cannon", 1}}}}},
                     {"2", {{"awaitedModule", "Armor"}, {"moduleReadyTime", clientNow + 600}}}}}});
    const Json first = Post("/player/eula/accept", {{"device", "dev-a"}}).json;
    ASSERT_EQ(first.value("status", 0), 1) << first.dump();
    const Json& tanks = first["profileChanges"]["Tanks"];
    EXPECT_EQ(tanks["1"]["moduleLevels"]["Cannon"], 2) << first.dump();
    EXPECT_EQ(tanks["1"]["awaitedModule"], "None");
    EXPECT_EQ(tanks["2"]["awaitedModule"], "Armor") << "not due yet";
    EXPECT_EQ(first["profileChanges"]["EULA"], true) << "the answer's own changes stay";
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Tanks"], tanks);

    const Json second = Post("/player/eula/accept", {{"device", "dev-a"}}).json;
    EXPECT_FALSE(second["profileChanges"].contains("Tanks")) << "settled once";
    const Json bought =
        Post("/shop/buyModule", {{"device", "dev-a"}, {"tankId", "1"}, {"module", "Cannon"}}).json;
    ASSERT_EQ(bought.value("status", 0), 1) << bought.dump();
    EXPECT_EQ(bought["profileChanges"]["Silver"], 8000) << "the third level's price";
}

namespace {

// Each watched video pays its screen's reward once: the battle just ended once more, the awaited module at
// once; a screen without a reward, a battle paid so before and a delivery already made pay nothing, and a
// save cannot turn the offers on.
TEST_F(GameServerTest, AWatchedVideoPaysItsScreensRewardOnceAndARefusalStoresNothing) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {
        "tanks": [{"id": 1, "cannonUpgrades": [{}, {}, {}]}],
        "modules": [{"speedupPrices": [5], "inventionTime": [10],
                     "cannonInfo": {"priceRatio": 1.0, "prices": [3000, 9000, 12000]}}]}})";
    StartWith(Json{{"Silver", 1000},
                   {"CurrentTank", 1},
                   {"Ads", {{"afterBattleScreen", {{"show", true}}}, {"deliveryScreen", {{"show", true},
                                                                                       {"timeToShow", 60}}}}},
                   {"Tanks",
                    {{"1",
                      {{"awaitedModule", "Cannon"},
                       {"moduleReadyTime", clientNow + 30},
                       {"moduleLevels", {{"Cannon", 1}}}}}}}});
    const auto watched = [&](const char* screen) {
        return Post("/ads/watching/finished", {{"device", "dev-a"}, {"screen", screen}}).json;
    };
    const auto stored = [&] { return StoredDevices()["dev-a"]["data"]; };
    const auto refusedWhole = [&](const char* screen, const char* why) {
        const Json before = stored();
        EXPECT_EQ(watched(screen), refusedParameters) << why;
        EXPECT_EQ(stored(), before) << why;
    };
    const auto battle = [&](bool end) {
        const Json start = Post("/battle/start", {{"timestamp", "1"}, {"json", "{}"}, {"device", "dev-a"}}).json;
        const Json kill{{"eventId", 0}, {"path", "/battle/kill"}};
        const Json over{{"eventId", 1}, {"path", "/battle/end"}, {"place", 4}};
        Fields fields{{"timestamp", "1"}, {"battleId", std::to_string(start.value("battleId", 0))}};
        fields.emplace_back("events[]", kill.dump());
        if (end)
            fields.emplace_back("events[]", over.dump());
        fields.emplace_back("device", "dev-a");
        return Post("/battle/events", fields).json;
    };

    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    refusedWhole("afterBattle", "no battle has ended yet");
    const Json ended = battle(true);
    const std::int64_t earned = ended["stats"]["silverBase"].get<std::int64_t>();
    ASSERT_GT(earned, 0) << ended.dump();
    const std::int64_t afterBattle = stored()["Silver"].get<std::int64_t>();
    const Json doubled = watched("afterBattle");
    ASSERT_EQ(doubled.value("status", 0), 1) << doubled.dump();
    EXPECT_EQ(doubled["profileChanges"]["Silver"], afterBattle + earned);
    EXPECT_EQ(stored()["Silver"], afterBattle + earned);
    refusedWhole("afterBattle", "the same battle a second time");
    battle(false);
    refusedWhole("afterBattle", "a battle still under way");

    const Json delivered = watched("delivery");
    ASSERT_EQ(delivered.value("status", 0), 1) << delivered.dump();
    EXPECT_EQ(stored()["Tanks"]["1"]["moduleLevels"]["Cannon"], 2);
    EXPECT_EQ(stored()["Tanks"]["1"]["awaitedModule"], "None");
    refusedWhole("delivery", "the module came already");
    for (const char* screen : {"", "FortunePage", "afterBattle\n", "delivery "})
        refusedWhole(screen, screen);
    EXPECT_EQ(Post("/ads/watching/canceled", {{"device", "dev-a"}, {"screen", "afterBattle"}}).json,
              (Json{{"status", 1}}));

    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    Post("/player/save", Save("dev-a", Json{{"Ads", {{"afterBattleScreen", {{"show", false}}}}}}, clientNow + 1,
                              stamp));
    EXPECT_EQ(stored()["Ads"]["afterBattleScreen"]["show"], true) << "the server's settings stay";
}

TEST_F(GameServerTest, NewPlayersStartWithTheMembersOfTheStartProfileFile) {
    ASSERT_EQ(Post("/player/eula/accept", {{"device", "dev-before"}}).json.value("status", 0), 1);
    std::ofstream(folder.path() / "data" / GameServer::startProfileFileName)
        << R"({"Silver": 90000, "Experience": 1500, "Tanks": {"1": {}, "2": {}}})";
    StartServer();
    ASSERT_EQ(Post("/player/eula/accept", {{"device", "dev-after"}}).json.value("status", 0), 1);
    const Json devices = StoredDevices();
    EXPECT_EQ(devices["dev-after"]["data"]["Silver"], 90000);
    EXPECT_EQ(devices["dev-after"]["data"]["Experience"], 1500);
    EXPECT_EQ(devices["dev-after"]["data"]["Tanks"], (Json{{"1", Json::object()}, {"2", Json::object()}}));
    EXPECT_EQ(devices["dev-after"]["data"]["Gold"], 0) << "what the file does not name stays fresh";
    EXPECT_EQ(devices["dev-before"]["data"]["Silver"], 5000) << "a player made before keeps the profile";

    for (const char* text : {"[1, 2]", "{\"Silver\": ", "7"}) {
        std::ofstream(folder.path() / "data" / GameServer::startProfileFileName) << text;
        GameServer refused(Options());
        std::string error;
        EXPECT_FALSE(refused.Start(error)) << text;
        EXPECT_NE(error.find(GameServer::startProfileFileName), std::string::npos) << error;
    }
}

// A start profile's rental that gives only its hours runs from the player's making on the server's clock, so
// a test's profile does not run out with the calendar; one with an expiry keeps it.
TEST_F(GameServerTest, AStartProfilesRentalRunsFromThePlayersMaking) {
    StartWith(Json{
        {"Tanks",
         {{"1",
           {{"camouflageId", 1},
            {"ownedCamouflages", Json::array({{{"id", 1}, {"lifetime", 24}}})},
            {"ownedDecals",
             Json::array({{{"id", 2}, {"lifetime", 24}, {"deathTime", clientNow + 60}}, {{"id", 3}}})}}}}}});
    ASSERT_EQ(Post("/player/eula/accept", {{"device", "dev-r"}}).json.value("status", 0), 1);
    const Json stored = StoredDevices()["dev-r"]["data"]["Tanks"]["1"];
    EXPECT_EQ(stored["ownedCamouflages"][0]["deathTime"], static_cast<double>(clientNow + 24 * 3600));
    EXPECT_EQ(stored["camouflageId"], 1);
    EXPECT_EQ(stored["ownedDecals"][0]["deathTime"], clientNow + 60);
    EXPECT_FALSE(stored["ownedDecals"][1].contains("deathTime")) << "no hours, no expiry made up";
}

TEST_F(GameServerTest, AnInstalledCrewIsStoredOnTheVehicleAndARefusalStoresNothing) {
    std::ofstream(folder.path() / "options.json")
        << R"({"TanksData": {"tanks": [{"id": 1}], "crews": {"info": [{"id": 7}, {"id": 8}]}}})";
    StartWith(Json{{"Crews", {{"7", {{"crewId", 7}, {"level", 1}}}}}});
    const Json installed =
        Post("/shop/crew/install", {{"device", "dev-c"}, {"tankId", "1"}, {"crewId", "7"}}).json;
    ASSERT_EQ(installed.value("status", 0), 1) << installed.dump();
    EXPECT_EQ(installed["profileChanges"]["Tanks"]["1"]["crew"], (Json{{"crewId", 7}}));
    EXPECT_EQ(StoredDevices()["dev-c"]["data"]["Tanks"]["1"]["crew"]["crewId"], 7);

    const Json before = StoredDevices()["dev-c"];
    EXPECT_EQ(Post("/shop/crew/install", {{"device", "dev-c"}, {"tankId", "1"}, {"crewId", "8"}}).json,
              refusedParameters)
        << "crew 8 is not hired";
    EXPECT_EQ(Post("/shop/crew/install", {{"device", "dev-c"}, {"tankId", "2"}, {"crewId", "7"}}).json,
              refusedParameters)
        << "vehicle 2 is not owned";
    EXPECT_EQ(StoredDevices()["dev-c"], before);
    EXPECT_TRUE(logLines.Contains("refused /shop/crew/install: the player has not hired the crew"));
}

// A rental is priced and timed by the server; one that has run out is gone from the stored profile with the
// next request, whatever it asks.
TEST_F(GameServerTest, ACamouflageIsRentedAndInstalledAndAnExpiredDecalIsGone) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {"tanks": [{"id": 1, "tankGroup": 2}],
        "patterns": [{"id": 4, "lifetime": 2, "pricesToGroups": [{"currency": "Silver", "value": 10},
                                                                {"currency": "Silver", "value": 300}]}],
        "decals": [{"id": 5, "lifetime": 1, "pricesToGroups": [{"currency": "Gold", "value": 1}]}]}})";
    StartWith(
        Json{{"Silver", 500},
             {"Tanks",
              {{"1",
                {{"decalId", 5},
                 {"ownedDecals", Json::array({{{"id", 5}, {"lifetime", 1}, {"deathTime", clientNow}}})}}}}}});
    const Json rented =
        Post("/shop/buyCamouflage", {{"device", "dev-k"}, {"tankId", "1"}, {"camouflageId", "4"}}).json;
    ASSERT_EQ(rented.value("status", 0), 1) << rented.dump();
    EXPECT_EQ(rented["profileChanges"]["Silver"], 200) << "the price of group 2";
    const Json& vehicle = rented["profileChanges"]["Tanks"]["1"];
    EXPECT_EQ(vehicle["ownedCamouflages"][0]["deathTime"], static_cast<double>(clientNow + 7200));
    EXPECT_TRUE(vehicle["ownedDecals"].empty()) << "the decal ran out";
    EXPECT_EQ(vehicle["decalId"], 0);
    EXPECT_EQ(StoredDevices()["dev-k"]["data"]["Tanks"], rented["profileChanges"]["Tanks"]);

    const Json before = StoredDevices()["dev-k"];
    EXPECT_EQ(Post("/shop/installDecal", {{"device", "dev-k"}, {"tankId", "1"}, {"decalId", "5"}}).json,
              refusedParameters);
    EXPECT_EQ(Post("/shop/buyCamouflage", {{"device", "dev-k"}, {"tankId", "1"}, {"camouflageId", "4"}}).json,
              refusedParameters)
        << "rented already";
    EXPECT_EQ(Post("/shop/buyDecal", {{"device", "dev-k"}, {"tankId", "1"}, {"decalId", "5"}})
                  .json.value("status", 1),
              0)
        << "the decal has no price for group 2";
    EXPECT_EQ(StoredDevices()["dev-k"], before);
    EXPECT_TRUE(logLines.Contains("refused /shop/installDecal: the vehicle does not rent the decal"));
    EXPECT_TRUE(logLines.Contains("refused /shop/buyDecal: the vehicle's group cannot carry the decal"));

    const Json installed =
        Post("/shop/installCamouflage", {{"device", "dev-k"}, {"tankId", "1"}, {"camouflageId", "4"}}).json;
    ASSERT_EQ(installed.value("status", 0), 1) << installed.dump();
    EXPECT_EQ(installed["profileChanges"]["Tanks"]["1"]["camouflageId"], 4);
    EXPECT_EQ(StoredDevices()["dev-k"]["data"]["Tanks"]["1"]["camouflageId"], 4);
}

// A consumable kit is priced and filled from the server's options; a player who cannot pay is refused with
// the shop's code and keeps the stored profile as it was.
TEST_F(GameServerTest, AConsumableKitIsSoldFromTheOptionsAndRefusedWithoutTheMoney) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {"consumables": [{"id": 1}],
        "kits": [{"id": 2, "price": {"currency": "Gold", "value": 60}, "items": [
            {"type": "consumable", "consumable": {"id": 1, "amount": 5}}]}]}})";
    StartWith(Json{{"Gold", 100}});
    const Json bought = Post("/shop/buyKit", {{"device", "dev-k"}, {"kitId", "2"}}).json;
    ASSERT_EQ(bought.value("status", 0), 1) << bought.dump();
    EXPECT_EQ(bought["profileChanges"]["Gold"], 40);
    EXPECT_EQ(bought["profileChanges"]["Consumables"]["1"]["count"], 5);
    EXPECT_EQ(StoredDevices()["dev-k"]["data"]["Consumables"], bought["profileChanges"]["Consumables"]);

    const Json before = StoredDevices()["dev-k"];
    const Json refused = Post("/shop/buyKit", {{"device", "dev-k"}, {"kitId", "2"}}).json;
    EXPECT_EQ(refused.value("status", 1), 0) << refused.dump();
    EXPECT_EQ(refused.value("error", 0), 3000) << refused.dump();
    EXPECT_EQ(StoredDevices()["dev-k"], before);
    EXPECT_TRUE(logLines.Contains("refused /shop/buyKit: the player cannot pay 60 Gold"));
}

// A consumable is sold one package at a time for the options' price, and each use a battle reports is spent
// once from the stored count: a use past the pieces owned, or a record sent again, spends nothing more, and a
// save cannot give the pieces back.
TEST_F(GameServerTest, AConsumableIsSoldFromTheOptionsAndEachBattleUseIsSpentOnce) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {"consumables": [
        {"id": 1, "countToBuy": 2, "price": {"currency": "Silver", "value": 300}},
        {"id": 20, "isSuperWeapon": true, "countToBuy": 24, "price": {"currency": "Gold", "value": 9}}]}})";
    StartWith(Json{{"Silver", 500}, {"Gold", 10}});
    const Json bought = Post("/shop/buyConsumable", {{"device", "dev-c"}, {"consumableId", "1"}}).json;
    ASSERT_EQ(bought.value("status", 0), 1) << bought.dump();
    EXPECT_EQ(bought["profileChanges"]["Silver"], 200);
    EXPECT_EQ(bought["profileChanges"]["Consumables"]["1"]["count"], 2);
    ASSERT_EQ(
        Post("/shop/buyConsumable", {{"device", "dev-c"}, {"consumableId", "20"}}).json.value("status", 0),
        1);
    const Json before = StoredDevices()["dev-c"];
    const Json refused = Post("/shop/buyConsumable", {{"device", "dev-c"}, {"consumableId", "1"}}).json;
    EXPECT_EQ(refused.value("error", 0), 3000) << refused.dump();
    EXPECT_EQ(StoredDevices()["dev-c"], before);
    EXPECT_TRUE(logLines.Contains("refused /shop/buyConsumable: the player cannot pay 300 Silver"));

    const Reply start = Post("/battle/start", {{"timestamp", "1"}, {"json", "{}"}, {"device", "dev-c"}});
    const std::string battleId = std::to_string(start.json.value("battleId", 0));
    const auto use = [](int eventId, int consumableId) {
        return Json{{"eventId", eventId}, {"path", "/battle/useConsumable"}, {"consumableId", consumableId}}
            .dump();
    };
    const Json first = Post("/battle/events", {{"timestamp", "1"},
                                               {"battleId", battleId},
                                               {"events[]", use(0, 1)},
                                               {"events[]", use(1, 20)},
                                               {"device", "dev-c"}})
                           .json;
    ASSERT_EQ(first.value("status", 0), 1) << first.dump();
    EXPECT_EQ(first["profileChanges"]["Consumables"]["1"]["count"], 1);
    EXPECT_EQ(first["profileChanges"]["Consumables"]["20"]["count"], 1) << "a super weapon is not used up";
    const Json again = Post("/battle/events", {{"timestamp", "1"},
                                               {"battleId", battleId},
                                               {"events[]", use(0, 1)},
                                               {"events[]", use(2, 1)},
                                               {"events[]", use(3, 1)},
                                               {"events[]", use(4, 7)},
                                               {"device", "dev-c"}})
                           .json;
    ASSERT_EQ(again.value("status", 0), 1) << again.dump();
    EXPECT_EQ(StoredDevices()["dev-c"]["data"]["Consumables"]["1"]["count"], 0);
    EXPECT_TRUE(logLines.Contains("ignored a use of consumable 1, of which the player owns none"));
    EXPECT_TRUE(logLines.Contains("ignored a use of consumable 7, which the options lack"));

    const Json stored = StoredDevices()["dev-c"];
    Json claim = stored["data"];
    claim["Consumables"]["1"]["count"] = 50;
    const std::int64_t stamp = stored["timestamp"].get<std::int64_t>();
    const Json saved = Post("/player/save", Save("dev-c", claim, stamp + 1, stamp)).json;
    EXPECT_EQ(saved["profileChanges"]["Consumables"]["1"]["count"], 0) << saved.dump();
    EXPECT_EQ(StoredDevices()["dev-c"]["data"]["Consumables"]["1"]["count"], 0);
}

// A server whose clock is set ahead past a rental's end finds it gone, and its kit off the vehicle, at the
// next request; a clock set just short of the end keeps it.
TEST_F(GameServerTest, AClockSetAheadEndsARentalOnItsOwn) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {"tanks": [{"id": 1, "tankGroup": 1}],
        "patterns": [{"id": 4, "lifetime": 2, "pricesToGroups": [{"currency": "Silver", "value": 10}]}]}})";
    StartWith(Json{{"Silver", 500}, {"Tanks", {{"1", Json::object()}}}});
    ASSERT_EQ(Post("/shop/buyCamouflage", {{"device", "dev-k"}, {"tankId", "1"}, {"camouflageId", "4"}})
                  .json.value("status", 0),
              1);
    ASSERT_EQ(Post("/shop/installCamouflage", {{"device", "dev-k"}, {"tankId", "1"}, {"camouflageId", "4"}})
                  .json.value("status", 0),
              1);
    const auto rentedAfter = [&](std::int64_t ahead) {
        clockAhead = ahead;
        StartServer();
        EXPECT_EQ(Post("/player/eula/accept", {{"device", "dev-k"}}).json.value("status", 0), 1);
        return StoredDevices()["dev-k"]["data"]["Tanks"]["1"];
    };
    const Json kept = rentedAfter(2 * 60 * 60 - 1);
    EXPECT_EQ(kept["ownedCamouflages"].size(), 1U);
    EXPECT_EQ(kept["camouflageId"], 4);
    const Json ended = rentedAfter(2 * 60 * 60);
    EXPECT_TRUE(ended["ownedCamouflages"].empty()) << ended.dump();
    EXPECT_EQ(ended["camouflageId"], 0);
}

TEST_F(GameServerTest, ASaveKeepsTheServersBalancesShipsAndPurchasesAndAnswersThemAsChanges) {
    StartWith(Json{{"Silver", 7000}, {"Crews", {{"7", {{"crewId", 7}}}}}});
    ASSERT_EQ(Post("/player/eula/accept", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const Json before = StoredDevices()["dev-a"]["data"];
    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    Json forged = ClientDocument(999'999'999, 999'999'999, 4);
    forged["Experience"] = 999'999'999;
    forged["Tanks"] = Json{{"1", Json::object()}, {"9", {{"moduleLevels", {{"Cannon", 9}}}}}};
    forged["CurrentTank"] = 9;
    forged["Crews"] = Json{{"8", {{"crewId", 8}}}};
    forged["VipExpiration"] = clientNow + 999'999;
    forged["NickName"] = "Drake";

    Reply reply = Post("/player/save", Save("dev-a", forged, clientNow + 60, stamp));
    EXPECT_EQ(reply.json, (Json{{"status", 1},
                                {"profileChanges",
                                 {{"Gold", 0},
                                  {"Silver", 7000},
                                  {"Experience", 0},
                                  {"Tanks", before["Tanks"]},
                                  {"CurrentTank", 1},
                                  {"Crews", before["Crews"]}}}}))
        << reply.body;
    const Json stored = StoredDevices()["dev-a"]["data"];
    for (const char* member : {"Gold", "Silver", "Experience", "Tanks", "CurrentTank", "Crews"})
        EXPECT_EQ(stored[member], before[member]) << member;
    EXPECT_FALSE(stored.contains("VipExpiration")) << "a purchase the server never made";
    EXPECT_EQ(stored["LaunchesCount"], 4) << "what the client owns is taken";
    EXPECT_EQ(stored["NickName"], "Drake");
    EXPECT_EQ(stored["CompletedTutorials"], forged["CompletedTutorials"]);
    EXPECT_TRUE(
        logLines.Contains("the save of player 1 differs from the server in Gold, Silver, Experience, "
                          "Tanks, CurrentTank, Crews, VipExpiration; the server's values stand"));

    const Json honest = ClientDocument(0, 7000, 5);
    EXPECT_EQ(Post("/player/save", Save("dev-a", honest, clientNow + 90, clientNow + 60)).json,
              Json::parse(R"({"status":1})"))
        << "a save that agrees is answered plainly";
}

TEST_F(GameServerTest, ASaveWithANicknameTheGameCannotShowIsRefusedAndStoresNothing) {
    ASSERT_EQ(Post("/player/eula/accept", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const Json before = StoredDevices()["dev-a"];
    const std::int64_t stamp = before["timestamp"].get<std::int64_t>();
    for (const Json& nick : {Json("Адмирал_Нельсон"), Json("tab\there"), Json(""), Json(7), Json("\x7F")}) {
        SCOPED_TRACE(nick.dump());
        const Json document{{"NickName", nick}, {"LaunchesCount", 9}};
        Reply reply = Post("/player/save", Save("dev-a", document, clientNow + 60, stamp));
        EXPECT_EQ(reply.json, Json::parse(R"({"status":0,"error":1001})")) << reply.body;
    }
    EXPECT_EQ(StoredDevices()["dev-a"], before);
    const Json fourteen{{"NickName", "Адмирал_Нельсо"}};
    EXPECT_EQ(Post("/player/save", Save("dev-a", fourteen, clientNow + 60, stamp)).json,
              Json::parse(R"({"status":1})"));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["NickName"], "Адмирал_Нельсо");
}

TEST_F(GameServerTest, SavesPastTheBoundOfAMemberOrOfTheProfileAreRefusedAndStoreNothing) {
    ASSERT_EQ(Post("/player/eula/accept", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const Json before = StoredDevices()["dev-a"];
    const std::int64_t stamp = before["timestamp"].get<std::int64_t>();
    const std::size_t member = gameserver::ProfileStore::maxMemberBytes;
    Json many = Json::object();
    for (std::size_t i = 0; i * (member / 2) <= gameserver::ProfileStore::maxProfileBytes; ++i)
        many["Member" + std::to_string(i)] = std::string(member / 2, 'm');
    for (const Json& document : {Json{{"OverallBattleStatisticsJson", std::string(member, 'x')}}, many}) {
        Reply reply = Post("/player/save", Save("dev-a", document, clientNow + 60, stamp));
        EXPECT_EQ(reply.json, refusedParameters) << reply.body.substr(0, 200);
    }
    EXPECT_EQ(StoredDevices()["dev-a"], before);
    EXPECT_TRUE(logLines.Contains("refused /player/save: a member is larger than 131072 bytes"));
    EXPECT_TRUE(logLines.Contains("refused /player/save: the profile would be larger than 524288 bytes"));
}

TEST_F(GameServerTest, PlayersAndAccountsOfAnEarlierServersFilesAreTakenOnce) {
    server.reset();
    const auto data = folder.path() / "data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::ofstream(data / GameServer::profilesFileName) << R"({"nextPlayerId": 8, "devices": {
        "dev-old": {"playerId": 7, "timestamp": 1234, "data": {"Gold": 3, "NickName": "Old"}}}})";
    std::ofstream(data / GameServer::accountsFileName)
        << R"({"accounts": {"old@example.org": {"device": "dev-old", "password": "pw"}}, "rated": ["dev-old"]})";
    StartServer();
    EXPECT_EQ(StoredDevices()["dev-old"], Json::parse(R"({"data": {"Gold": 3, "NickName": "Old"},
                                                          "timestamp": 1234, "playerId": 7})"));
    EXPECT_EQ(Post("/options/load", {{"device", "dev-new"}}).json["playerId"], 8);
    EXPECT_EQ(
        Post("/player/login", {{"email", "old@example.org"}, {"password", "pw"}, {"device", "dev-new"}}).json,
        Json::parse(R"({"status":1,"device":"dev-old","profile":{"data":{"Gold":3,"NickName":"Old"},
                        "timestamp":1234,"playerId":7}})"));
    ASSERT_EQ(
        Post("/player/changeNickName", {{"nick", "Renamed"}, {"device", "dev-old"}}).json.value("status", 0),
        1);

    StartServer();
    EXPECT_EQ(StoredDevices()["dev-old"]["data"]["NickName"], "Renamed") << "the file is not taken again";
    EXPECT_EQ(StoredDevices().size(), 2u);
    std::ifstream in(data / GameServer::profilesFileName);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("dev-old"), std::string::npos)
        << "the file is left as it was";
}

TEST_F(GameServerTest, TwentyPurchasesAtOnceWithMoneyForOneSellOnce) {
    std::ofstream(folder.path() / "options.json") << R"({"TanksData": {"tanks": [
        {"id": 2, "price": {"currency": "Silver", "value": 1000}},
        {"id": 3, "price": {"currency": "Silver", "value": 1000}}]}})";
    gameserver::ConnectionLimits limits;
    limits.connectionsPerPeer = 20;
    StartWith(Json{{"Silver", 1500}}, limits);
    ASSERT_EQ(Post("/player/eula/accept", {{"device", "dev-a"}}).json.value("status", 0), 1);
    std::vector<Fields> requests;
    for (int i = 0; i < 20; ++i)
        requests.push_back(
            {{"device", "dev-a"}, {"tankId", i % 2 ? "2" : "3"}, {"requestNum", std::to_string(100 + i)}});
    std::vector<std::thread> threads;
    std::atomic<int> sold{0};
    std::atomic<int> refused{0};
    for (const Fields& fields : requests)
        threads.emplace_back([&, fields] {
            const std::string body = Encode(fields);
            const Json answer = PostBody("/shop/buyTank", body, Sign(body)).json;
            if (answer.is_object())
                (answer.value("status", 0) == 1 ? sold : refused) += 1;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(sold, 1);
    EXPECT_EQ(refused, 19);
    const Json stored = StoredDevices()["dev-a"]["data"];
    EXPECT_EQ(stored["Silver"], 500);
    EXPECT_EQ(stored["Tanks"].size(), 2u);
}

TEST(SignedFormTest, AFormOfMoreFieldsThanAnyClientSendsIsRefused) {
    std::string reason;
    std::string body;
    for (std::size_t i = 0; i + 1 < gameserver::SignedForm::maxFields; ++i)
        body += "events%5B%5D=" + std::to_string(i) + "&";
    EXPECT_TRUE(gameserver::ReadSignedForm(body + "requestNum=1", reason)) << reason;
    EXPECT_FALSE(gameserver::ReadSignedForm("f=1&" + body + "requestNum=1", reason));
    EXPECT_EQ(reason, "the form has more than 1024 fields");
}

TEST_F(GameServerTest, AStopEndsWithinSecondsWhileBodiesOfManyFieldsAreInFlight) {
    std::string body;
    for (int i = 0; i < 300'000; ++i)
        body += "f" + std::to_string(i) + "=v&";
    body += "requestNum=1";
    const std::string signature = Sign(body);
    std::vector<std::thread> posts;
    std::atomic<int> answered{0};
    for (int i = 0; i < 4; ++i)
        posts.emplace_back([&] {
            PostBody("/player/save", body, signature);
            ++answered;
        });
    const auto sent = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (server->Received().size() < 4 && answered < 4 && std::chrono::steady_clock::now() < sent)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    server->Stop();
    const auto took = std::chrono::steady_clock::now() - start;
    for (std::thread& post : posts)
        post.join();
    EXPECT_LT(took, std::chrono::seconds(3));
}

// The VIP column of a battle's result is the one paid while the stored expiry lies ahead of the server's
// clock, and the base column once the clock has passed it; what the client says of its VIP state counts not.
TEST_F(GameServerTest, AVipPlayerIsPaidTheVipColumnUntilTheServersClockPassesTheExpiry) {
    StartWith(Json{{"VipExpiration", unixNow + 60}});
    ASSERT_EQ(Post("/options/load", {{"device", "vip"}}).json.value("status", 0), 1);
    const auto battle = [&](int number) {
        const Reply start =
            Post("/battle/start", {{"timestamp", "1"}, {"json", R"({"isVip":true})"}, {"device", "vip"}});
        const std::string battleId = std::to_string(start.json.value("battleId", 0));
        const Json kill{{"eventId", 0}, {"path", "/battle/kill"}};
        const Json end{{"eventId", 1}, {"path", "/battle/end"}, {"place", 4}};
        const Reply ended = Post("/battle/events", {{"timestamp", "1"},
                                                    {"battleId", battleId},
                                                    {"events[]", kill.dump()},
                                                    {"events[]", end.dump()},
                                                    {"device", "vip"}});
        EXPECT_EQ(ended.json.value("status", 0), 1) << "battle " << number << ": " << ended.body;
        return ended.json;
    };

    const Json asVip = battle(1);
    EXPECT_EQ(asVip["stats"]["isBattleAsVip"], true);
    EXPECT_GT(asVip["stats"]["silverVIP"], asVip["stats"]["silverBase"]);
    EXPECT_EQ(asVip["profileChanges"]["Silver"], 5000 + asVip["stats"]["silverVIP"].get<std::int64_t>());
    EXPECT_EQ(asVip["profileChanges"]["Experience"], asVip["stats"]["experienceVIP"]);

    serverNow = unixNow + 60;
    const Json after = battle(2);
    EXPECT_EQ(after["stats"]["isBattleAsVip"], false) << "the expiry is past on the server's clock";
    EXPECT_EQ(after["profileChanges"]["Silver"], asVip["profileChanges"]["Silver"].get<std::int64_t>() +
                                                     after["stats"]["silverBase"].get<std::int64_t>());
}

// A picture to share is taken only signed, only as a whole JPEG within the bound, and kept by the server's
// own name; every refusal keeps nothing.
TEST_F(GameServerTest, SharedPicturesAreKeptOnlyFromSignedUploadsOfRealJpegs) {
    const std::filesystem::path shared = folder.path() / "data" / gameserver::SharedPictures::folderName;
    const auto keptCount = [&] {
        std::size_t count = 0;
        if (std::filesystem::exists(shared))
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(shared))
                ++count;
        return count;
    };
    const std::string picture = gameserver::testing_picture::Base64(gameserver::testing_picture::jpeg);
    std::string oversize = gameserver::testing_picture::jpeg;
    oversize.resize(gameserver::SharedPictures::maxPictureBytes + 1, '\0');
    for (const char* path : {"/upload/fb", "/upload/screenshot"}) {
        const std::string unsigned_ = Encode({{"device", "dev-a"}, {"image", picture}, {"requestNum", "1"}});
        EXPECT_EQ(PostBody(path, unsigned_, std::nullopt).json.value("status", -1), 0) << path;
        EXPECT_EQ(PostBody(path, unsigned_, Sign(unsigned_, "other-key")).json.value("status", -1), 0)
            << path;
        for (const std::string& refused :
             {gameserver::testing_picture::Base64("\x89PNG\r\n\x1a\n not a jpeg"),
              gameserver::testing_picture::Base64(oversize), std::string("../../etc/passwd"),
              std::string()}) {
            const Reply reply = Post(path, {{"device", "dev-a"}, {"image", refused}, {"name", "../x.jpg"}});
            EXPECT_EQ(reply.json.value("status", -1), 0) << path << " " << reply.body;
        }
        EXPECT_EQ(keptCount(), 0u) << path;
    }

    const Reply kept = Post("/upload/fb", {{"device", "dev-a"}, {"image", picture}, {"name", "../x.jpg"}});
    ASSERT_EQ(kept.json.value("status", 0), 1) << kept.body;
    EXPECT_TRUE(kept.hasSignature);
    const std::string url = kept.json.value("url", "");
    EXPECT_TRUE(url.starts_with("https://share.deepreign.example/shared/")) << url;
    ASSERT_EQ(keptCount(), 1u);
    const std::filesystem::path file = *std::filesystem::directory_iterator(shared);
    EXPECT_EQ(url.substr(url.rfind('/') + 1), file.filename().string());
    EXPECT_EQ(std::filesystem::file_size(file), gameserver::testing_picture::jpeg.size());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.jpg"));
}

}  // namespace

TEST_F(GameServerTest, BattlesSpendTheServersFuelWhichRefillsOnItsClockAndIsSoldFullForGold) {
    std::ofstream(folder.path() / "options.json")
        << R"({"GameData": {"fullFuelPrice": {"currency": "Gold", "value": 3}},
        "HangarController": {"refuellingTime": 60},
        "Maps": [{"mapId": 1002, "tutorMap": false, "fuelRequired": 2}]})";
    std::filesystem::create_directories(folder.path() / "data");
    std::ofstream(folder.path() / "data" / GameServer::startProfileFileName)
        << Json{{"Gold", 4}, {"Fuel", 3.0}, {"CompletedTutorials", {{"battleTutorial", true}}}}.dump();
    std::atomic<std::int64_t> now = unixNow;
    gameserver::ServerOptions options = Options();
    options.clock = [&now] { return now.load(); };
    server.reset();
    server = std::make_unique<GameServer>(std::move(options));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    const auto start = [&] {
        return Post("/battle/start",
                    {{"timestamp", "1"}, {"json", R"({"mapId": 1002, "fuel": 0})"}, {"device", "dev-a"}})
            .json;
    };
    const auto fuel = [&] { return StoredDevices()["dev-a"]["data"]["Fuel"].get<double>(); };

    Json first = start();
    ASSERT_EQ(first.value("status", 0), 1) << first.dump();
    EXPECT_EQ(first["profileChanges"], (Json{{"Fuel", 1.0}})) << "the map's fuel, not the start's own figure";
    const std::size_t battles = server->Battles().size();
    const Json before = StoredDevices()["dev-a"];
    EXPECT_EQ(start(), refusedParameters);
    EXPECT_TRUE(
        logLines.Contains("refused /battle/start: not enough fuel: the map needs 2, the tank holds 1.0"));
    EXPECT_EQ(StoredDevices()["dev-a"], before) << "a refused start stores nothing";
    EXPECT_EQ(server->Battles().size(), battles);

    now += 60;
    EXPECT_EQ(start()["profileChanges"], (Json{{"Fuel", 0.0}})) << "a unit a minute on the server's clock";

    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    EXPECT_EQ(
        Post("/player/save", Save("dev-a", Json{{"Fuel", 10.0}, {"MaxFuel", 20}}, clientNow + 1, stamp)).json,
        Json::parse(R"({"status":1,"profileChanges":{"Fuel":0.0,"MaxFuel":10}})"))
        << "the client's fuel is display only";
    EXPECT_EQ(fuel(), 0.0);

    EXPECT_EQ(Post("/shop/buyFullFuel", {{"device", "dev-a"}}).json,
              (Json{{"status", 1},
                    {"profileChanges",
                     {{"Gold", 1}, {"Fuel", 10.0}, {"MaxFuel", 10}, {"FuelTime", unixNow + 60}}}}));
    EXPECT_EQ(Post("/shop/buyFullFuel", {{"device", "dev-a"}}).json, refusedParameters);
    EXPECT_TRUE(logLines.Contains("refused /shop/buyFullFuel: the tank is full"));
    ASSERT_EQ(start().value("status", 0), 1);
    EXPECT_EQ(Post("/shop/buyFullFuel", {{"device", "dev-a"}}).json,
              Json::parse(R"({"status":0,"error":3000})"));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["Gold"], 1);
    EXPECT_EQ(fuel(), 8.0);
}

// The kits' awards are paid once from what the server holds; a refusal leaves the stored player as it was,
// and a save cannot queue an award again.
TEST_F(GameServerTest, AKitsAwardIsPaidOnceFromTheServersQueue) {
    StartWith(Json::parse(R"({"Silver": 0, "Gold": 0, "GoldKitAwardIsObtained": false, "GoldKitAwardVal": 50,
        "KitsAwards": [{"itemId": "kit.pro.gold", "price": {"currency": "Gold", "value": 150}}]})"));
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const auto stored = [&] { return StoredDevices()["dev-a"]["data"]; };
    const auto refused = [&](const char* path, Fields fields, const char* why) {
        const Json before = StoredDevices()["dev-a"];
        fields.emplace_back("device", "dev-a");
        EXPECT_EQ(Post(path, std::move(fields)).json, refusedParameters) << why;
        EXPECT_EQ(StoredDevices()["dev-a"], before) << why;
    };
    refused("/player/getProKitReward", {{"itemId", "kit.pro.silver"}}, "a kit whose award is not queued");
    EXPECT_EQ(Post("/player/getProKitReward", {{"itemId", "kit.pro.gold"}, {"device", "dev-a"}}).json,
              (Json{{"status", 1}, {"profileChanges", {{"Gold", 150}, {"KitsAwards", Json::array()}}}}));
    refused("/player/getProKitReward", {{"itemId", "kit.pro.gold"}}, "a second collection");
    EXPECT_EQ(Post("/player/getNewbieGoldKitReward", {{"device", "dev-a"}}).json["profileChanges"]["Gold"],
              200);
    refused("/player/getNewbieGoldKitReward", {}, "a second collection");
    EXPECT_TRUE(logLines.Contains("refused /player/getNewbieGoldKitReward: no newbie gold kit award is due"));

    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    Post("/player/save",
         Save("dev-a", Json::parse(R"({"GoldKitAwardIsObtained": false, "GoldKitAwardVal": 9999,
                                  "KitsAwards": [{"itemId": "x", "price": {"currency": "Gold", "value": 9}}]})"),
              clientNow + 1, stamp));
    EXPECT_EQ(stored()["GoldKitAwardIsObtained"], true);
    EXPECT_EQ(stored()["KitsAwards"], Json::array());
    refused("/player/getProKitReward", {{"itemId", "x"}}, "an award the save offered");
    EXPECT_EQ(stored()["Gold"], 200);
}

// The wheel, the daily bonus and the level-up award each pay once; every refusal leaves the stored player as
// it was, and a spin's time and a new day follow the server's clock.
TEST_F(GameServerTest, TheWheelAndTheAwardsPayOnceOnTheServersClock) {
    std::ofstream(folder.path() / "options.json") << R"({
        "WheelOfFortune": {"attempts": 2, "timeout": 600, "sectors": [
            {"sector": 3, "type": "money", "money": {"currency": "Silver", "value": 3000}}]},
        "DailyBattleBonus": {"days": [{"day": 1, "type": "money", "money": {"currency": "Gold", "value": 10}}]}})";
    StartWith(Json{{"Silver", 100}, {"Gold", 0}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const auto stored = [&] { return StoredDevices()["dev-a"]["data"]; };
    const auto refused = [&](const char* path, Fields fields, const char* why) {
        const Json before = StoredDevices()["dev-a"];
        fields.emplace_back("device", "dev-a");
        EXPECT_EQ(Post(path, std::move(fields)).json, refusedParameters) << why;
        EXPECT_EQ(StoredDevices()["dev-a"], before) << why;
    };
    constexpr std::int64_t day = unixNow / 86400;
    EXPECT_EQ(stored()["WheelOfFortune"], Json::parse(R"({"attempts": 2, "sector": 0, "timeout": 0})"));
    EXPECT_EQ(stored()["NextDayServerTime"], (day + 1) * 86400);

    refused("/gamble/wheel/reward", {}, "nothing won yet");
    const Json rolled = Post("/gamble/wheel/roll", {{"device", "dev-a"}}).json;
    EXPECT_EQ(rolled["profileChanges"]["WheelOfFortune"],
              (Json{{"attempts", 1}, {"sector", 3}, {"timeout", clientNow + 600}}));
    EXPECT_TRUE(logLines.Contains("player 1 rolled sector 3"));
    refused("/gamble/wheel/roll", {}, "a prize is pending");
    EXPECT_EQ(Post("/gamble/wheel/reward", {{"device", "dev-a"}}).json["profileChanges"]["Silver"], 3100);
    refused("/gamble/wheel/reward", {}, "a second collection");
    refused("/gamble/wheel/roll", {}, "before the spin's timeout");
    serverNow = unixNow + 600;
    EXPECT_EQ(Post("/gamble/wheel/roll", {{"device", "dev-a"}}).json.value("status", 0), 1);

    refused("/player/getDailyBattleBonus", {{"playerId", "1"}}, "no battle today");
    const Json start = Post("/battle/start", {{"timestamp", "1"}, {"json", "{}"}, {"device", "dev-a"}}).json;
    const Json end{{"eventId", 0}, {"path", "/battle/end"}, {"place", 1}};
    const Json ended = Post("/battle/events", {{"timestamp", "1"},
                                               {"battleId", std::to_string(start.value("battleId", 0))},
                                               {"events[]", end.dump()},
                                               {"device", "dev-a"}})
                           .json;
    EXPECT_EQ(ended["profileChanges"]["DailyBattleBonus"],
              Json::parse(R"({"day": 1, "missed": 0, "isAvailable": true})"));
    refused("/player/getDailyBattleBonus", {{"playerId", "2"}}, "another player's bonus");
    EXPECT_EQ(Post("/player/getDailyBattleBonus", {{"playerId", "1"}, {"device", "dev-a"}})
                  .json["profileChanges"]["Gold"],
              10);
    refused("/player/getDailyBattleBonus", {{"playerId", "1"}}, "a second request the same day");
    refused("/player/getLevelUpAward", {}, "a player still at level 1");

    // A save cannot give the player back the spins, the bonus or the awarded level.
    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    Post("/player/save", Save("dev-a",
                              Json{{"WheelOfFortune", {{"attempts", 9}, {"sector", 0}, {"timeout", 0}}},
                                   {"DailyBattleBonus", {{"day", 1}, {"missed", 0}, {"isAvailable", true}}},
                                   {"LastLevelUpAward", 0}},
                              clientNow + 1, stamp));
    EXPECT_EQ(stored()["WheelOfFortune"]["attempts"], 0);
    EXPECT_EQ(stored()["DailyBattleBonus"]["isAvailable"], false);
    EXPECT_EQ(stored()["LastLevelUpAward"], 1) << "a new player starts with its level awarded";

    // The next day's turn reaches the client with the next answer, which would else offer the day anew.
    serverNow = (day + 1) * 86400 + 5;
    const Json next = Post("/options/load", {{"device", "dev-a"}}).json;
    EXPECT_EQ(next["profileChanges"]["NextDayServerTime"], (day + 2) * 86400);
    EXPECT_EQ(next["profileChanges"]["WheelOfFortune"]["attempts"], 2);
}

// The day's tasks move only with the battles the server recorded, each reward is paid once, and a save
// cannot mark a task done.
TEST_F(GameServerTest, DailyTasksMoveWithRecordedBattlesAndPayOnce) {
    std::ofstream(folder.path() / "options.json") << R"({
        "DailyTasks": {"Reward": {"currency": "Gold", "value": 5}, "tasksADay": 1, "catalogue": [
            {"action": "Play", "amount": 1, "reward": {"base": {"value": 300, "currency": "Silver"}}}]}})";
    StartWith(Json{{"Silver", 100}, {"Gold", 0}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const auto stored = [&] { return StoredDevices()["dev-a"]["data"]; };
    const auto refused = [&](Fields fields, const char* why) {
        const Json before = StoredDevices()["dev-a"];
        fields.emplace_back("device", "dev-a");
        EXPECT_EQ(Post("/dailyTasks/receive/reward", std::move(fields)).json, refusedParameters) << why;
        EXPECT_EQ(StoredDevices()["dev-a"], before) << why;
    };
    constexpr std::int64_t dayEnd = (unixNow / 86400 + 1) * 86400;
    ASSERT_EQ(stored()["DailyTasks"]["tasks"].size(), 1u);
    EXPECT_EQ(stored()["DailyTasks"]["tasks"][0]["action"], "Play");
    EXPECT_EQ(stored()["DailyTasks"]["expirationTime"], dayEnd);
    refused({{"slot", "0"}}, "a task not done");

    // A save that claims the task done is not taken.
    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    Json forged = stored()["DailyTasks"];
    forged["tasks"][0]["progress"] = 1;
    Post("/player/save", Save("dev-a", Json{{"DailyTasks", forged}}, clientNow + 1, stamp));
    EXPECT_EQ(stored()["DailyTasks"]["tasks"][0]["progress"], 0);

    const Json start = Post("/battle/start", {{"timestamp", "1"}, {"json", "{}"}, {"device", "dev-a"}}).json;
    const Json end{{"eventId", 0}, {"path", "/battle/end"}, {"place", 2}};
    const Json ended = Post("/battle/events", {{"timestamp", "1"},
                                               {"battleId", std::to_string(start.value("battleId", 0))},
                                               {"events[]", end.dump()},
                                               {"device", "dev-a"}})
                           .json;
    EXPECT_EQ(ended["profileChanges"]["DailyTasks"]["tasks"][0]["progress"], 1);
    refused({}, "the set before its task's reward");
    const Json paid = Post("/dailyTasks/receive/reward", {{"slot", "0"}, {"device", "dev-a"}}).json;
    EXPECT_EQ(paid["profileChanges"]["Silver"], 400);
    EXPECT_TRUE(logLines.Contains("player 1 took the daily task 0 reward"));
    refused({{"slot", "0"}}, "a second claim");
    EXPECT_EQ(Post("/dailyTasks/receive/reward", {{"device", "dev-a"}}).json["profileChanges"]["Gold"], 5);
    refused({}, "the set twice");

    // Midnight brings a new day's tasks with the next answer.
    serverNow = dayEnd + 5;
    const Json next = Post("/options/load", {{"device", "dev-a"}}).json;
    EXPECT_EQ(next["profileChanges"]["DailyTasks"]["tasks"][0]["progress"], 0);
    EXPECT_EQ(next["profileChanges"]["DailyTasks"]["expirationTime"], dayEnd + 86400);
}

// A score the stored experience cannot explain is refused and changes nothing; the boards carry the stored
// name and the seeded players, split by league, and the league the experience reaches is the server's.
TEST_F(GameServerTest, ScoresAreBoundByTheStoredExperienceAndAnsweredWithTheBoards) {
    std::ofstream(folder.path() / "options.json") << R"({
        "TournamentAwards": {"endTime": 1699833600},
        "Leagues": {"isEnabled": true, "playerLeagues": [
            {"league": "Bronze", "minExperience": 0, "maxExperience": 999},
            {"league": "Silver", "minExperience": 1000, "maxExperience": 4294967295}]}})";
    std::ofstream(folder.path() / GameServer::boardSeedFileName) << R"({"players": [
        {"id": 1000000, "nickName": "Marlin", "countryCode": "DE", "region": "Bavaria",
         "scores": {"day": 1, "week": 2, "allTime": 2000}}]})";
    StartWith(Json{{"Experience", 300}, {"NickName", "Stored"}});
    EXPECT_TRUE(logLines.Contains("the boards hold 1 players of"));
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const Json before = StoredDevices()["dev-a"];
    for (const char* score : {"301", "-1", "", "3e2", "300 "}) {
        EXPECT_EQ(
            Post("/statistics/setScore", {{"nickName", "Stored"}, {"score", score}, {"device", "dev-a"}})
                .json,
            refusedParameters)
            << score;
        EXPECT_EQ(StoredDevices()["dev-a"], before) << score;
    }
    EXPECT_TRUE(logLines.Contains("refused /statistics/setScore of player 1"));

    const Json answer =
        Post("/statistics/setScore", {{"nickName", "Forged"}, {"score", "300"}, {"device", "dev-a"}}).json;
    ASSERT_EQ(answer.value("status", 0), 1) << answer.dump();
    const Json& own = answer["stats"]["bronze"]["allTime"]["world"]["leaderBoard"][0];
    EXPECT_EQ(own["nickName"], "Stored");
    EXPECT_EQ(own["score"], 300);
    EXPECT_EQ(answer["stats"]["silver"]["allTime"]["world"]["leaderBoard"][0]["nickName"], "Marlin");
    EXPECT_EQ(answer["profileChanges"], Json::parse(R"({"League": 1, "LastLeague": 1})"));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["League"], 1);

    // A save cannot move the player into another league.
    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    Post("/player/save", Save("dev-a", Json{{"League", 3}, {"LastLeague", 0}}, clientNow + 1, stamp));
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["League"], 1);
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["LastLeague"], 1);

    // The week runs to the options' end stepped on by whole weeks.
    EXPECT_EQ(Post("/tournament/info", {{"device", "dev-a"}}).json,
              (Json{{"status", 1}, {"endTime", 1699833600 + 7 * 86400}}));
    EXPECT_EQ(Post("/options/load", {{"device", "dev-a"}}).json["options"]["TournamentAwards"]["endTime"],
              1699833600 + 7 * 86400)
        << "the options' timer counts to the same end";
}

// Before any friend request the friend list is the asking player's own row, from the stored profile.
TEST_F(GameServerTest, TheFriendListHoldsTheOwnRowFromTheStoredProfile) {
    StartWith(Json{{"Experience", 420}, {"NickName", "Stored"}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const Json answer = Post("/statistics/friends", {{"nickName", "Forged"}, {"device", "dev-a"}}).json;
    ASSERT_EQ(answer.value("status", 0), 1) << answer.dump();
    ASSERT_EQ(answer["stats"].size(), 1u);
    const Json& own = answer["stats"][0];
    EXPECT_EQ(own["id"], 1);
    EXPECT_EQ(own["nickName"], "Stored");
    EXPECT_EQ(own["score"], 420);
    EXPECT_EQ(own["place"], 1);
    EXPECT_EQ(own["status"], 1);
}

// A friend request lists the other player as pending beside the own row; a clan join request is taken
// once for a seeded clan, and the routes refuse ids that are not ids.
TEST_F(GameServerTest, FriendAndClanRequestsAreStoredForTheAskingPlayer) {
    std::ofstream(folder.path() / GameServer::boardSeedFileName) << R"({"clans": [
        {"id": 1000100, "name": "Reef Wardens", "membersCount": 7, "scores": {"day": 1, "week": 2, "allTime": 3}},
        {"id": 1000101, "name": "Full", "membersCount": 10, "scores": {"day": 1, "week": 2, "allTime": 3}}]})";
    StartWith(Json{{"Experience", 20000}, {"NickName", "Stored"}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    ASSERT_EQ(Post("/options/load", {{"device", "dev-b"}}).json.value("status", 0), 1);
    const std::string other = std::to_string(StoredDevices()["dev-b"]["playerId"].get<std::int64_t>());
    const Json list = Post("/player/addFriend", {{"playerId", other}, {"device", "dev-a"}}).json;
    ASSERT_EQ(list.value("status", 0), 1) << list.dump();
    ASSERT_EQ(list["stats"].size(), 2u);
    EXPECT_EQ(list["stats"][1]["id"], std::stoll(other));
    EXPECT_EQ(list["stats"][1]["status"], 0);
    EXPECT_EQ(list["stats"][1]["place"], 2);
    EXPECT_EQ(Post("/statistics/friends", {{"device", "dev-a"}}).json, list);
    EXPECT_EQ(Post("/player/addFriend", {{"playerId", other}, {"device", "dev-a"}}).json, refusedParameters);
    EXPECT_EQ(Post("/statistics/friends", {{"device", "dev-b"}}).json["stats"].size(), 1u)
        << "the asked player's own list is not changed";
    EXPECT_EQ(Post("/player/removeFriend", {{"playerId", other}, {"device", "dev-a"}}).json["stats"].size(),
              1u);

    EXPECT_EQ(Post("/player/addClanRequest", {{"clanId", "1000100"}, {"device", "dev-a"}}).json,
              (Json{{"status", 1}}));
    EXPECT_TRUE(logLines.Contains("asked to join clan 1000100"));
    for (const char* bad : {"1000100", "1000101", "99", "x", ""})
        EXPECT_EQ(Post("/player/addClanRequest", {{"clanId", bad}, {"device", "dev-a"}}).json,
                  refusedParameters)
            << bad;
}

// Runs statements on the server's store beside the server, as the clan web site and the operators do.
void RunOnStore(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* store = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &store), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(store, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(store);
}

// The signed requester answers as the commander it is, whatever the form says: a fighter, another
// player or a bad id is refused; approved, the applicant's profile and the commander's show the clan, and
// the request is gone; a rejected applicant joins nothing.
TEST_F(GameServerTest, OnlyTheClanCommanderAnswersAJoinRequestAndBothProfilesShowTheClan) {
    std::ofstream(folder.path() / GameServer::boardSeedFileName) << R"({"clans": [
        {"id": 1000100, "name": "Reef Wardens", "image": "anchor", "membersCount": 7,
         "scores": {"day": 1, "week": 2, "allTime": 3}}]})";
    StartWith(Json{{"Experience", 20000}, {"NickName", "Stored"}});
    for (const char* device : {"boss", "mate", "dev-a", "dev-b"})
        ASSERT_EQ(Post("/options/load", {{"device", device}}).json.value("status", 0), 1);
    RunOnStore(StoreFile(), "INSERT INTO clan_members VALUES ('boss', 1000100, 1), ('mate', 1000100, 2)");
    for (const char* device : {"dev-a", "dev-b"})
        ASSERT_EQ(Post("/player/addClanRequest", {{"clanId", "1000100"}, {"device", device}}).json,
                  (Json{{"status", 1}}));
    const Json before = StoredDevices();
    auto requestOf = [&](const char* device) {
        sqlite3* store = nullptr;
        sqlite3_open(StoreFile().c_str(), &store);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(store, "SELECT requestId FROM clan_join_requests WHERE device = ?", -1, &query,
                           nullptr);
        sqlite3_bind_text(query, 1, device, -1, SQLITE_TRANSIENT);
        const std::string id =
            sqlite3_step(query) == SQLITE_ROW ? std::to_string(sqlite3_column_int64(query, 0)) : "none";
        sqlite3_finalize(query);
        sqlite3_close(store);
        return id;
    };
    const std::string first = requestOf("dev-a"), second = requestOf("dev-b");
    for (const char* path : {"/player/approveClanRequest", "/player/rejectClanRequest"}) {
        for (const auto& [device, id] : std::vector<std::pair<std::string, std::string>>{{"mate", first},
                                                                                         {"dev-b", first},
                                                                                         {"dev-a", first},
                                                                                         {"boss", "x"},
                                                                                         {"boss", ""},
                                                                                         {"boss", "9999"}})
            EXPECT_EQ(Post(path, {{"requestId", id}, {"commander", "boss"}, {"device", device}}).json,
                      refusedParameters)
                << path << " by " << device << " of " << id;
    }
    EXPECT_EQ(StoredDevices(), before) << "no refusal changes a profile";
    EXPECT_EQ(requestOf("dev-a"), first) << "no refusal ends the request";

    const Json approved = Post("/player/approveClanRequest", {{"requestId", first}, {"device", "boss"}}).json;
    ASSERT_EQ(approved.value("status", 0), 1) << approved.dump();
    const Json clan{{"id", 1000100}, {"name", "Reef Wardens"}, {"image", "anchor"}, {"membersCount", 10}};
    Json commander = clan, fighter = clan;
    commander["rank"] = "commander";
    fighter["rank"] = "fighter";
    EXPECT_EQ(approved["profileChanges"]["ClanInfo"], commander);
    EXPECT_EQ(StoredDevices()["dev-a"]["data"]["ClanInfo"], fighter);
    EXPECT_EQ(requestOf("dev-a"), "none");
    EXPECT_TRUE(logLines.Contains("approved the request of player"));
    EXPECT_EQ(Post("/player/approveClanRequest", {{"requestId", first}, {"device", "boss"}}).json,
              refusedParameters)
        << "a request is answered once";
    const std::int64_t stamp = StoredDevices()["dev-a"]["timestamp"].get<std::int64_t>();
    EXPECT_EQ(Post("/player/save", Save("dev-a", Json{{"ClanInfo", Json::object()}}, stamp + 1, stamp))
                  .json["profileChanges"]["ClanInfo"],
              fighter)
        << "a save does not take the player out of its clan";

    EXPECT_EQ(Post("/player/rejectClanRequest", {{"requestId", second}, {"device", "boss"}}).json,
              (Json{{"status", 1}}));
    EXPECT_EQ(requestOf("dev-b"), "none");
    EXPECT_FALSE(StoredDevices()["dev-b"]["data"].contains("ClanInfo") &&
                 !StoredDevices()["dev-b"]["data"]["ClanInfo"].empty());
}

// Bans are a moderator's, on another stored player, until the options' ban time from now; complaints and
// blacklist entries are taken once per player, never on the own id or an unknown one; no refusal stores
// anything.
TEST_F(GameServerTest, ChatBansComplaintsAndBlacklistsKeepTheirRules) {
    std::ofstream(folder.path() / "options.json") << R"({"Chat":{"moderatorAvailableBanTime":600,
        "minComplainLevel":9}})";
    StartWith(Json{{"Experience", 20000}, {"NickName", "Stored"}});
    for (const char* device : {"mod", "dev-a", "dev-b"})
        ASSERT_EQ(Post("/options/load", {{"device", device}}).json.value("status", 0), 1);
    RunOnStore(StoreFile(), "INSERT INTO privileges VALUES ('mod', 1)");
    EXPECT_EQ(Post("/options/load", {{"device", "mod"}}).json["playerPrivilege"], 1);
    EXPECT_EQ(Post("/options/load", {{"device", "dev-a"}}).json["playerPrivilege"], 0);
    auto idOf = [&](const char* device) {
        return std::to_string(StoredDevices()[device]["playerId"].get<std::int64_t>());
    };
    const std::string mod = idOf("mod"), a = idOf("dev-a"), b = idOf("dev-b");

    for (const auto& [device, id] : std::vector<std::pair<std::string, std::string>>{
             {"dev-a", b}, {"mod", mod}, {"mod", "99999"}, {"mod", "x"}})
        EXPECT_EQ(Post("/player/chatBan", {{"playerId", id}, {"device", device}}).json, refusedParameters)
            << device << " bans " << id;
    EXPECT_EQ(Post("/player/chatBan", {{"playerId", a}, {"device", "mod"}}).json,
              (Json{{"status", 1}, {"playerId", std::stoll(a)}, {"ban", unixNow + 600}}));
    EXPECT_EQ(Post("/chat/setMessage",
                   {{"room", "country"}, {"message", "hi"}, {"lastMessageId", "0"}, {"device", "dev-a"}})
                  .json.value("ban", 0),
              unixNow + 600)
        << "the banned player's message is refused with the ban's end";

    for (const char* path : {"/player/chatComplaint", "/chat/blacklist/add"}) {
        for (const std::string& bad : {a, std::string("99999"), std::string("x")})
            EXPECT_EQ(Post(path, {{"playerId", bad}, {"device", "dev-a"}}).json, refusedParameters)
                << path << " of " << bad;
        EXPECT_EQ(Post(path, {{"playerId", b}, {"device", "dev-a"}}).json, (Json{{"status", 1}})) << path;
        EXPECT_EQ(Post(path, {{"playerId", b}, {"device", "dev-a"}}).json, refusedParameters)
            << path << " twice";
    }
}

// The asked player accepts through its own request: both lists then show the friendship; a second answer,
// an answer to no request and a bad id are refused.
TEST_F(GameServerTest, AnAcceptedFriendRequestShowsOnBothLists) {
    StartWith(Json{{"Experience", 300}, {"NickName", "Stored"}});
    for (const char* device : {"dev-a", "dev-b"})
        ASSERT_EQ(Post("/options/load", {{"device", device}}).json.value("status", 0), 1);
    const std::string a = std::to_string(StoredDevices()["dev-a"]["playerId"].get<std::int64_t>());
    const std::string b = std::to_string(StoredDevices()["dev-b"]["playerId"].get<std::int64_t>());
    ASSERT_EQ(Post("/player/addFriend", {{"playerId", b}, {"device", "dev-a"}}).json.value("status", 0), 1);
    EXPECT_EQ(Post("/player/acceptFriend", {{"playerId", b}, {"device", "dev-a"}}).json, refusedParameters)
        << "the asker cannot answer its own request";
    const Json list = Post("/player/acceptFriend", {{"playerId", a}, {"device", "dev-b"}}).json;
    ASSERT_EQ(list.value("status", 0), 1) << list.dump();
    ASSERT_EQ(list["stats"].size(), 2u);
    EXPECT_EQ(list["stats"][1]["id"], std::stoll(a));
    EXPECT_EQ(list["stats"][1]["status"], 1);
    EXPECT_EQ(Post("/statistics/friends", {{"device", "dev-a"}}).json["stats"][1]["status"], 1);
    EXPECT_TRUE(logLines.Contains("player " + b + " accepted the request of player " + a));
    for (const char* path : {"/player/acceptFriend", "/player/declineFriend"})
        for (const std::string& bad : {a, std::string("12345"), std::string("x")})
            EXPECT_EQ(Post(path, {{"playerId", bad}, {"device", "dev-b"}}).json, refusedParameters)
                << path << " " << bad;
}

// Another player's card carries only what any player may see, with when it was last active and the ships
// it owns; a bad or unknown id is refused.
TEST_F(GameServerTest, PlayerInfoAnswersThePublicCardOnly) {
    StartWith(Json{{"Silver", 1234},
                   {"Gold", 56},
                   {"Experience", 300},
                   {"NickName", "Skipper"},
                   {"Tanks", Json{{"3", Json::object()}, {"1", Json::object()}, {"x", Json::object()}}}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    ASSERT_EQ(Post("/options/load", {{"device", "dev-b"}}).json.value("status", 0), 1);
    const std::string id = std::to_string(StoredDevices()["dev-a"]["playerId"].get<std::int64_t>());
    const Json card = Post("/player/info", {{"playerId", id}, {"device", "dev-b"}}).json;
    ASSERT_EQ(card.value("status", 0), 1);
    EXPECT_EQ(card["player"], (Json{{"id", std::stoll(id)},
                                    {"nickName", "Skipper"},
                                    {"level", card["player"]["level"]},
                                    {"isVip", false},
                                    {"country", "DE"},
                                    {"region", "Bavaria"},
                                    {"lastActiveTime", card["player"]["lastActiveTime"]},
                                    {"tanks", Json::array({3, 1})}}));
    EXPECT_GT(card["player"]["lastActiveTime"].get<std::int64_t>(), 1'000'000'000) << "a time on the clock";
    for (const char* bad : {"", "0", "-1", "1x", "99999"})
        EXPECT_EQ(Post("/player/info", {{"playerId", bad}, {"device", "dev-b"}}).json, refusedParameters)
            << bad;
}

// A network's user is linked to the player whose request proves it with a token the social service
// confirms, and to that one player only. A claim of another player's user without the token, with a wrong
// one, or while the service is down, links nothing and leaves both players as they were.
TEST_F(GameServerTest, ASocialIdentityIsLinkedOnlyWithAConfirmedTokenAndToOnePlayer) {
    std::atomic<int> asked{0};
    std::atomic<bool> serviceDown{false};
    gameserver::ServerOptions options = Options();
    options.verifySocialToken = [&](const std::string& network, const std::string& uid,
                                    const std::string& token, std::string& error) -> std::optional<bool> {
        ++asked;
        if (serviceDown) {
            error = "connection refused";
            return std::nullopt;
        }
        return network == "vkontakte" && uid == "1001" && token == "token-of-1001";
    };
    server.reset();
    server = std::make_unique<GameServer>(std::move(options));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    const Json ok = Json::parse(R"({"status":1})");
    ASSERT_EQ(Post("/player/rateGameCancel", {{"device", "dev-b"}}).json, ok);

    ASSERT_EQ(Post("/player/rateGameCancel",
                   {{"device", "dev-a"}, {"vkontakte", "1001"}, {"socialToken", "token-of-1001"}})
                  .json,
              ok);
    EXPECT_EQ(server->LinkedDevice("vkontakte", "1001"), "dev-a");
    EXPECT_TRUE(logLines.Contains("the vkontakte user 1001 is linked to player"));
    ASSERT_EQ(Post("/player/rateGameCancel",
                   {{"device", "dev-a"}, {"vkontakte", "1001"}, {"socialToken", "token-of-1001"}})
                  .json,
              ok);
    EXPECT_EQ(asked.load(), 1) << "a confirmed token is not asked about again";
    const Json before = StoredDevices();

    const struct Claim {
        const char* why;
        Fields fields;
        bool down;
        const char* logged;
    } claims[] = {
        {"no token", {{"device", "dev-b"}, {"vkontakte", "1002"}}, false, "it carries no token"},
        {"a wrong token",
         {{"device", "dev-b"}, {"vkontakte", "1002"}, {"socialToken", "token-of-1001"}},
         false,
         "its token is not that user's"},
        {"the service down",
         {{"device", "dev-b"}, {"vkontakte", "1002"}, {"socialToken", "token-of-1002"}},
         true,
         "gave no verdict on its token (connection refused)"},
        {"another's user, no token",
         {{"device", "dev-b"}, {"vkontakte", "1001"}},
         false,
         "it carries no token"},
        {"another's user, its token",
         {{"device", "dev-b"}, {"vkontakte", "1001"}, {"socialToken", "token-of-1001"}},
         false,
         "is linked to player"},
        {"an id that is not one",
         {{"device", "dev-b"}, {"vkontakte", "10 01"}, {"socialToken", "x"}},
         false,
         "no social identity is taken from /player/rateGameCancel"},
    };
    for (const Claim& claim : claims) {
        serviceDown = claim.down;
        EXPECT_EQ(Post("/player/rateGameCancel", claim.fields).json, ok) << claim.why;
        EXPECT_TRUE(logLines.Contains(claim.logged)) << claim.why;
    }
    EXPECT_EQ(server->LinkedDevice("vkontakte", "1001"), "dev-a");
    EXPECT_FALSE(server->LinkedDevice("vkontakte", "1002").has_value());
    EXPECT_EQ(StoredDevices(), before) << "no claim changed a player";
}

TEST_F(GameServerTest, APictureAddressIsMadeOnlyFromTheSocialServiceAndACheckedUid) {
    gameserver::ServerOptions options = Options();
    options.dataDir = folder.path() / "pictures";
    options.socialServer = "http://127.0.0.1:8090/";
    GameServer pictures(std::move(options));
    std::string error;
    ASSERT_TRUE(pictures.Start(error)) << error;
    auto get = [](const GameServer& answering, const std::string& path) {
        httplib::Client client("127.0.0.1", answering.Port());
        client.set_read_timeout(5, 0);
        return client.Get(path);
    };
    const std::pair<std::string, std::string> answered[] = {
        {"/billing/vk/avatar/1001", "http://127.0.0.1:8090/avatars/vk/1001.png"},
        {"/billing/ok/avatar/5001", "http://127.0.0.1:8090/avatars/ok/5001.png"},
        {"/billing/fb/avatar/9001", "http://127.0.0.1:8090/avatars/fb/9001.png"},
    };
    for (const auto& [path, address] : answered) {
        auto reply = get(pictures, path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200) << path;
        EXPECT_EQ(reply->body, address) << path;
    }
    // No Mail.Ru service, no uid that is not digits, no path of the client's making.
    for (const char* path : {"/billing/mailru/avatar/1", "/billing/vk/avatar/abc", "/billing/vk/avatar/",
                             "/billing/vk/avatar/123456789012345678901", "/billing/vk/avatar/1/../../options.json",
                             "/billing/vk/avatar/1%2F..%2F..", "/billing/xx/avatar/1"}) {
        auto reply = get(pictures, path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
        EXPECT_EQ(reply->body.find("avatars"), std::string::npos) << path;
    }
    // A server told of no social service has no pictures.
    auto reply = get(*server, "/billing/vk/avatar/1001");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
}

TEST(GameServerAvatars, OnlyAWebAddressNamesTheSocialService) {
    for (const char* good : {"http://127.0.0.1:8090", "https://social.example", "http://[::1]:80/"})
        EXPECT_TRUE(gameserver::avatars::IsServiceAddress(good)) << good;
    for (const char* bad : {"", "127.0.0.1:8090", "file:///etc", "http://", "http:///x", "http://a b", "ftp://x"})
        EXPECT_FALSE(gameserver::avatars::IsServiceAddress(bad)) << bad;
    EXPECT_EQ(gameserver::avatars::PictureAddress("", "vk", "1"), std::nullopt);
}

namespace {

TEST_F(GameServerTest, AWallPictureGoesOnlyToTheConfiguredUploadHost) {
    httplib::Server host;
    std::string received;
    host.Post("/upload.php", [&received](const httplib::Request& request, httplib::Response& response) {
        received = request.has_file("photo") ? request.get_file_value("photo").content : "";
        response.set_content(R"({"server":7,"photo":"p1","hash":"h1"})", "application/json");
    });
    const int port = host.bind_to_any_port("127.0.0.1");
    std::thread thread([&host] { host.listen_after_bind(); });
    while (!host.is_running())
        std::this_thread::yield();
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    server.reset();
    gameserver::ServerOptions options = Options();
    options.vkUploadHost = origin;
    server = std::make_unique<GameServer>(std::move(options));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;

    const std::string& jpeg = gameserver::testing_picture::jpeg;
    const std::string image = gameserver::testing_picture::Base64(jpeg);
    const Reply sent = Post("/upload/vk/wall", {{"device", "dev-a"}, {"uploadUrl", origin + "/upload.php?mid=4"},
                                                {"image", image}});
    EXPECT_EQ(sent.json.value("status", 0), 1) << sent.body;
    EXPECT_EQ(sent.json.value("photo", ""), "p1");
    EXPECT_EQ(received, jpeg);

    received.clear();
    for (const Fields& refused : {Fields{{"device", "dev-a"}, {"uploadUrl", "http://127.0.0.1:9/upload.php"},
                                         {"image", image}},
                                  Fields{{"device", "dev-a"}, {"uploadUrl", origin + "/upload.php"},
                                         {"image", "R0lGODlh"}}}) {
        const Reply reply = Post("/upload/vk/wall", refused);
        EXPECT_EQ(reply.json.value("status", 0), 0) << reply.body;
    }
    EXPECT_EQ(Post("/upload/ok/wall", {{"device", "dev-a"}, {"uploadUrl", origin + "/upload.php"}, {"image", image}})
                  .json.value("status", 0),
              0)
        << "no OK upload host is configured";
    EXPECT_TRUE(received.empty()) << "nothing refused reached the host";
    EXPECT_TRUE(logLines.Contains("refused /upload/vk/wall: the upload address is not on the network's upload host"));
    host.stop();
    thread.join();
}

// The chat's rooms: the country room of every player, the clan room of the clan's members, the private
// room of two friends. The sender is always the signed player; messages come back oldest first above the
// client's last id.
TEST_F(GameServerTest, ChatMessagesAreKeptPerRoomAndComeBackAboveTheLastId) {
    std::ofstream(folder.path() / GameServer::boardSeedFileName) << R"({"clans": [
        {"id": 1000100, "name": "Reef Wardens", "membersCount": 7, "scores": {"day": 1, "week": 2, "allTime": 3}}]})";
    StartWith(Json{{"Experience", 20000}, {"NickName", "Stored"}, {"ClanInfo", Json{{"id", 1000100}}}});
    for (const char* device : {"dev-a", "dev-b"})
        ASSERT_EQ(Post("/options/load", {{"device", device}}).json.value("status", 0), 1);
    const std::int64_t a = StoredDevices()["dev-a"]["playerId"].get<std::int64_t>();
    const std::int64_t b = StoredDevices()["dev-b"]["playerId"].get<std::int64_t>();

    const Json sent = Post("/chat/setMessage", {{"room", "country"}, {"message", "ahoy <b>all</b>"},
                                                {"lastMessageId", "0"}, {"senderId", std::to_string(b)},
                                                {"device", "dev-a"}}).json;
    ASSERT_EQ(sent.value("status", 0), 1) << sent.dump();
    const Json& country = sent["messages"]["country"];
    EXPECT_EQ(country["code"], "de");
    ASSERT_EQ(country["messages"].size(), 1u);
    EXPECT_EQ(country["messages"][0]["id"], a) << "the sender is the signed player, not a field";
    EXPECT_EQ(country["messages"][0]["message"], "ahoy <b>all</b>") << "kept as text";
    EXPECT_EQ(country["messages"][0]["nickName"], "Stored");
    EXPECT_EQ(sent["ban"], 0);
    const std::int64_t first = country["messages"][0]["messageId"].get<std::int64_t>();
    serverNow += 2;
    ASSERT_EQ(Post("/chat/setMessage", {{"room", "country"}, {"message", "second"}, {"lastMessageId", "0"},
                                        {"device", "dev-b"}}).json.value("status", 0), 1);

    const Json load = Post("/chat/load/messages",
                           {{"payload", Json{{"country", {{"lastMessageId", first}}}, {"clan", {{"lastMessageId", 0}}},
                                             {"friends", {{"lastMessageId", 0}}}}.dump()},
                            {"device", "dev-a"}}).json;
    ASSERT_EQ(load.value("status", 0), 1) << load.dump();
    const Json& above = load["country"]["messages"]["country"]["messages"];
    ASSERT_EQ(above.size(), 1u) << "only what is above the last id";
    EXPECT_EQ(above[0]["message"], "second");
    EXPECT_EQ(above[0]["id"], b);
    EXPECT_EQ(load["clan"]["name"], "Reef Wardens");
    EXPECT_TRUE(load["clan"]["messages"].empty());
    EXPECT_TRUE(load["friends"]["messages"].empty());

    ASSERT_EQ(Post("/chat/setClanMessage", {{"room", "clan"}, {"message", "wardens"}, {"lastMessageId", "0"},
                                            {"device", "dev-b"}}).json["messages"].size(), 1u);
    ASSERT_EQ(Post("/player/addFriend", {{"playerId", std::to_string(b)}, {"device", "dev-a"}}).json.value("status", 0), 1);
    EXPECT_EQ(Post("/chat/setFriendMessage", {{"playerId", std::to_string(b)}, {"message", "psst"},
                                              {"lastMessageId", "0"}, {"device", "dev-a"}}).json,
              refusedParameters) << "only to an accepted friend";
    ASSERT_EQ(Post("/player/acceptFriend", {{"playerId", std::to_string(a)}, {"device", "dev-b"}}).json.value("status", 0), 1);
    serverNow += 2;
    const Json privately = Post("/chat/setFriendMessage", {{"playerId", std::to_string(b)}, {"message", "psst"},
                                                           {"lastMessageId", "0"}, {"device", "dev-a"}}).json;
    ASSERT_EQ(privately.value("status", 0), 1) << privately.dump();
    const Json& conversation = privately["messages"][std::to_string(b)];
    EXPECT_EQ(conversation["nickName"], "Stored");
    ASSERT_EQ(conversation["messages"].size(), 1u);
    EXPECT_EQ(conversation["messages"][0]["senderId"], a);
    const Json seen = Post("/chat/load/messages", {{"payload", R"({"friends": {"lastMessageId": 0}})"}, {"device", "dev-b"}}).json;
    EXPECT_EQ(seen["friends"]["messages"][std::to_string(a)]["messages"][0]["message"], "psst");
    EXPECT_FALSE(seen.contains("country"));
}

// Refusals store nothing: bad routes' fields, texts that are too long or not text, a banned player (with
// the ban's end), a flood, a clan message outside a clan, a payload that is not an object.
TEST_F(GameServerTest, ChatRefusesWhatIsNotAMessageOfThePlayer) {
    StartWith(Json{{"Experience", 20000}, {"NickName", "Stored"}});
    for (const char* device : {"dev-a", "dev-b"})
        ASSERT_EQ(Post("/options/load", {{"device", device}}).json.value("status", 0), 1);
    const std::int64_t b = StoredDevices()["dev-b"]["playerId"].get<std::int64_t>();
    auto send = [&](const std::string& text, const char* device = "dev-a", const char* room = "country") {
        return Post("/chat/setMessage", {{"room", room}, {"message", text}, {"lastMessageId", "0"}, {"device", device}}).json;
    };
    auto stored = [&] {
        return Post("/chat/load/messages", {{"payload", R"({"country": {}})"}, {"device", "dev-b"}})
            .json["country"]["messages"]["country"]["messages"].size();
    };
    const std::string longest(256, 'x');
    for (const std::string& bad : {std::string(), longest + "x", std::string("bell\a"), std::string("\xff\xfe")}) {
        const Json refused = send(bad);
        EXPECT_EQ(refused.value("status", -1), 0) << bad;
        EXPECT_TRUE(refused.contains("reason")) << bad;
        serverNow += 2;
    }
    EXPECT_EQ(send("x", "dev-a", "clan"), refusedParameters) << "the country route is for the country room";
    EXPECT_EQ(Post("/chat/setClanMessage", {{"room", "clan"}, {"message", "x"}, {"device", "dev-a"}}).json,
              refusedParameters);
    EXPECT_EQ(Post("/chat/load/messages", {{"payload", "[1]"}, {"device", "dev-a"}}).json, refusedParameters);
    EXPECT_EQ(stored(), 0u);
    EXPECT_EQ(send(longest).value("status", 0), 1);

    int admitted = 0;
    Json flooded;
    for (int i = 0; i < 6; ++i) {
        flooded = send("flood " + std::to_string(i), "dev-b");
        admitted += flooded.value("status", 0);
    }
    EXPECT_EQ(admitted, 3) << "a few at once, then one a second";
    EXPECT_NE(flooded.value("reason", std::string()).find("too fast"), std::string::npos) << flooded.dump();
    EXPECT_EQ(stored(), 4u);

    {
        gameserver::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(StoreFile(), 1 << 24, error)) << error;
        gameserver::ChatRooms rooms(database);
        ASSERT_TRUE(rooms.SetBan(b, unixNow + 600, error)) << error;
    }
    serverNow += 5;
    const Json banned = send("let me", "dev-b");
    EXPECT_EQ(banned.value("status", -1), 0);
    EXPECT_EQ(banned["ban"], unixNow + 600);
    EXPECT_TRUE(logLines.Contains("is banned from the chat until")) << "refusals are logged";
    EXPECT_EQ(Post("/chat/load/messages", {{"payload", R"({"country": {}})"}, {"device", "dev-b"}}).json["country"]["ban"],
              unixNow + 600);
    EXPECT_EQ(stored(), 4u);
}

// Writing takes the options' chat level (3 when they name none); reading does not.
TEST_F(GameServerTest, ChatRefusesAPlayerBelowTheChatsLevel) {
    StartWith(Json{{"Experience", 0}, {"NickName", "Fresh"}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const Json refused =
        Post("/chat/setMessage",
             {{"room", "country"}, {"message", "hi"}, {"lastMessageId", "0"}, {"device", "dev-a"}})
            .json;
    EXPECT_EQ(refused.value("status", -1), 0) << refused.dump();
    EXPECT_NE(refused.value("reason", std::string()).find("below level 3"), std::string::npos)
        << refused.dump();
    const Json load =
        Post("/chat/load/messages", {{"payload", R"({"country": {}})"}, {"device", "dev-a"}}).json;
    ASSERT_EQ(load.value("status", 0), 1) << load.dump();
    EXPECT_TRUE(load["country"]["messages"]["country"]["messages"].empty());
}

// A room keeps only its newest messages.
TEST(ChatRoomsTest, ARoomKeepsItsNewestMessages) {
    gameserver::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", 1 << 24, error)) << error;
    gameserver::ChatRooms rooms(database);
    ASSERT_TRUE(rooms.Prepare(error)) << error;
    for (int i = 0; i < gameserver::ChatRooms::keptMessages + 5; ++i)
        ASSERT_TRUE(rooms.Add("country:de", 1, "m" + std::to_string(i), i, error)) << error;
    ASSERT_TRUE(rooms.Add("clan:4", 1, "other room", 0, error));
    const auto kept = rooms.Since("country:de", 0, error);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), static_cast<std::size_t>(gameserver::ChatRooms::keptMessages));
    EXPECT_EQ(kept->front().text, "m5");
    EXPECT_EQ(kept->back().text, "m104");
    EXPECT_TRUE(std::is_sorted(kept->begin(), kept->end(), [](const auto& x, const auto& y) { return x.id < y.id; }));
    EXPECT_EQ(gameserver::ChatRooms::FriendRoom(7, 3), gameserver::ChatRooms::FriendRoom(3, 7));
}

}  // namespace

// A broadcast message goes from its signed sender to the other players in their next replies after the
// options, once; a message that names another sender is refused and reaches no one.
TEST_F(GameServerTest, ABroadcastReachesTheOtherPlayersInTheirNextReplies) {
    std::ofstream(folder.path() / "options.json") << R"({"GameData": {}, "BroadcastMessenger": {"isEnabled": true,
        "battle": {"lifetime": 55, "country": true, "friends": true}}})";
    StartWith(Json{{"NickName", "Pike"}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    ASSERT_EQ(Post("/options/load", {{"device", "dev-b"}}).json.value("status", 0), 1);
    const std::int64_t sender = StoredDevices()["dev-a"]["playerId"].get<std::int64_t>();

    const std::string forged = Json{{"playerId", sender + 1}, {"uid", "u-0"}}.dump();
    EXPECT_EQ(Post("/messenger/broadcast", {{"actionArea", "0"}, {"channels", "[0,1]"}, {"payload", forged},
                                            {"device", "dev-a"}})
                  .json,
              refusedParameters);
    EXPECT_TRUE(logLines.Contains("refused /messenger/broadcast: the payload names another player"));

    const std::string payload = Json{{"HelpCall", ""}, {"playerId", sender}, {"uid", "u-1"}}.dump();
    EXPECT_EQ(Post("/messenger/broadcast", {{"actionArea", "0"}, {"channels", "[0,1]"}, {"payload", payload},
                                            {"device", "dev-a"}})
                  .json,
              (Json{{"status", 1}}));
    EXPECT_FALSE(Post("/tournament/info", {{"device", "dev-a"}}).json.contains("profileChanges"));
    // The options' answer comes before the client's messenger reads messages: they wait for the next one.
    EXPECT_FALSE(Post("/options/load", {{"device", "dev-b"}})
                     .json.value("profileChanges", Json::object())
                     .contains("BroadcastMessages"));
    const Json reply = Post("/tournament/info", {{"device", "dev-b"}}).json;
    ASSERT_TRUE(reply.contains("profileChanges")) << reply.dump();
    const Json& messages = reply["profileChanges"]["BroadcastMessages"];
    ASSERT_EQ(messages["country"].size(), 1U) << messages.dump();
    EXPECT_EQ(messages["country"][0]["payload"], payload);
    EXPECT_EQ(messages["country"][0]["lifetime"], unixNow + 55);
    EXPECT_FALSE(messages.contains("friends")) << "the two are no friends";
    EXPECT_FALSE(Post("/tournament/info", {{"device", "dev-b"}}).json.contains("profileChanges"));
}

// A player who starts after a message was sent finds it in the first reply after the options, which tell its
// messenger to listen: the options' reply does not carry it away.
TEST_F(GameServerTest, ABroadcastWaitsForTheReplyAfterTheOptions) {
    std::ofstream(folder.path() / "options.json") << R"({"GameData": {}, "BroadcastMessenger": {"isEnabled": true,
        "battle": {"lifetime": 55, "country": true, "friends": true}}})";
    StartWith(Json{{"NickName", "Pike"}});
    ASSERT_EQ(Post("/options/load", {{"device", "dev-a"}}).json.value("status", 0), 1);
    const std::int64_t sender = StoredDevices()["dev-a"]["playerId"].get<std::int64_t>();
    const std::string payload = Json{{"HelpCall", ""}, {"playerId", sender}, {"uid", "u-1"}}.dump();
    ASSERT_EQ(Post("/messenger/broadcast", {{"actionArea", "0"}, {"channels", "[0,1]"}, {"payload", payload},
                                            {"device", "dev-a"}})
                  .json,
              (Json{{"status", 1}}));

    const Json options = Post("/options/load", {{"device", "dev-b"}}).json;
    EXPECT_FALSE(options.contains("profileChanges") && options["profileChanges"].contains("BroadcastMessages"))
        << options.dump();
    const Json next = Post("/tournament/info", {{"device", "dev-b"}}).json;
    ASSERT_TRUE(next.contains("profileChanges")) << next.dump();
    EXPECT_EQ(next["profileChanges"]["BroadcastMessages"]["country"].size(), 1U);
}

namespace {

// A profile read again is parsed only when its stored text changed, by the store's own write or any other.
TEST(ProfileStoreTest, AProfileReadAgainFollowsEveryChangeOfItsRow) {
    gameserver::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", 1 << 20, error)) << error;
    gameserver::ProfileStore store(database);
    ASSERT_TRUE(store.Prepare(error) && store.Ensure("dev-a", 100, error) && store.Ensure("dev-b", 100, error))
        << error;
    EXPECT_EQ(store.Envelope("dev-a")["data"]["Silver"], 5000);
    ASSERT_TRUE(store.Take("dev-a", Json{{"Silver", 7}}, 101, error)) << error;
    EXPECT_EQ(store.Envelope("dev-a")["data"]["Silver"], 7);
    EXPECT_EQ(store.Envelope("dev-b")["data"]["Silver"], 5000);
    ASSERT_TRUE(database.Run("UPDATE players SET data = ? WHERE device = ?",
                             {std::string(R"({"Silver": 9, "Gold": 2})"), std::string("dev-a")}, error))
        << error;
    const Json data = store.Envelope("dev-a")["data"];
    EXPECT_EQ(data, Json::parse(R"({"Silver": 9, "Gold": 2})"));
    ASSERT_TRUE(store.Take("dev-a", Json{{"Gold", 3}}, 102, error)) << error;
    EXPECT_EQ(store.Envelope("dev-a")["data"], Json::parse(R"({"Silver": 9, "Gold": 3})"));
}

// A write is checked as Fits checks it: the same answer and the same reason, and nothing stored when refused.
TEST(ProfileStoreTest, ATakePastABoundIsRefusedWithFitsReasonAndStoresNothing) {
    gameserver::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", 1 << 22, error)) << error;
    gameserver::ProfileStore store(database);
    ASSERT_TRUE(store.Prepare(error) && store.Ensure("dev-a", 100, error)) << error;
    const std::size_t member = gameserver::ProfileStore::maxMemberBytes;
    Json many = Json::object();
    for (std::size_t i = 0; i * (member / 2) <= gameserver::ProfileStore::maxProfileBytes; ++i)
        many["Member" + std::to_string(i)] = std::string(member / 2, 'm');
    struct Case {
        Json document;
        std::string reason;
    };
    for (const Case& c :
         {Case{Json::array({1}), "the document is not an object"},
          Case{Json{{"Long", std::string(member, 'x')}}, "a member is larger than 131072 bytes"},
          Case{many, "the profile would be larger than 524288 bytes"}, Case{Json{{"Gold", 3}}, ""}}) {
        SCOPED_TRACE(c.reason);
        const Json before = store.Envelope("dev-a");
        std::string fitsReason, takeReason;
        EXPECT_EQ(store.Fits("dev-a", c.document, fitsReason), c.reason.empty());
        EXPECT_EQ(store.Take("dev-a", c.document, 105, takeReason), c.reason.empty());
        EXPECT_EQ(fitsReason, c.reason);
        EXPECT_EQ(takeReason, c.reason);
        if (!c.reason.empty()) {
            EXPECT_EQ(store.Envelope("dev-a"), before);
        }
    }
    EXPECT_EQ(store.Data("dev-a")["Gold"], 3);
}

TEST(ProfileStoreTest, ASharedProfileIsTheDataAndStaysAsItWasReadWhateverIsWrittenAfter) {
    gameserver::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", 1 << 20, error)) << error;
    gameserver::ProfileStore store(database);
    ASSERT_TRUE(store.Prepare(error) && store.Ensure("dev-a", 100, error)) << error;
    for (const std::string device : {"dev-a", "dev-unknown"})
        EXPECT_EQ(store.Shared(device)->dump(), store.Data(device).dump()) << device;
    const std::shared_ptr<const Json> read = store.Shared("dev-a");
    const Json copy = *read;
    ASSERT_TRUE(store.Take("dev-a", Json{{"Silver", 7}}, 101, error)) << error;
    EXPECT_EQ(store.Shared("dev-a")->at("Silver"), 7);
    EXPECT_EQ(*read, copy);
    EXPECT_EQ(read->at("Silver"), 5000);
}

TEST(PasswordHashTest, TheUnmatchedFormIsAStoredFormThatNoPasswordMatches) {
    const std::string stored = gameserver::PasswordHash("pw");
    const std::string unmatched = gameserver::UnmatchedPasswordHash();
    ASSERT_EQ(unmatched.size(), stored.size());
    EXPECT_EQ(unmatched.find('$'), stored.find('$'));
    EXPECT_NE(gameserver::UnmatchedPasswordHash().substr(0, unmatched.find('$')),
              unmatched.substr(0, unmatched.find('$')))
        << "each has a salt of its own";
    EXPECT_TRUE(gameserver::PasswordMatches("pw", stored));
    for (const std::string password : {"", "pw", "0"})
        EXPECT_FALSE(gameserver::PasswordMatches(password, unmatched)) << password;
}

TEST(ProfileStoreTest, TheDataAloneIsTheEnvelopesDataAndTheEnvelopeKeepsItsOrder) {
    gameserver::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", 1 << 20, error)) << error;
    gameserver::ProfileStore store(database);
    ASSERT_TRUE(store.Prepare(error) && store.Ensure("dev-a", 100, error)) << error;
    ASSERT_TRUE(store.Take("dev-a", Json{{"Gold", 3}}, 104, error)) << error;
    for (const std::string device : {"dev-a", "dev-unknown"}) {
        const Json envelope = store.Envelope(device);
        EXPECT_EQ(store.Data(device).dump(), envelope["data"].dump()) << device;
        std::vector<std::string> keys;
        for (const auto& [key, value] : envelope.items())
            keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"data", "timestamp", "playerId"})) << device;
    }
    EXPECT_EQ(store.Envelope("dev-a")["timestamp"], 104);
    EXPECT_EQ(store.Envelope("dev-a")["playerId"], store.PlayerId("dev-a"));
}

}  // namespace
