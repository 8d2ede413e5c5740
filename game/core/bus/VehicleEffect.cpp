/*
 * Builds timed changes to vehicle parameters, applies them to plain numbers, takes them back and
 * describes them as text. An effect gets its id and icon name when it is constructed. A plain call
 * of GetAffectedValue then applies it and an inverted call undoes it, on the same object, because
 * a value that cannot be computed back is remembered there. For a bot in a room, a replaced value
 * also goes through the room properties. New ids come from one shared counter, which Init
 * restarts.
 */
#include "game/core/bus/VehicleEffect.h"

#include <cmath>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/rooms/RoomClient.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/Hook.h"

namespace {

constexpr const char* STORED_PREFIX = "stored_";

struct EffectIds {
    int currentId = 0;
};

}  // namespace

core::Hook<std::string(int consumableId)> VehicleEffect::consumableIconLookup{
    "VehicleEffect::consumableIconLookup"};
core::Hook<std::optional<std::string>(const std::string& key)> VehicleEffect::localizedText{
    "VehicleEffect::localizedText"};

// In the initialisers the names mean the parameters, not the members, so endTime does not depend
// on the order of the members: a start of 100 and a duration of 10 end at 110.
VehicleEffect::VehicleEffect(int id, ParameterType type, ModifierType modType, float modValue, float duration,
                             double startTime, BonusItem::BonusType source, IECellIcons::IEIcon icon,
                             int consumableId)
    : duration(duration),
      source(source),
      icon(icon),
      modifierValue(modValue),
      modType(modType),
      type(type),
      consumableId(consumableId),
      id(id < 1 ? GetNewId() : id),
      startTime(startTime),
      endTime(startTime + duration) {
    // Without a lookup iconName stays empty, and IconName falls back to the name of the icon's
    // enum value.
    if (consumableIconLookup)
        iconName = consumableIconLookup(consumableId);
}

// Increments before returning, so a new id is never 0 after Init, which the constructor would read
// as a request for another one. Ids passed in explicitly do not move the counter.
int VehicleEffect::GetNewId() {
    return ++engine::Live<EffectIds>().currentId;
}

// Effects that outlive this call keep their old ids, which new effects can then receive again.
void VehicleEffect::Init() {
    engine::Live<EffectIds>().currentId = 0;
}

std::string VehicleEffect::IconName() const {
    return iconName.empty() ? std::string(engine::FindEnumName(icon)) : iconName;
}

// Consumables are told apart by their own id, other effects by their parameter: consumable 3 gives
// 1003, an Attack effect from another source gives 3. The offset keeps the two ranges apart, as
// parameter values end at 10.
int VehicleEffect::UI_Id() const {
    return source == BonusItem::BonusType::Consumable ? consumableId + 1000 : static_cast<int>(type);
}

std::string VehicleEffect::ToString() const {
    return core::Format(
        "Effect: id:{0}, type:{1}, modT={2}, modVal={3}, dur={4}, endTime={5}, Source={6}, ConsumableId={7}",
        id, engine::EnumName(type), engine::EnumName(modType), modifierValue, duration, endTime,
        engine::EnumName(source), consumableId);
}

// Applying and undoing must alternate for a Fixed modifier or a Product of 0: a second apply would
// save the already changed value over the one to restore.
float VehicleEffect::GetAffectedValue(float value, bool inverted, bool vehicleIsBot,
                                      const std::string& propertyKey) {
    switch (modType) {
        case ModifierType::Sum:
            return inverted ? value - modifierValue : value + modifierValue;
        case ModifierType::Product:
            // A product of 0 cannot be divided out again: the value it cleared comes back instead.
            if (modifierValue == 0) {
                if (!inverted)
                    storedValue = value;
                return inverted ? storedValue : 0.0F;
            }
            return inverted ? value / modifierValue : value * modifierValue;
        case ModifierType::Fixed:
            break;
        // A modifier type outside the enum gives modifierValue in both directions and saves
        // nothing to go back to.
        default:
            return modifierValue;
    }
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // The null test must stand before InRoom. An empty key would make the properties of different
    // parameters share the bare prefix.
    const bool shared = vehicleIsBot && !propertyKey.empty() && client != nullptr && client->InRoom();
    const std::string storedKey = STORED_PREFIX + propertyKey;
    if (!inverted) {
        // Saved here even when the room gets a copy, since the undo falls back on it.
        storedValue = value;
        if (shared) {
            engine::rooms::StringTable stored;
            stored.Set(storedKey, engine::rooms::Value(value));
            client->SetRoomProperties(stored);
        }
        return modifierValue;
    }
    if (shared) {
        // The room's copy goes before storedValue, because the effect object that undoes the
        // change may not be the one that applied it. A missing property or one of another type
        // leads to the local value.
        const engine::rooms::Value* kept = client->CurrentRoom()->CustomProperties().Find(storedKey);
        if (kept != nullptr && kept->IsFloat())
            return kept->AsFloat();
    }
    return storedValue;
}

