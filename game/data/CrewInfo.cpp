/*
 * Turns a crew's JSON record into level-indexed tables of gains and upgrade prices, then answers
 * lookups on them. The constructor fills both tables, and each lookup first checks that the table
 * exists, that the level lies within it and that its slot is filled. A level from outside, such as
 * one from a battle record, therefore yields no value instead of an overrun. The consumable gains
 * multiply a value of the crew by a factor of its level.
 */
#include "game/data/CrewInfo.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/EnumText.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"

using core::JsonNode;
using Parameter = VehicleInfo::VehicleParameter;

namespace {

// A table of count + 1 slots, for levels counted from 1; a level outside it is refused.
template <class Slot>
bool Fits(const std::vector<std::optional<Slot>>& table, int32_t level) {
    // Level 0 passes, though list entries normally leave its slot empty, so callers must also test
    // the slot itself. A list of 5 entries makes 6 slots and accepts levels 0 to 5.
    return level >= 0 && static_cast<std::size_t>(level) < table.size();
}

CrewInfo::CrewType ReadCrewType(const JsonPrefs& prefs) {
    auto type = core::ParseEnumText<CrewInfo::CrewType>(prefs.ValueString("type"), true);
    // Text may parse to a number that no enumerator has, hence the name check. Such a value
    // becomes Light, as does text that does not parse.
    return type && !engine::FindEnumName(*type).empty() ? *type : CrewInfo::CrewType::Light;
}

}  // namespace

CrewInfo::CrewInfoGains::CrewInfoGains(float armor, float damage, float speed, float rof,
                                       float consumableEffect, float consumableItem)
    : parametersGains{{Parameter::Armor, armor},
                      {Parameter::Damage, damage},
                      {Parameter::Speed, speed},
                      {Parameter::RoF, rof}},
      ConsumableEffectParametersGain(consumableEffect),
      ConsumableItemParametersGain(consumableItem) {}

CrewInfo::CrewInfo(const JsonPrefs& prefs) : EntityData(prefs) {
    crewName = prefs.ValueString("name");
    crewType = ReadCrewType(prefs);
    baseParams = {{Parameter::Armor, prefs.ValueFloat("baseArmorGain")},
                  {Parameter::Damage, prefs.ValueFloat("baseDamageGain")},
                  {Parameter::Speed, prefs.ValueFloat("baseSpeedGain")},
                  {Parameter::RoF, prefs.ValueFloat("baseRofGain")}};
    ParseGains(prefs);
    ParseUpgradesPrices(prefs);
    upgradePriceRatio = prefs.ValueFloat("upgradePriceRatio");
}

void CrewInfo::ParseGains(const JsonPrefs& prefs) {
    if (!prefs.Contains("gains"))
        return;
    const JsonNode& list = prefs.ValueObjectList("gains");
    // The size comes from the number of entries, not from their highest level. With three entries
    // the slots are 0 to 3, so an entry for level 9 is refused.
    gains.emplace(list.size() + 1);
    for (const JsonNode& element : list) {
        int32_t level = 0;
        float armor = 0, damage = 0, speed = 0, rof = 0, effect = 0, item = 0;
        // `&=` does not short-circuit, so every key is tried and each missing one gets its own
        // report before the entry is dropped.
        bool read = CollectionExtensions::Extract(element, "level", level, true);
        read &= CollectionExtensions::Extract(element, "armorGain", armor, true);
        read &= CollectionExtensions::Extract(element, "damageGain", damage, true);
        read &= CollectionExtensions::Extract(element, "speedGain", speed, true);
        read &= CollectionExtensions::Extract(element, "rofGain", rof, true);
        read &= CollectionExtensions::Extract(element, "consumableEffectParametersGain", effect, true);
        read &= CollectionExtensions::Extract(element, "consumableItemParametersGain", item, true);
        // Only a complete entry within the table is stored. If two entries name the same level,
        // the later one replaces the earlier.
        if (!read || !Fits(*gains, level)) {
            engine::Debug::LogError("Error while parsing 'gains' data in CrewInfo");
            continue;
        }
        (*gains)[level].emplace(armor, damage, speed, rof, effect, item);
    }
}

