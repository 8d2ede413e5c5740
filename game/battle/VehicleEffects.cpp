/*
 * Runs the life of a vehicle's effects, from the owner's announcement to the revert. The owner
 * broadcasts a start with a fresh id; recording it cancels rival groups, then applies the change
 * and, for a timed effect, keeps a copy holding what the revert needs. The owner's periodic update
 * finds ended effects and broadcasts their cancellation, and taking an effect away by id undoes
 * its change. Cancelling methods collect ids in one shared list that is emptied before anything is
 * sent. Changed values are written to the vehicle and, on the owner, published as room or player
 * properties.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/rooms/RoomClient.h"
#include "game/battle/base/TankData.h"
#include "game/battle/VehicleController.h"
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
    return client && client->IsConnected() ? client->ServiceTime() : 0.0;
}

// Decides the type a value is published with; the parameters listed here are also held as ints on
// the vehicle.
bool IsIntParameter(Parameter type) {
    return type == Parameter::Armor || type == Parameter::MaxArmor || type == Parameter::Attack ||
           type == Parameter::Regeneration || type == Parameter::Shield;
}

}  // namespace

// The vehicle's property key of the parameter; empty for parameters that are not shared.
std::string VehicleController::EffectPropertyKey(VehicleEffect::ParameterType type) const {
    switch (type) {
        case Parameter::Armor:
            return KeyForHealth();
        case Parameter::MaxArmor:
            return KeyForMaxArmor();
        case Parameter::Attack:
            return KeyForAttack();
        case Parameter::Speed:
            return KeyForSpeed();
        case Parameter::RoF:
            return KeyForRoF();
        case Parameter::Regeneration:
            return KeyForRegen();
        case Parameter::TakenDamageRatio:
            return KeyForDamageRatio();
        case Parameter::Shield:
            return KeyForShield();
        default:
            return {};
    }
}

void VehicleController::ApplyEffect(const VehicleEffect& effect) {
    if (!IsMine())
        return;
    // The argument serves as a template: only the id and the start time are new. Both are fixed
    // once here, so every receiver records the same effect under the same id, which a later
    // cancellation relies on. Nothing is applied directly; the change follows from the event.
    auto started = std::make_shared<VehicleEffect>(VehicleEffect::GetNewId(), effect.Type(), effect.ModType(),
                                                   effect.ModValue(), effect.Duration(), RoomTime(),
                                                   effect.Source(), effect.Icon(), effect.ConsumableId());
    EventInfo_IE apply(PlayerId(), started);
    Dispatcher::Send<EventId::TankEffectApply>(apply, Dispatcher::EventTargetType::ToAll);
}

// Sorts the recorded effects into the same group and rival groups, meaning other groups that
// change the same parameter. For example, with a Speed effect in group 3, a new Speed effect in
// group 5 cancels all of group 3, including any effect there on another parameter.
bool VehicleController::FixateEffect(const VehicleEffect& effect) {
    const int group = effect.UI_Id();
    bool groupRecorded = false;
    bool typeInGroup = false;
    std::vector<int> rivalGroups;
    for (const auto& [id, recorded] : effects) {
        if (recorded.UI_Id() == group) {
            groupRecorded = true;
            // Remembers whether the group already changes this parameter, so that a repeat only
            // extends the time and does not stack.
            typeInGroup = typeInGroup || recorded.Type() == effect.Type();
        } else if (recorded.Type() == effect.Type() &&
                   std::find(rivalGroups.begin(), rivalGroups.end(), recorded.UI_Id()) == rivalGroups.end()) {
            rivalGroups.push_back(recorded.UI_Id());
        }
    }
    // Rivals are gathered first and cancelled after the scan, because a cancellation can erase
    // entries from the map being walked.
    for (int rival : rivalGroups) {
        CancelAllEffectsForUI_ID(rival);
        if (IsMain())
            VehicleLinks::removeEffectCell(rival);
    }
    if (!groupRecorded) {
        EffectItself(effect, false);
        // An instant effect leaves no record and has nothing to count down, so it asks for no HUD
        // cell.
        return effect.MustBeReturned();
    }
    // The whole group takes the new end time, so its effects run out together. If it held Speed
    // until 20 and a repeat ends at 35, Speed is not applied again but lasts until 35.
    for (auto& [id, recorded] : effects)
        if (recorded.UI_Id() == group)
            recorded.SetEndTime(effect.EndTime());
    if (!typeInGroup)
        EffectItself(effect, false);
    return false;
}

void VehicleController::EffectItself(const VehicleEffect& effect, bool inverted) {
    if (!effect.MustBeReturned()) {
        // ApplyToVehicle may write a stored value into its argument, so the const effect is
        // copied; the copy is dropped because an instant effect is not recorded.
        VehicleEffect instant = effect;
        ApplyToVehicle(instant, inverted);
        return;
    }
    if (inverted) {
        // The recorded copy holds what the start replaced.
        auto recorded = effects.extract(effect.Id());
        // Extracting has already removed the entry, so the same id cannot be reverted twice
        // through TakeEffectAway. If no entry was held, the revert works from the effect passed
        // in.
        VehicleEffect reverted = recorded ? recorded.mapped() : effect;
        ApplyToVehicle(reverted, true);
        return;
    }
    auto [entry, inserted] = effects.insert_or_assign(effect.Id(), effect);
    // The map's own entry is passed, not the argument, so that a value stored during the start is
    // still there for the revert.
    ApplyToVehicle(entry->second, false);
}

void VehicleController::TakeEffectAway(int effectId) {
    auto found = effects.find(effectId);
    if (found == effects.end())
        return;
    // A copy, because EffectItself takes the entry out of the map.
    const VehicleEffect recorded = found->second;
    EffectItself(recorded, true);
}

void VehicleController::CancelAllEffects() {
    for (const auto& [id, effect] : effects)
        effectsToCancel.push_back(id);
    AnnounceCancelled(effectsToCancel);
}

void VehicleController::CancelAllEffectsForUI_ID(int uiId) {
    for (const auto& [id, effect] : effects)
        if (effect.UI_Id() == uiId)
            effectsToCancel.push_back(id);
    AnnounceCancelled(effectsToCancel);
}

void VehicleController::UpdateEffects() {
    // Only the owner times its effects out; the copies hear it from the owner.
    if (effects.empty() || !IsMine())
        return;
    // With no connection the time is 0, so effects with a positive end time do not run out
    // meanwhile.
    const double now = RoomTime();
    for (const auto& [id, effect] : effects) {
        // An effect ending exactly now counts as over. Otherwise the cell shows whole seconds
        // rounded up: 2.3 seconds left reads 3, and 0 is not shown while time remains.
        if (effect.EndTime() <= now)
            effectsToCancel.push_back(id);
        else if (IsMain() && !effect.IconName().empty())
            VehicleLinks::setEffectCellTimer(effect.UI_Id(),
                                             static_cast<int>(std::ceil(effect.EndTime() - now)));
    }
    AnnounceCancelled(effectsToCancel);
}

const VehicleEffect* VehicleController::FindRelatedEffect(const VehicleEffect& effect) const {
    for (const auto& [id, recorded] : effects)
        if (recorded.UI_Id() == effect.UI_Id() && recorded.Type() == effect.Type())
            return &effect;
    return nullptr;
}

void VehicleController::AnnounceCancelled(const std::vector<int>& effectIds) {
    // The local delivery takes the effects away at once; the list is a copy, so that is safe.
    const std::vector<int> ids = effectIds;
    // Callers pass this very member, so clearing it empties effectIds as well and the loop must
    // use ids. Clearing before sending also keeps a cancellation nested in the delivery from
    // announcing the same ids again.
    effectsToCancel.clear();
    for (int id : ids) {
        EventInfo_II cancelled(PlayerId(), id);
        Dispatcher::Send<EventId::TankEffectCancelled>(cancelled, Dispatcher::EventTargetType::ToAll);
    }
}

void VehicleController::ApplyToVehicle(VehicleEffect& effect, bool inverted) {
    // In the naval and animal titles only the owner's copy changes its parameters.
    if (GameData::IsGame(static_cast<Game>(static_cast<int32_t>(Game::DeepReign) |
                                           static_cast<int32_t>(Game::BeastQuarrels))) &&
        !IsMine())
        return;
    const Parameter type = effect.Type();
    const std::string key = EffectPropertyKey(type);
    // Computes the changed or restored value; effect is captured by reference, so it is the
    // caller's object that takes part, not a copy.
    const auto affected = [&](float value) { return effect.GetAffectedValue(value, inverted, isBot, key); };
    float written = 0;
    switch (type) {
        case Parameter::Armor:
            if (effect.ModType() == VehicleEffect::ModifierType::Product) {
                // A share of the maximum is given once, up to the maximum; its revert takes back what it
                // gave.
                if (inverted) {
                    const int gain = core::TruncateToInt32(effect.StoredValue());
                    // The revert leaves at least 1 armor to a living vehicle, and 0 stays 0. With
                    // a gain of 200, armor 150 falls to 1, while 900 falls to 700.
                    SetArmor(std::max(Armor() - gain, std::min(Armor(), 1)));
                } else {
                    const int before = Armor();
                    const int gain =
                        core::TruncateToInt32(static_cast<float>(MaxArmor()) * effect.ModValue());
                    // Stores the armor really gained, not the share. With a maximum of 1000, a
                    // modifier of 0.5 and armor 800, the share is 500 but armor stops at 1000, so
                    // 200 is stored. The inner max keeps a start from lowering armor already above
                    // the maximum.
                    SetArmor(std::min(before + gain, std::max(MaxArmor(), before)));
                    effect.SetStoredValue(static_cast<float>(Armor() - before));
                }
            } else {
                SetArmor(core::TruncateToInt32(affected(static_cast<float>(Armor()))));
            }
            written = static_cast<float>(Armor());
            break;
        case Parameter::MaxArmor:
            SetMaxArmor(core::TruncateToInt32(affected(static_cast<float>(MaxArmor()))));
            written = static_cast<float>(MaxArmor());
            break;
        case Parameter::Attack:
            SetAttack(core::TruncateToInt32(affected(static_cast<float>(Attack()))));
            written = static_cast<float>(Attack());
            break;
        case Parameter::Speed:
            SetMaxSpeedPure(affected(MaxSpeedPure()));
            written = MaxSpeedPure();
            break;
        case Parameter::RoF:
            SetROF(affected(ROF()));
            written = ROF();
            break;
        case Parameter::Regeneration:
            SetRegeneration(core::TruncateToInt32(affected(static_cast<float>(Regeneration()))));
            written = static_cast<float>(Regeneration());
            break;
        case Parameter::FlareRoF:
            SetFlareROF(affected(FlareROF()));
            // Leaves before publishing, as this parameter has no property key.
            return;
        case Parameter::TakenDamageRatio:
            SetTakenDamageRatio(affected(TakenDamageRatio()));
            written = TakenDamageRatio();
            break;
        case Parameter::Shield:
            SetShield(core::TruncateToInt32(affected(static_cast<float>(Shield()))));
            written = static_cast<float>(Shield());
            break;
        default:
            return;
    }
    // Other clients change only their local copy; one writer per vehicle keeps the shared property
    // consistent.
    if (IsMine())
        PublishEffectValue(type, written);
}

void VehicleController::PublishEffectValue(VehicleEffect::ParameterType type, float value) {
    engine::rooms::RoomClient* client = Client();
    const std::string key = EffectPropertyKey(type);
    if (client == nullptr || !client->InRoom() || key.empty())
        return;
    engine::rooms::StringTable changes;
    if (IsIntParameter(type))
        changes.Set(key, engine::rooms::Value(core::TruncateToInt32(value)));
    else
        changes.Set(key, engine::rooms::Value(value));
    // A bot has no player of its own to hold properties, so its values go to the room under keys
    // that carry its id.
    if (isBot)
        client->SetRoomProperties(changes);
    else
        client->SetLocalPlayerProperties(changes);
}
