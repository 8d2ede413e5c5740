/*
 * Checks the static queries of ProfileInfo against state that the tests write straight into
 * ProfileInfo and GameData. That state is static and outlives a test, so a shared fixture resets
 * it before and after each one, creates the Dispatcher and GameData components the queries lean
 * on, sets the game clock and records the DecalExpired events that get sent. A typical test fills
 * in a few fields, calls a query and compares the answer; many do this over a table of cases.
 * Times are written as offsets from the game clock, so a positive offset lies in the future.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/KitAwardData.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using Price = ProfileInfo::Price;
using engine::LogType;

// The fixture subtracts GameData::TIME_BUGFIX_1970_SECONDS before storing this, so tests read the
// time back through GameNow() and do not use this constant directly.
constexpr double Now = 1'700'000'000;

// Malformed text is reported as a non-fatal failure with the parser's message, and the node is
// returned anyway, so the test carries on. ASSERT_TRUE would not compile here, because it needs a
// function returning void.
core::JsonNode Parse(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// Base fixture for all tests here. Its helpers write to the same static maps that the queries
// read, so a test needs no loaded profile.
class ProfileQueriesTest : public ::testing::Test {
protected:
    // Declared first, so it exists before the constructor body creates game objects and is
    // destroyed only after the destructor body has reset the statics.
    engine::testing::TestEngine frames;
    GameData* gameData = nullptr;
    // One pair per DecalExpired event, in order of arrival: vehicle id, then decal id.
    std::vector<std::pair<int32_t, int32_t>> expiredDecals;

    // The resets come first so that nothing left by an earlier test reaches the new components,
    // and the Dispatcher component is created before anything subscribes.
    ProfileQueriesTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        gameData->currentTimeStamp = Now - GameData::TIME_BUGFIX_1970_SECONDS;
        Dispatcher::Subscribe(EventId::DecalExpired,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  auto* decal = dynamic_cast<EventInfo_II*>(info);
                                  // The cast gives null if the event carries another payload type.
                                  // ASSERT_NE then leaves only this handler, not the running test,
                                  // which goes on without the pair being recorded.
                                  ASSERT_NE(decal, nullptr);
                                  expiredDecals.emplace_back(decal->int1, decal->int2);
                              }));
    }
    // The subscribed handler captured this, so the dispatcher is reset while the fixture is still
    // alive.
    ~ProfileQueriesTest() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    static double GameNow() { return GameData::CurrentTimeStamp(); }
    // Puts a vehicle into the fleet, replacing any entry with the same id. The reference points at
    // the object held by the map's shared pointer, so it must not be used once that entry has been
    // replaced or removed. A crewId of -1 stands for a vehicle without a crew.
    static VehicleUpgrades& Own(int32_t vehicleId, int32_t crewId = -1) {
        auto upgrades =
            std::make_shared<VehicleUpgrades>(vehicleId, 0, std::nullopt, ModuleType::None, 0, 0, 0);
        upgrades->crewID = crewId;
        ProfileInfo::vehicleUpgrades[vehicleId] = upgrades;
        return *upgrades;
    }
    // Only sets steps to true; steps not listed keep the value they had.
    static void MarkDone(std::initializer_list<Tutorials> steps) {
        for (Tutorials step : steps)
            ProfileInfo::accomplishedTutorials[step] = true;
    }
};

// The index is the length of the unbroken run of finished steps from the start. With
// battleTutorial, enterName, goToBattle and buyCamouflage done, vehicleUpgrade is the first gap,
// so the index is 3 and the later buyCamouflage does not count.
TEST_F(ProfileQueriesTest, TutorialProgressCountsOnlyTheLeadingCompletedSteps) {
    using enum Tutorials;
    struct Case {
        std::vector<Tutorials> done;
        int32_t index;
        // Already true at index 7, once buySuperWeapons is done: crewUpgrade and buyConsumable
        // raise the index to 9 but are not required.
        bool allCompleted;
    };
    const std::vector<Case> cases = {
        {{}, 0, false},
        {{enterName, goToBattle}, 0, false},
        {{battleTutorial, enterName, goToBattle, buyCamouflage}, 3, false},
        {{battleTutorial, enterName, goToBattle, vehicleUpgrade, buyCamouflage, buyVehicle}, 6, false},
        {{battleTutorial, enterName, goToBattle, vehicleUpgrade, buyCamouflage, buyVehicle, buySuperWeapons},
         7,
         true},
        {{battleTutorial, enterName, goToBattle, vehicleUpgrade, buyCamouflage, buyVehicle, buySuperWeapons,
          crewUpgrade, buyConsumable},
         9,
         true},
    };
    for (const Case& c : cases) {
        // The fixture resets only once per test, so each case has to clear the steps of the case
        // before it.
        ProfileInfo::ResetForTests();
        for (Tutorials step : c.done)
            ProfileInfo::accomplishedTutorials[step] = true;
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ProfileInfo::TutorialIndex(), c.index);
        EXPECT_EQ(ProfileInfo::IsBattleTutorial(), c.index == 0);
        // Gives -1 when no leading step is finished, so a caller cannot use the result as an index
        // unchecked.
        EXPECT_EQ(ProfileInfo::RecentlyFinishedTutorialIndex(), c.index - 1);
        EXPECT_EQ(ProfileInfo::AllTutorialsCompleted(), c.allCompleted);
    }
}

TEST_F(ProfileQueriesTest, AProfileWithoutStepsIsInTheBattleTutorial) {
    // Removes the entries altogether instead of setting them to false, so the query finds no step
    // to look at and must still answer 0.
    ProfileInfo::accomplishedTutorials->clear();
    EXPECT_EQ(ProfileInfo::TutorialIndex(), 0);
    EXPECT_TRUE(ProfileInfo::IsBattleTutorial());
}

// enterName is finished while battleTutorial before it is not. The query for a single step reads
// that step's own entry, whereas IsBattleTutorial() depends on the leading run, which is still
// empty.
TEST_F(ProfileQueriesTest, SingleStepsAreReadWhereverTheyStand) {
    MarkDone({Tutorials::enterName});
    EXPECT_TRUE(ProfileInfo::IsBattleTutorial());
    EXPECT_FALSE(ProfileInfo::IsBattleTutorialCompleted());
    EXPECT_TRUE(ProfileInfo::IsEnterNickTutorialCompleted());
}

// The default for a step depends on the player's level, except that buyVehicle depends on the
// fleet: level 4 with two vehicles has it, while level 50 with one vehicle does not.
TEST_F(ProfileQueriesTest, TutorialDefaultsFollowTheLevelAndTheFleet) {
    using enum Tutorials;
    struct Case {
        int32_t level;
        int32_t vehicles;
        std::set<Tutorials> done;
    };
    const std::vector<Case> cases = {
        {1, 1, {}},
        {2, 1, {battleTutorial, enterName}},
        {3, 0, {battleTutorial, enterName, goToBattle}},
        {4, 2, {battleTutorial, enterName, goToBattle, vehicleUpgrade, buyCamouflage, buyVehicle}},
        {50, 1, {battleTutorial, enterName, goToBattle, vehicleUpgrade, buyCamouflage}},
    };
    for (const Case& c : cases) {
        ProfileInfo::ResetForTests();
        ProfileInfo::level = c.level;
        // Ids run from 1 up to the count, so a count of 0 leaves the fleet empty.
        for (int32_t id = 1; id <= c.vehicles; ++id)
            Own(id);
        // Goes through the entries present after the reset; a step missing from the case's set is
        // expected to default to false.
        for (const auto& [step, done] : ProfileInfo::accomplishedTutorials)
            EXPECT_EQ(ProfileInfo::GetTutorDefaultValue(step), c.done.contains(step))
                << "level " << c.level << " step " << engine::EnumName(step);
    }
}

// An empty code and both spellings of "unknown" give "xx"; other codes are lower-cased, so "DE"
// becomes "de" and "ru" stays as it is.
TEST_F(ProfileQueriesTest, FlagSpriteIsTheLowerCaseCountryOrTheUnknownFlag) {
    struct Case {
        const char* code;
        const char* sprite;
    };
    for (Case c :
         {Case{"", "xx"}, Case{"UNKNOWN", "xx"}, Case{"Unknown", "xx"}, Case{"DE", "de"}, Case{"ru", "ru"}}) {
        ProfileInfo::countryCode = c.code;
        EXPECT_EQ(ProfileInfo::FlagSprite(), c.sprite) << c.code;
    }
}

// Adds a preferences file in a temporary folder, so that these tests neither read nor overwrite
// the preferences of the machine they run on.
class StoredSettingsTest : public ProfileQueriesTest {
protected:
    engine::testing::TempFolder folder{"profile-queries"};

    StoredSettingsTest() {
        // Preferences are static too: stored values are reset first, and only then is the new file
        // path set.
        engine::PlayerPrefs::ResetForTests();
        engine::PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
    }
    // Members are destroyed after this body, so the preferences are reset while the folder still
    // exists.
    ~StoredSettingsTest() override { engine::PlayerPrefs::ResetForTests(); }
};

// WasInBattle() derives its answer from BattlesCount only while the key is absent, and then stores
// it. Later calls read the stored value, even when the statistics disagree.
TEST_F(StoredSettingsTest, WasInBattleTrustsTheStoredSettingOverTheStatistics) {
    ProfileInfo::overallBattleStatisticsJson = R"({"Kills": 9, "BattlesCount": 3})";
    EXPECT_TRUE(ProfileInfo::WasInBattle());
    // The fallback of -1 tells a missing key from a stored 0, which proves that the query itself
    // wrote the value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WasInBattle", -1), 1);

    ProfileInfo::SetWasInBattle(false);
    EXPECT_FALSE(ProfileInfo::WasInBattle()) << "whatever the statistics say";

    // Without the key the statistics are consulted again; an empty document has no battles, so
    // false is returned and 0 is stored.
    engine::PlayerPrefs::DeleteKey("WasInBattle");
    ProfileInfo::overallBattleStatisticsJson = "{}";
    EXPECT_FALSE(ProfileInfo::WasInBattle());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WasInBattle", -1), 0);
}

// A player is a newbie while the battle count is below GameData::battleCountWithBuff. Under the
// threshold left by the reset, 4 battles are below it and 5 are not; raising it to 6 makes the
// same 5 battles count as newbie again.
TEST_F(ProfileQueriesTest, NewbiesHaveFoughtFewerBattlesThanTheServerSays) {
    EXPECT_TRUE(ProfileInfo::IsNewbie()) << "no statistics";
    core::JsonNode document = core::JsonNode::object();
    // Builds a whole new document on each call, so the second load inherits nothing from the
    // first.
    auto load = [&document](const char* statistics) {
        document =
            Parse(R"({"Gold": 1, "Silver": 1, "NickName": "n", "Experience": 0, "Fuel": 1, "MaxFuel": 10,
            "LastVisit": 0, "Tanks": {"1": {}}, "CurrentTank": 1})");
        // The statistics travel as a string that itself contains JSON, not as a nested object.
        document["OverallBattleStatisticsJson"] = statistics;
        return ProfileInfo::ApplyLoadedData(document, 1);
    };
    ASSERT_TRUE(load(R"({"BattlesCount": 4})"));
    EXPECT_TRUE(ProfileInfo::IsNewbie());
    ASSERT_TRUE(load(R"({"BattlesCount": 5})"));
    EXPECT_FALSE(ProfileInfo::IsNewbie()) << "the statistics as loaded count";
    GameData::battleCountWithBuff = 6;
    EXPECT_TRUE(ProfileInfo::IsNewbie());
}

// Vehicle 5 is selected but never added to the fleet. The crew stored under -1 is a trap: a query
// that treated the missing vehicle as one with crew -1 would find it, so the id has to be nullopt
// here.
TEST_F(ProfileQueriesTest, AnInstalledVehicleThatIsNotOwnedHasNoCrew) {
    ProfileInfo::currentVehicle = 5;
    // The crew map is optional and empty after a reset, so it has to be created before the arrow
    // operator may be used on it.
    ProfileInfo::crewUpgrades.live().emplace();
    ProfileInfo::crewUpgrades->emplace(-1, CrewUpgrades(-1));
    EXPECT_EQ(ProfileInfo::InstalledVehicleUpgrades(), nullptr);
    EXPECT_EQ(ProfileInfo::InstalledCrewID(), std::nullopt);
    EXPECT_EQ(ProfileInfo::InstalledCrewUpgrades(), nullptr);
    EXPECT_EQ(ProfileInfo::InstalledCrewInfo(), nullptr);
    EXPECT_FALSE(ProfileInfo::IsWaitingForLevelUpForInstalledCrew());
    EXPECT_FALSE(ProfileInfo::IsWaitingForModuleForInstalledVehicle());
    EXPECT_EQ(ProfileInfo::InstalledVehicleInfo(), nullptr);
}

TEST_F(ProfileQueriesTest, TheInstalledCrewIsTheOneRecordedOnTheInstalledVehicle) {
    ProfileInfo::currentVehicle = 5;
    Own(5, 3);
    // A second vehicle with its own crew shows that the lookup goes through currentVehicle and
    // does not take just any entry.
    Own(6, 4);
    EXPECT_EQ(ProfileInfo::InstalledCrewID(), 3);
    EXPECT_EQ(ProfileInfo::InstalledCrewUpgrades(), nullptr) << "no crews owned";

    ProfileInfo::crewUpgrades.live().emplace();
    CrewUpgrades training(3);
    // Set before the emplace below, because the map receives its own copy. A level-up time 60
    // seconds ahead counts as waiting.
    training.levelUpTime = GameNow() + 60;
    ProfileInfo::crewUpgrades->emplace(3, training);
    ProfileInfo::crewUpgrades->emplace(4, CrewUpgrades(4));
    ASSERT_NE(ProfileInfo::InstalledCrewUpgrades(), nullptr);
    EXPECT_EQ(ProfileInfo::InstalledCrewUpgrades()->crewId, 3);
    EXPECT_TRUE(ProfileInfo::IsWaitingForLevelUpForInstalledCrew());
    EXPECT_EQ(ProfileInfo::InstalledCrewInfo(), nullptr) << "this title has no crew catalogue";

    GameData::crewInfos.live().emplace();
    GameData::crewInfos->emplace(3, CrewInfo(JsonPrefs(R"({"id": 3, "name": "Deck"})")));
    ASSERT_NE(ProfileInfo::InstalledCrewInfo(), nullptr);
    EXPECT_EQ(ProfileInfo::InstalledCrewInfo()->Description(), "Deck");

    // An owned vehicle without a crew reports -1, unlike a vehicle that is not owned, which
    // reports nullopt. With no crew stored under -1, the queries built on the id then find
    // nothing.
    ProfileInfo::vehicleUpgrades[5]->crewID = -1;
    EXPECT_EQ(ProfileInfo::InstalledCrewID(), -1);
    EXPECT_EQ(ProfileInfo::InstalledCrewUpgrades(), nullptr);
    EXPECT_FALSE(ProfileInfo::IsWaitingForLevelUpForInstalledCrew());
}

// The description comes from the catalogue in GameData and the upgrades from the player's fleet,
// so either can be present without the other: the catalogue entry is found before vehicle 5 is
// owned.
TEST_F(ProfileQueriesTest, InstalledVehicleEntriesComeFromTheCatalogueAndTheFleet) {
    GameData::vehicleInfos->emplace(5, VehicleInfo(JsonPrefs(R"({"id": 5, "tankName": "Corvette"})")));
    ProfileInfo::currentVehicle = 5;
    ASSERT_NE(ProfileInfo::InstalledVehicleInfo(), nullptr);
    EXPECT_EQ(ProfileInfo::InstalledVehicleInfo()->Description(), "Corvette");
    VehicleUpgrades& owned = Own(5);
    // Comparing addresses shows that the query hands out the stored object itself, which is why
    // the changes made through owned below are seen by the next query.
    EXPECT_EQ(ProfileInfo::InstalledVehicleUpgrades(), &owned);
    owned.awaitedModule = ModuleType::Engine;
    owned.moduleReadyTime = GameNow() + 10;
    EXPECT_TRUE(ProfileInfo::IsWaitingForModuleForInstalledVehicle());
}

// Owning some vehicle is not enough: vehicle 5 leaves the answer false, and only adding 6 turns it
// true.
TEST_F(ProfileQueriesTest, TheFreeVehicleOfTheTitleIsVehicleSix) {
    EXPECT_FALSE(ProfileInfo::IsOwnFreeVehicle());
    Own(5);
    EXPECT_FALSE(ProfileInfo::IsOwnFreeVehicle());
    Own(6);
    EXPECT_TRUE(ProfileInfo::IsOwnFreeVehicle());
}

// The group is a zero-based index into the bands. With multipliers 2 and 3, group 1 gives 3, while
// group 2 lies past the end and falls back to 1. A missing list, an empty list and a group of -1
// fall back in the same way.
TEST_F(ProfileQueriesTest, TheMultiplierIsOneUnlessTheGroupNamesABand) {
    auto band = [](int32_t multiplier) {
        return PriceMultiplier(Parse(R"({"multiplier": )" + std::to_string(multiplier) +
                                     R"(, "maxExperience": 1, "minExperience": 0})"));
    };
    struct Case {
        std::optional<std::vector<PriceMultiplier>> bands;
        int32_t group;
        int32_t multiplier;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 0, 1},
        {std::vector<PriceMultiplier>{}, 0, 1},
        {std::vector<PriceMultiplier>{}, -1, 1},
        {std::vector<PriceMultiplier>{band(2), band(3)}, 1, 3},
        {std::vector<PriceMultiplier>{band(2), band(3)}, 2, 1},
    };
    for (const Case& c : cases) {
        GameData::priceMultipliers = c.bands;
        ProfileInfo::currentGroupOfPriceMultiplier = c.group;
        EXPECT_EQ(ProfileInfo::CurrentPriceMultiplier(), c.multiplier) << c.group;
    }
}

// An inventory entry alone does not mean the item is held: id 2 is present with a count of 0 and
// gives false, just like id 3, which has no entry.
TEST_F(ProfileQueriesTest, AConsumableIsHeldWithAtLeastOnePiece) {
    engine::testing::LogCapture log;
    ProfileInfo::consumableInventory->emplace(
        1, ConsumableProfileData(Parse(R"({"id": 1, "count": 2, "deathTime": 5})")));
    ProfileInfo::consumableInventory->emplace(
        2, ConsumableProfileData(Parse(R"({"id": 2, "count": 0, "deathTime": 5})")));
    // Checked before the broken entry is parsed, since that one logs errors on purpose.
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(ProfileInfo::HaveConsumable(1));
    EXPECT_FALSE(ProfileInfo::HaveConsumable(2));
    EXPECT_FALSE(ProfileInfo::HaveConsumable(3));

    // A missing count does not stop construction: it is read as 0, and both the missing key and
    // the consumable's id are logged as errors.
    ConsumableProfileData broken(Parse(R"({"id": 4, "deathTime": 5})"));
    EXPECT_EQ(broken.count, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'count'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Profile consumable parsing errors!!! consumable id = 4"));
}

// Create() gives no award when the item id or the price is missing altogether.
TEST_F(ProfileQueriesTest, OnlyKitAwardsWithAnItemAndAPriceAreQueued) {
    EXPECT_FALSE(ProfileInfo::AnyProKitAwardsAvailable());
    EXPECT_FALSE(BankKits::KitAwardData::Create(Parse(R"({"itemId": "kit.gold"})")));
    EXPECT_FALSE(BankKits::KitAwardData::Create(Parse(R"({"price": {"currency": "Gold", "value": 5}})")));
    // A price object without a currency is treated differently from no price: the award is still
    // created, but its Price is empty, so callers must check it before use.
    auto noCurrency =
        BankKits::KitAwardData::Create(Parse(R"({"itemId": "kit.silver", "price": {"value": 5}})"));
    ASSERT_TRUE(noCurrency);
    EXPECT_FALSE(noCurrency->Price);

    auto award = BankKits::KitAwardData::Create(
        Parse(R"({"itemId": "kit.gold", "price": {"currency": "gold", "value": 5}})"));
    ASSERT_TRUE(award);
    EXPECT_EQ(award->ID, "kit.gold");
    EXPECT_EQ(award->Price, Price::Gold(5));
    EXPECT_EQ(award->kitPrefs.ValueString("itemId"), "kit.gold");
    ProfileInfo::kitsAwards->push_back(*award);
    EXPECT_TRUE(ProfileInfo::AnyProKitAwardsAvailable());
}

// The rewarded-video callback is the last condition to be consulted, after the server's flag and
// the VIP status.
TEST_F(ProfileQueriesTest, TheDoubleRewardVideoIsNeverOfferedToAVipPlayer) {
    std::vector<std::string> asked;
    bool ready = true;
    // Captures two locals by reference, so the callback must not be called after this test body
    // ends.
    ProfileInfo::hasRewardedVideo = [&](const std::string& platform) {
        asked.push_back(platform);
        return ready;
    };
    EXPECT_FALSE(ProfileInfo::IsNeededToShowBtnGetDoubleRewardForAdsViewing())
        << "the server has not enabled it";
    ProfileInfo::mustToShowBtnGetDoubleRewardOnAfterBattleScreen = true;
    EXPECT_TRUE(ProfileInfo::IsNeededToShowBtnGetDoubleRewardForAdsViewing());
    ProfileInfo::isPlayerVIP = true;
    EXPECT_FALSE(ProfileInfo::IsNeededToShowBtnGetDoubleRewardForAdsViewing());
    ProfileInfo::isPlayerVIP = false;
    ready = false;
    EXPECT_FALSE(ProfileInfo::IsNeededToShowBtnGetDoubleRewardForAdsViewing());
    // Four queries have run by now, but only two reached the callback: the successful one and the
    // one with no video ready. The disabled and VIP cases returned before asking.
    EXPECT_EQ(asked, (std::vector<std::string>{"VantaAds", "VantaAds"}));
    // An unset callback counts as no video rather than being called, which for an empty
    // std::function would throw.
    ProfileInfo::hasRewardedVideo = nullptr;
    EXPECT_FALSE(ProfileInfo::IsNeededToShowBtnGetDoubleRewardForAdsViewing());
}

// The offer needs an owned vehicle, the enabling flag, a ready video and a module still on its way
// with no more than the threshold remaining. With 120 seconds left and a threshold of 120 it is
// offered; with 100 left and a threshold of 50 it is not yet.
TEST_F(ProfileQueriesTest, TheDeliveryVideoIsOfferedNearTheEndOfTheInstalledVehiclesDelivery) {
    struct Case {
        const char* name;
        bool enabled;
        bool owned;
        double secondsLeft;
        int32_t threshold;
        bool videoReady;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"within the threshold", true, true, 100, 120, true, true},
        {"at the threshold", true, true, 120, 120, true, true},
        {"above the threshold", true, true, 100, 50, true, false},
        {"not enabled", false, true, 100, 120, true, false},
        {"no video", true, true, 100, 120, false, false},
        {"delivered", true, true, -1, 120, true, false},
        {"vehicle not owned", true, false, 100, 120, true, false},
    };
    for (const Case& c : cases) {
        ProfileInfo::ResetForTests();
        ProfileInfo::currentVehicle = 5;
        // When the vehicle is not owned the fleet stays empty, and secondsLeft has no effect on
        // the case.
        if (c.owned) {
            VehicleUpgrades& owned = Own(5);
            owned.awaitedModule = ModuleType::Cannon;
            owned.moduleReadyTime = GameNow() + c.secondsLeft;
        }
        ProfileInfo::mustToShowBtnModuleDeliveryForAdsViewing = c.enabled;
        ProfileInfo::timeToShowBtnModuleDeliveryForAdsViewing = c.threshold;
        ProfileInfo::hasRewardedVideo = [&](const std::string&) { return c.videoReady; };
        EXPECT_EQ(ProfileInfo::IsNeededToShowBtnModuleDeliveryForAdsViewing(), c.offered) << c.name;
    }
}

// A reward that exists but is worth nothing, such as Price::Silver(0), is treated like a missing
// one, so no offer is made.
TEST_F(ProfileQueriesTest, TheLinkRewardNeedsAServiceAnUnlinkedPlayerAndAReward) {
    struct Case {
        const char* name;
        int32_t services;
        bool linked;
        std::optional<Price> reward;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"default reward", 1, false, Price::Gold(7), true},
        {"no service", 0, false, Price::Gold(7), false},
        {"linked", 2, true, Price::Gold(7), false},
        {"nothing to give", 1, false, Price::Silver(0), false},
        {"no reward", 1, false, std::nullopt, false},
    };
    // No reset is needed between cases, because each one overwrites all three inputs.
    for (const Case& c : cases) {
        ProfileInfo::availableSocialServicesCount = [&] { return c.services; };
        ProfileInfo::isSocialActivated = c.linked;
        GameData::socialActivationReward = c.reward;
        EXPECT_EQ(ProfileInfo::IsNeededToShowRewardForLinkSocial(), c.offered) << c.name;
    }
}

TEST_F(ProfileQueriesTest, DeviceGuidKeyNamesTheServerRegion) {
    // With no region callback set, the suffix is empty and only the prefix remains.
    EXPECT_EQ(ProfileInfo::DeviceGuidKey(), "GUID_");
    ProfileInfo::serverRegionName = [] { return std::string("Europe"); };
    EXPECT_EQ(ProfileInfo::DeviceGuidKey(), "GUID_Europe");
}

// A rental has expired once its death time is no later than the current time: an offset of 0.0 is
// dropped and 0.5 is kept. Both vehicles hold an expired and a live rental or only expired ones of
// a kind, so the sweep has to cover the whole fleet.
TEST_F(ProfileQueriesTest, ExpiredRentalsAreDroppedFromEveryVehicleSilently) {
    VehicleUpgrades& first = Own(5);
    VehicleUpgrades& second = Own(6);
    // Works for camouflages and decals alike by taking the element type from the map passed in.
    // The death time is set on the stored element through the returned iterator, not on a
    // temporary.
    auto rent = [](auto& rentals, int32_t id, double secondsLeft) {
        auto& rental =
            rentals.insert_or_assign(id, typename std::decay_t<decltype(rentals)>::mapped_type(id, 1))
                .first->second;
        rental.deathTime = GameNow() + secondsLeft;
    };
    rent(first.ownedCamouflages, 1, 0.0);
    rent(first.ownedCamouflages, 2, 0.5);
    rent(first.ownedDecals, 3, -10);
    rent(second.ownedDecals, 4, 3600);
    rent(second.ownedCamouflages, 5, -0.25);
    // Decorations are given by id alone, with no death time, so the sweep must leave this one in
    // place.
    first.SetDecorationsById({9});

    ProfileInfo::RemoveExpiredBodykits();
    auto ids = [](const auto& rentals) {
        std::vector<int32_t> result;
        for (const auto& [id, rental] : rentals)
            result.push_back(id);
        return result;
    };
    EXPECT_EQ(ids(first.ownedCamouflages), std::vector<int32_t>{2});
    EXPECT_TRUE(first.ownedDecals.empty());
    EXPECT_EQ(ids(second.ownedDecals), std::vector<int32_t>{4});
    EXPECT_TRUE(second.ownedCamouflages.empty());
    EXPECT_EQ(first.ownedDecorations->size(), 1u);
    // Decal 3 was removed, yet no DecalExpired event arrived: this bulk removal does not announce
    // what it drops, unlike RemoveExpiredDecalDirectly().
    EXPECT_TRUE(expiredDecals.empty());
}

// The caller passes a number of seconds, and the decal goes if its remaining time is no more than
// that. With 20 seconds left, a given 10 keeps it and a given 20 removes it. An unknown vehicle or
// decal returns false and changes nothing.
TEST_F(ProfileQueriesTest, ADecalIsDroppedDirectlyOnlyWhenItHasRunOutByTheCallersMeasure) {
    struct Case {
        const char* name;
        int32_t vehicle;
        int32_t decal;
        double secondsLeft;
        float given;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"more time left than given", 5, 3, 20, 10, false}, {"as much left as given", 5, 3, 20, 20, true},
        {"less left than given", 5, 3, 5, 10, true},        {"vehicle not owned", 6, 3, 5, 10, false},
        {"decal not rented", 5, 4, 5, 10, false},
    };
    for (const Case& c : cases) {
        ProfileInfo::ResetForTests();
        // The recorded events belong to the fixture, so resetting ProfileInfo does not clear them.
        expiredDecals.clear();
        VehicleUpgrades& owned = Own(5);
        PurchasedDecal decal(3, 1);
        // Set before the emplace, which stores a copy of the decal.
        decal.deathTime = GameNow() + c.secondsLeft;
        owned.ownedDecals.emplace(3, decal);

        EXPECT_EQ(ProfileInfo::RemoveExpiredDecalDirectly(c.vehicle, c.decal, c.given), c.removed) << c.name;
        EXPECT_EQ(owned.ownedDecals.contains(3), !c.removed) << c.name;
        // A removal must send exactly one event, for vehicle 5 and decal 3; a refused call must
        // send none.
        auto expected = c.removed ? std::vector<std::pair<int32_t, int32_t>>{{5, 3}}
                                  : std::vector<std::pair<int32_t, int32_t>>{};
        EXPECT_EQ(expiredDecals, expected) << c.name;
    }
}

}  // namespace
