/*
 * Reads and writes a vehicle's battle values straight in its shared record, so the registry
 * holding that record sees each change. Without a record the getters give 0 and the setters do
 * nothing. Setters keep values in range, and some trigger more: a new maximum pulls armor down,
 * and new regeneration restarts the healing coroutine on the owner. Healing itself does not touch
 * armor but sends a damage event with a negative amount. Generic access by parameter type routes
 * to the same setters.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"

namespace {

// The main gun's shell kind, the cause a regeneration pass names.
constexpr std::int32_t USUAL_SHELL_TYPE = 0;
// An option closer to zero than this counts as not set.
constexpr float RATIO_EPSILON = 0.000001F;
constexpr float REGENERATION_PERIOD = 1;

// A rate that is not a number from a peer's property counts as none.
float NonNegative(float value) {
    // NaN is tested first because clamp would let it through. Negative values become 0 and
    // infinity becomes the largest finite float.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0F, std::numeric_limits<float>::max());
}

// Picks the configured option unless it is practically zero: option 0 with legacy 1.5 gives 1.5,
// option 2 gives 2.
float RatioOr(float option, float legacy) {
    return std::fabs(option) < RATIO_EPSILON ? legacy : option;
}

}  // namespace

int VehicleController::Armor() const {
    return data ? data->armor : 0;
}

void VehicleController::SetArmor(int value) {
    if (!data)
        return;
    if (!ArmorChanges.Empty())
        ArmorChanges.Invoke(data->armor, value, data->maxArmor);
    // The inner max keeps the upper bound from falling below 0, since clamp needs ordered bounds.
    data->armor = std::clamp(value, 0, std::max(data->maxArmor, 0));
}

// Publishes the current armor without changing it. Setting a value and sharing it are separate
// steps, and only the owner's copy shares.
void VehicleController::SetArmor() {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!data || !IsMine() || client == nullptr)
        return;
    if (isBot)
        client->SetRoomProperties(engine::rooms::StringTable{{keyForHealth, std::int32_t{data->armor}}});
    else
        client->SetLocalPlayerProperties(engine::rooms::StringTable{{"hl", std::int32_t{data->armor}}});
}

int VehicleController::MaxArmor() const {
    return data ? data->maxArmor : 0;
}

void VehicleController::SetMaxArmor(int value) {
    if (!data)
        return;
    // The absolute value of the smallest int does not exist; the largest stands for it.
    data->maxArmor =
        value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(value);
    // Keeps armor within the new maximum. The record is written directly, so ArmorChanges is not
    // raised for this cut.
    if (data->armor > data->maxArmor)
        data->armor = data->maxArmor;
}

int VehicleController::Attack() const {
    return data ? data->attack : 0;
}

void VehicleController::SetAttack(int value) {
    if (data)
        data->attack = value;
}

int VehicleController::RocketAttack() const {
    return data ? data->rocketAttack : 0;
}

void VehicleController::SetRocketAttack(int value) {
    if (data)
        data->rocketAttack = value;
}

float VehicleController::MaxSpeedPure() const {
    return data ? data->speed : 0;
}

void VehicleController::SetMaxSpeedPure(float value) {
    if (!data)
        return;
    // The sign is dropped and the hook runs after the store, so it can read the new speed.
    data->speed = std::fabs(value);
    OnMaxSpeedChanged();
}

float VehicleController::ROF() const {
    return data ? data->rof : 0;
}

void VehicleController::SetROF(float value) {
    if (data)
        data->rof = NonNegative(value);
}

float VehicleController::FlareROF() const {
    return data ? data->flareRof : 0;
}

void VehicleController::SetFlareROF(float value) {
    if (data)
        data->flareRof = NonNegative(value);
}

int VehicleController::Regeneration() const {
    return data ? data->regeneration : 0;
}

void VehicleController::SetRegeneration(int value) {
    if (!data)
        return;
    data->regeneration = value;
    // Only the owner heals the vehicle. The restart also starts healing when the rate was 0 before
    // and ends it when the rate becomes 0.
    if (IsMine())
        RestartRegeneration();
}

int VehicleController::Shield() const {
    return data ? data->shield : 0;
}

void VehicleController::SetShield(int value) {
    if (data)
        data->shield = value;
}

float VehicleController::TakenDamageRatio() const {
    return data ? data->takenDamageRatio : 0;
}

void VehicleController::SetTakenDamageRatio(float value) {
    if (data)
        data->takenDamageRatio = value;
}

float VehicleController::MaxSpeed() const {
    return MaxSpeedPure() / SpeedRatio();
}

float VehicleController::SpeedRatio() const {
    return RatioOr(GameDataOptions::speedRatio, SpeedRatioLegacy());
}

float VehicleController::OdometerRatio() const {
    return RatioOr(GameDataOptions::odometerRatio, OdometerRatioLegacy());
}

int VehicleController::ExperienceBonus() const {
    // The quotient is cut to a whole number before rounding: a maximum of 1000 gives 95.2, so
    // Round receives 95.
    const int quotient = core::TruncateToInt32(MaxArmor() / 10.5);
    return MiscTools::Round(quotient, 5, false);
}

bool VehicleController::DoubleExperience() const {
    // The list is checked against the local profile's current vehicle, so the answer makes sense
    // only for the local player's own vehicle.
    if (!IsMain())
        return false;
    const std::vector<std::int32_t>& doubled = ProfileInfo::doubleExpVehicles;
    return std::find(doubled.begin(), doubled.end(), ProfileInfo::currentVehicle) != doubled.end();
}

float VehicleController::GetParameterForCalc(VehicleEffect::ParameterType type) const {
    using enum VehicleEffect::ParameterType;
    if (!data)
        return 0;
    switch (type) {
        case Armor:
        // Current armor answers with the maximum too, so calculations on armor start from the full
        // value rather than what is left.
        case MaxArmor:
            return static_cast<float>(data->maxArmor);
        case Attack:
            return static_cast<float>(data->attack);
        case Speed:
            return data->speed;
        case RoF:
            return data->rof;
        case Regeneration:
            return static_cast<float>(data->regeneration);
        case RocketAttack:
            return static_cast<float>(data->rocketAttack);
        case FlareRoF:
            return data->flareRof;
        case TakenDamageRatio:
            return data->takenDamageRatio;
        case Shield:
            return static_cast<float>(data->shield);
        default:
            return 0;
    }
}

void VehicleController::SetParameter(VehicleEffect::ParameterType type, float value) {
    using enum VehicleEffect::ParameterType;
    // Int parameters get the rounded value, with halves going to the even neighbour: 2.5 becomes 2
    // and 3.5 becomes 4. The float parameters below use the value as it came.
    const int rounded = core::TruncateToInt32(core::RoundHalfToEven(value));
    switch (type) {
        case Armor:
            SetArmor(rounded);
            break;
        case MaxArmor:
            SetMaxArmor(rounded);
            break;
        case Attack:
            SetAttack(rounded);
            break;
        case Speed:
            SetMaxSpeedPure(value);
            break;
        case RoF:
            SetROF(value);
            break;
        case Regeneration:
            SetRegeneration(rounded);
            break;
        case RocketAttack:
            SetRocketAttack(rounded);
            break;
        case FlareRoF:
            SetFlareROF(value);
            break;
        case TakenDamageRatio:
            SetTakenDamageRatio(value);
            break;
        case Shield:
            SetShield(rounded);
            break;
        default:
            break;
    }
}

void VehicleController::RestartRegeneration() {
    // The running coroutine is stopped first; otherwise two would heal side by side and double the
    // rate.
    if (regeneration) {
        StopCoroutine(regeneration);
        regeneration = {};
    }
    // An inactive object starts nothing, so healing needs another restart once it is active.
    if (Regeneration() != 0 && gameObject()->activeInHierarchy())
        regeneration = StartCoroutine(Regenerate());
}

engine::Routine VehicleController::Regenerate() {
    if (!IsMine())
        co_return;
    // The rate is read anew on each pass, so a change to 0 ends the loop. At full armor nothing is
    // sent, but the loop keeps waiting and resumes healing after the next hit.
    while (Regeneration() != 0) {
        if (Armor() != MaxArmor()) {
            // Healing is damage with the sign turned: a rate of 20 is sent as -20. Negating as a
            // double avoids the int overflow the smallest int would cause.
            EventInfo_U healed(engine::rooms::Array{
                std::int32_t{PlayerId()},
                std::int32_t{core::TruncateToInt32(-static_cast<double>(Regeneration()))}, std::int32_t{0},
                USUAL_SHELL_TYPE, std::int32_t{1}, BattleValues::FromVector3(engine::Vector3::zero())});
            Dispatcher::Send<EventId::TankTakesDamage>(healed);
        }
        // The wait comes after the pass, so the first healing follows a restart at once.
        co_yield engine::WaitForSeconds(REGENERATION_PERIOD);
    }
}
