/*
 * Reads a hangar consumable from its JSON record and answers questions about it: price, stock,
 * kind and display texts. The constructor reads the plain fields first, then the price, the
 * effects and, if enabled, the battle item. Prices, stock and VIP status are not stored but looked
 * up in GameData and ProfileInfo on each call, so the answers follow the player's current state.
 * The kind is derived from the internal name, and the bonus text depends on it.
 */
#include "game/data/ConsumableInfo.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"

using core::JsonDictRef;
using core::JsonListRef;
using core::JsonNode;

namespace {

// std::tolower is undefined for negative values other than EOF, and a plain char may be negative,
// hence the cast to unsigned char.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// One effect of the record: "parameter", "modifier", "value" and "duration"; id, start and end stay 0.
VehicleEffect EffectFromDictionary(const JsonNode& dictionary, int32_t consumableId) {
    auto parameter =
        CollectionExtensions::ExtractOrDefault(dictionary, "parameter", VehicleEffect::ParameterType::None);
    auto modifier =
        CollectionExtensions::ExtractOrDefault(dictionary, "modifier", VehicleEffect::ModifierType::Sum);
    float value = CollectionExtensions::ExtractOrDefault(dictionary, "value", 0.0F);
    float duration = CollectionExtensions::ExtractOrDefault(dictionary, "duration", 10.0F);
    // A given id keeps the effect counter untouched; the record's effects carry none.
    VehicleEffect effect(1, parameter, modifier, value, duration, 0, BonusItem::BonusType::Consumable,
                         IECellIcons::IEIcon::None, consumableId);
    effect.SetId(0);
    return effect;
}

}  // namespace

// A missing required key never aborts the read: the field keeps its default and the record stays
// usable. The id is read first because the error message and the effects use it.
ConsumableInfo::ConsumableInfo(const JsonNode& initDict) {
    using CE = CollectionExtensions;
    bool read = CE::Extract(initDict, "id", id, true);
    // With &= the right side is evaluated even after a failure, so every missing key is reported.
    // Joining the calls with && would stop at the first one.
    read &= CE::Extract(initDict, "position", position, true);
    read &= CE::Extract(initDict, "target", target, true);
    read &= CE::Extract(initDict, "availabilityLevel", availabilityLevel, true);
    read &= CE::Extract(initDict, "isHidden", isHidden, true);
    read &= CE::Extract(initDict, "isVip", isVip, true);
    read &= CE::Extract(initDict, "isSuperWeapon", isSuperWeapon, true);
    read &= CE::Extract(initDict, "name", name, true);
    read &= CE::Extract(initDict, "countToBuy", countToBuy, true);
    read &= CE::Extract(initDict, "maxInBattle", maxInBattle, true);
    read &= CE::Extract(initDict, "firstDelay", firstDelay, true);
    read &= CE::Extract(initDict, "reloadTime", reloadTime, true);
    read &= CE::Extract(initDict, "duration", duration, true);
    read &= CE::Extract(initDict, "lifetime", lifetime, true);
    read &= CE::Extract(initDict, "icon", icon, true);
    if (!read)
        engine::Debug::LogError(core::Format("Hangar consumable parsing errors!!! consumable id = {0}", id));

    isTutorial = CE::ExtractOrDefault(initDict, "isTutorial", false);
    LocalizationSplitString(CE::ExtractOrDefault(initDict, "localizationKey", std::string()), localizationKey,
                            localizationKeyAdditionalSymbols);
    // The price and the item are required too, but their failures are not counted in the summary
    // error above.
    JsonDictRef priceObject;
    CE::Extract(initDict, "price", priceObject, true);
    price = SimplePrice::FromDictionary(priceObject.node);
    JsonListRef effectList;
    // LoadEffects copies id and duration into the effects, so it must come after those two have
    // been read.
    if (CE::Extract(initDict, "effects", effectList, false) && effectList.node != nullptr)
        LoadEffects(*effectList.node);
    prefabName = CE::ExtractOrDefault(initDict, "prefabName", std::string());
    targetType = CE::ExtractOrDefault(initDict, "target", ConsumableTargetType::None);
    JsonDictRef item;
    // An item that is absent or not enabled is skipped whole, which leaves the power and flight
    // fields at their defaults.
    if (CE::Extract(initDict, "item", item, true) && item.node != nullptr &&
        CE::ExtractOrDefault(*item.node, "enabled", false)) {
        LoadItem(*item.node);
    }
}

void ConsumableInfo::LoadEffects(const JsonNode& list) {
    // The list exists from here on even if it has no elements, so an empty "effects" array differs
    // from a missing key, which leaves nullopt.
    effects.emplace();
    for (const JsonNode& element : list) {
        VehicleEffect effect = EffectFromDictionary(element, id);
        // The consumable's duration wins over the one in the effect's record: 12 for the
        // consumable and 30 in the effect gives 12.
        effect.SetDuration(duration);
        effects->push_back(std::move(effect));
    }
}

