#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "game/battle/bots/HelicopterBotAI.h"
#include "game/battle/bots/TankBotConsumables.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/core/bus/fwd.h"

class BattleConsumable;

// A bot helicopter: the helicopter with its player's input replaced by a helicopter brain. Every client holds
// a full brain for it; the master's is started and flies it, the others replay the master's stream. It uses
// its personality's consumables, holds its gun on a human player until it has aimed at them when it is a
// Target bot, and a master switch during its crash ends the crash with its kill.
class HelicopterBotController final : public HelicopterController {
public:
    // Its effects are a bot's, each made a consumable's (ConsumableBotEffects), and its spawn ends with the
    // bot's brain and loadout.
    HelicopterBotController();

    TankBotConsumables consumables{*this};

    HelicopterBotAI* HelicopterBot() const { return helicopterBotAI.get(); }

    bool FireButtonPressed() override;
    float XAxisControl() override;
    float YAxisControl() override;
    float XAxisAltControl() override;
    float YAxisAltControl() override;
    bool IsRequirePrimaryFire() override;
    bool IsRequireSecondaryFire() override;
    // Replaces the helicopter's frame update: the brain on the owner, the replay elsewhere, then the timed
    // effects.
    void Update() override;
    void OnDestroy() override;
    void OnIamMaster(EventInfo_B& info) override;
    void OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) override;
    // The bot start on the owner: a fresh brain, started and registered, no effects and the catalogue's
    // record.
    void ReanimateBot() override;
    void OurVehicleTakeDamage(int attackerId) override;
    // On the brain's two areas.
    float GetClosestNavmeshY() override;
    // The owner's own crash leaves the brain's drive, turn and climb at rest before the fall starts.
    void OnVehicleCrashing(EventInfo_I& info) override;

    // After the helicopter's spawn: the brain (started on the owner) and the loadout of its personality.
    void JoinBattle();
    // The brain of the bot's owner hears of the damage this bot took.
    void OnBotTakesDamage(EventInfo_U& info);
    void DestroyShieldEffect();

private:
    class Spawn;

    // A crash cut short by a master switch: the kill goes to the last attacker.
    void EndCrashWithKill();

    std::unique_ptr<HelicopterBotAI> helicopterBotAI;
    bool hearsDamage = false;
};
