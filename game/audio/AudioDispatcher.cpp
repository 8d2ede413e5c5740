/*
 * Plays clips on reusable sources held in one general pool and in one pool per mixer group. Static
 * calls reach the live dispatcher through the instance slot and quietly do nothing, or return null
 * or false, when there is none. Table and voice sounds resolve a clip and a group, then meet in
 * PlayClipWithMixer; positioned sounds meet in the longest PlayClipAtPosition overload, which
 * draws on the general pool. Awake must fill the slot and the general pool before these calls have
 * an effect, and a repeating trim later shrinks pools that grew under load.
 */
#include "game/audio/AudioDispatcher.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(AudioDispatcher, "AudioDispatcher");

namespace {

constexpr int EVENT_PRIORITY = 3;

// Missing dispatcher or sound data counts as logging switched off, so Initialise can ask this
// before any data is connected.
bool LogUI() {
    const GameSoundData* data = AudioDispatcher::GameSD();
    return data && data->LogUI();
}

bool LogVoice() {
    const GameSoundData* data = AudioDispatcher::GameSD();
    return data && data->LogVoice();
}

// Lets a log line be built for a null clip, which VoicePlayClip and StopVoiceClip can both pass
// in.
std::string ClipName(const engine::AudioClip* clip) {
    return clip ? clip->name() : std::string("null");
}

}  // namespace

void AudioDispatcher::Awake() {
    // The slot is taken before Initialise runs, because Initialise ends in SetAudioSourcesVolume,
    // which finds its dispatcher through the slot and returns early when it is empty.
    instance.Take(this);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &AudioDispatcher::OnVolumeEvent>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &AudioDispatcher::OnVolumeEvent>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BeforeReconnecting, &AudioDispatcher::OnBeforeReconnecting>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SoundVolumeChanged, &AudioDispatcher::OnVolumeEvent>(this, EVENT_PRIORITY);
    Initialise();
}

// Exposes the one field that the scene's data fills in; the pools and transforms are built at run
// time by Initialise.
void AudioDispatcher::Fields(engine::FieldVisitor& f) {
    f("gameSoundData", gameSoundData);
}

void AudioDispatcher::Start() {
    // The first pass runs without delay and later ones follow at the cleaning interval. A pass
    // over pools of five inserts or fewer changes nothing.
    InvokeRepeating(
        "SourcesCleaning", [this] { SourcesCleaning(); }, 0, SOURCES_CLEANING_INTERVAL);
}

// Mirrors Awake: each subscription was made with this object's raw pointer, so each one needs its
// counterpart here, or the bus would keep calling a destroyed dispatcher. A subscription added in
// Awake must be added here as well.
void AudioDispatcher::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &AudioDispatcher::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &AudioDispatcher::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &AudioDispatcher::OnBeforeReconnecting>(this);
    Dispatcher::Unsubscribe<EventId::SoundVolumeChanged, &AudioDispatcher::OnVolumeEvent>(this);
    instance.Release(this);
}

// The event's payload is ignored; the current volume is read from Settings, which is why three
// different events can share this handler.
void AudioDispatcher::OnVolumeEvent(EventInfo_SimpleEvent&) {
    SetAudioSourcesVolume();
}

void AudioDispatcher::OnBeforeReconnecting(EventInfo_SimpleEvent&) {
    Initialise();
}

