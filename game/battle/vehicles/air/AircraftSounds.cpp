/*
 * Tunes the running engine's pitch and volume and plays the aircraft's explosion. Both methods
 * draw on the vehicle's sound collection, but the engine falls back to engineAudio with the min
 * and max fields when the collection or its source is absent, whereas the explosion is then
 * silent. Steering input and the turn-back manoeuvre shift the engine sound on either path.
 */
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/ui/Settings.h"

namespace {

// While the manoeuvre lasts the engine is heard strained: higher and quieter.
constexpr float TURN_BACK_PITCH = 0.1F;
constexpr float TURN_BACK_VOLUME = -0.1F;

}  // namespace

void AircraftController::SetEngineNoise(float t) {
    const float x = XAxisControl();
    const float y = YAxisControl();
    // The stronger axis alone counts, not the sum: x = 0.6 and y = -0.8 give 0.8 times the ratio.
    const float steering = std::fabs(x) > std::fabs(y) ? x : y;
    const float extra = std::fabs(steering) * ratioEnginePitchXY;
    // Acts as a switch for the two offsets below, dropping to 0 once the manoeuvre starts ending.
    const float turning = IsTurningBack() && !turnBackData.IsEnding() ? 1.0F : 0.0F;

    const auto engineSource = audioSources.find(SoundsCollectionEnum::Engine);
    if (SoundsCollectionData::Contains(SoundsCD(), {SoundsCollectionEnum::Engine}) &&
        engineSource != audioSources.end()) {
        engine::AudioSource* source = engineSource->second.source.get();
        SoundEventsKit kit = SoundsCD()->Kit(SoundsCollectionEnum::Engine);
        kit.Auto(SoundEventsEnum::Default, ObjectType(), 0);
        const SoundEventsItem* event = kit.First();
        // Leaves pitch and volume as last set; engineAudio is not tried from here.
        if (source == nullptr || event == nullptr)
            return;
        if (const SoundRange* pitch = (*event)[SoundRangeEnum::Pitch])
            source->SetPitch(extra + pitch->range.Lerp(t) + turning * TURN_BACK_PITCH);
        if (const SoundRange* volume = (*event)[SoundRangeEnum::Volume])
            source->SetVolume(volume->range.Lerp(t) + turning * TURN_BACK_VOLUME);
        return;
    }
    engine::AudioSource* source = engineAudio.get();
    if (source == nullptr)
        return;
    source->SetPitch(extra + engine::Mathf::Lerp(minEnginePitch, maxEnginePitch, t) +
                     turning * TURN_BACK_PITCH);
    source->SetVolume(Settings::SoundVolume() * engine::Mathf::Lerp(minEngineVolume, maxEngineVolume, t) +
                      turning * TURN_BACK_VOLUME);
}

void AircraftController::PlayExplosionSound() {
    const SoundsCollectionData* sounds = SoundsCD();
    if (sounds == nullptr)
        return;
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Explosion);
    kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, 0);
    if (!kit.IsNotEmpty())
        return;
    // The main vehicle's explosion is played at the battle camera, any other's at the aircraft
    // itself.
    engine::Transform* at = IsMain() ? VehicleLinks::battleCamera() : transform();
    if (at != nullptr)
        AudioDispatcher::Player3d(at).Play(kit, 0);
}