void CrewInfo::ParseUpgradesPrices(const JsonPrefs& prefs) {
    if (!prefs.Contains("upgradesPrices"))
        return;
    // Stands in for a missing price object, so that the currency and value reads fail in the usual
    // way instead of dereferencing null.
    static const JsonNode emptyPrice = JsonNode::object();
    const JsonNode& list = prefs.ValueObjectList("upgradesPrices");
    upgradesPrices.emplace(list.size() + 1);
    for (const JsonNode& element : list) {
        int32_t level = 0;
        core::JsonDictRef price;
        UpgradesPrices entry;
        bool read = CollectionExtensions::Extract(element, "level", level, true);
        read &= CollectionExtensions::Extract(element, "price", price, true);
        const JsonNode& priceObject = price.node ? *price.node : emptyPrice;
        read &= CollectionExtensions::Extract(priceObject, "currency", entry.PriceCurrency, true);
        read &= CollectionExtensions::Extract(priceObject, "value", entry.Value, true);
        if (!read || !Fits(*upgradesPrices, level)) {
            engine::Debug::LogError("Error while parsing 'upgradesPrices' data in CrewInfo");
            continue;
        }
        (*upgradesPrices)[level] = entry;
    }
}

bool CrewInfo::IsPurchased() const {
    // The owned crews are absent until they are loaded, and until then no crew counts as
    // purchased.
    return ProfileInfo::crewUpgrades && ProfileInfo::crewUpgrades->contains(id);
}

std::string CrewInfo::HangarShopItemSprite() const {
    // The id is padded to two digits, so crew 7 gives "crew_07".
    return isComingSoon ? std::string(SPRITE_NAME_COMING_SOON) : core::Format("crew_{0:D2}", id);
}

std::string CrewInfo::PrefabName() const {
    return core::Format("{0:D2}_{1}", id, GameData::InterfaceShortName());
}

std::string CrewInfo::PrefabNameHangar() const {
    return PrefabName() + "_" + PREFAB_SUFFIX_HANGAR;
}

std::string CrewInfo::PrefabNameBattle() const {
    return PrefabName() + "_" + PREFAB_SUFFIX_BATTLE;
}

int32_t CrewInfo::CurrentCrewUpgradesMaxLevel() const {
    // Slot 0 is not counted. The result is the number of entries in the list, including any that
    // were refused.
    return gains ? static_cast<int32_t>(gains->size()) - 1 : 0;
}

std::optional<ProfileInfo::Price> CrewInfo::GetPriceForNextUpgrade(int32_t level) const {
    if (!upgradesPrices || !Fits(*upgradesPrices, level) || !(*upgradesPrices)[level])
        return std::nullopt;
    const UpgradesPrices& entry = *(*upgradesPrices)[level];
    // With a ratio of 1.5 and a value of 101 this is 151.5, which becomes 151. A record without a
    // ratio leaves it at 0 and makes the upgrade free.
    float amount = upgradePriceRatio * static_cast<float>(entry.Value);
    return ProfileInfo::Price(core::TruncateToInt32(amount), entry.PriceCurrency);
}

// The pointer refers into `gains`, so it is valid only while the table is unchanged and the crew
// exists.
const CrewInfo::CrewInfoGains* CrewInfo::LevelGains(int32_t level) const {
    if (!gains || !Fits(*gains, level) || !(*gains)[level])
        return nullptr;
    return &*(*gains)[level];
}

bool CrewInfo::ContainsItemGain(VehicleEffect::ParameterType type) const {
    // Item gains are keyed by power parameter, so the type is converted first. Attack, for
    // example, finds the Damage entry.
    return itemParameters.contains(VehicleEffect::ConvertToPowerParameterType(type));
}

std::optional<float> CrewInfo::GetEffectGain(VehicleEffect::ParameterType type, int32_t crewLevel) const {
    auto gain = effectParameters.find(type);
    const CrewInfoGains* level = LevelGains(crewLevel);
    if (gain == effectParameters.end() || level == nullptr)
        return std::nullopt;
    // A crew value of 0.5 at a level whose factor is 2 gives 1.0.
    return gain->second * level->ConsumableEffectParametersGain;
}

std::optional<float> CrewInfo::GetItemGain(VehicleEffect::ParameterType type, int32_t crewLevel) const {
    auto gain = itemParameters.find(VehicleEffect::ConvertToPowerParameterType(type));
    const CrewInfoGains* level = LevelGains(crewLevel);
    if (gain == itemParameters.end() || level == nullptr)
        return std::nullopt;
    // A crew value of 0.25 at a level whose item factor is 3 gives 0.75.
    return gain->second * level->ConsumableItemParametersGain;
}
