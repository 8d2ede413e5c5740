/*
 * Decides how a battle bot picks targets, times its actions and answers damage, with one
 * personality class per bot kind over a shared base. The base keeps the timers, the list of
 * same-country vehicles that have hit the bot and the common event handlers, and acts on the bot
 * through the BotAI it was given. Personalities differ through virtual calls: VariablesCD names
 * their tunables collection, which the shared delay and target helpers read before falling back to
 * BotSettings or built-in values. A damage event runs from OnBotTakesDamage to the personality's
 * OnDamage, which may switch the bot to its revenge state.
 */
#include "game/battle/bots/BotBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Debug.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotAI.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/bots/TankBotAiBQ.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"

namespace {

// The titles whose tutorial bot neither targets the player nor takes revenge.
constexpr Game TUTORIAL_WITHOUT_PLAYER_TARGET =
    static_cast<Game>(static_cast<int32_t>(Game::CloudDuelist) | static_cast<int32_t>(Game::BeastQuarrels));

// The default covers both a bot without a vehicle yet and a vehicle that carries no Usual shell
// weapon.
float MainWeaponReloadTimeOf(VehicleController* vehicle) {
    if (vehicle == nullptr)
        return BotBehaviour::DEFAULT_RELOADING_TIME;
    const auto usual = vehicle->weapons.find(GunShellInfo::ShellType::Usual);
    return usual == vehicle->weapons.end() ? BotBehaviour::DEFAULT_RELOADING_TIME
                                           : usual->second.ReloadingTimeSeconds();
}

// The animal title's tank brain, which answers damage in its own ways.
TankBotAiBQ* AnimalBrain(BotAI& botAI) {
    return dynamic_cast<TankBotAiBQ*>(&botAI);
}

// Drawn only for the animal title's brain, the only one that answers; the others' draws stay as they were.
bool RevengeChanceMet(BotAI& botAI, const VariablesCollectionData* variables) {
    // The tests run left to right, so no number is drawn without a collection or for another
    // brain. Draws start at 1, so a chance of 0, also the default for a missing key, is never met,
    // while 30 is met by a draw of 30 but not of 31.
    return variables != nullptr && AnimalBrain(botAI) != nullptr &&
           variables->Item(VariablesCollectionFloatEnum::BotRevengeChance, 0) >=
               static_cast<float>(MiscTools::random->Next(1, 100));
}

const BotSettings& Settings() {
    // A brain refuses to start without the tunables, so its personalities always have them.
    return *BotSettings::Instance();
}

}  // namespace

// The collection comes in as an argument because a virtual VariablesCD call made during base
// construction would not reach the derived personality's override.
BotBehaviour::BotBehaviour(BotAI& botAI, const VariablesCollectionData* variables)
    : myVehicle(BattleRegistry::MyVehicle()), useVCD(variables != nullptr), botAI(botAI) {
    MainWeaponReloadTime = MainWeaponReloadTimeOf(botAI.ThisVehicle());
    // The collection's value scales the global chance and the cast drops the fraction: a ratio of
    // 0.5 on a chance of 25 gives 12.5, stored as 12.
    PlayerTargetChance =
        useVCD ? static_cast<int>(
                     variables->Item(VariablesCollectionFloatEnum::BotRatioPlayerTargetPreference, 0) *
                     static_cast<float>(GameDataOptions::targetHumanChance))
               : GameDataOptions::targetHumanChance;
    // In team mode the preference is never drawn, so HumanTargetPreference keeps its initial
    // value.
    if (!GameData::IsTeamMode())
        StartSettingHumanTargetPreference();
}

// The routines are members that resume on this object, so they have to be stopped before it goes
// away.
BotBehaviour::~BotBehaviour() {
    StopTimer(preferenceRoutine);
    for (const auto& [id, timer] : broForgivenessRoutines)
        StopTimer(timer);
}

