/*
 * Plays the background music of the active scene through one AudioSource that survives scene
 * changes. Awake parses the authored table and subscribes to scene changes and to the hangar's
 * initialisation; both lead to StartMusicLoading, which picks a track and asks the bundle manager
 * for it. The answer arrives in OnTrackLoaded, which sets the clip, arms a timer for its end and
 * starts playback through Volume. The timer calls StartMusicLoading again, this time to move on
 * within the same list. The static calls do nothing while no box exists.
 */
#include "game/audio/MusicBox.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(MusicBox, "MusicBox");

namespace {

using Json = nlohmann::ordered_json;

constexpr int AFTER_HANGAR_INIT_PRIORITY = 3;
constexpr float SILENT_VOLUME = 0.000001F;
constexpr const char* LOADING_SCENE_PREFIX = "LoadingScene";

// A scene whose name is no MapId counts as the loading scene, for which CurrentEntry has no music.
int32_t CurrentMapId() {
    return static_cast<int32_t>(
        engine::EnumParse<MapId>(GameData::ActiveSceneName()).value_or(MapId::LoadingScene));
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// stoi stops at the first character that does not belong to the number, so the used length is
// compared: "12x" uses 2 of 3 characters and is refused. Text without a number and values out of
// range throw inside stoi itself.
int32_t ParseInt(const std::string& text) {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size())
        throw std::invalid_argument("'" + text + "' is no number");
    return value;
}

// The match is exact in case, so "loopMode" throws and ends the reading of the table.
MBKeys ParseKey(const std::string& name) {
    if (name == "LoopMode")
        return MBKeys::LoopMode;
    if (name == "ListTracks")
        return MBKeys::ListTracks;
    throw std::invalid_argument("'" + name + "' is no MBKeys");
}

// Takes a number as it is, a name in any case, or a number written as text: 1, "List" and "1" all
// give List.
MBLoopMode ParseMode(const Json& value) {
    if (value.is_number_integer())
        return static_cast<MBLoopMode>(value.get<int32_t>());
    if (!value.is_string())
        throw std::invalid_argument("a loop mode is a name or a number");
    const std::string name = Lower(value.get<std::string>());
    for (auto [text, mode] : {std::pair{"single", MBLoopMode::Single}, std::pair{"list", MBLoopMode::List},
                              std::pair{"random", MBLoopMode::Random}})
        if (name == text)
            return mode;
    return static_cast<MBLoopMode>(ParseInt(name));
}

// An entry that is no string is kept as its JSON text, so 2 becomes the track "2".
std::vector<std::string> ParseTracks(const Json& value) {
    if (!value.is_array())
        throw std::invalid_argument("ListTracks is no array");
    std::vector<std::string> tracks;
    for (const Json& track : value)
        tracks.push_back(track.is_string() ? track.get<std::string>() : track.dump());
    return tracks;
}

}  // namespace

MusicBox* MusicBox::Instance() {
    return instance;
}

engine::AudioSource* MusicBox::audioSource() const {
    return audioSource_.get();
}

// Tells who sets the loudness: with a mixer group the source's own volume is left alone, without
// one Play and Volume set it.
bool MusicBox::Grouped() const {
    const engine::AudioSource* source = audioSource_.get();
    return source && source->outputAudioMixerGroup();
}

void MusicBox::Fields(engine::FieldVisitor& f) {
    f("allTracksJson", allTracksJson);
}

