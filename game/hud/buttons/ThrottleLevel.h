#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/physics/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class ActivationScriptBase;
class FlightController;

// The flying titles' throttle: a vertical slider whose thumb height is the throttle the vehicle flies by,
// with a percent label and a filler showing how far the actual speed has come between its minimum and
// maximum. The thumb is dragged, the bar tapped, the higher and lower buttons held, or, without touch,
// moved by the "Accelerator" action.
class ThrottleLevel : public engine::Script {
public:
    // One slider a client; the vehicles read its value.
    struct State {
        float value = 0;
        engine::Vector3 thumbPosition;
        engine::Vector2 fillerSize;
        engine::Ref<engine::BoxCollider> fillerCollider;
        float targetFillerDimensions = 0;
    };
    static constexpr float THUMB_SLIDING_SPEED = 200;
    // The key-driven thumb moves this many units a second per unit of the axis and of the multiplier.
    static constexpr float KEY_SLIDING_SPEED = 50;
    static constexpr int EVENT_PRIORITY = 3;

    static float Value();
    static void SetValue(float value);

    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::GameObject> thumb;
    engine::Ref<engine::GameObject> filler;
    engine::Ref<engine::ui::SlicedSprite> sprBackground;
    float throttleMultiplier = 2;
    engine::Ref<ActivationScriptBase> platformSpecificPositionChanger;
    float maxFillerSizeOffset = 0;
    float topThumbOffset = 0;
    float bottomThumbOffset = 0;
    engine::Ref<engine::ui::Label> lblThrottlePercent;

    engine::Ref<engine::ui::Sprite> thumbSprite;
    engine::Ref<engine::ui::UIItem> thumbUIItem;
    engine::Ref<engine::ui::SlicedSprite> fillerSprite;
    engine::Ref<engine::ui::UIItem> fillerUIItem;
    engine::Ref<FlightController> flightController;
    bool isBarPressed = false;
    bool isThumbPressed = false;
    bool isThumbPressedHigher = false;
    bool isThumbPressedLower = false;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on) { isOn = on; }
    void ResetThrottle();

    float MinThumbPosition() const { return bottomThumbOffset; }
    float MaxThumbPosition() const;
    // The vehicle's speed between its minimum and maximum; 1 above its maximum.
    float AccelerationProgress() const;

    virtual float MinFillerSize() const { return 0; }
    virtual float MaxFillerSize() const;

    void OnBtnHigherPressed();
    void OnBtnLowerPressed();
    void OnBtnRelease();
    void OnLevelPressed();
    void OnLevelReleased();
    void OnLevelBarPressed();
    void OnLevelBarReleased();

    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnMyTankRespawnedEvent(EventInfo_SimpleEvent& info);
    void OnTankKilled(EventInfo_III& info);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    float TrackHeight() const;
    float ThumbHeight() const;
    void SetFillerHeight(float height);
    // The height of the touch on the item in the track's space, clamped to the thumb's travel.
    bool TouchHeight(const engine::ui::UIItem* item, float& height) const;

    virtual void OnMyTankRespawned();
    virtual void ResetThumbPosition();
    virtual void SetupFiller();
    virtual void UpdateFiller();
    virtual void UpdateValue();
    virtual void CalcThumbPressed();
    virtual void CalcThumbPressedHigher();
    virtual void CalcThumbPressedLower();
    virtual void CalcThumbAndBarReleased();

private:
    void BindTouch(bool on);

    bool isOn = true;
};

// The throttle whose rest is the middle: values -1 to 1, springing back to the centre when let go.
class CentredThrottleLevel : public ThrottleLevel {
public:
    static constexpr float FACTOR = 2;

    float MaxFillerSize() const override;

protected:
    void ResetThumbPosition() override;
    void SetupFiller() override;
    void UpdateFiller() override;
    void UpdateValue() override;
    void CalcThumbAndBarReleased() override;
};

// Three throttle buttons; nothing in the game reads their value.
class Throttle : public engine::Script {
public:
    struct State {
        float accelerationValue = 0;
    };
    static float AccelerationValue();
    static void SetAccelerationValue(float value);

    void OnHigherThrottle() { SetAccelerationValue(1); }
    void OnLowerThrottle() { SetAccelerationValue(-1); }
    void OnThrottleBtnRelease() { SetAccelerationValue(0); }
};
