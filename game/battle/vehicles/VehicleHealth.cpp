/*
 * Reads and writes a vehicle's fighting values straight in its battle record; without a record the
 * getters give 0 and the setters return. Effects go through SetParameter, which calls the ordinary
 * setters, so the limits and side effects there hold for effects too. Storing hit points and
 * publishing them are separate steps, and a caller that wants the room to know calls PublishArmor
 * after SetArmor. Regeneration is a coroutine that sends its healing as a damage event instead of
 * writing the armor itself.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleHealth.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"

namespace {

// The main gun's shell kind, the cause a regeneration pass names.
constexpr std::int32_t USUAL_SHELL_TYPE = 0;
// A ratio option closer to zero than this counts as not set.
constexpr float RATIO_EPSILON = 0.000001F;
// Seconds between two regeneration passes.
constexpr float REGENERATION_PERIOD = 1;

// A rate that is not a number from a peer's property counts as none.
float NonNegative(float value) {
    // NaN is tested first because clamp would hand it back: every comparison with it is false. The
    // upper bound turns infinity into the largest finite float, and a negative rate becomes 0.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0F, std::numeric_limits<float>::max());
}

// Takes the configured ratio unless it is practically zero, and the vehicle's legacy ratio
// otherwise. The sign does not matter for the test: -0.5 counts as set.
float RatioOr(float option, float legacy) {
    return std::fabs(option) < RATIO_EPSILON ? legacy : option;
}

}  // namespace

int VehicleHealth::Armor() const {
    return vehicle.data ? vehicle.data->armor : 0;
}

void VehicleHealth::SetArmor(int value) {
    if (!vehicle.data)
        return;
    // Listeners run before the store and get the old value, the requested value before clamping,
    // and the maximum. With 700 of 900 and a request for 970 they see 700, 970 and 900, and
    // Armor() still returns 700 during the call.
    if (!vehicle.ArmorChanges.Empty())
        vehicle.ArmorChanges.Invoke(vehicle.data->armor, value, vehicle.data->maxArmor);
    // The inner max keeps the upper bound from falling below 0, since clamp is undefined when its
    // bounds are reversed.
    vehicle.data->armor = std::clamp(value, 0, std::max(vehicle.data->maxArmor, 0));
}

void VehicleHealth::PublishArmor() {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!vehicle.data || !vehicle.IsMine() || client == nullptr)
        return;
    // A bot is no room player with properties of its own, so its hit points go into a room
    // property under a key for that vehicle.
    if (vehicle.IsBot())
        client->SetRoomProperties(
            engine::rooms::StringTable{{vehicle.KeyForHealth(), std::int32_t{vehicle.data->armor}}});
    else
        client->SetLocalPlayerProperties(
            engine::rooms::StringTable{{"hl", std::int32_t{vehicle.data->armor}}});
}

int VehicleHealth::MaxArmor() const {
    return vehicle.data ? vehicle.data->maxArmor : 0;
}

void VehicleHealth::SetMaxArmor(int value) {
    if (!vehicle.data)
        return;
    // The absolute value of the smallest int does not exist; the largest stands for it.
    vehicle.data->maxArmor =
        value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(value);
    // Lowering the maximum to 500 cuts 700 hit points to 500; raising it leaves the hit points as
    // they are.
    if (vehicle.data->armor > vehicle.data->maxArmor)
        vehicle.data->armor = vehicle.data->maxArmor;
}

int VehicleHealth::Attack() const {
    return vehicle.data ? vehicle.data->attack : 0;
}

void VehicleHealth::SetAttack(int value) {
    if (vehicle.data)
        vehicle.data->attack = value;
}

int VehicleHealth::RocketAttack() const {
    return vehicle.data ? vehicle.data->rocketAttack : 0;
}

void VehicleHealth::SetRocketAttack(int value) {
    if (vehicle.data)
        vehicle.data->rocketAttack = value;
}

float VehicleHealth::MaxSpeedPure() const {
    return vehicle.data ? vehicle.data->speed : 0;
}

void VehicleHealth::SetMaxSpeedPure(float value) {
    if (!vehicle.data)
        return;
    vehicle.data->speed = std::fabs(value);
    // Called after the store, so that whatever reacts to the change reads the new speed.
    vehicle.OnMaxSpeedChanged();
}

float VehicleHealth::ROF() const {
    return vehicle.data ? vehicle.data->rof : 0;
}

void VehicleHealth::SetROF(float value) {
    if (vehicle.data)
        vehicle.data->rof = NonNegative(value);
}

float VehicleHealth::FlareROF() const {
    return vehicle.data ? vehicle.data->flareRof : 0;
}

void VehicleHealth::SetFlareROF(float value) {
    if (vehicle.data)
        vehicle.data->flareRof = NonNegative(value);
}

int VehicleHealth::Regeneration() const {
    return vehicle.data ? vehicle.data->regeneration : 0;
}

void VehicleHealth::SetRegeneration(int value) {
    if (!vehicle.data)
        return;
    vehicle.data->regeneration = value;
    // Copies only store the number. On the owner a value of 0 also goes through the restart, which
    // then stops the routine and starts none.
    if (vehicle.IsMine())
        RestartRegeneration();
}

int VehicleHealth::Shield() const {
    return vehicle.data ? vehicle.data->shield : 0;
}

void VehicleHealth::SetShield(int value) {
    if (vehicle.data)
        vehicle.data->shield = value;
}

float VehicleHealth::TakenDamageRatio() const {
    return vehicle.data ? vehicle.data->takenDamageRatio : 0;
}

void VehicleHealth::SetTakenDamageRatio(float value) {
    if (vehicle.data)
        vehicle.data->takenDamageRatio = value;
}

float VehicleHealth::MaxSpeed() const {
    // The ratio divides, so a larger one means a slower vehicle: a stored 20 with a ratio of 4
    // gives 5.
    return MaxSpeedPure() / SpeedRatio();
}

float VehicleHealth::SpeedRatio() const {
    return RatioOr(GameDataOptions::speedRatio, vehicle.SpeedRatioLegacy());
}

float VehicleHealth::OdometerRatio() const {
    return RatioOr(GameDataOptions::odometerRatio, vehicle.OdometerRatioLegacy());
}

int VehicleHealth::ExperienceBonus() const {
    // The quotient is cut toward zero before it is rounded: a maximum of 900 gives 85.7, and 85
    // goes into Round.
    const int quotient = core::TruncateToInt32(MaxArmor() / 10.5);
    return MiscTools::Round(quotient, 5, false);
}

bool VehicleHealth::DoubleExperience() const {
    // The profile's current vehicle is the local player's, so it says nothing about other
    // vehicles.
    if (!vehicle.IsMain())
        return false;
    const std::vector<std::int32_t>& doubled = ProfileInfo::doubleExpVehicles;
    return std::find(doubled.begin(), doubled.end(), ProfileInfo::currentVehicle) != doubled.end();
}

float VehicleHealth::GetParameterForCalc(VehicleEffect::ParameterType type) const {
    using enum VehicleEffect::ParameterType;
    if (!vehicle.data)
        return 0;
    switch (type) {
        // Armor deliberately shares the maximum's case: an armor effect gives a share of the
        // maximum, so 0.3 of 900 is 270 whether the vehicle has 100 or 700 left.
        case Armor:
        case MaxArmor:
            return static_cast<float>(vehicle.data->maxArmor);
        case Attack:
            return static_cast<float>(vehicle.data->attack);
        case Speed:
            return vehicle.data->speed;
        case RoF:
            return vehicle.data->rof;
        case Regeneration:
            return static_cast<float>(vehicle.data->regeneration);
        case RocketAttack:
            return static_cast<float>(vehicle.data->rocketAttack);
        case FlareRoF:
            return vehicle.data->flareRof;
        case TakenDamageRatio:
            return vehicle.data->takenDamageRatio;
        case Shield:
            return static_cast<float>(vehicle.data->shield);
        default:
            return 0;
    }
}

void VehicleHealth::SetParameter(VehicleEffect::ParameterType type, float value) {
    using enum VehicleEffect::ParameterType;
    // Rounded once for the integer parameters, 2.5 to 2 and 3.5 to 4; the float cases below use
    // the unrounded value.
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

void VehicleHealth::RestartRegeneration() {
    // The old routine is stopped and its handle cleared first, so at most one runs; two would heal
    // twice in each period.
    if (regeneration) {
        vehicle.StopCoroutine(regeneration);
        regeneration = {};
    }
    // A vehicle that is inactive now gets no routine, and stays without one until this method is
    // called again while it is active.
    if (Regeneration() != 0 && vehicle.gameObject()->activeInHierarchy())
        regeneration = vehicle.StartCoroutine(Regenerate());
}

engine::Routine VehicleHealth::Regenerate() {
    // RestartRegeneration does not check ownership, so on a copy the routine ends here before it
    // sends anything.
    if (!vehicle.IsMine())
        co_return;
    // The rate is read again on each pass, so a change to 0 ends the loop. The first pass comes
    // before the first wait.
    while (Regeneration() != 0) {
        // At full armor the pass is skipped but the loop goes on, so healing resumes by itself
        // after the next hit.
        if (Armor() != MaxArmor()) {
            // Healing is damage with a negative amount: a regeneration of 15 is sent as -15. The
            // sign is changed in double because the smallest int has no positive counterpart.
            EventInfo_U healed(engine::rooms::Array{
                std::int32_t{vehicle.PlayerId()},
                std::int32_t{core::TruncateToInt32(-static_cast<double>(Regeneration()))}, std::int32_t{0},
                USUAL_SHELL_TYPE, std::int32_t{1}, BattleValues::FromVector3(engine::Vector3::zero())});
            Dispatcher::Send<EventId::TankTakesDamage>(healed);
        }
        co_yield engine::WaitForSeconds(REGENERATION_PERIOD);
    }
}
