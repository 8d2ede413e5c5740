/*
 * Runs a bot by letting several routines, hosted on its vehicle, work side by side on shared
 * fields: the target, the closest bonus, the path and the current state. Init builds the
 * behaviours, which choose targets and timing, and the states, which decide what the bot does now;
 * StartBot then subscribes to the bus and starts the routines, and does nothing before a
 * successful Init. MyBotUpdate adds the per-frame work of reloading, firing and lifetime. The
 * vehicle can vanish before the brain does, so it is fetched and tested again after waits.
 */
#include "game/battle/bots/BotAI.h"

#include <limits>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineController.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

namespace {

// Gives 0 while there is no connected client, so for CheckBotLifetime a removal time above 0 is
// not yet reached and the bot stays.
double RoomTime() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client && client->IsConnected() ? client->ServiceTime() : 0.0;
}

// Squared, which saves the root; limits compared with it must be squared too. Points 3 and 4 apart
// along two axes give 25, to be held against 5 * 5.
float SqrDistance(const VehicleController& a, const VehicleController& b) {
    return (a.transform()->position() - b.transform()->position()).sqrMagnitude();
}

// The slot's number indexes both controllers and routineHandles, so the two arrays stay in step.
constexpr std::size_t Slot(BotAI::RoutineSlot slot) {
    return static_cast<std::size_t>(slot);
}

}  // namespace

BotAI::BotAI(VehicleController& vehicle) : thisVehicle(&vehicle) {
    // The delegate points at this brain; the destructor binds the same pair again to remove it.
    TargetChanged.Add(engine::Delegate<void(VehicleController*)>::Bind(this, &BotAI::OnTargetChangedHandler));
}

BotAI::~BotAI() {
    // The routines run on the vehicle but use this brain's members, so they must be stopped before
    // those members go.
    StopBotAICoroutines();
    OnBotDestroy();
    TargetChanged.Remove(
        engine::Delegate<void(VehicleController*)>::Bind(this, &BotAI::OnTargetChangedHandler));
    // A newer brain may already be installed on the vehicle, and clearing the link then would cut
    // off the replacement.
    if (VehicleController* vehicle = thisVehicle.get(); vehicle != nullptr && vehicle->BotAI() == this)
        vehicle->SetBotAI(nullptr);
}

// On false nothing has been built, so there is neither a behaviour nor a state to run. The range
// draws happen once per bot, which gives each its own stopping distance and its own patience
// before it counts as stuck.
bool BotAI::Init(BotBehaviours botBehaviour) {
    const BotSettings* settings = BotSettings::Instance();
    if (settings == nullptr || !thisVehicle) {
        engine::Debug::LogError("BotSettings wasn't loaded! The bot has no brain.");
        return false;
    }
    stopSqrDistanceToOtherVehicles = settings->stopSqrDistanceToOtherVehicles.RandWithinRange();
    stuckTime = settings->timesToStuck.RandWithinRange();
    // The place in the array is the number of the BotBehaviours value, because the personality is
    // used directly as the index below. A reordering here must go with one in the enum.
    behaviours[0] = std::make_unique<::TargetBehaviour>(*this);
    behaviours[1] = std::make_unique<::FighterBehaviour>(*this);
    behaviours[2] = std::make_unique<::AgressorBehaviour>(*this);
    behaviours[3] = std::make_unique<::TutorialBehaviour>(*this);
    // The personality comes with a peer's spawn record.
    const auto index = static_cast<std::size_t>(botBehaviour);
    // A number beyond the array falls back to the first behaviour. A negative one turns into a
    // huge index in the cast and takes the same way.
    if (index >= behaviours.size()) {
        engine::Debug::LogWarning(core::Format("Unknown bot behaviour {0}; the bot is a Target bot",
                                               static_cast<int32_t>(botBehaviour)));
        currentBehaviour = behaviours[0].get();
    } else {
        currentBehaviour = behaviours[index].get();
    }
    // Each state is built once and kept, so its address serves as its identity in tests such as
    // currentState != StuckState(). The leading :: names the class, since inside BotAI the plain
    // name is the accessor.
    states[0] = std::make_unique<::NormalState>(*this);
    states[1] = std::make_unique<::StuckState>(*this);
    states[2] = std::make_unique<::StopState>(*this);
    states[3] = std::make_unique<::TakingBonusState>(*this);
    states[4] = std::make_unique<::RevengeState>(*this);
    states[5] = std::make_unique<::OneShotKillState>(*this);
    // Set directly, without OnStart; DelayAndStartBot makes the proper entry later through
    // SetState.
    currentState = states[0].get();
    return true;
}

