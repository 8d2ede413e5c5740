/*
 * Checks platoon ids, records, lists and settings on their own, then runs the controller against a
 * local server. The plain tests feed JSON text straight to the static functions. The server tests
 * share a fixture that befriends two players and leaves the first one current. There a creation, a
 * profile save or a list request is sent, its answer is awaited by path and running count, and
 * only then are the controller's lists and the change counters read. The settings are static, so a
 * test that needs platoons on loads them itself or through the fixture.
 */
#include "game/chat/PlatoonsController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/chat/Platoon.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/net/ProfileSaveRequest.h"
#include "game/social/FriendsForTests.h"

namespace {

using HV::Platoons::PlatoonsController;
using HV::Platoons::Models::Platoon;
using HV::Platoons::Models::PlatoonSettings;

// A parse error fails the test through a non-fatal check, so the node is still returned and the
// test runs on.
core::JsonNode Parsed(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// An empty list and a null pointer both serialize to no value, and the text "[]" reads back as no
// value too, so an empty list never comes out of the round trip as a list.
TEST(PlatoonIdsTest, TheRoomPropertyTextRoundTripsAndRejectsWhatIsNoList) {
    const std::vector<int> two{12, 40};
    const std::vector<int> none;
    EXPECT_EQ(PlatoonsController::SerializePlatoonIds(&two), "[12,40]");
    EXPECT_EQ(PlatoonsController::SerializePlatoonIds(&none), std::nullopt) << "\"pl\" is then not written";
    EXPECT_EQ(PlatoonsController::SerializePlatoonIds(nullptr), std::nullopt);
    struct Case {
        const char* text;
        std::optional<std::vector<int>> ids;
    };
    // Elements that do not fit an int are dropped one by one and the rest kept: 99999999999 is
    // beyond 2147483647, so "[1,99999999999,2]" gives 1 and 2. Text that is no array, or leaves no
    // id, gives no value rather than an empty vector.
    for (const Case& c : {Case{"[12,40]", std::vector<int>{12, 40}}, Case{"[5,null,7]", std::vector<int>{5, 7}},
                          Case{"[]", std::nullopt}, Case{"", std::nullopt}, Case{"{\"a\":1}", std::nullopt},
                          Case{"not json", std::nullopt}, Case{"[1,99999999999,2]", std::vector<int>{1, 2}}})
        EXPECT_EQ(PlatoonsController::DeserializePlatoonIds(c.text), c.ids) << c.text;
}

// Two records are compared after changing one field at a time in a copy, so a failure names the
// field that was wrongly counted or ignored.
TEST(PlatoonTest, OnlyPlatoonsOnAMapAreMadeAndEqualityIgnoresTheCreationTime) {
    const auto made = Platoon::Create(JsonPrefs(
        R"({"id": 7, "roomLevel": 3, "mapName": "scnb_dr_map_02", "createTime": 100, "expirationTime": 1900,
            "player": {"id": 42, "nickName": "Alpha"}})"));
    // The checks below dereference the optional, so the test has to stop here when nothing was
    // made.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ID, 7);
    EXPECT_EQ(made->Player.NickName(), "Alpha");
    EXPECT_EQ(made->ExpirationTime, 1900);
    Platoon later = *made;
    later.CreateTime = 200;
    EXPECT_EQ(later, *made) << "the creation time does not count";
    later.Player.SetId(43);
    EXPECT_NE(later, *made) << "the creator does";
    EXPECT_EQ(Platoon::Create(JsonPrefs(R"({"id": 7})")), std::nullopt) << "no map name";
    EXPECT_EQ(Platoon::Create(JsonPrefs(R"({"id": 7, "mapName": "Harbour"})")), std::nullopt) << "no such map";
    EXPECT_EQ(Platoon::Create(JsonPrefs(R"({"id": 7, "mapName": "scnb_dr_map_01"})"))->Player.Id(), 0)
        << "a record without a creator has a default one";
}

// Of the four elements the one on the map "Nowhere" and the bare number 5 fall out, which leaves
// the platoons 1 and 3.
TEST(PlatoonTest, ListsCompareAsBagsAndDropWhatIsNoPlatoon) {
    // The node is a temporary that lives until the end of the full statement, so the pointer
    // handed to BuildList is valid for the whole call.
    const auto list = PlatoonsController::BuildList(&*std::make_unique<core::JsonNode>(Parsed(
        R"([{"id": 1, "mapName": "scnb_dr_map_01"}, {"id": 2, "mapName": "Nowhere"}, 5,
            {"id": 3, "mapName": "scnb_dr_map_03"}])")));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    const auto reversed = PlatoonsController::BuildList(&*std::make_unique<core::JsonNode>(
        Parsed(R"([{"id": 3, "mapName": "scnb_dr_map_03"}, {"id": 1, "mapName": "scnb_dr_map_01"}])")));
    EXPECT_TRUE(PlatoonsController::SameLists(list, reversed)) << "the order does not count";
    // This list holds 3 twice against 1 and 3. Both have two entries and what is in this one is
    // also in the other, so neither the size nor a one-way search would tell them apart.
    const auto doubled = PlatoonsController::BuildList(&*std::make_unique<core::JsonNode>(
        Parsed(R"([{"id": 3, "mapName": "scnb_dr_map_03"}, {"id": 3, "mapName": "scnb_dr_map_03"}])")));
    EXPECT_FALSE(PlatoonsController::SameLists(list, doubled)) << "the counts do";
    EXPECT_EQ(PlatoonsController::BuildList(&*std::make_unique<core::JsonNode>(
                  Parsed(R"([{"id": 2, "mapName": "Nowhere"}])"))),
              std::nullopt)
        << "no platoon at all is no list";
    // Two absent lists count as the same, while a list against an absent one is a change.
    EXPECT_TRUE(PlatoonsController::SameLists(std::nullopt, std::nullopt));
    EXPECT_FALSE(PlatoonsController::SameLists(list, std::nullopt));
}

// The settings are static, so the three loads build on each other and their order matters: the
// second one can only show the kept price because the first one set 2 Gold.
TEST(PlatoonSettingsTest, TheSectionIsReadWithItsDefaultsAndAMissingPriceKeepsTheLastOne) {
    engine::testing::TestEngine t;
    const core::JsonNode full = Parsed(
        R"({"isEnabled": true, "lifetime": 1800, "roomLevel": 3, "price": {"currency": "Gold", "value": 2}})");
    PlatoonSettings::Load(&full);
    EXPECT_TRUE(PlatoonSettings::Enabled());
    EXPECT_EQ(PlatoonSettings::LifeTime(), 1800);
    EXPECT_EQ(PlatoonSettings::RoomLevel(), 3);
    ASSERT_TRUE(PlatoonSettings::Price());
    EXPECT_EQ(PlatoonSettings::Price()->value, 2);
    // The section has neither a switch nor a lifetime, so these fall back to false and 0 instead
    // of keeping true and 1800. Only the price, here a number and no object, stays as it was.
    const core::JsonNode priceless = Parsed(R"({"price": 5})");
    PlatoonSettings::Load(&priceless);
    EXPECT_FALSE(PlatoonSettings::Enabled());
    EXPECT_EQ(PlatoonSettings::LifeTime(), 0);
    ASSERT_TRUE(PlatoonSettings::Price()) << "a price that is no object keeps the last";
    EXPECT_EQ(PlatoonSettings::Price()->currency, ProfileInfo::PriceCurrency::Gold);
    // A null section is allowed and switches platoons off, which a later test uses to do just
    // that.
    PlatoonSettings::Load(nullptr);
    EXPECT_FALSE(PlatoonSettings::Enabled());
}

// Two friends, A and B, on the stand-in server with enough gold for one platoon each.
class PlatoonsOnAServer : public testing_support::FriendsOnAServer {
protected:
    PlatoonsController* controller = nullptr;
    // Both counters go up once for each announcement, so the tests can tell a repeated
    // announcement from a list that merely has the right content.
    int listChanges = 0;
    int ownChanges = 0;

