/*
 * Tests how decoration entries are read, who owns a decoration, and which decoration discounts
 * count. The tests feed JSON text through the real constructors and loaders, then check the
 * results and the captured log. GameData and ProfileInfo are static state shared by all tests, so
 * the fixture resets both around each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/DecorationsData.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedDecoration.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using core::JsonNode;
using engine::LogType;
using Target = DecorationsData::DecorationsTarget;
using Type = DecorationsData::DecorationsType;
using Rarity = DecorationsData::DecorationsRarityType;

// A parse failure is reported but does not stop the test, because EXPECT_TRUE is not fatal and a
// value-returning function cannot use ASSERT_TRUE.
JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

class DecorationsDataTest : public ::testing::Test {
protected:
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so it is alive during both resets.
    engine::testing::LogCapture log;

    DecorationsDataTest() { Reset(); }
    ~DecorationsDataTest() override { Reset(); }
    // Runs before and after each test, so no catalogue, offer or vehicle leaks from one to the
    // next, even when an assertion ends a test early.
    static void Reset() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
    }

    // Turns the constructor's error flag into an empty optional, so a test cannot use a rejected
    // entry by mistake.
    static std::optional<DecorationsData> Read(const std::string& text) {
        JsonNode node = Parse(text);
        bool parseError = false;
        DecorationsData decoration(JsonView(node), parseError);
        if (parseError)
            return std::nullopt;
        return decoration;
    }

    // Makes the vehicle the player's installed one, owning the decorations.
    static void InstallOwning(int32_t vehicleId, std::initializer_list<int32_t> decorations) {
        // The profile's map and the installed vehicle share this one object, so both routes to the
        // vehicle see the same decorations. A second call with the same id replaces the earlier
        // set instead of adding to it.
        auto upgrades =
            std::make_shared<VehicleUpgrades>(vehicleId, 0, std::nullopt, ModuleType::None, 0, 0, 0);
        // The optional has to hold a map before the loop can insert through it; with an empty list
        // the vehicle has an empty set, not an absent one.
        upgrades->ownedDecorations.emplace();
        for (int32_t id : decorations)
            upgrades->ownedDecorations->insert_or_assign(id, PurchasedDecoration(id, false));
        ProfileInfo::vehicleUpgrades[vehicleId] = upgrades;
        ProfileInfo::SetInstalledUserVehicle(UserVehicle(vehicleId, upgrades));
    }
};

TEST_F(DecorationsDataTest, AnEntryReadsItsKindsByNameInAnyCaseOrByNumber) {
    struct Case {
        const char* entry;
        Target target;
        Type type;
        Rarity rarity;
        std::optional<int32_t> targetId;
    };
    // The cases cover names in mixed case, enum numbers, and the four forms of targetId: empty
    // text, digits in text, a plain number and null. Empty text and null both mean no particular
    // target.
    for (
        const Case& c : {
            Case{R"("target": "crew", "type": "FLAG", "rarity": "epic", "special": true, "targetId": "")",
                 Target::Crew, Type::Flag, Rarity::Epic, std::nullopt},
            Case{R"("target": 1, "type": 2, "rarity": 5, "special": false, "targetId": "17")", Target::Tank,
                 Type::Decal, Rarity::Legendary, 17},
            Case{
                R"("target": "Tank", "type": "Camouflage", "rarity": "Rare", "special": false, "targetId": 4)",
                Target::Tank, Type::Camouflage, Rarity::Rare, 4},
            Case{R"("target": "Tank", "type": "Flag", "rarity": "Usual", "special": false, "targetId": null)",
                 Target::Tank, Type::Flag, Rarity::Usual, std::nullopt},
        }) {
        // Each case holds only the inner keys; the braces and id 7 are added here, which is why
        // IdString gives "07" below.
        std::optional<DecorationsData> decoration = Read(std::string(R"({"id": 7, )") + c.entry + "}");
        ASSERT_TRUE(decoration) << c.entry;
        EXPECT_EQ(decoration->Target(), c.target) << c.entry;
        EXPECT_EQ(decoration->WorkShopType(), c.type) << c.entry;
        EXPECT_EQ(decoration->Rarity(), c.rarity) << c.entry;
        EXPECT_EQ(decoration->TargetId(), c.targetId) << c.entry;
        EXPECT_EQ(decoration->Type(), ShopItemType::Decoratoins);
        EXPECT_EQ(decoration->IdString(), "07");
    }
    EXPECT_FALSE(log.Contains(LogType::Error, ""));
}

TEST_F(DecorationsDataTest, AnEntryLackingARequiredKeyOrWithAnUnreadableOneIsRefusedAfterEveryRead) {
    EXPECT_FALSE(Read(R"({"id": 1, "target": "Tank", "type": "Flag", "rarity": "Usual", "targetId": ""})"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Dictionary parsing error. No value with key 'special'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Error while parsing DecorationData"));
    // Without clearing, messages from the first entry could satisfy the checks on the second.
    log.Clear();
    // Each missing key is named, not only the first.
    EXPECT_FALSE(Read(R"({"id": 1, "type": "Flag", "rarity": "Usual", "special": false})"));
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'target'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'targetId'"));
    // The three texts fail for different reasons: not a number, not whole, and above the int32
    // maximum of 2147483647.
    for (const char* targetId : {R"("x7")", R"("7.5")", R"("99999999999")"}) {
        EXPECT_FALSE(Read(std::string(R"({"id": 1, "target": "Tank", "type": "Flag", "rarity": "Usual", )") +
                          R"("special": false, "targetId": )" + targetId + "}"))
            << targetId;
    }
    // An enum name outside the table refuses the entry; it does not fall back to None.
    EXPECT_FALSE(Read(R"({"id": 1, "target": "Boat", "type": "Flag", "rarity": "Usual", "special": false,
                          "targetId": ""})"));
}

TEST_F(DecorationsDataTest, OwnershipIsThatOfTheNamedVehicleOrCrewAndFalseForOneNotOwned) {
    // The three entries share id 4 and differ only in target, so any difference in the answers
    // comes from the target.
    std::optional<DecorationsData> forShips = Read(
        R"({"id": 4, "target": "Tank", "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""})");
    std::optional<DecorationsData> forCrews = Read(
        R"({"id": 4, "target": "Crew", "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""})");
    std::optional<DecorationsData> forNone = Read(
        R"({"id": 4, "target": "None", "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""})");
    ASSERT_TRUE(forShips && forCrews && forNone);
    EXPECT_FALSE(forShips->IsOwnedByCurrentTargetId(2));
    EXPECT_FALSE(forCrews->IsOwnedByCurrentTargetId(2)) << "no crews at all";
    InstallOwning(2, {4});
    EXPECT_TRUE(forShips->IsOwnedByCurrentTargetId(2));
    EXPECT_FALSE(forShips->IsOwnedByCurrentTargetId(3));
    // Vehicle 2 does own decoration 4 by now, but target None selects no map to search.
    EXPECT_FALSE(forNone->IsOwnedByCurrentTargetId(2));
    EXPECT_FALSE(forCrews->IsOwnedByCurrentTargetId(2)) << "vehicle 2 is no crew";
}

TEST_F(DecorationsDataTest, DecorationDiscountsCountOnlyWhatTheInstalledVehicleDoesNotOwn) {
    for (int32_t id : {4, 5}) {
        std::optional<DecorationsData> decoration = Read(
            R"({"id": )" + std::to_string(id) +
            R"(, "target": "Tank", "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""})");
        ASSERT_TRUE(decoration);
        // Only 4 and 5 enter the catalogue; the offer for 7 below has no decoration behind it.
        GameData::decorationInfos->insert_or_assign(id, std::move(*decoration));
    }
    // The end time 4000000000 is in the year 2096, which keeps the offers running on a present-day
    // clock.
    JsonNode options = Parse(R"({"DiscountOfferItems": {"DecorationOffers": [
        {"id": 4, "discount": 40, "endTime": 4000000000}, {"id": 5, "discount": 10, "endTime": 4000000000},
        {"id": 7, "discount": 90, "endTime": 4000000000}]}})");
    GameData::LoadDecorationOffersInfos(JsonView(options));
    EXPECT_TRUE(GameData::IsDecorationSaleGoing());
    // The 90 percent offer for the uncatalogued id 7 is ignored, so 40 is the highest.
    EXPECT_EQ(GameData::MaxDecorationDiscount(), 40);
    EXPECT_FALSE(GameData::IsSaleGoing()) << "decoration sales do not count for the hangar's sale";
    // The offers are not loaded again: owning 4 removes its 40 percent at the next query and
    // leaves the 10 of decoration 5.
    InstallOwning(2, {4});
    EXPECT_EQ(GameData::MaxDecorationDiscount(), 10);
    InstallOwning(2, {4, 5});
    EXPECT_FALSE(GameData::IsDecorationSaleGoing());
    EXPECT_EQ(GameData::MaxDecorationDiscount(), 0);
}

}  // namespace
