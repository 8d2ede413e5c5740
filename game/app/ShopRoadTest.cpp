/*
 * Runs whole clients through the ship and module shops against an in-process game server and
 * checks that both sides end up with the same money, ships and module levels. Each test starts
 * TestClients on a JSON start profile, fills in the script options, adds a client and ticks it
 * until its road ends or it asks to quit. The log then shows the steps taken. In the purchase and
 * delivery tests, ClientHoldings reads the client's profile and ServerHoldings the stored JSON,
 * both into one Holdings form that can be compared and printed. The last two tests use the same
 * road to look at page texts and at the page names given to pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/Label.h"
#include "game/app/ClientRoot.h"
#include "game/app/TestClients.h"
#include "game/core/json/Json.h"
#include "game/core/tools/Hook.h"
#include "game/core/tools/ScreenShoot.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/ModuleShop.h"
#include "game/hangar/VehicleShop.h"
#include "game/ui/GUIPager.h"
#include "tools/gameserver/Fault.h"
#include "tools/gameserver/GameServer.h"

namespace {

using engine::testing::LogCapture;

// Upper limit in frames for one wait, not a duration: TickUntil returns false once they are used
// up, and the assertion around it then prints the log.
constexpr int kShopFrames = 3000;

// Level 4 with the money for ship 2 (52000 silver less its 20 % offer), a cannon level and its haste.
constexpr char richPlayer[] = R"({"Silver": 100000, "Gold": 200, "Experience": 1500})";

using deepreign::testing::UnexpectedErrors;

// What a profile holds of money and ships, as one text: the client's and the server's must read alike.
struct Holdings {
    int64_t silver = 0;
    int64_t gold = 0;
    int32_t installed = 0;
    // Ship id to "awaited module: module levels".
    std::map<int32_t, std::string> ships;

    // Compares money, installed ship and the whole map, so a ship that one side lacks or a
    // differing state text makes two holdings unequal.
    bool operator==(const Holdings&) const = default;
};

// GoogleTest prints a Holdings through this operator when a comparison fails; it must stay in the
// namespace of Holdings to be found.
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    out << "silver " << h.silver << ", gold " << h.gold << ", installed " << h.installed;
    for (const auto& [id, state] : h.ships)
        out << ", ship " << id << " [" << state << "]";
    return out;
}

// Levels of zero are left out, so a module stored at level 0 and one not stored at all read alike.
// The map sorts by module name, which gives both sides the same order: "None" with Cannon 1, Armor
// 1 and Engine 0 becomes "None: Armor 1 Cannon 1", and an awaited Cannon without levels becomes
// "Cannon:".
std::string ShipState(const std::string& awaited, const std::map<std::string, int64_t>& levels) {
    std::string state = awaited + ":";
    for (const auto& [module, level] : levels)
        if (level != 0)
            state += " " + module + " " + std::to_string(level);
    return state;
}

// Reads the static profile of the client that is current when it is called.
Holdings ClientHoldings() {
    Holdings h{ProfileInfo::Silver(), ProfileInfo::Gold(), ProfileInfo::InstalledVehicle(), {}};
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades) {
        std::map<std::string, int64_t> levels;
        // Enum values are turned into their names because the server's JSON uses names as keys;
        // the two spellings must agree for the state texts to match.
        for (const auto& [type, level] : upgrades->moduleLevels)
            levels[std::string(engine::EnumName(type))] = level;
        h.ships[id] = ShipState(std::string(engine::EnumName(upgrades->awaitedModule)), levels);
    }
    return h;
}

// The one player the server keeps.
Holdings ServerHoldings(const gameserver::GameServer& server) {
    const std::vector<std::string> devices = server.StoredDevices();
    // ASSERT_* cannot be used in a function that returns a value, so a wrong number of players is
    // recorded as a failure and the function goes on.
    EXPECT_EQ(devices.size(), 1U);
    core::JsonNode stored;
    std::string error;
    EXPECT_TRUE(
        core::ParseJson(devices.empty() ? "{}" : server.StoredProfile(devices[0])->dump(), stored, error))
        << error;
    const core::JsonNode& data = stored["data"];
    Holdings h{
        data["Silver"].get<int64_t>(), data["Gold"].get<int64_t>(), data["CurrentTank"].get<int32_t>(), {}};
    for (const auto& [key, record] : data["Tanks"].items()) {
        std::map<std::string, int64_t> levels;
        // A stored ship may lack its levels and its awaited module; it then counts as having no
        // levels and awaiting "None", which reads "None:".
        if (record.contains("moduleLevels"))
            for (const auto& [module, level] : record["moduleLevels"].items())
                levels[module] = level.get<int64_t>();
        // JSON object keys are text, so the ship id is converted back to the number that the
        // client's map is keyed by.
        h.ships[std::stoi(key)] = ShipState(record.value("awaitedModule", std::string("None")), levels);
    }
    return h;
}

// A level-4 player buys ship 2 and its first cannon level through the pages, against the stand-in server that
// decides every purchase; the client's money and ships then are the server's, whether the server agreed or
// not, and a refused purchase fails the road.
TEST(ShopRoadTest, PurchasesThroughThePagesLeaveTheClientHoldingWhatTheServerKeeps) {
    const struct Case {
        const char* name;
        bool answerYes;
        // The server refuses the cannon level whatever it holds.
        bool refuseUpgrade;
        // Log fragments that must occur in this order; other output may stand between them.
        std::vector<const char*> seen;
        // In the hastened case 100000 silver less 41600 for the ship (52000 less 20 %) leaves
        // 58400, and less 2500 for the cannon 55900; haste takes 5 of the 200 gold. The refused
        // case stops at 58400, since the ship was already bought.
        Holdings expected;
        // The armory button's marker says a module is on its way.
        bool markedAwaited;
        // Serves twice: as the exit code of the application and as the number of error lines the
        // run may log.
        int exitCode;
    } cases[] = {
        {"hastened",
         true,
         false,
         {"The bars compare ship 2 with ship 1: Armour 1300 (\u25B2  +150)",
          "The player buys ship 2 for 41600 silver; balance 100000 silver, 200 gold",
          "The player owns ship 2; balance 58400 silver, 200 gold", "Ship 2 is installed",
          "The bars show the next level of Cannon: Armour 1300, Damage 166 (\u25B2  +6)",
          "The player buys level 1 of Cannon for 2500 silver; balance 58400 silver, 200 gold",
          "Level 1 of Cannon is on its way, ready in ",
          "The player hastens the delivery of Cannon for 5 gold",
          "Cannon has arrived at level 1; balance 55900 silver, 195 gold",
          "The podium shows ship 2 (02_DR_hangar(Clone)) with 1 of 15 module parts, 'part_gun_fore_A' "
          "outlined"},
         {55900, 195, 2, {{1, "None:"}, {2, "None: Cannon 1"}}},
         false,
         0},
        {"left to run",
         false,
         false,
         {"Level 1 of Cannon is on its way, ready in ", "The player lets the delivery of Cannon run",
          "The podium shows ship 2 (02_DR_hangar(Clone)) with 0 of 15 module parts"},
         {55900, 200, 2, {{1, "None:"}, {2, "Cannon:"}}},
         true,
         0},
        {"refused",
         true,
         true,
         {"The player buys level 1 of Cannon for 2500 silver",
          "--upgrade Cannon was not done: the purchase is refused: Something went wrong (error 3000). Please try "
          "again later.\n"},
         {58400, 200, 2, {{1, "None:"}, {2, "None:"}}},
         false,
         1},
    };
    for (const Case& c : cases) {
        // Names the case in each failure message below, as the cases share the same assertions.
        SCOPED_TRACE(c.name);
        LogCapture log;
        deepreign::testing::TestClients clients(richPlayer);
        deepreign::ClientOptions options;
        options.script.buyVehicle = 2;
        options.script.upgradeModule = ModuleType::Cannon;
        options.script.answerYes = c.answerYes;
        clients.Add(options);
        if (c.refuseUpgrade) {
            // The refusal is set only once the client stands in the module shop, when the ship is
            // already paid for. Set earlier, the single refusal could fall on another request, and
            // the expected balance of 58400 would not come about.
            ASSERT_TRUE(clients.Clients().TickUntil(
                [&] { return clients.Root(0).Whereabouts() == "in the module shop"; }, kShopFrames))
                << log.Text();
            gameserver::Fault refusal;
            refusal.kind = gameserver::Fault::Kind::Refuse;
            refusal.errorCode = 3000;
            // One refusal is enough for the cannon level; later requests are answered as usual.
            refusal.times = 1;
            clients.Server().SetFault(refusal);
        }
        // Waits for the request to quit rather than for RoadCompleted, because the refused road
        // never completes and would use up the frames.
        ASSERT_TRUE(
            clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kShopFrames))
            << log.Text();
        EXPECT_EQ(clients.Root(0).RoadCompleted(), c.exitCode == 0);
        std::size_t at = 0;
        for (const char* line : c.seen) {
            // The search resumes where the last fragment was found, which enforces the order yet
            // lets two fragments share a line. After a miss `at` is npos and the following
            // searches miss too, so the first failure reported is the one to read.
            at = log.Text().find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << log.Text();
        }
        // The ten-minute delivery reads no longer than ten minutes; a loaded machine may read it a second on.
        const std::string text = log.Text();
        // The match keeps iterators into `text`, so the text has to be a named copy that lives as
        // long as the match.
        std::smatch shown;
        // A condition and not an expectation, because the refused case never gets as far as a
        // delivery.
        if (std::regex_search(text, shown, std::regex("Cannon is on its way, ready in (\\d+m \\d+s)"))) {
            // Accepts "10m 0s" and anything from "9m 0s" to "9m 59s", with one or two digits for
            // the seconds; "10m 1s" fails.
            EXPECT_TRUE(std::regex_match(shown[1].str(), std::regex("10m 0s|9m [0-5]?[0-9]s"))) << shown[1];
        }
        EXPECT_LT(log.Text().find("Cannon"), log.Text().find("Summary: ")) << "the summary comes last";
        EXPECT_EQ(GUIPager::ActivePageName(), ModuleShop::PAGE_NAME) << "the armory button opened the shop";
        const HangarController& hangar = *HangarController::Instance();
        EXPECT_TRUE(hangar.armoryUpgradeStatusSprite->activeSelf()) << "ship 2 has levels left to buy";
        EXPECT_EQ(hangar.armoryUpgradeStatusChanger->activeSelf(), c.markedAwaited);
        // Client and server are each compared with the expected literal rather than with each
        // other, so a mistake that both share is noticed as well.
        EXPECT_EQ(ClientHoldings(), c.expected);
        EXPECT_EQ(ServerHoldings(clients.Server()), c.expected);
        EXPECT_EQ(engine::Application::QuitExitCode(), c.exitCode);
        // The refused purchase logs exactly one error line, matching its exit code 1; the other
        // cases must log none.
        EXPECT_EQ(UnexpectedErrors(log), c.exitCode) << log.Text();
    }
}

// A level-4 player whose ship 1 has its armor on the way names the cannon: the armor's delivery is hastened
// first, when the player answers yes, and the cannon is bought and hastened after it; with no, nothing is
// paid for either, and the cannon asked for is a step not done.
TEST(ShopRoadTest, TheNamedModuleWaitsForTheOneOnItsWayAndOnlyTheShownDeliveryIsPaid) {
    // The profile's ready times run 31'536'000 seconds behind Unix time, and the delivery is due
    // 600 seconds from now. At Unix second 1'800'000'000 the value is 1'768'464'600.
    const std::int64_t readyTime =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() -
        31'536'000 + 600;
    // The text is cut open to insert the number; the closing braces end ship 1, the ship list and
    // the profile, in that order.
    const std::string armorOnItsWay =
        R"({"Silver": 100000, "Gold": 200, "Experience": 1500, "Tanks": {"1": {"awaitedModule": "Armor",
           "moduleReadyTime": )" +
        std::to_string(readyTime) + "}}}";
    const struct Case {
        const char* name;
        bool answerYes;
        std::vector<const char*> seen;
        // A fragment that must not occur anywhere in the log: when hastening, that the shop had
        // nothing to ask for; when waiting, that a level was bought.
        const char* unseen;
        // Hastening both deliveries costs 5 gold each, 200 to 190, and the cannon 2500 silver,
        // 100000 to 97500. The armor costs no silver here, since the profile starts with it
        // already on its way. Left to run, both balances stay untouched.
        Holdings expected;
        int exitCode;
    } cases[] = {
        {"hastened",
         true,
         {"Armor is on its way, ready in ", "; Cannon waits for it",
          "The player hastens the delivery of Armor for 5 gold; balance 100000 silver, 200 gold",
          "Armor has arrived at level 1; balance 100000 silver, 195 gold",
          "The player buys level 1 of Cannon for 2500 silver; balance 100000 silver, 195 gold",
          "The player hastens the delivery of Cannon for 5 gold; balance 97500 silver, 195 gold",
          "Cannon has arrived at level 1; balance 97500 silver, 190 gold"},
         "The shop asks nothing of the server",
         {97500, 190, 1, {{1, "None: Armor 1 Cannon 1"}}},
         0},
        {"left to run",
         false,
         {"; Cannon waits for it", "The player lets the delivery of Armor run",
          "--upgrade Cannon was not done: Armor is still on its way."},
         "The player buys level",
         {100000, 200, 1, {{1, "Armor:"}}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        deepreign::testing::TestClients clients(armorOnItsWay);
        deepreign::ClientOptions options;
        options.script.upgradeModule = ModuleType::Cannon;
        options.script.answerYes = c.answerYes;
        clients.Add(options);
        // The road that leaves the cannon unbought ends with exit code 1, so the wait is for the
        // quit request, which both cases reach.
        ASSERT_TRUE(
            clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kShopFrames))
            << log.Text();
        EXPECT_EQ(engine::Application::QuitExitCode(), c.exitCode);
        std::size_t at = 0;
        for (const char* line : c.seen) {
            at = log.Text().find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << log.Text();
        }
        EXPECT_FALSE(log.Contains(c.unseen)) << log.Text();
        EXPECT_EQ(ClientHoldings(), c.expected);
        EXPECT_EQ(ServerHoldings(clients.Server()), c.expected);
        EXPECT_EQ(UnexpectedErrors(log), c.exitCode) << log.Text();
    }
}

// A delivery that falls due while the player is in battle, where no shop is there to raise the level: the
// server settles it and the client holds the arrived level when it is back in the hangar, as the server does.
TEST(ShopRoadTest, ADeliveryThatFallsDueInBattleReachesTheClient) {
    // Used for the ready time in the profile and for the server's clock, so that both count from
    // the same time.
    const auto unixNow = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Seconds added to the server's clock. It is atomic so that the server may read it from
    // another thread, and it is declared before `clients` because the clock holds a reference to
    // it and must not outlive it.
    std::atomic<std::int64_t> later{0};
    const std::string cannonOnItsWay =
        R"({"Silver": 100000, "Gold": 200, "Experience": 1500, "Tanks": {"1": {"awaitedModule": "Cannon",
           "moduleReadyTime": )" +
        std::to_string(unixNow() - 31'536'000 + 600) + "}}}";
    LogCapture log;
    // The server's clock is the real time plus `later`, which lets the test move it forward
    // without waiting.
    deepreign::testing::TestClients clients(cannonOnItsWay, false, [&] { return unixNow() + later.load(); });
    deepreign::ClientOptions options;
    options.script.map = "scnb_dr_map_02";
    options.script.battleSeconds = 2;
    options.script.battleSecondsAsked = true;
    clients.Add(options);
    auto& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(0).Whereabouts() == "in battle"; }, kShopFrames))
        << log.Text();
    // Makes sure the level did not arrive before the battle; otherwise the final comparison would
    // prove nothing about a delivery in battle.
    EXPECT_EQ(ClientHoldings().ships[1], "Cannon:") << "the cannon is on its way when the battle begins";
    // The ten minutes pass while the player is in battle.
    later = 700;
    ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kShopFrames))
        << log.Text();
    // The gold is still 200: a delivery that arrives by its time costs nothing.
    const Holdings arrived{100000, 200, 1, {{1, "None: Cannon 1"}}};
    EXPECT_EQ(ServerHoldings(clients.Server()), arrived);
    EXPECT_EQ(ClientHoldings(), arrived);
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
}

// A shown text of a page and its rectangle on the interface grid.
struct ShownText {
    std::string text;
    // The lower and the upper corner; the grid has its origin in the middle, so coordinates may be
    // negative.
    float x0, y0, x1, y1;
};

// Returns an empty list when the page is not found; the caller's minimum number of texts turns
// that into a failure.
std::vector<ShownText> TextsOfPage(const std::string& page) {
    std::vector<ShownText> texts;
    const engine::GameObject* root = engine::GameObject::Find("HangarController/Hangar2D/" + page);
    if (!root)
        return texts;
    for (const engine::ui::Label* label : root->GetComponentsInChildren<engine::ui::Label>()) {
        const std::string text = label->PlainText();
        // Disabled and empty labels show nothing, so counting their rectangles would report
        // overlaps that nobody sees.
        if (!label->enabled() || text.empty())
            continue;
        const engine::Bounds bounds = label->WorldBounds();
        texts.push_back({text, bounds.min().x, bounds.min().y, bounds.max().x, bounds.max().y});
    }
    return texts;
}

// Every text the shop pages show once the player has used them lies on the 960 by 600 grid, is localised
// and covers no other.
TEST(ShopRoadTest, TheShopPagesShowTheirTextsLocalisedOnTheGridAndApart) {
    LogCapture log;
    deepreign::testing::TestClients clients(richPlayer);
    deepreign::ClientOptions options;
    options.script.buyVehicle = 2;
    options.script.upgradeModule = ModuleType::Cannon;
    clients.Add(options);
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kShopFrames))
        << log.Text();
    for (const char* page : {VehicleShop::PAGE_NAME, ModuleShop::PAGE_NAME, "MapSelection"}) {
        SCOPED_TRACE(page);
        GUIPager::SetActivePage(page, true, -1);
        // Gives the page a few frames to open and lay out its labels before they are measured.
        clients.Clients().Tick(3);
        ASSERT_EQ(GUIPager::ActivePageName(), page);
        const std::vector<ShownText> texts = TextsOfPage(page);
        // Without a minimum, a page with no texts would pass, as the loops below would have
        // nothing to check.
        EXPECT_GE(texts.size(), 5U);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const ShownText& a = texts[i];
            // The 960 by 600 grid is centred on the origin, which gives limits of 480 to either
            // side and 300 up and down.
            EXPECT_TRUE(a.x0 >= -480 && a.x1 <= 480 && a.y0 >= -300 && a.y1 <= 300) << a.text;
            // rfind with position 0 can match only at the start, so this asks whether the text
            // begins with the prefix of an untranslated key.
            EXPECT_NE(a.text.rfind("lbl", 0), 0U) << "a raw key: " << a.text;
            EXPECT_NE(a.text.rfind("Module_", 0), 0U) << "a raw key: " << a.text;
            // Starting at i + 1 compares each pair once and no text with itself.
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const ShownText& b = texts[j];
                // Two rectangles overlap when their ranges cross on both axes. The comparisons are
                // strict, so touching edges are allowed: x from 0 to 100 beside x from 100 to 200
                // counts as apart.
                EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                    << "'" << a.text << "' covers '" << b.text << "'";
            }
        }
    }
}

}  // namespace

namespace {

// Each picture names the page it shows; the player's road through the shops passes both shop pages.
TEST(ShopRoadTest, WithPicturesEveryShopPageThePlayerPassesIsPictured) {
    LogCapture log;
    engine::testing::TempFolder folder("shop-pictures");
    deepreign::testing::TestClients clients(richPlayer);
    deepreign::ClientOptions options;
    options.script.buyVehicle = 2;
    options.script.upgradeModule = ModuleType::Engine;
    options.screenshots = (folder.path() / "shots").string();
    clients.Add(options);
    // The hook is wrapped once the hangar exists, so that the function kept below is the one in
    // place by then.
    ASSERT_TRUE(
        clients.Clients().TickUntil([] { return HangarController::Instance() != nullptr; }, kShopFrames))
        << log.Text();
    std::vector<std::string> pictured;
    // Kept for two uses: the wrapper calls it for the real name, and it is put back at the end.
    const core::Hook<std::string()>::Function named = ScreenShoot::activePageName.Get();
    // Notes each name and passes it on unchanged, so the pictures are named as they would be
    // without the test.
    ScreenShoot::activePageName = [&pictured, named] {
        pictured.push_back(named());
        return pictured.back();
    };
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kShopFrames))
        << log.Text();
    // Two more frames, so that a picture still due when the road ends is noted as well.
    clients.Clients().Tick(2);
    // The wrapper refers to the local `pictured`, so it must not stay in the hook after this test.
    ScreenShoot::activePageName = named;
    // Asks only that each page was pictured at least once, in whatever order.
    for (const char* page : {"MainMenu", VehicleShop::PAGE_NAME, ModuleShop::PAGE_NAME})
        EXPECT_NE(std::find(pictured.begin(), pictured.end(), page), pictured.end()) << page;
    EXPECT_TRUE(log.Contains("The player buys level 1 of Engine for 1620 silver")) << log.Text();
}

}  // namespace
