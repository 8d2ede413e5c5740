/*
 * Copies six control settings between PlayerPrefs and the component's fields. Loading takes the
 * default for a key that isn't stored; a setter writes the store first and then the field, so the
 * getters answer without asking PlayerPrefs. The fields belong to one instance, so another live
 * instance keeps its old values until it loads again.
 */
#include "game/controls/input/InputSettingsSaveLoad.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(InputSettingsSaveLoad, "InputSettingsSaveLoad");

namespace {

using engine::PlayerPrefs;

// These strings are what finds a player's stored values. After a rename Load() misses the old
// entry and falls back to the default.
constexpr const char* turretSensibilityKey = "TurretSensibility";
constexpr const char* sensetivityXKey = "MoveJXSensibility";
constexpr const char* sensetivityYKey = "MoveJYSensibility";
constexpr const char* deadZoneXKey = "MoveJDeadZoneX";
constexpr const char* deadZoneYKey = "MoveJDeadZoneY";
constexpr const char* turretTypeKey = "TurretControlType";

// Reading stores nothing, so a missing key stays missing. A stored number is returned as it is,
// with no range check.
float Stored(const char* key, float fallback) {
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetFloat(key, fallback) : fallback;
}

}  // namespace

void InputSettingsSaveLoad::Awake() {
    Load();
}

void InputSettingsSaveLoad::Load() {
    _turretSensibility = Stored(turretSensibilityKey, TurretSensibilityDefault);
    _sensetivityX = Stored(sensetivityXKey, SensetivityXDefault);
    _sensetivityY = Stored(sensetivityYKey, SensitivityYDefault);
    _deadZoneX = Stored(deadZoneXKey, DeadZoneXDefault);
    _deadZoneY = Stored(deadZoneYKey, DeadZoneYDefault);
    // This setting is an int, so it repeats the key check here instead of going through Stored(),
    // which reads floats.
    _turretTypeIndex =
        PlayerPrefs::HasKey(turretTypeKey) ? PlayerPrefs::GetInt(turretTypeKey, TurretTypeIndexDefault) : TurretTypeIndexDefault;
}

void InputSettingsSaveLoad::SetTurretSensibility(float value) {
    PlayerPrefs::SetFloat(turretSensibilityKey, value);
    _turretSensibility = value;
}

void InputSettingsSaveLoad::SetSensetivityX(float value) {
    PlayerPrefs::SetFloat(sensetivityXKey, value);
    _sensetivityX = value;
}

void InputSettingsSaveLoad::SetSensetivityY(float value) {
    PlayerPrefs::SetFloat(sensetivityYKey, value);
    _sensetivityY = value;
}

void InputSettingsSaveLoad::SetDeadZoneX(float value) {
    PlayerPrefs::SetFloat(deadZoneXKey, value);
    _deadZoneX = value;
}

void InputSettingsSaveLoad::SetDeadZoneY(float value) {
    PlayerPrefs::SetFloat(deadZoneYKey, value);
    _deadZoneY = value;
}

void InputSettingsSaveLoad::SetTurretTypeIndex(int value) {
    PlayerPrefs::SetInt(turretTypeKey, value);
    _turretTypeIndex = value;
}

// The defaults are written as ordinary stored values, not removed keys, so a later change to the
// constants doesn't reach a player who has reset.
void InputSettingsSaveLoad::ResetToDefault() {
    PlayerPrefs::SetFloat(turretSensibilityKey, TurretSensibilityDefault);
    PlayerPrefs::SetFloat(sensetivityXKey, SensetivityXDefault);
    PlayerPrefs::SetFloat(sensetivityYKey, SensitivityYDefault);
    PlayerPrefs::SetFloat(deadZoneXKey, DeadZoneXDefault);
    PlayerPrefs::SetFloat(deadZoneYKey, DeadZoneYDefault);
    PlayerPrefs::SetInt(turretTypeKey, TurretTypeIndexDefault);
    Load();
}