// Prefers the battle's routine host and falls back to the bot's own vehicle. With neither, it
// returns an empty handle, which StopTimer ignores.
engine::Coroutine BotBehaviour::StartTimer(engine::Routine routine) {
    BattleHost* battle = BattleRegistry::Host();
    engine::Script* host = battle ? battle->RoutineHost() : nullptr;
    if (host == nullptr)
        host = botAI.ThisVehicle();
    if (host == nullptr)
        return {};
    // StopTimer addresses the host remembered here, so it must be set whenever a timer is started.
    timerHost = host;
    return host->StartCoroutine(std::move(routine));
}

void BotBehaviour::StopTimer(const engine::Coroutine& timer) {
    if (engine::Script* host = timerHost.get(); host != nullptr && timer)
        host->StopCoroutine(timer);
}

// Stopping the earlier routine first keeps a repeated call from leaving two loops that overwrite
// the same flag.
void BotBehaviour::StartSettingHumanTargetPreference() {
    StopTimer(preferenceRoutine);
    preferenceRoutine = StartTimer(SetTargetPreference());
}

engine::Routine BotBehaviour::SetTargetPreference() {
    while (true) {
        // The strict comparison makes a chance of 0 never prefer the human; with 12, a draw of 11
        // does and a draw of 12 does not.
        HumanTargetPreference = MiscTools::random->Next(0, 100) < PlayerTargetChance;
        co_yield engine::WaitForSecondsRealtime(Settings().setTargetPreferenceDelay);
    }
}

// True for a vehicle of the bot's own country that has no unforgiven hit on it. Missing vehicles
// or data count as no bro, and team mode has no bros at all.
bool BotBehaviour::CheckIfBro(const VehicleController* potentialTarget) const {
    if (GameData::IsTeamMode() || potentialTarget == nullptr || !potentialTarget->data)
        return false;
    const VehicleController* own = botAI.ThisVehicle();
    if (own == nullptr || !own->data || potentialTarget->data->country != own->data->country)
        return false;
    return std::find(broAttackers.begin(), broAttackers.end(), potentialTarget->PlayerId()) ==
           broAttackers.end();
}

// Null stands for both a missing registry and an id that is not in it, so callers need a single
// test.
VehicleController* BotBehaviour::VehicleInRoom(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr || !vehicles->contains(playerId))
        return nullptr;
    return vehicles->at(playerId).get();
}

// Withdraws bro status from a same-country attacker for a while. Attackers from other countries
// are ignored, since CheckIfBro never counts them as bros.
void BotBehaviour::CheckAttacker(int attackerId) {
    const VehicleController* attacker = VehicleInRoom(attackerId);
    const VehicleController* own = botAI.ThisVehicle();
    if (attacker == nullptr || own == nullptr || !attacker->data || !own->data ||
        attacker->data->country != own->data->country)
        return;
    // The id is kept once, however often the attacker hits.
    if (std::find(broAttackers.begin(), broAttackers.end(), attackerId) == broAttackers.end())
        broAttackers.push_back(attackerId);
    // A new hit restarts the wait. With a timeout of 10 seconds, hits at 0 and 4 lead to
    // forgiveness at 14; without the stop, the first timer would forgive at 10.
    if (const auto running = broForgivenessRoutines.find(attackerId); running != broForgivenessRoutines.end())
        StopTimer(running->second);
    broForgivenessRoutines[attackerId] = StartTimer(BroForgivenessRoutine(attackerId));
}

engine::Routine BotBehaviour::BroForgivenessRoutine(int id) {
    co_yield engine::WaitForSeconds(Settings().broForgivenessTimeout);
    ForgiveBro(id);
}

// Once the id is off the list, CheckIfBro can accept the vehicle again. The bot also lets go of it
// if it is the current target, but keeps any other target.
void BotBehaviour::ForgiveBro(int id) {
    broAttackers.erase(std::remove(broAttackers.begin(), broAttackers.end(), id), broAttackers.end());
    broForgivenessRoutines.erase(id);
    const VehicleController* attacker = VehicleInRoom(id);
    if (attacker != nullptr && botAI.Target() == attacker)
        botAI.SetTarget(nullptr);
}

