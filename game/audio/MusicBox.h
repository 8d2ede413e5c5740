#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"

enum class MBLoopMode : int32_t { Single = 0, List = 1, Random = 3 };
enum class MBKeys : int32_t { LoopMode = 0, ListTracks = 1 };

// The background music, kept across scenes: every scene (hangars and maps by map id) has a list of tracks
// and a loop mode in an authored table; a scene change picks its list, loads the chosen track from the
// title's music bundle and moves on by the mode when the track ends.
class MusicBox : public engine::Script {
public:
    // The helicopter titles' music is quieter when it is steered by its source's volume.
    static constexpr float MUSIC_VOLUME_RATIO_RQL = 0.35F;

    // One scene's entry of the table.
    struct Entry {
        std::optional<MBLoopMode> loopMode;
        std::optional<std::vector<std::string>> listTracks;
    };
    // Title (interface value) -> map id -> entry.
    using Table = std::map<int32_t, std::map<int32_t, Entry>>;

    // The in-battle settings window's music volume; none without the window.
    static inline core::Hook<std::optional<float>()> battleSettingsMusicVolume{
        "MusicBox::battleSettingsMusicVolume"};

    std::string allTracksJson;

    // Out of line, so that whoever asks for the music box links its component's registration too.
    static MusicBox* Instance();
    static void Play();
    static void Stop();
    static void Volume(float value);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnDestroy() override;

    const Table& allTracks() const { return allTracks_; }
    engine::AudioSource* audioSource() const;
    MBLoopMode currentLoopMode() const { return currentLoopMode_; }
    int currentIndexMusic() const { return currentIndexMusic_; }

private:
    void ParseTracks();
    std::optional<std::vector<std::string>> LoadListMusic() const;
    MBLoopMode LoadMode() const;
    const Entry* CurrentEntry() const;
    void StartMusicLoading(bool isUpdatMusic);
    void LoadMusicAsset(const std::string& track);
    void OnTrackLoaded(const std::string& track, const std::string& bundle, engine::AudioClip* clip);
    void RunNextAudioClip();
    engine::Routine NextAudioClip(float seconds);
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
    void OnAfterHangarInit(EventInfo_SimpleEvent&);
    bool Grouped() const;
    void HoldClip(engine::AudioClip* clip);

    static constexpr core::InstanceSlot<MusicBox> instance{};

    Table allTracks_;
    engine::Ref<engine::AudioSource> audioSource_;
    MBLoopMode currentLoopMode_ = MBLoopMode::Single;
    std::optional<std::vector<std::string>> currentListMusic_;
    int currentIndexMusic_ = 0;
    engine::Coroutine coroutineNextAudioClip_;
    bool alreadyStarted_ = false;
    // Loads that failed one after another; a whole list of them waits for the next scene instead of
    // loading again and again.
    // The tracks of this scene that did not load, passed over until the next scene.
    std::set<std::string> failedTracks_;
    int sceneChanges_ = 0;
    engine::Connection sceneChanged_;
    // Kept from the loading scene's unloading of unused assets, which the music box outlives.
    std::vector<engine::Ref<engine::AudioMixerGroup>> heldGroups_;
    engine::Ref<engine::AudioClip> heldClip_;
};
