/*
 * Drives an animal bot from its brain and bends its damage to the battle tutorial. Spawned leads
 * to JoinBattle, which provides brain and loadout and announces the bot; on the owner, Update
 * first lets the brain decide and then derives turretAxis from the brain's target. ReanimateBot
 * swaps in a fresh full brain, while Respawn keeps the present one and sends it to a new
 * destination. The brain pointer can be null, so the control queries fall back to neutral values.
 */
#include "game/battle/bots/TankBotControllerBQ.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/MapZones.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/bots/DummyTankBotAI.h"
#include "game/battle/bots/TankBotAiBQ.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/vehicles/ground/TankBQParts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerBQ, "TankBotControllerBQ");

// The battle tutorial's bot falls to a few hits of the player, and to none while the player learns the
// super weapon.
class TankBotControllerBQ::Damage : public TankDamageBQ {
public:
    explicit Damage(TankBotControllerBQ& bot) : TankDamageBQ(bot), bot(bot) {}

    // Within a lesson the attack value is ignored: of 1000 maximum armor a normal hit takes 600,
    // so two hits empty a full bot, and a crit takes all 1000. Without a lesson the base rule
    // applies, even if the tutorial is on.
    int CalcDamage(int attack, bool critHit) override {
        const std::optional<int> lesson = VehicleLinks::battleTutorialLessonBQ();
        if (!ProfileInfo::IsBattleTutorial() || !lesson)
            return TankDamageBQ::CalcDamage(attack, critHit);
        // Tested before the crit, so that even a crit does nothing in this lesson.
        if (*lesson == TankBotAiBQ::LESSON_USE_SUPER_WEAPON)
            return 0;
        return static_cast<int>(static_cast<float>(bot.MaxArmor()) * (critHit ? 1.0F : TUTORIAL_HIT_SHARE));
    }

private:
    TankBotControllerBQ& bot;
};

TankBotControllerBQ::TankBotControllerBQ() {
    UsePart(std::make_unique<Damage>(*this));
}

// The cast gives null for a missing brain and also for one of another kind, so callers have to
// test the result.
TankBotAiBQ* TankBotControllerBQ::AnimalBrain() const {
    return dynamic_cast<TankBotAiBQ*>(tankBotAI.get());
}

void TankBotControllerBQ::Spawned() {
    // A fault in the set-up of one bot takes that bot out, not the battle.
    try {
        JoinBattle();
    } catch (const std::exception& e) {
        const std::string message = engine::Debug::Escape(e.what());
        engine::Debug::LogError(core::Format("<color=red>{0}</color>\n{1}", message, message));
        engine::Object::Destroy(gameObject());
    }
}

void TankBotControllerBQ::JoinBattle() {
    TankBotParts::JoinWithBrain(*this, tankBotAI);
    consumables.TakeLoadout();
    // Sent last, so that listeners find brain and loadout in place; an exception in an earlier
    // step skips the event and ends in Spawned's handler.
    EventInfo_I joined(PlayerId());
    Dispatcher::Send<EventId::TankJoinedBattle>(joined);
}

void TankBotControllerBQ::ReanimateBot() {
    auto brain = std::make_unique<TankBotAiBQ>(*this);
    // Init runs before the hand-over; if it returns false, null is passed on and the failed brain
    // dies with this scope.
    TankBotParts::ReplaceBrain(*this, tankBotAI,
                               brain->Init(TankBotParts::Personality(*this)) ? std::move(brain) : nullptr);
    TankControllerBQ::ReanimateBot();
    BotDispatcher::RegisterBotAI(tankBotAI.get());
}

void TankBotControllerBQ::OnDestroy() {
    TankBotParts::DropBrain(*this, tankBotAI);
    TankControllerBQ::OnDestroy();
}

void TankBotControllerBQ::Update() {
    if (PhotonView() == nullptr || !tankBotAI)
        return;
    if (IsMine()) {
        tankBotAI->MyBotUpdate();
        // Comes after the brain's update, so the turret follows the target chosen in this frame.
        TurretControl();
    } else {
        tankBotAI->OthersBotUpdate();
    }
    timerImmortal.Tick(engine::Time::deltaTime());
    UpdateEffects();
}

void TankBotControllerBQ::TurretControl() {
    if (ProfileInfo::IsBattleTutorial())
        return;
    const VehicleController* target = tankBotAI ? tankBotAI->Target() : nullptr;
    // A target of another vehicle kind fails this cast and counts as visible.
    const auto* animal = dynamic_cast<const TankControllerBQ*>(target);
    if (target == nullptr || (animal != nullptr && animal->InvisibilityEffect())) {
        turretAxis = engine::Vector2();
        return;
    }
    // Height counts for the distance but not for the axis: an offset of (3, 5, 4) gives the axis
    // (3, 4), and a target 5 units straight above gives a zero axis.
    const engine::Vector3 v = target->transform()->position() - transform()->position();
    if (v.magnitude() < 1)
        return;
    turretAxis = engine::Vector2(v.x, v.z);
}

void TankBotControllerBQ::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    TankControllerBQ::Respawn(position, rotation, restoreLife);
    TankBotAiBQ* brain = AnimalBrain();
    // Copies stop here, since they hold no full brain and leave the route to the master.
    if (brain == nullptr || !BattleRegistry::IsMasterClient())
        return;
    brain->SetState(brain->NormalState(), false);
    brain->SetPositionToMoveByZone(ProfileInfo::IsBattleTutorial() ? MapZoneEnum::Tutorial
                                                                   : MapZoneEnum::Center);
    // The path is searched after the zone is set, so that it leads to the new destination.
    brain->FindPath();
}

bool TankBotControllerBQ::FireButtonPressed() {
    return tankBotAI && tankBotAI->FireButtonPressed();
}

float TankBotControllerBQ::XAxisControl() {
    return tankBotAI ? tankBotAI->XAxisControl() : 0.0F;
}

float TankBotControllerBQ::YAxisControl() {
    return tankBotAI ? tankBotAI->YAxisControl() : 0.0F;
}

float TankBotControllerBQ::TurretAxisControl() {
    return tankBotAI ? tankBotAI->TurretAxisControl() : 0.0F;
}

void TankBotControllerBQ::OurVehicleTakeDamage(int attackerId) {
    TankControllerBQ::OurVehicleTakeDamage(attackerId);
    consumables.AttemptLater();
}
