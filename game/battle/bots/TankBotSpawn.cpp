#include "game/battle/bots/TankBotSpawn.h"

#include "game/battle/bots/TankBotController.h"

TankBotSpawn::TankBotSpawn(TankBotController& bot) : TankSpawn(bot), bot(bot) {}

engine::Routine TankBotSpawn::Routine() {
    // The tank's set-up first: without its wheels the bot never stands on the ground.
    co_yield TankSpawn::Routine();
    if (bot.IsDestroyed() || bot.gameObject() == nullptr)
        co_return;
    bot.JoinBattle();
}
