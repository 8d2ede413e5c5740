/*
 * Keeps one window of battle settings per scene and moves its values between the stored
 * preferences, the controls on screen and the running game. Awake takes the instance slot,
 * attaches the handlers and loads all but the camera distance, which waits for the own vehicle.
 * While the window is open, slider handlers change the fields and the sound at once, whereas the
 * toggles are read at closing. Storing happens in one place, ApplyBattleSettings, which the static
 * SetActive runs when an open window closes. Other windows close this one through events on the
 * bus.
 */
#include "game/hud/panels/BattleSettings.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/app/SystemInfo.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/audio/GameSoundData.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/cameras/GroundCameraBQ.h"
#include "game/controls/settings/AdvancedSettingsUserInput.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/NamedButtons.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(BattleSettings, "BattleSettings");

namespace {

// Filled by Take in Awake and emptied by Reset in OnDestroy; the static methods reach the window
// through it and have to expect null.
constexpr core::InstanceSlot<BattleSettings> instance{};

using engine::PlayerPrefs;
using Controls = AdvancedSettingsUserInput;

constexpr int EVENT_PRIORITY = 3;
// After the battle camera has set itself up for the own vehicle.
constexpr int MAIN_TANK_PRIORITY = 4;

void ShowObject(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Gives null for an empty reference, which ShowObject accepts, so the two can be chained without a
// check.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& component) {
    T* c = component.get();
    return c ? c->gameObject() : nullptr;
}

// Tells the animal title from the others. It has its own default distance and camera, and its
// window neither loads nor stores inversion and voice-overs.
bool BeastQuarrels() {
    return GameData::IsGame(Game::BeastQuarrels);
}

}  // namespace

BattleSettings* BattleSettings::Instance() {
    return instance;
}

// The wrapper's own active flag is the whole open state; no separate field has to be kept in step.
// A window without a wrapper counts as closed.
bool BattleSettings::OnScreen() {
    const BattleSettings* window = Instance();
    const engine::GameObject* shown = window ? window->wrapper.get() : nullptr;
    return shown && shown->activeSelf();
}

void BattleSettings::SetActive(bool shown) {
    BattleSettings* window = Instance();
    if (!window)
        return;
    // Must come before the wrapper is switched, since OnScreen reads the wrapper. Closing a window
    // that is already closed stores nothing.
    if (OnScreen() && !shown)
        window->ApplyBattleSettings();
    ShowObject(window->wrapper.get(), shown);
    // Sent after the switch, so a listener that asks OnScreen gets the new state.
    EventInfo_B info(shown);
    Dispatcher::Send<EventId::OnBattleSettingsChangeVisibility>(info);
}

// Visits the references to scene objects alone. The setting values are left out because they come
// from PlayerPrefs.
void BattleSettings::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("musicVolumeScrollbar", musicVolumeScrollbar);
    f("soundVolumeScrollbar", soundVolumeScrollbar);
    f("camToTankDistanceScrollbar", camToTankDistanceScrollbar);
    f("turretRotationSensitivityScrollbar", turretRotationSensitivityScrollbar);
    f("voiceDisabled", voiceDisabled);
    f("backwardInversion", backwardInversion);
    f("turretControlTypeCheckbox", turretControlTypeCheckbox);
    f("autoAimingTypeCheckbox", autoAimingTypeCheckbox);
}

