/*
 * Declares a script whose getters read plain fields, while its setters and its reset also write
 * the stored preferences behind them.
 */
#pragma once

#include "engine/object/Script.h"

// Mirrors six stored control settings in fields: read when the component wakes, stored on every change.
class InputSettingsSaveLoad : public engine::Script {
public:
    // The defaults serve three times: as the fields' first values, as Load()'s fallback for a
    // missing key, and as what ResetToDefault() stores.
    static constexpr float TurretSensibilityDefault = 0.5F;
    static constexpr float SensetivityXDefault = 0.5F;
    static constexpr float SensitivityYDefault = 0.5F;
    static constexpr float DeadZoneXDefault = 0.07F;
    static constexpr float DeadZoneYDefault = 0.3F;
    static constexpr int TurretTypeIndexDefault = 0;

    float TurretSensibility() const { return _turretSensibility; }
    // None of the setters clamps or rejects its argument, so a caller must pass a value within the
    // range it wants kept.
    void SetTurretSensibility(float value);
    float SensetivityX() const { return _sensetivityX; }
    void SetSensetivityX(float value);
    float SensetivityY() const { return _sensetivityY; }
    void SetSensetivityY(float value);
    float DeadZoneX() const { return _deadZoneX; }
    void SetDeadZoneX(float value);
    float DeadZoneY() const { return _deadZoneY; }
    void SetDeadZoneY(float value);
    int TurretTypeIndex() const { return _turretTypeIndex; }
    void SetTurretTypeIndex(int value);

    // Stores every default and reads the fields again.
    void ResetToDefault();

    // Until this has run, the getters return the defaults even if other values are stored.
    void Awake() override;

private:
    void Load();

    float _turretSensibility = TurretSensibilityDefault;
    float _sensetivityX = SensetivityXDefault;
    float _sensetivityY = SensitivityYDefault;
    float _deadZoneX = DeadZoneXDefault;
    float _deadZoneY = DeadZoneYDefault;
    int _turretTypeIndex = TurretTypeIndexDefault;
};