// Finds the listener, chooses the node that new sources hang from and fills the general pool. It
// runs from Awake and again before each reconnect, so it must cope with members that already hold
// values.
void AudioDispatcher::Initialise() {
    // Without sound data the dispatcher's own node carries the sources. With data the target is
    // set only in the branch below, under a listener, and otherwise keeps the value it had.
    if (!gameSoundData)
        targetTransform = transform();
    const std::vector<engine::AudioListener*> listeners = engine::FindObjectsOfType<engine::AudioListener>();
    if (!listeners.empty()) {
        if (listeners.size() > 1 && LogUI())
            engine::Debug::LogWarning(
                "<color=yellow>[AudioDispatcher] On stage more than one audioListener!</color>");
        // With several listeners the first one found wins; the others only cause the warning.
        // ListenerDistance later measures from this transform.
        audioListenerTransform = listeners.front()->transform();
        if (gameSoundData) {
            engine::GameObject* node =
                engine::GameObject::Create("AudioSourceInserts", audioListenerTransform.get());
            // The zero offset and identity rotation put the node exactly on the listener, and as
            // its child it moves along with it.
            node->transform()->SetLocalPosition(engine::Vector3::zero());
            node->transform()->SetLocalRotation(engine::Quaternion::identity());
            targetTransform = node->transform();
        }
    }
    // The general pool starts afresh, so searches after a reconnect return no insert made before
    // it. The group pools and the id counter are left as they are.
    audioSourceInserts = Pool();
    audioSourceInserts.reserve(AUDIO_SOURCE_AMOUNT);
    // Only Master inserts are made ahead of need; the first request for another channel finds no
    // match and creates its own insert.
    for (int i = 0; i < AUDIO_SOURCE_AMOUNT; ++i)
        CreateInsert(Channel::Master, audioSourceInserts, targetTransform.get());
    SetAudioSourcesVolume();
}

std::shared_ptr<AudioSourceInsert> AudioDispatcher::CreateInsert(Channel channel, Pool& pool,
                                                                 engine::Transform* parent) {
    // Every creation path takes its id from the same counter, which is never reset, so ids do not
    // repeat across pools or after a reconnect.
    return AudioSourceInsert::CreateAudioSource(lastInsertId++, channel, parent, &pool);
}

namespace {

// An insert attached to a caller's object is never free, even when silent, because reusing it
// would play a foreign sound from that object.
bool IsFree(const AudioSourceInsert& insert) {
    return insert.Source() && !insert.IsPlaying() && !insert.IsAttachedToSpecificGameObject();
}

}  // namespace

// Returning an insert does not reserve it: it stays free by this test until it plays. A caller
// should therefore start it before searching again, or two sounds may be given the same source.
std::shared_ptr<AudioSourceInsert> AudioDispatcher::FindFreeInsert(Channel channel) {
    AudioDispatcher* dispatcher = instance;
    if (dispatcher == nullptr)
        return nullptr;
    for (const std::shared_ptr<AudioSourceInsert>& insert : dispatcher->audioSourceInserts) {
        if (insert->GetChannel() == channel && IsFree(*insert))
            return insert;
    }
    return dispatcher->CreateInsert(channel, dispatcher->audioSourceInserts, dispatcher->transform());
}

// Finds the group's pool by pointer identity, adding an empty one on first use. The reference
// points into a vector, so it holds only until another new group is added; use it at once and do
// not store it.
AudioDispatcher::Pool& AudioDispatcher::GroupPoolFor(engine::AudioMixerGroup* group) {
    auto found = std::ranges::find_if(AudioSourceInsertDict,
                                      [group](const auto& entry) { return entry.first.get() == group; });
    if (found == AudioSourceInsertDict.end()) {
        AudioSourceInsertDict.emplace_back(group, Pool());
        // Adding may have moved the vector's storage, which makes the old iterator useless, so it
        // is taken again from the new end.
        found = AudioSourceInsertDict.end() - 1;
    }
    return found->second;
}

// The read-only lookup for stopping and querying: an unknown group gives null instead of gaining
// an empty pool merely because someone asked about it.
const AudioDispatcher::Pool* AudioDispatcher::GroupPool(engine::AudioMixerGroup* group) const {
    const auto found = std::ranges::find_if(
        AudioSourceInsertDict, [group](const auto& entry) { return entry.first.get() == group; });
    return found == AudioSourceInsertDict.end() ? nullptr : &found->second;
}

