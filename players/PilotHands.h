#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/loop/Keyboard.h"
#include "engine/math/Vector.h"
#include "game/battle/base/VehicleControls.h"
#include "players/Fingers.h"

class BattleConsumableButton;

namespace deepreign {

// The consumable row's actions, in the row's order; the super weapon's comes last.
inline constexpr std::string_view CONSUMABLE_ACTIONS[] = {"Use Consumable 1", "Use Consumable 2",
                                                          "Use Consumable 3", "Use Super Weapon"};
// The button of the battle screen's consumable row that a person presses for one of those actions; null
// without the row or the button.
const BattleConsumableButton* ConsumableButtonOf(std::string_view action);
// The buttons of all those actions, in their order, from one look for the row: each as it is found alone.
std::array<const BattleConsumableButton*, std::size(CONSUMABLE_ACTIONS)> ConsumableButtons();

// What the player's thumbs do on the ship's controls: press and let go of the named buttons, and hold the
// turret's two axes at a value.
class PilotHands {
public:
    virtual ~PilotHands() = default;
    virtual void Press(std::string_view action) = 0;
    virtual void Release(std::string_view action) = 0;
    virtual bool GetButton(std::string_view action) const = 0;
    // Clamped to -1..1.
    virtual void SetAxis(std::string_view axis, float value) = 0;
    // Once a frame, after the pilot has set what it wants.
    virtual void Step() {}
    // The hands reach the action: a control of the screen, or a key of the maps, plays it.
    virtual bool Takes(std::string_view action) const {
        (void)action;
        return true;
    }
};

// Hands straight on controls a script drives, where no battle screen is shown.
class ScriptedHands final : public PilotHands {
public:
    explicit ScriptedHands(ScriptedControls& controls) : controls_(controls) {}
    void Press(std::string_view action) override;
    void Release(std::string_view action) override;
    bool GetButton(std::string_view action) const override;
    void SetAxis(std::string_view axis, float value) override;

private:
    ScriptedControls& controls_;
};

// Fingers on the battle screen, as a person plays: one finger for each of the movement stick's gear and helm
// buttons, the fire buttons (a helicopter's flare button among them), the zoom button and the consumable row
// (whose aiming stick throws its consumable at a tap), one that holds the ring-and-knob stick over as far as
// its two axes ask, one that drags a flying vehicle's throttle thumb up or down as fast as the accelerator
// asks, and one that swipes the open screen to turn the turret. Where the swipe
// area reads the swipe's speed, holding an axis keeps the finger moving by that many pixels a frame, and a
// finger that reaches the edge of its reach is lifted and put down again at the start; where it reads how far
// the finger went from where it landed, the finger is held that far over.
class ScreenHands final : public PilotHands {
public:
    // A full axis: the pixels, as a share of the screen's width (or height), a swipe moves in one frame.
    static constexpr float FULL_SWIPE_SHARE = 0.025F;
    // How far from where it lands the swiping finger goes before it is put down again, as a share of the
    // screen's width and height.
    static constexpr float SWIPE_REACH_SHARE = 0.2F;

    // A finger that held the swipe area at its start this long is no tap when it is lifted.
    static constexpr float UNTAPPED_SECONDS = 0.5F;

    explicit ScreenHands(Fingers& fingers) : fingers_(&fingers) {}
    // The battle screen shows the movement stick and the fire button these hands use.
    static bool Available();
    // The battle screen shows its movement stick: the other controls may be missing.
    static bool ShowsSticks();

    void Press(std::string_view action) override;
    void Release(std::string_view action) override;
    bool GetButton(std::string_view action) const override;
    void SetAxis(std::string_view axis, float value) override;
    void Step() override;
    bool Takes(std::string_view action) const override;

private:
    void StepStick();
    void StepSwipe();
    void HoldSwipe();
    void StepThrottle();

    engine::Ref<Fingers> fingers_;
    float yaw_ = 0;
    float pitch_ = 0;
    engine::Vector2 swipeAt_;
    float stickX_ = 0;
    float stickY_ = 0;
    int stickDownAt_ = 0;
    float swipeRestSince_ = 0;
    float throttle_ = 0;
    // Where the finger on the throttle's thumb is, in the slider's track's space.
    engine::Vector3 throttleAt_;
};

// Fingers on a desktop's keyboard and a hand on its mouse, where the battle screen shows no touch sticks:
// each action's key is the one the vehicle's keyboard map binds to it (a key the player remapped included),
// and the engine's own buttons are their keys of the input settings. An axis held at a value holds its pole's
// key for that share of the frames, so that keys aim as finely as a thumb on a stick. With the mouse on the
// view, the view's two axes drag the mouse across the open screen with its left button down, as a finger
// swipes it.
class KeyHands final : public PilotHands {
public:
    // The battle screen is shown without touch sticks.
    static bool Available();
    // The key the player's keyboard map binds to the action's pole; none when it binds none.
    static engine::KeyCode KeyOf(std::string_view action, bool negative = false);

