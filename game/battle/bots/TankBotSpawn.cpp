#include "game/battle/bots/TankBotSpawn.h"

#include "game/battle/bots/TankBotController.h"

TankBotSpawn::TankBotSpawn(TankBotController& bot) : VehicleSpawn(bot), bot(bot) {}

engine::Routine TankBotSpawn::Routine() {
    co_yield VehicleSpawn::Routine();
    if (bot.IsDestroyed())
        co_return;
    bot.JoinBattle();
}
