/*
 * Turns one finger or a left-button drag into two turret axes and two tap flags. Update chooses
 * the source; MouseHandling and TouchHandling then call Begin, Move and Ended. Begin fixes the
 * start point and the work zone, Move measures against them and stores the axes, and Ended
 * registers a tap and resets. Separately, the input mapping calls OnInputUpdate, which copies the
 * stored values to the touch controller. The shared fields fId, imUseTouch and imUseMouse keep the
 * two sources from driving the same swipe.
 */
#include "game/controls/input/FloatSpeedXYJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/Input.h"
#include "game/controls/input/JoystickController.h"
#include "game/data/GameData.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(FloatSpeedXYJoystick, "FloatSpeedXYJoystick");

namespace {

using TypeJoystick = FloatSpeedXYJoystick::TypeJoystick;

// Both Y constants are the work zone's height as a share of its width: a width of 120 gives 90
// here and 84 with the next one.
constexpr float NAVAL_WORK_ZONE_Y = 0.75F;
constexpr float WORK_ZONE_Y = 0.7F;
constexpr float WORK_ZONE_X_SCALE = 4;

// An offset over a work zone of no size moves nothing.
float Over(float offset, float zone) {
    return zone != 0 ? offset / zone : 0.0F;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->SetActive(active);
}

// Half the widget's size. A missing widget gives zero, which Over later turns into a zero scale
// instead of a division by zero.
engine::Vector2 Extents(const engine::Ref<engine::ui::Widget>& widget) {
    const engine::ui::Widget* w = widget.get();
    return w ? w->Size() * 0.5F : engine::Vector2::zero();
}

engine::Vector3 ScaleOf(const engine::Ref<engine::ui::Widget>& widget) {
    const engine::ui::Widget* w = widget.get();
    return w ? w->transform()->localScale() : engine::Vector3::one();
}

}  // namespace

// The battle's own answer comes first, then the default from Settings. A value outside 0 to 3 from
// either, such as 7, becomes speed.
FloatSpeedXYJoystick::TypeJoystick FloatSpeedXYJoystick::UsedTurretJoystickType() {
    const std::optional<int> type = BattleControlsLinks::turretControlType();
    const int value = type ? *type : Settings::DefaultTurretControlType();
    return value >= 0 && value <= 3 ? static_cast<TypeJoystick>(value) : TypeJoystick::speed;
}

bool FloatSpeedXYJoystick::WindowOnScreen() {
    return BattleControlsLinks::battleSettingsOnScreen() || BattleControlsLinks::statTableOnScreen() ||
           BattleControlsLinks::chatCommandsOnScreen();
}

// A value from the settings window wins over the stored one, and a preference never saved counts
// as 0.5. The clamp turns 1.4 into 1.
float FloatSpeedXYJoystick::TurretRotationSensitivity() {
    const std::optional<float> fromWindow = BattleControlsLinks::turretRotationSensitivity();
    return std::clamp(
        fromWindow ? *fromWindow : engine::PlayerPrefs::GetFloat("TurretRotationSensitivity", 0.5F), 0.0F,
        1.0F);
}

// The single-axis types mask the other axis on reading, so whatever axisXY still holds for it
// cannot reach the controller.
float FloatSpeedXYJoystick::AxisX() const {
    return UsedTurretJoystickType() == TypeJoystick::floatingY ? 0.0F : axisXY.x;
}

float FloatSpeedXYJoystick::AxisY() const {
    return UsedTurretJoystickType() == TypeJoystick::floatingX ? 0.0F : axisXY.y;
}

// In DeepReign's floating control the value is multiplied by its own size, which softens small
// offsets and keeps the sign: -0.5 becomes -0.25. The curve comes before the clamp, so 1.5 becomes
// 2.25 and then 1.
void FloatSpeedXYJoystick::SetAxisX(float value) {
    if (GameData::IsGame(Game::DeepReign) && UsedTurretJoystickType() == TypeJoystick::floating)
        value *= std::abs(value);
    axisXY.x = std::clamp(value, -1.0F, 1.0F);
}

void FloatSpeedXYJoystick::SetAxisY(float value) {
    if (GameData::IsGame(Game::DeepReign) && UsedTurretJoystickType() == TypeJoystick::floating)
        value *= std::abs(value);
    axisXY.y = std::clamp(value, -1.0F, 1.0F);
}

