/*
 * Tests the decoration rules at two levels. The first two tests call Buy, Install and Uninstall
 * directly on JSON built by Options and Profile, and compare refusal codes, reasons and changed
 * records. The last runs a real GameServer on a temporary folder and sends it signed HTTP
 * requests, checking that answers and stored profile agree and that both outlast a restart. All of
 * them share one catalogue and one fixed time, so no result depends on the machine's clock.
 */
#include "tools/gameserver/DecorationShop.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/Signature.h"

namespace {

using Json = nlohmann::ordered_json;
namespace decoration_shop = gameserver::decoration_shop;
using decoration_shop::Target;

// The offer in Options ends at 1700003600, 3600 after this moment, so it is running throughout.
constexpr std::int64_t unixNow = 1'700'000'000;
// The client's clock, passed as `clientNow`; it differs from `unixNow` because Buy takes the two
// separately.
constexpr std::int64_t now = unixNow - 31'536'000;

// Camouflages 1 (100 silver) and 2 (5 gold, 20 % off while its offer runs) fit every vehicle; flag 3 is made
// for vehicle 7 alone, flag 4 for VIP players, flag 5 from level 10, 6 is hidden, 8 a crew decal, 9 a
// camouflage whose target id is no number.
Json Options() {
    // The same meaning is written in several forms on purpose: "Tank", "tank" and 1 are one target
    // kind, and "Camouflage" and 1 are one slot, so decorations 1 and 2 replace each other.
    return Json::parse(R"({"TanksData": {"decorations": [
        {"id": 1, "price": {"currency": "Silver", "value": 100}, "target": "Tank", "type": "Camouflage",
         "targetId": ""},
        {"id": 2, "price": {"currency": "Gold", "value": 5}, "target": "tank", "type": 1, "targetId": null},
        {"id": 3, "price": {"currency": "Silver", "value": 10}, "target": 1, "type": "Flag", "targetId": "7"},
        {"id": 4, "vip": 1, "price": {"currency": "Silver", "value": 1}, "target": "Tank", "type": "Flag",
         "targetId": ""},
        {"id": 5, "availabilityLevel": 10, "price": {"currency": "Silver", "value": 1}, "target": "Tank",
         "type": "Flag", "targetId": ""},
        {"id": 6, "hidden": true, "price": {"currency": "Silver", "value": 1}, "target": "Tank", "type": "Flag",
         "targetId": ""},
        {"id": 8, "price": {"currency": "Silver", "value": 1}, "target": "Crew", "type": "Decal", "targetId": ""},
        {"id": 9, "price": {"currency": "Silver", "value": 1}, "target": "Tank", "type": "Camouflage",
         "targetId": "x7"}]},
        "DiscountOfferItems": {"DecorationOffers": [{"id": 2, "discount": 20, "endTime": 1700003600}]}})");
}

Json Profile(std::int64_t silver, std::int64_t gold) {
    // The vehicles have no "ownedDecorations" at all while the crew has an empty list, so a
    // purchase is tried from both states. No experience keeps the player below the level 10 that
    // decoration 5 asks for.
    return Json{{"Silver", silver},
                {"Gold", gold},
                {"Experience", 0},
                {"Tanks", {{"6", {{"tankId", 6}}}, {"7", {{"tankId", 7}}}}},
                {"Crews", {{"3", {{"crewId", 3}, {"ownedDecorations", Json::array()}}}}}};
}

