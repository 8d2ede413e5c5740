/*
 * Feeds a brain's decisions into the ship's own steering, guns and consumables. JoinBattle, run
 * once the spawn ends, makes the brain, draws a loadout and announces the ship. From then on
 * Update ticks the brain, FixedUpdate moves the ship on its owner, and the axis and fire overrides
 * read what the brain has decided. Damage leads to a consumable through a delayed attempt, a
 * cool-down flag and, for weapons that need a target, an id that Update holds until the guns are
 * ready. Without a brain the overrides answer with no input.
 */
#include "game/battle/bots/ShipBotController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/ShipBotSpawn.h"
#include "game/battle/vehicles/ship/ShipTuning.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"

ENGINE_REGISTER_COMPONENT(ShipBotController, "ShipBotController");

namespace {

constexpr float NO_INPUT = 0.000001F;
constexpr double MIN_CONSUMABLE_DELAY = 1;
constexpr double CONSUMABLE_DELAY_SPAN = 2;

// Falls back to Target when the vehicle has no spawn record or the record is not a bot's, so
// callers get a usable personality either way.
BotBehaviours PersonalityOf(const VehicleController& vehicle) {
    InstantiationDataPlayer* record = vehicle.InstantiationRecord();
    const InstantiationDataBot* bot = record ? record->AsBot() : nullptr;
    return bot ? bot->BotBehaviour() : BotBehaviours::Target;
}

}  // namespace

ShipBotController::ShipBotController() {
    UsePart(std::make_unique<BotEffects>(*this));
    UsePart(std::make_unique<ShipBotSpawn>(*this));
}

std::unique_ptr<ShipBotAI> ShipBotController::MakeBrain() {
    auto brain = std::make_unique<ShipBotAI>(*this);
    if (!brain->Init(PersonalityOf(*this)))
        return nullptr;
    return brain;
}

// Callers build the new brain before the old one is released, so the two exist side by side for a
// moment. The base class holds a raw pointer to the same brain and must be updated with each
// change of owner.
void ShipBotController::ReplaceBrain(std::unique_ptr<ShipBotAI> brain) {
    // The brain it replaces ends its routines, its state routine and its handlers as it goes.
    shipBotAI = std::move(brain);
    SetBotAI(shipBotAI.get());
}

void ShipBotController::JoinBattle() {
    if (IsMine())
        ReanimateBot();
    else
        ReplaceBrain(MakeBrain());

    const std::vector<HV::Bots::BotBehaviourType>& loadouts = HV::Bots::BotBehaviourType::Records();
    // The personality doubles as an index into the loadout table, held to 0..2. With a shorter
    // table the bot simply gets no loadout: a personality of 2 and two records leaves
    // consumablesDic as it was.
    const auto personality = std::clamp(static_cast<int>(PersonalityOf(*this)), 0, 2);
    if (static_cast<std::size_t>(personality) < loadouts.size()) {
        botBehaviourType = loadouts[static_cast<std::size_t>(personality)];
        consumablesDic = botBehaviourType.GetRandomConsumables();
        InitConsumables(std::map<int, int>(consumablesDic.begin(), consumablesDic.end()));
    }
    // Only CoolDown clears this flag, and it is started only by an attempt that the flag itself
    // blocks, so a bot in the tutorial uses no consumables.
    if (ProfileInfo::IsBattleTutorial())
        consumablesCooling = true;
    EventInfo_I joined(PlayerId());
    Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    engine::Debug::Log(core::Format("[ShipBotController] {0} is a {1} bot ship, its brain {2}.",
                                    gameObject()->name(), engine::EnumName(PersonalityOf(*this)),
                                    IsMine() ? "running here" : "following the master"));
}

void ShipBotController::ReanimateBot() {
    brainRunsHere = true;
    ReplaceBrain(MakeBrain());
    engine::Rigidbody* body = CachedRigidbody();
    // Read before the common bot start and put back after it, so whatever mass that start sets
    // does not last.
    const float mass = body ? body->mass() : 0;
    VehicleController::ReanimateBot();
    if (body != nullptr)
        body->SetMass(mass);
    BotDispatcher::RegisterBotAI(shipBotAI.get());
}

