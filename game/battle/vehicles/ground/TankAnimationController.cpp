/*
 * Plays short clips on a tank's body when the bus reports an engine state or a burst. Both
 * handlers filter by player and then go through PlayClip, which also notes when the clip will end.
 * IsPlaying answers from that time alone, and the suspension code relies on it to keep off the
 * body.
 */
#include "game/battle/vehicles/ground/TankAnimationController.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/VehicleStates.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(TankAnimationController, "TankAnimationController");

namespace {

constexpr int EVENT_PRIORITY = 3;

}  // namespace

bool TankAnimationController::IsPlaying() const {
    return engine::Time::time() < lastClipEnds;
}

void TankAnimationController::Awake() {
    tankController = GetComponent<TankController>();
    animation = GetComponent<engine::Animation>();
    Dispatcher::Subscribe<EventId::EngineStateChanged, &TankAnimationController::OnEngineStateChanged>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::StartBurstFire, &TankAnimationController::OnStartBurstFire>(
        this, EVENT_PRIORITY);
}

void TankAnimationController::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::EngineStateChanged, &TankAnimationController::OnEngineStateChanged>(
        this);
    Dispatcher::Unsubscribe<EventId::StartBurstFire, &TankAnimationController::OnStartBurstFire>(this);
}

void TankAnimationController::OnEngineStateChanged(EventInfo_II& info) {
    const TankController* tank = tankController.get();
    // State clips are for the local player's tank, and not under GrimHammer; shots below have no
    // such title check.
    if (!tank || !tank->IsMain() || info.int1 != tank->PlayerId() || GameData::IsGame(Game::GrimHammer))
        return;
    switch (static_cast<EngineState>(info.int2)) {
        case EngineState::ForwardAcceleration:
        // Speeding up forwards and braking from reverse both push the tank forwards, so they share
        // a clip; the other pair pushes it backwards.
        case EngineState::BackwardBrake:
            PlayClip(startClip);
            break;
        case EngineState::BackwardAcceleration:
        case EngineState::ForwardBrake:
            PlayClip(stopClip);
            break;
        default:
            break;
    }
}

void TankAnimationController::OnStartBurstFire(EventInfo_II& info) {
    const TankController* tank = tankController.get();
    if (!tank || info.int1 != tank->PlayerId())
        return;
    // Other players' tanks recoil from graphics level 1 upwards, the own tank at every level.
    if (tank->IsMain() || Settings::GraphicsLevel() > 0)
        PlayClip(shotClip);
}

void TankAnimationController::PlayClip(const engine::AnimationClip& clip) {
    engine::Animation* player = animation.get();
    if (clip.name.empty() || !player)
        return;
    // The clip is added under its name on first use, as CrossFade looks it up by that name.
    if (!player->GetClip(clip.name))
        player->AddClip(clip, clip.name);
    // Returning here leaves lastClipEnds as it was, so rapid bursts neither restart the clip nor
    // prolong the hold on the body.
    if (player->IsPlaying(clip.name))
        return;
    player->CrossFade(clip.name, FADE_LENGTH);
    // A half-second clip started at time 10 holds the body until 10.5.
    lastClipEnds = engine::Time::time() + clip.length;
}

void TankAnimationController::Fields(engine::FieldVisitor& f) {
    f("shotClip", shotClip);
    f("startClip", startClip);
    f("stopClip", stopClip);
}