void BattleSettings::Awake() {
    // A second window leaves here before it attaches any handler, so it has nothing to detach
    // later.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "BattleSettings: a second window is destroyed"))
        return;
    // Hides the wrapper directly: going through SetActive would announce a closing that never took
    // place.
    ShowObject(wrapper.get(), false);
    Subscribe(true);
    // The handlers must be attached before the sliders are written below, because WriteSlider
    // relies on the slider itself to call them when its value changes.
    BindControls(true);

    // The volumes are set here as well as through the sliders, so they also take effect in a
    // window that lacks a slider. With a stored sound volume of 0.5 the field goes from 0 to 0.5
    // and one change is announced; the slider write below finds 0.5 already there and announces
    // none.
    SetMusicVolume(PlayerPrefs::GetFloat(MUSIC_VOLUME_KEY, Settings::DEFAULT_MUSIC_VOLUME));
    SetSoundVolume(PlayerPrefs::GetFloat(SOUND_VOLUME_KEY, Settings::DEFAULT_SOUND_VOLUME));
    turretRotationSensitivity = PlayerPrefs::GetFloat(Controls::TURRET_ROTATION_SENSITIVITY_KEY,
                                                      Controls::DEFAULT_TURRET_ROTATION_SENSITIVITY);
    turretControlType =
        PlayerPrefs::GetInt(Controls::TURRET_CONTROL_TYPE_KEY, Settings::DefaultTurretControlType());

    WriteSlider(musicVolumeScrollbar.get(), musicvolume, &BattleSettings::SetMusicVolumeFromSlider);
    WriteSlider(soundVolumeScrollbar.get(), soundVolume, &BattleSettings::SetSoundVolumeFromSlider);
    WriteSlider(turretRotationSensitivityScrollbar.get(), turretRotationSensitivity,
                &BattleSettings::SetTurretRotationSensitivityFromSlider);
    // The value is still 0 and no handler is attached to this slider yet. OnMainTankAppeared
    // writes the real distance.
    if (engine::ui::ScrollBar* distance = camToTankDistanceScrollbar.get())
        distance->SetValue(camToTankScrollValue);

    if (!BeastQuarrels()) {
        // The answer may come after the window is gone. The Ref is checked at that time, where a
        // captured plain pointer would dangle.
        engine::Ref<BattleSettings> self(this);
        Settings::voiceAvailabilityChecking([self](bool available) {
            if (BattleSettings* window = self.get())
                ShowObject(ObjectOf(window->voiceDisabled), available);
        });
        engine::ui::ToggleButton* voice = voiceDisabled.get();
        if (voice && voice->gameObject()->activeSelf())
            voice->SetIsOn(ProfileInfo::isVoiceDisabled);
        if (engine::ui::ToggleButton* invert = backwardInversion.get())
            invert->SetIsOn(ProfileInfo::isInvert);
    }
    // On stands for the speed control, off for whatever other type was stored.
    if (engine::ui::ToggleButton* turret = turretControlTypeCheckbox.get())
        turret->SetIsOn(turretControlType == Controls::TURRET_SPEED);
    if (engine::ui::ToggleButton* aim = autoAimingTypeCheckbox.get()) {
        aim->SetIsOn(ProfileInfo::AutoAimingType() != AutoAimingType::WithoutAutoAiming);
        // Shown on handheld devices alone. Closing reads the toggle even when it is hidden, which
        // is why its state is set on other devices too.
        aim->gameObject()->SetActive(engine::SystemInfo::deviceType() == engine::DeviceType::Handheld);
    }
}

void BattleSettings::OnDestroy() {
    // A refused second window must neither empty the slot nor detach anything, as both belong to
    // the first.
    if (instance != this)
        return;
    Subscribe(false);
    BindControls(false);
    instance.Reset();
    // This handler is attached in OnMainTankAppeared and not in BindControls, so it is removed
    // separately, and only if the own vehicle ever appeared.
    if (engine::ui::ScrollBar* distance = camToTankDistanceScrollbar.get(); distance && distanceSubscribed)
        distance->scrolled().Remove(engine::MakeDelegate(this, &BattleSettings::OnCamToTankDistanceChanged));
}

// The two halves must list the same events and handlers: one missing from the second half would
// leave the bus calling a destroyed window.
void BattleSettings::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility,
                              &BattleSettings::OnStatTableChangeVisibility>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MessageBoxChangeVisibility,
                              &BattleSettings::OnMessageBoxChangeVisibility>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnNotifierChangeVisibility,
                              &BattleSettings::OnNotifierChangeVisibility>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MainTankAppeared, &BattleSettings::OnMainTankAppeared>(
            this, MAIN_TANK_PRIORITY);
        Dispatcher::Subscribe<EventId::OnBattleChatCommandsChangeVisibility,
                              &BattleSettings::OnBattleChatCommandsChangeVisibility>(this, EVENT_PRIORITY);
        return;
    }
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility,
                            &BattleSettings::OnStatTableChangeVisibility>(this);
    Dispatcher::Unsubscribe<EventId::MessageBoxChangeVisibility,
                            &BattleSettings::OnMessageBoxChangeVisibility>(this);
    Dispatcher::Unsubscribe<EventId::OnNotifierChangeVisibility, &BattleSettings::OnNotifierChangeVisibility>(
        this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BattleSettings::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::OnBattleChatCommandsChangeVisibility,
                            &BattleSettings::OnBattleChatCommandsChangeVisibility>(this);
}

