/*
 * Runs a scripted client against a game server inside the test, once for each row of a table,
 * until the client itself asks to quit. The row sets the player's silver and the kit to buy.
 * Afterwards the result is read from three places that must agree: the log and exit code, the
 * client's own profile, and the profile the server stored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/testing/LogCapture.h"
#include "game/app/ClientRoot.h"
#include "game/app/TestClients.h"
#include "game/bank/Bank.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"
#include "tools/gameserver/GameServer.h"

namespace {

using engine::testing::LogCapture;

// An upper bound on the wait: a script that never asks to quit fails the test after this many
// frames.
constexpr int kRoadFrames = 3000;

// A level-4 player whom the server offers the newbie vehicle kit, holding five repair kits (consumable 1).
std::string Player(int64_t silver) {
    // Only the silver differs between players. The count of 5 under consumable 1 is the starting
    // point of the repair kit totals below.
    return R"({"Silver": )" + std::to_string(silver) + R"(, "Gold": 0, "Experience": 1500,
        "Consumables": {"1": {"id": 1, "count": 5, "deathTime": 2147483647}},
        "Kits": {"Newbie": {"halvo.vehicle_kit": {"itemId": "com.deepreign.kit.newbie", "needToShow": true,
            "availableFrom": 1767225600, "availableTo": 2145916800,
            "content": {"Vehicle": 2, "Pattern": 3, "Decal": 2, "Decorations": [1]}}}}})";
}

// Reads the profile back from the server, so a purchase that changed only the client's view would
// be noticed. Just one device may be stored. With none, the empty object is parsed in its place,
// so the failed expectation is reported without indexing an empty list.
core::JsonNode StoredData(const gameserver::GameServer& server) {
    const std::vector<std::string> devices = server.StoredDevices();
    EXPECT_EQ(devices.size(), 1U);
    core::JsonNode stored;
    std::string error;
    EXPECT_TRUE(
        core::ParseJson(devices.empty() ? "{}" : server.StoredProfile(devices[0])->dump(), stored, error))
        << error;
    return stored["data"];
}

// The player opens the bank's Kits tab and the kit's page, then buys the repair kit on its page: the server
// takes the silver and credits the pieces; a player who cannot pay is sent to the bank's silver tab and
// nothing changes, and a kit the options lack is a step not done.
TEST(KitsRoadTest, TheKitsTabListsTheOfferedKitAndAConsumableKitIsBoughtOnlyAsTheServerAllows) {
    // The kit costs 4000 silver and holds 5 repair kits. The first player therefore ends with 5000
    // - 4000 = 1000 silver and 5 + 5 = 10 kits, while 3999 is one silver short, the nearest amount
    // that must be refused.
    const struct Case {
        const char* name;
        int64_t silver;
        int32_t kit;
        std::vector<const char*> seen;
        int64_t silverAfter;
        int64_t repairKitsAfter;
        int exitCode;
    } cases[] = {
        {"bought",
         5000,
         1,
         {"[Kits] The Kits tab opens with 1 kit(s): com.deepreign.kit.newbie (Newbie halvo.vehicle_kit)",
          "The Kits tab lists 1 kit(s); the player opens com.deepreign.kit.newbie (halvo.vehicle_kit), Time "
          "left: ",
          "The page Newbie.vehicle_kit_details shows: All of this for ", "Harrier; +5% Armour +5% Damage",
          "The player buys kit 1 'Repair kit' (cons_repair_square 5, cons_extinguisher_square 5) for 4000 "
          "silver; balance 5000 silver, 0 gold",
          "The player holds kit 1's contents; balance 1000 silver, 0 gold"},
         1000,
         10,
         0},
        {"cannot pay",
         3999,
         1,
         {"The player buys kit 1 'Repair kit'", "--kit 1 was not done: the player cannot pay"},
         3999,
         5,
         1},
        {"no such kit",
         5000,
         99,
         {"--kit 99 was not done: the options hold no consumable kit 99"},
         5000,
         5,
         1},
    };
    // Each row gets its own log, clients and server data, so a purchase in one row cannot change
    // the balance of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        deepreign::testing::TestClients clients(Player(c.silver));
        deepreign::ClientOptions options;
        options.script.showKits = true;
        options.script.consumableKit = c.kit;
        clients.Add(options);
        ASSERT_TRUE(
            clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kRoadFrames))
            << log.Text();
        // The search resumes where the last text was found, so the texts must appear in the listed
        // order. Once one is missing, the position becomes npos and the later ones are reported as
        // missing too.
        std::size_t at = 0;
        for (const char* line : c.seen) {
            at = log.Text().find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << log.Text();
        }
        EXPECT_EQ(engine::Application::QuitExitCode(), c.exitCode);
        EXPECT_EQ(ProfileInfo::Silver(), c.silverAfter);
        const core::JsonNode data = StoredData(clients.Server());
        EXPECT_EQ(data["Silver"].get<int64_t>(), c.silverAfter);
        EXPECT_EQ(data["Consumables"]["1"]["count"].get<int64_t>(), c.repairKitsAfter);
        // Picks out the player who could not pay. Unchanged silver alone would also match the row
        // with kit 99, which is not expected to end on the bank page.
        if (c.silverAfter == c.silver && c.kit == 1) {
            EXPECT_EQ(GUIPager::ActivePageName(), Bank::PAGE_NAME) << "short of silver, the bank opens";
            ASSERT_NE(Bank::Instance(), nullptr);
            EXPECT_EQ(Bank::Instance()->CurrentTab(), Bank::Tab::Silver);
        }
        // A refused step logs exactly one error and exits with 1, a completed script logs none and
        // exits with 0, so one number serves both checks.
        EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), c.exitCode) << log.Text();
    }
}

}  // namespace
