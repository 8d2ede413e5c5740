/*
 * Puts a helicopter under the control of a brain it owns. The spawn routine ends in JoinBattle,
 * which creates the brain, asks for the loadout and subscribes to damage. From then on Update
 * steps the brain, and the control and fire methods pass on what it answers. Until the brain
 * exists those methods report centred axes and no fire. OnDestroy undoes the subscription and
 * drops the brain, and both master switch handlers clear the shield and close a running crash.
 */
#include "game/battle/bots/HelicopterBotController.h"

#include <memory>

#include "engine/base/Debug.h"
#include "engine/base/Object.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/FlightBotParts.h"
#include "game/battle/vehicles/air/HelicopterParts.h"
#include "game/battle/vehicles/weapons/ShieldItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/VehicleInfo.h"

ENGINE_REGISTER_COMPONENT(HelicopterBotController, "HelicopterBotController");

namespace {

// Searches the pairs in order and returns the first match. A record without the parameter yields
// 0, which ReanimateBot then writes as the bot's speed or attack.
float BaseParameter(const VehicleInfo& info, VehicleInfo::VehicleParameter parameter) {
    for (const auto& [which, value] : info.baseParams)
        if (which == parameter)
            return value;
    return 0;
}

}  // namespace

// After the helicopter's spawn, which puts the owner's copy at its flying height: the bot's brain and
// loadout.
class HelicopterBotController::Spawn final : public HelicopterSpawn {
public:
    explicit Spawn(HelicopterBotController& bot) : HelicopterSpawn(bot), bot(bot) {}

protected:
    engine::Routine Routine() override {
        // The helicopter's own spawn has to finish first. The bot may be destroyed during that
        // wait, hence the check before JoinBattle touches it.
        co_yield HelicopterSpawn::Routine();
        if (bot.IsDestroyed() || bot.gameObject() == nullptr)
            co_return;
        bot.JoinBattle();
    }

private:
    HelicopterBotController& bot;
};

HelicopterBotController::HelicopterBotController() {
    UsePart(std::make_unique<ConsumableBotEffects>(*this));
    UsePart(std::make_unique<Spawn>(*this));
}

void HelicopterBotController::JoinBattle() {
    // The owner's path also starts and registers the brain; on the other clients the brain is only
    // put in place.
    if (IsMine())
        ReanimateBot();
    else
        FlightBotParts::ReplaceBrain(*this, helicopterBotAI,
                                     FlightBotParts::Initialised(std::make_unique<HelicopterBotAI>(*this)));
    consumables.TakeLoadout([this](const std::map<int, int>& counts) { InitConsumables(counts); });
    // JoinBattle may run again for the same bot. A second pass renews the brain and the loadout,
    // but stops here and adds no second subscription.
    if (hearsDamage)
        return;
    hearsDamage = true;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &HelicopterBotController::OnBotTakesDamage>(
        this, TankBotParts::DAMAGE_PRIORITY);
}

void HelicopterBotController::ReanimateBot() {
    // The new brain comes first, because the base class's restart and the registration below must
    // meet it and not the one it replaces.
    FlightBotParts::ReplaceBrain(*this, helicopterBotAI,
                                 FlightBotParts::Initialised(std::make_unique<HelicopterBotAI>(*this)));
    VehicleController::ReanimateBot();
    // The dispatcher is given a plain pointer; the controller keeps ownership through
    // helicopterBotAI.
    BotDispatcher::RegisterBotAI(helicopterBotAI.get());
    CancelAllEffects();
    // By now the brain is already running, so missing data or a vehicle absent from the catalogue
    // only leaves the speed and attack as they were.
    if (!data)
        return;
    data->takenDamageRatio = 1;
    const auto& infos = GameData::vehicleInfos;
    auto info = infos->find(id);
    if (info == infos->end())
        return;
    data->speed = BaseParameter(info->second, VehicleInfo::VehicleParameter::Speed);
    // The cast drops the fraction: a catalogue damage of 120.7 becomes an attack of 120.
    data->attack = static_cast<int>(BaseParameter(info->second, VehicleInfo::VehicleParameter::Damage));
}

void HelicopterBotController::OnDestroy() {
    FlightBotParts::DropBrain(*this, helicopterBotAI);
    // The subscription holds this object's address, so it must end here, or a later damage event
    // would reach a destroyed bot. The flag guards against unsubscribing a bot that never got as
    // far as JoinBattle.
    if (hearsDamage)
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &HelicopterBotController::OnBotTakesDamage>(this);
    hearsDamage = false;
    HelicopterController::OnDestroy();
}

void HelicopterBotController::Update() {
    // Without a network view or a brain the whole frame is skipped, the timed effects included.
    if (PhotonView() == nullptr || !helicopterBotAI)
        return;
    // Ownership is asked anew every frame, so after a change of owner the next Update already
    // takes the other branch.
    if (IsMine())
        helicopterBotAI->MyBotUpdate();
    else
        helicopterBotAI->OthersBotUpdate();
    UpdateEffects();
}