std::shared_ptr<AudioSourceInsert> AudioDispatcher::FindFreeInsert(Channel channel,
                                                                   engine::AudioMixerGroup* group) {
    AudioDispatcher* dispatcher = instance;
    if (dispatcher == nullptr)
        return nullptr;
    Pool& pool = dispatcher->GroupPoolFor(group);
    for (const std::shared_ptr<AudioSourceInsert>& insert : pool) {
        // A custom loop's insert belongs to its loop, playing or not.
        if (!insert->Source() || insert->customLoopDelay != AudioSourceInsert::NO_CUSTOM_LOOP)
            continue;
        // The source's present group is compared as well as the pool it sits in, since a source
        // can be routed elsewhere after it was pooled.
        if (insert->Source()->outputAudioMixerGroup() == group && insert->GetChannel() == channel &&
            IsFree(*insert))
            return insert;
    }
    // CreateInsert is not told the group, so the caller has to route the new source itself, as
    // PlayClipWithMixer and CustomLoopASI do.
    return dispatcher->CreateInsert(channel, pool, dispatcher->targetTransform.get());
}

// Searches by group and template instead of by channel. A copy made from one template is not
// reused for another: an insert named after template A is passed over for an item using B, while
// an insert with no template name fits either.
std::shared_ptr<AudioSourceInsert> AudioDispatcher::FindFreeInsert(const SoundEventsItem& item) {
    AudioDispatcher* dispatcher = instance;
    const engine::Template* prefab = item.AudioPrefab();
    if (dispatcher == nullptr || prefab == nullptr)
        return nullptr;
    engine::AudioMixerGroup* group = item.AMG();
    Pool& pool = dispatcher->GroupPoolFor(group);
    for (const std::shared_ptr<AudioSourceInsert>& insert : pool) {
        if (insert->Source() && insert->Source()->outputAudioMixerGroup() == group && IsFree(*insert) &&
            (insert->PrefabName().empty() || insert->PrefabName() == prefab->name())) {
            // A reused insert still carries the item it last served, so it is claimed for the new
            // one before being handed out.
            insert->SetSoundEventsItem(&item);
            return insert;
        }
    }
    return AudioSourceInsert::CreateAudioSourceSEI(dispatcher->lastInsertId++, dispatcher->transform(), item,
                                                   &pool);
}

std::shared_ptr<AudioSourceInsert> AudioDispatcher::CustomLoopASI(UIBattleSoundEnum type,
                                                                  float delayCustomLoop,
                                                                  std::optional<Halvo::Range::Range> range) {
    AudioDispatcher* dispatcher = instance;
    const GameSoundData* data = GameSD();
    const UIBattleSoundData* table = data ? data->BattleData() : nullptr;
    bool isLoop = false;
    engine::AudioClip* clip = table ? table->GetClip(type, false, isLoop) : nullptr;
    // A clip implies a table, the table implies data, and GameSD gives data only through a live
    // dispatcher, so this single check covers every pointer used below.
    if (clip == nullptr)
        return nullptr;
    if (data->LogUI())
        engine::Debug::LogWarning(
            core::Format("<color=yellow>[CustomLoopASI] soundType={0}; Clip={1}; isLoop={2}; </color>",
                         engine::EnumName(type), ClipName(clip), isLoop));
    // Always a new insert, never a reused one, because the loop owns its insert during the silent
    // gaps between beeps too.
    std::shared_ptr<AudioSourceInsert> insert = dispatcher->CreateInsert(
        Channel::Master, dispatcher->GroupPoolFor(table->AMG()), dispatcher->targetTransform.get());
    engine::AudioSource* source = insert->Source();
    source->transform()->SetLocalPosition(engine::Vector3::zero());
    source->transform()->SetLocalRotation(engine::Quaternion::identity());
    source->SetOutputAudioMixerGroup(table->AMG());
    source->SetClip(clip);
    source->SetVolume(1.0F);
    // Setting the delay is what marks the insert as a custom loop's: from here the group search
    // skips it and the trim keeps it while its source exists.
    insert->customLoopDelay = delayCustomLoop;
    if (range)
        insert->customLoopRange = *range;
    return insert;
}

