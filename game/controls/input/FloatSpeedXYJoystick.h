/*
 * Declares the swipe control with its tuning fields and the state of the swipe in progress. Other
 * code registers excluded rectangles, reads the axes and tap flags, or cuts a swipe short with
 * Ended; the engine drives the rest through the lifecycle methods. The public fields are mostly
 * settings filled through Fields, while the private ones belong to the current swipe, the tap
 * history, the smoothing and the fade.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/time/Range.h"

// The right-hand swipe area of the battle screen: a touch (or the left mouse button) that begins outside the
// excluded rectangles starts a swipe, whose movement becomes the two turret axes written into the touch
// controller once per input update; short touches are single and double taps. A floating control draws a
// stick where the finger landed.
class FloatSpeedXYJoystick : public engine::Script {
public:
    // UsedTurretJoystickType casts a plain number to this type, so the values must not be
    // renumbered, and a new one also needs the range check there widened.
    enum class TypeJoystick : int32_t { floatingX = 0, speed = 1, floating = 2, floatingY = 3 };

    static TypeJoystick UsedTurretJoystickType();

    float AxisX() const;
    void SetAxisX(float value);
    float AxisY() const;
    void SetAxisY(float value);
    bool doubleTap() const { return doubleTap_; }
    void SetDoubleTap(bool value) { doubleTap_ = value; }
    bool oneTap() const { return oneTap_; }
    void SetOneTap(bool value) { oneTap_ = value; }
    bool IsSwiping() const { return joystickIsAlive; }
    // Zero until the first swipe begins; afterwards it keeps the last swipe's zone even when no
    // swipe is running.
    engine::Vector2 WorkZone() const { return {workZoneInPixXMod, workZoneInPixYMod}; }
    const std::vector<engine::Rect>& AreaExcepts() const { return joyAreaException; }

    // The rectangles are in screen coordinates, because they are tested against raw touch and
    // mouse positions. They only stop new swipes, not one already running.
    void AddAreaExcepts(engine::Rect area) { joyAreaException.push_back(area); }
    void ClearAreaExcepts() { joyAreaException.clear(); }
    void Ended();
    // The median of the recent raw values with this one; the lists hold at most MEDIAN_WINDOW values.
    float MedianX(float value);

    static constexpr size_t MEDIAN_WINDOW = 4;

    // The longest gap in seconds between the ends of two taps that still makes them a double tap.
    float timeForDoubleTapInSec = 0.5F;
    // The longest time in seconds a touch may last and still be a tap.
    float timeBetweenStartAndEnd = 0.4F;
    // This and the next three are the names under which OnInputUpdate writes to the touch
    // controller, so they must match its elements.
    std::string horizontalAxisKey = "Screen Axis X";
    std::string verticalAxisKey = "Screen Axis Y";
    std::string doubleTouchTap = "Double Tap";
    std::string singleTouchTap = "Single Tap";
    // These two anchors are only watched: when either moves, Update has the dead zones rebuilt.
    engine::Ref<engine::Transform> upLeft;
    engine::Ref<engine::Transform> downRight;
    // The base width of the work zone, which Begin scales by the sensitivity.
    float workZoneInPixX = 120;
    Halvo::Range::Range rangeRatioWorkZone{0, 1};
    // The two swipe ranges matter only to DeepReign's speed control, where the sensitivity picks a
    // factor from them.
    Halvo::Range::Range rangeSwipeX{0, 1};
    Halvo::Range::Range rangeSwipeY{0, 1};
    // How quickly the axes follow a swipe in DeepReign's speed control; multiplied by the frame
    // time, it is the share of the gap closed in a frame.
    engine::Vector2 speedSwipe{10, 10};
    engine::Ref<engine::ui::Widget> backCircleAllAxis;
    engine::Ref<engine::ui::Widget> frontButtonAllAxis;
    engine::Ref<engine::ui::Widget> backCircleOneAxis;
    engine::Ref<engine::ui::Widget> frontButtonOneAxis;
    engine::Ref<engine::GameObject> allAxis;
    engine::Ref<engine::GameObject> oneAxis;
    float trimmedBorder = 0;
    // Alpha change a second: at 5 a full fade takes 0.2 seconds.
    float transparencySpeed = 5;
    bool IsOn = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static bool WindowOnScreen();
    static float TurretRotationSensitivity();
    bool Excluded(engine::Vector2 screen) const;
    engine::Vector3 ToWorld(engine::Vector2 screen) const;
    void MouseHandling();
    void TouchHandling();
    void Begin(engine::Vector2 screen);
    void Move(engine::Vector2 screen);
    void PlaceKnob(engine::Vector3 at);
    void Fade();
    void SetSticksAlpha(float alpha);
    void RegisterTap(bool start, bool end);
    void Reset();
    void OnInputUpdate();

    engine::Connection inputUpdate;
    bool doubleTap_ = false;
    bool oneTap_ = false;
    // Holds both axes whatever the control type; AxisX and AxisY hide the one the type does not
    // use.
    engine::Vector2 axisXY;
    // End times of recent taps, oldest first; RegisterTap leaves at most one here between calls.
    std::vector<float> twoLastTapsTime;
    std::vector<engine::Rect> joyAreaException;
    engine::Vector3 lastCoordAnchorsLeftUp;
    engine::Vector3 lastCoordAnchorsRightDown;
    float workZoneInPixXMod = 0;
    float workZoneInPixYMod = 0;
    // The start, current and last points are in world units; only screenLastPos is in pixels.
    engine::Vector2 startPos;
    engine::Vector2 currentPos;
    engine::Vector2 lastPos;
    engine::Vector2 screenLastPos;
    struct Sample {
        float value = 0;
        uint64_t arrival = 0;
    };
    // Every sample carries the running number of its arrival, by which MedianX finds the oldest.
    std::vector<Sample> smoothX;
    uint64_t arrivals = 0;
    engine::Ref<engine::ui::Widget> backStationaryCircle;
    engine::Ref<engine::ui::Widget> frontMovingButton;
    engine::Vector2 backOneSize;
    engine::Vector2 backAllSize;
    // The scales as Start found them, not the current ones, which Begin overwrites on the widgets.
    engine::Vector3 backOneScale;
    engine::Vector3 backAllScale;
    float alphalvl = 0;
    engine::Color _alpha = engine::Color::white();
    int multipledForColor = 0;
    // The finger driving the swipe, or -1 when there is none, as during a mouse swipe.
    int fId = -1;
    bool imUseTouch = false;
    bool imUseMouse = false;
    bool joystickIsAlive = false;
    float startTapTime = 0;
    engine::Vector2 joystickExtents;
};

// Pairs each enumerator with its name, so a new one needs an entry here too.
constexpr auto EnumNameTable(FloatSpeedXYJoystick::TypeJoystick) {
    using enum FloatSpeedXYJoystick::TypeJoystick;
    return std::to_array<engine::EnumEntry<FloatSpeedXYJoystick::TypeJoystick>>(
        {{floatingX, "floatingX"}, {speed, "speed"}, {floating, "floating"}, {floatingY, "floatingY"}});
}