void FloatSpeedXYJoystick::Awake() {
    // The callback holds a Ref and tests it, so a call that comes after the component is gone does
    // nothing.
    inputUpdate =
        engine::InputMapping::AddInputSourceUpdate([self = engine::Ref<FloatSpeedXYJoystick>(this)] {
            if (self)
                self->OnInputUpdate();
        });
    IsOn = true;
    const engine::Vector2 extents = Extents(backCircleAllAxis);
    joystickExtents = {extents.x - trimmedBorder, extents.y - trimmedBorder};
}

void FloatSpeedXYJoystick::OnEnable() {
    alphalvl = 0;
    SetActive(allAxis, false);
    SetActive(oneAxis, false);
}

void FloatSpeedXYJoystick::Start() {
    smoothX.clear();
    SetActive(allAxis, false);
    SetActive(oneAxis, false);
    _alpha = engine::Color(1, 1, 1, alphalvl);
    // Sizes and scales are measured here, before Begin first rescales a ring. Begin divides by
    // these originals, so reading them later would mix in the scale of an earlier swipe.
    backOneSize = Extents(backCircleOneAxis);
    backAllSize = Extents(backCircleAllAxis);
    const engine::Vector3 one = ScaleOf(backCircleOneAxis);
    const engine::Vector3 all = ScaleOf(backCircleAllAxis);
    backOneScale = {one.x, one.y, 1};
    backAllScale = {all.y, all.y, 1};
    // Remembering the anchors now keeps the first Update from rebuilding the dead zones when
    // nothing has moved.
    if (engine::Transform* a = upLeft.get())
        lastCoordAnchorsLeftUp = a->position();
    if (engine::Transform* b = downRight.get())
        lastCoordAnchorsRightDown = b->position();
    twoLastTapsTime.clear();
}

// The input callback stays connected while the component is disabled, so the axes must be zeroed
// or it would go on writing the last turn.
void FloatSpeedXYJoystick::OnDisable() {
    Reset();
}

void FloatSpeedXYJoystick::OnDestroy() {
    inputUpdate.Disconnect();
}

// A paused game loses its touches; the turret must not keep turning when it comes back.
void FloatSpeedXYJoystick::OnApplicationPause(bool paused) {
    if (paused)
        Reset();
}

void FloatSpeedXYJoystick::Update() {
    const engine::Transform* a = upLeft.get();
    const engine::Transform* b = downRight.get();
    // An anchor that moved means the layout changed, so the dead zones' screen rectangles are
    // stale. The new positions are stored at once, so one shift causes one rebuild.
    if ((a && a->position() != lastCoordAnchorsLeftUp) || (b && b->position() != lastCoordAnchorsRightDown)) {
        if (a)
            lastCoordAnchorsLeftUp = a->position();
        if (b)
            lastCoordAnchorsRightDown = b->position();
        JoystickManager::UpdateDeadZones();
    }
    // A swipe is not ended here. Once the window closes, TouchHandling goes on with the finger, or
    // ends the swipe if the finger has gone.
    if (WindowOnScreen())
        return;
    Fade();
    // The mouse is read only while no finger drives. A press taken here sets imUseMouse and so
    // keeps TouchHandling out in the same frame.
    if (fId == -1 && !imUseTouch)
        MouseHandling();
    if (!imUseMouse)
        TouchHandling();
}

bool FloatSpeedXYJoystick::Excluded(engine::Vector2 screen) const {
    return std::any_of(joyAreaException.begin(), joyAreaException.end(),
                       [screen](const engine::Rect& area) { return area.Contains(screen); });
}

// Without a camera for this layer the screen point is used as it is, and offsets are then in
// pixels.
engine::Vector3 FloatSpeedXYJoystick::ToWorld(engine::Vector2 screen) const {
    const engine::ui::UICamera* camera = BattleControlsLinks::CameraFor(gameObject()->layer());
    return camera ? camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0))
                  : engine::Vector3(screen.x, screen.y, 0);
}

void FloatSpeedXYJoystick::MouseHandling() {
    const engine::Vector2 pointer = engine::Input::mousePosition();
    // Only a press outside the excluded areas sets imUseMouse, so a drag that began over one is
    // ignored until the button is released.
    if (engine::Input::GetMouseButtonDown(0) && !Excluded(pointer)) {
        imUseMouse = true;
        if (!joystickIsAlive)
            Begin(pointer);
    } else if (engine::Input::GetMouseButton(0) && imUseMouse) {
        Move(pointer);
    } else if (engine::Input::GetMouseButtonUp(0) && imUseMouse) {
        Ended();
    }
}

