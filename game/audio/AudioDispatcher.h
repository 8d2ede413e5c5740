#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/audio/AudioSourceInsert.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"

class AudioPlayer3d;
struct SoundsCollectionItem;

// The sound service of a scene: plays the interface tables' sounds and voice clips on pooled sources of
// their mixer groups, sets the mixer's volumes and trims the pools. Callers use the static operations; the
// one-off battle sounds go through PlayClipAtPosition and Player3d.
class AudioDispatcher : public engine::Script {
public:
    using Channel = AudioSourceInsert::Channel;

    static constexpr int AUDIO_SOURCE_AMOUNT = 5;
    static constexpr float MAX_DISTANCE = 65.0F;
    static constexpr float MAX_DISTANCE_OL = 200.0F;
    static constexpr float MAX_DISTANCE_SL = 800.0F;
    static constexpr float SOURCES_CLEANING_INTERVAL = 10.0F;

    // Where the player hears the battle's one-off sounds from; null when nobody listens, and then no sound
    // is out of hearing.
    static inline core::Hook<engine::Transform*()> listener{"AudioDispatcher::listener"};

    engine::Ref<GameSoundData> gameSoundData;

    static AudioDispatcher* Instance() { return instance; }
    static GameSoundData* GameSD();
    static float MaxDistance();

    // Sets an exposed mixer parameter to the volume in decibels (a muted volume is the floor); false
    // without a dispatcher, its data or a mixer.
    static bool SetVolume(const std::string& variable, float value);
    // Without a mixer the general pool's ungrouped sources follow the sound setting.
    static void SetAudioSourcesVolume();

    // The table's clip on the table's group; false, playing nothing, without a table or a clip.
    static bool PlayClip(UIHangarSoundEnum type, bool isReplaceEmptyWithDefault, bool isLoop = false,
                         bool isDontDestroy = false);
    static bool PlayClip(UIBattleSoundEnum type, bool isReplaceEmptyWithDefault);
    // The variant of the kind named by the data; false for no data.
    static bool PlayClip(UIBattleSoundEnum type, const std::string& data, bool isReplaceEmptyWithDefault);
    static void StopClip(UIHangarSoundEnum type);
    static void StopClip(UIBattleSoundEnum type);
    static bool IsPlaying(UIBattleSoundEnum type);

    static bool VoicePlayClip(engine::AudioClip* clip);
    static bool StopVoiceClip(engine::AudioClip* clip);
    static bool IsPlayingVoiceClip(engine::AudioClip* clip);

    // Plays the clip at the listener through the group, on a free source of the group's pool, or, kept
    // alive, on a source of its own that survives a scene change and goes shortly after the clip.
    static bool PlayClipWithMixer(engine::AudioMixerGroup* group, engine::AudioClip* clip, bool isLoop,
                                  bool isDontDestroy, bool bypassReverbZones);
    static void StopClip(engine::AudioClip* clip, engine::AudioMixerGroup* group);
    static bool IsPlaying(engine::AudioClip* clip, engine::AudioMixerGroup* group);

    // The clip once, unlooped at the normal pitch, on a free insert of the general pool at the sound
    // setting's volume; the insert lets a caller keep the sound alive. Null without a dispatcher or a clip.
    static std::shared_ptr<AudioSourceInsert> PlayClip(engine::AudioClip* clip);
    static void Stop(engine::AudioClip* clip);
    static bool IsPlaying(engine::AudioClip* clip);