// Null is allowed and clears the target. Listeners are told only of a real change, and only after
// the field is written, so reading the target from a handler gives the new one.
void BotAI::SetTarget(VehicleController* value) {
    const bool changed = target.get() != value;
    target = value;
    if (changed)
        TargetChanged.Invoke(value);
}

// Two targets are involved: the brain must have chosen one, but the friend test is made on what
// the vehicle itself has in its sights, which may be another vehicle.
bool BotAI::BotTargetAimed() const {
    const VehicleController* vehicle = thisVehicle.get();
    if (!target || vehicle == nullptr || !vehicle->TargetAimed())
        return false;
    return !VehicleController::AreFriends(vehicle, vehicle->Target());
}

BonusItem::BonusItem* BotAI::ClosestBonus() const {
    return closestBonus.get();
}

void BotAI::SetClosestBonus(BonusItem::BonusItem* bonus) {
    closestBonus = bonus;
}

const TankData* BotAI::VehicleData() const {
    const VehicleController* vehicle = thisVehicle.get();
    return vehicle ? vehicle->data.get() : nullptr;
}

float BotAI::WeaponReloadingProgress() const {
    const VehicleController* vehicle = thisVehicle.get();
    // Without a vehicle the weapon counts as unloaded, which keeps Shooting from firing.
    return vehicle ? vehicle->WeaponReloadingProgress() : 0.0F;
}

// The result points into the vehicle, so it must not be kept for longer than the vehicle lives.
const VehicleController::AimPointInfo* BotAI::AimPoint() const {
    const VehicleController* vehicle = thisVehicle.get();
    return vehicle ? &vehicle->AimPoint() : nullptr;
}

CoroutineController* BotAI::Controller(RoutineSlot slot) const {
    return controllers[Slot(slot)].get();
}

void BotAI::StartBot() {
    VehicleController* vehicle = thisVehicle.get();
    if (vehicle == nullptr || !Initialized())
        return;
    // Stopping comes first for two reasons: a repeated start must not leave a second set of
    // routines running, and the call also clears delayedStart, so made later it would cancel the
    // start set below.
    StopBotAICoroutines();
    SubscribeEvents();
    delayedStart = vehicle->StartCoroutine(DelayAndStartBot());
    StartBotAICoroutines();
}

void BotAI::StartBotAICoroutines() {
    VehicleController* vehicle = thisVehicle.get();
    if (vehicle == nullptr || !Initialized())
        return;
    // Stores both the handle and the controller in the routine's own slot, where
    // StopBotAICoroutines looks for them. Starting over a live slot would lose the only handle to
    // the older routine, so callers stop first.
    const auto start = [&](RoutineSlot slot, engine::Routine routine) {
        routineHandles[Slot(slot)] =
            CoroutineExtensions::StartCoroutineEx(vehicle, std::move(routine), controllers[Slot(slot)]);
    };
    start(RoutineSlot::PathUpdating, PathUpdating());
    start(RoutineSlot::CheckingIfStuck, CheckingIfStuck());
    start(RoutineSlot::Aiming, Aiming());
    start(RoutineSlot::GettingClosestVehicle, GettingClosestVehicle());
    start(RoutineSlot::GettingClosestBonus, GettingClosestBonus());
    start(RoutineSlot::FindingOneShotEnemy, FindingOneShotEnemyVehicle());
    start(RoutineSlot::FindingTarget, FindingTarget());
    start(RoutineSlot::Shooting, Shooting());
    start(RoutineSlot::FindingPosition, FindingPosition());
}