TEST(DecorationShopTest, APurchaseIsRefusedWithItsReasonAndOtherwisePaidAndPutOn) {
    struct Case {
        Target target;
        const char* targetId;
        const char* decorationId;
        // An accepted case holds exactly the price, so that nothing may be left over; most refused
        // ones hold plenty, so that money cannot be the cause.
        std::int64_t silver, gold;
        int refusal;
        const char* reason;
    };
    const Target tank = Target::Tank;
    // Some ids guard the number reading: "6x" must not pass for 6, and 4294967297 is 2^32 + 1,
    // which cut to 32 bits would become the existing decoration 1. The case with 999 silver and 3
    // gold shows that one currency does not pay for another.
    for (const Case& c : {
             Case{tank, "6", "1", 100, 0, 0, ""},
             Case{tank, "6", "2", 0, 4, 0, ""},  // 4 gold at 20 % off
             Case{tank, "7", "3", 10, 0, 0, ""},
             Case{tank, "6", "1", 99, 0, 3000, "the player cannot pay 100 Silver"},
             Case{tank, "6", "2", 999, 3, 3000, "the player cannot pay 4 Gold"},
             Case{tank, "6", "3", 999, 0, 1000, "the vehicle cannot carry the decoration"},
             Case{tank, "6", "8", 999, 0, 1000, "the vehicle cannot carry the decoration"},
             Case{tank, "6", "9", 999, 0, 1000, "the vehicle cannot carry the decoration"},
             Case{tank, "9", "1", 999, 0, 1000, "the player does not own the vehicle"},
             Case{tank, "6x", "1", 999, 0, 1000, "the player does not own the vehicle"},
             Case{tank, "6", "4", 999, 0, 1000, "the decoration is for VIP players only"},
             Case{tank, "6", "5", 999, 0, 1000, "the player's level is below the decoration's"},
             Case{tank, "6", "6", 999, 0, 1000, "there is no such decoration"},
             Case{tank, "6", "77", 999, 0, 1000, "there is no such decoration"},
             Case{tank, "6", "-1", 999, 0, 1000, "there is no such decoration"},
             Case{tank, "6", "4294967297", 999, 0, 1000, "there is no such decoration"},
             Case{Target::Crew, "3", "8", 1, 0, 0, ""},
             Case{Target::Crew, "3", "1", 999, 0, 1000, "the crew cannot carry the decoration"},
             Case{Target::Crew, "4", "8", 999, 0, 1000, "the player does not own the crew"},
         }) {
        // Names the case in each failure message, as target and decoration: "6/1".
        const std::string label = std::string(c.targetId) + "/" + c.decorationId;
        const gameserver::ShopVerdict verdict = decoration_shop::Buy(
            Options(), Profile(c.silver, c.gold), c.target, c.targetId, c.decorationId, now, unixNow);
        EXPECT_EQ(verdict.refusal, c.refusal) << label << ": " << verdict.reason;
        EXPECT_EQ(verdict.reason, c.reason) << label;
        // A refusal must carry no changes. The loop goes on here because operator[] on a const
        // Json needs the key to exist, and a refused verdict has none.
        if (c.refusal != 0) {
            EXPECT_TRUE(verdict.changes.is_null()) << label;
            continue;
        }
        // The crew's key "3" equals its "crewId" in Profile, so one lookup by `targetId` serves
        // both lists.
        const char* list = c.target == tank ? "Tanks" : "Crews";
        EXPECT_EQ(verdict.changes[list][c.targetId]["ownedDecorations"],
                  Json::parse(std::string(R"([{"id": )") + c.decorationId + R"(, "current": true}])"))
            << label;
        // A currency that was not touched reads as 0. Balances cannot go below 0 here, so a sum of
        // 0 means that the one paid with is used up: 4 gold less the reduced price of 4.
        EXPECT_EQ(verdict.changes.value("Silver", 0) + verdict.changes.value("Gold", 0), 0) << label;
    }
}