    ~KeyHands() override;
    void Press(std::string_view action) override;
    void Release(std::string_view action) override;
    bool GetButton(std::string_view action) const override;
    void SetAxis(std::string_view axis, float value) override;
    void Step() override;
    bool Takes(std::string_view action) const override;
    // The view's axes are played with the mouse rather than their keys.
    void SetMouseOnView(bool on) { mouseOnView_ = on; }

private:
    void StepMouse();

    struct Axis {
        float value = 0;
        // The share of a key press owed to the value and not yet given.
        float owed = 0;
        engine::KeyCode held = engine::KeyCode::None;
    };
    void Hold(engine::KeyCode& held, engine::KeyCode key);

    std::map<std::string, engine::KeyCode, std::less<>> buttons_;
    std::map<std::string, Axis, std::less<>> axes_;
    bool mouseOnView_ = false;
    float mouseYaw_ = 0;
    float mousePitch_ = 0;
    bool dragging_ = false;
    bool toldMouse_ = false;
    engine::Vector2 mouseAt_;
};

// A person's hands on the controls they reach, and the script's hold on the rest: each action goes to the
// person's hands while they take it. The first time a control is played either way, the road says so.
class SharedHands final : public PilotHands {
public:
    SharedHands(PilotHands& person, ScriptedControls& direct, std::string_view through)
        : person_(person), direct_(direct), through_(through) {}
    void Press(std::string_view action) override;
    void Release(std::string_view action) override;
    bool GetButton(std::string_view action) const override;
    void SetAxis(std::string_view axis, float value) override;
    void Step() override;

private:
    // Where the action goes; the road is told when it is played (pressed, or an axis held over).
    bool Route(std::string_view action, bool played = true);

    PilotHands& person_;
    ScriptedControls& direct_;
    std::string through_;
    std::set<std::string, std::less<>> told_;
};

// While a pilot drives, this client's vehicle reads the headless player's controls: straight, or through the
// battle screen, shared with the controls the vehicle read before. They are put before those once a client;
// the kinds of pilot share the switch, as a client drives one vehicle at a time.
void DriveWithPilotHands(bool throughScreen);
void SetPilotHandsThroughScreen(bool throughScreen);
void StopDrivingWithPilotHands();

// What the vehicle reads where a person's hands play some of its controls and a script holds the rest: an
// action is held when either holds it, and an axis is the script's where the script holds it over.
class SharedControls final : public VehicleControls {
public:
    SharedControls(std::function<VehicleControls*()> person, ScriptedControls& direct)
        : person_(std::move(person)), direct_(direct) {}
    bool GetButton(std::string_view action) const override;
    bool GetButtonDown(std::string_view action) const override;
    bool GetButtonUp(std::string_view action) const override;
    float GetAxis(std::string_view action) const override;
    bool GetEngineButton(std::string_view button) const override;
    bool GetEngineButtonDown(std::string_view button) const override;

private:
    std::function<VehicleControls*()> person_;
    ScriptedControls& direct_;
};

// The hands a pilot of a ground or flying vehicle plays with: on a touch screen, fingers on the battle
// screen's controls; on a desktop, the keys and the mouse of the title's maps; each beside the script's hold
// on the controls they do not reach. Where no battle screen is shown, or the pilot holds the controls
// straight (a seeded battle of several clients), the script's hold alone.
class PlayingHands {
public:
    PlayingHands(engine::GameObject& holder, ScriptedControls& direct);
    PlayingHands(const PlayingHands&) = delete;
    PlayingHands& operator=(const PlayingHands&) = delete;

    PilotHands& Choose(bool throughScreen);
    // Every pair of hands played with so far, to let go of everything.
    std::vector<PilotHands*> Played();

private:
    engine::Ref<engine::GameObject> holder_;
    ScriptedControls& direct_;
    ScriptedHands scripted_;
    std::optional<ScreenHands> screen_;
    std::optional<SharedHands> onScreen_;
    std::optional<KeyHands> keys_;
    std::optional<SharedHands> onKeys_;
};

}  // namespace deepreign