// May be called repeatedly: stopped handles are emptied, so a second call finds none to stop. With
// the vehicle gone the controllers are still stopped and the handles cleared.
void BotAI::StopBotAICoroutines() {
    VehicleController* vehicle = thisVehicle.get();
    for (std::size_t i = 0; i < ROUTINE_COUNT; ++i) {
        if (controllers[i])
            controllers[i]->Stop();
        if (vehicle != nullptr && routineHandles[i])
            vehicle->StopCoroutine(routineHandles[i]);
        routineHandles[i] = {};
    }
    // The state's movement routine and the delayed start live outside the slots and need their own
    // stop.
    if (vehicle != nullptr) {
        if (updatingRoutine)
            vehicle->StopCoroutine(updatingRoutine);
        if (delayedStart)
            vehicle->StopCoroutine(delayedStart);
    }
    updatingRoutine = {};
    delayedStart = {};
}

void BotAI::StopBot() {
    OnBotDestroy();
    StopBotAICoroutines();
}

void BotAI::OnCritHit(VehicleController& attacker) {
    if (currentBehaviour != nullptr)
        currentBehaviour->OnCritHit(&attacker);
}

engine::Routine BotAI::DelayAndStartBot() {
    co_yield engine::WaitForSeconds(START_DELAY);
    // With nothing saved on the stack this enters the normal state and runs its OnStart.
    SetState(NormalState(), false);
}

void BotAI::SubscribeEvents() {
    // The bus keeps duplicates, and a second start must not deliver twice.
    OnBotDestroy();
    Dispatcher::Subscribe<EventId::TankKilled, &BotAI::OnBotBehaviourVehicleKilled>(this, 3);
    Dispatcher::Subscribe<EventId::TankTakesDamage, &BotAI::OnBotBehaviourTakesDamage>(this, 3);
    Dispatcher::Subscribe<EventId::TankLeftTheGame, &BotAI::OnBotBehaviourVehicleLeft>(this, 4);
    Dispatcher::Subscribe<EventId::BonusDestroyed, &BotAI::OnBotBehaviourBonusDestroyed>(this, 4);
    subscribed = true;
}

// The flag makes this harmless when nothing is subscribed, which matters because SubscribeEvents,
// StopBot and the destructor all call it.
void BotAI::OnBotDestroy() {
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::TankKilled, &BotAI::OnBotBehaviourVehicleKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankTakesDamage, &BotAI::OnBotBehaviourTakesDamage>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &BotAI::OnBotBehaviourVehicleLeft>(this);
    Dispatcher::Unsubscribe<EventId::BonusDestroyed, &BotAI::OnBotBehaviourBonusDestroyed>(this);
    subscribed = false;
}

// Changes state through a stack of interrupted ones, and only on the master client while its own
// vehicle exists; otherwise the request is dropped. With saveCurrentState the present state is
// pushed and newState entered. Without it a saved state takes precedence over newState: with
// Revenge saved, a request for Normal resumes Revenge. Only an empty stack lets newState in
// directly.
void BotAI::SetState(BotState* newState, bool saveCurrentState) {
    if (newState == nullptr || BattleRegistry::MyVehicle() == nullptr || !BattleRegistry::IsMasterClient())
        return;
    if (saveCurrentState) {
        botStateStack.push_back(currentState);
        currentState = newState;
    } else if (!botStateStack.empty()) {
        BotState* popped = botStateStack.back();
        botStateStack.pop_back();
        // An interrupted bonus trip is not resumed on the way back to normal: with TakingBonus
        // saved and Normal requested, the bot goes to Normal and the saved trip is dropped.
        currentState = newState == NormalState() && popped == TakingBonusState() ? newState : popped;
    } else {
        currentState = newState;
    }
    // Runs for a resumed state too, so OnStart must cope with being called again on the same
    // object.
    currentState->OnStart();
}

// Enters a state past both the master check and the stack, so saved states remain saved. The state
// must not be null.
void BotAI::EnterState(BotState* state) {
    currentState = state;
    currentState->OnStart();
}

// Keeps at most one movement routine alive: the old one is stopped before the new one starts, or
// two would steer the vehicle at once. Without a vehicle the new routine is dropped unstarted.
void BotAI::ResetUpdatingCoroutine(engine::Routine routine) {
    VehicleController* vehicle = thisVehicle.get();
    if (vehicle == nullptr)
        return;
    if (updatingRoutine)
        vehicle->StopCoroutine(updatingRoutine);
    updatingRoutine = {};
    updatingRoutine = vehicle->StartCoroutine(std::move(routine));
}

