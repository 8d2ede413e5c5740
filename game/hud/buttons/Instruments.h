#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class FlightController;
class ProgressBar;

// The own ship's armor bar and its main gun's reload bar.
class SelfTankProgressBars : public engine::Script {
public:
    engine::Ref<ProgressBar> armorProgressBar;
    engine::Ref<ProgressBar> weaponReloadProgressBar;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // Armor over the battle record's maximum; 0 for a record without one.
    static float ArmorFraction(int armor, int maxArmor);

protected:
    void SetReloadBar(float value);

private:
    void RefreshArmor();
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnTankHealthChanged(EventInfo_II& info);
    void OnTankRespawned(EventInfo_I& info);
};

// The helicopter's: the reload bar shows the super weapon's reload, else the guided missile's.
class SelfHelicopterProgressBars : public SelfTankProgressBars {
public:
    void Update() override;
};

// The WWII aircraft's: the reload bar mirrors the bar of the button on screen (the rocket's or the super
// weapon's, touch or keyboard layout), and a machine-gun cue fades in with the gun's heat.
class SelfTankProgressBarsSL : public SelfTankProgressBars {
public:
    engine::Ref<ProgressBar> rocketBarSourceTouch;
    engine::Ref<ProgressBar> rocketBarSourceNonTouch;
    engine::Ref<ProgressBar> superWeaponBarSourceTouch;
    engine::Ref<ProgressBar> superWeaponBarSourceNonTouch;
    engine::Ref<ProgressBar> currentProgressBar;
    bool isSuperWeaponUse = false;
    engine::Ref<engine::ui::Sprite> mGunSprite;
    float minValueToStartBlinking = 0;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The WWII aircraft's sea-level marker: a point on a circle towards sea level in the aircraft's own frame.
class RoundBarSL : public engine::Script {
public:
    static constexpr float RADIUS = 230;

    engine::Ref<engine::GameObject> goForAltitudeFromSeaLevel;

    void Start() override;
    void Update() override;
};

// The flying titles' speed and altitude scales, each a pointer along a bar with a number beside it. The
// altitude scale is calibrated from the map's objects tagged "outOfMapCol" and "ForAltitudeFromSeaLevel".
class IndicatorsOfSpeedNAltitude : public engine::Script {
public:
    engine::Ref<engine::ui::SlicedSprite> spriteSpeedBar;
    engine::Ref<engine::ui::SlicedSprite> spriteAltitudeBar;
    engine::Ref<engine::ui::Label> lblSpeedSL;
    engine::Ref<engine::ui::Label> lblAltitudeSL;
    engine::Ref<engine::Transform> speedPointer;
    engine::Ref<engine::Transform> altitudePointer;
    float maxSpeedPointerPositionOffset = 0;
    float minSpeedPointerPositionOffset = 0;
    float maxAltitudePointerPositionOffset = 0;
    float minAltitudePointerPositionOffset = 0;
    float magicOffset = 150;
    float maxAltitudeY = 0;
    float minAltitudeY = 0;
    float reductionRatioOfAltitude = 0;
    engine::Ref<FlightController> flightController;

    // Where a pointer stands on a scale of height `top`: `value` between `min` and `max`, kept within
    // bottom..top; an empty range puts it at the bottom.
    static float PointerY(float top, float bottom, float value, float min, float max);

    // Reads the map's calibration objects; a map without them leaves the scale as it is.
    void Calibrate();
    // Draws a flying vehicle's speed (between its minimum and maximum) and its world height.
    void Show(float speed, float minSpeed, float maxSpeed, float worldY);

    virtual void OnMyTankRespawned(EventInfo_SimpleEvent&) {}

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Init(EventInfo_SimpleEvent&);
};
