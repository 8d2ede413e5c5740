/*
 * Exercises the read of the server's options document, from JSON text to the static state of
 * GameData and ProfileInfo. A test builds a document with Parse and MinimalOptions, sends it
 * through Load or LoadWith, then looks at the static options, the captured log and the calls
 * recorded by two hooks. That state is shared by the whole process, so the fixture resets it
 * before and after a test, and most tests with several rounds reset it between them too. One test
 * walks the table returned by GameDataOptions::Options() and derives its expectations from it; the
 * others pin the rules of single sections with literal values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/base/Event.h"
#include "engine/testing/LogCapture.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/BankOffer.h"
#include "game/data/BodykitData.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/DailyBonusInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameOffer.h"
#include "game/data/HalvoProduct.h"
#include "game/data/Leagues.h"
#include "game/data/LevelUpBonus.h"
#include "game/data/MapInfo.h"
#include "game/data/ModuleData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/RoulettItemInfo.h"
#include "game/data/VIPOffer.h"
#include "game/data/VIPRenewal.h"

namespace {

using core::JsonNode;
using engine::LogType;
using GameMode = GameData::GameMode;
using Price = ProfileInfo::Price;

// A syntax error fails the test without stopping it: the fatal ASSERT macros return void and
// cannot be used in a function that returns a node. The caller then goes on with whatever the node
// holds, so the first failure reported is the one to look at.
JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// Every section the read cannot do without, each as small as it may be.
JsonNode MinimalOptions() {
    // Tests erase a section from this document or replace one in it. The matchmaker section cannot
    // be an empty object like its neighbours, because a missing "rules" key ends the read, while
    // an empty list passes.
    return Parse(R"({
        "GameData": {}, "SocialSettings": {}, "BotSettings": {}, "TanksData": {},
        "MatchmakerSettings": {"rules": []}, "TournamentAwards": {}, "Chat": {}, "ProfileInfo": {},
        "Maps": [], "ClanSettings": {}, "DonateCatalog": []
    })");
}

// One option of the table as the document sees it: values as JSON, so that options of every type compare.
struct OptionCase {
    // Path from the root of the options, with slashes between the names and none in front; Pointer
    // puts the leading one there.
    std::string key;
    // What the option holds while no document has been read, and so also after a read that fails
    // before reaching it.
    JsonNode staticDefault;
    // What the option takes when its section is present but its key is missing or of the wrong
    // type. It may differ from the static default.
    JsonNode readDefault;
    // Unlike both defaults where the type allows.
    JsonNode value;
    // A text takes the text of any value, so no value of the wrong type gives it its read default.
    bool takesAnyValue = false;
    // Looks the option up anew at each call, so one case can be compared after several loads.
    std::function<JsonNode()> current;
};

// The result serves both as an expected value and as input for the next document, so a price has
// to come out in the same shape that the reader accepts.
template <class T>
JsonNode AsJson(const T& value) {
    if constexpr (std::is_same_v<T, std::optional<Price>>) {
        // No price becomes null, which is also what OptionCases sets as the read default of a
        // price, so the two compare equal.
        if (!value)
            return JsonNode();
        return {{"currency", value->currency == ProfileInfo::PriceCurrency::Gold ? "Gold" : "Silver"},
                {"value", value->value}};
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        // A node cannot refer to foreign text, so the characters are copied into a string that the
        // node owns.
        return std::string(value);
    } else {
        return value;
    }
}

template <class Read>
auto Unlike(const Read& value) {
    if constexpr (std::is_same_v<Read, bool>)
        return !value;
    else if constexpr (std::is_same_v<Read, float>)
        return value + 0.25F;
    else if constexpr (std::is_same_v<Read, std::string_view>)
        return std::string(value) + "-given";
    else
        return value + 7;
}

// Read while every option holds the value before any document.
std::vector<OptionCase> OptionCases() {
    std::vector<OptionCase> cases;
    for (const GameDataOptions::AnyOption& any : GameDataOptions::Options()) {
        // The variant holds pointers to options of different types. The visitor is instantiated
        // for each of them, and Read is the type inside that option's optional read default.
        std::visit(
            [&](const auto* option) {
                using Read = typename std::remove_cvref_t<decltype(option->readDefault)>::value_type;
                OptionCase c;
                c.key = option->key;
                // Captures the pointer and not the value, so the call made after a load sees what
                // the load stored.
                c.current = [option] { return AsJson(option->live()); };
                // Taken at once, which is why the cases have to be built before the first load:
                // later on this would record a loaded value as the static default.
                c.staticDefault = c.current();
                // A price is absent by default, and there is no arithmetic for Unlike to do on it,
                // so a fixed price stands for the given value.
                if constexpr (std::is_same_v<Read, std::optional<Price>>) {
                    c.readDefault = JsonNode();
                    c.value = AsJson(std::optional<Price>(Price::Gold(11)));
                } else {
                    // An option without a read default of its own keeps what it holds, so its live
                    // value at this moment is the one to expect. This too relies on nothing having
                    // been read yet.
                    const Read readDefault = option->readDefault.value_or(Read(option->live()));
                    c.readDefault = AsJson(readDefault);
                    c.value = AsJson(Unlike(readDefault));
                    c.takesAnyValue = std::is_same_v<Read, std::string_view>;
                }
                cases.push_back(std::move(c));
            },
            any.option);
    }
    return cases;
}

// JSON pointers begin with a slash, so "GameData/intervalAp" becomes "/GameData/intervalAp" and
// leads to the member inside the section, where a plain string index would look for one member
// with that whole name.
JsonNode::json_pointer Pointer(const std::string& key) {
    return JsonNode::json_pointer("/" + key);
}

// Gives a test fresh static state and puts recorders in place of the two hooks through which the
// read reaches the matchmakers and the help calls. The recorders refer to members of the fixture,
// so they are only valid while it lives.
class GameDataOptionsTest : public ::testing::Test {
protected:
    engine::testing::LogCapture log;

    // The rule lists handed to the matchmakers: their sizes, none for no list.
    std::vector<std::optional<std::size_t>> matchmakerRules;
    // Copied while the members are initialised, before the constructor body overwrites the hook.
    // The destructor needs this copy to connect the former receiver again.
    const core::Hook<void(const JsonNode*)>::Function connectedRules =
        GameDataOptions::setMatchmakerRules.Get();
    // Each switch of help calls, with whether the messenger was enabled by then.
    std::vector<std::pair<bool, bool>> helpCallSwitches;
    // Notes the messenger's state at the moment of the call, since a check after the load could
    // not tell which came first. The pair {true, true} means that help calls were switched on when
    // the messenger was already enabled.
    core::HookSwap<decltype(GameDataOptions::setHelpCallsEnabled)> helpCalls{
        GameDataOptions::setHelpCallsEnabled, [this](bool enabled) {
            helpCallSwitches.emplace_back(enabled, ProfileInfo::broadcastMessenger->IsEnabled());
        }};

    GameDataOptionsTest() {
        Reset();
        // A null pointer is recorded as an empty optional and an empty list as size 0, so that "no
        // rules" and "a list of no rules" stay distinct.
        GameDataOptions::setMatchmakerRules = [this](const JsonNode* rules) {
            matchmakerRules.push_back(rules ? std::optional<std::size_t>(rules->size()) : std::nullopt);
        };
    }
    // The recorder captures this fixture, so it has to leave the static hook before the fixture is
    // gone; a later load would otherwise write into a destroyed vector. The reset then keeps
    // loaded values from reaching the tests that follow.
    ~GameDataOptionsTest() override {
        GameDataOptions::setMatchmakerRules = connectedRules;
        Reset();
    }
    // Also called between the rounds of one test. It leaves the matchmaker recorder connected: the
    // rules handed over after a reset are still recorded.
    static void Reset() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
    }

    // Reads the options as the start-up does: from the reply, inside "options".
    static bool Load(const JsonNode& options) {
        // Wraps the options in a reply object and enters the "options" group first, so the loader
        // finds its sections by their bare names. The result is the loader's own verdict, false
        // when the read was broken off.
        auto reply = std::make_shared<JsonNode>(JsonNode::object());
        (*reply)["options"] = options;
        JsonPrefs prefs{std::shared_ptr<const JsonNode>(reply)};
        prefs.BeginGroup("options");
        return GameData::LoadServerOptions(prefs);
    }
    // Replaces the whole section and merges nothing. Keys that the minimal section supplies have
    // to be repeated in the given text: a "MatchmakerSettings" without "rules" fails the load.
    static bool LoadWith(const char* section, const std::string& json) {
        JsonNode options = MinimalOptions();
        options[section] = Parse(json);
        return Load(options);
    }
};

TEST_F(GameDataOptionsTest, TheSampleDocumentFillsEveryCatalogueWithoutAnError) {
    std::string text;
    ASSERT_TRUE(engine::Content::ReadFile("server/options.json", text)) << engine::Content::Root();
    // Set before the load, because the read itself compares the player's country with the special
    // countries and stores the answer.
    ProfileInfo::SetCountryCode("de");

    ASSERT_TRUE(Load(Parse(text)));

    EXPECT_EQ(helpCallSwitches, (std::vector<std::pair<bool, bool>>{{true, true}}))
        << "help calls switch on after the messenger has read its section";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    EXPECT_EQ(log.Count(LogType::Warning), 0) << log.Text();
    EXPECT_GE(GameData::vehicleInfos->size(), 5u);
    EXPECT_EQ(GameData::vehiclesSortedByPosition->size(), GameData::vehicleInfos->size());
    EXPECT_EQ(GameData::moduleInfos->size(), 5u);
    // A fatal check, so that the test ends here and does not look into tables that are absent. The
    // same guard stands before the other optional catalogues below.
    ASSERT_TRUE(GameData::moduleInventionTimes && GameData::moduleSpeedupPrices);
    EXPECT_EQ(GameData::moduleInventionTimes->size(), GameData::moduleSpeedupPrices->size());
    EXPECT_FALSE(GameData::patternInfos->empty());
    EXPECT_FALSE(GameData::decalInfos->empty());
    EXPECT_EQ(GameData::decalsSortedByPosition->size(), GameData::decalInfos->size());
    ASSERT_TRUE(GameData::consumableInfos && GameData::consumableKitInfos && GameData::nonConsumableInfos);
    EXPECT_FALSE(GameData::consumableInfos->empty());
    EXPECT_FALSE(GameData::consumableKitInfos->empty());
    EXPECT_FALSE(GameData::nonConsumableInfos->empty());
    EXPECT_TRUE(GameData::nonConsumableInfo.live().has_value());
    EXPECT_FALSE(GameData::productCatalog->empty());
    EXPECT_FALSE(GameData::bankOffers->empty());
    EXPECT_FALSE(GameData::vipOffers->empty());
    EXPECT_FALSE(GameData::allMapsDic->empty());
    EXPECT_FALSE(GameData::availableMapsDic->empty());
    EXPECT_NE(GameData::GetTutorialMapId(), 0);
    ASSERT_TRUE(GameData::dailyBonusInfos && GameData::levelUpBonusInfos && GameData::roulettItems);
    EXPECT_FALSE(GameData::dailyBonusInfos->empty());
    EXPECT_FALSE(GameData::levelUpBonusInfos->empty());
    EXPECT_FALSE(GameData::roulettItems->empty());
    EXPECT_FALSE(GameData::gamesOffers->empty());
    EXPECT_FALSE(GameData::vipRenewals->empty());
    EXPECT_FALSE(GameData::gameModes->empty());
    EXPECT_FALSE(GameData::offerCheckboxes->empty());
    EXPECT_TRUE(GameData::BonusAmountsData() && !GameData::BonusAmountsData()->dividers.empty());
    EXPECT_TRUE(GameData::priceMultipliers && !GameData::priceMultipliers->empty());
    EXPECT_TRUE(GameData::IsVehicleSaleGoing());
    EXPECT_TRUE(GameData::IsPatternSaleGoing());
    EXPECT_TRUE(GameData::IsDecalSaleGoing());
    EXPECT_TRUE(GameData::isConsumableEnabled) << "the players take consumables into battle";
    // The switch is flipped by hand after the load. The sale has to vanish and return with it
    // while the kits stay as they were, so the answer depends on the switch at the time of the
    // call and not on a result worked out during the read.
    GameData::isConsumableEnabled = false;
    EXPECT_FALSE(GameData::IsConsumableKitsSaleGoing()) << "no sale of what the player cannot take";
    GameData::isConsumableEnabled = true;
    EXPECT_TRUE(GameData::IsConsumableKitsSaleGoing())
        << "the kits and their discounts are read all the same";
    EXPECT_TRUE(GameData::IsGoldSaleGoing() && GameData::IsSilverSaleGoing());
    EXPECT_GT(GameData::FreeVehicleCamoGain(), 0);
    // Both sides come from the sample, so the check holds whether or not the document lists this
    // country, as long as the flag agrees with the list.
    EXPECT_TRUE(ProfileInfo::fromSpecialCountry == GameData::matchmakerSpecialCountries->contains("de"));
    EXPECT_FALSE(GameData::matchmakerSpecialCountries->empty());
    EXPECT_FALSE(GameData::localizationStamp->empty());
    EXPECT_TRUE(GameData::tournamentAwardsJSONPrefs.live().has_value());
    EXPECT_FALSE(GameData::adsFree);
    EXPECT_EQ(GameData::adsServicesSettings->size(), 1u) << "the title's one ad network";
    EXPECT_TRUE(GameData::matchmakerRules && !GameData::matchmakerRules->empty());
    EXPECT_TRUE(GameData::broadcastMessengerSettings->is_object());
    EXPECT_TRUE(GameData::botBehaviourSettings->contains("fighterBot"));
    EXPECT_TRUE(GameData::roomServiceSettings->is_object());
    EXPECT_FALSE(GameData::leaguesSettings->empty());
    EXPECT_TRUE(HV::Models::Leagues::Enabled());
    ASSERT_TRUE(HV::Models::Leagues::PlayerLeagues() && HV::Models::Leagues::ClanLeagues());
    EXPECT_EQ(HV::Models::Leagues::PlayerLeagues()->size(), 3u);
    EXPECT_FALSE(GameData::platoonSettings->empty());
    EXPECT_FALSE(GameData::questsOptionsDict->empty());
    // The catalogues are taken out of what the crew and decoration managers get.
    EXPECT_FALSE(GameData::crewsAndDecorationsData->contains("tanks"));
    EXPECT_FALSE(GameData::crewsAndDecorationsData->contains("consumables"));
}

// Takes one section at a time out of an otherwise sufficient document, so a failure can only come
// from that section, and its message has to name it. Other code may rely on the exact wording only
// as far as this list spells it out, since the check looks for a part of the log.
TEST_F(GameDataOptionsTest, AMissingRequiredSectionEndsTheReadWithItsMessage) {
    struct Case {
        const char* section;
        const char* message;
    };
    for (Case c : {
             Case{"GameData", "ProfileInfo.LoadServerOptions: 'GameData' key not found"},
             Case{"SocialSettings", "There is no 'SocialSettings' section in options from server."},
             Case{"BotSettings", "There is no 'BotSettings' section in options from server"},
             Case{"TanksData", "There is no 'TanksData' section in options from server"},
             Case{"MatchmakerSettings", "There is no 'MatchmakerSettings' section in options from server"},
             Case{"TournamentAwards", "There is no 'TournamentAwards' section in options from server"},
             Case{"Chat", "There is no 'Chat' section in options from server"},
             Case{"ProfileInfo", "There is no 'ProfileInfo' section in options from server"},
             Case{"Maps", "There is no 'Maps' section in options from server"},
             Case{"ClanSettings", "There is no 'ClanSettings' section in options from server"},
             Case{"DonateCatalog", "GameData.LoadServerOptions: 'DonateCatalog' key not found"},
         }) {
        SCOPED_TRACE(c.section);
        Reset();
        // Without this, a message from an earlier round would still be in the capture and muddle
        // the text printed on a failure.
        log.Clear();
        JsonNode options = MinimalOptions();
        options.erase(c.section);
        EXPECT_FALSE(Load(options));
        EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << log.Text();
    }
    Reset();
    // Rounds above may have got past the matchmaker section and recorded a list, which would spoil
    // the check for no call at all.
    matchmakerRules.clear();
    // The key makes the difference: with "rules" missing, the read fails and the hook is not
    // called, whereas an explicit null below lets the read succeed and hands over a null pointer,
    // recorded as one empty optional.
    EXPECT_FALSE(LoadWith("MatchmakerSettings", R"({"specialCountries": []})"));
    EXPECT_TRUE(log.Contains(LogType::Error, "There is no rules section in matchmaker settings"));
    EXPECT_TRUE(matchmakerRules.empty()) << "the matchmakers keep the rules they have";
    EXPECT_TRUE(LoadWith("MatchmakerSettings", R"({"rules": null})"));
    EXPECT_EQ(matchmakerRules, (std::vector<std::optional<std::size_t>>{std::nullopt}));
}

// Shows that the read works through the sections in sequence and does not roll back. Localization
// and clan settings come before the product catalogue and keep their new values, while daily tasks
// and crews come after it and stay untouched although the document has them.
TEST_F(GameDataOptionsTest, WithoutTheProductCatalogueTheEarlierSectionsStayReadAndNoOneIsTold) {
    int raised = 0;
    GameData::OnOptionsLoad += [&](const JsonNode&) { ++raised; };
    JsonNode options = MinimalOptions();
    options.erase("DonateCatalog");
    options["ClientLocalization"] = Parse(R"({"current": "stamp-7"})");
    options["ClanSettings"] = Parse(R"({"maxMembers": 25})");
    options["DailyTasks"] = Parse(R"({"Reward": {"currency": "Gold", "value": 5}})");
    options["Crews"] = Parse(R"({"isEnabled": true})");

    EXPECT_FALSE(Load(options));

    EXPECT_EQ(GameData::localizationStamp, "stamp-7");
    EXPECT_EQ(GameData::maxClanMembers, 25);
    EXPECT_TRUE(GameData::questsOptionsDict->empty());
    EXPECT_FALSE(GameData::isCrewsEnabled);
    // Listeners hear of a complete read only, so they do not see the half-filled state checked
    // above.
    EXPECT_EQ(raised, 0);
}

TEST_F(GameDataOptionsTest, ASuccessfulReadHandsTheOptionsObjectToItsListeners) {
    std::vector<JsonNode> received;
    // Copies the node, because the listener gets a reference and the checks run after the load has
    // returned.
    GameData::OnOptionsLoad += [&](const JsonNode& options) { received.push_back(options); };
    JsonNode options = MinimalOptions();
    options["BonusItems"] = Parse(R"({"fuel": 12})");

    ASSERT_TRUE(Load(options));

    ASSERT_EQ(received.size(), 1u);
    // The listener receives the inner object: the section is found directly, without the "options"
    // level that Load wraps round it.
    EXPECT_EQ(received[0].at("BonusItems").at("fuel"), 12);
}

// Runs the whole option table through four loads: an empty document, sections without the keys,
// every key given, and every key with the wrong type. An option added to the table is covered
// without a change here, provided that the sample document has its key.
TEST_F(GameDataOptionsTest, EveryOptionReadsItsOwnKeyOrTakesItsDefault) {
    // Has to come before the first load, since the cases take their defaults from the live
    // options.
    const std::vector<OptionCase> cases = OptionCases();
    ASSERT_FALSE(cases.empty());
    std::string text;
    ASSERT_TRUE(engine::Content::ReadFile("server/options.json", text)) << engine::Content::Root();
    const JsonNode sample = Parse(text);
    std::set<std::string> keys;
    for (const OptionCase& c : cases) {
        // Inserting a key for the second time gives false. Shared keys would also upset the later
        // rounds, where the value of one option would overwrite that of the other.
        EXPECT_TRUE(keys.insert(c.key).second) << "two options read " << c.key;
        EXPECT_TRUE(sample.contains(Pointer(c.key))) << c.key << " is not where the server's document has it";
    }

    // An empty object fails at the first required section, so even options whose read default
    // differs from the static one have to stay as they were.
    EXPECT_FALSE(Load(JsonNode::object()));
    for (const OptionCase& c : cases)
        EXPECT_EQ(c.current(), c.staticDefault) << c.key << ": nothing is read before the first section";

    JsonNode sections = MinimalOptions();
    for (const OptionCase& c : cases) {
        // Indexing with a pointer creates what is missing, as null. Turning that into an object
        // makes the section present yet empty; sections that are already objects keep their
        // content, such as the matchmaker's rule list.
        JsonNode& parent = sections[Pointer(c.key).parent_pointer()];
        if (!parent.is_object())
            parent = JsonNode::object();
    }
    // No reset is needed before this load, because the failed one left the options at their static
    // defaults. Those without a read default of their own are expected to show that value still.
    ASSERT_TRUE(Load(sections));
    for (const OptionCase& c : cases)
        EXPECT_EQ(c.current(), c.readDefault) << c.key << " missing from its section";

    // Starts from the static state again, so what is found after the next load comes from the
    // given keys alone.
    Reset();
    JsonNode given = MinimalOptions();
    for (const OptionCase& c : cases)
        given[Pointer(c.key)] = c.value;
    ASSERT_TRUE(Load(given));
    for (const OptionCase& c : cases)
        EXPECT_EQ(c.current(), c.value) << c.key;

    // Needed here above all: an option without a read default keeps what it holds, and that would
    // be the value given in the round before.
    Reset();
    // A list of one element is neither a switch, a number nor a price, so such options have to
    // fall back as if the key were missing. The element is the valid value itself, which shows
    // that the reader does not unwrap it.
    JsonNode mistyped = MinimalOptions();
    for (const OptionCase& c : cases)
        mistyped[Pointer(c.key)] = JsonNode::array({c.value});
    ASSERT_TRUE(Load(mistyped));
    for (const OptionCase& c : cases) {
        if (!c.takesAnyValue) {
            EXPECT_EQ(c.current(), c.readDefault) << c.key << " given a list";
        }
    }
}

// A sign in the document does not matter: -12.5 is stored as 12.5 and -7 as 7, while 4 stays 4.
TEST_F(GameDataOptionsTest, IntervalsAndPingLimitsAreStoredAsMagnitudes) {
    ASSERT_TRUE(LoadWith("GameData", R"({"intervalAp": -12.5, "intervalCp": -2, "timeMp": 4,
                                         "deltaAp": -7, "maxPingToSwitchMaster": -2147483648})"));
    EXPECT_FLOAT_EQ(GameData::intervalAP, 12.5F);
    EXPECT_FLOAT_EQ(GameData::intervalCP, 2);
    EXPECT_FLOAT_EQ(GameData::timeMP, 4);
    EXPECT_EQ(GameData::deltaAP, 7);
    // The smallest 32-bit integer has no positive counterpart, as 2147483648 is one more than the
    // type can hold. The magnitude stops at 2147483647.
    EXPECT_EQ(GameData::maxPingToSwitchMaster, std::numeric_limits<int32_t>::max());
}

// Names are matched with their exact case, so "team" is as unknown as "Siege" and both are
// skipped. A 1 or the text "true" switches a mode on just like a boolean. When no known mode is
// on, the list is Deathmatch alone, even if the document switches that mode off, so the list is
// not empty in any of these cases.
TEST_F(GameDataOptionsTest, GameModesAreTheNamedModesSwitchedOnInTheirOrder) {
    struct Case {
        const char* gameData;
        std::vector<GameMode> modes;
    };
    for (const Case& c : {
             Case{R"({"gameModes": {"Team": true, "Deathmatch": false, "Unknown": true}})", {GameMode::Team}},
             Case{R"({"gameModes": {"Deathmatch": false}})", {GameMode::Deathmatch}},
             Case{R"({"gameModes": {"team": true, "Siege": true}})", {GameMode::Deathmatch}},
             Case{R"({"gameModes": {"Team": 1, "Deathmatch": "true"}})",
                  {GameMode::Team, GameMode::Deathmatch}},
             Case{R"({})", {GameMode::Deathmatch}},
         }) {
        SCOPED_TRACE(c.gameData);
        Reset();
        ASSERT_TRUE(LoadWith("GameData", c.gameData));
        EXPECT_EQ(GameData::gameModes, c.modes);
    }
}

// Zero would break a division and a negative time makes no sense as a divisor here, so both leave
// the default of 60 in place, as do a missing key and a missing section. Only 300 gets through.
TEST_F(GameDataOptionsTest, ARefuellingTimeIsOnlyTakenWhenItCanBeDividedBy) {
    struct Case {
        const char* hangar;
        int32_t refuellingTime;
    };
    for (const Case& c : {
             // A null text means that the section is left out of the document altogether, as
             // opposed to present without the key.
             Case{nullptr, 60},
             Case{R"({"hideScoresTillLevel": 10})", 60},
             Case{R"({"refuellingTime": 300})", 300},
             Case{R"({"refuellingTime": 0})", 60},
             Case{R"({"refuellingTime": -30})", 60},
         }) {
        SCOPED_TRACE(c.hangar ? c.hangar : "no section");
        Reset();
        JsonNode options = MinimalOptions();
        if (c.hangar)
            options["HangarController"] = Parse(c.hangar);
        ASSERT_TRUE(Load(options));
        EXPECT_EQ(GameData::refuellingTime, c.refuellingTime);
    }
}

// Spells the defaults out as numbers. The table-driven test takes its expectations from the table
// itself, so it would accept a changed default; this one does not. The lifetime of 300 is the one
// default here that is not zero, off or absent.
TEST_F(GameDataOptionsTest, APresentSectionGivesMissingKeysTheirReadDefaults) {
    ASSERT_TRUE(Load(MinimalOptions()));
    EXPECT_EQ(GameData::meshDamageFadeOut, 0);
    EXPECT_EQ(GameData::battleCountWithBuff, 0);
    EXPECT_FLOAT_EQ(GameData::givenDamageRatio, 0);
    EXPECT_FALSE(GameData::isBotsEnabled);
    EXPECT_FLOAT_EQ(GameData::botLifetime, 300);
    EXPECT_EQ(GameData::minBotCount, 0);
    EXPECT_FALSE(GameData::isPriceMultiplierEnabled);
    EXPECT_FALSE(GameData::priceMultipliers.live().has_value());
    EXPECT_FALSE(GameData::awardForRateGame.live().has_value());
    EXPECT_FALSE(GameData::fullFuelPrice.live().has_value());
}

// The prolonging switch has no say: with it on and the gold rush key missing, the gold rush stays
// off.
TEST_F(GameDataOptionsTest, TheGoldRushIsOnOnlyWhereItsOwnSwitchSaysSo) {
    struct Case {
        const char* gameData;
        bool goldRush;
    };
    for (const Case& c :
         {Case{R"({"isProlongTimeEnabled": true})", false}, Case{R"({"isProlongTimeEnabled": false})", false},
          Case{R"({"isProlongTimeEnabled": true, "isGoldRushEnabled": false})", false},
          Case{R"({"isGoldRushEnabled": true})", true}}) {
        ASSERT_TRUE(LoadWith("GameData", c.gameData));
        EXPECT_EQ(GameData::IsGoldRushEnabled(), c.goldRush) << c.gameData;
    }
}

// The currency decides whether there is a price at all, and its case does not matter. A missing
// amount counts as 0, so {"currency": "Silver"} is a price of nothing, whereas an amount without a
// currency, or with an empty one, is no price. A bare number such as 70 is none either.
TEST_F(GameDataOptionsTest, PricesNeedAnObjectWithACurrency) {
    struct Case {
        const char* rateGame;
        std::optional<Price> price;
    };
    for (const Case& c : {
             Case{R"({"price": {"currency": "gold", "value": 70}})", Price::Gold(70)},
             Case{R"({"price": {"currency": "Silver"}})", Price::Silver(0)},
             Case{R"({"price": {"value": 70}})", std::nullopt},
             Case{R"({"price": {"currency": "", "value": 70}})", std::nullopt},
             Case{R"({"price": 70})", std::nullopt},
             Case{R"({})", std::nullopt},
         }) {
        SCOPED_TRACE(c.rateGame);
        Reset();
        JsonNode gameData = JsonNode::object();
        gameData["rateGame"] = Parse(c.rateGame);
        // LoadWith takes text, so the section assembled from the case is written out and parsed
        // once more.
        ASSERT_TRUE(LoadWith("GameData", gameData.dump()));
        EXPECT_EQ(GameData::awardForRateGame.live(), c.price);
    }
}

TEST_F(GameDataOptionsTest, FullFuelFollowsThePriceMultiplierWhileItIsOn) {
    ASSERT_TRUE(LoadWith("GameData", R"({"fullFuelPrice": {"currency": "Gold", "value": 3},
        "PricesMultipliers": {"isEnabled": true, "groups": [
            {"multiplier": 1, "minExperience": 0, "maxExperience": 99},
            {"multiplier": 2, "minExperience": 100, "maxExperience": 999}]}})"));
    // The group is an index counted from zero, so 1 picks the second group with its multiplier of
    // 2, and the price of 3 becomes 6. Group 0 would leave it at 3 and prove nothing.
    ProfileInfo::currentGroupOfPriceMultiplier = 1;
    EXPECT_EQ(GameData::FullFuelPrice(), Price::Gold(6));
    // The group and the multipliers stay loaded; the switch alone brings back the plain price.
    GameData::isPriceMultiplierEnabled = false;
    EXPECT_EQ(GameData::FullFuelPrice(), Price::Gold(3));

    GameData::isPriceMultiplierEnabled = true;
    // Doubled, this is 3000000000, beyond the 2147483647 that a 32-bit integer can hold, so the
    // result stops at that limit.
    GameData::fullFuelPrice = Price::Gold(1500000000);
    EXPECT_EQ(GameData::FullFuelPrice(), Price::Gold(std::numeric_limits<int32_t>::max()))
        << "a price past the int range does not wrap round to a negative one";
    // The same at the other end: -3000000000 stops at -2147483648.
    GameData::fullFuelPrice = Price::Gold(-1500000000);
    EXPECT_EQ(GameData::FullFuelPrice(), Price::Gold(std::numeric_limits<int32_t>::min()));
}

// Members are chosen by their JSON type and not by name: the end time, the count and the text are
// passed over, and the two booleans remain. One of them, "isNewYear", also fills an option of its
// own.
TEST_F(GameDataOptionsTest, OfferCheckboxesAreTheBooleanMembersOfTheOffers) {
    ASSERT_TRUE(LoadWith("DiscountOfferItems", R"({"endTime": 1900000000, "isNewYear": true,
        "showBanner": false, "bannerCount": 3, "bannerText": "sea"})"));
    EXPECT_EQ(GameData::offersEndTime, 1900000000);
    EXPECT_TRUE(GameData::isNewYear);
    EXPECT_FALSE(GameData::isBlackFriday);
    EXPECT_EQ(GameData::holiday, "none");
    EXPECT_FALSE(GameData::vipOffersList.live().has_value());
    // Copied into a plain vector of pairs, so that the comparison covers the order as well as the
    // content.
    std::vector<std::pair<std::string, bool>> checkboxes(GameData::offerCheckboxes->begin(),
                                                         GameData::offerCheckboxes->end());
    EXPECT_EQ(checkboxes,
              (std::vector<std::pair<std::string, bool>>{{"isNewYear", true}, {"showBanner", false}}));
}

// What counts is the number of services kept, not whether the section has members. The second case
// names a service that is not kept, so the game is still free of ads; the last one counts two
// services although their settings are empty.
TEST_F(GameDataOptionsTest, OnlyAGameWithoutAdvertisingServicesIsAdsFree) {
    struct Case {
        const char* ads;
        bool adsFree;
        std::size_t services;
    };
    for (const Case& c : {
             Case{R"({})", true, 0},
             Case{R"({"TapJoy": {"show": true}})", true, 0},
             Case{R"({"VantaAds": {"priority": 10}})", false, 1},
             Case{R"({"ChartBoost": {}, "VantaAds": {}})", false, 2},
         }) {
        SCOPED_TRACE(c.ads);
        Reset();
        ASSERT_TRUE(LoadWith("AdsServices", c.ads));
        EXPECT_EQ(GameData::adsFree, c.adsFree);
        EXPECT_EQ(GameData::adsServicesSettings->size(), c.services);
    }
    EXPECT_FALSE(GameData::isTapJoyEnabled);
}

// The fields of the row hold the numbers 1 to 7, so a lookup that takes the wrong experience or
// silver field gives a visibly wrong value. Experience depends on both flags, for instance 5 for a
// bot and not instant. Gold has no field in the row and gives 1.
TEST_F(GameDataOptionsTest, BonusDividersGiveTheValueOfTheBonusKind) {
    ASSERT_TRUE(LoadWith("BonusesData", R"({"goldChance": 250, "amountDividers": [
        {"tankGroupDelta": 1, "expInstantPlayer": 2, "expDropPlayer": 3, "expInstantBot": 4, "expDropBot": 5,
         "silverPlayer": 6, "silverBot": 7}]})"));
    EXPECT_EQ(GameData::BonusChancesData().goldChance, 250);
    // The key is missing from the section, so this is the read default beside a chance that was
    // given.
    EXPECT_EQ(GameData::BonusChancesData().silverChance, 500);
    const GameData::BonusAmounts& amounts = *GameData::BonusAmountsData();
    struct Case {
        BonusItem::BonusType type;
        bool forBot;
        bool instant;
        float value;
    };
    using BonusItem::BonusType;
    for (Case c : {Case{BonusType::Experience, false, true, 2}, Case{BonusType::Experience, true, true, 4},
                   Case{BonusType::Experience, false, false, 3}, Case{BonusType::Experience, true, false, 5},
                   Case{BonusType::Silver, false, true, 6}, Case{BonusType::Silver, true, false, 7},
                   Case{BonusType::Gold, true, true, 1}}) {
        EXPECT_FLOAT_EQ(amounts.GetDividerValue(1, c.type, c.forBot, c.instant), c.value)
            << engine::EnumName(c.type) << c.forBot << c.instant;
    }

    log.Clear();
    // No row has a delta of 3, so the divider falls back to 1, which leaves an amount unchanged
    // when divided. The call is made twice because the warning is expected each time and not just
    // at the first miss.
    EXPECT_FLOAT_EQ(amounts.GetDividerValue(3, BonusType::Silver, true, false), 1);
    EXPECT_FLOAT_EQ(amounts.GetDividerValue(3, BonusType::Silver, true, false), 1);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains("Suitable divider for tankGroupDelta = 3 not found! Using 1."));
    // A failed lookup must not leave a new row behind, or the second miss would have found one and
    // stayed silent.
    EXPECT_TRUE(amounts.dividers.size() == 1);
}

// In these five lists a second entry with the same id ends the read, so the load returns false and
// the listeners are not told. Vehicles, camouflages and decals follow another rule, shown in the
// next test.
TEST_F(GameDataOptionsTest, ARepeatedIdWhereIdsMustBeUniqueFailsTheRead) {
    struct Case {
        const char* name;
        const char* section;
        const char* json;
    };
    const char* consumable = R"({"id": 4, "position": 1, "target": "Friend", "availabilityLevel": 1,
        "isHidden": false, "isVip": false, "isSuperWeapon": false, "name": "repair", "countToBuy": 1,
        "maxInBattle": 1, "firstDelay": 0, "reloadTime": 1, "duration": 1, "lifetime": 1, "icon": "r",
        "price": {"currency": "Silver", "value": 1}, "item": {"enabled": false}})";
    // Kept in a variable that outlives the loop, because the case below holds only a pointer to
    // its characters.
    const std::string consumables =
        std::string(R"({"consumables": [)") + consumable + "," + consumable + "]}";
    for (const Case& c : {
             Case{"dividers", "BonusesData",
                  R"({"amountDividers": [{"tankGroupDelta": 0}, {"tankGroupDelta": 0}]})"},
             Case{"products", "DonateCatalog", R"([{"id": "gold.small"}, {"id": "gold.small"}])"},
             Case{"consumables", "TanksData", consumables.c_str()},
             Case{"kits", "TanksData", R"({"kits": [{"id": 2}, {"id": 2}]})"},
             Case{"nonConsumables", "TanksData", R"({"nonConsumables": [{"id": 1}, {"id": 1}]})"},
         }) {
        SCOPED_TRACE(c.name);
        Reset();
        log.Clear();
        bool raised = false;
        GameData::OnOptionsLoad += [&](const JsonNode&) { raised = true; };
        EXPECT_FALSE(LoadWith(c.section, c.json));
        EXPECT_TRUE(log.Contains(LogType::Error, "occurs twice")) << log.Text();
        EXPECT_FALSE(raised);
    }
}

// Here the later entry wins and the load succeeds: two vehicles with id 3 leave one record, named
// after the second.
TEST_F(GameDataOptionsTest, ARepeatedVehicleCamouflageOrDecalReplacesTheEarlierOne) {
    ASSERT_TRUE(LoadWith("TanksData", R"({
        "tanks": [{"id": 3, "tankName": "Corsair"}, {"id": 3, "tankName": "Bastion"}],
        "patterns": [{"id": 5, "description": "old"}, {"id": 5, "description": "new"}],
        "decals": [{"id": 6, "description": "old"}, {"id": 6, "description": "new"}]})"));
    ASSERT_EQ(GameData::vehicleInfos->size(), 1u);
    EXPECT_EQ(GameData::vehicleInfos->at(3).vehicleName, "Bastion");
    EXPECT_EQ(GameData::patternInfos->at(5).Description(), "new");
    EXPECT_EQ(GameData::decalInfos->at(6).Description(), "new");
}

// A number may be written as text, so "2592000" and 31536000 are both taken. "soon" is no number
// and 86400.5 is not whole; both items are left out without failing the load, and the fraction is
// not cut off to 86400.
TEST_F(GameDataOptionsTest, VipRenewalsAreTheItemsWhoseValueIsAWholeNumber) {
    ASSERT_TRUE(LoadWith("VIPRenewal", R"({"items": {"vip.month": "2592000", "vip.week": "soon",
        "vip.year": 31536000, "vip.day": 86400.5}})"));
    ASSERT_EQ(GameData::vipRenewals->size(), 2u);
    EXPECT_EQ(GameData::vipRenewals[0].ID, "vip.month");
    EXPECT_EQ(GameData::vipRenewals[0].NewDurationInSeconds, 2592000);
    EXPECT_EQ(GameData::vipRenewals[1].ID, "vip.year");
}

// One of three bank offers survives: the second points to an inactive product and the third to one
// that the catalogue lacks. Of the offers for VIP, the first adds no days and the last names an
// inactive product, which leaves the one with 7 extra days.
TEST_F(GameDataOptionsTest, OffersNeedAnActiveProductAndVipOffersExtraDays) {
    JsonNode options = MinimalOptions();
    options["DonateCatalog"] = Parse(R"([
        {"id": "gold.small", "type": "Gold", "isActive": true},
        {"id": "gold.old", "type": "gold", "isActive": false},
        {"id": "vip.month", "type": "Vip", "isActive": true}])");
    options["DiscountOfferItems"] = Parse(R"({
        "BankOffers": [{"id": "gold.small", "price": {"currency": "Gold", "value": 150}},
                       {"id": "gold.old", "price": {"currency": "Gold", "value": 900}},
                       {"id": "gold.unknown", "price": {"currency": "Silver", "value": 900}}],
        "VIPOffers": [{"id": "vip.month", "durationDiff": 0}, {"id": "vip.month", "durationDiff": 7},
                      {"id": "gold.old", "durationDiff": 7}]})");

    ASSERT_TRUE(Load(options));

    ASSERT_EQ(GameData::bankOffers->size(), 1u);
    EXPECT_EQ(GameData::bankOffers[0].ID, "gold.small");
    ASSERT_EQ(GameData::vipOffers->size(), 1u);
    EXPECT_EQ(GameData::vipOffers[0].DurationDiff, 7);
    EXPECT_TRUE(GameData::IsGoldSaleGoing());
    // The only silver offer was for the unknown product, and an offer that was dropped does not
    // count as a sale.
    EXPECT_FALSE(GameData::IsSilverSaleGoing());
    EXPECT_TRUE(GameData::IsVipSaleGoing());
    // An inactive product stays in the catalogue although it cannot carry an offer. Its type is
    // written in lower case, which the reader accepts.
    EXPECT_EQ(GameData::productCatalog->at("gold.old").Type, HalvoProduct::ProductType::Gold);
}

// A faulty entry costs itself and a log message, not the rest of the document. An id has to be
// text: the number 7 counts as no id at all.
TEST_F(GameDataOptionsTest, ProductsWithoutAnIdAndBankOffersWithoutAPriceAreSkippedNotTheLoad) {
    JsonNode options = MinimalOptions();
    options["DonateCatalog"] = Parse(R"([
        {"type": "Gold", "isActive": true}, {"id": 7, "type": "Gold", "isActive": true},
        {"id": "gold.small", "type": "Gold", "isActive": true}])");
    options["DiscountOfferItems"] = Parse(R"({
        "BankOffers": [{"id": "gold.small"}, {"id": "gold.small", "price": {"currency": "Gold", "value": 150}}]})");

    ASSERT_TRUE(Load(options));

    EXPECT_EQ(GameData::productCatalog->size(), 1u);
    EXPECT_TRUE(GameData::productCatalog->contains("gold.small"));
    const std::string text = log.Text();
    const std::string skipped = "A product without an id in 'DonateCatalog'";
    // Contains can only tell that a message is there. Searching again from just behind the first
    // hit shows that it was logged twice, once for either entry.
    const size_t first = text.find(skipped);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(skipped, first + 1), std::string::npos) << "both entries are reported";
    // Both offers name the same product. The one without a price is dropped and does not keep the
    // priced one from being stored.
    ASSERT_EQ(GameData::bankOffers->size(), 1u);
    EXPECT_EQ(GameData::bankOffers[0].Price->value, 150);
    EXPECT_TRUE(log.Contains(LogType::Error, "Bank offer 'gold.small' without a price"));
}

// The products "b" and "c" cost the same 0.99, and the one listed first wins. The unknown "gone"
// is logged and plays no part in the search for the lowest cost, yet it stays in the list of
// items. A decoration id may be text, so "5" is read as 5.
TEST_F(GameDataOptionsTest, ThePurchaseBonusNamesTheCheapestListedProductAndLogsWhatItMisses) {
    JsonNode options = MinimalOptions();
    options["DonateCatalog"] = Parse(R"([
        {"id": "a", "type": "Gold", "isActive": true, "costForPlayer": 2.99},
        {"id": "b", "type": "Gold", "isActive": true, "costForPlayer": 0.99},
        {"id": "c", "type": "Gold", "isActive": true, "costForPlayer": 0.99}])");
    options["BonusItems"] = Parse(R"({"fuel": 12, "items": ["a", "b", "c", "gone"],
        "tank": {"tankId": 2, "camouflageId": 1, "decalId": 3, "decorations": [4, "5"]}})");

    ASSERT_TRUE(Load(options));

    const BonusForPurchaseOptions& bonus = GameData::bonusForPurchaseOptions.live();
    EXPECT_EQ(bonus.FuelBonusValue(), 12);
    EXPECT_EQ(bonus.ItemsToPurchase(), (std::vector<std::string>{"a", "b", "c", "gone"}));
    EXPECT_EQ(bonus.MinPurchaseCostItem(), "b");
    EXPECT_EQ(bonus.TankBonusID(), 2);
    EXPECT_EQ(bonus.DecalBonusID(), 3);
    EXPECT_EQ(bonus.TankDecorationsID(), (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(log.Contains(LogType::Error, "Item gone doesn't exist in donate catalog, please, check "
                                             "\"Bonus Items\" section in Server Options"));
    // The section has no "crew" part. That is logged as an error, but the load has succeeded and
    // the list of crew decorations is simply empty.
    EXPECT_TRUE(log.Contains(LogType::Error, "Dictionary parsing error. No value with key 'crew'"));
    EXPECT_TRUE(bonus.CrewDecorationsID().empty());
}

// Country codes are compared in lower case, so "DE" in the document matches the player's "de".
TEST_F(GameDataOptionsTest, SpecialCountriesAreLowerCasedAndMarkThePlayersCountry) {
    ProfileInfo::SetCountryCode("de");
    ASSERT_TRUE(LoadWith("MatchmakerSettings",
                         R"({"rules": [{"battlesLimit": 10}], "specialCountries": ["DE", "fr"]})"));
    EXPECT_TRUE(ProfileInfo::fromSpecialCountry);
    EXPECT_EQ(GameData::matchmakerSpecialCountries, (std::set<std::string>{"de", "fr"}));
    ASSERT_TRUE(GameData::matchmakerRules.live().has_value());
    EXPECT_EQ(GameData::matchmakerRules->size(), 1u);
    EXPECT_EQ(matchmakerRules, (std::vector<std::optional<std::size_t>>{1u}));

    Reset();
    ProfileInfo::SetCountryCode("it");
    // Preset to the opposite of the expected answer, so the check fails if the read leaves the
    // flag alone instead of clearing it.
    ProfileInfo::fromSpecialCountry = true;
    ASSERT_TRUE(LoadWith("MatchmakerSettings", R"({"rules": [], "specialCountries": ["DE"]})"));
    EXPECT_FALSE(ProfileInfo::fromSpecialCountry);

    // Without a list of countries there is nothing to compare, so the flag keeps the value it had,
    // here true, and the log says why.
    ProfileInfo::fromSpecialCountry = true;
    ASSERT_TRUE(LoadWith("MatchmakerSettings", R"({"rules": []})"));
    EXPECT_TRUE(ProfileInfo::fromSpecialCountry);
    EXPECT_TRUE(log.Contains("There is no special countries section in matchmaker settings"));
}

// Loads four award sections at once, each with one record apart from the two games, and follows
// one telling value of each into its stored form.
TEST_F(GameDataOptionsTest, TheAwardListsHoldOneRecordPerElement) {
    JsonNode options = MinimalOptions();
    options["DailyBattleBonus"] = Parse(R"({"days": [
        {"day": 1, "backColor": "gold", "type": "money", "money": {"currency": "Gold", "value": 5},
         "vipMoney": {"currency": "Gold", "value": 10}}]})");
    options["LevelUpAwards"] = Parse(R"({"levels": [{"level": 2, "awards": [
        {"type": "money", "money": {"currency": "Silver", "value": 1000}}]}]})");
    options["WheelOfFortune"] = Parse(R"({"sectors": [{"sector": 4, "backColor": "red", "type": "vip"}]})");
    options["HalvoOffer"] = Parse(R"({"games": {"sibling": {"enabled": true, "displayName": "Sibling",
        "price": {"currency": "Gold", "value": 20}}, "broken": 7}})");

    ASSERT_TRUE(Load(options));

    ASSERT_EQ(GameData::dailyBonusInfos->size(), 1u);
    EXPECT_EQ(GameData::dailyBonusInfos->front().bgType, Halvo::BgType::gold);
    EXPECT_EQ(GameData::dailyBonusInfos->front().entity.vipPrice.value, 10);
    ASSERT_EQ(GameData::levelUpBonusInfos->size(), 1u);
    EXPECT_EQ(GameData::levelUpBonusInfos->front().entities.size(), 1u);
    ASSERT_EQ(GameData::roulettItems->size(), 1u);
    // Sectors are numbered from 1 in the document and from 0 in the game, so sector 4 has the
    // index 3.
    EXPECT_EQ(GameData::roulettItems->front().SectorIndex(), 3);
    EXPECT_EQ(GameData::roulettAttemptsCount, 0);
    ASSERT_EQ(GameData::gamesOffers->size(), 2u);
    // The offers keep the order of the document, since an alphabetical one would put "broken" in
    // front of "sibling".
    EXPECT_EQ(GameData::gamesOffers[0].award, Price::Gold(20));
    // Its value is the number 7 and not an object. The entry still gets a record under its own id,
    // but a disabled one.
    EXPECT_EQ(GameData::gamesOffers[1].id, "broken");
    EXPECT_FALSE(GameData::gamesOffers[1].enabled);
}

}  // namespace
