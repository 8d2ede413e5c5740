#pragma once

#include <memory>

#include "engine/math/Vector.h"
#include "game/battle/base/InstantiationData.h"
#include "game/core/bus/fwd.h"

class BotAI;
class TankBotAI;
class TankController;
class VehicleController;
namespace HV::Bots {
struct TurretRotation;
}

// What every title's bot tank does alike on its own title's tank: holding its brain, turning the turret
// towards the brain's target, the instant shot announced with "Shoot", and the pooled shell of the titles
// that fire shells.
namespace TankBotParts {

inline constexpr float SHOT_DISTANCE = 500;
// The back ray starts this far short of the hit.
inline constexpr float BACK_RAY_OFFSET = 0.1F;
inline constexpr float NO_TURRET_INPUT = 0.000001F;
inline constexpr const char* SHOOT_METHOD = "Shoot";

// One frame of turning: towards the target when it lies to a side, back to straight ahead while centring;
// a turn that would leave the arc, when there is one, is taken back.
void TurnTurret(VehicleController& vehicle, BotAI& brain, const HV::Bots::TurretRotation* arc);

struct Shot {
    int victimId = 0;
    // In the victim's space for a hit, the world's for a miss, zero when nothing was hit.
    engine::Vector3 position;
    int damage = 0;
};
// The shot's ray from the shot point, at an aimed target on the owner, else along the cannon; a hit on a
// vehicle counts only when the ray back from it meets something of the battle's layers. A crit on a bot
// turns that bot's brain on the shooter at once. The vehicle has a shot point.
Shot AimInstantShot(VehicleController& vehicle);
// "Shoot" to every client, this one included.
void SendShoot(VehicleController& vehicle, const Shot& shot);
// One instant shot, sent with "Shoot", when the primary gun is reloaded and the vehicle has a shot point.
bool FireInstantShot(VehicleController& vehicle);
// A shell of the tank's primary kind from the pool, from the shot point, aimed at an aimed target on the
// owner, else as the shot point looks, with the shot's animation, muzzle effect and sound; false, with a
// warning, without a shot point.
bool FireShell(TankController& tank);

// The personality of the bot's spawn record; Target for a record that is not a bot's.
BotBehaviours Personality(const VehicleController& vehicle);
// A full brain (the bot's owner drives with it) or a dummy one (a copy replays the owner's state) with the
// spawn record's personality; none, with the reason logged, when it cannot start.
std::unique_ptr<TankBotAI> MakeBrain(VehicleController& vehicle, bool full);
// The brain into the bot's slot and to the vehicle; the brain it replaces ends its routines, its state
// routine and its handlers as it goes.
void ReplaceBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot,
                  std::unique_ptr<TankBotAI> brain);
// After the vehicle's spawn, which leaves the bot start to the bot: the owner's bot start, so its brain
// drives; a dummy brain elsewhere, so the copy replays.
void JoinWithBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot);
// The bot start on the owner with a fresh full brain: the common vehicle's bot start, then the brain
// registered.
void ReanimateWithFullBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot);
// The bot leaves the battle: its removal raised, its brain ended and dropped.
void DropBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot);
// The brain of the bot's owner hears of the damage that this bot took; subscribed at this priority, after the
// vehicle's own intake, which writes the damage after its ratio into the payload.
inline constexpr int DAMAGE_PRIORITY = 3;
void HearDamage(const VehicleController& vehicle, BotAI* brain, EventInfo_U& info);

}  // namespace TankBotParts
