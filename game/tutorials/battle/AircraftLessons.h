#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}
class BattleTutorial;
class FlightController;
class VehicleController;

// The pieces the aircraft tutorials' guided-missile and kill lessons share.
namespace AircraftLessons {

// The guided missile's catalogue id, whose lock-on time the missile lessons wait.
constexpr int32_t GUIDED_MISSILE_ID = 2;
// The player's warm-trap flare in the warm-trap lesson.
constexpr int32_t WARM_TRAP_CONSUMABLE_ID = 9;
// Where the missile lesson puts its bot ahead of the player, and how fast the bot must at least fly.
constexpr float BOT_AHEAD = 200;
constexpr float BOT_MIN_SPEED_OVER_PLAYER = 1.07F;
constexpr float BOT_MIN_SPEED_AFTER = 110;

// What one missile lesson keeps for its length.
struct MissileLesson {
    engine::Ref<VehicleController> player;
    engine::Ref<VehicleController> bot;
    int32_t attack = 0;
};

// The first bot of the battle's registry, in its order.
VehicleController* GetFirstBot();
// A child of the scene's "SpawnPoints_D", never the last one unless it is the only one; none without them.
engine::Transform* GetFireLessonSpawnPoint();
// The guided missile's lock-on time from the catalogue, 4 s without an entry.
float MissileCaptureTime();
// A flight's least speed; 0 for other vehicles.
float MinSpeed(const VehicleController* vehicle);
void SetMinSpeed(VehicleController* vehicle, float value);
// Respawns the vehicle looking along `forward`.
void RespawnLooking(VehicleController* vehicle, const engine::Vector3& position,
                    const engine::Vector3& forward, bool restoreLife);
// Shows the fire button and lets the player fire, asks for the lesson's bot, waits for it in the registry,
// arms the player's missiles for it and puts it BOT_AHEAD ahead of the player, then the player `behind` it
// (not moved when `behind` is 0).
engine::Routine MeetTheBot(MissileLesson* lesson, float behind);
// Waits until the player has launched the tutorial's goal of guided missiles.
engine::Routine UntilMissilesLaunched(engine::Ref<BattleTutorial> tutorial);
// The end of most missile lessons: the player back at a spawn point of its team, and the bot, when alive,
// at one of its own without its life restored.
void SendBothBack(const MissileLesson& lesson);

}  // namespace AircraftLessons
