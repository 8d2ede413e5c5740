/*
 * Holds the part of the settings that works without the page's controls: volumes, graphics level,
 * language, and the text form of the nickname and flag choice. Values live in static fields and
 * reach the mixer, the quality manager and the scene through hooks. A new graphics level goes from
 * SetQuality into SetQualityRoutine, which swaps the level's materials, waits for the swap, and
 * only then sets the level and announces it. The language steps work on a list that SetLanguage
 * must have filled.
 */
#include "game/ui/Settings.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/app/SystemInfo.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/DT.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/MixerVolumes.h"

ENGINE_REGISTER_COMPONENT(Settings, "Settings");

namespace {

// Shared by the writer and the reader of the transferable settings; both ends of an exchange must
// use the same text.
constexpr const char* TRANSFERABLE_SEPARATOR = ", ";
constexpr int LANGUAGES_CAPACITY = 20;
// The ARM Windows-store player keeps the materials it was built with.
constexpr auto NO_MATERIAL_SWITCH_PLATFORM = engine::RuntimePlatform::WSAPlayerARM;
}  // namespace

// For cases with nothing to swap: a waiting routine finds it done at once and needs no null check.
std::shared_ptr<Settings::MaterialsTask> Settings::MaterialsTask::Finished() {
    auto task = std::make_shared<MaterialsTask>();
    task->status = Status::Completed;
    return task;
}

void Settings::SetMusicVolume(float value) {
    musicvolume = value;
    setMixerVolume(MixerVolumes::MUSIC, value);
}

// Reads the preferences directly, so it does not depend on SetMusicVolume having been called.
float Settings::StoredMusicVolume() {
    return engine::PlayerPrefs::GetFloat("MusicVolume", DEFAULT_MUSIC_VOLUME);
}

// While the page exists its own value counts, otherwise that of the battle settings window. With
// neither the answer is 0, whatever soundVolume holds.
float Settings::SoundVolume() {
    if (instance)
        return soundVolume;
    if (std::optional<float> battleVolume = battleSettingsSoundVolume())
        return *battleVolume;
    return 0.0f;
}

void Settings::SetSoundVolume(float value) {
    // Compared before the store, which would make the two equal. Setting 0.5 over 0.5 still
    // reaches the mixer but sends no event.
    const bool changed = std::fabs(value - soundVolume) >= 0.000001f;
    // Stored before the news: the event's handlers read the new volume.
    soundVolume = value;
    setMixerVolume(MixerVolumes::SFX, value);
    if (changed)
        Dispatcher::Send<EventId::SoundVolumeChanged>();
}

// Only chooses the number; SetQuality applies it. The memory limits are exclusive: 2000 gives
// level 1 and 700 gives level 0. Level 4 is never a default.
void Settings::DefaultGraphicsLevel() {
    const engine::DeviceType device = engine::SystemInfo::deviceType();
    const int memory = engine::SystemInfo::systemMemorySize();
    if (device == engine::DeviceType::Console || device == engine::DeviceType::Desktop)
        graphicsLevel = 3;
    else if (memory > 2000)
        graphicsLevel = 2;
    else if (memory > 700)
        graphicsLevel = 1;
    else
        graphicsLevel = 0;
}

bool Settings::isDeviceForUltraQuality() const {
    const engine::DeviceType device = engine::SystemInfo::deviceType();
    return device == engine::DeviceType::Console || device == engine::DeviceType::Desktop;
}

void Settings::SetQuality() {
    engine::Coroutine started = CoroutineHelper::Play(SetQualityRoutine());
    // A routine object is handed over when it is played, so the second attempt makes a new one.
    if (!started && instance)
        started = instance->StartCoroutine(SetQualityRoutine());
    if (!started)
        engine::Debug::LogError("Settings: no routine host, the quality level is not applied.");
}

// A cancelled or failed swap throws, so neither the level nor the event follows it. graphicsLevel
// is read after the wait, so a value changed meanwhile is the one applied.
engine::Routine Settings::SetQualityRoutine() {
    if (engine::Application::platform() != NO_MATERIAL_SWITCH_PLATFORM) {
        std::shared_ptr<MaterialsTask> task = ChangeLevelMaterials();
        // Named: g++ 12 releases a capturing closure made inside a co_yield once too often.
        auto switched = [task] { return task->Done(); };
        co_yield engine::WaitUntil(switched);
        if (task->status == MaterialsTask::Status::Cancelled)
            throw std::runtime_error("The material switch was cancelled.");
        if (task->status == MaterialsTask::Status::Faulted)
            throw std::runtime_error(task->error);
    }
    setQualityLevel(graphicsLevel);
    Dispatcher::Send<EventId::QualitySettingsChanged>();
}

