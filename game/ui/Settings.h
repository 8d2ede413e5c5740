#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/tools/Hook.h"
#include "game/ui/Localizer.h"
#include "game/ui/fwd.h"

namespace engine::ui {
class Label;
}

// The device settings every subsystem reads (volumes, graphics level, language, calibration, the last
// nickname), kept in statics so they outlive the settings page, which is this class while it exists.
class Settings : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    // Asked of a material swap while it runs; set by whoever started it to make it stop.
    struct CancellationSource {
        bool cancelled = false;
        void Cancel() { cancelled = true; }
    };
    // The state of a material swap, which its runner updates.
    struct MaterialsTask {
        enum class Status { Running, Completed, Faulted, Cancelled };
        Status status = Status::Running;
        std::string error;
        bool Done() const { return status != Status::Running; }
        static std::shared_ptr<MaterialsTask> Finished();
    };
    // The nickname and flag choice as they travel in the battle room.
    struct TransferableSettings {
        std::string playerName;
        bool isHideMyFlag = false;
    };

    static constexpr float DEFAULT_MUSIC_VOLUME = 0.2f;
    static constexpr float DEFAULT_SOUND_VOLUME = 0.5f;
    static constexpr float DEFAULT_TURRET_ROTATION_SENSITIVITY = 0.5f;
    static constexpr int32_t DEFAULT_TURRET_ROTATION_INDICATOR_ACTIVITY = 1;
    static constexpr float DEFAULT_VEHICLE_CAMERA_DISTANCE = 0.5f;
    static constexpr float DEFAULT_CAM_TO_TANK_DISTANCE = 1.0f;
    static constexpr float DEFAULT_CAM_TO_TANK_DISTANCE_BQ = 0.5f;
    static constexpr int32_t DEFAULT_SWAP_CONTROLS_VALUE = 0;
    static constexpr int32_t MAX_NAME_LENGTH = 14;
    static constexpr float SOUND_VOLUME_SCROLLER_MULTIPLIER = 1.0f;
    static constexpr const char* LEVEL_OBJECT_PREFIX = "Level";

    // Where the audio, effects, battle interface and battle rooms connect: a mixer parameter set to a 0..1
    // volume (false without a mixer), the quality manager's level and material swap, the battle settings
    // window's effects volume while it exists, and the scene name of the current map.
    static inline core::Hook<bool(const std::string& parameter, float value)> setMixerVolume{
        "Settings::setMixerVolume"};
    static inline core::Hook<void(int32_t level)> setQualityLevel{"Settings::setQualityLevel"};
    static inline core::Hook<std::shared_ptr<MaterialsTask>(engine::GameObject* levelObject,
                                                            std::shared_ptr<CancellationSource> cts)>
        objectMaterialsChanging{"Settings::objectMaterialsChanging"};
    static inline core::Hook<std::optional<float>()> battleSettingsSoundVolume{
        "Settings::battleSettingsSoundVolume"};
    static inline core::Hook<std::string()> currentMapName{"Settings::currentMapName"};

    static Settings* Instance() { return instance; }

    static float MusicVolume() { return musicvolume; }
    static void SetMusicVolume(float value);
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static int32_t GraphicsLevel() { return graphicsLevel; }
    static void SetGraphicsLevel(int32_t value) { graphicsLevel = value; }
    static void DefaultGraphicsLevel();
    // Applies the graphics level on a routine of its own; returns at once.
    static void SetQuality();
    static std::shared_ptr<MaterialsTask> ChangeLevelMaterials();
    static int32_t DefaultTurretControlType();
    static const engine::Vector3& InitialAcceleration() { return initialAcceleration; }
    static void SetInitialAcceleration(const engine::Vector3& value) { initialAcceleration = value; }
    static const std::string& PlayerName() { return playerName; }
    static void SetPlayerName(std::string value) { playerName = std::move(value); }
    static std::string SerializedTransferableSettings();
    // Reads the flag after the last separator, so a nickname holding one stays whole.
    static std::optional<TransferableSettings> DeserializeTransferableSettings(std::string_view text);
    static const std::vector<Localizer::LocalizationLanguage>& LanguagesList() { return languagesList; }
    static int32_t LanguageIndex() { return languageIndex; }
    static engine::GameObject* LevelObject();

    static bool& isCalibrating;

    engine::Ref<engine::ui::Label> lblLanguage;
    engine::Ref<LabelLocalizationAgent> qualityLabel;

    bool isDeviceForUltraQuality() const;
    void SetQualityLabelKey();
    void NextQualityLevel();
    void PreviousQualityLevel();
    void SetLanguage();
    void NextLanguage();
    void PreviousLanguage();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static engine::Routine SetQualityRoutine();
    void ShowLanguage();

    static Settings*& instance;
    static float& soundVolume;
    static float& musicvolume;
    static int32_t& graphicsLevel;
    static std::vector<Localizer::LocalizationLanguage>& languagesList;
    static int32_t& languageIndex;
    static engine::Ref<engine::GameObject>& levelObject;
    static std::shared_ptr<MaterialsTask>& changingObjectMaterialTask;
    static std::shared_ptr<CancellationSource>& cts;
    static std::string& playerName;
    static engine::Vector3& initialAcceleration;
};