    // A platoon costs 2, so 3 gold pays for one and leaves 1. The experience comes back as the
    // creator's score of 1500.
    std::string StartProfile() const override { return R"({"Gold": 3, "Experience": 1500})"; }
    void SetUp() override {
        // The maps supply the refusal cases: 1005 asks for map level 8, 1006 is disabled, and 1000
        // is enabled at level 1 yet still takes no platoon. The file is written before the base
        // set-up runs.
        std::ofstream(folder.path() / "options.json") << R"({
            "GameData": {}, "Maps": [{"mapId": 1001, "isEnabled": true, "mapLevel": 1},
                                     {"mapId": 1002, "isEnabled": true, "mapLevel": 1},
                                     {"mapId": 1005, "isEnabled": true, "mapLevel": 8},
                                     {"mapId": 1006, "isEnabled": false, "mapLevel": 1},
                                     {"mapId": 1000, "isEnabled": true, "mapLevel": 1}],
            "Platoons": {"isEnabled": true, "lifetime": 1800, "roomLevel": 3,
                         "price": {"currency": "Gold", "value": 2}}})";
        FriendsOnAServer::SetUp();
        // The save goes through a static hook, which TearDown clears again so that no later test
        // sends through it.
        ProfileInfo::sendSave = &Http::ProfileSaveRequest::Send;
        // The controller's own settings are loaded here directly, apart from the server's options
        // file. Price and lifetime are the same in both.
        const core::JsonNode settings =
            Parsed(R"({"isEnabled": true, "lifetime": 1800, "price": {"currency": "Gold", "value": 2}})");
        PlatoonSettings::Load(&settings);
        controller = engine::GameObject::Create("PlatoonsController")->AddComponent<PlatoonsController>();
        container.Inject(*controller);
        controller->platoonsDataChanged() += [this] { ++listChanges; };
        controller->myPlatoonsDataChanged() += [this] { ++ownChanges; };
        // The friendship needs both sides: B asks, then A accepts. The order also leaves A as the
        // current player, so a test's first creation is A's.
        As("dev-b", idB);
        friends->AddToFriends(HV::Models::Player(idA, "Alpha"), [] {});
        EXPECT_TRUE(Answered("/player/addFriend", 1));
        As("dev-a", idA);
        friends->AcceptFriendshipRequest(idB, [] {}, [] {});
        EXPECT_TRUE(Answered("/player/acceptFriend", 1));
    }
    void TearDown() override {
        ProfileInfo::sendSave = nullptr;
        FriendsOnAServer::TearDown();
    }
    // Creates a platoon as the current player; whether it succeeded.
    std::optional<bool> Create(MapId map, int count) {
        // Either action records its result here. The return value is true or false by the action
        // that ran, and empty when the request was not answered or neither action ran.
        std::optional<bool> outcome;
        controller->CreatePlatoon(map, [&] { outcome = true; }, [&] { outcome = false; });
        if (!Answered("/platoons/add/platoon", count))
            return std::nullopt;
        return outcome;
    }
};