// Gathers what no search may pick: nothing, the bot itself, a friend, or a vehicle the behaviour
// spares. The null test stands first so that callers may use the pointer once this returns false.
bool BotAI::IsExcludedCandidate(const VehicleController* vehicle) const {
    const VehicleController* own = thisVehicle.get();
    return vehicle == nullptr || vehicle == own || VehicleController::AreFriends(own, vehicle) ||
           (currentBehaviour != nullptr && currentBehaviour->CheckIfBro(vehicle));
}

// Besides returning the nearest enemy it may switch the target. With a squared stopping distance
// of 100, an enemy 8 away (64) becomes the target at once, while one 12 away (144) is only
// recorded in closestEnemyVehicle.
VehicleController* BotAI::GetClosestEnemyVehicle() {
    closestEnemyVehicle = nullptr;
    const VehicleController* own = thisVehicle.get();
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (own == nullptr || vehicles == nullptr)
        return nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& [id, entry] : *vehicles) {
        VehicleController* vehicle = entry.get();
        if (IsExcludedCandidate(vehicle) || !vehicle->IsAvailable() || CheckIfHumanTargetPreference(vehicle))
            continue;
        if (const float distance = SqrDistance(*own, *vehicle); distance < best) {
            best = distance;
            closestEnemyVehicle = vehicle;
        }
    }
    // If nobody qualified, best is still the largest float, so this fails and the present target
    // is kept.
    if (best < stopSqrDistanceToOtherVehicles)
        SetTarget(closestEnemyVehicle.get());
    return closestEnemyVehicle.get();
}

// Compares armour alone, whatever the distance; on a tie the first one met stays. Unlike the
// closest search it leaves the target to the caller.
VehicleController* BotAI::FindWeakestEnemyVehicle() {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (!thisVehicle || vehicles == nullptr)
        return nullptr;
    VehicleController* weakest = nullptr;
    for (const auto& [id, entry] : *vehicles) {
        VehicleController* vehicle = entry.get();
        if (IsExcludedCandidate(vehicle) || !vehicle->IsAvailable() || CheckIfHumanTargetPreference(vehicle))
            continue;
        if (weakest == nullptr || vehicle->Armor() < weakest->Armor())
            weakest = vehicle;
    }
    return weakest;
}

// True means the candidate is to be skipped: outside team modes, a behaviour that prefers humans
// passes over other bots. In team modes bots are never skipped for this reason.
bool BotAI::CheckIfHumanTargetPreference(const VehicleController* vehicle) const {
    return !GameData::IsTeamMode() && vehicle != nullptr && vehicle->IsBot() && currentBehaviour != nullptr &&
           currentBehaviour->HumanTargetPreference;
}

BonusItem::BonusItem* BotAI::GetClosestBonus() {
    const VehicleController* own = thisVehicle.get();
    const BonusDispatcher* dispatcher = BonusDispatcher::Instance();
    if (own == nullptr || dispatcher == nullptr)
        return nullptr;
    const engine::Vector3 position = own->transform()->position();
    // The sphere only answers whether some bonus is near, sparing the scan when none is. The
    // choice itself is made from the dispatcher's list.
    if (engine::Physics::OverlapSphere(position, Settings().bonusSeekingRadius,
                                       engine::LayerMask::GetMask({"Bonus"}),
                                       engine::QueryTriggerInteraction::Collide)
            .empty())
        return nullptr;
    BonusItem::BonusItem* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<BonusItem::BonusItem>& entry : dispatcher->BonusItems()) {
        BonusItem::BonusItem* bonus = entry.get();
        if (bonus == nullptr || bonus->IsTaken())
            continue;
        const float distance = (bonus->transform()->position() - position).sqrMagnitude();
        if (distance >= best)
            continue;
        // A bonus marked unreachable must not lower best, or it would hide a reachable one lying
        // farther away.
        bool unreachable = false;
        for (const engine::Ref<BonusItem::BonusItem>& skipped : inaccessibleBonuses)
            unreachable = unreachable || skipped.get() == bonus;
        if (!unreachable) {
            best = distance;
            closest = bonus;
        }
    }
    return closest;
}