// Handles hits on other vehicles as well as on this bot. Only the animal brain hears of the
// others; OnDamage runs just for the bot's own hits.
void BotBehaviour::OnBotTakesDamage(EventInfo_U& info) {
    const std::optional<VehicleDamage::TakenDamage> hit =
        VehicleDamage::ReadTakenDamage(info, Dispatcher::Sender());
    const VehicleController* own = botAI.ThisVehicle();
    if (!hit || own == nullptr)
        return;
    if (TankBotAiBQ* animal = AnimalBrain(botAI); animal != nullptr && !ProfileInfo::IsBattleTutorial()) {
        animal->TargetTakesDamage(hit->victimId, hit->attackerId, static_cast<float>(hit->damage));
        const VariablesCollectionData* variables = VariablesCD();
        // The cast drops the fraction, so a chance below 1 becomes 0 and switches the help off.
        const int help =
            variables != nullptr
                ? static_cast<int>(variables->Item(VariablesCollectionFloatEnum::BotHelpTeammateChance, 0))
                : 0;
        // The bot's own hits are excluded because OnDamage answers them below. The draw comes
        // last, so it is made only when help is possible.
        if (hit->victimId != own->PlayerId() && help != 0 && help >= MiscTools::random->Next(1, 100))
            animal->TeammateTakesDamage(hit->victimId, hit->attackerId);
    }
    if (hit->victimId == own->PlayerId())
        OnDamage(hit->attackerId);
}

void BotBehaviour::OnDamage(int attackerId) {
    CheckAttacker(attackerId);
}

// Ends a pursuit whose target is gone. Only the one-shot-kill and revenge states are reset; in
// other states the target is left as it is.
void BotBehaviour::OnVehicleLeftTheGame(EventInfo_I& info) {
    const BotState* state = botAI.CurrentState();
    const VehicleController* target = botAI.Target();
    if ((state == botAI.OneShotKillState() || state == botAI.RevengeState()) && target != nullptr &&
        target->PlayerId() == info.int1) {
        botAI.SetTarget(nullptr);
        botAI.SetState(botAI.NormalState(), false);
    }
}

// The victim's id is in int1, and a death is treated like a departure. The qualified call stays in
// the base version even if a personality overrides the handler.
void BotBehaviour::OnVehicleKilled(EventInfo_III& info) {
    EventInfo_I left(info.int1);
    BotBehaviour::OnVehicleLeftTheGame(left);
}

// Unlike the OnDamage path, this rolls no chance: any critical hit with a known attacker starts a
// revenge. The target is set first because the directions requested last lead to it.
void BotBehaviour::OnCritHit(VehicleController* attacker) {
    if (attacker == nullptr)
        return;
    if (const VehicleController* own = botAI.ThisVehicle())
        engine::Debug::Log(
            core::Format("[BotBehaviour] {0} takes a critical hit from Vehicle_{1} and goes after it.",
                         own->gameObject()->name(), attacker->PlayerId()));
    botAI.SetTarget(attacker);
    botAI.SetState(botAI.RevengeState(), false);
    botAI.GetDirectionsToTarget();
}

// The bonus id is in int2. A bot on its way to that bonus returns to its normal state; other bots
// only have their list of unreachable bonuses cleaned.
void BotBehaviour::OnBonusDestroyed(EventInfo_II& info) {
    const BonusItem::BonusItem* closest = botAI.ClosestBonus();
    if (botAI.CurrentState() == botAI.TakingBonusState() && closest != nullptr && closest->Id() == info.int2)
        botAI.SetState(botAI.NormalState(), false);
    auto& unreachable = botAI.inaccessibleBonuses;
    unreachable.erase(std::remove_if(unreachable.begin(), unreachable.end(),
                                     [&](const engine::Ref<BonusItem::BonusItem>& bonus) {
                                         // Entries whose bonus object no longer exists are dropped
                                         // too, and testing that first keeps Id from being called
                                         // through an empty reference.
                                         return !bonus || bonus->Id() == info.int2;
                                     }),
                      unreachable.end());
}

