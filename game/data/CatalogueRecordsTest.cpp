/*
 * Checks how catalogue records (modules, body kits, consumables, kits, products, offers and level
 * awards) turn JSON into fields, prices and display texts. A typical test builds a record from
 * inline JSON, sets the static state of GameData and ProfileInfo that it needs, and compares the
 * results. The fixture resets that static state around each test and captures the log, because
 * several records report bad input only by logging an error. Consumable tests start from one
 * complete record and change single keys, so a failure points at the key that was changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/GameOffer.h"
#include "game/data/HalvoProduct.h"
#include "game/data/JsonView.h"
#include "game/data/LevelUpBonus.h"
#include "game/data/ModuleData.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using core::JsonNode;
using engine::LogType;
using Price = ProfileInfo::Price;

// A parse failure is recorded with the parser's error text, but the node is still returned. The
// fatal ASSERT macros need a function returning void, so a helper that returns a value has to use
// EXPECT.
JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// A consumable with every required key; the extra members replace or add keys.
JsonNode Consumable(const std::string& extra = "{}") {
    JsonNode record = Parse(R"({"id": 5, "position": 1, "target": "Enemy", "availabilityLevel": 2,
        "isHidden": false, "isVip": false, "isSuperWeapon": false, "name": "rocket_salvo", "countToBuy": 3,
        "maxInBattle": 2, "firstDelay": 8, "reloadTime": 30, "duration": 12, "lifetime": 604800,
        "icon": "cons_rocket", "price": {"currency": "Gold", "value": 150}, "item": {"enabled": false}})");
    const JsonNode changes = Parse(extra);
    for (const auto& member : changes.items()) {
        // A null in the extra JSON removes the key instead of storing null, which is how tests
        // express a missing key: {"item": null} yields a record without "item". Any other value
        // replaces the default whole, so an "item" object given here is not merged with the
        // default one.
        if (member.value().is_null())
            record.erase(member.key());
        else
            record[member.key()] = member.value();
    }
    return record;
}

// The records read static members of GameData and ProfileInfo, so whatever one test sets would be
// seen by the next. Resetting before and after keeps the tests independent of their order and
// leaves nothing behind for other suites in the same program.
class CatalogueRecordsTest : public ::testing::Test {
protected:
    engine::testing::LogCapture log;

    CatalogueRecordsTest() { Reset(); }
    ~CatalogueRecordsTest() override { Reset(); }
    static void Reset() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
    }
    // Price multipliers on, with the player in the band of the multiplier.
    static void MultiplyPricesBy(int32_t multiplier) {
        // All three settings are needed together: the switch, a list holding the multiplier, and
        // the player's group pointing into it. The list is created anew, so the single entry added
        // to it has index 0, the group chosen at the end.
        GameData::isPriceMultiplierEnabled = true;
        GameData::priceMultipliers.live().emplace();
        GameData::priceMultipliers->emplace_back(Parse(R"({"multiplier": )" + std::to_string(multiplier) +
                                                       R"(, "minExperience": 0, "maxExperience": 10})"));
        ProfileInfo::currentGroupOfPriceMultiplier = 0;
    }
};

// Prices are numbered from 1, and a number outside the list costs 0 instead of failing. Price 1 is
// 999 * 0.5 = 499.5, cut to 499, and price 2 is 2500 * 0.5 = 1250. With no upgrades in the
// profile, the next upgrade is the first one.
TEST_F(CatalogueRecordsTest, ModulePricesAreTheBasePriceTimesTheRatioCutToWholeSilver) {
    ModuleData module(JsonPrefs(R"({"id": 1, "type": "engine", "primaryParameter": "speed",
        "priceRatio": 0.5, "prices": [999, 2500]})"));
    EXPECT_EQ(module.type, ModuleType::Engine);
    EXPECT_EQ(module.primaryParameter, VehicleInfo::VehicleParameter::Speed);
    EXPECT_EQ(module.secondaryParameter, VehicleInfo::VehicleParameter::None);
    // The double space in the message is real: "secondaryParameter" is absent from the record, so
    // the text that fails to parse is empty. The field still ends up as None.
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Can't parse value  to enum of type VehicleInfo.VehicleParameter"));
    EXPECT_EQ(module.Type(), ShopItemType::Module);
    EXPECT_EQ(module.GetPrice(1), Price::Silver(499));
    EXPECT_EQ(module.GetPriceVal(2), 1250);
    EXPECT_EQ(module.GetPriceVal(0), 0);
    EXPECT_EQ(module.GetPriceVal(3), 0);
    EXPECT_EQ(module.GetPriceForNextUpgrade(), Price::Silver(499));
    // The written form differs from the one read: enums become numbers and the ratio becomes a
    // string with two decimals, so this JSON is not the constructor's input again.
    EXPECT_EQ(
        core::WriteJson(module.ToDictionary()),
        R"({"type":4,"primaryParameter":3,"secondaryParameter":0,"priceRatio":"0.50","prices":[999.0,2500.0]})");
}

// Two digits are a minimum width and not a limit: 7 is padded to "07", while 105 keeps all three
// digits.
TEST_F(CatalogueRecordsTest, ABodyKitsIconIsItsIdInTwoDigitsOrMore) {
    for (auto [id, text] : std::vector<std::pair<int, std::string>>{{7, "07"}, {12, "12"}, {105, "105"}})
        EXPECT_EQ(PatternData(JsonPrefs(R"({"id": )" + std::to_string(id) + "}")).IdString(), text);
}

TEST_F(CatalogueRecordsTest, BodyKitBonusesListThePositiveGainsInParameterOrder) {
    struct Case {
        const char* gains;
        const char* text;
    };
    // The first case gives the rocket gain before the armour gain, yet armour is listed first, so
    // the order of keys in the JSON has no effect. Percentages are cut, 0.125 giving 12, and a
    // negative gain yields no line. The gain of 1e30 is far beyond 32 bits and must stop at
    // 2147483647 instead of overflowing.
    for (Case c : {
             Case{R"({"rocketDamageGain": 0.05, "armorGain": 0.1})", "+10% ForArmorGain\n+5% ForDamageGain"},
             Case{R"({"speedGain": 0.125})", "+12% ForSpeedGain"},
             Case{R"({"rofGain": 0.15, "ircmRofGain": 0.02, "damageGain": -0.1})",
                  "+15% ForROFGain\n+2% ForROFGain"},
             Case{R"({})", ""},
             Case{R"({"armorGain": 1e30})", "+2147483647% ForArmorGain"},
         }) {
        EXPECT_EQ(DecalData(JsonPrefs(c.gains)).GetBonusesText(), c.text) << c.gains;
    }
    // The cases above expect the bare text keys, so this lookup may only be installed after them.
    GameData::getText = [](std::string_view key) {
        return std::string(key == "ForArmorGain" ? "Armour" : "?");
    };
    EXPECT_EQ(PatternData(JsonPrefs(R"({"armorGain": 0.2})")).GetBonusesText(), "+20% Armour");
}

// The price list is indexed by vehicle group, and there are two ways to address it: GetPrice
// counts from 1, GetPriceForGroup from 0. A position outside the list gives nullopt, which differs
// from a price of zero.
TEST_F(CatalogueRecordsTest, ABodyKitCostsThePriceOfTheCurrentVehiclesGroup) {
    PatternData camo(JsonPrefs(R"({"id": 3, "lifetime": 24, "pricesToGroups": [
        {"currency": "Silver", "value": 100}, {"currency": "Silver", "value": 200}, {"currency": "Gold", "value": 30}]})"));
    // No vehicle is selected yet, and that case gives a zero gold price, not nullopt.
    EXPECT_EQ(camo.Price(), Price::Gold(0));
    EXPECT_EQ(camo.GetPrice(3), Price::Gold(30));
    EXPECT_EQ(camo.GetPrice(4), std::nullopt);
    EXPECT_EQ(camo.GetPriceForGroup(-1), std::nullopt);
    // The record's lifetime is in hours: 24 * 3600 = 86400 seconds.
    EXPECT_FLOAT_EQ(camo.LifetimeInSecondsFloat(), 86400);

    // Vehicle 8 is in group 3 and so gets the third price, 30 gold. Vehicle 9 is in group 5, for
    // which the three-entry list has no price.
    GameData::vehicleInfos->emplace(8, VehicleInfo(JsonPrefs(R"({"id": 8, "tankGroup": 3})")));
    GameData::vehicleInfos->emplace(9, VehicleInfo(JsonPrefs(R"({"id": 9, "tankGroup": 5})")));
    ProfileInfo::currentVehicle = 8;
    EXPECT_EQ(camo.Price(), Price::Gold(30));
    // The far-off end time keeps the discount running while the test executes. Half of 30 gold is
    // 15, and half of the first group's 100 silver is 50, so the discount applies to whichever
    // group is asked for.
    camo.SetDiscount(Halvo::DiscountInfo(JsonPrefs(R"({"discount": 50, "endTime": 4000000000})")));
    EXPECT_EQ(camo.DiscountedPrice(), Price::Gold(15));
    EXPECT_EQ(camo.GetDiscountedPriceForGroup(0), Price::Silver(50));
    ProfileInfo::currentVehicle = 9;
    EXPECT_EQ(camo.Price(), std::nullopt);
}

// Progress needs a selected vehicle whose upgrades hold this decal. Until both are set up, it is 0
// and the remaining time is an empty string.
TEST_F(CatalogueRecordsTest, ARentalsProgressIsTheShareOfItsLifetimeLeft) {
    GameData::vehicleInfos->emplace(8, VehicleInfo(JsonPrefs(R"({"id": 8})")));
    DecalData decal(JsonPrefs(R"({"id": 4, "lifetime": 2})"));
    EXPECT_FLOAT_EQ(decal.Progress(), 0);
    EXPECT_EQ(decal.RemainingLifetimeString(), "");

    auto upgrades = std::make_shared<VehicleUpgrades>(8, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    PurchasedDecal rental(4, 2);
    // The lifetime of 2 hours is 7200 seconds, and 3600 of them remain, hence 0.5.
    rental.deathTime = GameData::CurrentTimeStamp() + 3600;
    upgrades->ownedDecals.emplace(4, rental);
    ProfileInfo::vehicleUpgrades[8] = upgrades;
    ProfileInfo::currentVehicle = 8;
    // The clock is read once for deathTime and again inside Progress, so the share may come out
    // slightly under 0.5. The tolerance of 0.001 allows about 7 seconds between the two reads.
    EXPECT_NEAR(decal.Progress(), 0.5F, 0.001F);
    // The pattern has the same id as the rented decal but stays at 0, because only the decals were
    // given a rental. Ids of the two kinds must not be mixed up.
    EXPECT_FLOAT_EQ(PatternData(JsonPrefs(R"({"id": 4, "lifetime": 2})")).Progress(), 0);
}

// The holiday checks compare fixed ids, so a neighbouring id such as 12 must not match.
TEST_F(CatalogueRecordsTest, OnlyDecalElevenMarksVictoryDayInThisTitle) {
    EXPECT_TRUE(DecalData(JsonPrefs(R"({"id": 11})")).IsForVictoryDay());
    EXPECT_FALSE(DecalData(JsonPrefs(R"({"id": 12})")).IsForVictoryDay());
    EXPECT_FALSE(PatternData(JsonPrefs(R"({"id": 16})")).IsForHalloween());
}

TEST_F(CatalogueRecordsTest, AConsumablesKindIsTheFirstKindWordOfItsName) {
    struct Case {
        const char* name;
        ConsumableType type;
    };
    // Where a name holds two kind words, the order of the table in ConsumableInfo::Type decides,
    // not their position in the name. Both "rocket_attack" and "attack_rocket" are therefore
    // Rocket. Letter case is ignored, and a word may sit anywhere in the name.
    for (Case c :
         {Case{"rocket_attack", ConsumableType::Rocket}, Case{"attack_rocket", ConsumableType::Rocket},
          Case{"Health_Speed", ConsumableType::Health}, Case{"attackReload", ConsumableType::Attack},
          Case{"naval_LANDMINE", ConsumableType::Landmine}, Case{"scout_drone", ConsumableType::Drone},
          Case{"", ConsumableType::None}, Case{"anchor", ConsumableType::None}}) {
        ConsumableInfo info(Consumable(std::string(R"({"name": ")") + c.name + "\"}"));
        EXPECT_EQ(info.Type(), c.type) << c.name;
    }
    // A record without a name logs an error while it is read, but the object is still usable and
    // has no kind.
    ConsumableInfo nameless(Consumable(R"({"name": null})"));
    EXPECT_EQ(nameless.Type(), ConsumableType::None);
}

TEST_F(CatalogueRecordsTest, ASuperWeaponsKindIsItsExactTemplateName) {
    struct Case {
        const char* prefab;
        SuperWeaponType type;
    };
    // Unlike the kind word of a name, the template name must match whole and in the same letter
    // case, so "missile" is not a super weapon.
    for (Case c : {Case{"Missile", SuperWeaponType::ATGW}, Case{"missile", SuperWeaponType::None},
                   Case{"GrenadeLauncher", SuperWeaponType::AGS},
                   Case{"MachineGun", SuperWeaponType::MachineGun}, Case{"", SuperWeaponType::None}}) {
        ConsumableInfo info(Consumable(std::string(R"({"prefabName": ")") + c.prefab + "\"}"));
        EXPECT_EQ(info.SuperWeaponType(), c.type) << c.prefab;
    }
}

TEST_F(CatalogueRecordsTest, TheDisplayKeySplitsAtItsFirstAmpersand) {
    struct Case {
        const char* input;
        const char* key;
        const char* symbols;
    };
    // Only the first ampersand separates. In "lblRepair& x2&" the second one stays in the symbols,
    // and an ampersand at either end leaves that side empty.
    for (Case c : {Case{"ConsumableName_5", "ConsumableName_5", ""}, Case{"lblRepair&", "lblRepair", ""},
                   Case{"lblRepair& x2&", "lblRepair", " x2&"}, Case{"&+", "", "+"}, Case{"", "", ""}}) {
        // Both outputs start with leftover text, which proves that the split overwrites them even
        // when the result is empty.
        std::string key = "old";
        std::string symbols = "old";
        ConsumableInfo::LocalizationSplitString(c.input, key, symbols);
        EXPECT_EQ(key, c.key) << c.input;
        EXPECT_EQ(symbols, c.symbols) << c.input;
    }
}

// The interface's texts stand in for the localiser: "%%0" takes the parameter.
class LocalisedConsumableTest : public CatalogueRecordsTest {
protected:
    LocalisedConsumableTest() {
        // The callbacks capture this fixture and read its texts on each call, so they must not
        // outlive it. The destructor puts the previous ones back for that reason.
        VehicleEffect::localizedText = [this](const std::string& key) -> std::optional<std::string> {
            const auto found = texts.find(key);
            return found == texts.end() ? std::nullopt : std::optional(found->second);
        };
        ConsumableInfo::localizedText = [this](const std::string& key,
                                               const std::string& parameter) -> std::optional<std::string> {
            auto found = texts.find(key);
            if (found == texts.end())
                return std::nullopt;
            std::string text = found->second;
            if (const std::size_t at = text.find("%%0"); at != std::string::npos)
                text.replace(at, 3, parameter);
            return text;
        };
    }
    ~LocalisedConsumableTest() override {
        VehicleEffect::localizedText = keptEffectText;
        ConsumableInfo::localizedText = keptText;
    }
    std::map<std::string, std::string> texts{{"BaseAttack", "Attack"},
                                             {"BaseArmor", "Armour"},
                                             {"lblEfficiency", "Efficiency"},
                                             {"ConsumableName_5", "Salvo (%%0)"}};
    // The previous callbacks are saved by member initialisers, which run before the constructor's
    // body replaces them. Saving them in the body after the assignments would keep the
    // replacements instead.
    decltype(VehicleEffect::localizedText.Get()) keptEffectText = VehicleEffect::localizedText.Get();
    decltype(ConsumableInfo::localizedText.Get()) keptText = ConsumableInfo::localizedText.Get();
};

TEST_F(LocalisedConsumableTest, TheBonusLineFollowsTheKindThenThePowerThenTheEffects) {
    struct Case {
        const char* extra;
        const char* bonus;
    };
    // The branches are tried in the order of the test's name. A drone shows its Attack effect
    // without sign, 0.256 cut to 25. A flare shows its interception probability. Other kinds show
    // the item's power, 1.5 as 150% and armour with a minus sign. The booster's item is disabled,
    // so its effect line is used: a product of 1.25 is +25%.
    for (
        const Case& c : {
            Case{R"({"name": "scout_drone", "effects": [{"parameter": "Attack", "modifier": "Fixed",
                     "value": -0.256, "duration": 0}]})",
                 "Attack: 25%"},
            Case{R"({"name": "heat_flare", "item": {"enabled": true, "interceptionProbability": 0.6}})",
                 "Efficiency: 60%"},
            Case{R"({"item": {"enabled": true, "parameter": "Damage", "value": 1.5}})", "Attack: 150%"},
            Case{
                R"({"name": "naval_landmine", "item": {"enabled": true, "parameter": "Armor", "value": 2.5}})",
                "Armour: -250%"},
            Case{R"({"name": "attack_booster", "effects": [{"parameter": "Attack", "modifier": "Product",
                     "value": 1.25, "duration": 10}]})",
                 "Attack: +25%"},
        }) {
        EXPECT_EQ(ConsumableInfo(Consumable(c.extra)).LocalizedBonus(), c.bonus) << c.extra;
    }
}

// Without a display key the text is looked up under "ConsumableName_" plus the id, here "Salvo
// (%%0)", and the effect lines fill the placeholder. With the flag off, only the bonus name goes
// in, without its amount.
TEST_F(LocalisedConsumableTest, TheNameTakesTheEffectLinesOrFallsBackToTheInternalName) {
    const ConsumableInfo booster(Consumable(R"({"effects": [{"parameter": "Attack", "modifier": "Product",
        "value": 1.25, "duration": 10}]})"));
    EXPECT_EQ(booster.LocalizedDescription(true), "Salvo (Attack: +25%)");
    EXPECT_EQ(booster.LocalizedDescription(false), "Salvo (Attack)");
    EXPECT_EQ(ConsumableInfo(Consumable(R"({"id": 6})")).LocalizedDescription(true), "rocket_salvo")
        << "no display key and no ConsumableName_6";
    // This record has no effects, so the placeholder becomes empty and leaves "Salvo ()". The part
    // behind the ampersand is then appended.
    EXPECT_EQ(ConsumableInfo(Consumable(R"({"localizationKey": "ConsumableName_5& x2"})"))
                  .LocalizedDescription(true),
              "Salvo () x2");
}

// One key fills both target and targetType, so the two agree for a complete record.
TEST_F(CatalogueRecordsTest, AConsumableReadsItsRequiredKeysReportingEachMissingOne) {
    ConsumableInfo complete(Consumable());
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    EXPECT_EQ(complete.target, ConsumableTargetType::Enemy);
    EXPECT_EQ(complete.targetType, ConsumableTargetType::Enemy);
    EXPECT_EQ(complete.Price(), Price::Gold(150));
    EXPECT_EQ(complete.GetIcon(true), "cons_rocket_square");
    EXPECT_FALSE(complete.effects.has_value());

    // Two keys are removed and one has the wrong type. The failed number stays at 0, while
    // countToBuy, a key beside it, is still read: one bad key does not stop the others.
    ConsumableInfo broken(Consumable(R"({"icon": null, "maxInBattle": "two", "item": null})"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Hangar consumable parsing errors!!! consumable id = 5"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Dictionary parsing error. No value with key 'item'"));
    EXPECT_EQ(broken.maxInBattle, 0);
    EXPECT_EQ(broken.countToBuy, 3);

    // The log is cleared so that the count covers the next record only. A missing "item" logs its
    // own message but not the summary with the consumable id, hence exactly one error.
    log.Clear();
    ConsumableInfo withoutItem(Consumable(R"({"item": null})"));
    EXPECT_EQ(log.Errors(), 1);
}

// With "enabled" false, the numbers in the item are ignored and the fields keep their defaults.
// For several of them that is -1, which sets "not given" apart from a real 0.
TEST_F(CatalogueRecordsTest, TheBattleItemIsReadOnlyWhileItIsEnabled) {
    ConsumableInfo disabled(Consumable(R"({"item": {"enabled": false, "radius": 5, "flightSpeed": 60}})"));
    EXPECT_FLOAT_EQ(disabled.radius, 0);
    EXPECT_FLOAT_EQ(disabled.interceptionProbability, -1);
    EXPECT_FLOAT_EQ(disabled.flightDistance, -1);
    EXPECT_FLOAT_EQ(disabled.flightSpeed, -1);
    EXPECT_FLOAT_EQ(disabled.captureTime, -1);
    EXPECT_EQ(disabled.powerModifier, VehicleEffect::ModifierType::Sum);

    // The enum texts are matched without regard to case, as "product" shows, and "Damage" in the
    // item becomes the Attack parameter of effects. The flight distance is not given and so stays
    // -1 although the item is enabled.
    ConsumableInfo enabled(Consumable(R"({"item": {"enabled": true, "radius": 5, "flightSpeed": 60,
        "context": "Target", "modifier": "product", "parameter": "Damage", "value": 2.5}})"));
    EXPECT_FLOAT_EQ(enabled.radius, 5);
    EXPECT_FLOAT_EQ(enabled.flightSpeed, 60);
    EXPECT_FLOAT_EQ(enabled.flightDistance, -1);
    EXPECT_EQ(enabled.powerContext, DamageCalcContext::Target);
    EXPECT_EQ(enabled.powerModifier, VehicleEffect::ModifierType::Product);
    EXPECT_EQ(enabled.powerParameter, VehicleEffect::ParameterType::Attack);
    EXPECT_FLOAT_EQ(enabled.powerValue, 2.5F);

    // Magazine is a known power parameter with no counterpart among the effect parameters, so the
    // conversion logs an error and yields None.
    ConsumableInfo magazine(Consumable(R"({"item": {"enabled": true, "parameter": "Magazine"}})"));
    EXPECT_EQ(magazine.powerParameter, VehicleEffect::ParameterType::None);
    EXPECT_TRUE(log.Contains(LogType::Error, "Cannot convert Magazine to any VehicleEffect.ParameterType"));
}

// The effect's own 30 seconds are replaced by the consumable's 12. A single Armor effect is also
// what makes a consumable a health kit.
TEST_F(CatalogueRecordsTest, EffectsLastAsLongAsTheirConsumable) {
    VehicleEffect::Init();
    ConsumableInfo info(Consumable(R"({"duration": 12, "effects": [
        {"parameter": "Armor", "modifier": "Product", "value": 0.3, "duration": 30}]})"));
    ASSERT_TRUE(info.effects.has_value());
    ASSERT_EQ(info.effects->size(), 1u);
    const VehicleEffect& effect = info.effects->front();
    EXPECT_FLOAT_EQ(effect.Duration(), 12);
    EXPECT_EQ(effect.Type(), VehicleEffect::ParameterType::Armor);
    EXPECT_EQ(effect.Source(), BonusItem::BonusType::Consumable);
    EXPECT_EQ(effect.ConsumableId(), 5);
    EXPECT_EQ(effect.Id(), 0);
    EXPECT_TRUE(info.IsHealthKit());
    // The effect has id 0 and the counter still hands out 1, so reading catalogue records uses up
    // no effect ids.
    EXPECT_EQ(VehicleEffect::GetNewId(), 1);
}

// The multiplier is applied when Price is called, not when the record is read. Objects built
// before it was switched on therefore change from 150 to 300 and from 700 to 1400.
TEST_F(CatalogueRecordsTest, ConsumableAndKitPricesFollowThePriceMultiplier) {
    ConsumableInfo consumable(Consumable());
    ConsumableKitInfo kit(JsonPrefs(R"({"id": 2, "position": 1, "price": {"currency": "Silver", "value": 700},
        "icon": "kit", "localizationKey": "Kit"})"));
    EXPECT_EQ(consumable.Price(), Price::Gold(150));
    EXPECT_EQ(kit.Price(), Price::Silver(700));
    MultiplyPricesBy(2);
    EXPECT_EQ(consumable.Price(), Price::Gold(300));
    EXPECT_EQ(kit.Price(), Price::Silver(1400));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The catalogue entry and the owned stock are separate maps joined by the id. An id missing from
// the catalogue gives a null pointer and counts as not VIP. The VIP piece is disabled here because
// the profile was reset and the player has no VIP status.
TEST_F(CatalogueRecordsTest, OwnedPiecesCountOnlyWhileTheyLive) {
    GameData::consumableInfos.live().emplace();
    GameData::consumableInfos->emplace(5, std::make_unique<ConsumableInfo>(Consumable(R"({"isVip": true})")));
    const ConsumableInfo* info = ConsumableInfo::GetInfo(5);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ConsumableInfo::GetInfo(6), nullptr);
    EXPECT_TRUE(ConsumableInfo::IsVip(5));
    EXPECT_FALSE(ConsumableInfo::IsVip(6));
    EXPECT_FALSE(info->IsEnabledByVipStatus());

    const double now = GameData::CurrentTimeStamp();
    struct Case {
        int32_t count;
        double deathTime;
        bool alive;
    };
    // A piece is alive only with a count of at least 1 and a death time in the future. Count does
    // not look at the death time, so the last case still counts 2 pieces that are no longer alive.
    for (Case c : {Case{0, now + 3600, false}, Case{2, now + 3600, true}, Case{2, now - 1, false}}) {
        // The inventory is emptied for each case, because emplace would leave an existing entry
        // with key 5 unchanged.
        ProfileInfo::consumableInventory->clear();
        ProfileInfo::consumableInventory->emplace(
            5, ConsumableProfileData(Parse(R"({"id": 5, "count": )" + std::to_string(c.count) +
                                           R"(, "deathTime": )" +
                                           std::to_string(static_cast<int64_t>(c.deathTime)) + "}")));
        EXPECT_EQ(info->Count(), c.count);
        EXPECT_EQ(info->IsAlive(), c.alive) << c.count << " " << c.deathTime - now;
    }
}

// Icon and display key are missing, which logs an error but does not discard the kit. Without an
// "items" key the list is nullopt, so callers have to test it before use.
TEST_F(CatalogueRecordsTest, AKitLackingAKeyIsKeptWithAnError) {
    ConsumableKitInfo kit(
        JsonPrefs(R"({"id": 2, "position": 1, "price": {"currency": "Gold", "value": 60}})"));
    EXPECT_TRUE(log.Contains(LogType::Error, "ConsumableKitInfo parsing errors!!!"));
    EXPECT_EQ(kit.Type(), ShopItemType::ConsumableKit);
    EXPECT_FALSE(kit.items.has_value());

    // The items are read even though the other keys are missing here.
    ConsumableKitInfo withItems(
        JsonPrefs(R"({"items": [{"type": "money", "money": {"currency": "Gold", "value": 5}}]})"));
    ASSERT_TRUE(withItems.items.has_value());
    EXPECT_EQ(withItems.items->front().Price(), Price::Gold(5));
}

TEST_F(CatalogueRecordsTest, AProductTypeIsAMemberNameInAnyCase) {
    struct Case {
        const char* product;
        HalvoProduct::ProductType type;
    };
    // Unknown words, numbers and a missing type all fall back to Silver. A number is not taken as
    // an enumerator's value, as the case with 3 shows.
    for (Case c : {Case{R"({"type": "gold"})", HalvoProduct::ProductType::Gold},
                   Case{R"({"type": "VIP"})", HalvoProduct::ProductType::Vip},
                   Case{R"({"type": "platinum"})", HalvoProduct::ProductType::Silver},
                   Case{R"({"type": 3})", HalvoProduct::ProductType::Silver},
                   Case{R"({})", HalvoProduct::ProductType::Silver}}) {
        EXPECT_EQ(HalvoProduct(JsonPrefs(c.product)).Type, c.type) << c.product;
    }
    HalvoProduct product(JsonPrefs(R"({"id": "gold.small", "price": {"currency": "Gold", "value": 100},
        "costForPlayer": 0.99, "isActive": true, "bonusPrice": {"value": 5}})"));
    EXPECT_EQ(product.Price, Price::Gold(100));
    // The bonus price has a value but no currency, and such a partial price gives nullopt.
    EXPECT_EQ(product.BonusPrice, std::nullopt);
    EXPECT_DOUBLE_EQ(product.CostForPlayer, 0.99);
    EXPECT_TRUE(product.IsActive);
}

// The id comes from the first argument, so it is set even when there is no object to read. The
// default award also depends on the input: zero gold without an object, but zero silver when an
// object is present and lacks a price.
TEST_F(CatalogueRecordsTest, AGameOfferWithoutAnObjectKeepsItsDefaults) {
    auto empty = Halvo::Offers::GameOffer::fromDictionary("sibling", nullptr);
    EXPECT_EQ(empty.id, "sibling");
    EXPECT_EQ(empty.award, Price::Gold(0));
    JsonNode withoutPrice = Parse(R"({"enabled": true, "url": "https://store.example/sibling"})");
    auto offer = Halvo::Offers::GameOffer::fromDictionary("sibling", &withoutPrice);
    EXPECT_TRUE(offer.enabled);
    EXPECT_EQ(offer.award, Price::Silver(0));
}

// Missing awards leave the whole bonus at its defaults. Even the level, which the JSON does give
// as 4, stays 0, so a half-read bonus can't be mistaken for a real one.
TEST_F(CatalogueRecordsTest, ALevelAwardWithoutItsAwardsIsEmpty) {
    LevelUpBonus bonus(Parse(R"({"level": 4})"));
    EXPECT_EQ(bonus.level, 0);
    EXPECT_TRUE(bonus.entities.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "LevelUpBonus parsing errors!!!"));
}

}  // namespace
