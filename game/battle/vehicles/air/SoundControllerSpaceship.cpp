/*
 * Plays the sounds of the player's own ship from battle events, collisions and the ship's
 * throttle. Joining the battle creates the engine and friction loops; until then both wrappers are
 * empty, which is why the other handlers test them. From then on Update shapes the engine loop,
 * collisions switch the friction loop on and off, and kill, respawn and availability events stop,
 * restart or fade the sound. Events reach every instance, so each handler first checks that its
 * ship is the main one.
 */
#include "game/battle/vehicles/air/SoundControllerSpaceship.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(SoundControllerSpaceship, "SoundControllerSpaceship");

namespace {

constexpr float CONTACT_VOLUME = 1.0F;

}  // namespace

void SoundControllerSpaceship::Awake() {
    spaceshipController = GetComponent<SpaceshipController>();
    // The subscriptions are bound to this object, so each one needs its counterpart in OnDestroy;
    // otherwise the dispatcher would go on calling a destroyed component.
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &SoundControllerSpaceship::OnTankJoinedBattle>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &SoundControllerSpaceship::OnTankKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankRespawned, &SoundControllerSpaceship::OnTankRespawned>(this,
                                                                                              EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankAvailabilityChanged,
                          &SoundControllerSpaceship::OnTankAvailabilityChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &SoundControllerSpaceship::OnVolumeEvent>(
        this, EVENT_PRIORITY);
}

void SoundControllerSpaceship::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &SoundControllerSpaceship::OnTankJoinedBattle>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &SoundControllerSpaceship::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &SoundControllerSpaceship::OnTankRespawned>(this);
    Dispatcher::Unsubscribe<EventId::TankAvailabilityChanged,
                            &SoundControllerSpaceship::OnTankAvailabilityChanged>(this);
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &SoundControllerSpaceship::OnVolumeEvent>(this);
}

bool SoundControllerSpaceship::IsMain() const {
    const SpaceshipController* ship = spaceshipController.get();
    return ship != nullptr && ship->IsMain();
}

bool SoundControllerSpaceship::IsOwnMain(int playerId) const {
    // IsMain comes first because it also rules out a missing ship, which the next operand
    // dereferences.
    return IsMain() && spaceshipController->PlayerId() == playerId;
}

void SoundControllerSpaceship::Update() {
    // Nothing is written while the ship is unavailable, so Update does not overwrite the volume
    // during the fade started by OnTankAvailabilityChanged.
    if (!engineAudio || !IsMain() || !spaceshipController->IsAvailable())
        return;
    const SpaceshipController& ship = *spaceshipController;
    // The clamp keeps pitch and volume inside the ship's limits even when it goes faster than its
    // maximum. Halfway, a pitch range of 0.8 to 1.3 gives 0.8 + 0.5 * 0.5 = 1.05.
    const float t = std::clamp(ship.AccelerationProgress(), 0.0F, 1.0F);
    engineAudio->SetPitch(ship.minEnginePitch + (ship.maxEnginePitch - ship.minEnginePitch) * t);
    engineAudio->SetVolume(ship.minEngineVolume + (ship.maxEngineVolume - ship.minEngineVolume) * t);
}

void SoundControllerSpaceship::OnTankJoinedBattle(EventInfo_I& info) {
    if (!IsOwnMain(info.int1))
        return;
    const SpaceshipController& ship = *spaceshipController;
    engineAudio = SetAudioSource(ship.engineSound.get(), true, ENGINE_VOLUME);
    // The friction clip is drawn once per join, so repeated scrapes grind with the same sound. The
    // loop is only prepared here and first plays on a collision.
    frictionAudio = SetAudioSource(DrawClip(ship.frictionSounds), true, COLLISION_VOLUME);
    audioWrappers = {frictionAudio, engineAudio};
    if (!engineAudio->IsPlaying())
        engineAudio->Play();
}

void SoundControllerSpaceship::OnTankKilled(EventInfo_III& info) {
    if (IsOwnMain(info.int1))
        StopAllPlaying();
}

void SoundControllerSpaceship::OnTankRespawned(EventInfo_I& info) {
    // The loop may still be running, so it is started only if a kill or a finished fade has
    // silenced it.
    if (IsOwnMain(info.int1) && engineAudio && !engineAudio->IsPlaying())
        engineAudio->Play();
}

void SoundControllerSpaceship::OnTankAvailabilityChanged(EventInfo_II& info) {
    // Only the loss of availability, int2 == 0, is handled. Becoming available again does not
    // restart the engine; the respawn event does.
    if (engineAudio && info.int2 == 0 && IsOwnMain(info.int1))
        FadeOutAllPlaying();
}

void SoundControllerSpaceship::OnVolumeEvent(EventInfo_SimpleEvent&) {
    if (IsMain())
        UpdateVolumes();
}

void SoundControllerSpaceship::OnCollisionEnter(const engine::Collision& collision) {
    // A relative speed of exactly 6 already counts as a hit.
    if (!IsMain() || collision.relativeVelocity.magnitude() < COLLISION_SENSITIVITY)
        return;
    // Kept for the matching exit, which measures from it how long the contact lasted.
    lastCollisionEnterTime = engine::Time::time();
    PlayCollisionSound(collision, true);
    if (frictionAudio && !frictionAudio->IsPlaying())
        frictionAudio->Play();
}

void SoundControllerSpaceship::OnCollisionExit(const engine::Collision& collision) {
    if (!IsMain())
        return;
    // Has to be set before PlayCollisionSound, which subtracts the enter time from it.
    lastCollisionExitTime = engine::Time::time();
    PlayCollisionSound(collision, false);
    if (frictionAudio && frictionAudio->IsPlaying())
        frictionAudio->Stop();
}

// Dereferences the ship without a check, so callers must have passed IsMain first.
void SoundControllerSpaceship::PlayCollisionSound(const engine::Collision& collision, bool enter) {
    const SpaceshipController& ship = *spaceshipController;
    engine::AudioClip* clip = nullptr;
    if (!enter) {
        // A contact of 0.3 s ends silently, while one of 0.8 s gets an exit sound, so quick bumps
        // make only their first noise.
        if (lastCollisionExitTime - lastCollisionEnterTime > MIN_COLLISION_EXIT_SOUND_GAP)
            clip = DrawClip(ship.defaultCollisionExitSounds);
    } else if (collision.gameObject != nullptr &&
               MiscTools::CheckIfLayerInMask(ship.OthersLayerMask(), collision.gameObject->layer())) {
        clip = DrawClip(ship.shipCollisionSounds);
    } else {
        clip = DrawClip(ship.defaultCollisionEnterSounds);
    }
    // A clip that is still sounding is not started again, so rapid contacts do not stack copies of
    // it; a different clip from the same set can still overlap. No clip drawn means no sound.
    if (clip != nullptr && !AudioDispatcher::IsPlaying(clip))
        AudioDispatcher::PlayClipAtPosition(clip, transform()->position(), CONTACT_VOLUME, nullptr);
}
