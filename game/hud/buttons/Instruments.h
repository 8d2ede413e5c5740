#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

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

private:
    void RefreshArmor();
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnTankHealthChanged(EventInfo_II& info);
    void OnTankRespawned(EventInfo_I& info);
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

    // Where a pointer stands on a scale of height `top`: `value` between `min` and `max`, kept within
    // bottom..top; an empty range puts it at the bottom.
    static float PointerY(float top, float bottom, float value, float min, float max);

    // Reads the map's calibration objects; a map without them leaves the scale as it is.
    void Calibrate();
    // Draws a flying vehicle's speed (between its minimum and maximum) and its world height.
    void Show(float speed, float minSpeed, float maxSpeed, float worldY);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
};