// The sliders' handlers and the window's two buttons, found by name: "btnOpenBattleSettings" and
// "btnSubmit".
void BattleSettings::BindControls(bool bind) {
    using SliderHandler = void (BattleSettings::*)(engine::ui::ScrollBar*);
    const std::pair<engine::ui::ScrollBar*, SliderHandler> sliders[] = {
        {musicVolumeScrollbar.get(), &BattleSettings::SetMusicVolumeFromSlider},
        {soundVolumeScrollbar.get(), &BattleSettings::SetSoundVolumeFromSlider},
        {turretRotationSensitivityScrollbar.get(), &BattleSettings::SetTurretRotationSensitivityFromSlider}};
    // Missing sliders are skipped. Removal builds a fresh delegate, so it has to be made from the
    // same object and method as the one that was added.
    for (const auto& [slider, handler] : sliders) {
        if (!slider)
            continue;
        if (bind)
            slider->scrolled().Add(engine::MakeDelegate(this, handler));
        else
            slider->scrolled().Remove(engine::MakeDelegate(this, handler));
    }
    const NamedButton<BattleSettings> buttons[] = {{"btnOpenBattleSettings", &BattleSettings::OnOpenClick},
                                                   {"btnSubmit", &BattleSettings::OnSubmitButtonClick}};
    BindNamedButtons(*transform(), this, buttons, bind);
}

// Reaches the mixer but not the music box; that one follows the slider handler alone. Nothing is
// stored until the window closes.
void BattleSettings::SetMusicVolume(float value) {
    musicvolume = value;
    Settings::setMixerVolume(GameSoundData::VARIABLE_MUSIC, value);
}

void BattleSettings::SetSoundVolume(float value) {
    // Compared before the field is overwritten, or the difference would always be 0. From 0.5 to
    // 0.5 the mixer is set but nobody is told; from 0.5 to 0.3 the event goes out, after the field
    // holds 0.3, so listeners read the new volume.
    const bool changed = std::fabs(value - soundVolume) >= 0.000001F;
    soundVolume = value;
    Settings::setMixerVolume(GameSoundData::VARIABLE_SFX, value);
    if (changed)
        Dispatcher::Send<EventId::SoundVolumeChanged>();
}

// Works as a switch: a press while the window is open closes it and so stores the values.
void BattleSettings::OpenBattleSettings() {
    SetActive(!OnScreen());
}

void BattleSettings::OnSubmitClick() {
    SetActive(false);
}

void BattleSettings::SetMusicVolumeFromSlider(engine::ui::ScrollBar* slider) {
    if (!slider)
        return;
    SetMusicVolume(slider->Value());
    Settings::setMusicBoxVolume(slider->Value());
}

void BattleSettings::SetSoundVolumeFromSlider(engine::ui::ScrollBar* slider) {
    if (slider)
        SetSoundVolume(slider->Value());
}

// Nothing is pushed from here; users of the sensitivity ask for the field through its getter.
void BattleSettings::SetTurretRotationSensitivityFromSlider(engine::ui::ScrollBar* slider) {
    if (slider)
        turretRotationSensitivity = slider->Value();
}

// Calls SetActive without looking at the state, so a closed window still announces "hidden" when
// the table appears. The message box handler does the same, while the notifier and chat handlers
// go through CloseIfOpen and stay silent then.
void BattleSettings::OnStatTableChangeVisibility(EventInfo_B& info) {
    if (info.bool1)
        SetActive(false);
}

void BattleSettings::OnMessageBoxChangeVisibility(EventInfo_B& info) {
    if (info.bool1)
        SetActive(false);
}

void BattleSettings::OnNotifierChangeVisibility(EventInfo_B& info) {
    if (info.bool1)
        CloseIfOpen();
}

void BattleSettings::OnBattleChatCommandsChangeVisibility(EventInfo_B& info) {
    if (info.bool1)
        CloseIfOpen();
}

void BattleSettings::CloseIfOpen() {
    if (OnScreen())
        SetActive(false);
}