void BotAI::GetDirectionsToTarget() {
    const VehicleController* chosen = target.get();
    if (chosen == nullptr)
        return;
    // Aims for a random point around the target instead of its exact position. Without a target
    // the earlier positionToMove and path stay as they are.
    positionToMove = FindRandomPointNearPosition(chosen->transform()->position(), DIRECTIONS_RADIUS);
    FindPath();
}

void BotAI::TakeBonus(BonusItem::BonusType bonusType, int amount) {
    if (VehicleController* vehicle = thisVehicle.get())
        vehicle->TakeBonus(bonusType, amount);
}

// Reloading and firing need a vehicle in play, but the lifetime is checked in any case, so a bot
// that is out of play can also be removed when its time is up.
void BotAI::MyBotUpdate() {
    VehicleController* vehicle = thisVehicle.get();
    if (vehicle == nullptr)
        return;
    if (vehicle->IsAvailable()) {
        for (auto& [type, weapon] : vehicle->weapons)
            weapon.UpdateReloadingProgress();
        CheckIfFireNeed();
    }
    CheckBotLifetime();
}

void BotAI::OthersBotUpdate() {
    VehicleController* vehicle = thisVehicle.get();
    // An owned vehicle is moved by its own logic; replaying received movement on it as well would
    // work against that.
    if (vehicle == nullptr || vehicle->IsMine())
        return;
    vehicle->MoveClone();
}

// Makes the burst follow the trigger: it starts once, runs while both conditions hold, and stops
// when either fails. PrimaryFire is not even called while no fire is asked for.
void BotAI::CheckIfFireNeed() {
    VehicleController* vehicle = thisVehicle.get();
    if (vehicle == nullptr)
        return;
    if (vehicle->IsRequirePrimaryFire() && vehicle->PrimaryFire()) {
        if (!vehicle->Burst())
            vehicle->StartBurst();
    } else if (vehicle->Burst()) {
        vehicle->StopBurst();
    }
}

// True means the bot may go on. Once the time is up each client gets false, but only the master
// announces the explosion and removes the bot.
bool BotAI::CheckBotLifetime() {
    VehicleController* vehicle = thisVehicle.get();
    if (vehicle == nullptr || !vehicle->IsBot() || RoomTime() < vehicle->KickBotAt())
        return true;
    if (!BattleRegistry::IsMasterClient())
        return false;
    // The removal takes a while to come back; until then every frame finds the time passed.
    if (!lifetimeEnded) {
        lifetimeEnded = true;
        // The explosion is announced before the removal, while the bot's player id can still be
        // read from its vehicle.
        EventInfo_I exploded(vehicle->PlayerId());
        Dispatcher::Send<EventId::VehicleExploded>(exploded, Dispatcher::EventTargetType::ToAll);
        removeBot(*vehicle, false);
    }
    return false;
}

void BotAI::OnBotBehaviourVehicleKilled(EventInfo_III& info) {
    if (currentBehaviour != nullptr)
        currentBehaviour->OnVehicleKilled(info);
}

void BotAI::OnBotBehaviourTakesDamage(EventInfo_U& info) {
    if (currentBehaviour != nullptr)
        currentBehaviour->OnBotTakesDamage(info);
}

void BotAI::OnBotBehaviourVehicleLeft(EventInfo_I& info) {
    if (currentBehaviour != nullptr)
        currentBehaviour->OnVehicleLeftTheGame(info);
}

void BotAI::OnBotBehaviourBonusDestroyed(EventInfo_II& info) {
    if (currentBehaviour != nullptr)
        currentBehaviour->OnBonusDestroyed(info);
}