// Finishes without firing unless the gun is both aimed and fully reloaded; a progress of 1 means
// ready. It does not wait for either, so the caller has to try again.
engine::Routine BotBehaviour::Shoot() {
    if (botAI.BotTargetAimed() && botAI.WeaponReloadingProgress() >= 1)
        co_yield botAI.Fire();
}

// The personality's collection wins if it holds the key. The fallback pair serves when there is no
// collection, silently, or when the key is missing, with a log line at each draw.
float BotBehaviour::DrawDelay(VariablesCollectionRangeEnum key, const DelayRange& fallback) const {
    const VariablesCollectionData* variables = VariablesCD();
    if (variables != nullptr) {
        if (VariablesCollectionData::Has(variables, key))
            return variables->Item(key, Halvo::Range::Range(0, 0)).Random();
        // A collection without the key would draw from the whole float range; the tunables' pair serves.
        engine::Debug::Log(core::Format("Bot variables have no range {0}; the bot settings' delay is used",
                                        static_cast<int32_t>(key)));
    }
    return fallback.RandWithinRange();
}

// A collection's value is returned as drawn, whereas the fallback is drawn in milliseconds and
// converted: a draw of 75 becomes 0.075. The argument is the lower bound, so a smaller one allows
// faster fire.
float BotBehaviour::DrawFireDelay(int fromMs) const {
    const VariablesCollectionData* variables = VariablesCD();
    if (variables != nullptr) {
        if (VariablesCollectionData::Has(variables, VariablesCollectionRangeEnum::BotFireDelay))
            return variables->Item(VariablesCollectionRangeEnum::BotFireDelay, Halvo::Range::Range(0, 0))
                .Random();
        engine::Debug::Log("Bot variables have no fire delay; the personality's own is used");
    }
    // Divided: a product with 0.001F lands 99 ms just above 0.099 s.
    return static_cast<float>(MiscTools::random->Next(fromMs, 100)) / 1000.0F;
}

void BotBehaviour::FindWeakestElseClosest() {
    if (VehicleController* weakest = botAI.FindWeakestEnemyVehicle())
        botAI.SetTarget(weakest);
    else
        FindClosest();
}

// Callers must have checked that VariablesCD is not null, because the collection is used here
// without a test. A missing key means the closest enemy.
void BotBehaviour::FindTargetByCollection() {
    const VariablesCollectionData* variables = VariablesCD();
    if (variables->Item(VariablesCollectionBoolEnum::BotFindWeakestEnemyVehicle, false))
        FindWeakestElseClosest();
    else
        FindClosest();
}

// The animal brain's search only names the nearest enemy in its reach; left untaken, an animal would
// never choose a target of its own and fire only back at whoever hit it. A revenge keeps its attacker.
void BotBehaviour::FindClosest() {
    // With no enemy found, the present target stays. For other brains the returned vehicle is not
    // used here.
    VehicleController* closest = botAI.GetClosestEnemyVehicle();
    if (TankBotAiBQ* animal = AnimalBrain(botAI);
        animal != nullptr && closest != nullptr && !animal->IsRevengeState())
        animal->SetTarget(closest);
}

// Rolls the settings' chance, then sets target, state and directions in that order. With
// attackerRequired, an attacker missing from the room cancels the revenge; without it, the current
// target may serve instead.
void BotBehaviour::TryRevenge(int attackerId, bool attackerRequired) {
    // A chance of 30 goes on with a draw of 29 and stops with 30. A bot already in revenge is left
    // alone, so a second attacker does not pull it off the first.
    if (Settings().targetBotRevengeChance <= static_cast<float>(MiscTools::random->Next(0, 100)) ||
        botAI.CurrentState() == botAI.RevengeState())
        return;
    VehicleController* attacker = VehicleInRoom(attackerId);
    if (attacker != nullptr)
        botAI.SetTarget(attacker);
    else if (attackerRequired)
        return;
    // An attacker gone from the room leaves the target the bot had; with none there is no one to go for.
    if (botAI.Target() == nullptr)
        return;
    botAI.SetState(botAI.RevengeState(), false);
    botAI.GetDirectionsToTarget();
}

