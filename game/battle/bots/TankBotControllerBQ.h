#pragma once

#include <memory>

#include "engine/math/Vector.h"
#include "game/battle/bots/TankBotAI.h"
#include "game/battle/bots/TankBotConsumables.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"

class TankBotAiBQ;

// The animal title's bot: its vehicle steered by the direction the brain gives, its turret by the
// direction to the brain's target. The master's copy drives with the full brain and uses its consumables;
// every other copy replays the master's state with a dummy one. After a respawn the brain heads for the
// map's centre again (the tutorial's zone in the battle tutorial).
class TankBotControllerBQ final : public TankControllerBQ {
public:
    // Share of the maximum armor a hit takes from the tutorial's bot; a crit takes it all.
    static constexpr float TUTORIAL_HIT_SHARE = 0.6F;

    // Its damage follows the battle tutorial's rule.
    TankBotControllerBQ();

    engine::Vector2 turretAxis;
    TankBotConsumables consumables{*this};

    TankBotAI* TankBot() const { return tankBotAI.get(); }
    // The full brain; none on a copy.
    TankBotAiBQ* AnimalBrain() const;

    bool FireButtonPressed() override;
    float XAxisControl() override;
    float YAxisControl() override;
    float TurretAxisControl() override;
    engine::Vector2 TurretAxis() override { return turretAxis; }
    float ZoomRotationSpeed() override { return TankControllerBQ::RotationSpeed(); }
    void Update() override;
    void OnDestroy() override;
    void ReanimateBot() override;
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    void OurVehicleTakeDamage(int attackerId) override;
    // The turret's direction towards the brain's target; centred on none or an invisible one, kept on a
    // target closer than a unit.
    void TurretControl();

protected:
    // The full brain on the owner, the dummy elsewhere, the personality's consumables, and the bot in play.
    void Spawned() override;

private:
    class Damage;

    void JoinBattle();

    std::unique_ptr<TankBotAI> tankBotAI;
};