void ShipBotController::OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) {
    ShipController::OnSwitchMasterFromMe(info);
    // This copy now only follows, so OnDestroy no longer reports a brain it lacks.
    brainRunsHere = false;
    FreezMoveClone = FREEZE_AFTER_HAND_OVER;
}

void ShipBotController::OnDestroy() {
    BotSpawnEvent::RaiseRemoval(*this);
    // A spawn that the battle scene's teardown cut short was due no brain yet: the player left the battle.
    const engine::Scene* scene = gameObject()->scene();
    if (shipBotAI)
        shipBotAI->OnBotDestroy();
    else if (brainRunsHere && scene != nullptr && scene->isLoaded())
        engine::Debug::LogError("<color=yellow>[ShipBotController]  shipBotAI is null</color>");
    // Comes after OnBotDestroy, which needs the brain, and before the base teardown, which then
    // finds no pointer to a deleted brain.
    ReplaceBrain(nullptr);
    ShipController::OnDestroy();
}

void ShipBotController::Update() {
    if (PhotonView() == nullptr || !shipBotAI)
        return;
    UpdateEffects();
    if (IsMine()) {
        shipBotAI->MyBotUpdate();
    } else if (FreezMoveClone > 0) {
        // The frame ends here for a frozen copy: its turret stays still and a waiting consumable
        // keeps waiting. Only the effects above go on running.
        FreezMoveClone -= engine::Time::deltaTime();
        return;
    } else {
        shipBotAI->OthersBotUpdate();
    }
    RotationWeaponTurrets();
    // A targeted consumable chosen earlier goes off in the first frame the guns are ready. The id
    // is cleared even if the use fails, so there is one try per choice.
    if (consumableAtack >= 0 && IsReadyShoot()) {
        if (BattleConsumable* waiting = GetConsumable(consumableAtack))
            UseConsumable(*waiting);
        consumableAtack = -1;
    }
}

void ShipBotController::FixedUpdate() {
    if (PhotonView() != nullptr && IsMine() && IsAvailable() && shipBotAI)
        MovePlayer();
}

float ShipBotController::TurretRotationSpeedQualifier() const {
    const VariablesCollectionData* tuning = VariablesCD();
    // A bot's own tuning value replaces the ship's qualifier outright; it is not multiplied with
    // it.
    if (!VariablesCollectionData::Has(tuning, VariablesCollectionFloatEnum::TurretRotationSpeedBot))
        return ShipController::TurretRotationSpeedQualifier();
    return tuning->Item(VariablesCollectionFloatEnum::TurretRotationSpeedBot, 0.0F);
}

bool ShipBotController::FireButtonPressed() {
    return shipBotAI && shipBotAI->FireButtonPressed();
}

float ShipBotController::TurretAxisControl() {
    return shipBotAI ? shipBotAI->TurretAxisControl() : 0.0F;
}

float ShipBotController::XAxisControl() {
    return shipBotAI ? shipBotAI->XAxisControl() : 0.0F;
}

float ShipBotController::YAxisControl() {
    return shipBotAI ? shipBotAI->YAxisControl() : 0.0F;
}

float ShipBotController::CalcXAxisAcceleration() {
    // The brain's axis becomes the acceleration directly, with no ramp added here. MotionAnimation
    // reads the same value to roll the hull.
    SetAccelerationX(XAxisControl());
    return AccelerationX();
}

float ShipBotController::CalcYAxisAcceleration() {
    SetAccelerationY(YAxisControl());
    return AccelerationY();
}

float ShipBotController::ZoomRotationSpeed() {
    return RotationSpeed();
}

