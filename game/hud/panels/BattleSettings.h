#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The window of settings over the battle: volumes, turret sensitivity and control type, camera distance,
// auto-aiming, inverted controls and voice-overs. It reads the stored values when the battle scene starts,
// serves them to the battle's controls and cameras, and stores what it read when it closes.
class BattleSettings : public engine::Script {
public:
    static constexpr const char* MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr const char* SOUND_VOLUME_KEY = "SoundVolume";
    static constexpr const char* CAM_TO_TANK_SCROLL_VALUE_KEY = "CamToTankScrollValue";

    static BattleSettings* Instance();
    // False without a window.
    static bool OnScreen();
    // Opens or closes the window, storing its values when an open window closes; announces the state
    // every time. Nothing without a window.
    static void SetActive(bool shown);

    float MusicVolume() const { return musicvolume; }
    void SetMusicVolume(float value);
    float SoundVolume() const { return soundVolume; }
    // Announces a change of the sound volume.
    void SetSoundVolume(float value);
    float TurretRotationSensitivity() const { return turretRotationSensitivity; }
    // 0 until the own vehicle is in play, and for good in a window without the distance slider.
    float CamToTankScrollValue() const { return camToTankScrollValue; }
    float CamToTankDefaultDistance() const { return camToTankDefaultDistance; }
    int32_t TurretControlType() const { return turretControlType; }

    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::ScrollBar> musicVolumeScrollbar;
    engine::Ref<engine::ui::ScrollBar> soundVolumeScrollbar;
    engine::Ref<engine::ui::ScrollBar> camToTankDistanceScrollbar;
    engine::Ref<engine::ui::ScrollBar> turretRotationSensitivityScrollbar;
    engine::Ref<engine::ui::ToggleButton> voiceDisabled;
    engine::Ref<engine::ui::ToggleButton> backwardInversion;
    engine::Ref<engine::ui::ToggleButton> turretControlTypeCheckbox;
    engine::Ref<engine::ui::ToggleButton> autoAimingTypeCheckbox;

    // The window's controls.
    void OpenBattleSettings();
    void OnSubmitClick();
    void SetMusicVolumeFromSlider(engine::ui::ScrollBar* slider);
    void SetSoundVolumeFromSlider(engine::ui::ScrollBar* slider);
    void SetTurretRotationSensitivityFromSlider(engine::ui::ScrollBar* slider);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void BindControls(bool bind);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnMessageBoxChangeVisibility(EventInfo_B& info);
    void OnNotifierChangeVisibility(EventInfo_B& info);
    void OnBattleChatCommandsChangeVisibility(EventInfo_B& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnCamToTankDistanceChanged(engine::ui::ScrollBar* slider);
    void OnOpenClick(engine::GameObject*) { OpenBattleSettings(); }
    void OnSubmitButtonClick(engine::GameObject*) { OnSubmitClick(); }
    void WriteSlider(engine::ui::ScrollBar* slider, float value,
                     void (BattleSettings::*handler)(engine::ui::ScrollBar*));
    void ApplyBattleSettings();
    void CloseIfOpen();

    float musicvolume = 0;
    float soundVolume = 0;
    float turretRotationSensitivity = 0;
    float camToTankScrollValue = 0;
    float camToTankDefaultDistance = 0;
    int32_t turretControlType = 0;
    // The camera distance came from the store (or its default) and so goes back to it.
    bool camToTankLoaded = false;
    bool distanceSubscribed = false;
};
