#pragma once

#include <memory>
#include <optional>

#include "game/battle/bots/BotBehaviourType.h"
#include "game/battle/bots/TankBotAI.h"
#include "game/battle/bots/TankBotConsumables.h"
#include "game/battle/vehicles/ground/TankController.h"

// A bot tank of the titles whose bots drive the common tank: the tank with its player's input replaced by a
// tank brain. The master's copy holds the full brain and drives; every other copy holds a dummy brain and
// replays the master's state. A new master makes a full brain of its own.
class TankBotController : public TankController {
public:
    // Its effects and spawn are a bot's (BotEffects, TankBotSpawn).
    TankBotController();

    // In the titles with a loadout.
    TankBotConsumables consumables{*this};
    // The personality's arc in the titles with a loadout; none until the spawn took it, and the turret then
    // stays still.
    std::optional<HV::Bots::TurretRotation> turretRotation;

    TankBotAI* TankBot() const { return tankBotAI.get(); }

    bool FireButtonPressed() override;
    float XAxisControl() override;
    float YAxisControl() override;
    void Update() override;
    void OnDestroy() override;
    // One instant shot, announced to every client with "Shoot", when the gun is reloaded.
    bool PrimaryFire() override;
    // The bot start on the owner: a fresh full brain, started and registered.
    void ReanimateBot() override;
    void OurVehicleTakeDamage(int attackerId) override;
    // Turns the turret towards the brain's target, within the personality's arc in the titles that have
    // one.
    void TurretRotation() override;

    // After the vehicle's spawn: the full brain on the owner, the dummy elsewhere, and the loadout of the
    // personality.
    virtual void JoinBattle();

    // The titles whose bots take consumables and keep their turret within an arc.
    static bool HasLoadout();

private:
    std::unique_ptr<TankBotAI> tankBotAI;
};