void ConsumableInfo::LoadItem(const JsonNode& item) {
    using CE = CollectionExtensions;
    // Each field is passed as its own fallback, so a key missing from the item keeps the default
    // set in the class.
    radius = CE::ExtractOrDefault(item, "radius", radius);
    range = CE::ExtractOrDefault(item, "range", range);
    activationTime = CE::ExtractOrDefault(item, "activationTime", activationTime);
    activationRadius = CE::ExtractOrDefault(item, "activationRadius", activationRadius);
    powerContext = CE::ExtractOrDefault(item, "context", powerContext);
    powerModifier = CE::ExtractOrDefault(item, "modifier", powerModifier);
    // The item uses its own set of parameter names, which is converted to the effects' set. For
    // example, "Damage" becomes Attack.
    powerParameter = VehicleEffect::ConvertToParameterType(
        CE::ExtractOrDefault(item, "parameter", VehicleEffect::PowerParameterType::None));
    powerValue = CE::ExtractOrDefault(item, "value", powerValue);
    interceptionProbability = CE::ExtractOrDefault(item, "interceptionProbability", interceptionProbability);
    flightDistance = CE::ExtractOrDefault(item, "flightDistance", flightDistance);
    flightSpeed = CE::ExtractOrDefault(item, "flightSpeed", flightSpeed);
    captureTime = CE::ExtractOrDefault(item, "captureTime", captureTime);
}

// The multiplier changes only the amount, never the currency: 150 gold with a multiplier of 2 is
// 300 gold.
ProfileInfo::Price ConsumableInfo::Price() const {
    if (GameData::isPriceMultiplierEnabled)
        return {price.value * ProfileInfo::CurrentPriceMultiplier(), price.currency};
    return price.ToPrice();
}

std::string ConsumableInfo::IconWithFrame() const {
    return icon + GameData::CONSUMABLES_SPRITE_FRAMED_VERSION_SUFFIX;
}

int32_t ConsumableInfo::Count() const {
    // The ownership check must come first, because at() throws for an id that is not in the
    // inventory.
    return ProfileInfo::HaveConsumable(id) ? ProfileInfo::consumableInventory->at(id).count : 0;
}

bool ConsumableInfo::IsAlive() const {
    // Besides ruling out an empty stock, this guarantees that the entry exists for the at() call
    // below.
    if (Count() < 1)
        return false;
    return ProfileInfo::consumableInventory->at(id).deathTime - GameData::CurrentTimeStamp() > 0;
}

::SuperWeaponType ConsumableInfo::SuperWeaponType() const {
    if (prefabName == ATGW_PREFAB_NAME)
        return ::SuperWeaponType::ATGW;
    if (prefabName == AGS_PREFAB_NAME)
        return ::SuperWeaponType::AGS;
    if (prefabName == MACHINEGUN_PREFAB_NAME)
        return ::SuperWeaponType::MachineGun;
    return ::SuperWeaponType::None;
}

// The table is searched from top to bottom and the first word contained in the name wins, so its
// order is part of the rule. "attack_rocket" is Rocket because that row comes before Attack.
// Moving a row can change the kind of existing consumables.
ConsumableType ConsumableInfo::Type() const {
    static constexpr std::pair<std::string_view, ConsumableType> kinds[] = {
        {"rocket", ConsumableType::Rocket},
        {"attack", ConsumableType::Attack},
        {"extinguisher", ConsumableType::Extinguisher},
        {"health", ConsumableType::Health},
        {"landmine", ConsumableType::Landmine},
        {"reload", ConsumableType::Reload},
        {"shield", ConsumableType::Shield},
        {"speed", ConsumableType::Speed},
        {"flare", ConsumableType::Flare},
        {"drone", ConsumableType::Drone},
    };
    const std::string lower = Lower(name);
    for (const auto& [word, kind] : kinds) {
        if (lower.find(word) != std::string::npos)
            return kind;
    }
    return ConsumableType::None;
}

bool ConsumableInfo::IsHealthKit() const {
    // The first two tests guard front(), which must not be called on a missing or empty list.
    return effects && effects->size() == 1 && effects->front().Type() == VehicleEffect::ParameterType::Armor;
}

bool ConsumableInfo::IsAttacking() const {
    ConsumableType kind = Type();
    return kind == ConsumableType::Rocket || kind == ConsumableType::Attack || kind == ConsumableType::Reload;
}

bool ConsumableInfo::IsHelping() const {
    ConsumableType kind = Type();
    return kind == ConsumableType::Health || kind == ConsumableType::Extinguisher ||
           kind == ConsumableType::Speed;
}

bool ConsumableInfo::IsDefending() const {
    ConsumableType kind = Type();
    return kind == ConsumableType::Shield || kind == ConsumableType::Landmine;
}

