/*
 * Runs the ship's spawn to its end, then joins the battle unless the bot was destroyed meanwhile.
 */
#include "game/battle/bots/ShipBotSpawn.h"

#include "game/battle/bots/ShipBotController.h"

ShipBotSpawn::ShipBotSpawn(ShipBotController& bot) : ShipSpawn(bot), bot(bot) {}

engine::Routine ShipBotSpawn::Routine() {
    co_yield ShipSpawn::Routine();
    if (bot.IsDestroyed())
        co_return;
    bot.JoinBattle();
}
