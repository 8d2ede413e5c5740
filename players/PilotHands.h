#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/loop/Keyboard.h"
#include "engine/math/Vector.h"
#include "players/Fingers.h"

class BattleConsumableButton;
class ScriptedControls;

namespace deepreign {

// The consumable row's actions, in the row's order; the super weapon's comes last.
inline constexpr std::string_view CONSUMABLE_ACTIONS[] = {"Use Consumable 1", "Use Consumable 2",
                                                          "Use Consumable 3", "Use Super Weapon"};
// The button of the battle screen's consumable row that a person presses for one of those actions; null
// without the row or the button.
const BattleConsumableButton* ConsumableButtonOf(std::string_view action);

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
// buttons, the fire button and the zoom button, and one that swipes the open screen to turn the turret. The
// swipe area reads the swipe's speed, so holding an axis keeps the finger moving by that many pixels a frame,
// and a finger that reaches the edge of its reach is lifted and put down again at the start.
class ScreenHands final : public PilotHands {
public:
    // A full axis: the pixels, as a share of the screen's width (or height), a swipe moves in one frame.
    static constexpr float FULL_SWIPE_SHARE = 0.025F;
    // How far from where it lands the swiping finger goes before it is put down again, as a share of the
    // screen's width and height.
    static constexpr float SWIPE_REACH_SHARE = 0.2F;

    explicit ScreenHands(Fingers& fingers) : fingers_(&fingers) {}
    // The battle screen shows the movement stick and the fire button these hands use.
    static bool Available();

    void Press(std::string_view action) override;
    void Release(std::string_view action) override;
    bool GetButton(std::string_view action) const override;
    void SetAxis(std::string_view axis, float value) override;
    void Step() override;

private:
    engine::Ref<Fingers> fingers_;
    float yaw_ = 0;
    float pitch_ = 0;
    engine::Vector2 swipeAt_;
};

// Fingers on a desktop's keyboard, where the battle screen shows no touch sticks: each action's key is the
// one the vehicle's keyboard map binds to it (a key the player remapped included). An axis held at a value
// holds its pole's key for that share of the frames, so that keys aim as finely as a thumb on a stick.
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

private:
    struct Axis {
        float value = 0;
        // The share of a key press owed to the value and not yet given.
        float owed = 0;
        engine::KeyCode held = engine::KeyCode::None;
    };
    void Hold(engine::KeyCode& held, engine::KeyCode key);

    std::map<std::string, engine::KeyCode, std::less<>> buttons_;
    std::map<std::string, Axis, std::less<>> axes_;
};

}  // namespace deepreign
