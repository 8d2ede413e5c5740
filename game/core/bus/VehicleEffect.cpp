#include "game/core/bus/VehicleEffect.h"

#include "engine/base/ClientState.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/Hook.h"

namespace {

struct EffectIds {
    int currentId = 0;
};

const bool stateRegistered = engine::RegisterClientState<EffectIds>();

}  // namespace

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

int VehicleEffect::GetNewId() {
    return ++engine::Live<EffectIds>().currentId;
}

void VehicleEffect::Init() {
    engine::Live<EffectIds>().currentId = 0;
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
