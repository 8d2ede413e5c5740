#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Keyboard.h"

namespace engine {

enum class InputActionType : int32_t { Axis = 0, Button = 1 };
enum class AxisContribution : int32_t { Positive = 0, Negative = 1 };
enum class ControllerType : int32_t { Keyboard = 0, Mouse = 1, Joystick = 2, Custom = 20 };
enum class ControllerElementType : int32_t { Axis = 0, Button = 1 };

constexpr auto EnumNameTable(AxisContribution) {
    using enum AxisContribution;
    return std::to_array<EnumEntry<AxisContribution>>({{Positive, "Positive"}, {Negative, "Negative"}});
}
constexpr auto EnumNameTable(ControllerType) {
    using enum ControllerType;
    return std::to_array<EnumEntry<ControllerType>>(
        {{Keyboard, "Keyboard"}, {Mouse, "Mouse"}, {Joystick, "Joystick"}, {Custom, "Custom"}});
}
constexpr auto EnumNameTable(ControllerElementType) {
    using enum ControllerElementType;
    return std::to_array<EnumEntry<ControllerElementType>>({{Axis, "Axis"}, {Button, "Button"}});
}

struct InputAction {
    int id = 0;
    std::string name;
    InputActionType type = InputActionType::Button;
    int categoryId = 0;
    std::string descriptiveName;
    std::string positiveDescriptiveName;
    std::string negativeDescriptiveName;
    int behaviorId = 0;
};

// How the actions that name it turn element values into their own.
struct InputBehavior {
    int id = 0;
    std::string name;
    // A button action counts as held while the largest mapped value exceeds this.
    float buttonDeadZone = 0.5F;

    std::string ToXmlString() const;
    // Takes the values of a text ToXmlString wrote; the id stays. False, and nothing changed, when the text
    // is not such a text.
    bool ImportXmlString(std::string_view xml);
};

struct InputMapCategory {
    int id = 0;
    std::string name;
    bool userAssignable = true;
};

struct InputLayout {
    int id = 0;
    std::string name;
    ControllerType controllerType = ControllerType::Keyboard;
};

// One element of a controller bound to one pole of an action. A keyboard binds a key; the other
// controllers bind an element by its index among the controller's elements of `elementType`.
struct ActionElementMap {
    int id = 0;
    int actionId = 0;
    AxisContribution axisContribution = AxisContribution::Positive;
    KeyCode keyCode = KeyCode::None;
    ControllerElementType elementType = ControllerElementType::Button;
    int elementIndex = -1;
    // A disabled binding gives its action nothing until enabled again.
    bool enabled = true;

    bool operator==(const ActionElementMap&) const = default;
};

class ControllerMap {
public:
    int id = 0;
    int categoryId = 0;
    int layoutId = 0;
    ControllerType controllerType = ControllerType::Keyboard;
    int controllerId = 0;
    bool enabled = true;
    std::vector<ActionElementMap> elementMaps;

    // The map's element maps of one action, in map order; of one pole when given.
    std::vector<ActionElementMap> ElementMapsWithAction(int actionId) const;
    std::vector<ActionElementMap> ElementMapsWithAction(int actionId, AxisContribution pole) const;
    // Puts `elementMap` in place of the element map with its id; false when the map has none.
    bool ReplaceElementMap(const ActionElementMap& elementMap);
    // Appends a keyboard element map with a new id and returns it.
    ActionElementMap& CreateElementMap(int actionId, AxisContribution pole, KeyCode key);
    // The controller's own number of a binding's element: a key's code; a mouse numbers its axes (x, y,
    // wheel) first and then its buttons; other controllers number each element type by its index.
    int ElementIdentifierId(const ActionElementMap& elementMap) const;
    // The first button binding of that element; none when the map has none.
    ActionElementMap* FirstButtonMapWithElementIdentifierId(int elementIdentifierId);

    // The map's categoryId, layoutId, controller type and element maps; the controller id and the enabled
    // flag belong to where the map is added.
    std::string ToXmlString() const;
    // None for a text that is not such a text, or one whose counts or values are out of bounds.
    static std::optional<ControllerMap> FromXmlString(std::string_view xml);
};

// A controller whose element values the game sets itself, between two input updates or inside the
// per-update callback; each element keeps its last value until written again.
class CustomController {
public:
    struct Element {
        std::string name;
        float value = 0;
    };

    int id = 0;
    std::string tag;
    std::string name;
    std::vector<Element> axes;
    std::vector<Element> buttons;

    // -1 when the controller has no element of that name.
    int GetAxisIndex(std::string_view elementName) const;
    int GetButtonIndex(std::string_view elementName) const;
    // Clamped to -1..1; false for an unknown element.
    bool SetAxisValue(int index, float value);
    bool SetAxisValue(std::string_view elementName, float value);
    bool SetButtonValue(int index, bool pressed);
    bool SetButtonValue(std::string_view elementName, bool pressed);
    // 0 for an unknown element.
    float GetAxisValue(int index) const;
    bool GetButtonValue(int index) const;
    // Whether any element holds a value other than 0.
    bool AnyActive() const;
};

// The maps of user-assignable categories of one controller, as a player stores them.
struct ControllerSaveData {
    ControllerType controllerType = ControllerType::Keyboard;
    int controllerId = 0;
    std::string hardwareIdentifier;
    std::vector<const ControllerMap*> maps;
};

struct PlayerSaveData {
    std::vector<const InputBehavior*> behaviors;
    std::vector<ControllerSaveData> controllers;
};

// One player of the input mapping: its maps of every controller it owns, its behaviours and the action
// values of the current frame, evaluated once at the start of each frame.
class InputPlayer {
public:
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    bool isSystem() const { return isSystem_; }

