/*
 * Sets up and runs the shared steps of the aircraft missile lessons. MeetTheBot fills a
 * MissileLesson with the player and the first bot and places them one behind the other;
 * UntilMissilesLaunched then waits for the shots, and SendBothBack respawns the pair. The routines
 * work in steps, so vehicles are checked again after each wait.
 */
#include "game/tutorials/battle/AircraftLessons.h"

#include <optional>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace AircraftLessons {

namespace {
constexpr float DEFAULT_CAPTURE_TIME = 4;
}  // namespace

VehicleController* GetFirstBot() {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (!vehicles)
        return nullptr;
    for (const auto& [id, vehicle] : *vehicles)
        if (vehicle && vehicle->IsBot())
            return vehicle.get();
    return nullptr;
}

engine::Transform* GetFireLessonSpawnPoint() {
    engine::GameObject* points = engine::GameObject::Find("SpawnPoints_D");
    if (!points || points->transform()->childCount() == 0)
        return nullptr;
    const int last = static_cast<int>(points->transform()->childCount()) - 1;
    return points->transform()->GetChild(MiscTools::random->Next(0, last));
}

// The default serves both when the infos are not loaded and when they have no entry for the guided
// missile.
float MissileCaptureTime() {
    const std::optional<OrderedMap<int32_t, NonConsumableInfo>>& infos = GameData::nonConsumableInfos;
    if (!infos)
        return DEFAULT_CAPTURE_TIME;
    for (const auto& [id, info] : *infos)
        if (id == GUIDED_MISSILE_ID)
            return info.captureTime;
    return DEFAULT_CAPTURE_TIME;
}

float MinSpeed(const VehicleController* vehicle) {
    // The cast gives null for a null vehicle as well as for one that does not fly; both count as
    // speed 0.
    const auto* flight = dynamic_cast<const FlightController*>(vehicle);
    return flight ? flight->minSpeed : 0;
}

void SetMinSpeed(VehicleController* vehicle, float value) {
    if (auto* flight = dynamic_cast<FlightController*>(vehicle))
        flight->minSpeed = value;
}

void RespawnLooking(VehicleController* vehicle, const engine::Vector3& position,
                    const engine::Vector3& forward, bool restoreLife) {
    if (vehicle)
        vehicle->MakeRespawn(position, engine::Quaternion::LookRotation(forward), restoreLife);
}

// `lesson` is a bare pointer used across the yields, so it must outlive the routine.
engine::Routine MeetTheBot(MissileLesson* lesson, float behind) {
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::PrimaryFireBtnSprites(), true);
    lesson->player = BattleController::MyVehicle();
    if (VehicleController* player = lesson->player.get())
        player->SetPrimaryFireIsOn(true);
    if (BotDispatcher* bots = BotDispatcher::Instance())
        bots->StartCoroutine(BotDispatcher::createBot());
    co_yield nullptr;
    // Looks again at every step, with no limit, until a bot is in the registry.
    while (!lesson->bot) {
        lesson->bot = GetFirstBot();
        co_yield nullptr;
    }
    VehicleController* player = lesson->player.get();
    VehicleController* bot = lesson->bot.get();
    if (!player || !bot)
        co_return;
    // Sized to the bot: a maximum armor of 500 gives a rocket attack of 1000.
    if (player->data)
        player->data->rocketAttack = 2 * bot->MaxArmor();
    const engine::Vector3 forward = player->transform()->forward();
    RespawnLooking(bot, player->transform()->position() + forward * BOT_AHEAD, forward, true);
    SetMinSpeed(bot, MinSpeed(player) * BOT_MIN_SPEED_OVER_PLAYER);
    // Comes after the bot's respawn because the player is placed from the bot's new position. With
    // `behind` at 0 or less the player stays where it is.
    if (behind > 0) {
        const engine::Vector3 botForward = bot->transform()->forward();
        RespawnLooking(player, bot->transform()->position() - botForward * behind, botForward, true);
    }
}

engine::Routine UntilMissilesLaunched(engine::Ref<BattleTutorial> tutorial) {
    // The tutorial is tested first each time, so its destruction ends the wait instead of leaving
    // a dead reference to be read.
    while (tutorial && BattleStatisticsManager::BattleStat("Shoots_SACLOS") < tutorial->GoalShoots())
        co_yield nullptr;
}

void SendBothBack(const MissileLesson& lesson) {
    if (VehicleController* player = lesson.player.get())
        player->MakeRespawn(true, true);
    VehicleController* bot = lesson.bot.get();
    // A bot with no armor left is not respawned; the player is, whatever its state.
    if (bot && bot->Armor() > 0)
        bot->MakeRespawn(false, true);
}

}  // namespace AircraftLessons
