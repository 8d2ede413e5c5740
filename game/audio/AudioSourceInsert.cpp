/*
 * Makes, fills and plays single audio sources, each wrapped in a shared insert. The creators set a
 * source up by channel or copy a template, note the parent it starts under and, if given a list,
 * add the insert to it. A positioned play goes through FillAudioSource, which places the source
 * and sets its clip, group, ranges and parent, and then through Play, which stamps the time. The
 * source's object can be destroyed from outside, so methods read the reference anew and do nothing
 * when it is null. CustomLoop starts the source directly and leaves the time stamp alone.
 */
#include "game/audio/AudioSourceInsert.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioObstacleCutoff.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/ui/Settings.h"

namespace {

constexpr float SPREAD_DEGREES = 179.0F;
constexpr int CUTOFF_GRAPHICS_LEVEL = 2;

}  // namespace

// Serves both CreateAudioSource forms. Without a target it makes a new object, and only then do
// useParent and parent count; with a target it adds the source there and leaves the object's place
// in the hierarchy as it is.
std::shared_ptr<AudioSourceInsert> AudioSourceInsert::Create(int id, Channel channel, bool useParent,
                                                             engine::Transform* parent,
                                                             engine::GameObject* target, List* list) {
    auto insert = std::make_shared<AudioSourceInsert>();
    engine::GameObject* object = target;
    if (object == nullptr) {
        object =
            engine::GameObject::Create(core::Format("AudioSource_{0} ({1})", id, engine::EnumName(channel)));
        if (useParent && parent) {
            object->transform()->SetParent(parent, false);
            object->transform()->SetLocalPosition(engine::Vector3::zero());
            object->transform()->SetLocalRotation(engine::Quaternion::identity());
        }
    }
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetMaxDistance(AudioDispatcher::MaxDistance());
    source->SetDopplerLevel(0);
    source->SetSpread(SPREAD_DEGREES);
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    ChannelApply(*source, *insert, channel, true);
    insert->source = source;
    insert->channel = channel;
    // Kept so that a later fill without a parent can bring the source back here; null stands for
    // the scene's root.
    insert->initialParent = object->transform()->parent();
    if (list)
        list->push_back(insert);
    return insert;
}

std::shared_ptr<AudioSourceInsert> AudioSourceInsert::CreateAudioSource(int id, Channel channel,
                                                                        engine::Transform* parent,
                                                                        List* list) {
    return Create(id, channel, true, parent, nullptr, list);
}

std::shared_ptr<AudioSourceInsert> AudioSourceInsert::CreateAudioSource(int id, Channel channel,
                                                                        engine::GameObject* target,
                                                                        List* list) {
    // Create takes a null target as a request for a new object, so a missing target has to be
    // turned away here.
    if (target == nullptr)
        return nullptr;
    std::shared_ptr<AudioSourceInsert> insert = Create(id, channel, false, nullptr, target, list);
    // FillAudioSource reads this flag and then leaves the source under its owner.
    insert->isAttached = true;
    return insert;
}

std::shared_ptr<AudioSourceInsert> AudioSourceInsert::CreateAudioSourceSEI(int id, engine::Transform* parent,
                                                                           const SoundEventsItem& item,
                                                                           List* list, bool useParent) {
    const engine::Template* prefab = item.AudioPrefab();
    if (prefab == nullptr)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(prefab);
    auto* source = copy ? copy->GetComponent<engine::AudioSource>() : nullptr;
    // A copy without a source on it is destroyed again, so a failed call leaves no stray object in
    // the scene.
    if (source == nullptr) {
        if (copy)
            engine::Object::Destroy(copy);
        return nullptr;
    }
    auto insert = std::make_shared<AudioSourceInsert>();
    // prefabName keeps the template's own name, while the id is added only to the name of the
    // copied object.
    insert->prefabName = prefab->name();
    copy->SetName(core::Format("{0} ({1})", copy->name(), id));
    insert->source = source;
    if (useParent && parent)
        copy->transform()->SetParent(parent, true);
    // Only the address is kept, so the item must outlive the insert or be replaced through
    // SetSoundEventsItem.
    insert->soundEventsItem = &item;
    insert->initialParent = copy->transform()->parent();
    if (list)
        list->push_back(insert);
    return insert;
}

// Turns the channel into two choices, flat sound and muffling. Master depends on the scene at the
// time of the call: flat in the hangar, spatial and muffled elsewhere. Crash is spatial and
// muffled, Voice and SpatialBlendOff are flat, and any other value changes nothing. A cutoff
// component that is already there is neither doubled nor removed.
void AudioSourceInsert::ChannelApply(engine::AudioSource& source, AudioSourceInsert& insert, Channel channel,
                                     bool isSpatialBlendApply) {
    bool flat = false;
    bool cutoff = false;
    switch (channel) {
        case Channel::Master:
            flat = GameData::IsHangarScene();
            cutoff = !flat;
            break;
        case Channel::Crash:
            cutoff = true;
            break;
        case Channel::Voice:
        case Channel::SpatialBlendOff:
            flat = true;
            break;
        default:
            return;
    }
    if (isSpatialBlendApply)
        source.SetSpatialBlend(flat ? 0.0F : 1.0F);
    // Muffling behind walls costs a ray per frame: only from the medium graphics level up.
    if (cutoff && Settings::GraphicsLevel() >= CUTOFF_GRAPHICS_LEVEL && !insert.isAttached &&
        source.gameObject()->GetComponent<AudioObstacleCutoff>() == nullptr)
        source.gameObject()->AddComponent<AudioObstacleCutoff>();
}