// A finger that is no longer reported has been lifted, whether or not its last phase said so.
void FloatSpeedXYJoystick::TouchHandling() {
    bool driverSeen = false;
    for (const engine::Touch& touch : engine::Input::touches()) {
        // The first finger to land outside the excluded areas becomes the driver. Another one
        // landing during the swipe is passed over and does not take the swipe.
        if (touch.phase == engine::TouchPhase::Began && !Excluded(touch.position)) {
            imUseTouch = true;
            if (!joystickIsAlive) {
                // Marks the start time and clears the tap flags left by the previous touch.
                RegisterTap(true, false);
                fId = touch.fingerId;
                Begin(touch.position);
                driverSeen = true;
            }
            continue;
        }
        if (touch.fingerId != fId)
            continue;
        driverSeen = true;
        if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary)
            Move(touch.position);
        else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            Ended();
    }
    // Ended sets fId back to -1, so a finger already ended in the loop is not ended, and its tap
    // not counted, a second time.
    if (fId != -1 && !driverSeen)
        Ended();
}

void FloatSpeedXYJoystick::Begin(engine::Vector2 screen) {
    startTapTime = engine::Time::time();
    joystickIsAlive = true;
    startPos = engine::Vector2(ToWorld(screen));
    alphalvl = 0;
    // The sensitivity is read once for the work zone, so a change during a swipe resizes the zone
    // only at the next Begin.
    const float sensitivity = TurretRotationSensitivity();
    if (GameData::IsGame(Game::DeepReign)) {
        workZoneInPixXMod = workZoneInPixX * rangeRatioWorkZone.Lerp(sensitivity);
        workZoneInPixYMod = workZoneInPixXMod * NAVAL_WORK_ZONE_Y;
    } else {
        // With a setting of 120 and a sensitivity of 0.5 the zone is 120 * 4 * 0.5 = 240 wide and
        // 168 high. The floor of 0.25 keeps the width from falling below the setting itself: 120 *
        // 4 * 0.25 = 120.
        workZoneInPixXMod = workZoneInPixX * WORK_ZONE_X_SCALE * std::clamp(sensitivity, 0.25F, 1.0F);
        workZoneInPixYMod = workZoneInPixXMod * WORK_ZONE_Y;
    }
    const TypeJoystick type = UsedTurretJoystickType();
    bool twoAxis = false;
    bool shown = true;
    // The speed and floating types use the two-axis stick, the others the one-axis stick. In
    // DeepReign the speed type works without a drawn stick.
    if (type == TypeJoystick::speed || type == TypeJoystick::floating) {
        twoAxis = true;
        shown = !GameData::IsGame(Game::DeepReign) || type == TypeJoystick::floating;
    }
    SetActive(allAxis, shown && twoAxis);
    SetActive(oneAxis, shown && !twoAxis);
    // Cleared first, so that an undrawn swipe leaves no knob from an earlier one for PlaceKnob to
    // move.
    backStationaryCircle = nullptr;
    frontMovingButton = nullptr;
    if (shown) {
        backStationaryCircle = twoAxis ? backCircleAllAxis : backCircleOneAxis;
        frontMovingButton = twoAxis ? frontButtonAllAxis : frontButtonOneAxis;
        const engine::Vector3 scale = twoAxis ? backAllScale : backOneScale;
        const engine::Vector2 size = twoAxis ? backAllSize : backOneSize;
        if (engine::ui::Widget* ring = backStationaryCircle.get()) {
            engine::Transform* t = ring->transform();
            // Stretches the ring until its half size matches the work zone: for a zone of 240, an
            // original scale of 1 and a half width of 120, the scale is 2.
            t->SetLocalScale({Over(Over(workZoneInPixXMod, scale.x), size.x),
                              Over(Over(workZoneInPixYMod, scale.y), size.y), 1});
            t->SetPosition({startPos.x, startPos.y, t->position().z});
        }
        // Starts the fade-in, which Fade carries on from the alpha of 0 set above.
        multipledForColor = 1;
    }
    // The last point is kept in both spaces: the DeepReign speed control compares screen points,
    // the other titles' one world points.
    lastPos = engine::Vector2(ToWorld(screen));
    screenLastPos = screen;
}

