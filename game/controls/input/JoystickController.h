#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/time/Timer.h"

class FloatSpeedXYJoystick;
class IDeadZone;

// The left-hand movement stick. In the naval title it is four buttons (gear up and down, steer left and
// right) that write their touch elements; elsewhere a ring with a knob, fixed or floating, whose deflection,
// past a dead zone and shaped by a sensitivity curve, goes into two axis elements.
class JoystickController : public engine::Script {
public:
    static constexpr const char* UPSHIFT = "Upshift";
    static constexpr const char* DOWNSHIFT = "Downshift";
    static constexpr const char* STEERING_LEFT = "Steering Left";
    static constexpr const char* STEERING_RIGHT = "Steering Right";

    bool IsOn() const { return isOn; }
    // Off releases the stick; the naval buttons' elements read false.
    void SetIsOn(bool value);
    bool Visible() const;
    void SetVisible(bool value);
    bool IsFloatingJoystick() const { return isFloatingJoystick; }
    void SetIsFloatingJoystick(bool value);
    static bool IsUseAxis();
    bool JoystickPressed() const { return joystickPressed; }
    void SetJoystickPressed(bool value) { joystickPressed = value; }
    float GetXAxis() const { return relativeDelta.x; }
    float GetYAxis() const { return relativeDelta.y; }
    engine::Vector2 RelativeDelta() const { return relativeDelta; }
    // How far the knob goes from the ring's middle, in the interface's world.
    engine::Vector2 KnobReach() const { return joystickExtents; }

    // The ring-and-knob set-up of the titles other than the naval one, where Awake runs it; false, with the
    // stick's object switched off, without a ring or its item.
    bool SetUpAxis();

    virtual void CalcJoystickPosition();
    virtual void OnJoystickDown();
    virtual void OnJoystickRelease();
    void OnJoystickAreaDown();
    void OnJoystickAreaRelease();

    engine::Ref<engine::ui::Widget> boundingSprite;
    engine::Ref<engine::ui::Widget> sprJoystickLevel;
    std::string horizontalAxisKey;
    std::string verticalAxisKey;
    float trimmedBorder = 0;
    float deadZoneHorizontal = 0.07F;
    float deadZoneVertical = 0.3F;
    float sensitivityHorizontal = 0.5F;
    float sensitivityVertical = 0.5F;
    engine::Ref<engine::Transform> joystickBounds;
    // The item that takes the fixed stick's touches; off while the stick floats.
    engine::Ref<engine::ui::UIItem> joystickCollider;
    bool isFloatingJoystick = false;
    engine::Ref<engine::ui::UIItem> joystickFloatAreaUIItem;
    engine::Ref<engine::ui::UpDownButton> btnUp;
    engine::Ref<engine::ui::UpDownButton> btnDown;
    engine::Ref<engine::ui::UpDownButton> btnLeft;
    engine::Ref<engine::ui::UpDownButton> btnRight;
    float speedAlphaChange = 0.1F;
    float minAlpha = 0.3F;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    engine::ui::UIItem* joystickUIItem() const;
    void Deflect();
    void FadeBy(float step);
    void ResetKnob();

    engine::Vector3 touchPositionFromFloatingArea;
    bool isFirstDownFloatingArea = true;
    bool isFirstDownJoystick = true;
    engine::Vector2 relativeDelta;
    engine::Vector2 joystickExtents;
    bool joystickPressed = false;
    bool isOn = false;

private:
    struct NavalButton {
        engine::Ref<engine::ui::UpDownButton> JoystickController::*button;
        const char* element;
    };
    static const std::array<NavalButton, 4> navalButtons;

    void BindNavalButtons(bool on);
    void OnNavalButton();
    void WriteNavalButtons(bool released);
    void OnInputUpdate();
    bool TouchedWorldPoint(const engine::ui::UIItem* item, engine::Vector3& world) const;
    void OnBattleSettingsChangeVisibility(EventInfo_B& info);

    engine::Ref<engine::ui::UIItem> joystickUIItem_;
    engine::Connection inputUpdate;
    bool subscribedToSettings = false;
    bool axisMode = false;
    bool areaDrag = false;
};

// The fire stick of the animal-tank title: a press fires, holding it for 0.15 s switches to aimed fire, and
// the deflection aims.
class JoystickControllerF : public JoystickController {
public:
    static constexpr float AIM_DELAY = 0.15F;
    std::string firePrimaryAction = "Usual";
    std::string aimFirePrimaryAction = "Aim Usual";

    void Update() override;
    void CalcJoystickPosition() override;
    void OnJoystickDown() override;
    void OnJoystickRelease() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    Halvo::Timer::Timer timer{AIM_DELAY};
};

// The battle screen's holder of the sticks, the swipe area and the device-tilt multipliers; it keeps the
// dead-zone providers whose rectangles the swipe area ignores.
class JoystickManager : public engine::Script {
public:
    static JoystickManager* Instance();
    float HorizontalGyroQualifier() const { return horizontalGyroQualifier; }
    float VerticalGyroQualifier() const { return verticalGyroQualifier; }
    // Without a manager or a swipe area, nothing.
    static void UpdateDeadZones();
    // False, and nothing rebuilt, when the provider was already in, or already out of, the set.
    bool SetDeadZone(IDeadZone& provider, bool on);

    std::vector<engine::Ref<JoystickController>> joysticks;
    engine::Ref<FloatSpeedXYJoystick> ScreenJoystick;
    float horizontalGyroQualifier = 1;
    float verticalGyroQualifier = 1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnDeadZoneObjectStateChanged(EventInfo_U& info);

    std::vector<engine::Ref<engine::Component>> deadZoneObjects;
};
