/*
 * Tests how the player profile is read from JSON, changed by the server and written back for
 * saving, working on the static state of ProfileInfo and GameData. The first fixture resets that
 * state around each test and records four kinds of dispatcher event as text, so a test can compare
 * them in order. Data enters by a full load, by an envelope around a full document or by a partial
 * change, and leaves through PrepareForSave. The second fixture builds on the first and replaces
 * the transport, so a test decides when a save is answered and with what. Many tests run a table
 * of cases in one body and reset or clear the shared state at the top of each round.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BankKit.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/FlashSale.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/HalvoProduct.h"
#include "game/data/InviteBonusLink.h"
#include "game/data/League.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using core::JsonNode;

// A text that does not parse marks the test as failed with the parser's message, but the node is
// still returned and the test goes on, because EXPECT does not stop it.
JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// A document that passes every required check.
JsonNode GoodDocument() {
    // Tests overwrite, add or erase single members of this document, so one bad member is the sole
    // reason for a refusal. Later expectations rest on its Gold of 70 and Silver of 9000.
    return Parse(R"({"Gold": 70, "Silver": 9000, "NickName": "Sea Wolf", "Experience": 0, "Fuel": 7.5,
        "MaxFuel": 10, "LastVisit": 100, "Tanks": {"1": {}}, "CurrentTank": 1, "EULA": true})");
}

// The state under test is static and would leak from one test into the next, so it is reset both
// before and after each test. Hooks that capture locals of a test are mostly cleared or replaced
// by the tests themselves.
class ProfileDocumentTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so the engine stands before the
    // dispatcher object is created there. As the first member it is also destroyed last.
    engine::testing::TestEngine frames;
    engine::testing::LogCapture log;
    // One text per recorded event, in the order of arrival. Tests clear it when earlier steps
    // should not count.
    std::vector<std::string> events;

    ProfileDocumentTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        // Just these four kinds are recorded. A test that needs another kind, such as
        // FriendInviteSuccess, subscribes for itself.
        for (EventId id : {EventId::ProfileMoneyChange, EventId::ShopInfoLoadedFromServer,
                           EventId::ProfileInfoLoadedFromServer, EventId::FuelUpdated})
            Dispatcher::Subscribe(id, Dispatcher::EventSubscribeHandler([this](EventId id, EventInfo* info) {
                                      std::string text = engine::EnumName(id);
                                      // The payload's type decides the text: two integers give
                                      // "ProfileMoneyChange(70,5000)", one gives
                                      // "FuelUpdated(99)", and an event with neither stays a bare
                                      // name such as "ProfileInfoLoadedFromServer".
                                      if (auto* ii = dynamic_cast<EventInfo_II*>(info))
                                          text += "(" + std::to_string(ii->int1) + "," +
                                                  std::to_string(ii->int2) + ")";
                                      else if (auto* i = dynamic_cast<EventInfo_I*>(info))
                                          text += "(" + std::to_string(i->int1) + ")";
                                      events.push_back(text);
                                  }));
    }
    // The recording handlers capture this fixture, so the dispatcher is reset here, while the
    // events list still exists; members are destroyed after this body has run.
    ~ProfileDocumentTest() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
};

// Writes a profile with a few values away from their defaults, checks order and number format in
// the text, then loads the result into a reset profile and compares.
TEST_F(ProfileDocumentTest, TheWrittenDocumentHasItsMembersInOrderAndReadsBack) {
    ProfileInfo::LoadDefaults();
    ProfileInfo::gold = 12;
    // A general-purpose writer adds a digit to this one.
    ProfileInfo::fuel = 7.123529411764705;
    ProfileInfo::isInvert = true;
    ProfileInfo::initialAcceleration = {0.1F, -0.5F, 0};
    // Two slots are held here. The capacity of 3 set before the load makes them come back as 5,
    // -1, -1.
    ProfileInfo::consumableInventoryPanelItems = {5, -1};
    ProfileInfo::isPlayerVIP = true;
    // The member LastSessionVipStatus is still written as true, because it is taken from the VIP
    // state held now and not from this older status.
    ProfileInfo::SetLastSessionVipStatus(false);
    ProfileInfo::overallBattleStatisticsJson = R"({"BattlesCount":3})";

    const std::string text = ProfileInfo::PrepareForSave();
    JsonNode written = Parse(text);
    // The order of the members is part of what is checked, so the keys are gathered into a list
    // and compared as a sequence.
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Gold",
                                              "Silver",
                                              "Fuel",
                                              "MaxFuel",
                                              "DoubleExpTanks",
                                              "CompletedTutorials",
                                              "InitialAcceleration",
                                              "OverallBattleStatisticsJson",
                                              "LaunchesCount",
                                              "TutorialIndex",
                                              "Achievements",
                                              "ConsumableInventoryPanelItems",
                                              "SuperWeaponsInventoryPanelItems",
                                              "Invert",
                                              "SliderControl",
                                              "FireOnDoubleTap",
                                              "HideMyFlag",
                                              "PushForDailyBonus",
                                              "PushForUpgrade",
                                              "PushForFuel",
                                              "VoiceDisabled",
                                              "AvatarOption",
                                              "ControlOption",
                                              "AutoAimingType",
                                              "LanguageIndex",
                                              "GameMode",
                                              "LastMapId",
                                              "LastSessionVipStatus"}));
    // This looks at the raw text, since a parsed number would compare equal however many digits
    // were written. The neighbouring key closes the match, so a further digit after the 5 would
    // fail it.
    EXPECT_NE(text.find(R"("Fuel":7.123529411764705,"MaxFuel")"), std::string::npos) << text;
    // The vector holds floats, and 0.1F widened to a double would print as 0.10000000149. The text
    // must show the short form, and a whole number keeps its ".0".
    EXPECT_NE(text.find(R"("InitialAcceleration":{"x":0.1,"y":-0.5,"z":0.0})"), std::string::npos) << text;
    EXPECT_EQ(written["OverallBattleStatisticsJson"], R"({"BattlesCount":3})");
    EXPECT_EQ(written["LastSessionVipStatus"], true);
    EXPECT_EQ(written["CompletedTutorials"].begin().key(), "battleTutorial");

    // The save lacks members that a load requires, such as NickName and Tanks, so it is laid over
    // a complete document before being read back.
    JsonNode document = GoodDocument();
    // Gold is left at the document's 70 while Silver is replaced by the written 5000, which is why
    // the money event below reads (70,5000) and not (12,9000).
    for (const auto& [key, value] : written.items())
        if (key != "Gold")
            document[key] = value;
    ProfileInfo::ResetForTests();
    GameData::consumablesInventoryCapacity = 3;
    // The second argument is the stamp of the document. A successful load stores it as
    // lastProfileSaveTimestamp, checked below as 55.
    ASSERT_TRUE(ProfileInfo::ApplyLoadedData(document, 55));
    EXPECT_EQ(ProfileInfo::fuel, 7.123529411764705);
    EXPECT_TRUE(ProfileInfo::isInvert);
    EXPECT_FLOAT_EQ(ProfileInfo::initialAcceleration->x, 0.1F);
    EXPECT_EQ(ProfileInfo::consumableInventoryPanelItems, (std::vector<int32_t>{5, -1, -1}));
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 55);
    EXPECT_EQ(events, (std::vector<std::string>{"ProfileMoneyChange(70,5000)", "ShopInfoLoadedFromServer",
                                                "ProfileInfoLoadedFromServer"}));
}

// Gives the member names in document order, so that a test can check both their number and the
// place of one of them.
std::vector<std::string> Keys(const JsonNode& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// These sections travel one way: a load hands them to their readers, and a save leaves them out.
// The battle statistics are the exception, as they are written back.
TEST_F(ProfileDocumentTest, SectionsOnlyTheServerSendsAreKeptForTheirReadersAndNeverWritten) {
    // Crew 3 has all five members. Crew 1 lacks awaitedLevel, levelUpTime and ownedDecorations, so
    // one of the two records survives the load.
    const JsonNode crews = Parse(R"({"3": {"crewId": 3, "level": 2, "awaitedLevel": 0, "levelUpTime": 0,
        "ownedDecorations": []}, "1": {"crewId": 1, "level": 4}})");
    // "Other" holds a number and names no kit type. It builds no kit, yet stays in the raw section
    // that is kept.
    const JsonNode kits = Parse(R"({"Newbie": {"halvo.vehicle_kit": {"itemId": "kit_7", "needToShow": true,
        "availableFrom": 1, "availableTo": 2}}, "Other": 2})");
    // The payload is itself JSON inside a string, so it is parsed a second time before the key
    // "uid" can be found in it.
    const JsonNode broadcast = Parse(R"({"country": [{"payload": "{\"uid\": \"m1\"}", "lifetime": 99}]})");
    const std::string statistics = R"({"BattlesCount":12, "Kills": 3})";
    // The product must be in the catalogue before the load, because a kit is filed when its itemId
    // names a product that is sold.
    GameData::productCatalog->try_emplace("kit_7",
                                          HalvoProduct(JsonPrefs(R"({"id": "kit_7", "isActive": true})")));
    // The messenger is enabled before the document arrives, so that the messages in it are taken
    // in.
    ProfileInfo::broadcastMessenger->ParseBroadcastSettings(JsonPrefs(R"({"BroadcastMessenger": {"isEnabled": true}})"));
    JsonNode document = GoodDocument();
    document["Crews"] = crews;
    document["Kits"] = kits;
    document["OverallBattleStatisticsJson"] = statistics;
    document["BroadcastMessages"] = broadcast;
    ASSERT_TRUE(ProfileInfo::ApplyLoadedData(document, 5));

    ASSERT_TRUE(ProfileInfo::crewUpgrades);
    ASSERT_EQ(ProfileInfo::crewUpgrades->size(), 1U) << "the record without all its members is left out";
    EXPECT_EQ(ProfileInfo::crewUpgrades->at(3).Level(), 2);
    // The raw section is compared whole, with the "Other" entry, while the built kits below
    // contain the Newbie one alone.
    EXPECT_EQ(ProfileInfo::kitsDict.live(), kits);
    ASSERT_EQ(ProfileInfo::bankKits->size(), 1U);
    // The inner key is the product id from itemId, not the name the record had in the document;
    // that name is kept as KitEntity.
    EXPECT_EQ(ProfileInfo::bankKits->at(BankKits::Type::Newbie).at("kit_7").KitEntity, "halvo.vehicle_kit");
    ASSERT_TRUE(ProfileInfo::broadcastMessenger->GetFirstMessageWithKey(HV::Broadcast::Channel::Country, "uid"));
    EXPECT_EQ(ProfileInfo::broadcastMessenger->GetFirstMessageWithKey(HV::Broadcast::Channel::Country, "uid")->UId(),
              "m1");
    EXPECT_EQ(ProfileInfo::BattlesCount(), 12);

    const std::string first = ProfileInfo::PrepareForSave();
    JsonNode written = Parse(first);
    ASSERT_EQ(Keys(written).size(), 28U) << first;
    for (const char* key : {"Crews", "Kits", "BroadcastMessages", "KitsAwards", "Tanks", "DailyTasks"})
        EXPECT_FALSE(written.contains(key)) << key << ": the server's copy is the one that counts";
    EXPECT_EQ(Keys(written)[7], "OverallBattleStatisticsJson");
    // The text has a space after its comma and colons. Parsing and writing it anew would be free
    // to drop them, so equality shows that the string itself is held and returned.
    EXPECT_EQ(written["OverallBattleStatisticsJson"], statistics) << "the statistics go back as they came";

    // A later profile without them keeps the crews and the messages; the kits and statistics are its own.
    ASSERT_TRUE(ProfileInfo::ApplyLoadedData(GoodDocument(), 6));
    EXPECT_EQ(ProfileInfo::crewUpgrades->size(), 1U);
    EXPECT_TRUE(ProfileInfo::broadcastMessenger->GetFirstMessageWithKey(HV::Broadcast::Channel::Country, "uid"));
    // After a full load without the section the raw kits are an empty object. A partial change
    // without it leaves null instead, as a later test shows.
    EXPECT_EQ(ProfileInfo::kitsDict.live(), JsonNode::object());
    EXPECT_TRUE(ProfileInfo::bankKits->empty());
    EXPECT_EQ(ProfileInfo::BattlesCount(), 0);
    EXPECT_EQ(Parse(ProfileInfo::PrepareForSave())["OverallBattleStatisticsJson"], "{}");
}

// Each refused record in the document breaks a single rule, so a count of one per type shows that
// all those rules are applied.
TEST_F(ProfileDocumentTest, KitsAreFiledByTypeAndProductIdWhenTheyValidateAndAreSold) {
    // Four products are registered, and "closed" is the one that is not active. A kit that points
    // to it must be dropped although the product exists.
    for (const char* id : {"gold", "silver", "vip", "closed"})
        GameData::productCatalog->try_emplace(
            id, HalvoProduct(JsonPrefs(std::string(R"({"id": ")") + id + R"(", "isActive": )" +
                                       (std::string(id) == "closed" ? "false" : "true") + "}")));
    // Under Pro the silver kit passes even with a null availableFrom, the gold one lacks its
    // amounts and the third names the closed product. Under Newbie the silver kit is refused for
    // its type, and two records share the product "vip". The lower-case "pro" matches no type, so
    // its VIP kit does not join Pro.
    const JsonNode kits = Parse(R"({
        "Pro": {
            "halvo.silver_kit": {"itemId": "silver", "needToShow": true, "displayedAmount": 5, "dailyReward": 1,
                                 "duration": 3, "availableFrom": null, "availableTo": 2},
            "halvo.gold_kit": {"itemId": "gold", "needToShow": false, "availableFrom": 1, "availableTo": 2},
            "halvo.crew_next_kit": {"itemId": "closed", "needToShow": true, "availableFrom": 1, "availableTo": 2}
        },
        "Newbie": {
            "halvo.silver_kit": {"itemId": "silver", "needToShow": true, "displayedAmount": 5, "dailyReward": 1,
                                 "duration": 3, "availableFrom": 1, "availableTo": 2},
            "halvo.vip_kit": {"itemId": "vip", "needToShow": true, "availableFrom": 1, "availableTo": 2},
            "halvo.crew_kit": {"itemId": "vip", "needToShow": true, "availableFrom": 1, "availableTo": 2}
        },
        "pro": {"halvo.vip_kit": {"itemId": "vip", "needToShow": true, "availableFrom": 1, "availableTo": 2}}})");
    ProfileInfo::ParseKits(&kits);

    ASSERT_EQ(ProfileInfo::bankKits->size(), 2U);
    const auto& pro = ProfileInfo::bankKits->at(BankKits::Type::Pro);
    ASSERT_EQ(pro.size(), 1U) << "a currency kit needs its amounts, a closed product is not sold";
    EXPECT_EQ(pro.at("silver").kind, BankKits::Kit::Kind::CurrencyKit);
    EXPECT_EQ(pro.at("silver").Currency, ProfileInfo::PriceCurrency::Silver);
    EXPECT_TRUE(pro.at("silver").NeedToShow);
    const auto& newbie = ProfileInfo::bankKits->at(BankKits::Type::Newbie);
    ASSERT_EQ(newbie.size(), 1U) << "no silver kit for newbies, one kit per product id";
    // Both "halvo.vip_kit" and "halvo.crew_kit" carry the itemId "vip". The entry held is the VIP
    // kit, so the second record did not replace it.
    EXPECT_EQ(newbie.at("vip").kind, BankKits::Kit::Kind::VIPKit);
    // A VIP kit has no currency, so readers of this field must handle an empty optional.
    EXPECT_EQ(newbie.at("vip").Currency, std::nullopt);
}

// The raw section and the kits built from it live for different times: a change without kits
// clears the first and leaves the second.
TEST_F(ProfileDocumentTest, KitsSentInAProfileChangeReplaceTheLoadedOnesAndAreNeverSaved) {
    GameData::productCatalog->try_emplace("kit_2",
                                          HalvoProduct(JsonPrefs(R"({"id": "kit_2", "isActive": true})")));
    JsonNode document = GoodDocument();
    // This record has no itemId and so can't become a kit. It gives the profile a loaded section
    // for the change to replace.
    document["Kits"] = Parse(R"({"Pro": {"kit_1": {}}})");
    ASSERT_TRUE(ProfileInfo::ApplyLoadedData(document, 5));
    const JsonNode changed = Parse(R"({"Pro": {"halvo.gold_kit": {"itemId": "kit_2", "needToShow": true,
        "displayedAmount": 5, "dailyReward": 1, "duration": 3, "availableFrom": 1, "availableTo": 2}}})");
    ProfileInfo::ApplyProfileChanges(JsonNode{{"Kits", changed}});
    EXPECT_EQ(ProfileInfo::kitsDict.live(), changed);
    EXPECT_EQ(ProfileInfo::bankKits->at(BankKits::Type::Pro).at("kit_2").Currency,
              ProfileInfo::PriceCurrency::Gold);
    // A change of gold alone is enough to set the raw kits to null, so code that needs them must
    // read them before the next change is applied.
    ProfileInfo::ApplyProfileChanges(Parse(R"({"Gold": 1})"));
    EXPECT_TRUE(ProfileInfo::kitsDict->is_null());
    EXPECT_EQ(ProfileInfo::bankKits->at(BankKits::Type::Pro).size(), 1U)
        << "the kits built stay for the bank";
    EXPECT_FALSE(Parse(ProfileInfo::PrepareForSave()).contains("Kits"));
}

TEST_F(ProfileDocumentTest, CrewsAndBroadcastMessagesOfAChangeReachTheirReaders) {
    // Gold is still 0 after the reset, so the money event expected below reads (0,500). It is sent
    // although the change carries crews and no money.
    ProfileInfo::silver = 500;
    ProfileInfo::ApplyProfileChanges(Parse(R"({"Crews": {"2": {"crewId": 2, "level": 3, "awaitedLevel": 4,
        "levelUpTime": 10.5, "ownedDecorations": []}}})"));
    ASSERT_TRUE(ProfileInfo::crewUpgrades);
    EXPECT_EQ(ProfileInfo::crewUpgrades->at(2).awaitedLevel, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"ProfileMoneyChange(0,500)", "ProfileInfoLoadedFromServer"}))
        << "crews are a tracked change";

    events.clear();
    // Enabled before the change is applied, as in the load test, so the clan message is accepted.
    ProfileInfo::broadcastMessenger->ParseBroadcastSettings(JsonPrefs(R"({"BroadcastMessenger": {"isEnabled": true}})"));
    const JsonNode messages = Parse(R"({"clan": [{"payload": "{\"uid\": \"c\"}", "lifetime": 5}]})");
    ProfileInfo::ApplyProfileChanges(JsonNode{{"BroadcastMessages", messages}});
    EXPECT_TRUE(ProfileInfo::broadcastMessenger->GetFirstMessageWithKey(HV::Broadcast::Channel::Clan, "uid"));
    EXPECT_TRUE(events.empty()) << "messages are not a tracked change";
    // An array in place of an object is ignored as a whole: the crew taken from the first change
    // is still held, and the list is not emptied.
    ProfileInfo::ApplyProfileChanges(Parse(R"({"Crews": [1]})"));
    EXPECT_EQ(ProfileInfo::crewUpgrades->size(), 1U) << "crews that are no object change nothing";
}

// A flip of the invite bonus is told to the social layer when it listens, and a bonus used up is a
// successful invitation; nothing is sent without a listener or without a flip.
TEST_F(ProfileDocumentTest, AFlipOfTheInviteBonusIsToldToTheSocialLayer) {
    // Counts calls of the hook, whatever it returns. The return value says whether anybody
    // listens, and the success event depends on it.
    int told = 0;
    bool listening = true;
    InviteBonusLink::lastInviteChanged = [&] {
        ++told;
        return listening;
    };
    int successes = 0;
    Dispatcher::Subscribe(EventId::FriendInviteSuccess,
                          Dispatcher::EventSubscribeHandler([&](EventId, EventInfo*) { ++successes; }));
    // The start value is set by hand so that the first change to true is a flip. The rounds then
    // go true, true, false, true, false.
    ProfileInfo::isFuelForInviteAvailable = false;
    ProfileInfo::ApplyProfileChanges(Parse(R"({"IsFuelForInviteAvailable": true})"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(successes, 0) << "the bonus came back";
    // The same value again is no flip, so the hook is not called a second time.
    ProfileInfo::ApplyProfileChanges(Parse(R"({"IsFuelForInviteAvailable": true})"));
    EXPECT_EQ(told, 1) << "no flip";
    // Going from true to false means that the bonus was used, and with a listener this raises the
    // success event once.
    ProfileInfo::ApplyProfileChanges(Parse(R"({"IsFuelForInviteAvailable": false})"));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(successes, 1);
    // The same two flips are repeated with a hook that answers false. The bonus is used up again,
    // but the count of successes stays at 1.
    listening = false;
    ProfileInfo::ApplyProfileChanges(Parse(R"({"IsFuelForInviteAvailable": true})"));
    ProfileInfo::ApplyProfileChanges(Parse(R"({"IsFuelForInviteAvailable": false})"));
    EXPECT_EQ(successes, 1) << "nobody listens";
    EXPECT_FALSE(ProfileInfo::isFuelForInviteAvailable);
    // The hook refers to locals of this test and must be cleared before they go out of scope.
    InviteBonusLink::lastInviteChanged = nullptr;
}

// The numbers in the change map to the enum as 2 for Silver and 1 for Bronze. A later change
// without these members leaves both as they were, unlike the raw kits.
TEST_F(ProfileDocumentTest, TheLeaguesTheServerSetsInAChangeAreHeld) {
    ProfileInfo::ApplyProfileChanges(Parse(R"({"League": 2, "LastLeague": 1})"));
    EXPECT_EQ(ProfileInfo::League(), HV::Models::League::Silver)
        << "the boards show the league the server set";
    EXPECT_EQ(ProfileInfo::LastLeague(), HV::Models::League::Bronze);
    ProfileInfo::ApplyProfileChanges(Parse(R"({"Gold": 1})"));
    EXPECT_EQ(ProfileInfo::League(), HV::Models::League::Silver) << "a change without one keeps it";
}

// The statistics member is present in the save even when the load brought none, so the number of
// members stays at 28.
TEST_F(ProfileDocumentTest, ADocumentWithoutThoseSectionsWritesTheEmptyStatistics) {
    ASSERT_TRUE(ProfileInfo::ApplyLoadedData(GoodDocument(), 5));
    JsonNode written = Parse(ProfileInfo::PrepareForSave());
    for (const char* key : {"Crews", "Kits", "BroadcastMessages", "deviceId"})
        EXPECT_FALSE(written.contains(key)) << key;
    EXPECT_EQ(written.size(), 28U);
    EXPECT_EQ(written["OverallBattleStatisticsJson"], "{}");
    // A number or an object is not a string and is replaced by "{}". The strings "not json" and
    // "[1]" are held and written back unchanged, though no battle count can be read from them.
    const struct {
        JsonNode loaded;
        const char* held;
    } cases[] = {
        {"", "{}"}, {17, "{}"}, {JsonNode::object(), "{}"}, {"not json", "not json"}, {"[1]", "[1]"}};
    for (const auto& c : cases) {
        JsonNode document = GoodDocument();
        document["OverallBattleStatisticsJson"] = c.loaded;
        // Bad statistics don't refuse the profile: the load still succeeds and the battle count
        // falls back to 0.
        ASSERT_TRUE(ProfileInfo::ApplyLoadedData(document, 5));
        EXPECT_EQ(Parse(ProfileInfo::PrepareForSave())["OverallBattleStatisticsJson"], c.held) << c.loaded;
        EXPECT_EQ(ProfileInfo::BattlesCount(), 0) << c.loaded;
    }
}

TEST_F(ProfileDocumentTest, TheLoadedLanguageIsHandedToTheLocaliser) {
    struct Case {
        const char* document;
        int32_t expected;
    };
    // A stored index of 0 is treated like a missing one: both take the 2 that the defaultLanguage
    // hook returns, while 4 is used as it stands.
    const Case cases[] = {{R"({"LanguageIndex": 4})", 4}, {R"({"LanguageIndex": 0})", 2}, {"{}", 2}};
    for (const Case& c : cases) {
        ProfileInfo::ResetForTests();
        std::vector<int32_t> applied;
        ProfileInfo::defaultLanguage = [] { return 2; };
        // The hook writes to a list that belongs to this round, so it is set anew each time.
        ProfileInfo::applyLanguage = [&applied](int32_t languageIndex) { applied.push_back(languageIndex); };
        JsonNode document = GoodDocument();
        // Lays the case's members over the good document, so "{}" leaves it without a
        // LanguageIndex.
        document.update(Parse(c.document));
        ASSERT_TRUE(ProfileInfo::ApplyLoadedData(document, 5)) << c.document;
        EXPECT_EQ(ProfileInfo::languageIndex, c.expected) << c.document;
        // The list must hold exactly one entry, so a load that applied the language twice, or
        // first the old and then the new one, would fail here.
        EXPECT_EQ(applied, std::vector<int32_t>{c.expected}) << c.document;
        // The index that was chosen is also the one saved, so a default taken once is written as a
        // real choice: 2 and not 0.
        EXPECT_EQ(Parse(ProfileInfo::PrepareForSave())["LanguageIndex"], c.expected) << c.document;
    }
}

// The loader does not stop at the first bad member. It logs an error, keeps the old value, reads
// on and reports the failure in its result.
TEST_F(ProfileDocumentTest, AnUnreadableRequiredValueKeepsWhatWasHeldAndTheRestStillLoads) {
    struct Case {
        const char* key;
        JsonNode bad;
        const char* error;
    };
    // Negative numbers, wrong types and an empty Tanks object are all unreadable for their member,
    // and each has an error line naming it.
    const std::vector<Case> cases = {
        {"Gold", -1, "Can't read Gold value"},
        {"Silver", "lots", "Can't read Silver value"},
        {"NickName", "", "Can't read NickName value"},
        {"Experience", JsonNode::array(), "Can't read Experience value"},
        {"Fuel", -2.5, "Can't read Fuel value"},
        {"MaxFuel", -1, "Can't read MaxFuel value"},
        {"LastVisit", -1, "Can't read LastVisit value"},
        {"Tanks", JsonNode::object(), "Can't read Tanks value"},
        {"CurrentTank", -3, "Can't read CurrentTank value"},
    };
    for (const Case& c : cases) {
        // Each round starts from the defaults with gold 40 and stamp 9, so what an earlier case
        // loaded can't hide a failure in this one.
        ProfileInfo::ResetForTests();
        ProfileInfo::LoadDefaults();
        ProfileInfo::gold = 40;
        ProfileInfo::lastProfileSaveTimestamp = 9;
        events.clear();
        JsonNode document = GoodDocument();
        document[c.key] = c.bad;
        // Added so the test can see that an optional member is loaded even though a required one
        // fails.
        document["Invert"] = true;
        log.Clear();
        EXPECT_FALSE(ProfileInfo::ApplyLoadedData(document, 77)) << c.key;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error)) << c.key;
        EXPECT_TRUE(ProfileInfo::isInvert) << c.key << ": the readable rest is loaded";
        // The stamp passed in was 77. Keeping 9 leaves the profile marked with the last document
        // that was taken in full.
        EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 9) << c.key << ": the next save asks again";
        EXPECT_TRUE(events.empty()) << c.key;
        JsonNode written = Parse(ProfileInfo::PrepareForSave());
        // A negative value that slipped into the state would be sent with the next save, so the
        // written document is checked as well as the result of the load.
        EXPECT_GE(written["Gold"].get<int>(), 0) << c.key;
        EXPECT_GE(written["Silver"].get<int>(), 0) << c.key;
        EXPECT_GE(written["MaxFuel"].get<int>(), 0) << c.key;
        EXPECT_GE(written["Fuel"].get<double>(), 0) << c.key;
    }
    // The last case spoils CurrentTank, so its Gold of 70 was readable and replaced the 40.
    EXPECT_EQ(ProfileInfo::gold, 70) << "the last case read gold";
    ProfileInfo::gold = 40;
    JsonNode document = GoodDocument();
    // A missing required member counts as an unreadable one: the load fails, gold keeps its 40 and
    // silver is still taken from the document.
    document.erase("Gold");
    EXPECT_FALSE(ProfileInfo::ApplyLoadedData(document, 1));
    EXPECT_EQ(ProfileInfo::gold, 40);
    EXPECT_EQ(ProfileInfo::silver, 9000);
}

TEST_F(ProfileDocumentTest, EnvelopesWithoutTheirThreeMembersAreRefused) {
    // The first text is no object, and each of the other three lacks one member: playerId,
    // timestamp or data.
    for (const char* text : {R"([1])", R"({"data": {}, "timestamp": 1})", R"({"data": {}, "playerId": 1})",
                             R"({"timestamp": 1, "playerId": 1})"})
        EXPECT_FALSE(ProfileInfo::LoadProfile(Parse(text))) << text;
    JsonNode envelope = JsonNode::object();
    envelope["data"] = GoodDocument();
    envelope["timestamp"] = 123;
    envelope["playerId"] = 8;
    EXPECT_TRUE(ProfileInfo::LoadProfile(envelope));
    EXPECT_EQ(ProfileInfo::profileId, 8);
    // The envelope's stamp is handed on with its document and becomes the stamp of the last save.
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 123);
}

// Stamp and id treat a number beyond their range differently: a stamp refuses the envelope, an id
// is clamped.
TEST_F(ProfileDocumentTest, AStampBeyondTheIntegerRangeRefusesTheEnvelope) {
    // The largest 64-bit signed integer is about 9.22e18, so 9.3e18 lies just past it. Converting
    // such a double to an integer is undefined in C++, so the range has to be tested before the
    // conversion.
    for (const double stamp : {1e300, -1e300, 9.3e18}) {
        // The values 9 and 3 differ from anything in the envelope, so the checks below show that
        // neither the stamp nor the id was touched.
        ProfileInfo::lastProfileSaveTimestamp = 9;
        ProfileInfo::profileId = 3;
        JsonNode envelope = JsonNode::object();
        envelope["data"] = GoodDocument();
        envelope["timestamp"] = stamp;
        envelope["playerId"] = 8;
        log.Clear();
        EXPECT_FALSE(ProfileInfo::LoadProfile(envelope)) << stamp;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't read 'timestamp'")) << stamp;
        EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 9) << stamp;
        EXPECT_EQ(ProfileInfo::profileId, 3) << stamp;
    }
    JsonNode envelope = JsonNode::object();
    envelope["data"] = GoodDocument();
    envelope["timestamp"] = 1700000000.75;
    // The id is a 32-bit integer, so 1e300 becomes 2147483647 and the load still succeeds.
    envelope["playerId"] = 1e300;
    EXPECT_TRUE(ProfileInfo::LoadProfile(envelope));
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 1700000000) << "a stamp is cut to its whole seconds";
    EXPECT_EQ(ProfileInfo::profileId, std::numeric_limits<int32_t>::max()) << "an id saturates";
}

// A partial change obeys the same limits as a full load. Without that, a bad value would be held,
// saved and then refused by the next load.
TEST_F(ProfileDocumentTest, AChangeTheLoadWouldRefuseKeepsTheValueHeldAndIsNeverSavedBack) {
    struct Case {
        const char* key;
        JsonNode bad;
    };
    // Besides negatives and wrong types there are numbers that don't fit 32 bits: 3e9, 5e9 and the
    // text "9999999999" all exceed 2147483647.
    const std::vector<Case> cases = {
        {"Gold", -1},        {"Gold", "lots"},
        {"Gold", 3e9},       {"Gold", JsonNode::array()},
        {"Silver", -200},    {"Silver", "9999999999"},
        {"Experience", -5},  {"Experience", 1e300},
        {"Fuel", -2.5},      {"Fuel", "a lot"},
        {"MaxFuel", -1},     {"MaxFuel", 5e9},
        {"LastVisit", -1},   {"LastVisit", JsonNode::object()},
        {"CurrentTank", -3},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.key) + "=" + c.bad.dump();
        ProfileInfo::ResetForTests();
        ProfileInfo::LoadDefaults();
        ProfileInfo::gold = 40;
        ProfileInfo::silver = 500;
        ProfileInfo::SetExperience(700);
        ProfileInfo::fuel = 3;
        ProfileInfo::maxFuel = 10;
        ProfileInfo::lastVisit = 100;
        // Taken after the values are set and compared again after the change, so a side effect on
        // any saved member shows up, not just one on the fields checked by name.
        const std::string before = ProfileInfo::PrepareForSave();
        log.Clear();
        JsonNode changes = JsonNode::object();
        changes[c.key] = c.bad;
        ProfileInfo::ApplyProfileChanges(changes);
        // The error has the same wording as the one logged by a full load.
        EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("Can't read ") + c.key + " value"))
            << what;
        EXPECT_EQ(ProfileInfo::gold, 40) << what;
        EXPECT_EQ(ProfileInfo::silver, 500) << what;
        EXPECT_EQ(ProfileInfo::experience, 700) << what;
        EXPECT_EQ(ProfileInfo::fuel, 3) << what;
        EXPECT_EQ(ProfileInfo::maxFuel, 10) << what;
        EXPECT_EQ(ProfileInfo::lastVisit, 100) << what;
        // The 1 comes from LoadDefaults, as this field is not set by the test.
        EXPECT_EQ(ProfileInfo::currentVehicle, 1) << what;
        EXPECT_EQ(ProfileInfo::PrepareForSave(), before) << what;
    }
    // The accepted side of the same limits: 0 is the lowest value taken, and a string that holds a
    // number in range, such as "12", is read as that number.
    ProfileInfo::ApplyProfileChanges(
        Parse(R"({"Gold": 0, "Silver": "12", "Fuel": 0.5, "Experience": 1000})"));
    EXPECT_EQ(ProfileInfo::gold, 0) << "a readable value of 0 or more is taken";
    EXPECT_EQ(ProfileInfo::silver, 12);
    EXPECT_EQ(ProfileInfo::fuel, 0.5);
    EXPECT_EQ(ProfileInfo::experience, 1000);
}

// A bad entry costs itself and not the list. "b" has no id, "c" is no object and "d" has a count
// that is no number, while "e", which follows them, is still read.
TEST_F(ProfileDocumentTest, InventoryEntriesAreReadOneByOne) {
    ProfileInfo::LoadInventory(Parse(R"({"a": {"id": 3, "count": 2}, "b": {"count": 1}, "c": 5,
        "d": {"id": 4, "count": "x"}, "e": {"id": 9, "count": 1}})"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error while parsing inventory data"));
    ASSERT_EQ(ProfileInfo::consumableInventory->size(), 2u);
    // Entries are found by the id inside the record, here 3 and 9, and not by the member names "a"
    // and "e".
    EXPECT_EQ(ProfileInfo::consumableInventory->at(3).count, 2);
    EXPECT_EQ(ProfileInfo::consumableInventory->at(9).count, 1);
}

// The list is fitted to the capacity of 3: a shorter one is filled up with -1, and a longer one
// loses its tail, here the 4.
TEST_F(ProfileDocumentTest, PanelSlotsFollowTheCapacity) {
    GameData::consumablesInventoryCapacity = 3;
    JsonNode shortList = Parse("[5]");
    ProfileInfo::LoadConsumableInventoryPanelItemsFromDict(&shortList);
    EXPECT_EQ(ProfileInfo::consumableInventoryPanelItems, (std::vector<int32_t>{5, -1, -1}));
    JsonNode longList = Parse("[1, 2, 3, 4]");
    ProfileInfo::LoadConsumableInventoryPanelItemsFromDict(&longList);
    EXPECT_EQ(ProfileInfo::consumableInventoryPanelItems, (std::vector<int32_t>{1, 2, 3}));
}

// The capacity follows the list just read. Vehicle 6 raises it from 10 to 12, and a list without
// that vehicle brings it back to 10 instead of leaving the raise in place.
TEST_F(ProfileDocumentTest, TheFreeVehicleSetsTheFuelCapacity) {
    ProfileInfo::maxFuel = 10;
    JsonNode withFree = Parse(R"({"6": {}})");
    ProfileInfo::GetVehiclesFromDict(&withFree);
    EXPECT_EQ(ProfileInfo::maxFuel, 12);
    JsonNode without = Parse(R"({"1": {}})");
    ProfileInfo::GetVehiclesFromDict(&without);
    EXPECT_EQ(ProfileInfo::maxFuel, 10);
}

// A fresh profile's vehicle record is empty: read as vehicle 0 it had no catalogue entry, so every module
// counted as fully upgraded.
TEST_F(ProfileDocumentTest, OwnedVehiclesWithoutATankIdAreTheVehiclesOfTheirKeys) {
    // The first record is empty, so its id has to come from the key "1". The second one names its
    // own id and a module level.
    JsonNode owned = Parse(R"({"1": {}, "6": {"tankId": 6, "moduleLevels": {"Armor": 2}}})");
    ProfileInfo::GetVehiclesFromDict(&owned);
    ASSERT_EQ(ProfileInfo::vehicleUpgrades->size(), 2U);
    EXPECT_EQ(ProfileInfo::vehicleUpgrades->at(1)->vehicleId, 1);
    EXPECT_EQ(ProfileInfo::vehicleUpgrades->at(6)->vehicleId, 6);
    EXPECT_EQ(ProfileInfo::vehicleUpgrades->at(6)->GetModuleLevel(ModuleType::Armor), 2);
}

// The module shop's window and cells redraw from the new owned state of a shop answer.
TEST_F(ProfileDocumentTest, ANewListOfOwnedVehiclesIsAnnouncedOnceTheHangarHasStarted) {
    int heard = 0;
    Dispatcher::Subscribe(EventId::VehiclesUpgradesReceived,
                          Dispatcher::EventSubscribeHandler([&heard](EventId, EventInfo*) { ++heard; }));
    // The same list is read before and after the hangar has started, so the hook's answer is the
    // one thing that differs between the rounds.
    for (const bool started : {false, true}) {
        heard = 0;
        // The flag is captured by value, so the hook stays valid after the round that set it.
        ProfileInfo::isHangarInitialized = [started] { return started; };
        JsonNode owned = Parse(R"({"1": {"awaitedModule": "Cannon"}})");
        ProfileInfo::GetVehiclesFromDict(&owned);
        EXPECT_EQ(heard, started ? 1 : 0) << started;
    }
    ProfileInfo::isHangarInitialized = nullptr;
}

// A change of the VIP state reloads a started hangar of the other state, once, and leaves alone a hangar
// that already fits, one still starting and the battle.
TEST_F(ProfileDocumentTest, AVipChangeReloadsAStartedHangarOfTheOtherStateOnce) {
    // One hangar state and one VIP change. `loaded` is the scene that the change must ask for, and
    // reloadOnItsWay tells that an earlier reload is already pending.
    struct Case {
        const char* scene;
        bool hangarStarted;
        bool vip;
        bool reloadOnItsWay;
        const char* loaded;
    };
    // The first two cases differ from their scene in both directions. The others each have one
    // reason to stay: the scene already fits, the hangar has not started, the scene is a battle,
    // or a reload is pending.
    const std::vector<Case> cases = {
        {"scnh_dr_standart", true, true, false, "scnh_dr_premium"},
        {"scnh_dr_premium", true, false, false, "scnh_dr_standart"},
        {"scnh_dr_premium", true, true, false, ""},
        {"scnh_dr_standart", false, true, false, ""},
        {"scnb_dr_map_01", false, true, false, ""},
        {"scnh_dr_standart", true, true, true, ""},
    };
    std::vector<std::string> calls;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.hangarStarted ? " started" : "") + (c.vip ? " vip" : "") +
                     (c.reloadOnItsWay ? " reloading" : ""));
        ProfileInfo::ResetForTests();
        // The opposite state is set first, so each case is a real change of the VIP state. The
        // third case thus goes from false to true and stays because the scene is already the
        // premium one.
        ProfileInfo::SetIsPlayerVIP(!c.vip);
        ProfileInfo::SetIsHangarReloadRequired(c.reloadOnItsWay);
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(c.scene));
        ProfileInfo::isHangarInitialized = [&c] { return c.hangarStarted; };
        calls.clear();
        // Both hooks write to one list, so the comparison also checks their order: the indicator
        // is hidden before the scene is asked for.
        GameData::hideSplashWaitingIndicator = [&calls] { calls.push_back("hide indicator"); };
        ProfileInfo::loadHangarScene = [&calls](const std::string& scene) { calls.push_back(scene); };
        log.Clear();
        ProfileInfo::ApplyProfileChanges(JsonNode{{"IsPlayerVip", c.vip}});
        const bool reloads = *c.loaded != '\0';
        const std::vector<std::string> expected =
            reloads ? std::vector<std::string>{"hide indicator", c.loaded} : std::vector<std::string>{};
        EXPECT_EQ(calls, expected);
        // The flag is raised by the reload itself and is not lowered when one was pending before.
        // It is what keeps a second change from loading the scene again.
        EXPECT_EQ(ProfileInfo::IsHangarReloadRequired(), reloads || c.reloadOnItsWay);
        // Where no reload is expected, the search uses the start of the line without a scene name,
        // so a reload to either scene would be noticed.
        const std::string line =
            reloads ? std::string("The hangar reloads as '") + c.loaded + "' for the VIP change"
                    : std::string("The hangar reloads");
        EXPECT_EQ(log.Contains(line), reloads) << log.Text();
    }
    // These two hooks capture variables of this test by reference, so they are cleared before the
    // variables go.
    ProfileInfo::isHangarInitialized = nullptr;
    ProfileInfo::loadHangarScene = nullptr;
}

TEST_F(ProfileDocumentTest, ProfileChangesTouchOnlyWhatTheyCarry) {
    struct Case {
        const char* changes;
        std::vector<std::string> events;
    };
    ProfileInfo::silver = 500;
    ProfileInfo::maxFuel = 10;
    // The cases run one after another on the same profile. Gold is 150 after the first and 10
    // after the third, which is why the later money events read (10,500).
    const std::vector<Case> cases = {
        {R"({"Gold": 150})", {"ProfileMoneyChange(150,500)", "ProfileInfoLoadedFromServer"}},
        {R"({"DailyBattleBonus": {"day": 3}})", {}},
        {R"({"Tanks": {"1": {}}, "Gold": 10})",
         {"ProfileMoneyChange(10,500)", "ShopInfoLoadedFromServer", "ProfileInfoLoadedFromServer"}},
        {R"({"Fuel": 99})", {"FuelUpdated(99)", "ProfileMoneyChange(10,500)", "ProfileInfoLoadedFromServer"}},
        {R"({"IsSilverDiscountLimitReached": true})",
         {"ProfileMoneyChange(10,500)", "ProfileInfoLoadedFromServer"}},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        events.clear();
        // A sale is set before each change and is gone after it, even when the change is empty.
        ProfileInfo::SetCurrentFlashSale(FlashSale("sale", 10));
        ProfileInfo::ApplyProfileChanges(Parse(c.changes));
        EXPECT_EQ(events, c.events) << c.changes;
        EXPECT_EQ(ProfileInfo::CurrentFlashSale(), nullptr) << c.changes;
        EXPECT_TRUE(ProfileInfo::kitsDict->is_null()) << c.changes;
    }
    // The bonus day was taken in although its change raised no event, so a silent change is still
    // an applied one.
    EXPECT_EQ(ProfileInfo::dailyBonusDay, 3);
    // The change carried 99 while maxFuel was 10: the fuel is taken as sent and not cut to the
    // capacity.
    EXPECT_EQ(ProfileInfo::fuel, 99);
    EXPECT_TRUE(ProfileInfo::IsSilverDiscountLimitReached());
    EXPECT_FALSE(ProfileInfo::IsGoldDiscountLimitReached());
}

TEST_F(ProfileDocumentTest, TutorialChangesFallBackToTheDefaultRule) {
    // One step is sent. The others are not left as they were but get the value that
    // GetTutorDefaultValue gives for them.
    ProfileInfo::ApplyProfileChanges(Parse(R"({"CompletedTutorials": {"battleTutorial": true}})"));
    for (const auto& [step, done] : ProfileInfo::accomplishedTutorials)
        EXPECT_EQ(done, step == Tutorials::battleTutorial ? true : ProfileInfo::GetTutorDefaultValue(step))
            << engine::EnumName(step);
}

// A stand-in for the transport: keeps each save sent and answers when the test says.
class ProfileSaveTest : public ProfileDocumentTest {
protected:
    // What one call of the transport received: the document, the stamp of this save and the stamp
    // of the last one taken.
    struct Sent {
        std::string document;
        int64_t timestamp;
        int64_t lastTimestamp;
    };
    // Its size tells how many saves went out, and the documents are kept to be compared with the
    // failure reports.
    std::vector<Sent> sent;
    std::vector<std::string> calls;
    std::vector<std::vector<std::pair<std::string, std::string>>> reports;
    int loadedFromServer = 0;

    // The base constructor has already reset the profile, so the defaults and hooks set here are
    // in place when the test starts.
    ProfileSaveTest() {
        ProfileInfo::LoadDefaults();
        ProfileInfo::profileLoadedFromServer = [this] { ++loadedFromServer; };
        ProfileInfo::reportStats = [this](const std::string& location, const std::string& action,
                                          const std::vector<std::pair<std::string, std::string>>& query) {
            // The location and action go in front as two ordinary pairs, so a whole report can be
            // compared as one list.
            std::vector<std::pair<std::string, std::string>> report{{"location", location},
                                                                    {"action", action}};
            report.insert(report.end(), query.begin(), query.end());
            reports.push_back(std::move(report));
        };
        // The hook stores the request and returns without an answer. The save therefore stays
        // active until the test calls SaveSucceeded or SaveFailed.
        ProfileInfo::sendSave = [this](const std::string& document, int64_t timestamp,
                                       int64_t lastTimestamp) {
            sent.push_back({document, timestamp, lastTimestamp});
        };
    }
    // Makes a callback that notes its name, the answer's text and the outcome, as in
    // "first:one:ok". The name is captured by value because the callback runs later.
    ProfileInfo::SaveCallback Record(std::string name) {
        return [this, name](const ProfileInfo::SaveAnswer& answer, bool ok) {
            calls.push_back(name + ":" + answer.text + ":" + (ok ? "ok" : "failed"));
        };
    }
    // An answer that accepts the save and brings no profile of its own, as the reply pointer is
    // null.
    static ProfileInfo::SaveAnswer Taken(std::string text) { return {nullptr, std::move(text), {}}; }
};

// While one save is out, further asks are not sent but wait together for a single follow-up.
TEST_F(ProfileSaveTest, AsksDuringASaveAreFoldedIntoOneFollowUp) {
    ProfileInfo::SaveToServer(Record("first"));
    ProfileInfo::gold = 33;
    ProfileInfo::SaveToServer(Record("second"));
    ProfileInfo::SaveToServer(Record("third"));
    // Three asks have been made and one document is out; the other two wait for its answer.
    ASSERT_EQ(sent.size(), 1u);

    // This answers the first callback alone, since the document it sent did not hold the later
    // changes, and then sends the follow-up.
    ProfileInfo::SaveSucceeded(Taken("one"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:one:ok"}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Parse(sent[1].document)["Gold"], 33) << "the follow-up carries the changes made meanwhile";

    ProfileInfo::SaveSucceeded(Taken("two"));
    // One answer serves both waiting callbacks in the order of their asks. As no new ask came in
    // between, no third save follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:one:ok", "second:two:ok", "third:two:ok"}));
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_FALSE(ProfileInfo::IsSaveToServerActive());
}

// The transport succeeded here, but the profile in the answer does not load, so the callback hears
// a failure.
TEST_F(ProfileSaveTest, ABadProfileInTheAnswerFailsTheSaveAndKeepsTheStamp) {
    ProfileInfo::lastProfileSaveTimestamp = 5;
    ProfileInfo::SaveToServer(Record("save"));
    JsonNode reply = JsonNode::object();
    reply["profile"] = JsonNode::object();
    reply["profile"]["data"] = GoodDocument();
    // The one bad member. The rest of the reply, with its stamp of 900, would load.
    reply["profile"]["data"]["Gold"] = -4;
    reply["profile"]["timestamp"] = 900;
    reply["profile"]["playerId"] = 2;
    ProfileInfo::SaveSucceeded({&reply, "answer", {}});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't load profile! result: answer"));
    EXPECT_EQ(calls, (std::vector<std::string>{"save:answer:failed"}));
    // Neither the 900 of the reply nor the stamp sent with the save is taken, so the 5 stays.
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 5);
    EXPECT_EQ(ProfileInfo::gold, ProfileInfo::START_GOLD);
    EXPECT_FALSE(ProfileInfo::IsSaveToServerActive());
    EXPECT_EQ(loadedFromServer, 0) << "a profile that did not load is not told to the analytics";
    using Report = std::vector<std::pair<std::string, std::string>>;
    // Such a failure is reported like a failed transport: with the document sent, the text of the
    // answer and a fixed error.
    EXPECT_EQ(reports, (std::vector<Report>{{{"location", "profile"},
                                             {"action", "savingFailed"},
                                             {"clientData", sent[0].document},
                                             {"response", "answer"},
                                             {"error", "Can't load profile!"}}}));
}

// A profile the answer brings is the player's now: the analytics hear of it once it has loaded, before
// the success is logged, and not at all when it was refused.
TEST_F(ProfileSaveTest, AProfileTakenFromTheAnswerIsToldToTheAnalytics) {
    // The same reply once with a gold that loads and once with one that is refused.
    for (int32_t gold : {7, -4}) {
        SCOPED_TRACE(gold);
        std::vector<bool> toldAfterSuccessLine;
        ProfileInfo::profileLoadedFromServer = [&] {
            // Notes whether the success line was already logged when the hook ran. The expected
            // list with one false means that the hook was called once and before that line.
            toldAfterSuccessLine.push_back(log.Contains("Profile data load success"));
        };
        log.Clear();
        ProfileInfo::SaveToServer(Record("save"));
        JsonNode reply = JsonNode::object();
        reply["profile"] = JsonNode::object();
        reply["profile"]["data"] = GoodDocument();
        reply["profile"]["data"]["Gold"] = gold;
        reply["profile"]["timestamp"] = 900;
        reply["profile"]["playerId"] = 2;
        ProfileInfo::SaveSucceeded({&reply, "answer", {}});
        EXPECT_EQ(toldAfterSuccessLine, gold > 0 ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(log.Contains("Profile data load success"), gold > 0);
    }
}

TEST_F(ProfileSaveTest, AFailedSaveIsReportedWithTheDocumentItSentEvenWhenAFollowUpWaits) {
    ProfileInfo::SaveToServer(Record("first"));
    ProfileInfo::gold = 77;
    // An ask without a callback still counts and causes a follow-up.
    ProfileInfo::SaveToServer();
    ProfileInfo::SaveFailed({nullptr, "Bad Gateway", "HTTP/1.1 502 Bad Gateway"});
    // A failure sends the waiting follow-up just as a success does, so two documents are out by
    // the time the report is checked.
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(reports.size(), 1u);
    using Report = std::vector<std::pair<std::string, std::string>>;
    // The report must carry the first document, although the second one was sent during the same
    // call.
    EXPECT_EQ(reports[0], (Report{{"location", "profile"},
                                  {"action", "savingFailed"},
                                  {"clientData", sent[0].document},
                                  {"response", "Bad Gateway"},
                                  {"error", "HTTP/1.1 502 Bad Gateway"}}));
    // Guards the check above: if both documents were equal, it could not tell which of them was
    // reported.
    EXPECT_NE(sent[0].document, sent[1].document);
}

TEST_F(ProfileSaveTest, ATakenDocumentTakesTheStampSentAndAFailureChangesNothing) {
    ProfileInfo::SaveToServer(Record("failed"));
    ProfileInfo::SaveFailed({nullptr, "", "timeout"});
    // The failed save leaves the stamp at 0, so the next attempt does not count it as taken.
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 0);
    ProfileInfo::SaveToServer(Record("taken"));
    ASSERT_EQ(sent.size(), 2u);
    ProfileInfo::SaveSucceeded(Taken("ok"));
    // Without a profile in the answer, the stamp that went out with this save becomes the new last
    // one.
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, sent[1].timestamp);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed::failed", "taken:ok:ok"}));
}

// With no transport hook the callback runs before SaveToServer returns, and the save does not stay
// active, so later asks are not left waiting.
TEST_F(ProfileSaveTest, WithoutATransportTheSaveFailsAtOnce) {
    ProfileInfo::sendSave = nullptr;
    ProfileInfo::SaveToServer(Record("save"));
    EXPECT_EQ(calls, (std::vector<std::string>{"save::failed"}));
    EXPECT_FALSE(ProfileInfo::IsSaveToServerActive());
    EXPECT_TRUE(reports.empty()) << "nothing was sent, so nothing is reported";
}

}  // namespace
