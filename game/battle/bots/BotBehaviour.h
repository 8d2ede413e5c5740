#pragma once

#include <map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/data/VariablesCollectionEnums.h"

class BotAI;
class VariablesCollectionData;
class VehicleController;
struct DelayRange;

// A bot's personality: how it picks targets, how quickly it reacts and fires, whether it prefers human
// players, and how it answers damage, critical hits and the deaths of its targets. Its timers run on the
// battle controller and end with the personality.
class BotBehaviour {
public:
    static constexpr float DEFAULT_RELOADING_TIME = 5.0F;

    BotBehaviour(BotAI& botAI, const VariablesCollectionData* variables);
    virtual ~BotBehaviour();
    BotBehaviour(const BotBehaviour&) = delete;
    BotBehaviour& operator=(const BotBehaviour&) = delete;

    engine::Ref<VehicleController> myVehicle;
    float fireDelay = 0;
    bool useVCD = false;
    std::vector<int> broAttackers;
    BotAI& botAI;
    bool HumanTargetPreference = false;
    int PlayerTargetChance = 0;
    float MainWeaponReloadTime = DEFAULT_RELOADING_TIME;

    virtual float FindingTargetDelay() = 0;
    virtual float FindingPosDelay() = 0;
    virtual float FireDelay() = 0;
    virtual const VariablesCollectionData* VariablesCD() const = 0;
    virtual void OnVehicleLeftTheGame(EventInfo_I& info);
    virtual void OnVehicleKilled(EventInfo_III& info);
    virtual void OnCritHit(VehicleController* attacker);
    virtual void OnDamage(int attackerId);
    virtual engine::Routine Shoot();
    virtual void FindTarget() = 0;

    void OnBotTakesDamage(EventInfo_U& info);
    void OnBonusDestroyed(EventInfo_II& info);
    // True when the candidate is spared: outside team battles, one of the bot's own country that has not
    // attacked it lately.
    bool CheckIfBro(const VehicleController* potentialTarget) const;
    void CheckAttacker(int attackerId);
    void ForgiveBro(int id);
    void StartSettingHumanTargetPreference();
    bool HasForgivenessTimer(int id) const { return broForgivenessRoutines.contains(id); }

protected:
    engine::Routine BroForgivenessRoutine(int id);
    engine::Routine SetTargetPreference();
    // The collection's range when it holds the key; else, with a log line, the tunables' pair.
    float DrawDelay(VariablesCollectionRangeEnum key, const DelayRange& fallback) const;
    // A whole number of milliseconds drawn from `fromMs` to 99, unless the collection holds a fire delay.
    float DrawFireDelay(int fromMs) const;
    // Weakest, else closest; closest unless the collection asks for the weakest.
    void FindWeakestElseClosest();
    void FindTargetByCollection();
    void FindClosest();
    // The revenge roll of the easy bots: the attacker becomes the target when it is in the room; without it
    // the bot goes for the target it had, unless the attacker is required.
    void TryRevenge(int attackerId, bool attackerRequired);
    static VehicleController* VehicleInRoom(int playerId);

private:
    engine::Coroutine StartTimer(engine::Routine routine);
    void StopTimer(const engine::Coroutine& timer);

    std::map<int, engine::Coroutine> broForgivenessRoutines;
    engine::Coroutine preferenceRoutine;
    engine::Ref<engine::Script> timerHost;
};

class TargetBehaviour : public BotBehaviour {
public:
    explicit TargetBehaviour(BotAI& botAI);

    float FindingTargetDelay() override;
    float FindingPosDelay() override;
    float FireDelay() override;
    const VariablesCollectionData* VariablesCD() const override;
    void OnDamage(int attackerId) override;
    void FindTarget() override;

protected:
    TargetBehaviour(BotAI& botAI, const VariablesCollectionData* variables);
};

class FighterBehaviour final : public BotBehaviour {
public:
    explicit FighterBehaviour(BotAI& botAI);

    float FindingTargetDelay() override;
    float FindingPosDelay() override;
    float FireDelay() override;
    const VariablesCollectionData* VariablesCD() const override;
    void OnDamage(int attackerId) override;
    void FindTarget() override;
};

class AgressorBehaviour final : public BotBehaviour {
public:
    explicit AgressorBehaviour(BotAI& botAI);

    float FindingTargetDelay() override;
    float FindingPosDelay() override;
    float FireDelay() override;
    const VariablesCollectionData* VariablesCD() const override;
    void OnDamage(int attackerId) override;
    void FindTarget() override;
};

// The bot of the battle tutorial: goes for the player and never fires.
class TutorialBehaviour final : public TargetBehaviour {
public:
    explicit TutorialBehaviour(BotAI& botAI);

    float FindingPosDelay() override;
    const VariablesCollectionData* VariablesCD() const override;
    void OnDamage(int attackerId) override;
    void OnCritHit(VehicleController* attacker) override;
    void OnVehicleKilled(EventInfo_III& info) override;
    engine::Routine Shoot() override;
    void FindTarget() override;
};