// Only the owner's copy reports the results of a hit, and only for hits on this very bot. Nothing
// is subtracted here: the armour is read as it stands, so the damage must have been applied
// before.
void BotAI::OnBotTakesDamage(EventInfo_U& info) {
    VehicleController* vehicle = thisVehicle.get();
    if (vehicle == nullptr || !vehicle->IsMine())
        return;
    const std::optional<VehicleDamage::TakenDamage> hit =
        VehicleDamage::ReadTakenDamage(info, Dispatcher::Sender());
    if (!hit || hit->victimId != vehicle->PlayerId())
        return;
    // The availability test keeps a further hit on a bot already out of play from announcing
    // another kill. In the two excepted games no kill is sent from here, while the health change
    // below goes out in each case.
    if (vehicle->IsAvailable() && vehicle->Armor() < 1 &&
        !GameData::IsGame(Game::RotorQuarrel | Game::HoverLance)) {
        EventInfo_III killed(vehicle->PlayerId(), hit->attackerId, static_cast<int>(hit->shellType));
        Dispatcher::Send<EventId::TankKilled>(killed, Dispatcher::EventTargetType::ToAll);
    }
    EventInfo_II health(vehicle->PlayerId(), vehicle->Armor());
    Dispatcher::Send<EventId::TankHealthChanged>(health);
}

// Works in tenths of a second: a draw of 50 waits 5 s and a draw of 75 waits 7.5 s. The random
// spread keeps bots from all searching in the same frame.
float BotAI::LongSearchDelay() {
    return static_cast<float>(MiscTools::random->Next(50, 100)) * 0.1F;
}

// The vehicle is fetched anew each frame, so the loop ends by itself once the vehicle is gone.
engine::Routine BotAI::Aiming() {
    while (VehicleController* vehicle = thisVehicle.get()) {
        vehicle->Aiming();
        co_yield nullptr;
    }
}

engine::Routine BotAI::GettingClosestVehicle() {
    while (thisVehicle) {
        closestEnemyVehicle = GetClosestEnemyVehicle();
        co_yield engine::WaitForSeconds(LongSearchDelay());
    }
}

engine::Routine BotAI::GettingClosestBonus() {
    co_yield nullptr;
    while (thisVehicle) {
        // No new search is made during revenge or while stuck.
        if (currentState != RevengeState() && currentState != StuckState())
            closestBonus = GetClosestBonus();
        if (closestBonus)
            SetState(TakingBonusState(), true);
        co_yield engine::WaitForSeconds(Settings().seekingBonusDelays.RandWithinRange());
    }
}

// Ends for good at the first enemy it finds, and looks again only when its slot is started anew.
// Until then it searches at long random intervals.
engine::Routine BotAI::FindingOneShotEnemyVehicle() {
    co_yield nullptr;
    while (VehicleController* own = thisVehicle.get()) {
        const float reach = Settings().oneShotTargetCheckDistance;
        const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
        if (vehicles != nullptr && !engine::Physics::OverlapSphere(own->transform()->position(), reach,
                                                                   engine::Physics::DefaultRaycastLayers)
                                        .empty()) {
            for (const auto& [id, entry] : *vehicles) {
                VehicleController* vehicle = entry.get();
                // The bot's own data holds the attack value compared below, so without it nobody
                // can be chosen.
                if (IsExcludedCandidate(vehicle) || !own->data)
                    continue;
                // One shot of this bot must be able to sink it: the bot's attack, not the victim's own.
                if (SqrDistance(*own, *vehicle) <= reach * reach && vehicle->Armor() < own->data->attack &&
                    vehicle->IsAvailable()) {
                    // The target is set before the state, because SetState runs OnStart and that
                    // should already see the new victim.
                    SetTarget(vehicle);
                    SetState(OneShotKillState(), currentState != StuckState());
                    co_return;
                }
            }
        }
        co_yield engine::WaitForSeconds(LongSearchDelay());
    }
}

engine::Routine BotAI::FindingTarget() {
    while (thisVehicle) {
        // There is no null test here: the routine relies on Init having set a behaviour. The same
        // behaviour decides both whom to pick and how long to wait before picking again.
        currentBehaviour->FindTarget();
        co_yield engine::WaitForSeconds(currentBehaviour->FindingTargetDelay());
    }
}

engine::Routine BotAI::Shooting() {
    while (thisVehicle) {
        // Checked each frame until the aim is on an enemy and the weapon is fully loaded, that is
        // at progress 1. After the shot the behaviour's own reload time is waited out before the
        // next check.
        if (BotTargetAimed() && WeaponReloadingProgress() >= 1) {
            co_yield currentBehaviour->Shoot();
            co_yield engine::WaitForSeconds(currentBehaviour->MainWeaponReloadTime);
        }
        co_yield nullptr;
    }
}

