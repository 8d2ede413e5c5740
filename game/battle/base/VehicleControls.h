#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The input actions a vehicle reads by name: a person's controls, or a script standing in for them.
class VehicleControls {
public:
    // An action found once in the controls, then read without a search by its name.
    struct Action {
        std::string name;
        int slot = -1;
    };

    VehicleControls() = default;
    VehicleControls(const VehicleControls&) {}
    VehicleControls& operator=(const VehicleControls&) { return *this; }
    virtual ~VehicleControls() = default;
    // Distinct for every controls object of the process, so that an action found in one is never read in
    // another made later at the same place.
    uint64_t Serial() const { return serial_; }
    // By default the action keeps only its name, and reads as the name does.
    virtual Action FindAction(std::string_view action) { return {std::string(action), -1}; }
    virtual bool GetButtonOf(const Action& action) const { return GetButton(action.name); }
    virtual bool GetButtonDownOf(const Action& action) const { return GetButtonDown(action.name); }
    // The action is held.
    virtual bool GetButton(std::string_view action) const = 0;
    // The action was pressed in this frame.
    virtual bool GetButtonDown(std::string_view action) const = 0;
    // The action was let go in this frame.
    virtual bool GetButtonUp(std::string_view action) const = 0;
    // The action's axis, -1..1.
    virtual float GetAxis(std::string_view action) const = 0;
    // The engine's own named button (not an action of the input mapping) is held, or was pressed in this
    // frame; hands that stand in for a person press it by its name as they press an action.
    virtual bool GetEngineButton(std::string_view button) const { return GetButton(button); }
    virtual bool GetEngineButtonDown(std::string_view button) const { return GetButtonDown(button); }

private:
    static inline std::atomic<uint64_t> made_{0};
    uint64_t serial_ = ++made_;
};

// Controls driven by calls in place of a person's hands. As with a person's input, what is done during a
// frame is seen from the next frame on: a press reads as pressed for that whole frame, then as held; a
// press released within its own frame is never seen, and neither is its release.
class ScriptedControls final : public VehicleControls {
public:
    void Press(std::string_view action);
    void Release(std::string_view action);
    // Clamped to -1..1.
    void SetAxis(std::string_view action, float value);

    bool GetButton(std::string_view action) const override;
    bool GetButtonDown(std::string_view action) const override;
    bool GetButtonUp(std::string_view action) const override;
    float GetAxis(std::string_view action) const override;
    // The action's slot, made unpressed when it has none yet: slots stay while the controls live.
    Action FindAction(std::string_view action) override;
    bool GetButtonOf(const Action& action) const override;
    bool GetButtonDownOf(const Action& action) const override;

private:
    struct Button {
        std::string action;
        bool held = false;
        int seenFrom = 0;
        int releaseSeenAt = -1;
    };
    const Button* Find(std::string_view action) const;
    Button* Find(std::string_view action);

    // A handful of actions, read several times a step by every vehicle: a short list is scanned faster
    // than a tree of names is searched.
    std::vector<Button> buttons_;
    std::map<std::string, float, std::less<>> axes_;
};

// The player's controls as the input facade answers them: what a vehicle reads once the on-screen
// controls, keyboard and mouse feed the input mapping.
class InputFacadeControls final : public VehicleControls {
public:
    bool GetButton(std::string_view action) const override;
    bool GetButtonDown(std::string_view action) const override;
    bool GetButtonUp(std::string_view action) const override;
    float GetAxis(std::string_view action) const override;
    bool GetEngineButton(std::string_view button) const override;
    bool GetEngineButtonDown(std::string_view button) const override;
};