void FloatSpeedXYJoystick::Move(engine::Vector2 screen) {
    currentPos = engine::Vector2(ToWorld(screen));
    const float dt = engine::Time::deltaTime();
    // The type is read again on every move, so a changed setting acts during the swipe, while the
    // drawn stick stays the one Begin chose.
    switch (UsedTurretJoystickType()) {
        case TypeJoystick::floatingX:
            // The axis is the offset from the start as a share of the zone: 60 units in a zone of
            // 240 give 0.25, and anything past the zone's edge is clamped to 1.
            SetAxisX(Over(currentPos.x - startPos.x, workZoneInPixXMod));
            PlaceKnob({currentPos.x, startPos.y, 0});
            break;
        case TypeJoystick::speed:
            if (GameData::IsGame(Game::DeepReign)) {
                const float sensitivity = TurretRotationSensitivity();
                const engine::Vector2 delta = screen - screenLastPos;
                const auto width = static_cast<float>(engine::Screen::width());
                const auto height = static_cast<float>(engine::Screen::height());
                // The axis eases towards the swipe's share of the screen width. A still finger has
                // a target of 0, so the axis dies away: at 0.02 seconds a frame and a speed of 10
                // it loses a fifth each frame, from 0.5 to 0.4.
                SetAxisX(engine::Mathf::Lerp(axisXY.x, Over(rangeSwipeX.Lerp(sensitivity) * delta.x, width),
                                             dt * speedSwipe.x));
                SetAxisY(engine::Mathf::Lerp(axisXY.y, Over(rangeSwipeY.Lerp(sensitivity) * delta.y, height),
                                             dt * speedSwipe.y));
                screenLastPos = screen;
            } else {
                // Speed in units a second as a share of the zone: 2.4 units in 0.02 seconds is 120
                // a second, which in a zone of 240 gives 0.5. The median keeps a single jumpy
                // frame from jerking the turret, and Over covers a frame of no duration.
                SetAxisX(MedianX(Over(Over(currentPos.x - lastPos.x, dt), workZoneInPixXMod)));
            }
            lastPos = currentPos;
            break;
        case TypeJoystick::floating:
            SetAxisX(Over(currentPos.x - startPos.x, workZoneInPixXMod));
            SetAxisY(Over(currentPos.y - startPos.y, workZoneInPixYMod));
            PlaceKnob({currentPos.x, currentPos.y, 0});
            break;
        case TypeJoystick::floatingY:
            SetAxisY(Over(currentPos.y - startPos.y, workZoneInPixYMod));
            PlaceKnob({startPos.x, currentPos.y, 0});
            break;
    }
}

void FloatSpeedXYJoystick::PlaceKnob(engine::Vector3 at) {
    engine::ui::Widget* knob = frontMovingButton.get();
    if (!knob)
        return;
    engine::Transform* t = knob->transform();
    // The knob stops at the work zone's edge even when the finger goes farther, and it keeps its
    // own depth.
    t->SetPosition({std::clamp(at.x, startPos.x - workZoneInPixXMod, startPos.x + workZoneInPixXMod),
                    std::clamp(at.y, startPos.y - workZoneInPixYMod, startPos.y + workZoneInPixYMod),
                    t->position().z});
}

// The direction is 1 for fading in, -1 for fading out and 0 for idle. It drops to 0 at either end
// of the range, after which the widgets are no longer recoloured.
void FloatSpeedXYJoystick::Fade() {
    if (multipledForColor == 0)
        return;
    alphalvl = std::clamp(
        alphalvl + engine::Time::deltaTime() * transparencySpeed * static_cast<float>(multipledForColor),
        0.0F, 1.0F);
    SetSticksAlpha(alphalvl);
    if (alphalvl >= 1 || alphalvl <= 0)
        multipledForColor = 0;
}

void FloatSpeedXYJoystick::SetSticksAlpha(float alpha) {
    _alpha.a = alpha;
    for (const auto* widget :
         {&frontButtonAllAxis, &frontButtonOneAxis, &backCircleAllAxis, &backCircleOneAxis})
        if (engine::ui::Widget* w = widget->get())
            w->SetColor(_alpha);
}

// Counts as a lift, so a short swipe may register as a tap. The fade-out starts from full alpha
// even if the fade-in had not finished.
void FloatSpeedXYJoystick::Ended() {
    RegisterTap(false, true);
    alphalvl = 1;
    multipledForColor = -1;
    Reset();
}