// Init reports missing settings and refuses to start, so routines that run later treat their
// absence as a program error and throw.
const BotSettings& BotAI::Settings() {
    const BotSettings* settings = BotSettings::Instance();
    if (settings == nullptr)
        throw std::logic_error("BotSettings wasn't loaded!");
    return *settings;
}

float BotAI::Draw(int from, int to) {
    return static_cast<float>(MiscTools::random->Next(from, to));
}

// Renews the path only when others crowd the bot or there is no path; otherwise the old one is
// kept. The pause is drawn once for the whole routine. The path is held by reference across the
// waits, so its owner must keep it alive as long as the routine runs.
engine::Routine BotAI::KeepingAPath(const engine::NavMeshPath& path, float crowdRadius) {
    const float delay = Settings().pathUpdateDelays.RandWithinRange();
    while (VehicleController* vehicle = ThisVehicle()) {
        const bool crowded = !engine::Physics::OverlapSphere(vehicle->transform()->position(), crowdRadius,
                                                             vehicle->OthersLayerMask())
                                  .empty();
        if (crowded || path.corners().empty()) {
            engine::NavMeshObstacle* obstacle = vehicle->SelfObstacle();
            // Remembers whether the obstacle was on, so that one switched off by somebody else is
            // not turned on afterwards.
            const bool carving = obstacle != nullptr && obstacle->enabled();
            if (carving)
                obstacle->SetEnabled(false);
            // The bot's own obstacle would stand in the way of a path that begins at the bot.
            // Switching it off takes some frames to show in the navigation mesh, hence the wait
            // before the search.
            for (int frame = 0; frame < OBSTACLE_OFF_FRAMES; ++frame)
                co_yield nullptr;
            FindPath();
            for (int frame = 0; frame < OBSTACLE_OFF_FRAMES; ++frame)
                co_yield nullptr;
            // A bot gone out of play meanwhile keeps its obstacle off.
            VehicleController* again = ThisVehicle();
            if (carving && again != nullptr && again->IsAvailable())
                if (engine::NavMeshObstacle* own = again->SelfObstacle())
                    own->SetEnabled(true);
        }
        co_yield engine::WaitForSeconds(delay);
    }
}

// Compares the pose before and after stuckTime. Both changes must be small: with limits of 1
// (squared distance) and 10 degrees, a move of 0.5 (0.25 squared) and a turn of 4 count as stuck,
// but the same move with a turn of 30 does not.
engine::Routine BotAI::WatchingForStuck() {
    co_yield nullptr;
    while (VehicleController* vehicle = ThisVehicle()) {
        const engine::Vector3 position = vehicle->transform()->position();
        const engine::Quaternion rotation = vehicle->transform()->rotation();
        co_yield engine::WaitForSeconds(stuckTime);
        // The pointer taken before the wait may be stale by now, so it is fetched again.
        vehicle = ThisVehicle();
        if (vehicle == nullptr)
            co_return;
        const engine::Transform* now = vehicle->transform();
        if ((now->position() - position).sqrMagnitude() < Settings().stuckVelocitySqrMagnitude &&
            engine::Quaternion::Angle(rotation, now->rotation()) < Settings().stuckAngle)
            SetState(StuckState(), CurrentState() != StuckState());
    }
}

// Has no end of its own while the vehicle exists; another movement routine or a stop must replace
// it.
engine::Routine BotAI::MovingForward() {
    while (ThisVehicle() != nullptr) {
        Move(true);
        co_yield nullptr;
    }
}

engine::Routine BotAI::RevengingForward() {
    co_yield engine::WaitForSeconds(Settings().revengeDelays.RandWithinRange());
    const float duration = Settings().revengeTimes.RandWithinRange();
    // Time is added before the move, so a duration of 1 s with frames of 0.25 s gives four moves,
    // and a duration of 0 gives none.
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += engine::Time::deltaTime();
        Move(true);
        co_yield nullptr;
    }
    // The target is cleared before the state changes, so the next state's OnStart does not find
    // the old one. SetState may then resume a saved state instead of Normal.
    SetTarget(nullptr);
    SetState(NormalState(), false);
}