engine::AudioSource* AudioSourceInsert::Source() const {
    return source.get();
}

void AudioSourceInsert::Play() {
    engine::AudioSource* played = source.get();
    if (played == nullptr)
        return;
    played->Play();
    // Unscaled time runs on while the game clock is slowed or stopped; IsPlayedRecently compares
    // against the same clock.
    lastPlayed = engine::Time::unscaledTime();
    // A source kept across scene loads is removed after its play: with a 3-s clip 3 + 2 = 5 s
    // later, without a clip after 2 s.
    if (isDontDestroy) {
        const engine::AudioClip* clip = played->clip();
        engine::Object::Destroy(played->gameObject(), (clip ? clip->length() : 0.0F) + DELAY_ON_DESTROY);
    }
}

void AudioSourceInsert::Play(engine::Vector3 position, const SoundEventsItem& item,
                             engine::Transform* parent) {
    // Filling comes first, because Play starts whatever clip the source holds at that moment.
    FillAudioSource(position, item, parent);
    Play();
}

void AudioSourceInsert::Stop() {
    if (engine::AudioSource* played = source.get())
        played->Stop();
}

bool AudioSourceInsert::IsPlaying() const {
    const engine::AudioSource* played = source.get();
    return played && played->isPlaying();
}

bool AudioSourceInsert::IsPlayedRecently() const {
    // A play stamped at 100 s counts as recent until just before 120 s.
    return engine::Time::unscaledTime() < lastPlayed + RECENTLY_DURATION;
}

void AudioSourceInsert::SetDontDestroy(bool value) {
    isDontDestroy = value;
    engine::AudioSource* kept = source.get();
    if (!value || kept == nullptr)
        return;
    // As a child the object would still be destroyed together with its parent, so it is detached
    // first, with its world placement kept.
    kept->transform()->SetParent(nullptr, true);
    engine::Object::DontDestroyOnLoad(kept->gameObject());
}

// Prepares the source without starting it and returns the insert for chaining, even when the
// source is gone and nothing was set.
AudioSourceInsert& AudioSourceInsert::FillAudioSource(engine::Vector3 position, engine::AudioClip* clip,
                                                      engine::AudioMixerGroup* group,
                                                      engine::Transform* parent) {
    engine::AudioSource* filled = source.get();
    if (filled == nullptr)
        return *this;
    filled->transform()->SetPosition(position);
    filled->SetClip(clip);
    filled->SetOutputAudioMixerGroup(group);
    ApplySoundRangesAll();
    if (isAttached)
        return *this;
    // A given parent wins. Without one, a source that has a parent goes back to initialParent, and
    // one at the root stays there. Both moves keep the world placement, so the position set above
    // survives them.
    engine::Transform* node = filled->transform();
    if (parent)
        node->SetParent(parent, true);
    else if (node->parent())
        node->SetParent(initialParent.get(), true);
    return *this;
}

AudioSourceInsert& AudioSourceInsert::FillAudioSource(engine::Vector3 position, const SoundEventsItem& item,
                                                      engine::Transform* parent) {
    // The item supplies only the clip and the mixer group here; the ranges applied are those of
    // the stored soundEventsItem, which this call does not change.
    return FillAudioSource(position, item.Clip(), item.AMG(), parent);
}

// Inserts made by channel start without an item, so this and the other range methods do nothing
// for them until SetSoundEventsItem is called.
void AudioSourceInsert::ApplySoundRangesAll() {
    engine::AudioSource* filled = source.get();
    if (filled && soundEventsItem)
        soundEventsItem->ApplyAll(*filled);
}

void AudioSourceInsert::ApplySoundRangesAll(float value, float addValue) {
    engine::AudioSource* filled = source.get();
    if (filled && soundEventsItem)
        soundEventsItem->ApplyAll(*filled, value, addValue, 1.0F);
}

void AudioSourceInsert::ApplySoundRange(const SoundRange& range, float value, float addValue, float ratio) {
    engine::AudioSource* filled = source.get();
    if (filled && soundEventsItem)
        soundEventsItem->Apply(*filled, range, value, addValue, ratio);
}

void AudioSourceInsert::ApplySoundRange(SoundRangeEnum kind, float value, float addValue, float ratio) {
    engine::AudioSource* filled = source.get();
    if (filled && soundEventsItem)
        soundEventsItem->Apply(*filled, kind, value, addValue, ratio);
}

engine::Routine AudioSourceInsert::CustomLoop(std::shared_ptr<AudioSourceInsert> insert) {
    while (insert && insert->source && insert->customLoopDelay != NO_CUSTOM_LOOP) {
        const float delay = insert->customLoopDelay;
        // Zero is not clamped but waits 1 s and looks again. Other delays are held in
        // customLoopRange: with the default 0.2 to 1 s, a delay of 0.1 waits 0.2 s and one of 5
        // waits 1 s. A change made during a wait does not shorten it.
        co_yield engine::WaitForSeconds(delay == 0.0F ? PAUSED_LOOP_CHECK
                                                      : insert->customLoopRange.Clamp(delay));
        // Source and delay may both change during the wait, so both are read again: a loop paused
        // or ended meanwhile gives no last beep, and one resumed meanwhile beeps as this wait
        // ends.
        engine::AudioSource* beeper = insert->source.get();
        if (beeper == nullptr)
            break;
        // A beep is no play of the pool's: the loop's insert is never handed out anyway.
        if (insert->customLoopDelay != 0.0F && insert->customLoopDelay != NO_CUSTOM_LOOP)
            beeper->Play();
    }
}