// Starts a material swap for the current scene and returns a task that is never null. The task
// field is not cleared when a swap ends, so the cancel below may reach a finished one, where it
// merely sets a flag.
std::shared_ptr<Settings::MaterialsTask> Settings::ChangeLevelMaterials() {
    if (changingObjectMaterialTask) {
        if (cts)
            cts->Cancel();
        changingObjectMaterialTask = nullptr;
    }
    std::string name;
    if (GameData::IsHangarScene()) {
        name = core::Format("Hangar_{0}_{1}",
                            engine::EnumName(GameData::ClearGameFlags(GameData::CurrentGame())),
                            ProfileInfo::IsPlayerVIP() ? "Premium" : "Standart");
    } else {
        std::string map = currentMapName();
        // Removes every occurrence, searching from the front again each time: "scnb_X" leads to
        // the object "Level_X".
        for (std::string::size_type at = map.find("scnb_"); at != std::string::npos; at = map.find("scnb_"))
            map.erase(at, 5);
        name = core::Format("{0}_{1}", LEVEL_OBJECT_PREFIX, map);
    }
    engine::GameObject* found = engine::GameObject::Find(name);
    // Scenes without an object of the specific name can use one called plainly "Level".
    if (!found)
        found = engine::GameObject::Find(LEVEL_OBJECT_PREFIX);
    // Stored before the check, so LevelObject does not keep answering with an earlier scene's
    // object when nothing is found.
    levelObject = engine::Ref<engine::GameObject>(found);
    if (!found) {
        engine::Debug::LogWarning("Level wrapper object not found! Skipping materials changing.");
        return MaterialsTask::Finished();
    }
    // Each swap gets its own source. The previous runner may still hold the old one, whose flag
    // stays set, so reusing it would cancel the new swap too.
    cts = std::make_shared<CancellationSource>();
    std::shared_ptr<MaterialsTask> task = objectMaterialsChanging(found, cts);
    if (!task)
        task = MaterialsTask::Finished();
    changingObjectMaterialTask = task;
    return task;
}

engine::GameObject* Settings::LevelObject() {
    return levelObject.live().get();
}

void Settings::SetQualityLabelKey() {
    LabelLocalizationAgent* agent = qualityLabel.get();
    if (!agent)
        return;
    switch (graphicsLevel) {
        case 0:
            agent->key = "lblLowQuality";
            break;
        case 1:
            agent->key = "lblMediumQuality";
            break;
        case 3:
            agent->key = "lblHighQuality";
            break;
        case 4:
            agent->key = "lblUltraQuality";
            break;
        // Level 2 arrives here, as would a number outside 0 to 4.
        default:
            agent->key = "lblNormalQuality";
            break;
    }
    agent->LocalizeLabel();
}

void Settings::NextQualityLevel() {
    // The levels form a ring from 0 to 4: after 4 comes 0, and PreviousQualityLevel goes from 0
    // back to 4.
    if (++graphicsLevel > 4)
        graphicsLevel = 0;
    SetQuality();
    SetQualityLabelKey();
}

void Settings::PreviousQualityLevel() {
    if (--graphicsLevel < 0)
        graphicsLevel = 4;
    SetQuality();
    SetQualityLabelKey();
}

// Rebuilds the list in the order of the enum's name table. languageIndex is a position in that
// list, so the fallback to English relies on its enum value being equal to its position in the
// table.
void Settings::SetLanguage() {
    languagesList->clear();
    languagesList->reserve(LANGUAGES_CAPACITY);
    for (const auto& entry : EnumNameTable(Localizer::LocalizationLanguage{}))
        languagesList->push_back(entry.value);
    languageIndex = ProfileInfo::languageIndex;
    // A negative index from the server is as wrong as one past the end.
    if (languageIndex < 0 || languageIndex > static_cast<int32_t>(languagesList->size()) - 1) {
        DT::LogError("Wrong languageIndex <{0}> was received from server! Set Language To English!",
                     languageIndex);
        languageIndex = static_cast<int32_t>(Localizer::LocalizationLanguage::English);
    }
    ShowLanguage();
}

void Settings::NextLanguage() {
    // The list is empty until SetLanguage has run, and ShowLanguage indexes it without a check.
    if (languagesList->empty())
        return;
    if (++languageIndex >= static_cast<int32_t>(languagesList->size()))
        languageIndex = 1;
    ShowLanguage();
}

void Settings::PreviousLanguage() {
    if (languagesList->empty())
        return;
    if (--languageIndex < 1)
        languageIndex = static_cast<int32_t>(languagesList->size()) - 1;
    ShowLanguage();
}

void Settings::ShowLanguage() {
    const Localizer::LocalizationLanguage language = languagesList[languageIndex];
    // The label is optional; the language is switched without it as well.
    if (engine::ui::Label* label = lblLanguage.get())
        label->SetText(engine::EnumName(language));
    Localizer::SetLanguage(language);
}

int32_t Settings::DefaultTurretControlType() {
    return GameData::IsGame(Game::DeepReign) ? 1 : 0;
}

std::string Settings::SerializedTransferableSettings() {
    return ProfileInfo::PlayerName() + TRANSFERABLE_SEPARATOR +
           (ProfileInfo::isHideMyFlag ? "True" : "False");
}

std::optional<Settings::TransferableSettings> Settings::DeserializeTransferableSettings(
    std::string_view text) {
    // In "A, B, True" the last separator is at 4, so the flag starts at 6 and the name is "A, B".
    const std::string_view::size_type at = text.rfind(TRANSFERABLE_SEPARATOR);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view flag = text.substr(at + std::string_view(TRANSFERABLE_SEPARATOR).size());
    // Only the two exact spellings written by SerializedTransferableSettings pass; "true" or
    // trailing text gives no result.
    if (flag != "True" && flag != "False")
        return std::nullopt;
    return TransferableSettings{std::string(text.substr(0, at)), flag == "True"};
}