bool HelicopterBotController::FireButtonPressed() {
    return helicopterBotAI && helicopterBotAI->FireButtonPressed();
}

float HelicopterBotController::XAxisControl() {
    return helicopterBotAI ? helicopterBotAI->XAxisControl() : 0.0F;
}

float HelicopterBotController::YAxisControl() {
    return helicopterBotAI ? helicopterBotAI->YAxisControl() : 0.0F;
}

float HelicopterBotController::XAxisAltControl() {
    return helicopterBotAI ? helicopterBotAI->XAxisAltControl() : 0.0F;
}

float HelicopterBotController::YAxisAltControl() {
    return helicopterBotAI ? helicopterBotAI->YAxisAltControl() : 0.0F;
}

bool HelicopterBotController::IsRequirePrimaryFire() {
    if (!helicopterBotAI)
        return false;
    // A Target bot holds its gun on a human player until it has them aimed.
    const VehicleController* aimed = Target();
    // The gun is withheld only when all four conditions hold; otherwise the brain's button
    // decides. In a deathmatch a Target bot without the preference for humans never counts a human
    // as aimed, so it does not fire its gun at one.
    if (helicopterBotAI->CurrentBehaviour() == helicopterBotAI->TargetBehaviour() && aimed != nullptr &&
        !aimed->IsBot() && !helicopterBotAI->BotTargetAimed())
        return false;
    return helicopterBotAI->FireButtonPressed();
}

bool HelicopterBotController::IsRequireSecondaryFire() {
    // Stricter than the gun: the brain must have its target aimed whatever the personality, and
    // whether the target is a bot or a human.
    return helicopterBotAI && helicopterBotAI->BotTargetAimed() && helicopterBotAI->FireButtonPressed();
}

float HelicopterBotController::GetClosestNavmeshY() {
    if (!helicopterBotAI)
        return HelicopterController::GetClosestNavmeshY();
    const engine::Vector3 position = transform()->position();
    engine::NavMeshHit hit;
    // Only the areas in the brain's mask are searched. When nothing lies within reach, the bot's
    // own height is returned, so the caller still gets a usable number.
    if (engine::NavMesh::SamplePosition(position, hit, NAVMESH_SEARCH_DISTANCE,
                                        helicopterBotAI->priorityMask))
        return hit.position.y;
    engine::Debug::LogError("Cant find Closest NavMeshY");
    return position.y;
}

void HelicopterBotController::OurVehicleTakeDamage(int attackerId) {
    HelicopterController::OurVehicleTakeDamage(attackerId);
    consumables.AttemptLater();
}

void HelicopterBotController::OnBotTakesDamage(EventInfo_U& info) {
    TankBotParts::HearDamage(*this, helicopterBotAI.get(), info);
}

void HelicopterBotController::OnVehicleCrashing(EventInfo_I& info) {
    const int sender = Dispatcher::Sender();
    // The axes must be braked before the base class handles the crash, because the brain's Move
    // changes nothing once the helicopter is crashing and the last turn and drive would last
    // through the fall. The event must name this bot and come from this client or from the bot's
    // owner.
    if (IsMine() && data && info.int1 == PlayerId() && helicopterBotAI &&
        (FromThisClient(sender) || sender == OwnerId()))
        helicopterBotAI->BrakeAllAxis();
    HelicopterController::OnVehicleCrashing(info);
}

void HelicopterBotController::EndCrashWithKill() {
    if (!IsCrashing() || !data)
        return;
    // The crash state is cleared and its routine stopped before the kill is sent, so the routine
    // cannot run on to its own ending afterwards. The emptied handle marks that no routine is left
    // to stop.
    SetIsCrashing(false);
    if (crashingRoutine) {
        StopCoroutine(crashingRoutine);
        crashingRoutine = {};
    }
    EventInfo_III killed(PlayerId(), lastAttackerId, 0);
    Dispatcher::Send<EventId::TankKilled>(killed, Dispatcher::EventTargetType::ToAll);
}

void HelicopterBotController::OnIamMaster(EventInfo_B& info) {
    DestroyShieldEffect();
    EndCrashWithKill();
    HelicopterController::OnIamMaster(info);
}

void HelicopterBotController::OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) {
    EndCrashWithKill();
    DestroyShieldEffect();
    HelicopterController::OnSwitchMasterFromMe(info);
}

void HelicopterBotController::DestroyShieldEffect() {
    engine::Transform* body = Body();
    if (body == nullptr)
        return;
    // The shield's whole game object is destroyed, not just the component, and a bot without a
    // shield is left as it is.
    if (ShieldItem* shield = body->gameObject()->GetComponentInChildren<ShieldItem>())
        engine::Object::Destroy(shield->gameObject());
}