bool ShipBotController::PrimaryFire() {
    auto weapon = weapons.find(primaryShellInfo.type);
    // The owner is held to the reload and may refuse the shot. A copy never refuses: it registers
    // the shot if it knows the weapon and plays the salvo regardless, since the owner has already
    // decided.
    if (IsMine()) {
        if (weapon == weapons.end() || !weapon->second.IsReady())
            return false;
        weapon->second.RegisterShot();
    } else if (weapon != weapons.end()) {
        weapon->second.RegisterShot(0.05F);
    }
    DoPrimaryFireAsync();
    return true;
}

void ShipBotController::TurretRotation() {
    const VehicleController* target = shipBotAI ? shipBotAI->Target() : nullptr;
    engine::Transform* turret = Turret();
    if (target == nullptr || turret == nullptr)
        return;
    const engine::Vector3 aim = target->transform()->position();
    TranslateLookPointSimulate(aim);
    const engine::Vector3 d = (aim - turret->position()).normalized();
    // The sideways part of the unit direction to the target, so it shrinks as the turret comes
    // round: a target 30 degrees to the right gives 0.5, one straight ahead gives 0.
    const float axis = std::clamp(engine::Vector3::Dot(d, turret->right()), -1.0F, 1.0F);
    shipBotAI->SetTurretAxisControl(axis);
    // The shortest signed turn back to straight ahead: a turret at 350 degrees gives 10, one at 10
    // gives -10.
    const float toAhead = engine::Mathf::DeltaAngle(turret->localRotation().eulerY(), 0);
    float input = 0;
    if (std::abs(axis) <= NO_INPUT) {
        if (TurretCentering()) {
            if (std::abs(toAhead) <= NO_INPUT)
                SetTurretCentering(false);
            else
                input = std::clamp(toAhead, -1.0F, 1.0F);
        }
    } else {
        input = axis;
        SetTurretCentering(false);
    }
    if (std::abs(input) <= NO_INPUT)
        return;
    // The largest turn allowed this frame. At 40 degrees a second and a frame of 0.02 s it is 0.8,
    // so an input of 0.5 turns the turret 0.4.
    const float step = TurretRotationSpeed() * engine::Time::deltaTime();
    if (BattleControlsLinks::turretRotationSensitivity)
        if (const std::optional<float> sensitivity = BattleControlsLinks::turretRotationSensitivity())
            input = HelpTools::ApplySensitivity(input, *sensitivity);
    const float turn = std::clamp(input * step, -step, step);
    // When centring, a turn larger than the angle left would swing past the middle and back again,
    // so the turret snaps to straight ahead instead.
    if (TurretCentering() && std::abs(turn) > std::abs(toAhead))
        turret->SetLocalRotation(engine::Quaternion::identity());
    else
        turret->Rotate(engine::Vector3(0, turn, 0));
}

void ShipBotController::OnCollisionEnter(const engine::Collision& collision) {
    ShipController::OnCollisionEnter(collision);
    if (shipBotAI)
        shipBotAI->OnCollision(collision);
}

void ShipBotController::MotionAnimation() {
    engine::Transform* tilted = Body();
    if (tilted == nullptr)
        return;
    const VariablesCollectionData* tuning = VariablesCD();
    const float t = engine::Time::fixedTime() * SMOOTH_TILT_CHANGE;
    tiltAngleZ = engine::Mathf::Lerp(tiltAngleZ, AccelerationX(), t);
    tiltAngleX = engine::Mathf::Lerp(tiltAngleX, AccelerationY(), t);
    const Halvo::Range::Range pitch =
        ship_tuning::optional::Tuning(tuning, VariablesCollectionRangeEnum::MaxTiltAngleX);
    // Of the angles read back only the heading stays: the tilt sets the other two.
    engine::Vector3 angles(0, tilted->localRotation().eulerY(), 0);
    angles.z =
        tiltAngleZ * ship_tuning::optional::Tuning(tuning, VariablesCollectionFloatEnum::MaxTiltAngleZ);
    // Forward and backward pitch have separate limits. With a tilt of 0.5 and a maximum of 4 the
    // angle is -2.
    angles.x = tiltAngleX >= 0 ? -tiltAngleX * pitch.max : tiltAngleX * pitch.min;
    tilted->SetLocalEulerAngles(angles);
}