// Leaves the tap flags, the tap times and the fade alone, so what Ended has just set survives this
// call.
void FloatSpeedXYJoystick::Reset() {
    joystickIsAlive = false;
    axisXY = engine::Vector2::zero();
    imUseTouch = false;
    imUseMouse = false;
    fId = -1;
    currentPos = engine::Vector2::zero();
    startPos = engine::Vector2::zero();
}

// Each call clears both flags, so a tap's flag lasts until the next touch starts or ends. A touch
// held longer than timeBetweenStartAndEnd is no tap and adds no time.
void FloatSpeedXYJoystick::RegisterTap(bool start, bool end) {
    doubleTap_ = false;
    oneTap_ = false;
    const float now = engine::Time::time();
    if (start)
        startTapTime = now;
    if (!end || now > startTapTime + timeBetweenStartAndEnd)
        return;
    twoLastTapsTime.push_back(now);
    if (twoLastTapsTime.size() < 2)
        return;
    // Compares the ends of two taps: 10.0 and 10.3 are within 0.5 seconds and make a double tap,
    // while 10.0 and 11.0 make a single one.
    if (twoLastTapsTime[1] <= twoLastTapsTime[0] + timeForDoubleTapInSec)
        doubleTap_ = true;
    else
        oneTap_ = true;
    // The newer time stays as the partner for the next tap, so a third quick tap is a double tap
    // again.
    twoLastTapsTime.erase(twoLastTapsTime.begin());
}

float FloatSpeedXYJoystick::MedianX(float value) {
    smoothX.push_back({value, arrivals++});
    // The fifth value pushes out the one with the lowest arrival number, whatever its size.
    if (smoothX.size() > MEDIAN_WINDOW) {
        const auto oldest =
            std::min_element(smoothX.begin(), smoothX.end(),
                             [](const Sample& a, const Sample& b) { return a.arrival < b.arrival; });
        smoothX.erase(oldest);
    }
    // A copy is sorted, so the samples keep their arrival numbers for the next call.
    std::vector<float> sorted;
    sorted.reserve(smoothX.size());
    for (const Sample& sample : smoothX)
        sorted.push_back(sample.value);
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper of the two middle values: 1, 9, 2, 3 sort to 1, 2, 3, 9
    // and give 3. A lone value is returned unchanged.
    return sorted[sorted.size() / 2];
}

// While a window covers the battle, or the game is paused, the turret axes read 0: the swipe that was
// running is not a turn the player still makes.
void FloatSpeedXYJoystick::OnInputUpdate() {
    // Switched off, it writes nothing at all, so the controller is not set to 0 from here.
    if (!IsOn)
        return;
    engine::CustomController* touch = Halvo::Input::TouchController();
    if (!touch)
        return;
    const bool covered = WindowOnScreen();
    touch->SetAxisValue(horizontalAxisKey, covered ? 0.0F : AxisX());
    touch->SetAxisValue(verticalAxisKey, covered ? 0.0F : AxisY());
    // Unlike the axes, the tap flags are written even while a window covers the battle.
    touch->SetButtonValue(singleTouchTap, oneTap_);
    touch->SetButtonValue(doubleTouchTap, doubleTap_);
}

// The names are the keys a scene's data uses for these fields, so renaming one cuts existing
// scenes off from it. IsOn is not among them, since Awake sets it.
void FloatSpeedXYJoystick::Fields(engine::FieldVisitor& f) {
    f("timeForDoubleTapInSec", timeForDoubleTapInSec);
    f("timeBetweenStartAndEnd", timeBetweenStartAndEnd);
    f("horizontalAxisKey", horizontalAxisKey);
    f("verticalAxisKey", verticalAxisKey);
    f("doubleTouchTap", doubleTouchTap);
    f("singleTouchTap", singleTouchTap);
    f("upLeft", upLeft);
    f("downRight", downRight);
    f("workZoneInPixX", workZoneInPixX);
    f("rangeRatioWorkZone", rangeRatioWorkZone);
    f("rangeSwipeX", rangeSwipeX);
    f("rangeSwipeY", rangeSwipeY);
    f("speedSwipe", speedSwipe);
    f("backCircleAllAxis", backCircleAllAxis);
    f("frontButtonAllAxis", frontButtonAllAxis);
    f("backCircleOneAxis", backCircleOneAxis);
    f("frontButtonOneAxis", frontButtonOneAxis);
    f("allAxis", allAxis);
    f("oneAxis", oneAxis);
    f("trimmedBorder", trimmedBorder);
    f("transparencySpeed", transparencySpeed);
}