TargetBehaviour::TargetBehaviour(BotAI& botAI) : TargetBehaviour(botAI, BotSettings::TargetBotVCD()) {}

// Lets a derived personality hand its own collection to the base constructor.
TargetBehaviour::TargetBehaviour(BotAI& botAI, const VariablesCollectionData* variables)
    : BotBehaviour(botAI, variables) {}

float TargetBehaviour::FindingTargetDelay() {
    return DrawDelay(VariablesCollectionRangeEnum::BotFindingTargetDelays,
                     Settings().findingTargetDelaysTarget);
}

float TargetBehaviour::FindingPosDelay() {
    return DrawDelay(VariablesCollectionRangeEnum::BotFindingPosDelays, Settings().findingPosDelaysTarget);
}

float TargetBehaviour::FireDelay() {
    return DrawFireDelay(75);
}

const VariablesCollectionData* TargetBehaviour::VariablesCD() const {
    return BotSettings::TargetBotVCD();
}

// Two separate chances apply: the collection's first, then the one in TryRevenge. Meeting the
// first ends the handling, even for a brain that has no answer to it.
void TargetBehaviour::OnDamage(int attackerId) {
    BotBehaviour::OnDamage(attackerId);
    if (const VariablesCollectionData* variables = VariablesCD()) {
        const int r = MiscTools::random->Next(1, 100);
        // Only the animal title's tank brain has an answer to a revenge met here: it runs home.
        if (variables->Item(VariablesCollectionFloatEnum::BotRevengeChance, 0) >= static_cast<float>(r)) {
            if (TankBotAiBQ* animal = AnimalBrain(botAI))
                animal->RevengeStateApply(attackerId, true);
            return;
        }
    }
    // Reached without a collection or when its chance was missed.
    TryRevenge(attackerId, false);
}

// Without a collection the target is left unchanged.
void TargetBehaviour::FindTarget() {
    if (VariablesCD() != nullptr)
        FindTargetByCollection();
}

FighterBehaviour::FighterBehaviour(BotAI& botAI) : BotBehaviour(botAI, BotSettings::FighterBotVCD()) {}

float FighterBehaviour::FindingTargetDelay() {
    return DrawDelay(VariablesCollectionRangeEnum::BotFindingTargetDelays,
                     Settings().findingTargetDelaysFighter);
}

float FighterBehaviour::FindingPosDelay() {
    return DrawDelay(VariablesCollectionRangeEnum::BotFindingPosDelays, Settings().findingPosDelaysFighter);
}

// The lower bound of 50 lies between the 75 of TargetBehaviour and the 20 of AgressorBehaviour.
float FighterBehaviour::FireDelay() {
    return DrawFireDelay(50);
}

const VariablesCollectionData* FighterBehaviour::VariablesCD() const {
    return BotSettings::FighterBotVCD();
}

// The revenge of the hard bots belongs to the animal title's tank brain alone.
void FighterBehaviour::OnDamage(int attackerId) {
    BotBehaviour::OnDamage(attackerId);
    // The brain pointer needs no test here, because RevengeChanceMet is true only when AnimalBrain
    // finds one.
    if (RevengeChanceMet(botAI, VariablesCD()))
        AnimalBrain(botAI)->RevengeStateApply(attackerId, false);
}

// Without a collection this still searches, weakest enemy first, where TargetBehaviour does
// nothing.
void FighterBehaviour::FindTarget() {
    if (VariablesCD() != nullptr)
        FindTargetByCollection();
    else
        FindWeakestElseClosest();
}