    // The clip at the world position on a free insert of the channel in the general pool, at the volume
    // given, following the parent when one is given; none for no clip or farther from the main camera
    // than MaxDistance. Without a dispatcher a source of its own plays it and goes when the clip ends.
    static engine::AudioSource* PlayClipAtPosition(engine::AudioClip* clip, float volume, Channel channel,
                                                   engine::Vector3 position, engine::Transform* parent,
                                                   bool needLoop);
    // Once, at the sound setting's volume, on the Master channel.
    static engine::AudioSource* PlayClipAtPosition(engine::AudioClip* clip, engine::Vector3 position,
                                                   engine::Transform* parent = nullptr);
    // One of the clips, picked by the presentation generator (a sound never shifts what the battle decides),
    // as the one above; none for no clips.
    static engine::AudioSource* PlayRandomClipAtPosition(
        const std::vector<engine::Ref<engine::AudioClip>>& clips, engine::Vector3 position);
    // At the parent's position, following it, at the sound setting's volume times `volume`; none without a
    // parent.
    static engine::AudioSource* PlayClipAtPosition(engine::AudioClip* clip, float volume, Channel channel,
                                                   engine::Transform* parent);
    // Once, at the sound setting's volume times the volume given, on the Master channel.
    static engine::AudioSource* PlayClipAtPosition(engine::AudioClip* clip, engine::Vector3 position,
                                                   float volume, engine::Transform* parent);
    // A player of sound events standing at the position.
    static AudioPlayer3d Player3d(engine::Vector3 position);
    // A player of sound events on the node, whose sources follow it.
    static AudioPlayer3d Player3d(engine::Transform* parent);
    // Whether a sound of the kind is heard at the point: the listener strictly nearer than the kind's
    // hearing distance. Any point is for no kind; none is without a dispatcher or a listener.
    static bool IsCorrectPosition(engine::Vector3 point, const SoundsCollectionItem* item);
    static bool IsCorrectPosition(const engine::Transform* node, const SoundsCollectionItem* item);
    // From the scene's listener the dispatcher found, else the hook's, to the point; none without either.
    static std::optional<float> ListenerDistance(engine::Vector3 point);

    // The pools' sizes, for the trim's checks.
    static size_t GeneralPoolSize();
    static size_t GroupPoolSize(engine::AudioMixerGroup* group);

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnDestroy() override;

    // The first free insert of the channel in the general pool, else a new one there.
    static std::shared_ptr<AudioSourceInsert> FindFreeInsert(Channel channel);
    // The first free insert of the channel on the group (custom loops' inserts are never free), else a new
    // one in the group's pool.
    static std::shared_ptr<AudioSourceInsert> FindFreeInsert(Channel channel, engine::AudioMixerGroup* group);
    // A free copy of the item's audio template, claimed for the item; null without a dispatcher or a
    // template.
    static std::shared_ptr<AudioSourceInsert> FindFreeInsert(const SoundEventsItem& item);
    // A new, unplayed insert for a looping beep of the battle table's kind on the battle group; null
    // without the table or the kind's clip. The caller runs AudioSourceInsert::CustomLoop on it.
    static std::shared_ptr<AudioSourceInsert> CustomLoopASI(UIBattleSoundEnum type, float delayCustomLoop,
                                                            std::optional<Halvo::Range::Range> range = {});
    // An insert on the caller's object, in the general pool but never handed out, trimmed or moved.
    static engine::AudioSource* CreateAudioSource(engine::GameObject* target, Channel channel);

private:
    using Pool = AudioSourceInsert::List;

    void Initialise();
    std::shared_ptr<AudioSourceInsert> CreateInsert(Channel channel, Pool& pool, engine::Transform* parent);
    Pool& GroupPoolFor(engine::AudioMixerGroup* group);
    void SourcesCleaning();
    static bool IsPlaying(const Pool& pool, engine::AudioClip* clip);
    static void Stop(const Pool& pool, engine::AudioClip* clip);
    const Pool* GroupPool(engine::AudioMixerGroup* group) const;

    void OnVolumeEvent(EventInfo_SimpleEvent&);
    void OnBeforeReconnecting(EventInfo_SimpleEvent&);

    static constexpr core::InstanceSlot<AudioDispatcher> instance{};

    int lastInsertId = 0;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::Transform> audioListenerTransform;
    Pool audioSourceInserts;
    std::vector<std::pair<engine::Ref<engine::AudioMixerGroup>, Pool>> AudioSourceInsertDict;
};