void BattleSettings::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    engine::ui::ScrollBar* distance = camToTankDistanceScrollbar.get();
    if (!distance)
        return;
    // The event comes again at every respawn; the handler stays attached once.
    if (!distanceSubscribed) {
        distance->scrolled().Add(engine::MakeDelegate(this, &BattleSettings::OnCamToTankDistanceChanged));
        distanceSubscribed = true;
    }
    // The distance falls back to this value when none is stored; the animal title and the others
    // have different ones.
    float defaultValue = Settings::DEFAULT_CAM_TO_TANK_DISTANCE_BQ;
    if (!BeastQuarrels()) {
        defaultValue = Settings::DEFAULT_CAM_TO_TANK_DISTANCE;
        // Measures how far the camera anchor lies along the turret's own z axis, or the hull's if
        // there is no turret. The sign is dropped: an anchor at local z = -8 gives 8. Without an
        // own vehicle or an anchor the earlier value stays.
        if (VehicleController* vehicle = BattleController::MyVehicle()) {
            engine::Transform* anchor = vehicle->ForCam();
            engine::Transform* space = vehicle->Turret() ? vehicle->Turret() : vehicle->transform();
            if (anchor)
                camToTankDefaultDistance = std::fabs(space->InverseTransformPoint(anchor->position()).z);
        }
    }
    camToTankScrollValue = PlayerPrefs::GetFloat(CAM_TO_TANK_SCROLL_VALUE_KEY, defaultValue);
    camToTankLoaded = true;
    // Goes through WriteSlider so that the change handler runs even if the slider already stood at
    // this value; in the animal title that call hands the ratio to the camera.
    WriteSlider(distance, camToTankScrollValue, &BattleSettings::OnCamToTankDistanceChanged);
}

// The window's handlers run on every write of a slider, also one that leaves its value as it was.
void BattleSettings::WriteSlider(engine::ui::ScrollBar* slider, float value,
                                 void (BattleSettings::*handler)(engine::ui::ScrollBar*)) {
    if (!slider)
        return;
    // Reading the slider back shows whether the write changed it. Moved from 0 to 0.5, it has
    // called its attached handler itself; written 0.5 while at 0.5, it has not, and the handler is
    // called by hand. Either way it runs once.
    const float before = slider->Value();
    slider->SetValue(value);
    if (slider->Value() == before)
        (this->*handler)(slider);
}

// The naval camera does not read the distance: the value is kept and stored, and moves nothing. The animal
// title's top-down camera takes it as the reach of its aiming lead.
void BattleSettings::OnCamToTankDistanceChanged(engine::ui::ScrollBar* slider) {
    if (!slider)
        return;
    camToTankScrollValue = slider->Value();
    if (BeastQuarrels())
        GroundCameraBQ::SetRatioTurretOffset(camToTankScrollValue);
}

void BattleSettings::ApplyBattleSettings() {
    PlayerPrefs::SetFloat(MUSIC_VOLUME_KEY, musicvolume);
    PlayerPrefs::SetFloat(SOUND_VOLUME_KEY, soundVolume);
    PlayerPrefs::SetFloat(Controls::TURRET_ROTATION_SENSITIVITY_KEY, turretRotationSensitivity);
    // A window that never read the distance would overwrite the stored one with its 0.
    if (camToTankLoaded)
        PlayerPrefs::SetFloat(CAM_TO_TANK_SCROLL_VALUE_KEY, camToTankScrollValue);
    // Without this toggle the stored type is left alone. The off state maps to a different
    // floating type in the naval title than in the others. The field is updated together with the
    // store, so the getter returns the new type at once.
    if (const engine::ui::ToggleButton* turret = turretControlTypeCheckbox.get()) {
        const int32_t off =
            GameData::IsGame(Game::DeepReign) ? Controls::TURRET_FLOATING : Controls::TURRET_FLOATING_X;
        turretControlType = turret->isOn() ? Controls::TURRET_SPEED : off;
        PlayerPrefs::SetInt(Controls::TURRET_CONTROL_TYPE_KEY, turretControlType);
    }
    if (const engine::ui::ToggleButton* aim = autoAimingTypeCheckbox.get())
        ProfileInfo::SetAutoAimingType(aim->isOn() ? AutoAimingType::DefaultAutoAiming
                                                   : AutoAimingType::WithoutAutoAiming);
    // Writes the preferences to disk, so the SetFloat and SetInt calls have to come before it.
    PlayerPrefs::Save();
    // Mirrors Awake: the animal title never loaded these toggles, so their state there must not
    // replace the profile's values.
    if (!BeastQuarrels()) {
        if (const engine::ui::ToggleButton* invert = backwardInversion.get())
            ProfileInfo::isInvert = invert->isOn();
        const engine::ui::ToggleButton* voice = voiceDisabled.get();
        if (voice && voice->gameObject()->activeSelf())
            ProfileInfo::isVoiceDisabled = voice->isOn();
    }
    // Comes last, so that listeners find the new values in the window, the preferences and the
    // profile.
    Dispatcher::Send<EventId::BattleSettingsSubmited>();
}
