/*
 * Chooses and plays one voice line at a time from the clips of the current language. Awake indexes
 * the clips by language and key and retains their sounds; Play then finds the clip, asks it
 * whether it may speak yet, weighs it against the line still playing and starts it. The state is
 * split: a clip keeps its own cooldown, try count and current sound, while the manager remembers
 * the previous clip so that it can be stopped.
 */
#include "game/audio/VoiceManager.h"

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/core/math/Random.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(VoiceManager, "VoiceManager");

void VoiceClip::Fields(engine::FieldVisitor& f) {
    f("eventKey", eventKey);
    f("variantSounds", variantSounds);
    f("intervalLimitSeconds", intervalLimitSeconds);
    f("triesLimit", triesLimit);
    f("priority", priority);
}

// Changes the try count, so call it once per request. A call inside the interval is refused
// without counting. With triesLimit 3, the first call passes (count 1), the second is refused (2),
// and the third passes and resets the count to 0; with a limit of 1 or less each call passes.
bool VoiceClip::CheckPlaybackAvailability() {
    if (engine::Time::time() < lastPlayedTime + intervalLimitSeconds)
        return false;
    const int32_t old = tries;
    tries = old + 1;
    if (old != 0 && tries < triesLimit)
        return false;
    if (tries >= triesLimit)
        tries = 0;
    return true;
}

void VoiceClip::Play(float volume) {
    if (variantSounds.empty())
        return;
    // The presentation's generator: which variant speaks must not move the battle's draws.
    const int pick = MiscTools::presentationRandom->Next(0, static_cast<int>(variantSounds.size()));
    currentSound = variantSounds[static_cast<size_t>(pick)];
    engine::AudioClip* sound = currentSound.get();
    // False means that the voice group did not take the clip, and the line goes out another way.
    // The volume argument is used only in the battle branch below.
    if (!AudioDispatcher::VoicePlayClip(sound)) {
        if (GameData::IsHangarScene()) {
            AudioDispatcher::PlayClip(sound);
        } else {
            engine::Transform* camera = VoiceManager::battleCamera();
            if (camera == nullptr)
                return;
            AudioDispatcher::PlayClipAtPosition(sound, volume * DEFAULT_VOICE_VOLUME_RATIO,
                                                AudioDispatcher::Channel::Voice, camera);
        }
    }
    // Not reached when there is no camera, so a line that could not be played does not start its
    // interval.
    lastPlayedTime = engine::Time::time();
}

void VoiceClip::Stop() {
    engine::AudioClip* sound = currentSound.get();
    // A line said without a voice group is stopped where it plays, as IsPlaying looks for it there.
    const GameSoundData* data = AudioDispatcher::GameSD();
    if (data == nullptr || data->VoiceAMG() == nullptr || !AudioDispatcher::StopVoiceClip(sound))
        AudioDispatcher::Stop(sound);
}

bool VoiceClip::IsPlaying() const {
    engine::AudioClip* sound = currentSound.get();
    if (sound == nullptr)
        return false;
    const GameSoundData* data = AudioDispatcher::GameSD();
    if (data != nullptr && data->VoiceAMG() != nullptr)
        return AudioDispatcher::IsPlayingVoiceClip(sound);
    return AudioDispatcher::IsPlaying(sound);
}

void VoiceLocale::Fields(engine::FieldVisitor& f) {
    f("language", language);
    f("clips", clips);
}

void VoiceManager::Fields(engine::FieldVisitor& f) {
    f("locales", locales);
}

void VoiceManager::Awake() {
    instance.Take(this);
    // The index stores pointers into locales, so locales must not be changed afterwards without
    // building it again.
    CacheClipsDictionary();
    std::set<engine::AudioClip*> held;
    std::string languages;
    for (const VoiceLocale& locale : locales) {
        languages += (languages.empty() ? "" : ", ") + engine::EnumName(locale.language);
        // A sound shared by several lines is retained once, thanks to the set, which matches the
        // single Release in OnDestroy.
        for (const VoiceClip& clip : locale.clips)
            for (const auto& variant : clip.variantSounds)
                if (engine::AudioClip* sound = variant.get(); sound && held.insert(sound).second) {
                    sound->Retain();
                    heldClips.emplace_back(sound);
                }
    }
    engine::Debug::Log(core::Format("[VoiceManager] {0} speaks {1} with {2} clips", gameObject()->name(),
                                    languages, static_cast<int>(heldClips.size())));
}

void VoiceManager::OnDestroy() {
    for (const auto& held : heldClips)
        if (engine::AudioClip* sound = held.get())
            sound->Release();
    heldClips.clear();
    instance.Release(this);
}

// If a language lists a key twice, the later clip replaces the earlier one.
void VoiceManager::CacheClipsDictionary() {
    clips.clear();
    for (VoiceLocale& locale : locales)
        for (VoiceClip& clip : locale.clips)
            clips[locale.language][clip.eventKey] = &clip;
}

// The language is read on each call, so a switch takes effect with the next line. There is no
// fallback to another language.
VoiceClip* VoiceManager::Find(VoiceEventKey eventKey) {
    const auto language =
        clips.find(static_cast<Localizer::LocalizationLanguage>(ProfileInfo::languageIndex.live()));
    if (language == clips.end())
        return nullptr;
    const auto clip = language->second.find(eventKey);
    return clip == language->second.end() ? nullptr : clip->second;
}

void VoiceManager::Play(VoiceEventKey eventKey) {
    Play(eventKey, Settings::SoundVolume());
}

void VoiceManager::Play(VoiceEventKey eventKey, float volume) {
    // Once the player's vehicle is crashing, only the crash line itself may be spoken.
    if (eventKey != VoiceEventKey::Crashing && isMyVehicleCrashing())
        return;
    VoiceManager* manager = instance;
    if (manager == nullptr)
        return;
    VoiceClip* clip = manager->Find(eventKey);
    if (clip == nullptr)
        return;
    // Asked before the priorities are compared, so a request that loses to the current line still
    // counts as a try.
    const bool available = clip->CheckPlaybackAvailability();
    // A playing line gives way to one of equal or higher priority, and only if the new one is
    // available; otherwise it would be cut off for silence.
    if (VoiceClip* previous = manager->previousClip; previous && previous->IsPlaying()) {
        if (previous->priority > clip->priority || !available)
            return;
        previous->Stop();
    }
    if (available)
        manager->PlayLine(*clip, volume);
}

void VoiceManager::PlayLine(VoiceClip& clip, float volume) {
    clip.Play(volume);
    previousClip = &clip;
    if (const engine::AudioClip* sound = clip.currentSound.get())
        engine::Debug::Log(
            core::Format("[VoiceManager] {0}: {1}", engine::EnumName(clip.eventKey), sound->name()));
}