TEST(DecorationShopTest, OneDecorationOfASlotIsOnAndOnlyAnOwnedOneIsPutOnOrTakenOff) {
    Json profile = Profile(1000, 10);
    // Vehicle 6 starts with a camouflage and a flag on, which are different slots, and with a text
    // among the records that has to disappear from the new list.
    profile["Tanks"]["6"]["ownedDecorations"] =
        Json::parse(R"([{"id": 1, "current": true}, "junk", {"id": 4, "current": true}])");
    const gameserver::ShopVerdict bought =
        decoration_shop::Buy(Options(), profile, Target::Tank, "6", "2", now, unixNow);
    ASSERT_EQ(bought.refusal, 0) << bought.reason;
    EXPECT_EQ(bought.changes["Tanks"]["6"]["ownedDecorations"],
              Json::parse(R"([{"id": 1, "current": false}, {"id": 4, "current": true},
                              {"id": 2, "current": true}])"))
        << "camouflage 1 comes off for 2; flag 4 is of another slot";
    // 10 gold less 4, the price of 5 at 20 % off.
    EXPECT_EQ(bought.changes["Gold"], 6);
    // The changes hold the whole "Tanks" list, which replaces the old one just below; a vehicle
    // left out of it would be lost.
    EXPECT_EQ(bought.changes["Tanks"]["7"], profile["Tanks"]["7"]) << "the other vehicle stays as it is";
    // From here on vehicle 6 owns 1 (off), 4 (on) and 2 (on). The four refused calls that follow
    // work on this state and leave it alone.
    profile["Tanks"] = bought.changes["Tanks"];

    EXPECT_EQ(decoration_shop::Buy(Options(), profile, Target::Tank, "6", "2", now, unixNow).reason,
              "the vehicle owns the decoration already");
    // Decoration 5 also asks for level 10, but Install does not check levels, so the reason is
    // ownership.
    EXPECT_EQ(decoration_shop::Install(Options(), profile, Target::Tank, "6", "5").reason,
              "the vehicle does not own the decoration");
    EXPECT_EQ(decoration_shop::Uninstall(Options(), profile, Target::Tank, "6", "1").reason,
              "the decoration is not installed");
    // Vehicle 6 owns decoration 1, but owning is per vehicle and 7 has nothing.
    EXPECT_EQ(decoration_shop::Install(Options(), profile, Target::Tank, "7", "1").reason,
              "the vehicle does not own the decoration");

    const gameserver::ShopVerdict installed =
        decoration_shop::Install(Options(), profile, Target::Tank, "6", "1");
    ASSERT_EQ(installed.refusal, 0) << installed.reason;
    // "Tanks" is the single key; a purchase would add the currency as a second one.
    EXPECT_EQ(installed.changes.size(), 1U) << "an installation costs nothing";
    // Putting 1 back on takes 2 off, as both are camouflages, and leaves flag 4 on.
    EXPECT_EQ(installed.changes["Tanks"]["6"]["ownedDecorations"],
              Json::parse(R"([{"id": 1, "current": true}, {"id": 4, "current": true},
                              {"id": 2, "current": false}])"));
    profile["Tanks"] = installed.changes["Tanks"];
    // Flag 4 is for VIP players, yet an owned one can be taken off without VIP.
    const gameserver::ShopVerdict removed =
        decoration_shop::Uninstall(Options(), profile, Target::Tank, "6", "4");
    ASSERT_EQ(removed.refusal, 0) << removed.reason;
    // Only 4 changes: 1 stays on in its own slot, and 2 is not put on in its place.
    EXPECT_EQ(removed.changes["Tanks"]["6"]["ownedDecorations"],
              Json::parse(R"([{"id": 1, "current": true}, {"id": 4, "current": false},
                              {"id": 2, "current": false}])"));
}

// The server as the client meets it: signed requests, the verdict stored before it is answered, a refusal
// storing nothing, and the stored decorations there after a restart.
class DecorationServerTest : public ::testing::Test {
protected:
    // Declared before `server`, so it is destroyed after it and the folder is there for as long as
    // the server lives.
    engine::testing::TempFolder folder{"decoration-shop-test"};
    std::unique_ptr<gameserver::GameServer> server;
    // Start does not touch it, so the count runs on across a restart.
    int requestNum = 0;

