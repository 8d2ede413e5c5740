#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/time/Range.h"

struct SoundEventsItem;
struct SoundRange;
enum class SoundRangeEnum : int32_t;

// One engine audio source as the dispatcher's pools hand it out: made with the game's settings for its
// channel or copied from a sound event's template, filled for a play and started with a time stamp.
class AudioSourceInsert {
public:
    enum class Channel : int32_t { Master = 0, Voice = 1, Crash = 2, SpatialBlendOff = 3 };
    using List = std::vector<std::shared_ptr<AudioSourceInsert>>;

    static constexpr float DELAY_ON_DESTROY = 2.0F;
    static constexpr float RECENTLY_DURATION = 20.0F;
    static constexpr float NO_CUSTOM_LOOP = -1.0F;
    // How long a paused custom loop waits before it looks at its delay again.
    static constexpr float PAUSED_LOOP_CHECK = 1.0F;

    // A new object "AudioSource_{id} ({channel})" under the parent (the scene's root for none).
    static std::shared_ptr<AudioSourceInsert> CreateAudioSource(int id, Channel channel,
                                                                engine::Transform* parent, List* list);
    // A source added to the caller's object, which keeps it: the pools never reuse, trim or move it.
    static std::shared_ptr<AudioSourceInsert> CreateAudioSource(int id, Channel channel,
                                                                engine::GameObject* target, List* list);
    // A copy of the item's audio template, which brings every source setting; null without a template
    // or a source on it.
    static std::shared_ptr<AudioSourceInsert> CreateAudioSourceSEI(int id, engine::Transform* parent,
                                                                   const SoundEventsItem& item, List* list,
                                                                   bool useParent = true);
    static void ChannelApply(engine::AudioSource& source, AudioSourceInsert& insert, Channel channel,
                             bool isSpatialBlendApply);

    engine::AudioSource* Source() const;
    Channel GetChannel() const { return channel; }
    const SoundEventsItem* SoundEventsItemOf() const { return soundEventsItem; }
    void SetSoundEventsItem(const SoundEventsItem* item) { soundEventsItem = item; }
    const std::string& PrefabName() const { return prefabName; }
    float LastPlayed() const { return lastPlayed; }

    void Play();
    void Play(engine::Vector3 position, const SoundEventsItem& item, engine::Transform* parent);
    void Stop();
    bool IsPlaying() const;
    bool IsPlayedRecently() const;
    bool IsDontDestroy() const { return isDontDestroy; }
    // True detaches the source's object and keeps it across scene loads; false only clears the flag.
    void SetDontDestroy(bool value);
    bool IsAttachedToSpecificGameObject() const { return isAttached; }
    void SetAttachedToSpecificGameObject(bool value) { isAttached = value; }

    AudioSourceInsert& FillAudioSource(engine::Vector3 position, engine::AudioClip* clip,
                                       engine::AudioMixerGroup* group, engine::Transform* parent);
    AudioSourceInsert& FillAudioSource(engine::Vector3 position, const SoundEventsItem& item,
                                       engine::Transform* parent);

    void ApplySoundRangesAll();
    void ApplySoundRangesAll(float value, float addValue);
    void ApplySoundRange(const SoundRange& range, float value, float addValue, float ratio);
    void ApplySoundRange(SoundRangeEnum kind, float value, float addValue, float ratio);

    // Beeps the source once per pause while `customLoopDelay` says so: 0 pauses the loop, -1 ends it.
    // The routine holds the insert, so it outlives a pool that drops it; a destroyed source ends it.
    static engine::Routine CustomLoop(std::shared_ptr<AudioSourceInsert> insert);

    float customLoopDelay = NO_CUSTOM_LOOP;
    Halvo::Range::Range customLoopRange{0.2F, 1.0F};

private:
    static std::shared_ptr<AudioSourceInsert> Create(int id, Channel channel, bool useParent,
                                                     engine::Transform* parent, engine::GameObject* target,
                                                     List* list);

    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::Transform> initialParent;
    Channel channel = Channel::Master;
    const SoundEventsItem* soundEventsItem = nullptr;
    bool isDontDestroy = false;
    float lastPlayed = 0.0F;
    std::string prefabName;
    bool isAttached = false;
};

constexpr auto EnumNameTable(AudioSourceInsert::Channel) {
    using C = AudioSourceInsert::Channel;
    return std::to_array<engine::EnumEntry<C>>({{C::Master, "Master"},
                                                {C::Voice, "Voice"},
                                                {C::Crash, "Crash"},
                                                {C::SpatialBlendOff, "SpatialBlendOff"}});
}