    bool GetButton(std::string_view action) const;
    bool GetButtonDown(std::string_view action) const;
    bool GetButtonUp(std::string_view action) const;
    float GetAxis(std::string_view action) const;
    bool GetAnyButton() const;

    // A map found stays where it is until the player's maps are added, cleared or reloaded.
    std::vector<ControllerMap*> GetMaps(ControllerType type, int controllerId);
    std::vector<ControllerMap*> GetMapsInCategory(int categoryId);
    ControllerMap* GetFirstMapInCategory(ControllerType type, int controllerId, int categoryId);
    ControllerMap* GetMap(ControllerType type, int controllerId, int categoryId, int layoutId);
    // Every map of the category, of every controller.
    void SetMapsEnabled(bool enabled, int categoryId);
    void ClearMaps(ControllerType type, bool userAssignableOnly);
    // Adds the map for the controller, in place of one of the same category and layout.
    ControllerMap& AddMap(ControllerType type, int controllerId, ControllerMap map);
    // The configuration's maps of the controller type, in place of the maps of that type.
    void LoadDefaultMaps(ControllerType type);

    CustomController* FindCustomControllerWithTag(std::string_view tag);
    const std::vector<CustomController>& customControllers() const { return customControllers_; }
    std::vector<InputBehavior>& behaviors() { return behaviors_; }
    InputBehavior* GetInputBehavior(int behaviorId);
    PlayerSaveData GetSaveData(bool userAssignableOnly) const;

private:
    friend class InputMapping;
    friend class InputState;
    struct ActionValue {
        float value = 0;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    const ActionValue* Find(std::string_view action) const;
    bool AnyCustomElementActive() const;
    void Evaluate();

    int id_ = 0;
    std::string name_;
    bool isSystem_ = false;
    std::vector<ControllerMap> maps_;
    std::vector<ControllerMap> defaultMaps_;
    std::vector<CustomController> customControllers_;
    std::vector<InputBehavior> behaviors_;
    std::vector<ActionValue> values_;
    // Each evaluation's strongest value per action, kept so that a frame allocates nothing.
    std::vector<float> strongest_;
    // Every value at rest (nothing, not held, not just let go) after the last evaluation.
    bool valuesResting_ = true;
    // Whether any action is held, just pressed or just let go: most reads, by name, ask of one that is not,
    // and need not look it up to answer so.
    bool anyHeld_ = false;
    bool anyDown_ = false;
    bool anyUp_ = false;
    int nextMapId_ = 1;
};

struct InputPlayerSetup {
    int id = 0;
    std::string name;
    // Each map's controllerId is ignored: keyboard and mouse maps go to the one keyboard and mouse, custom
    // maps to the custom controller of the id they name.
    std::vector<ControllerMap> defaultMaps;
    std::vector<CustomController> customControllers;
};

struct InputConfiguration {
    std::vector<InputAction> actions;
    std::vector<InputBehavior> behaviors;
    std::vector<InputMapCategory> mapCategories;
    std::vector<InputLayout> layouts;
    std::vector<InputPlayerSetup> players;
};

// The input mapping of the current engine: players, named actions and controller maps grouped in map
// categories. Action values change only at the start of a frame: the keys and custom element values set
// before it are read once, after the input-source update callbacks ran, so every reader of a frame sees
// the same answer.
class InputMapping {
public:
    InputMapping() = delete;

    // The player ids of the system player, which every configuration has, and of the one keyboard and
    // mouse.
    static constexpr int systemPlayerId = 9999999;
    static constexpr int keyboardId = 0;
    static constexpr int mouseId = 0;

    // Replaces the configuration and every player; each player starts from its default maps.
    static void Configure(InputConfiguration configuration);
    static bool IsReady();

    // The system player first when included.
    static std::vector<InputPlayer*> GetPlayers(bool includeSystemPlayer);
    static InputPlayer* GetPlayer(int playerId);
    static const InputAction* GetAction(int actionId);
    static const InputAction* GetAction(std::string_view name);
    static std::vector<const InputAction*> GetActionsInCategory(int categoryId);
    static const std::vector<InputMapCategory>& mapCategories();
    static const InputMapCategory* GetMapCategory(int categoryId);
    static std::vector<const InputLayout*> GetLayouts(ControllerType type);

    // Runs at the start of every frame, before the action values are evaluated: the place where custom
    // controllers receive their values.
    static Connection AddInputSourceUpdate(std::function<void()> handler);

    // The kind of device last used (a key held, the mouse moved or pressed, a custom controller's element
    // off its rest), as the frames so far saw it; none before the first use. A change is told once, as the
    // frame that saw it begins.
    static std::optional<ControllerType> LastActiveControllerType();
    static Connection AddLastActiveControllerChanged(std::function<void(ControllerType)> handler);

    static std::string HardwareIdentifier(ControllerType type);
    // "KeyboardMap", "MouseMap", "JoystickMap", "CustomControllerMap".
    static std::string MapTypeName(ControllerType type);
};

}  // namespace engine