bool ConsumableInfo::IsEnabledByVipStatus() const {
    // Consumables that are not VIP are enabled for everyone; only VIP ones depend on the player's
    // status.
    return ProfileInfo::IsPlayerVIP() || !isVip;
}

namespace {

std::string TextOr(const std::string& key, const std::string& fallback) {
    return VehicleEffect::localizedText(key).value_or(fallback);
}

// Rounds to the nearest whole percent, so 0.6 gives "60%" although a float can't hold 0.6 exactly.
std::string Percent(float value) {
    return std::to_string(std::llround(static_cast<double>(value) * 100)) + "%";
}

}  // namespace

// The effects give one line each, and the joined lines are passed to the localiser as the
// parameter of the name's text. A consumable without effects passes an empty string.
std::string ConsumableInfo::LocalizedDescription(bool includeModifier) const {
    std::string lines;
    for (const VehicleEffect& effect : effects.value_or(std::vector<VehicleEffect>())) {
        if (!lines.empty())
            lines += "\n";
        if (includeModifier)
            lines += effect.BonusString();
        else {
            const std::string key = VehicleEffect::GetBonusLocKey(effect.Type());
            lines += key.empty() ? std::string() : TextOr(key, key);
        }
    }
    // A record without a display key uses one built from its id, such as "ConsumableName_5".
    const std::string key =
        localizationKey.empty() ? "ConsumableName_" + std::to_string(id) : localizationKey;
    const std::optional<std::string> text = localizedText(key, lines);
    if (!text)
        return localizationKey.empty() ? name : localizationKeyAdditionalSymbols;
    return *text + localizationKeyAdditionalSymbols;
}

// The order of the checks matters: drones and flares are handled before the item's power is looked
// at. A drone without an Attack effect is not finished here and goes on to the switch.
std::string ConsumableInfo::LocalizedBonus() const {
    const std::vector<VehicleEffect> all = effects.value_or(std::vector<VehicleEffect>());
    if (Type() == ConsumableType::Drone)
        for (const VehicleEffect& effect : all)
            if (effect.Type() == VehicleEffect::ParameterType::Attack) {
                const std::string key = VehicleEffect::GetBonusLocKey(effect.Type());
                // The amount is cut, not rounded as in Percent, and its sign is dropped: -0.256
                // shows as 25%, where Percent would give 26% for 0.256.
                return core::Format("{0}: {1}{2}{3}", TextOr(key, key), std::string(),
                                    core::TruncateToInt32(std::abs(effect.ModValue()) * 100),
                                    std::string("%"));
            }
    if (Type() == ConsumableType::Flare)
        return TextOr("lblEfficiency", "lblEfficiency") + ": " + Percent(interceptionProbability);
    switch (powerParameter) {
        case VehicleEffect::ParameterType::Attack:
            return TextOr("BaseAttack", "BaseAttack") + ": " + Percent(powerValue);
        case VehicleEffect::ParameterType::Armor:
            // The minus sign is fixed text, so a positive power of 2.5 reads "-250%".
            return TextOr("BaseArmor", "BaseArmor") + ": -" + Percent(powerValue);
        // With no power from the item, the effects describe the bonus, one line each.
        case VehicleEffect::ParameterType::None: {
            std::string joined;
            for (const VehicleEffect& effect : all)
                joined += (joined.empty() ? "" : "\n") + effect.BonusString();
            return joined;
        }
        default:
            return {};
    }
}

// The pointer refers to an object that GameData owns, so it is valid only while that catalogue
// entry exists. It is null when the catalogue has not been loaded or lacks the id, and callers
// must check it.
const ConsumableInfo* ConsumableInfo::GetInfo(int32_t consumableId) {
    if (!GameData::consumableInfos)
        return nullptr;
    auto found = GameData::consumableInfos->find(consumableId);
    if (found == GameData::consumableInfos->end())
        return nullptr;
    // The cast also gives null if the entry is of a type other than ConsumableInfo.
    return dynamic_cast<const ConsumableInfo*>(found->second.get());
}

bool ConsumableInfo::IsVip(int32_t consumableId) {
    const ConsumableInfo* info = GetInfo(consumableId);
    return info && info->isVip;
}

void ConsumableInfo::LocalizationSplitString(const std::string& inputString, std::string& _localizationKey,
                                             std::string& _localizationKeyAdditionalSymbols) {
    const std::size_t split = inputString.find(SPLIT_SYMBOL);
    // Without the separator the whole text is the key. The symbols are cleared so that no earlier
    // value remains.
    if (split == std::string::npos) {
        _localizationKey = inputString;
        _localizationKeyAdditionalSymbols.clear();
        return;
    }
    _localizationKey = inputString.substr(0, split);
    // If the separator is the last character, split + 1 equals the length, which substr accepts
    // and answers with an empty string.
    _localizationKeyAdditionalSymbols = inputString.substr(split + 1);
}
