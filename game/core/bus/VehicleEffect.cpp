#include "game/core/bus/VehicleEffect.h"

#include "game/core/text/StringFormat.h"
#include "game/core/tools/Hook.h"

core::Hook<std::string(int consumableId)> VehicleEffect::consumableIconLookup{
    "VehicleEffect::consumableIconLookup"};

VehicleEffect::VehicleEffect(int id, ParameterType type, ModifierType modType, float modValue, float duration,
                             double startTime, BonusItem::BonusType source, IECell::IEIcon icon,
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
    if (consumableIconLookup)
        iconName = consumableIconLookup(consumableId);
}

std::string VehicleEffect::IconName() const {
    return iconName.empty() ? std::string(engine::FindEnumName(icon)) : iconName;
}

int VehicleEffect::UI_Id() const {
    return source == BonusItem::BonusType::Consumable ? consumableId + 1000 : static_cast<int>(type);
}

std::string VehicleEffect::ToString() const {
    return core::Format(
        "Effect: id:{0}, type:{1}, modT={2}, modVal={3}, dur={4}, endTime={5}, Source={6}, ConsumableId={7}",
        id, engine::EnumName(type), engine::EnumName(modType), modifierValue, duration, endTime,
        engine::EnumName(source), consumableId);
}
