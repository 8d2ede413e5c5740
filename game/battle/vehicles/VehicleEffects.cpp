/*
 * Starts, records, times out and reverts the temporary and instant changes to a vehicle's
 * parameters. The owner stamps an effect and announces it to all; taking it in goes through
 * FixateEffect, which settles it against the effects already running, and EffectItself, which
 * records it if it must be undone later. ApplyToVehicle then changes the parameter, and the owner
 * publishes the result as a room or player property. Ending runs the other way: ids are gathered
 * in effectsToCancel and announced, and the delivery of that event removes the record and reverts
 * the value. Because delivery can change the effects map at once, loops over the map collect first
 * and announce afterwards.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/rooms/RoomClient.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleEffects.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/data/GameData.h"

namespace {

using Parameter = VehicleEffect::ParameterType;

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

// Seconds on the room service's clock; 0 without a link.
double RoomTime() {
    const engine::rooms::RoomClient* client = Client();
    // While disconnected the time reads 0, so a recorded effect with a positive end time does not
    // run out until the link is back.
    return client && client->IsConnected() ? client->ServiceTime() : 0.0;
}

// Must match the parameters that ApplyToVehicle truncates to whole numbers, since it decides
// whether the property is sent as an integer or a float.
bool IsIntParameter(Parameter type) {
    return type == Parameter::Armor || type == Parameter::MaxArmor || type == Parameter::Attack ||
           type == Parameter::Regeneration || type == Parameter::Shield;
}

}  // namespace

// The vehicle's property key of the parameter; empty for parameters that are not shared.
std::string VehicleEffects::EffectPropertyKey(VehicleEffect::ParameterType type) const {
    switch (type) {
        case Parameter::Armor:
            return vehicle.KeyForHealth();
        case Parameter::MaxArmor:
            return vehicle.KeyForMaxArmor();
        case Parameter::Attack:
            return vehicle.KeyForAttack();
        case Parameter::Speed:
            return vehicle.KeyForSpeed();
        case Parameter::RoF:
            return vehicle.KeyForRoF();
        case Parameter::Regeneration:
            return vehicle.KeyForRegen();
        case Parameter::TakenDamageRatio:
            return vehicle.KeyForDamageRatio();
        case Parameter::Shield:
            return vehicle.KeyForShield();
        default:
            // FlareRoF lands here, for one. PublishEffectValue takes the empty key as a sign to
            // send nothing.
            return {};
    }
}

void VehicleEffects::ApplyEffect(const VehicleEffect& effect) {
    // A call on a copy of someone else's vehicle is ignored; such copies get the effect from the
    // owner's announcement.
    if (!vehicle.IsMine())
        return;
    // The caller's id and start time are replaced by a new id and the room's clock, so the end is
    // measured on the service's time and not on a local one.
    auto started = std::make_shared<VehicleEffect>(VehicleEffect::GetNewId(), effect.Type(), effect.ModType(),
                                                   effect.ModValue(), effect.Duration(), RoomTime(),
                                                   effect.Source(), effect.Icon(), effect.ConsumableId());
    EventInfo_IE apply(vehicle.PlayerId(), started);
    Dispatcher::Send<EventId::TankEffectApply>(apply, Dispatcher::EventTargetType::ToAll);
}

// Effects with the same UI_Id form a group, and a parameter type belongs to one group at a time.
// If group 7 holds Speed and Attack and a Speed effect of group 9 arrives, all of group 7 is
// cancelled, Attack included. Returns true only when the effect opens a new group and is one that
// must be undone later.
bool VehicleEffects::FixateEffect(const VehicleEffect& effect) {
    const int group = effect.UI_Id();
    bool groupRecorded = false;
    bool typeInGroup = false;
    // Gathered first and cancelled after the loop, because cancelling erases entries from the map
    // being walked.
    std::vector<int> rivalGroups;
    for (const auto& [id, recorded] : effects) {
        if (recorded.UI_Id() == group) {
            groupRecorded = true;
            typeInGroup = typeInGroup || recorded.Type() == effect.Type();
        } else if (recorded.Type() == effect.Type() &&
                   std::find(rivalGroups.begin(), rivalGroups.end(), recorded.UI_Id()) == rivalGroups.end()) {
            rivalGroups.push_back(recorded.UI_Id());
        }
    }
    // Rivals go before the new effect starts, so that it works on a value free of their change.
    for (int rival : rivalGroups) {
        CancelAllEffectsForUI_ID(rival);
        if (vehicle.IsMain())
            VehicleLinks::removeEffectCell(rival);
    }
    if (!groupRecorded) {
        EffectItself(effect, false);
        return effect.MustBeReturned();
    }
    // A repeat prolongs the whole group instead of stacking: if Speed ends at 20 and another Speed
    // of the group ends at 35, the group now ends at 35 and the speed is not raised again.
    for (auto& [id, recorded] : effects)
        if (recorded.UI_Id() == group)
            recorded.SetEndTime(effect.EndTime());
    // A further parameter of a known group, such as Attack joining Speed, still has to be applied
    // and recorded.
    if (!typeInGroup)
        EffectItself(effect, false);
    return false;
}

void VehicleEffects::EffectItself(const VehicleEffect& effect, bool inverted) {
    // An instant effect works on a throwaway copy and never enters the map, so it can neither time
    // out nor be cancelled by id.
    if (!effect.MustBeReturned()) {
        VehicleEffect instant = effect;
        ApplyToVehicle(instant, inverted);
        return;
    }
    if (inverted) {
        // The recorded copy holds what the start replaced.
        auto recorded = effects.extract(effect.Id());
        // If the id was not recorded, extract gives an empty handle and the effect passed in is
        // reverted as it stands.
        VehicleEffect reverted = recorded ? recorded.mapped() : effect;
        ApplyToVehicle(reverted, true);
        return;
    }
    auto [entry, inserted] = effects.insert_or_assign(effect.Id(), effect);
    // The map's own entry is passed, not the argument, so that the value stored while applying is
    // still there for the revert.
    ApplyToVehicle(entry->second, false);
}

void VehicleEffects::TakeEffectAway(int effectId) {
    auto found = effects.find(effectId);
    // An unknown id is ignored, so a cancellation that arrives twice reverts the effect once.
    if (found == effects.end())
        return;
    // A copy, because EffectItself takes the entry out of the map while it is still using the
    // effect.
    const VehicleEffect recorded = found->second;
    EffectItself(recorded, true);
}

void VehicleEffects::CancelAllEffects() {
    for (const auto& [id, effect] : effects)
        effectsToCancel.push_back(id);
    AnnounceCancelled(effectsToCancel);
}

void VehicleEffects::CancelAllEffectsForUI_ID(int uiId) {
    for (const auto& [id, effect] : effects)
        if (effect.UI_Id() == uiId)
            effectsToCancel.push_back(id);
    AnnounceCancelled(effectsToCancel);
}

void VehicleEffects::UpdateEffects() {
    // Only the owner times its effects out; the copies hear it from the owner.
    if (effects.empty() || !vehicle.IsMine())
        return;
    // One reading serves the whole pass, so effects that end together are cancelled together.
    const double now = RoomTime();
    for (const auto& [id, effect] : effects) {
        // An effect ending exactly now counts as over. For the rest the time left is rounded up,
        // so 2.3 s shows as 3 and the cell does not reach 0 before the effect ends.
        if (effect.EndTime() <= now)
            effectsToCancel.push_back(id);
        else if (vehicle.IsMain() && !effect.IconName().empty())
            VehicleLinks::setEffectCellTimer(effect.UI_Id(),
                                             static_cast<int>(std::ceil(effect.EndTime() - now)));
    }
    AnnounceCancelled(effectsToCancel);
}

const VehicleEffect* VehicleEffects::FindRelatedEffect(const VehicleEffect& effect) const {
    for (const auto& [id, recorded] : effects)
        if (recorded.UI_Id() == effect.UI_Id() && recorded.Type() == effect.Type())
            return &effect;
    return nullptr;
}

void VehicleEffects::AnnounceCancelled(const std::vector<int>& effectIds) {
    // The local delivery takes the effects away at once; the list is a copy, so that is safe.
    const std::vector<int> ids = effectIds;
    // The callers here pass effectsToCancel itself, so the copy must be made before this line.
    // Clearing ahead of the sends also gives a cancellation started during delivery an empty list.
    effectsToCancel.clear();
    for (int id : ids) {
        EventInfo_II cancelled(vehicle.PlayerId(), id);
        Dispatcher::Send<EventId::TankEffectCancelled>(cancelled, Dispatcher::EventTargetType::ToAll);
    }
}

// The effect is not const because a share of armor stores its real gain in it. In the other titles
// the copies change their own values too, but publishing is left to the owner.
void VehicleEffects::ApplyToVehicle(VehicleEffect& effect, bool inverted) {
    // In the naval and animal titles only the owner's copy changes its parameters.
    if (GameData::IsGame(static_cast<Game>(static_cast<int32_t>(Game::DeepReign) |
                                           static_cast<int32_t>(Game::BeastQuarrels))) &&
        !vehicle.IsMine())
        return;
    const Parameter type = effect.Type();
    const std::string key = EffectPropertyKey(type);
    const auto affected = [&](float value) {
        return effect.GetAffectedValue(value, inverted, vehicle.IsBot(), key);
    };
    float written = 0;
    switch (type) {
        case Parameter::Armor:
            if (effect.ModType() == VehicleEffect::ModifierType::Product) {
                // A share of the maximum is given once, up to the maximum; its revert takes back what it
                // gave.
                if (inverted) {
                    const int gain = core::TruncateToInt32(effect.StoredValue());
                    // Taking the gain back cannot kill: with 50 armor and a gain of 100 the result
                    // is 1. A vehicle already at 0 stays at 0.
                    vehicle.SetArmor(std::max(vehicle.Armor() - gain, std::min(vehicle.Armor(), 1)));
                } else {
                    const int before = vehicle.Armor();
                    const int gain =
                        core::TruncateToInt32(static_cast<float>(vehicle.MaxArmor()) * effect.ModValue());
                    // With 900 of 1000 armor and a share of 0.25 the gain of 250 is cut to reach
                    // 1000, and 100 is stored. Armor already above the maximum, say 1100, is kept
                    // and not lowered.
                    vehicle.SetArmor(std::min(before + gain, std::max(vehicle.MaxArmor(), before)));
                    effect.SetStoredValue(static_cast<float>(vehicle.Armor() - before));
                }
            } else {
                vehicle.SetArmor(core::TruncateToInt32(affected(static_cast<float>(vehicle.Armor()))));
            }
            // Read back from the vehicle here and in the cases below, so what is published is the
            // value the vehicle really holds.
            written = static_cast<float>(vehicle.Armor());
            break;
        case Parameter::MaxArmor:
            vehicle.SetMaxArmor(core::TruncateToInt32(affected(static_cast<float>(vehicle.MaxArmor()))));
            written = static_cast<float>(vehicle.MaxArmor());
            break;
        case Parameter::Attack:
            vehicle.SetAttack(core::TruncateToInt32(affected(static_cast<float>(vehicle.Attack()))));
            written = static_cast<float>(vehicle.Attack());
            break;
        case Parameter::Speed:
            vehicle.SetMaxSpeedPure(affected(vehicle.MaxSpeedPure()));
            written = vehicle.MaxSpeedPure();
            break;
        case Parameter::RoF:
            vehicle.SetROF(affected(vehicle.ROF()));
            written = vehicle.ROF();
            break;
        case Parameter::Regeneration:
            vehicle.SetRegeneration(
                core::TruncateToInt32(affected(static_cast<float>(vehicle.Regeneration()))));
            written = static_cast<float>(vehicle.Regeneration());
            break;
        case Parameter::FlareRoF:
            vehicle.SetFlareROF(affected(vehicle.FlareROF()));
            // Returns before the publishing step, since this parameter has no property key.
            return;
        case Parameter::TakenDamageRatio:
            vehicle.SetTakenDamageRatio(affected(vehicle.TakenDamageRatio()));
            written = vehicle.TakenDamageRatio();
            break;
        case Parameter::Shield:
            vehicle.SetShield(core::TruncateToInt32(affected(static_cast<float>(vehicle.Shield()))));
            written = static_cast<float>(vehicle.Shield());
            break;
        default:
            return;
    }
    if (vehicle.IsMine())
        PublishEffectValue(type, written);
}

void VehicleEffects::PublishEffectValue(VehicleEffect::ParameterType type, float value) {
    engine::rooms::RoomClient* client = Client();
    const std::string key = EffectPropertyKey(type);
    if (client == nullptr || !client->InRoom() || key.empty())
        return;
    engine::rooms::StringTable changes;
    if (IsIntParameter(type))
        changes.Set(key, engine::rooms::Value(core::TruncateToInt32(value)));
    else
        changes.Set(key, engine::rooms::Value(value));
    // A bot's values go into the room's properties, while the player's own vehicle uses the local
    // player's.
    if (vehicle.IsBot())
        client->SetRoomProperties(changes);
    else
        client->SetLocalPlayerProperties(changes);
}
