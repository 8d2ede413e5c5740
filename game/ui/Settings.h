#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/ui/HangarPage.h"
#include "game/ui/Localizer.h"
#include "game/ui/fwd.h"

class PriceRenderer;

// The device settings every subsystem reads (volumes, graphics level, language, calibration, the last
// nickname), kept in statics so they outlive the settings page, which is this class while it exists: the
// hangar page "Settings" that shows them on five tabs, stores the device settings and the profile's, and
// changes the nickname.
class Settings : public HangarPage {
public:
    // The page's tabs, by index in its tab group.
    enum class Tab : int32_t { Main = 0, Configuration = 1, Notifications = 2, Graphics = 3, Hyroscope = 4 };
    // What a nickname change tells the analytics.
    enum class NicknameAction : int32_t { ClosedWindow = 1, NotEnoughMoney = 3, Succeed = 5 };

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
    // Where the server link, the audio, the bank, the analytics, the input and the clans connect: how many
    // game servers the player may choose from; the nickname change, answering exactly one of its handlers
    // (a refusal with the server's error code and its name); whether the language has voice-overs,
    // answered later; the music player's volume; the bank opened on a tab; the analytics of the nickname
    // change (an event of category NicknameChanging, labelled with the player's level, valued at the gold,
    // and the mobile report of an accepted name or of a refusal for lack of money);
    // the device's acceleration; the account management web page.
    static inline core::Hook<int32_t()> availableServersCount{"Settings::availableServersCount"};
    static inline core::Hook<void(const std::string& nick, std::function<void()> onSuccess,
                                  std::function<void(int32_t error, const std::string& errorName)> onFailure)>
        changeNickName{"Settings::changeNickName"};
    static inline core::Hook<void(std::function<void(bool available)> answer)> voiceAvailabilityChecking{
        "Settings::voiceAvailabilityChecking"};
    static inline core::Hook<void(float volume)> setMusicBoxVolume{"Settings::setMusicBoxVolume"};
    static inline core::Hook<void(int32_t tab, bool addToHistory, bool voiceRequest)> goToBank{
        "Settings::goToBank"};
    static inline core::Hook<void(NicknameAction action, int32_t playerLevel, int64_t gold)> logNicknameEvent{
        "Settings::logNicknameEvent"};
    static inline core::Hook<engine::Vector3()> deviceAcceleration{"Settings::deviceAcceleration"};
    static inline core::Hook<void()> openAccountManagementWebPage{"Settings::openAccountManagementWebPage"};

    static constexpr int32_t BANK_GOLD_TAB = 0;
    static constexpr int32_t BANK_VOICE_EVENT = 37;
    static constexpr int32_t SHOW_ONLY_AVATARS = 3;
    static constexpr int32_t GYROSCOPE_CONTROL = 1;

    static Settings* Instance() { return instance; }

    static float MusicVolume() { return musicvolume; }
    // The music volume as stored, for music that starts before the page has read the profile.
    static float StoredMusicVolume();
    static void SetMusicVolume(float value);
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static int32_t GraphicsLevel() { return graphicsLevel; }
    static void SetGraphicsLevel(int32_t value) { graphicsLevel = value; }
    static void DefaultGraphicsLevel();
    // Applies the graphics level on a routine of its own; returns at once.
    static void SetQuality();
    // The same routine, for a caller that hosts it itself.
    static engine::Routine SetQualityRoutine();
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

    // This client's share of the statics below.
    struct State {
        float soundVolume = 0.0f;
        float musicvolume = 0.0f;
        int32_t graphicsLevel = 0;
        std::vector<Localizer::LocalizationLanguage> languagesList;
        int32_t languageIndex = 0;
        engine::Ref<engine::GameObject> levelObject;
        bool isCalibrating = false;
        std::shared_ptr<MaterialsTask> changingObjectMaterialTask;
        std::shared_ptr<CancellationSource> cts;
        std::string playerName;
        engine::Vector3 initialAcceleration;
    };

    static constexpr auto isCalibrating = engine::LiveField{&State::isCalibrating};