// The two enums number the same parameters differently (RoF is 4 here and 5 in ParameterType), so
// a cast would pick the wrong one. Count, Magazine and ReloadTime end in the error.
VehicleEffect::ParameterType VehicleEffect::ConvertToParameterType(PowerParameterType type) {
    switch (type) {
        case PowerParameterType::None:
            return ParameterType::None;
        case PowerParameterType::Armor:
            return ParameterType::Armor;
        case PowerParameterType::Damage:
            return ParameterType::Attack;
        case PowerParameterType::RoF:
            return ParameterType::RoF;
        case PowerParameterType::Speed:
            return ParameterType::Speed;
        case PowerParameterType::RocketDamage:
            return ParameterType::RocketAttack;
        case PowerParameterType::FlareRoF:
            return ParameterType::FlareRoF;
        default:
            break;
    }
    engine::Debug::LogError(
        core::Format("Cannot convert {0} to any VehicleEffect.ParameterType", engine::EnumName(type)));
    return ParameterType::None;
}

// Must stay the mirror of ConvertToParameterType. MaxArmor, Regeneration, TakenDamageRatio and
// Shield end in the error, while None converts silently.
VehicleEffect::PowerParameterType VehicleEffect::ConvertToPowerParameterType(ParameterType type) {
    switch (type) {
        case ParameterType::None:
            return PowerParameterType::None;
        case ParameterType::Armor:
            return PowerParameterType::Armor;
        case ParameterType::Attack:
            return PowerParameterType::Damage;
        case ParameterType::RoF:
            return PowerParameterType::RoF;
        case ParameterType::Speed:
            return PowerParameterType::Speed;
        case ParameterType::RocketAttack:
            return PowerParameterType::RocketDamage;
        case ParameterType::FlareRoF:
            return PowerParameterType::FlareRoF;
        default:
            break;
    }
    engine::Debug::LogError(
        core::Format("Cannot convert {0} to any VehicleEffect.PowerParameterType", engine::EnumName(type)));
    return PowerParameterType::None;
}

std::string VehicleEffect::BonusString() const {
    const std::string key = GetBonusLocKey(type);
    // The enum name stands in both when the parameter has no key and when the key has no text.
    std::optional<std::string> text = key.empty() ? std::nullopt : localizedText(key);
    std::string sign;
    int value = 0;
    std::string postfix;
    GetValueForBonusString(type, modifierValue, sign, value, postfix);
    return core::Format("{0}: {1}{2}{3}", text ? *text : std::string(engine::EnumName(type)), sign, value,
                        postfix);
}

std::string VehicleEffect::GetBonusLocKey(ParameterType type) {
    switch (type) {
        case ParameterType::Armor:
            return "BaseArmor";
        case ParameterType::Attack:
            return "BaseAttack";
        case ParameterType::Speed:
            return "BaseSpeed";
        case ParameterType::RoF:
            return "BaseROF";
        case ParameterType::TakenDamageRatio:
            return "lblGivenDemage";
        default:
            return {};
    }
}

void VehicleEffect::GetValueForBonusString(ParameterType type, float modValue, std::string& sign, int& value,
                                           std::string& postfix) {
    postfix.assign(1, '%');
    sign.clear();
    value = 0;
    switch (type) {
        case ParameterType::Armor:
            // Armor's modifier is itself the share, so 0.3 gives +30, while the other parameters
            // count from 1. Exactly 1 is a full refill and prints as 100 without a sign.
            if (modValue != 1)
                sign = GetSignString(modValue);
            // The sign stands in front already; a signed value would print it twice.
            value = core::TruncateToInt32(std::abs(modValue) * 100);
            break;
        case ParameterType::Attack: {
            const float v = modValue - 1;
            sign = GetSignString(v);
            value = core::TruncateToInt32(std::abs(v) * 100);
            break;
        }
        case ParameterType::Speed:
        case ParameterType::RoF:
        case ParameterType::TakenDamageRatio: {
            const float v = modValue - 1;
            sign = GetSignString(v);
            // Rounds where Attack truncates: 0.8F - 1 lies just short of -0.2, and truncation
            // would print 19 instead of 20. Ties go to the even number, so 1.125 gives 12.
            value = core::TruncateToInt32(core::RoundHalfToEven(std::abs(v) * 100));
            break;
        }
        // Other parameters keep the values set at the top and print as an unsigned 0%.
        default:
            break;
    }
}