// The creator is the signed requester; the creation's profile changes bring the own platoon, a friend's
// save brings it too, and the list shows it once however often it is asked for.
TEST_F(PlatoonsOnAServer, ACreatedPlatoonIsTheCreatorsAndItsFriendsAndListedOnce) {
    EXPECT_EQ(Create(MapId::scnb_dr_map_02, 1), true) << log.Text();
    ASSERT_NE(controller->MyPlatoons(), nullptr);
    ASSERT_EQ(controller->MyPlatoons()->size(), 1u);
    // A copy is taken because it is compared again after the player has changed and a save has
    // brought B's own list.
    const Platoon own = controller->MyPlatoons()->front();
    EXPECT_EQ(own.Player.Id(), idA);
    EXPECT_EQ(own.Player.Score(), 1500) << "the creator's level shows beside his announcement";
    EXPECT_EQ(own.MapName, "scnb_dr_map_02");
    EXPECT_EQ(own.ExpirationTime - own.CreateTime, 1800);
    EXPECT_EQ(ownChanges, 1);
    // With a single platoon the text is its id in brackets, for instance "[7]" for the id 7.
    EXPECT_EQ(controller->MyPlatoonIds(), "[" + std::to_string(own.ID) + "]");
    EXPECT_EQ(ProfileInfo::Gold(), 1) << "the price is paid";

    controller->GetPlatoonsList();
    ASSERT_TRUE(Answered("/platoons/get/list", 1));
    // The second request brings the same platoon again, so the counter below must still stand at
    // 1.
    controller->GetPlatoonsList();
    ASSERT_TRUE(Answered("/platoons/get/list", 2));
    ASSERT_NE(controller->Platoons(), nullptr);
    EXPECT_EQ(controller->Platoons()->front(), own);
    EXPECT_EQ(listChanges, 1) << "the same list is announced once";

    As("dev-b", idB);
    ProfileInfo::SaveToServer();
    ASSERT_TRUE(Answered("/player/save", 1));
    ASSERT_NE(controller->MyPlatoons(), nullptr);
    EXPECT_EQ(controller->MyPlatoons()->front(), own) << "a friend's platoon is the player's own too";
}