    // The hangar's settings button: unavailable while the page is shown.
    engine::Ref<ActivatedUpDownButton> btnSettings;
    engine::Ref<engine::ui::ToggleButtonGroup> tabs;
    std::vector<engine::Ref<engine::GameObject>> pages;
    engine::Ref<engine::GameObject> btnOpenLinkAccountPage;
    std::vector<engine::Ref<engine::GameObject>> objectsOnlyForHandheldDevices;
    engine::Ref<engine::ui::Label> lblLanguage;
    engine::Ref<engine::GameObject> btnLanguageNext;
    engine::Ref<engine::GameObject> btnLanguagePrev;
    engine::Ref<engine::ui::Label> lblPlayerId;
    engine::Ref<engine::ui::ScrollBar> musicVolumeScrollbar;
    engine::Ref<engine::ui::ScrollBar> soundVolumeScrollbar;
    engine::Ref<engine::ui::TextInput> nickTextInput;
    engine::Ref<PriceRenderer> nickChangePrice;
    engine::Ref<engine::ui::ToggleButtonGroup> avatarAndFlagBtnGroup;
    engine::Ref<engine::GameObject> btnAccountManagement;
    engine::Ref<engine::ui::ToggleButton> invert;
    engine::Ref<engine::ui::ToggleButton> sliderControl;
    engine::Ref<engine::ui::ToggleButton> fireOnDoubleTap;
    engine::Ref<engine::ui::ToggleButton> hideMyFlag;
    engine::Ref<engine::ui::ToggleButton> voiceDisabled;
    engine::Ref<engine::ui::ToggleButton> reverseControls;
    engine::Ref<engine::ui::ToggleButton> activatedTurretCenterButton;
    engine::Ref<engine::ui::ToggleButtonGroup> controlOptionBtnGroup;
    engine::Ref<engine::ui::Button> calibrateBtn;
    engine::Ref<engine::ui::ToggleButton> pushForDailyBonus;
    engine::Ref<engine::ui::ToggleButton> pushForUpgrade;
    engine::Ref<engine::ui::ToggleButton> pushForFuel;
    engine::Ref<engine::ui::ToggleButtonGroup> graphicsOptionsBtnGroup;
    engine::Ref<VerticalLayout> verticalLayout;
    engine::Ref<LabelLocalizationAgent> qualityLabel;

    bool isDeviceForUltraQuality() const;
    void SetQualityLabelKey();
    void NextQualityLevel();
    void PreviousQualityLevel();
    void SetLanguage();
    void NextLanguage();
    void PreviousLanguage();

    // The page's steps, called by the hangar page base.
    void Create() override;
    void Destroy() override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void ProfileChanged() override;

    // The handlers the page's controls call.
    void OnTabChanged(engine::ui::ToggleButtonGroup* group);
    void Submit();
    void SubmitForAdvancedInput();
    void OnClick(engine::GameObject* item);
    void OnChooseServerClicked();

    // Selects the tab when it is not selected already.
    void SetTab(Tab tab);
    int32_t CurrentTab() const;
    // Asks the server for the nickname; successCallback runs once it is accepted.
    void SetNickName(const std::string& nick, std::function<void()> successCallback, bool withAnalytic);
    // Other pages rename the player through this page, which owns the checks and the request; `page`
    // names the caller in the warning logged when the hangar has no settings page.
    static void SetNickNameFrom(std::string_view page, const std::string& nick,
                                std::function<void()> successCallback, bool withAnalytic);
    // The controls show the stored values again; unsaved changes are lost.
    void ResetSettings() { Init(); }

    void Fields(engine::FieldVisitor& f) override;

private:
    static void OnSettingsSubmited(EventInfo_SimpleEvent&);
    void ShowLanguage();
    void SetCalibrateBtnActivity(engine::ui::ToggleButtonGroup* group);
    void SaveParams();
    void ApplySettings();
    // Everything a submit applies except the return to the main menu.
    void SendSettings();
    void SetNickName(const std::string& nick, std::function<void()> successCallback, bool withAnalytic,
                     std::function<void()> afterRefusal);
    void SetPlayerIdLbl();
    void CheckVoiceDisabling();
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnNickChanged(engine::ui::TextInput* input);
    void OnMusicVolumeScroll(engine::ui::ScrollBar* bar);
    void OnSoundVolumeScroll(engine::ui::ScrollBar* bar);
    void OnLanguageNextClick(engine::GameObject*) { NextLanguage(); }
    void OnLanguagePrevClick(engine::GameObject*) { PreviousLanguage(); }
    void OnSubmitClick(engine::GameObject*) { Submit(); }
    void OnChooseServerClick(engine::GameObject*) { OnChooseServerClicked(); }
    // The page's own buttons, found by name: "btnSubmit", "btnChooseServer" and
    // "btnOpenAdvancedInputSettings".
    void BindButtons(bool bind);
    void LogNicknameEvent(NicknameAction action) const;

    bool serverDataSubscribed = false;
    bool sendingLanguageChange = false;

    static constexpr core::InstanceSlot<Settings> instance{};
    static constexpr auto soundVolume = engine::LiveField{&State::soundVolume};
    static constexpr auto musicvolume = engine::LiveField{&State::musicvolume};
    static constexpr auto graphicsLevel = engine::LiveField{&State::graphicsLevel};
    static constexpr auto languagesList = engine::LiveField{&State::languagesList};
    static constexpr auto languageIndex = engine::LiveField{&State::languageIndex};
    static constexpr auto levelObject = engine::LiveField{&State::levelObject};
    static constexpr auto changingObjectMaterialTask = engine::LiveField{&State::changingObjectMaterialTask};
    static constexpr auto cts = engine::LiveField{&State::cts};
    static constexpr auto playerName = engine::LiveField{&State::playerName};
    static constexpr auto initialAcceleration = engine::LiveField{&State::initialAcceleration};
};

constexpr auto EnumNameTable(Settings::Tab) {
    using enum Settings::Tab;
    return std::to_array<engine::EnumEntry<Settings::Tab>>({{Main, "Main"},
                                                            {Configuration, "Configuration"},
                                                            {Notifications, "Notifications"},
                                                            {Graphics, "Graphics"},
                                                            {Hyroscope, "Hyroscope"}});
}