// The insert goes into the general pool, so volume changes and the clip-wide Stop and IsPlaying
// reach it, although its source sits on the caller's object.
engine::AudioSource* AudioDispatcher::CreateAudioSource(engine::GameObject* target, Channel channel) {
    AudioDispatcher* dispatcher = instance;
    if (dispatcher == nullptr || target == nullptr)
        return nullptr;
    return AudioSourceInsert::CreateAudioSource(dispatcher->lastInsertId++, channel, target,
                                                &dispatcher->audioSourceInserts)
        ->Source();
}

bool AudioDispatcher::IsPlaying(const Pool& pool, engine::AudioClip* clip) {
    return std::ranges::any_of(pool, [clip](const std::shared_ptr<AudioSourceInsert>& insert) {
        const engine::AudioSource* source = insert->Source();
        return source && source->clip() == clip && source->isPlaying();
    });
}

// Stops by clip, not by insert: if the same clip is sounding on three sources of the pool, all
// three stop.
void AudioDispatcher::Stop(const Pool& pool, engine::AudioClip* clip) {
    for (const std::shared_ptr<AudioSourceInsert>& insert : pool) {
        engine::AudioSource* source = insert->Source();
        if (source && source->clip() == clip && source->isPlaying())
            source->Stop();
    }
}

