/*
 * Turns the controls into fire requests and axis values, finds the points the camera uses, and
 * creates and steers the vehicle's sounds. The controls come through a hook that may give null,
 * which reads as no input. Sounds are of two sorts: the static sources, which
 * InitStaticAudioSources puts in a map by kind for AudioSourcesPlay and AudioSourcesStop, and the
 * looping engine and turret sources, which only the main vehicle gets. Later calls change the
 * volume of the looping sources and do nothing where these were not created.
 */
#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/audio/AudioSourceInsert.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/ui/Settings.h"

namespace {

// Both ratios are shares of the sound volume from the settings.
constexpr float ENGINE_VOLUME_RATIO = 0.5F;
constexpr float TURRET_VOLUME_RATIO = 0.55F;
constexpr float TURRET_SOUND_DISTANCE = 25;

engine::AudioSource* AddLoopingSource(engine::GameObject* object, engine::AudioClip* clip, float volume,
                                      float maxDistance) {
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetMaxDistance(maxDistance);
    // With no Doppler shift the pitch stays what the code sets, which SetEngineNoise relies on to
    // express the load.
    source->SetDopplerLevel(0);
    source->SetVolume(volume);
    return source;
}

}  // namespace

bool VehicleController::IsTitleWithoutVehicleAudio() const {
    return GameData::IsGame(Game::Velmora | Game::GrimHammer | Game::OrbitLynx);
}

bool VehicleController::FireButtonPressed() {
    const VariablesCollectionData* tuning = VariablesCD();
    // An entry in the tuning table wins in both directions: a tuned false makes a continuous
    // weapon fire once per press. The vehicle's own flag counts only when there is no entry.
    const bool continuous = VariablesCollectionData::Has(tuning, VariablesCollectionBoolEnum::ContinuousFire)
                                ? tuning->Item(VariablesCollectionBoolEnum::ContinuousFire, false)
                                : continuousFire;
    const VehicleControls* input = controls();
    if (input == nullptr)
        return false;
    const auto asked = [&](std::string_view action) {
        return continuous ? input->GetButton(action) : input->GetButtonDown(action);
    };
    // The double tap follows the same held-or-pressed rule as the fire button, and counts only for
    // a player who has switched it on.
    return asked("Fire Primary") || (ProfileInfo::isFireOnDoubleTap && asked("Double Tap"));
}

float VehicleController::CachedAxisControl(CachedAxis& cache, std::string_view action) {
    const int frame = engine::Time::frameCount();
    // The first read in a frame asks the controls and later reads in that frame get the same
    // value, so all code in a frame sees one steering input. Missing controls are cached as 0 for
    // the frame too.
    if (cache.frame != frame) {
        const VehicleControls* input = controls();
        cache.value = input ? input->GetAxis(action) : 0.0F;
        cache.frame = frame;
    }
    return cache.value;
}

float VehicleController::XAxisControl() {
    return CachedAxisControl(cachedXAxisControl, "Turn Left/Right");
}

float VehicleController::YAxisControl() {
    return CachedAxisControl(cachedYAxisControl, "Move Forward/Backward");
}

float VehicleController::XAxisAltControl() {
    return CachedAxisControl(cachedXAxisAltControl, "Strafe Left/Right");
}

float VehicleController::YAxisAltControl() {
    return CachedAxisControl(cachedYAxisAltControl, "Turn Up/Down");
}

bool VehicleController::IsRequirePrimaryFire() {
    // An open window holds back the player's fire but not a bot's.
    return PrimaryFireIsOn() && FireButtonPressed() && (IsBot() || !isWindowOnScreen());
}

engine::Transform* VehicleController::ForCam() {
    // Searched only while no point is known. A failed search is not remembered, so a turret
    // assigned later is still found, and setting the point to null brings the search back.
    if (!forCam && turret)
        forCam = turret->Find("ForCamera");
    return forCam.get();
}

void VehicleController::SetForCam(engine::Transform* value) {
    forCam = value;
}

engine::Transform* VehicleController::LookPoint() {
    return lookPoint.get();
}

void VehicleController::SetLookPoint(engine::Transform* value) {
    lookPoint = value;
}

engine::Transform* VehicleController::CameraEndPoint() {
    return cameraEndPoint.get();
}

void VehicleController::SetCameraEndPoint(engine::Transform* value) {
    cameraEndPoint = value;
}

void VehicleController::AudioSourcesPlay(SoundsCollectionEnum kind, bool checkIsPlaying) {
    auto it = audioSources.find(kind);
    // With the check a playing source is left alone; without it Play starts it over. A kind the
    // vehicle has no source for is ignored.
    if (it == audioSources.end() || (checkIsPlaying && it->second.IsPlaying()))
        return;
    it->second.Play();
}

void VehicleController::AudioSourcesStop(SoundsCollectionEnum kind, bool checkIsPlaying) {
    auto it = audioSources.find(kind);
    // The check is the reverse of the one in AudioSourcesPlay: only a source that is playing is
    // stopped.
    if (it == audioSources.end() || (checkIsPlaying && !it->second.IsPlaying()))
        return;
    it->second.Stop();
}