void ShipBotController::OurVehicleTakeDamage(int attackerId) {
    if (consumablesCooling || !IsAvailable())
        return;
    // Between 1 and 3 seconds: a draw of 0.25 gives 1 + 0.25 * 2 = 1.5.
    const float delay =
        static_cast<float>(MIN_CONSUMABLE_DELAY + MiscTools::random->NextDouble() * CONSUMABLE_DELAY_SPAN);
    StartCoroutine(DelayedConsumableAttempt(attackerId, delay));
}

engine::Routine ShipBotController::DelayedConsumableAttempt(int attackerId, float delay) {
    co_yield engine::WaitForSeconds(delay);
    TryToUseConsumable(attackerId);
}

engine::Routine ShipBotController::CoolDown(float seconds) {
    co_yield engine::WaitForSeconds(seconds);
    consumablesCooling = false;
}

void ShipBotController::TryToUseConsumable(int attackerId) {
    // Checked again because time has passed since the hit. Several hits in a row each start a
    // delayed attempt; the first to arrive sets the flag and the rest stop here.
    if (consumablesCooling || !IsAvailable())
        return;
    std::vector<BattleConsumable*> ready;
    for (const auto& [id, uses] : consumablesDic)
        if (BattleConsumable* consumable = GetConsumable(id);
            consumable != nullptr && consumable->ReadyForUse())
            ready.push_back(consumable);
    // The cool-down starts before the choice, so an attempt with nothing ready or with a vanished
    // attacker costs a full wait too. UseConsumable also relies on the routine being stored
    // already when it stops it.
    consumablesCooling = true;
    cooldownRoutine = StartCoroutine(
        CoolDown(static_cast<float>(botBehaviourType.periodOfUse) + CONSUMABLE_COOL_DOWN_EXTRA));
    if (ready.empty())
        return;
    BattleConsumable* chosen =
        ready[static_cast<std::size_t>(MiscTools::random->Next(0, static_cast<int>(ready.size())))];
    const ConsumableInfo& info = chosen->Info();
    // Anything that neither flies nor is a super weapon needs no target and is used at once.
    if (!info.IsSuperWeapon() && info.flightDistance <= 0) {
        UseConsumable(*chosen);
        return;
    }
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    auto attacker = vehicles ? vehicles->find(attackerId) : decltype(vehicles->end()){};
    if (vehicles == nullptr || attacker == vehicles->end() || !attacker->second)
        return;
    if (AimingController* aiming = GetAimingController())
        aiming->SetTarget(attacker->second.get());
    if (shipBotAI)
        shipBotAI->SetTarget(attacker->second.get());
    // Not used yet: Update fires it once the guns are ready, by then aimed at the attacker.
    consumableAtack = info.id;
}

void ShipBotController::UseConsumable(BattleConsumable& consumable) {
    if (!consumable.Use())
        return;
    const ConsumableInfo& info = consumable.Info();
    engine::Debug::Log(core::Format("[ShipBotController] {0} uses {1}.", gameObject()->name(), info.name));
    // A consumable with a lifetime is not counted down, so its entry stays for the whole life.
    if (info.lifetime > 0)
        return;
    auto entry = consumablesDic.find(info.id);
    if (entry == consumablesDic.end())
        return;
    // Two uses become one and the entry stays; one becomes zero and the entry goes, so the map
    // holds no spent ids.
    if (--entry->second > 0)
        return;
    consumablesDic.erase(entry);
    // Stopping the routine leaves consumablesCooling set for good, which spares a bot with nothing
    // left any further attempts.
    if (consumablesDic.empty() && cooldownRoutine) {
        StopCoroutine(cooldownRoutine);
        cooldownRoutine = {};
    }
}
