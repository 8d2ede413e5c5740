#pragma once

#include "game/battle/bots/TankBotController.h"
#include "game/core/bus/fwd.h"

// The bot tank of the title whose guns fire pooled shells: each shot is a shell of the pool, and the other
// clients' copies fire theirs when the owner announces the burst. A bot removed from the battle goes quietly.
class TankBotControllerNR final : public TankBotController {
public:
    static constexpr const char* REMOVED_TAG = "Finish";

    bool PrimaryFire() override;
    void JoinBattle() override;
    void OnDestroy() override;
    void PlayExplosionSound() override;

    // One shell from the shot point, aimed at an aimed target on the owner.
    void DoPrimaryFireAsync();
    // Another client's copy fires when the bot's owner announces a burst of this bot.
    void OnStartBurstFire(EventInfo_II& info);

private:
    bool subscribed = false;
};