void MusicBox::Awake() {
    // A second box leaves before it subscribes or retains anything, and OnDestroy skips it by the
    // same comparison.
    if (instance && instance != this) {
        engine::Debug::LogWarning(
            core::Format("MusicBox.Awake, Second Instance. Deleting It!, Application.loadedLevelName = {0}",
                         GameData::ActiveSceneName()));
        Destroy(gameObject());
        return;
    }
    instance.Take(this);
    DontDestroyOnLoad(gameObject());
    engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
    if (!source)
        source = gameObject()->AddComponent<engine::AudioSource>();
    audioSource_ = source;
    const GameSoundData* data = AudioDispatcher::GameSD();
    engine::AudioMixerGroup* group = data ? data->MusicAMG() : nullptr;
    source->SetOutputAudioMixerGroup(group);
    // The groups outlive the scene whose dispatcher loaded them only while someone holds them.
    for (engine::AudioMixerGroup* held = group; held; held = held->parent()) {
        held->Retain();
        heldGroups_.emplace_back(held);
    }
    source->SetVolume(1.0F);
    source->SetLoop(false);
    // Music is heard as it is, wherever the listener is.
    source->SetBypassReverbZones(true);
    ParseTracks();
    sceneChanged_ = engine::SceneManager::activeSceneChanged().Subscribe(
        engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(this, &MusicBox::OnActiveSceneChanged));
    Dispatcher::Subscribe<EventId::AfterHangarInit, &MusicBox::OnAfterHangarInit>(this,
                                                                                  AFTER_HANGAR_INIT_PRIORITY);
}

void MusicBox::OnDestroy() {
    if (instance != this)
        return;
    sceneChanged_.Disconnect();
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &MusicBox::OnAfterHangarInit>(this);
    for (const auto& held : heldGroups_)
        if (engine::AudioMixerGroup* group = held.get())
            group->Release();
    HoldClip(nullptr);
    instance.Release(this);
}