// Refusals leave the stored platoons and balance whole and reach the failure action.
TEST_F(PlatoonsOnAServer, TheServerRefusesASecondPlatoonAndAMapThePlayerMayNotPlay) {
    EXPECT_EQ(Create(MapId::scnb_dr_map_02, 1), true);
    EXPECT_EQ(Create(MapId::scnb_dr_map_03, 2), false) << "one live platoon per creator";
    EXPECT_TRUE(log.Contains("Platoon creation failed."));
    // B has no platoon yet, so the three refusals that follow come from the map and not from the
    // limit per creator.
    As("dev-b", idB);
    EXPECT_EQ(Create(MapId::scnb_dr_map_05, 3), false) << "map level 8";
    EXPECT_EQ(Create(MapId::scnb_dr_map_06, 4), false) << "a disabled map";
    EXPECT_EQ(Create(MapId::random_map, 5), false) << "no platoon on the random map";
    // After three refusals B can still pay for a platoon and make one, so none of them took gold
    // or left a platoon behind.
    EXPECT_EQ(Create(MapId::scnb_dr_map_01, 6), true);
    As("dev-a", idA);
    // A's held list dates from before B's creation, so a save is needed to bring the friend's
    // platoon in.
    ProfileInfo::SaveToServer();
    ASSERT_TRUE(Answered("/player/save", 1));
    ASSERT_NE(controller->MyPlatoons(), nullptr);
    EXPECT_EQ(controller->MyPlatoons()->size(), 2u) << "the own platoon and the friend's";
}

// Players who start with less gold than a platoon costs.
class PlatoonsOnAServerShortOfGold : public PlatoonsOnAServer {
protected:
    // One gold is below the price of 2, while the rest of the fixture stays the same.
    std::string StartProfile() const override { return R"({"Gold": 1})"; }
};

TEST_F(PlatoonsOnAServerShortOfGold, AnEmptyPurseMakesNoPlatoonAndKeepsItsGold) {
    EXPECT_EQ(Create(MapId::scnb_dr_map_02, 1), false);
    // The balance is read from the server's stored profile, not from the client's copy. The
    // default of -1 keeps a missing balance apart from the expected 1.
    const auto stored = server.Server()->StoredProfile("dev-a");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["data"].value("Gold", -1), 1) << stored->dump();
    controller->GetPlatoonsList();
    ASSERT_TRUE(Answered("/platoons/get/list", 1));
    EXPECT_EQ(controller->Platoons(), nullptr) << "nothing was made";
}

// With platoons off no list is asked for, and a failed list empties the one held.
TEST_F(PlatoonsOnAServer, NoListIsAskedWhileOffAndAFailedListClearsTheHeldOne) {
    EXPECT_EQ(Create(MapId::scnb_dr_map_02, 1), true);
    controller->GetPlatoonsList();
    ASSERT_TRUE(Answered("/platoons/get/list", 1));
    ASSERT_NE(controller->Platoons(), nullptr);
    // Platoons go off while a list is held, so the next call must not send anything.
    PlatoonSettings::Load(nullptr);
    controller->GetPlatoonsList();
    // A request sent by mistake would need some frames to arrive, so the count is taken only after
    // 20 of them.
    for (int frame = 0; frame < 20; ++frame)
        t.Tick();
    EXPECT_EQ(gameserver::testing::RequestCount(server, "/platoons/get/list"), 1);
    const core::JsonNode settings = Parsed(R"({"isEnabled": true})");
    PlatoonSettings::Load(&settings);
    // With another key the next request fails, which drives the controller into its failure path.
    Http::Manager::SetAuthenticationKey("not-the-key");
    controller->GetPlatoonsList();
    ASSERT_TRUE(Answered("/platoons/get/list", 2));
    // The server's answer still has to reach the controller, so a few more frames run before the
    // list is checked.
    for (int frame = 0; frame < 5; ++frame)
        t.Tick();
    EXPECT_EQ(controller->Platoons(), nullptr);
    // One change is the list that arrived and the other is its clearing; the call made while
    // platoons were off adds none.
    EXPECT_EQ(listChanges, 2);
    EXPECT_TRUE(log.Contains("Platoons list getting failed."));
}

}  // namespace