AgressorBehaviour::AgressorBehaviour(BotAI& botAI) : BotBehaviour(botAI, BotSettings::AgressorBotVCD()) {}

float AgressorBehaviour::FindingTargetDelay() {
    return DrawDelay(VariablesCollectionRangeEnum::BotFindingTargetDelays,
                     Settings().findingTargetDelaysAgressor);
}

float AgressorBehaviour::FindingPosDelay() {
    return DrawDelay(VariablesCollectionRangeEnum::BotFindingPosDelays, Settings().findingPosDelaysAgressor);
}

float AgressorBehaviour::FireDelay() {
    return DrawFireDelay(20);
}

const VariablesCollectionData* AgressorBehaviour::VariablesCD() const {
    return BotSettings::AgressorBotVCD();
}

void AgressorBehaviour::OnDamage(int attackerId) {
    // The base call comes first so that a same-country attacker is recorded whether or not the
    // revenge roll succeeds.
    BotBehaviour::OnDamage(attackerId);
    if (RevengeChanceMet(botAI, VariablesCD()))
        AnimalBrain(botAI)->RevengeStateApply(attackerId, false);
}

// Without a collection, an existing target is kept until something else clears it; the closest
// enemy is taken only when there is none.
void AgressorBehaviour::FindTarget() {
    if (VariablesCD() != nullptr)
        FindTargetByCollection();
    else if (botAI.Target() == nullptr)
        botAI.SetTarget(botAI.ClosestEnemyVehicle());
}

// The target and fire delays are inherited from TargetBehaviour, yet they read the tutorial's
// collection, because the draw helpers call the virtual VariablesCD. Only their fallbacks are
// those of TargetBehaviour.
TutorialBehaviour::TutorialBehaviour(BotAI& botAI) : TargetBehaviour(botAI, BotSettings::TutorialBotVCD()) {}

float TutorialBehaviour::FindingPosDelay() {
    return DrawDelay(VariablesCollectionRangeEnum::BotFindingPosDelays, Settings().findingPosDelaysTutorial);
}

const VariablesCollectionData* TutorialBehaviour::VariablesCD() const {
    return BotSettings::TutorialBotVCD();
}

// For the two excluded titles even the record of same-country attackers is skipped.
void TutorialBehaviour::OnDamage(int attackerId) {
    if (GameData::IsGame(TUTORIAL_WITHOUT_PLAYER_TARGET))
        return;
    TargetBehaviour::OnDamage(attackerId);
    // This is a further roll after the one TargetBehaviour may have made, now insisting that the
    // attacker is still in the room. If the bot is already in revenge, it changes nothing.
    TryRevenge(attackerId, true);
}

void TutorialBehaviour::OnCritHit(VehicleController* attacker) {
    if (!GameData::IsGame(Game::BeastQuarrels))
        BotBehaviour::OnCritHit(attacker);
}

// In BeastQuarrels the bot is removed on its own death, and other deaths are ignored, so the
// base's reset of target and state does not run there.
void TutorialBehaviour::OnVehicleKilled(EventInfo_III& info) {
    VehicleController* own = botAI.ThisVehicle();
    if (GameData::IsGame(Game::BeastQuarrels)) {
        if (own != nullptr && info.int1 == own->PlayerId())
            BotAI::removeBot(*own, false);
        return;
    }
    BotBehaviour::OnVehicleKilled(info);
}

// Replaces the base's shot with a routine that ends at once, so the tutorial bot never fires
// through this call.
engine::Routine TutorialBehaviour::Shoot() {
    co_return;
}

// The target is the player's vehicle as registered when this object was built, whatever the
// collection or the human preference says. The two excluded titles leave the target untouched.
void TutorialBehaviour::FindTarget() {
    if (!GameData::IsGame(TUTORIAL_WITHOUT_PLAYER_TARGET))
        botAI.SetTarget(myVehicle.get());
}
