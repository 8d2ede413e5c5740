/*
 * Checks how the bot names are read from a reply, handed out and made up. The parsing tests need
 * only JSON text and a log capture. Those on uniqueness run in a fixture with a live vehicle
 * registry, where a test marks a name as borne by adding a vehicle under it. Since handing out a
 * name reorders the list, several checks depend on the calls made before them.
 */
#include "game/battle/bots/BotNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/ui/Localizer.h"

namespace {

core::JsonNode Parse(std::string_view text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

std::vector<std::string> Names(const BotNames& list) {
    std::vector<std::string> names;
    for (const BotName& name : list.names)
        names.push_back(name.Name);
    return names;
}

class BotNamesInBattle : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    // Without the controller there might be no registry, and every name would then count as
    // unique. The assertion makes sure that the uniqueness tests really compare against vehicles.
    void SetUp() override {
        engine::GameObject::Create("BattleController")->AddComponent<BattleController>();
        ASSERT_NE(BattleController::AllVehicles(), nullptr);
    }

    // Puts a vehicle with this player name into the registry. It needs its own TankData, because
    // the uniqueness check passes over vehicles that have none. An id used twice replaces the
    // earlier vehicle, so each call in a test takes a new one.
    void Bear(int playerId, const std::string& name) {
        auto* vehicle = engine::GameObject::Create(name)->AddComponent<VehicleController>();
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = playerId;
        vehicle->data->playerName = name;
        BattleController::AllVehicles()->insert_or_assign(playerId, engine::Ref<VehicleController>(vehicle));
    }
};

TEST(BotNames, ReadsTheServersNamesShuffledWithLowerCaseCountries) {
    // A fixed seed makes the shuffle repeatable. Another seed could by chance leave the five names
    // in alphabetical order and fail the check that the order changed.
    MiscTools::random->Seed(7);
    BotNames names(Parse(R"({"bots": {"names": [{"name": "Ann", "countryCode": "DE"},
        {"name": "Bob", "countryCode": "Fr"}, {"name": "Cid", "countryCode": "us"},
        {"name": "Dan", "countryCode": "GB"}, {"name": "Eve", "countryCode": "it"}]}})"));
    std::vector<std::string> read = Names(names);
    // Sorting a copy separates the two questions: whether all the names arrived, and whether their
    // order changed.
    std::vector<std::string> sorted = read;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Ann", "Bob", "Cid", "Dan", "Eve"}));
    EXPECT_NE(read, sorted) << "this seed shuffles the list";
    for (const BotName& name : names.names)
        EXPECT_TRUE(std::all_of(name.Country.begin(), name.Country.end(), [](char c) {
            return c >= 'a' && c <= 'z';
        })) << name.Country;
}

// Every case places the broken element third of four. Ann and Bob before it must stay in order,
// and the well-formed Dan after it must not be read.
TEST(BotNames, AMalformedElementEndsTheReadingAndKeepsTheNamesBeforeItInOrder) {
    struct Case {
        const char* what;
        const char* broken;
    };
    for (const Case& c : {Case{"no country", R"({"name": "Xav"})"},
                          Case{"a null country", R"({"name": "Xav", "countryCode": null})"},
                          Case{"no name", R"({"countryCode": "de"})"}, Case{"not a record", "3"}}) {
        engine::testing::LogCapture log;
        BotNames names(Parse(std::string(R"({"bots": {"names": [{"name": "Ann", "countryCode": "de"},
            {"name": "Bob", "countryCode": "fr"}, )") +
                             c.broken + R"(, {"name": "Dan", "countryCode": "gb"}]}})"));
        EXPECT_EQ(Names(names), (std::vector<std::string>{"Ann", "Bob"})) << c.what;
        // Exactly one error shows that the reading stopped at the broken element instead of going
        // on to the next.
        EXPECT_EQ(log.Errors(), 1) << c.what << log.Text();
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error while parsing separate bot name")) << c.what;
    }
}

TEST(BotNames, AReplyWithoutAListOfNamesLeavesNoNamesAndSaysWhy) {
    struct Case {
        const char* reply;
        const char* message;
    };
    for (const Case& c : {Case{"{}", "There is no 'bots' section in parsed data"},
                          Case{R"({"bots": {}})", "There is no 'names' section in parsed data"},
                          Case{R"({"bots": {"names": {"name": "Ann"}}})", "Invalid bot names format!"}}) {
        // A new capture for each case, so that a message from an earlier reply cannot satisfy the
        // check.
        engine::testing::LogCapture log;
        BotNames names(Parse(c.reply));
        EXPECT_TRUE(names.names.empty()) << c.reply;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.message)) << c.reply << log.Text();
        EXPECT_FALSE(names.GetName(false)) << "an empty list gives nothing";
    }
}

// B is borne from the start. The first call turns A B C into B C A and gives A. With A borne as
// well, the second turns to C A B, passes over B, turns to A B C and gives C. The third tries all
// three in vain and ends where it began, at A B C.
TEST_F(BotNamesInBattle, UniqueNamesSkipThoseBorneInTheBattleAndTheListKeepsRotating) {
    BotNames names(std::vector<BotName>{{"A", "de"}, {"B", "fr"}, {"C", "us"}});
    Bear(1, "B");
    std::optional<BotName> first = names.GetName(true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name, "A");
    Bear(901, "A");
    std::optional<BotName> second = names.GetName(true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Name, "C");
    Bear(902, "C");
    EXPECT_FALSE(names.GetName(true)) << "every name is borne";
    EXPECT_EQ(Names(names), (std::vector<std::string>{"A", "B", "C"}));
}

// Turning a list of one changes nothing, so the name is always the next candidate and only the
// uniqueness check can withhold it.
TEST_F(BotNamesInBattle, ASingleNameComesAgainWithoutUniquenessAndOnlyWhileUnborneWithIt) {
    BotNames names(std::vector<BotName>{{"Solo", "de"}});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(names.GetName(false)->Name, "Solo");
    EXPECT_EQ(names.GetName(true)->Name, "Solo");
    Bear(901, "Solo");
    EXPECT_FALSE(names.GetName(true));
    EXPECT_EQ(names.GetName(false)->Name, "Solo");
}

TEST(BotNames, PlaceholdersAreNumberedFromOneInOrder) {
    engine::testing::TestEngine t;
    // The expected text is taken from the Localizer rather than written out, so the test holds
    // whatever text is loaded.
    const std::string text = Localizer::GetText("tutorialBotName");
    BotNames tutorial = BotNames::GetDummyNames();
    ASSERT_EQ(tutorial.names.size(), 4u) << "four in the battle tutorial";
    for (int i = 0; i < 4; ++i) {
        // Each call hands out the front name and moves it to the end, so four calls give the
        // numbers 1 to 4 in order.
        EXPECT_EQ(tutorial.GetName(false), (BotName{text + " " + std::to_string(i + 1), "xx"}));
    }
    // The engine starts out in the battle tutorial, where the count is fixed at four. Only past it
    // does maxPlayers decide.
    battle::testing::PastTheTutorial();
    GameData::maxPlayers = 6;
    EXPECT_EQ(BotNames::GetDummyNames().names.size(), 6u) << "one per seat after it";
}

}  // namespace
