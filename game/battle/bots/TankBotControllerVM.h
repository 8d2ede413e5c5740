#pragma once

#include <memory>

#include "game/battle/bots/TankBotAI.h"
#include "game/battle/vehicles/ground/TankControllerVM.h"

class EventInfo_U;

// The modern-tank title's bot: its tank with the player's input replaced by a tank brain, whose axes the
// tank smooths with its inertia as a player's. The master's copy drives with the full brain; every other
// copy replays the master's state with a dummy one, and stands still for a second once the master role left
// this client. Its shots are pooled shells that the other copies fire on the burst the brain announces.
class TankBotControllerVM final : public TankControllerVM {
public:
    static constexpr float CLONE_FREEZE_SECONDS = 1;

    // Its effects are a bot's (BotEffects).
    TankBotControllerVM();

    // Seconds this copy still stands before it follows the network state again.
    float FreezMoveClone = 0;

    TankBotAI* TankBot() const { return tankBotAI.get(); }

    bool FireButtonPressed() override;
    float XAxisControl() override;
    float YAxisControl() override;
    // A bot turns as fast zoomed or not: the camera is the master's player's.
    float ZoomRotationSpeed() override { return RotationSpeed(); }
    void Update() override;
    void OnDestroy() override;
    // One pooled shell when the gun is reloaded.
    bool PrimaryFire() override;
    // The bot start on the owner: a fresh full brain, started and registered.
    void ReanimateBot() override;
    // Towards the brain's target, without an arc.
    void TurretRotation() override;
    void OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) override;
    void DoFireAsync();
    // The brain of the bot's owner hears of the damage this bot took.
    void OnBotTakesDamage(EventInfo_U& info);

protected:
    // The full brain on the owner, the dummy elsewhere.
    void Spawned() override;

private:
    std::unique_ptr<TankBotAI> tankBotAI;
    bool hearsDamage = false;
};