void VehicleController::InitStaticAudioSources() {
    // Cleared before the sounds are looked up, so a vehicle without any ends with an empty map
    // instead of its earlier sources.
    audioSources.clear();
    const SoundsCollectionData* sounds = SoundsCD();
    if (sounds == nullptr)
        return;
    engine::GameObject* audio = engine::GameObject::Create("Audio", transform());
    // The holder sits at the vehicle's origin, and each source is zeroed below it as well, so the
    // sounds come from the vehicle itself.
    audio->transform()->SetLocalPosition(engine::Vector3::zero());
    audio->transform()->SetLocalRotation(engine::Quaternion::identity());
    for (const SoundsCollectionItem* item : sounds->SoundsCollectionItemList()) {
        if (item == nullptr || !item->IsStaticSource())
            continue;
        SoundEventsKit kit = sounds->Kit(item->SoundType());
        const SoundEventsItem* event = kit.Auto(SoundEventsEnum::Default, ObjectType(), 0).First();
        const std::shared_ptr<AudioSourceInsert> insert =
            event ? AudioSourceInsert::CreateAudioSourceSEI(0, audio->transform(), *event, nullptr) : nullptr;
        // Null when the kit has no default event or no source could be made; the item is then
        // skipped. Past this check the event is known to be set.
        engine::AudioSource* source = insert ? insert->Source() : nullptr;
        if (source == nullptr)
            continue;
        source->transform()->SetLocalPosition(engine::Vector3::zero());
        source->transform()->SetLocalRotation(engine::Quaternion::identity());
        source->SetClip(event->Clip());
        const auto range = [event](SoundRangeEnum kind) {
            const SoundRange* found = (*event)[kind];
            // A range the event does not define becomes 1 to 1, which leaves no room for
            // variation.
            return found ? found->range : Halvo::Range::Range(1, 1);
        };
        // A second item of the same kind replaces the entry of the first.
        VehicleAudioSource& kept = audioSources[item->SoundType()];
        kept = VehicleAudioSource{source, range(SoundRangeEnum::Pitch), range(SoundRangeEnum::Volume)};
        // Looping sounds start at once; the others wait for AudioSourcesPlay.
        if (source->loop())
            kept.Play();
    }
}

void VehicleController::SetEngineAudio() {
    if (!IsMain() || IsTitleWithoutVehicleAudio())
        return;
    engine::AudioSource* source =
        AddLoopingSource(gameObject(), engineSound.get(), Settings::SoundVolume() * ENGINE_VOLUME_RATIO,
                         DEFAULT_SOUND_DISTANCE);
    source->SetPitch(1);
    engineAudio = source;
}

void VehicleController::SetTurretAudio() {
    // Unlike the engine source, this one is not created at all when the vehicle has no clip for
    // it.
    if (!IsMain() || !turretRotationSound || IsTitleWithoutVehicleAudio())
        return;
    turretAudio = AddLoopingSource(gameObject(), turretRotationSound.get(),
                                   Settings::SoundVolume() * TURRET_VOLUME_RATIO, TURRET_SOUND_DISTANCE);
}

void VehicleController::SetEngineNoise(float t) {
    engine::AudioSource* source = engineAudio.get();
    if (IsBot() || source == nullptr)
        return;
    // Loads outside 0 to 1 count as the nearest end, so 4 sounds like 1.
    t = std::clamp(t, 0.0F, 1.0F);
    source->SetPitch(1 + 0.15F * t);
    // From half the settings volume when idle to all of it at full load: with a setting of 0.8, a
    // load of 0.5 gives 0.6. Idle matches the volume SetEngineAudio starts with.
    source->SetVolume(Settings::SoundVolume() * (0.5F + 0.5F * t));
}

void VehicleController::OnBattleSettingsSubmited(EventInfo_SimpleEvent&) {
    // This mask is narrower than the one in IsTitleWithoutVehicleAudio, but a title missing here
    // gets no turret source from SetTurretAudio and ends at the null test below.
    if (GameData::IsGame(Game::Velmora | Game::GrimHammer) || !IsMain())
        return;
    // Only the turret needs the new volume here; SetEngineNoise reads the setting each time it is
    // called.
    if (engine::AudioSource* source = turretAudio.get())
        source->SetVolume(Settings::SoundVolume() * TURRET_VOLUME_RATIO);
}

void VehicleController::Log(const std::string& message) const {
    const engine::Vector3 position = transform()->position();
    // The id is written as 0 while the vehicle has no battle record.
    engine::Debug::Log(core::Format("[VehiclesController] {0}{1} ({2:F2}, {3:F2}, {4:F2}) | {5}",
                                    isBot ? "bot" : "plr", data ? data->playerId : 0, position.x, position.y,
                                    position.z, message));
}
