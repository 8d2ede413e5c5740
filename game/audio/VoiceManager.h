#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/audio/VoiceEventKey.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/ui/Localizer.h"

// One line of one language: its recorded variants, its pacing and its priority.
struct VoiceClip {
    static constexpr float DEFAULT_VOICE_VOLUME_RATIO = 2.0F;

    VoiceEventKey eventKey = VoiceEventKey::SACLOSLaunchRequired;
    std::vector<engine::Ref<engine::AudioClip>> variantSounds;
    float intervalLimitSeconds = 0.0F;
    int32_t triesLimit = 0;
    float priority = 0.0F;

    float lastPlayedTime = 0.0F;
    int32_t tries = 0;
    engine::Ref<engine::AudioClip> currentSound;

    // Outside the pause, the first request plays, the next ones up to the limit are skipped, the one reaching
    // the limit plays and starts the count over.
    bool CheckPlaybackAvailability();
    void Play(float volume);
    void Stop();
    bool IsPlaying() const;

    void Fields(engine::FieldVisitor& f);
};

struct VoiceLocale {
    Localizer::LocalizationLanguage language = Localizer::LocalizationLanguage::Undefined;
    std::vector<VoiceClip> clips;

    void Fields(engine::FieldVisitor& f);
};

// The voice lines of a voice pack, by language and key; plays at most one line at a time, a new one only
// when it is at least as important as the one speaking.
class VoiceManager : public engine::Script {
public:
    // Whether the local player's vehicle is crashing, when there is one; then only the crash line is said.
    static inline core::Hook<bool()> isMyVehicleCrashing{"VoiceManager::isMyVehicleCrashing"};
    // The battle camera's node; lines without a voice group follow it in battle.
    static inline core::Hook<engine::Transform*()> battleCamera{"VoiceManager::battleCamera"};

    std::vector<VoiceLocale> locales;

    static VoiceManager* Instance() { return instance; }
    static void Play(VoiceEventKey eventKey, float volume);
    static void Play(VoiceEventKey eventKey);

    // The profile language's line of the key; null when there is none.
    VoiceClip* Find(VoiceEventKey eventKey);
    const VoiceClip* PreviousClip() const { return previousClip; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void CacheClipsDictionary();
    void PlayLine(VoiceClip& clip, float volume);

    static constexpr core::InstanceSlot<VoiceManager> instance{};

    VoiceClip* previousClip = nullptr;
    std::map<Localizer::LocalizationLanguage, std::map<VoiceEventKey, VoiceClip*>> clips;
    // Kept from the unloading of unused assets while the pack is in the scene.
    std::vector<engine::Ref<engine::AudioClip>> heldClips;
};