void AudioDispatcher::SourcesCleaning() {
    // A source that still plays or loops is kept, whenever it started: the trim must not cut a loop off.
    // Nor does it take an insert its caller's object or a custom loop holds.
    auto trim = [](Pool& pool) {
        // Walking from the back keeps the remaining indices valid after an erase and favours the
        // oldest inserts. A pool of eight loses at most three; if all eight are busy or held, it
        // stays at eight until a later pass.
        for (size_t i = pool.size(); i-- > 0;) {
            if (pool.size() <= AUDIO_SOURCE_AMOUNT)
                break;
            const AudioSourceInsert& insert = *pool[i];
            engine::AudioSource* source = insert.Source();
            const bool held = insert.IsAttachedToSpecificGameObject() ||
                              insert.customLoopDelay != AudioSourceInsert::NO_CUSTOM_LOOP;
            // Every reason to keep an insert depends on its source still existing; one whose
            // source is gone is dropped from an oversized pool even if it was held.
            if (source && (insert.IsPlayedRecently() || held || source->isPlaying() || source->loop()))
                continue;
            // The whole game object goes, not just the source, which is why inserts attached to a
            // caller's object must have been passed over above. A caller still holding the shared
            // pointer keeps the insert but loses its sound.
            if (source)
                engine::Object::Destroy(source->gameObject());
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    // The limit applies to each pool separately: with three groups, up to 4 × 5 = 20 idle inserts
    // may remain. A group's entry itself is never removed.
    trim(audioSourceInserts);
    for (auto& [group, pool] : AudioSourceInsertDict)
        trim(pool);
}

// Null means either no dispatcher or no data; a non-null result therefore also proves that a
// dispatcher is live, and several callers rely on that.
GameSoundData* AudioDispatcher::GameSD() {
    const AudioDispatcher* dispatcher = instance;
    return dispatcher ? dispatcher->gameSoundData.get() : nullptr;
}

// The cut-off for PlayClipAtPosition, chosen by title: two titles have wider limits of their own
// and any other gets 65.
float AudioDispatcher::MaxDistance() {
    if (GameData::IsGame(Game::OrbitLynx))
        return MAX_DISTANCE_OL;
    if (GameData::IsGame(Game::SkyLancer))
        return MAX_DISTANCE_SL;
    return MAX_DISTANCE;
}

bool AudioDispatcher::SetVolume(const std::string& variable, float value) {
    const GameSoundData* data = GameSD();
    engine::AudioMixer* mixer = data ? data->Mixer() : nullptr;
    if (mixer == nullptr)
        return false;
    // Decibels are logarithmic and zero has no finite logarithm, so a muted volume is raised to
    // 0.0001 before the conversion.
    if (std::fabs(value) < 1e-6F)
        value = 0.0001F;
    if (data->LogUI())
        engine::Debug::LogWarning(
            core::Format("<color=yellow>[SetVolume] variable={0}; value={1}; </color>", variable, value));
    mixer->SetFloat(variable, engine::Decibels::FromVolume(value));
    return true;
}

void AudioDispatcher::SetAudioSourcesVolume() {
    AudioDispatcher* dispatcher = instance;
    if (dispatcher == nullptr)
        return;
    const GameSoundData* data = dispatcher->gameSoundData.get();
    // With a mixer, loudness is set through its parameters by SetVolume, so source volumes are
    // left alone here.
    if (data && data->Mixer())
        return;
    for (const std::shared_ptr<AudioSourceInsert>& insert : dispatcher->audioSourceInserts) {
        engine::AudioSource* source = insert->Source();
        if (source && !source->outputAudioMixerGroup())
            source->SetVolume(Settings::SoundVolume());
    }
}

bool AudioDispatcher::PlayClip(UIHangarSoundEnum type, bool isReplaceEmptyWithDefault, bool isLoop,
                               bool isDontDestroy) {
    const GameSoundData* data = GameSD();
    const UIHangarSoundData* table = data ? data->HangarData() : nullptr;
    engine::AudioClip* clip = table ? table->GetClip(type, isReplaceEmptyWithDefault) : nullptr;
    if (clip == nullptr)
        return false;
    if (data->LogUI())
        engine::Debug::LogWarning(
            core::Format("<color=aqua>[UIHangarPlayClip] soundType={0}; Clip={1}; </color>",
                         engine::EnumName(type), ClipName(clip)));
    // Hangar sounds take looping from the caller and bypass reverb zones; battle sounds take
    // looping from their table and keep the reverb.
    return PlayClipWithMixer(table->AMG(), clip, isLoop, isDontDestroy, true);
}

bool AudioDispatcher::PlayClip(UIBattleSoundEnum type, bool isReplaceEmptyWithDefault) {
    const GameSoundData* data = GameSD();
    const UIBattleSoundData* table = data ? data->BattleData() : nullptr;
    // GetClip writes the kind's loop flag here, and it is handed on to the source, so a looping
    // battle sound plays until StopClip is called for it.
    bool isLoop = false;
    engine::AudioClip* clip = table ? table->GetClip(type, isReplaceEmptyWithDefault, isLoop) : nullptr;
    if (clip == nullptr)
        return false;
    if (data->LogUI())
        engine::Debug::LogWarning(
            core::Format("<color=yellow>[UIBattlePlayClip] soundType={0}; Clip={1}; isLoop={2}; </color>",
                         engine::EnumName(type), ClipName(clip), isLoop));
    return PlayClipWithMixer(table->AMG(), clip, isLoop, false, false);
}

bool AudioDispatcher::PlayClip(UIBattleSoundEnum type, const std::string& data,
                               bool isReplaceEmptyWithDefault) {
    if (data.empty())
        return false;
    const GameSoundData* sounds = GameSD();
    const UIBattleSoundData* table = sounds ? sounds->BattleData() : nullptr;
    bool isLoop = false;
    engine::AudioClip* clip =
        table ? table->GetClipWithData(type, data, isReplaceEmptyWithDefault, isLoop) : nullptr;
    if (clip == nullptr)
        return false;
    if (sounds->LogUI())
        engine::Debug::LogWarning(core::Format(
            "<color=yellow>[UIBattlePlayClip] soundType={0}; Clip={1};  Data={2}; isLoop={3}; </color>",
            engine::EnumName(type), ClipName(clip), data, isLoop));
    return PlayClipWithMixer(table->AMG(), clip, isLoop, false, false);
}

void AudioDispatcher::StopClip(UIHangarSoundEnum type) {
    const GameSoundData* data = GameSD();
    const UIHangarSoundData* table = data ? data->HangarData() : nullptr;
    if (table == nullptr)
        return;
    if (data->LogUI())
        engine::Debug::LogWarning(
            core::Format("<color=lime>[UIStopClip] soundHangarType={0}; </color>", engine::EnumName(type)));
    StopClip(table->GetClip(type, false), table->AMG());
}

void AudioDispatcher::StopClip(UIBattleSoundEnum type) {
    const GameSoundData* data = GameSD();
    const UIBattleSoundData* table = data ? data->BattleData() : nullptr;
    if (table == nullptr)
        return;
    if (data->LogUI())
        engine::Debug::LogWarning(
            core::Format("<color=yellow>[UIStopClip] soundBattleType={0}; </color>", engine::EnumName(type)));
    // GetClip demands somewhere to write the loop flag; stopping has no use for it.
    bool isLoop = false;
    StopClip(table->GetClip(type, false, isLoop), table->AMG());
}

bool AudioDispatcher::IsPlaying(UIBattleSoundEnum type) {
    const GameSoundData* data = GameSD();
    const UIBattleSoundData* table = data ? data->BattleData() : nullptr;
    if (table == nullptr)
        return false;
    bool isLoop = false;
    return IsPlaying(table->GetClip(type, false, isLoop), table->AMG());
}

bool AudioDispatcher::VoicePlayClip(engine::AudioClip* clip) {
    const GameSoundData* data = GameSD();
    engine::AudioMixerGroup* group = data ? data->VoiceAMG() : nullptr;
    if (group == nullptr)
        return false;
    if (data->LogVoice())
        engine::Debug::LogWarning(
            core::Format("<color=aqua>[VoicePlayClip] audioClip={0}; </color>", ClipName(clip)));
    // A null clip gets this far and is refused by PlayClipWithMixer, so the result is false and
    // nothing plays.
    return PlayClipWithMixer(group, clip, false, false, true);
}

bool AudioDispatcher::StopVoiceClip(engine::AudioClip* clip) {
    const GameSoundData* data = GameSD();
    if (data == nullptr)
        return false;
    if (LogVoice())
        engine::Debug::LogWarning(
            core::Format("<color=yellow>[UIStopClip] clip={0}; </color>", ClipName(clip)));
    StopClip(clip, data->VoiceAMG());
    // True means that sound data was there to act on, not that a clip was actually sounding.
    return true;
}

bool AudioDispatcher::IsPlayingVoiceClip(engine::AudioClip* clip) {
    const GameSoundData* data = GameSD();
    engine::AudioMixerGroup* group = data ? data->VoiceAMG() : nullptr;
    return group != nullptr && IsPlaying(clip, group);
}

bool AudioDispatcher::PlayClipWithMixer(engine::AudioMixerGroup* group, engine::AudioClip* clip, bool isLoop,
                                        bool isDontDestroy, bool bypassReverbZones) {
    AudioDispatcher* dispatcher = instance;
    if (dispatcher == nullptr || clip == nullptr)
        return false;
    // A sound that must outlive the scene gets its own source with no parent and no pool. The trim
    // therefore cannot take it, but StopClip and IsPlaying, which walk the pools, cannot find it
    // either.
    std::shared_ptr<AudioSourceInsert> insert =
        isDontDestroy
            ? AudioSourceInsert::CreateAudioSource(dispatcher->lastInsertId++, Channel::Master,
                                                   static_cast<engine::Transform*>(nullptr), nullptr)
            : FindFreeInsert(Channel::Master, group);
    engine::AudioSource* source = insert ? insert->Source() : nullptr;
    if (source == nullptr)
        return false;
    // A pooled source keeps whatever its last sound left on it, so every property this path
    // depends on is written again. Volume is full because loudness is governed by the mixer group.
    source->transform()->SetLocalPosition(engine::Vector3::zero());
    source->SetOutputAudioMixerGroup(group);
    source->SetBypassReverbZones(bypassReverbZones);
    source->SetClip(clip);
    source->SetVolume(1.0F);
    source->SetPitch(1.0F);
    source->SetLoop(isLoop);
    // Heard where the listener is: a battle's camera and its listener come after the service, whose
    // inserts then stand at the scene's origin instead of at the listener.
    source->SetSpatialBlend(0.0F);
    insert->SetDontDestroy(isDontDestroy);
    insert->Play();
    return true;
}

// Looks only in the pool of the given group; the same clip playing through another group or from
// the general pool carries on.
void AudioDispatcher::StopClip(engine::AudioClip* clip, engine::AudioMixerGroup* group) {
    const AudioDispatcher* dispatcher = instance;
    if (const Pool* pool = dispatcher ? dispatcher->GroupPool(group) : nullptr)
        Stop(*pool, clip);
}

bool AudioDispatcher::IsPlaying(engine::AudioClip* clip, engine::AudioMixerGroup* group) {
    const AudioDispatcher* dispatcher = instance;
    const Pool* pool = dispatcher ? dispatcher->GroupPool(group) : nullptr;
    return pool != nullptr && IsPlaying(*pool, clip);
}

std::shared_ptr<AudioSourceInsert> AudioDispatcher::PlayClip(engine::AudioClip* clip) {
    AudioDispatcher* dispatcher = instance;
    if (dispatcher == nullptr || clip == nullptr)
        return nullptr;
    std::shared_ptr<AudioSourceInsert> insert = FindFreeInsert(Channel::Master);
    engine::AudioSource* source = insert->Source();
    // This source is not routed to a group here, so the sound setting is applied to it directly
    // instead of the full volume used on the mixer path.
    source->SetVolume(Settings::SoundVolume());
    source->transform()->SetPosition(dispatcher->transform()->position());
    source->SetClip(clip);
    // A reused source may have looped or been pitched for another sound; a click plays once as recorded.
    source->SetLoop(false);
    source->SetPitch(1.0F);
    insert->Play();
    return insert;
}

void AudioDispatcher::Stop(engine::AudioClip* clip) {
    if (const AudioDispatcher* dispatcher = instance)
        Stop(dispatcher->audioSourceInserts, clip);
}

bool AudioDispatcher::IsPlaying(engine::AudioClip* clip) {
    const AudioDispatcher* dispatcher = instance;
    return dispatcher != nullptr && IsPlaying(dispatcher->audioSourceInserts, clip);
}

size_t AudioDispatcher::GeneralPoolSize() {
    const AudioDispatcher* dispatcher = instance;
    return dispatcher ? dispatcher->audioSourceInserts.size() : 0;
}

size_t AudioDispatcher::GroupPoolSize(engine::AudioMixerGroup* group) {
    const AudioDispatcher* dispatcher = instance;
    const Pool* pool = dispatcher ? dispatcher->GroupPool(group) : nullptr;
    return pool ? pool->size() : 0;
}

engine::AudioSource* AudioDispatcher::PlayClipAtPosition(engine::AudioClip* clip, engine::Vector3 position,
                                                         engine::Transform* parent) {
    // No setting is read for nothing to play: battle tests of other titles connect no sound setting.
    if (clip == nullptr)
        return nullptr;
    return PlayClipAtPosition(clip, Settings::SoundVolume(), Channel::Master, position, parent, false);
}

engine::AudioSource* AudioDispatcher::PlayRandomClipAtPosition(
    const std::vector<engine::Ref<engine::AudioClip>>& clips, engine::Vector3 position) {
    if (clips.empty())
        return nullptr;
    // The index stays in range only because Next's upper bound is exclusive: three clips give 0, 1
    // or 2. An empty list has already returned, so it draws nothing from the generator.
    const int index = MiscTools::presentationRandom->Next(0, static_cast<int>(clips.size()));
    return PlayClipAtPosition(clips[static_cast<std::size_t>(index)].get(), position);
}

engine::AudioSource* AudioDispatcher::PlayClipAtPosition(engine::AudioClip* clip, engine::Vector3 position,
                                                         float volume, engine::Transform* parent) {
    if (clip == nullptr)
        return nullptr;
    // The given volume scales the player's setting: a setting of 0.5 and a volume of 0.4 play at
    // 0.2.
    return PlayClipAtPosition(clip, Settings::SoundVolume() * volume, Channel::Master, position, parent,
                              false);
}

engine::AudioSource* AudioDispatcher::PlayClipAtPosition(engine::AudioClip* clip, float volume,
                                                         Channel channel, engine::Transform* parent) {
    if (clip == nullptr || parent == nullptr)
        return nullptr;
    return PlayClipAtPosition(clip, Settings::SoundVolume() * volume, channel, parent->position(), parent,
                              false);
}

// The other PlayClipAtPosition overloads all end here. Volume is used as given, so a caller coming
// straight to this one must apply the sound setting itself.
engine::AudioSource* AudioDispatcher::PlayClipAtPosition(engine::AudioClip* clip, float volume,
                                                         Channel channel, engine::Vector3 position,
                                                         engine::Transform* parent, bool needLoop) {
    if (clip == nullptr || instance == nullptr)
        return nullptr;
    // Distance is measured from the main camera, not the listener, and only when there is such a
    // camera. At a limit of 65 a sound exactly 65 away still plays, while one at 65.1 takes no
    // source from the pool.
    if (const engine::Camera* camera = engine::Camera::main();
        camera != nullptr &&
        engine::Vector3::Distance(camera->transform()->position(), position) > MaxDistance())
        return nullptr;
    std::shared_ptr<AudioSourceInsert> insert = FindFreeInsert(channel);
    engine::AudioSource* source = insert ? insert->Source() : nullptr;
    if (source == nullptr)
        return nullptr;
    insert->FillAudioSource(position, clip, nullptr, parent);
    // Written after FillAudioSource so that these values have the last word on a reused source.
    source->SetVolume(volume);
    source->SetLoop(needLoop);
    // A reused source may have been pitched for another sound.
    source->SetPitch(1.0F);
    insert->Play();
    return source;
}

AudioPlayer3d AudioDispatcher::Player3d(engine::Vector3 position) {
    AudioPlayer3d player;
    player.SetPosition(position);
    return player;
}

AudioPlayer3d AudioDispatcher::Player3d(engine::Transform* parent) {
    AudioPlayer3d player;
    player.SetParent(parent);
    return player;
}

// With no item this answers true before looking for a dispatcher or listener. Otherwise the
// comparison is strict: at a hearing distance of 30, a point exactly 30 away is not heard.
bool AudioDispatcher::IsCorrectPosition(engine::Vector3 point, const SoundsCollectionItem* item) {
    if (item == nullptr)
        return true;
    const std::optional<float> distance = instance != nullptr ? ListenerDistance(point) : std::nullopt;
    return distance && *distance < item->MaxDistance();
}

// Unlike the point version, a missing item does not settle the answer: a dispatcher, a node and a
// measurable listener distance are still required.
bool AudioDispatcher::IsCorrectPosition(const engine::Transform* node, const SoundsCollectionItem* item) {
    const std::optional<float> distance =
        instance != nullptr && node != nullptr ? ListenerDistance(node->position()) : std::nullopt;
    return distance && (item == nullptr || *distance < item->MaxDistance());
}

std::optional<float> AudioDispatcher::ListenerDistance(engine::Vector3 point) {
    // The scene's own listener first: the hangar has no battle camera for the hook to name.
    const AudioDispatcher* dispatcher = instance;
    const engine::Transform* ear = dispatcher ? dispatcher->audioListenerTransform.get() : nullptr;
    if (ear == nullptr)
        ear = listener();
    // No ear gives an empty result instead of a zero distance, which callers would take for a
    // sound right at the listener.
    if (ear == nullptr)
        return std::nullopt;
    return engine::Vector3::Distance(ear->position(), point);
}
