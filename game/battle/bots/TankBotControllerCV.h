#pragma once

#include <memory>

#include "game/battle/bots/TankBotAI.h"
#include "game/battle/vehicles/ground/TankControllerCV.h"

// The cinder title's bot: its tank with the player's input replaced by a tank brain. The master's copy drives
// with the full brain; every other copy replays the master's state with a dummy one. Its gun hits at once,
// announced to every client with "Shoot"; it shows its respawn effect as the player's tank does and takes no
// consumables.
class TankBotControllerCV final : public TankControllerCV {
public:
    // Its effects are a bot's (BotEffects).
    TankBotControllerCV();

    TankBotAI* TankBot() const { return tankBotAI.get(); }

    bool FireButtonPressed() override;
    float XAxisControl() override;
    float YAxisControl() override;
    // A bot turns as fast zoomed or not: the camera is the master's player's.
    float ZoomRotationSpeed() override { return RotationSpeed(); }
    // The respawn effect, then the brain; the bot's timed effects are not advanced here.
    void Update() override;
    void OnDestroy() override;
    // One instant shot, announced to every client with "Shoot", when the gun is reloaded.
    bool PrimaryFire() override;
    // The bot start on the owner: a fresh full brain, started and registered.
    void ReanimateBot() override;
    // Towards the brain's target, without an arc.
    void TurretRotation() override;

    // The full brain on the owner, the dummy elsewhere.
    void Spawned() override;

private:
    std::unique_ptr<TankBotAI> tankBotAI;
};