// Titles are read in the order of the text and stored only when all their maps have parsed. A
// failure therefore keeps the titles before it and drops the failing one and the rest: a bad key
// in "13" after a good "10" leaves one title. The exception ends here, so a broken table costs
// music but does not stop Awake.
void MusicBox::ParseTracks() {
    allTracks_.clear();
    try {
        const Json root = Json::parse(allTracksJson);
        if (!root.is_object())
            throw std::invalid_argument("the table is no object");
        for (const auto& [interfaceKey, maps] : root.items()) {
            if (!maps.is_object())
                throw std::invalid_argument("the maps of " + interfaceKey + " are no object");
            std::map<int32_t, Entry> entries;
            for (const auto& [mapKey, fields] : maps.items()) {
                if (!fields.is_object())
                    throw std::invalid_argument("the entry of " + mapKey + " is no object");
                Entry entry;
                for (const auto& [key, value] : fields.items()) {
                    // ParseKey lets through just two keys, so the else branch is ListTracks. The
                    // leading :: reaches the helper above, which the member of the same name
                    // hides.
                    if (ParseKey(key) == MBKeys::LoopMode)
                        entry.loopMode = ParseMode(value);
                    else
                        entry.listTracks = ::ParseTracks(value);
                }
                entries[ParseInt(mapKey)] = std::move(entry);
            }
            allTracks_[ParseInt(interfaceKey)] = std::move(entries);
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(core::Format("Cant Deserialize tracks string {0}! Error = {1}.",
                                             allTracksJson, std::string(e.what())));
    }
}

// The result points into allTracks_, so it is valid only until the next ParseTracks; both callers
// copy what they need. Null stands for a loading scene, or a title or map without an entry.
const MusicBox::Entry* MusicBox::CurrentEntry() const {
    const int32_t map = CurrentMapId();
    if (map == static_cast<int32_t>(MapId::LoadingScene) ||
        map == static_cast<int32_t>(MapId::LoadingSceneSL))
        return nullptr;
    const auto title = allTracks_.find(static_cast<int32_t>(GameData::CurInterface()));
    if (title == allTracks_.end())
        return nullptr;
    const auto entry = title->second.find(map);
    return entry == title->second.end() ? nullptr : &entry->second;
}

std::optional<std::vector<std::string>> MusicBox::LoadListMusic() const {
    const Entry* entry = CurrentEntry();
    return entry ? entry->listTracks : std::nullopt;
}

MBLoopMode MusicBox::LoadMode() const {
    const Entry* entry = CurrentEntry();
    return entry && entry->loopMode ? *entry->loopMode : MBLoopMode::Single;
}

// A playing source is left as it is, so Volume can call this on every change without restarting
// the track.
void MusicBox::Play() {
    MusicBox* box = instance;
    engine::AudioSource* source = box ? box->audioSource_.get() : nullptr;
    // A source without a clip plays nothing; it is not asked to.
    if (!source || !source->clip() || source->isPlaying())
        return;
    if (!box->Grouped())
        source->SetVolume(Settings::StoredMusicVolume());
    source->Play();
    if (source->isPlaying())
        engine::Debug::Log("[MusicBox] " + source->clip()->name() + " starts in " +
                           GameData::ActiveSceneName());
}

// Acts only on a playing source: one already silenced by Volume(0) keeps its clip.
void MusicBox::Stop() {
    MusicBox* box = instance;
    engine::AudioSource* source = box ? box->audioSource_.get() : nullptr;
    if (!source || !source->isPlaying())
        return;
    source->Stop();
    source->SetClip(nullptr);
    box->HoldClip(nullptr);
}

// Keeps one reference, on the clip in use, and gives back the one before; null only gives back.
void MusicBox::HoldClip(engine::AudioClip* clip) {
    if (engine::AudioClip* held = heldClip_.get())
        held->Release();
    if (clip)
        clip->Retain();
    heldClip_ = clip;
}

// A value near zero stops the source but keeps the clip, and an audible one starts it again
// through Play. With a mixer group the value decides only between these two; without one it also
// becomes the source's volume, scaled first for the titles named here: 0.5 becomes 0.175.
void MusicBox::Volume(float value) {
    MusicBox* box = instance;
    engine::AudioSource* source = box ? box->audioSource_.get() : nullptr;
    if (!source)
        return;
    const bool grouped = box->Grouped();
    if (!grouped && GameData::IsGame(Game::RotorQuarrel | Game::HoverLance))
        value *= MUSIC_VOLUME_RATIO_RQL;
    if (std::abs(value) < SILENT_VOLUME) {
        if (source->isPlaying())
            source->Stop();
        return;
    }
    // Play puts the stored volume on an ungrouped source, so the value asked for has to be set
    // after it.
    Play();
    if (!grouped)
        source->SetVolume(value);
}

// True means a fresh choice, after a scene change, the hangar's initialisation or a failed load:
// list and mode are read again. False means the track has ended and the next one comes from the
// list already held.
void MusicBox::StartMusicLoading(bool isUpdatMusic) {
    engine::AudioSource* source = audioSource_.get();
    if (!source)
        return;
    if (GameData::ActiveSceneName().starts_with(LOADING_SCENE_PREFIX)) {
        if (GameData::IsGame(Game::BeastQuarrels))
            Stop();
        else
            Volume(0.0F);
        return;
    }
    if (GameData::IsHangarScene() && ProfileInfo::IsBattleTutorial())
        return;
    if (isUpdatMusic) {
        currentListMusic_ = LoadListMusic();
        currentLoopMode_ = LoadMode();
    }
    if (!currentListMusic_ || currentListMusic_->empty())
        return;
    const int count = static_cast<int>(currentListMusic_->size());
    switch (currentLoopMode_) {
        case MBLoopMode::Random: {
            source->SetLoop(false);
            const int drawn = MiscTools::presentationRandom->Next(0, count);
            // The track drawn again is already the source's clip, so it is restarted without a
            // load and its timer armed anew.
            if (!isUpdatMusic && drawn == currentIndexMusic_) {
                source->Stop();
                source->Play();
                RunNextAudioClip();
                return;
            }
            currentIndexMusic_ = drawn;
            break;
        }
        case MBLoopMode::List:
            source->SetLoop(false);
            // Wraps at the end: with three tracks, index 2 is followed by (2 + 1) % 3 = 0.
            currentIndexMusic_ = isUpdatMusic ? 0 : (currentIndexMusic_ + 1) % count;
            break;
        case MBLoopMode::Single:
            // Drawn only on a fresh choice; the source then repeats the track by itself, without a
            // timer.
            if (isUpdatMusic) {
                currentIndexMusic_ = MiscTools::presentationRandom->Next(0, count);
                source->SetLoop(true);
            }
            break;
    }
    // A list shortened by a scene change may leave the index past its end.
    if (currentIndexMusic_ < 0 || currentIndexMusic_ >= count)
        currentIndexMusic_ = 0;
    // Choosing again after a failed load would ask for the same track for ever (a list starts over at its
    // first): the failed ones are passed over, and with none left the scene stays silent.
    for (int tried = 0;
         failedTracks_.contains((*currentListMusic_)[static_cast<size_t>(currentIndexMusic_)]);) {
        // With x and y both failed and a count of 2, x raises tried to 1 and the index moves to y;
        // y raises it to 2 and the search ends without a load.
        if (++tried == count) {
            engine::Debug::LogError("[MusicBox] No track of " + GameData::ActiveSceneName() +
                                    " loads; silent until the next scene");
            return;
        }
        currentIndexMusic_ = (currentIndexMusic_ + 1) % count;
    }
    const std::string& track = (*currentListMusic_)[static_cast<size_t>(currentIndexMusic_)];
    if (track.empty()) {
        engine::Debug::LogError(core::Format("Empty track for scene {0}", CurrentMapId()));
        return;
    }
    LoadMusicAsset(track);
}

void MusicBox::LoadMusicAsset(const std::string& track) {
    const std::string bundle =
        core::Format("{0}/Music", std::string(engine::EnumName(GameData::CurInterface())));
    if (!AssetBundles::AssetBundleManager::Instance()) {
        engine::Debug::LogError("LoadMusicAsset() request == null");
        return;
    }
    // The answer may come after currentListMusic_ has been replaced, so the lambda keeps its own
    // copies of the names and of the scene count at the time of asking.
    AssetBundles::AssetBundleManager::LoadGameDataAssetAsync<engine::AudioClip>(
        "music", track, this, [this, track, bundle, scene = sceneChanges_](engine::AudioClip* clip) {
            // A track of the scene before is not wanted in this one, which has begun its own.
            if (scene == sceneChanges_)
                OnTrackLoaded(track, bundle, clip);
        });
}

void MusicBox::OnTrackLoaded(const std::string& track, const std::string& bundle, engine::AudioClip* clip) {
    engine::AudioSource* source = audioSource_.get();
    if (!source)
        return;
    if (!clip) {
        engine::Debug::LogError(core::Format("Can't find track {0} in assets bundle {1}!", track, bundle));
        failedTracks_.insert(track);
        StartMusicLoading(true);
        return;
    }
    source->SetClip(clip);
    HoldClip(clip);
    // Reads the length from the source's clip, so it must follow SetClip.
    RunNextAudioClip();
    // Volume also starts the playback. Outside the hangar, when the hook gives no value, the clip
    // is set but not started here.
    if (GameData::IsHangarScene())
        Volume(Settings::StoredMusicVolume());
    else if (const std::optional<float> battle = battleSettingsMusicVolume())
        Volume(*battle);
}

// At most one timer is kept; an older one left running would cut into the new track.
void MusicBox::RunNextAudioClip() {
    if (currentLoopMode_ == MBLoopMode::Single)
        return;
    if (coroutineNextAudioClip_)
        StopCoroutine(coroutineNextAudioClip_);
    const engine::AudioClip* clip = audioSource_ ? audioSource_->clip() : nullptr;
    coroutineNextAudioClip_ = StartCoroutine(NextAudioClip(clip ? clip->length() : 0.0F));
}

engine::Routine MusicBox::NextAudioClip(float seconds) {
    co_yield engine::WaitForSecondsRealtime(seconds);
    // Cleared before the call, because StartMusicLoading can reach RunNextAudioClip, which would
    // stop the very routine it runs in. Clearing it afterwards would lose the handle of the new
    // timer.
    coroutineNextAudioClip_ = {};
    StartMusicLoading(false);
}

void MusicBox::OnActiveSceneChanged(engine::Scene* /*previous*/, engine::Scene* /*next*/) {
    // Raised before the new choice, so that answers still due for the old scene no longer match in
    // LoadMusicAsset.
    ++sceneChanges_;
    // Entering the hangar already starts its music, so the flag lets the next AfterHangarInit pass
    // without a second start; a later one starts afresh.
    if (GameData::IsHangarScene())
        alreadyStarted_ = true;
    failedTracks_.clear();
    StartMusicLoading(true);
}

void MusicBox::OnAfterHangarInit(EventInfo_SimpleEvent& /*info*/) {
    if (alreadyStarted_) {
        alreadyStarted_ = false;
        return;
    }
    failedTracks_.clear();
    StartMusicLoading(true);
}