    void Start() {
        // Also serves as the restart: the old server is gone before the new one opens the same
        // data folder.
        server.reset();
        gameserver::ServerOptions options;
        options.authKey = "decoration-test-key";
        options.dataDir = folder.path() / "data";
        options.optionsFile = folder.path() / "options.json";
        options.clock = [] { return unixNow; };
        options.log = [](const std::string&) {};
        server = std::make_unique<gameserver::GameServer>(std::move(options));
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(server->Start(error)) << error;
    }
    // Values go into the body without URL encoding, so the fields must hold only characters that
    // need none. `fields` is a copy, and the request number is added to it as the last field.
    Json Post(const std::string& path, std::vector<std::pair<std::string, std::string>> fields) {
        fields.emplace_back("requestNum", std::to_string(++requestNum));
        std::string body;
        for (const auto& [name, value] : fields)
            body += (body.empty() ? "" : "&") + name + "=" + value;
        // The port is asked for on each call, so requests reach the new server after a restart.
        httplib::Client client("127.0.0.1", server->Port());
        // The signature is the hash of the key followed by the exact body, so it can be made only
        // when the body is complete.
        httplib::Headers headers{{"X-SIGNATURE", gameserver::Sha512Hex("decoration-test-key" + body)}};
        auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        // No answer gives a null Json, and a body that is not JSON gives a discarded value instead
        // of an exception.
        return result ? Json::parse(result->body, nullptr, false) : Json();
    }
    // With no stored profile this gives null.
    Json Stored() const { return server->StoredProfile("dev-d").value_or(Json())["data"]; }
};

TEST_F(DecorationServerTest, ABoughtFlagIsStoredAnsweredAsChangesAndKeptAcrossARestart) {
    // Both files are written and closed by the end of their statements, before Start runs.
    std::ofstream(folder.path() / "options.json") << Options().dump();
    std::filesystem::create_directories(folder.path() / "data");
    std::ofstream(folder.path() / "data" / gameserver::GameServer::startProfileFileName)
        << Json{{"Silver", 15}, {"Tanks", {{"7", {{"tankId", 7}}}}}}.dump();
    Start();
    const Json bought =
        Post("/shop/tank/decoration/buy", {{"device", "dev-d"}, {"tankId", "7"}, {"decorationId", "3"}});
    // The fallback is the opposite of the expected status here and in the refusals below, so an
    // answer without one fails the check.
    ASSERT_EQ(bought.value("status", 0), 1) << bought.dump();
    // 15 silver less the 10 that flag 3 costs.
    EXPECT_EQ(bought["profileChanges"]["Silver"], 5);
    EXPECT_EQ(bought["profileChanges"]["Tanks"]["7"]["ownedDecorations"],
              Json::parse(R"([{"id": 3, "current": true}])"));
    EXPECT_EQ(Stored()["Tanks"], bought["profileChanges"]["Tanks"]);

    const Json before = Stored();
    // In turn: 3 is owned already, 1 costs 100 with 5 silver left, 1 is not owned, and the start
    // profile has no crews.
    for (const auto& [path, id] :
         {std::pair{"/shop/tank/decoration/buy", "3"}, std::pair{"/shop/tank/decoration/buy", "1"},
          std::pair{"/shop/tank/decoration/install", "1"}, std::pair{"/shop/crew/decoration/buy", "8"}}) {
        // Both target ids are sent each time, so one call fits the vehicle and crew paths alike.
        const Json refused =
            Post(path, {{"device", "dev-d"}, {"tankId", "7"}, {"crewId", "3"}, {"decorationId", id}});
        EXPECT_EQ(refused.value("status", 1), 0) << path << " " << id << ": " << refused.dump();
    }
    EXPECT_EQ(Stored(), before) << "a refusal stores nothing";

    const Json removed = Post("/shop/tank/decoration/uninstall",
                              {{"device", "dev-d"}, {"tankId", "7"}, {"decorationId", "3"}});
    ASSERT_EQ(removed.value("status", 0), 1) << removed.dump();
    // The new server starts with nothing in memory from the old one, so the state checked next
    // must come from the data folder.
    Start();
    EXPECT_EQ(Stored()["Tanks"]["7"]["ownedDecorations"], Json::parse(R"([{"id": 3, "current": false}])"));
    // Ownership outlasts both the removal and the restart, so the flag goes back on without being
    // bought again.
    const Json installed =
        Post("/shop/tank/decoration/install", {{"device", "dev-d"}, {"tankId", "7"}, {"decorationId", "3"}});
    ASSERT_EQ(installed.value("status", 0), 1) << installed.dump();
    EXPECT_EQ(Stored()["Tanks"]["7"]["ownedDecorations"], Json::parse(R"([{"id": 3, "current": true}])"));
}

}  // namespace
