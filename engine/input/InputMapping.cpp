/*
 * Turns keys, mouse buttons and custom controller elements into values for named actions,
 * separately for each player. Configure builds the action lookups and the players with their maps;
 * after that InputState::BeginFrame calls Evaluate once a frame, and the queries by action name
 * just read what it stored. An action's position in the configuration is the index shared by both
 * lookups, the strongest values and each player's stored values, so these must change together.
 * Edits to maps, behaviours or custom controllers show in the action values at the next Evaluate.
 * Pointers to players, actions and categories last only until the next Configure.
 */
#include "engine/input/InputMapping.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

InputState& State() {
    return InputState::Current();
}

// A category id that is not configured counts as not assignable, so ClearMaps keeps such a map and
// GetSaveData leaves it out when restricted to assignable ones.
bool IsUserAssignable(int categoryId) {
    const InputMapCategory* category = InputMapping::GetMapCategory(categoryId);
    return category && category->userAssignable;
}

// With duplicate names the first element wins. The -1 for an unknown name is refused by InRange,
// which is how setting a value by a wrong name comes to return false.
template <class Elements>
int IndexOf(const Elements& elements, std::string_view name) {
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool InRange(int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

}  // namespace

// Returns copies: changing one does not alter this map until it is handed to ReplaceElementMap,
// which finds the original by its id.
std::vector<ActionElementMap> ControllerMap::ElementMapsWithAction(int actionId) const {
    std::vector<ActionElementMap> found;
    for (const ActionElementMap& elementMap : elementMaps) {
        if (elementMap.actionId == actionId)
            found.push_back(elementMap);
    }
    return found;
}

std::vector<ActionElementMap> ControllerMap::ElementMapsWithAction(int actionId,
                                                                   AxisContribution pole) const {
    std::vector<ActionElementMap> found;
    for (const ActionElementMap& elementMap : elementMaps) {
        if (elementMap.actionId == actionId && elementMap.axisContribution == pole)
            found.push_back(elementMap);
    }
    return found;
}

// Overwrites the whole element map with the same id, action and key included. With no such id
// nothing changes and the result is false.
bool ControllerMap::ReplaceElementMap(const ActionElementMap& elementMap) {
    for (ActionElementMap& existing : elementMaps) {
        if (existing.id == elementMap.id) {
            existing = elementMap;
            return true;
        }
    }
    return false;
}

// The new id is one above the highest in use: ids 1 and 4 give 5, an empty map gives 1. The
// returned reference points into the vector, so it must not be used after another element map is
// added.
ActionElementMap& ControllerMap::CreateElementMap(int actionId, AxisContribution pole, KeyCode key) {
    int next = 1;
    for (const ActionElementMap& existing : elementMaps)
        next = std::max(next, existing.id + 1);
    ActionElementMap& made = elementMaps.emplace_back();
    made.id = next;
    made.actionId = actionId;
    made.axisContribution = pole;
    made.keyCode = key;
    return made;
}

// Gives a mouse's axes and buttons one shared numbering: axes keep 0 to 2 and buttons follow, so
// button 0 becomes 3 and button 1 becomes 4. Keys use their key code. Custom elements use the
// plain index, so an axis and a button there can have the same id.
int ControllerMap::ElementIdentifierId(const ActionElementMap& elementMap) const {
    constexpr int mouseAxes = 3;
    switch (controllerType) {
        case ControllerType::Keyboard:
            return static_cast<int>(elementMap.keyCode);
        case ControllerType::Mouse:
            return elementMap.elementType == ControllerElementType::Button
                       ? mouseAxes + elementMap.elementIndex
                       : elementMap.elementIndex;
        case ControllerType::Joystick:
        case ControllerType::Custom:
            break;
    }
    return elementMap.elementIndex;
}

// The type is tested as well as the id because an axis can carry the same id as a button on a
// custom controller.
ActionElementMap* ControllerMap::FirstButtonMapWithElementIdentifierId(int elementIdentifierId) {
    for (ActionElementMap& elementMap : elementMaps) {
        if (elementMap.elementType == ControllerElementType::Button &&
            ElementIdentifierId(elementMap) == elementIdentifierId)
            return &elementMap;
    }
    return nullptr;
}

int CustomController::GetAxisIndex(std::string_view elementName) const {
    return IndexOf(axes, elementName);
}

int CustomController::GetButtonIndex(std::string_view elementName) const {
    return IndexOf(buttons, elementName);
}

bool CustomController::SetAxisValue(int index, float value) {
    if (!InRange(index, axes.size()))
        return false;
    // Values are held to -1 to 1: 1.7 is stored as 1. Those that are not finite become rest, since
    // clamping alone would let NaN through and turn infinity into full deflection.
    axes[static_cast<size_t>(index)].value = std::isfinite(value) ? std::clamp(value, -1.0F, 1.0F) : 0.0F;
    return true;
}

bool CustomController::SetAxisValue(std::string_view elementName, float value) {
    return SetAxisValue(GetAxisIndex(elementName), value);
}

bool CustomController::SetButtonValue(int index, bool pressed) {
    if (!InRange(index, buttons.size()))
        return false;
    buttons[static_cast<size_t>(index)].value = pressed ? 1.0F : 0.0F;
    return true;
}

bool CustomController::SetButtonValue(std::string_view elementName, bool pressed) {
    return SetButtonValue(GetButtonIndex(elementName), pressed);
}

float CustomController::GetAxisValue(int index) const {
    return InRange(index, axes.size()) ? axes[static_cast<size_t>(index)].value : 0.0F;
}

bool CustomController::GetButtonValue(int index) const {
    return InRange(index, buttons.size()) && buttons[static_cast<size_t>(index)].value != 0;
}

// The size test matters between Configure and the player's first Evaluate, when the action names
// are known but no values are stored yet.
const InputPlayer::ActionValue* InputPlayer::Find(std::string_view action) const {
    const InputState& state = State();
    auto it = state.actionIndexByName.find(action);
    if (it == state.actionIndexByName.end() || it->second >= values_.size())
        return nullptr;
    return &values_[it->second];
}

// The flag set by Evaluate spares the name lookup when no action is held; GetButtonDown and
// GetButtonUp do the same with theirs. An unknown action name is simply false, with no error
// logged.
bool InputPlayer::GetButton(std::string_view action) const {
    if (!anyHeld_)
        return false;
    const ActionValue* value = Find(action);
    return value && value->held;
}

bool InputPlayer::GetButtonDown(std::string_view action) const {
    if (!anyDown_)
        return false;
    const ActionValue* value = Find(action);
    return value && value->down;
}

bool InputPlayer::GetButtonUp(std::string_view action) const {
    if (!anyUp_)
        return false;
    const ActionValue* value = Find(action);
    return value && value->up;
}

// The value is the signed strongest input without any dead zone, so an axis at 0.2 reads 0.2 here
// even when GetButton says the action is not held.
float InputPlayer::GetAxis(std::string_view action) const {
    if (valuesResting_)
        return 0.0F;
    const ActionValue* value = Find(action);
    return value ? value->value : 0.0F;
}

bool InputPlayer::GetAnyButton() const {
    return std::any_of(values_.begin(), values_.end(), [](const ActionValue& value) { return value.held; });
}

// Includes disabled maps. The pointers lead into the player's own list, so AddMap, ClearMaps and
// LoadDefaultMaps can leave them dangling.
std::vector<ControllerMap*> InputPlayer::GetMaps(ControllerType type, int controllerId) {
    std::vector<ControllerMap*> found;
    for (ControllerMap& map : maps_) {
        if (map.controllerType == type && map.controllerId == controllerId)
            found.push_back(&map);
    }
    return found;
}

std::vector<ControllerMap*> InputPlayer::GetMapsInCategory(int categoryId) {
    std::vector<ControllerMap*> found;
    for (ControllerMap& map : maps_) {
        if (map.categoryId == categoryId)
            found.push_back(&map);
    }
    return found;
}

// Ignores the layout, so with several layouts in the category the earliest in the list wins.
// AddMap appends, so replacing a map also moves it behind the others.
ControllerMap* InputPlayer::GetFirstMapInCategory(ControllerType type, int controllerId, int categoryId) {
    for (ControllerMap& map : maps_) {
        if (map.controllerType == type && map.controllerId == controllerId && map.categoryId == categoryId)
            return &map;
    }
    return nullptr;
}

ControllerMap* InputPlayer::GetMap(ControllerType type, int controllerId, int categoryId, int layoutId) {
    for (ControllerMap& map : maps_) {
        if (map.controllerType == type && map.controllerId == controllerId && map.categoryId == categoryId &&
            map.layoutId == layoutId)
            return &map;
    }
    return nullptr;
}

// Applies to the category's maps on every controller type. A button held through a map that gets
// disabled is reported as released by the next Evaluate, unless another map still holds its
// action.
void InputPlayer::SetMapsEnabled(bool enabled, int categoryId) {
    for (ControllerMap& map : maps_) {
        if (map.categoryId == categoryId)
            map.enabled = enabled;
    }
}

void InputPlayer::ClearMaps(ControllerType type, bool userAssignableOnly) {
    std::erase_if(maps_, [&](const ControllerMap& map) {
        return map.controllerType == type && (!userAssignableOnly || IsUserAssignable(map.categoryId));
    });
}

// Type, controller, category and layout together identify a map, and an existing one with the same
// four is replaced. The type and controller passed in override those inside the map, and the id is
// always a new one. Taking the map by value keeps it intact while the list is being erased from,
// even if it was copied from that list.
ControllerMap& InputPlayer::AddMap(ControllerType type, int controllerId, ControllerMap map) {
    std::erase_if(maps_, [&](const ControllerMap& existing) {
        return existing.controllerType == type && existing.controllerId == controllerId &&
               existing.categoryId == map.categoryId && existing.layoutId == map.layoutId;
    });
    map.controllerType = type;
    map.controllerId = controllerId;
    map.id = nextMapId_++;
    return maps_.emplace_back(std::move(map));
}

// Drops every map of this type, including those the user may not assign, before the defaults
// return. AddMap receives copies, so later edits never reach the defaults and they can be loaded
// again.
void InputPlayer::LoadDefaultMaps(ControllerType type) {
    std::erase_if(maps_, [&](const ControllerMap& map) { return map.controllerType == type; });
    for (const ControllerMap& map : defaultMaps_) {
        if (map.controllerType == type)
            AddMap(type, map.controllerId, map);
    }
}

CustomController* InputPlayer::FindCustomControllerWithTag(std::string_view tag) {
    for (CustomController& controller : customControllers_) {
        if (controller.tag == tag)
            return &controller;
    }
    return nullptr;
}

// The result can be changed in place, and a new button dead zone applies from the next Evaluate.
// Each player has its own behaviours, so other players are not affected.
InputBehavior* InputPlayer::GetInputBehavior(int behaviorId) {
    for (InputBehavior& behavior : behaviors_) {
        if (behavior.id == behaviorId)
            return &behavior;
    }
    return nullptr;
}

// The result holds pointers to this player's behaviours and maps, not copies, so it must be used
// up before the maps are added to, cleared or reloaded. A controller is listed even when none of
// its maps qualify.
PlayerSaveData InputPlayer::GetSaveData(bool userAssignableOnly) const {
    PlayerSaveData data;
    for (const InputBehavior& behavior : behaviors_)
        data.behaviors.push_back(&behavior);
    const auto add = [&](ControllerType type, int controllerId, std::string hardwareIdentifier) {
        ControllerSaveData& controller = data.controllers.emplace_back();
        controller.controllerType = type;
        controller.controllerId = controllerId;
        controller.hardwareIdentifier = std::move(hardwareIdentifier);
        for (const ControllerMap& map : maps_) {
            if (map.controllerType == type && map.controllerId == controllerId &&
                (!userAssignableOnly || IsUserAssignable(map.categoryId)))
                controller.maps.push_back(&map);
        }
    };
    add(ControllerType::Keyboard, InputMapping::keyboardId,
        InputMapping::HardwareIdentifier(ControllerType::Keyboard));
    add(ControllerType::Mouse, InputMapping::mouseId,
        InputMapping::HardwareIdentifier(ControllerType::Mouse));
    // The tag is appended so that custom controllers with different tags get different
    // identifiers.
    for (const CustomController& custom : customControllers_)
        add(ControllerType::Custom, custom.id,
            InputMapping::HardwareIdentifier(ControllerType::Custom) + ":" + custom.tag);
    return data;
}

bool CustomController::AnyActive() const {
    const auto active = [](const Element& element) { return element.value != 0; };
    return std::any_of(axes.begin(), axes.end(), active) ||
           std::any_of(buttons.begin(), buttons.end(), active);
}

bool InputPlayer::AnyCustomElementActive() const {
    return std::any_of(customControllers_.begin(), customControllers_.end(),
                       [](const CustomController& custom) { return custom.AnyActive(); });
}

namespace {

// `custom` is a custom map's controller, null for other maps or when the player has none of the map's id.
float ElementValue(const ControllerMap& map, const CustomController* custom,
                   const ActionElementMap& elementMap) {
    // Keys and buttons give 0 or 1, and a custom axis gives its signed value. Mouse axis elements
    // and joystick maps contribute nothing.
    switch (map.controllerType) {
        case ControllerType::Keyboard:
            return Keyboard::GetKey(elementMap.keyCode) ? 1.0F : 0.0F;
        case ControllerType::Mouse:
            return elementMap.elementType == ControllerElementType::Button &&
                           Input::GetMouseButton(elementMap.elementIndex)
                       ? 1.0F
                       : 0.0F;
        case ControllerType::Custom:
            if (custom == nullptr)
                return 0.0F;
            return elementMap.elementType == ControllerElementType::Axis
                       ? custom->GetAxisValue(elementMap.elementIndex)
                       : (custom->GetButtonValue(elementMap.elementIndex) ? 1.0F : 0.0F);
        case ControllerType::Joystick:
            return 0.0F;
    }
    return 0.0F;
}

}  // namespace

// Works in two passes: the first finds the strongest input for each action over the enabled maps,
// the second compares it with the previous result to get held, down and up. It must run once per
// frame, since a second run in the same frame would already clear the down and up edges.
void InputPlayer::Evaluate() {
    const InputState& state = State();
    const std::vector<InputAction>& actions = state.configuration.actions;
    std::vector<float>& strongest = strongest_;
    strongest.assign(actions.size(), 0.0F);
    // With no key or mouse button down, a keyboard or mouse map gives every action nothing and need not be
    // asked at all: the frame asks it for each element.
    const bool keysHeld = Keyboard::AnyKey();
    const bool mouseHeld =
        std::find(state.mouseHeld.begin(), state.mouseHeld.end(), true) != state.mouseHeld.end();
    bool anyStrong = false;
    // Likewise a custom controller whose elements all rest.
    const auto resting = [this](int controllerId) {
        return std::none_of(customControllers_.begin(), customControllers_.end(),
                            [&](const CustomController& c) { return c.id == controllerId && c.AnyActive(); });
    };
    for (const ControllerMap& map : maps_) {
        if (!map.enabled)
            continue;
        if ((map.controllerType == ControllerType::Keyboard && !keysHeld) ||
            (map.controllerType == ControllerType::Mouse && !mouseHeld) ||
            (map.controllerType == ControllerType::Custom && resting(map.controllerId)))
            continue;
        // Every element of a custom map reads the first controller of the map's id.
        const CustomController* custom = nullptr;
        if (map.controllerType == ControllerType::Custom) {
            const auto found =
                std::find_if(customControllers_.begin(), customControllers_.end(),
                             [&](const CustomController& c) { return c.id == map.controllerId; });
            custom = found != customControllers_.end() ? &*found : nullptr;
        }
        for (const ActionElementMap& elementMap : map.elementMaps) {
            if (!elementMap.enabled)
                continue;
            // An element map whose action is not configured is ignored.
            const int action = state.actionIndexById.Find(elementMap.actionId);
            if (action < 0)
                continue;
            float value = ElementValue(map, custom, elementMap);
            // The negative pole flips the sign: a held key gives -1, and a custom axis at 0.5
            // gives -0.5.
            if (elementMap.axisContribution == AxisContribution::Negative)
                value = -value;
            // Inputs are not summed. The comparison is strict, so on a tie the earlier one stays:
            // with keys for -1 and 1 both held, the action takes the one mapped first rather than
            // 0.
            if (std::abs(value) > std::abs(strongest[static_cast<size_t>(action)])) {
                strongest[static_cast<size_t>(action)] = value;
                anyStrong = true;
            }
        }
    }
    // Done before the early return, so that Find has an entry for each action even if nothing was
    // ever pressed.
    values_.resize(actions.size());
    // Nothing pressed, and every action was at rest already: each would be passed over below.
    if (!anyStrong && valuesResting_)
        return;
    // The flags are rebuilt from nothing below. An action that is passed over is fully at rest and
    // so needs to set none of them.
    valuesResting_ = true;
    anyHeld_ = false;
    anyDown_ = false;
    anyUp_ = false;
    // Most actions share a behaviour, and most frames leave most actions at rest.
    int behaviorId = 0;
    const InputBehavior* behavior = nullptr;
    bool behaviorFound = false;
    for (size_t i = 0; i < actions.size(); ++i) {
        ActionValue& value = values_[i];
        // The up flag has to be tested too: in the frame after a release value and held are
        // already at rest, and skipping then would leave up set. Down needs no test because it
        // implies held.
        if (strongest[i] == 0 && value.value == 0 && !value.held && !value.up)
            continue;
        // The separate flag marks the cache as empty, since 0 could itself be a behaviour's id.
        if (!behaviorFound || actions[i].behaviorId != behaviorId) {
            behaviorId = actions[i].behaviorId;
            behavior = GetInputBehavior(behaviorId);
            behaviorFound = true;
        }
        // An action whose behaviour is missing uses 0.5. The comparison below is strict and
        // ignores the sign: 0.5 is not held, while -0.6 is.
        const float deadZone = behavior ? behavior->buttonDeadZone : 0.5F;
        // Read before held is overwritten, as both edges depend on it. For a key pressed for two
        // frames, inputs 1, 1, 0, 0 give down and held, then held, then up, then rest.
        const bool wasHeld = value.held;
        value.value = strongest[i];
        value.held = std::abs(strongest[i]) > deadZone;
        value.down = value.held && !wasHeld;
        value.up = !value.held && wasHeld;
        // A release counts as not resting although its value is 0, which forces one more full pass
        // next frame to clear the up flag.
        if (value.value != 0 || value.held || value.up)
            valuesResting_ = false;
        anyHeld_ = anyHeld_ || value.held;
        anyDown_ = anyDown_ || value.down;
        anyUp_ = anyUp_ || value.up;
    }
}

// Starts over with new players, so the old ones are destroyed together with their map edits.
// Handlers added for source updates and device changes stay, as does the last active type.
void InputMapping::Configure(InputConfiguration configuration) {
    InputState& state = State();
    state.actionIndexById.Clear();
    state.actionIndexByName.clear();
    for (size_t i = 0; i < configuration.actions.size(); ++i) {
        state.actionIndexById.Add(configuration.actions[i].id, i);
        // If two actions share a name, the name leads to the first of them; the later one can
        // still be found by its id.
        state.actionIndexByName.emplace(configuration.actions[i].name, i);
    }
    state.players.clear();
    // Players are held by pointer, so the reference returned here stays good while the list grows.
    const auto makePlayer = [&](int id, std::string name, bool isSystem) -> InputPlayer& {
        auto player = std::make_unique<InputPlayer>();
        player->id_ = id;
        player->name_ = std::move(name);
        player->isSystem_ = isSystem;
        player->behaviors_ = configuration.behaviors;
        return *state.players.emplace_back(std::move(player));
    };
    // The system player comes first and gets the behaviours, but no custom controllers or maps.
    makePlayer(systemPlayerId, "SYSTEM", true);
    for (InputPlayerSetup& setup : configuration.players) {
        InputPlayer& player = makePlayer(setup.id, setup.name, false);
        player.customControllers_ = setup.customControllers;
        // Keyboard and mouse maps get the fixed controller ids that GetSaveData looks for,
        // whatever the setup says. A custom map keeps its id, which must match one of the player's
        // custom controllers for its elements to give a value.
        for (ControllerMap& map : setup.defaultMaps) {
            if (map.controllerType == ControllerType::Keyboard)
                map.controllerId = keyboardId;
            else if (map.controllerType == ControllerType::Mouse)
                map.controllerId = mouseId;
            // The first copy is kept for LoadDefaultMaps, the second goes into use. If two
            // defaults agree in type, controller, category and layout, the later one is the one in
            // use.
            player.defaultMaps_.push_back(map);
            player.AddMap(map.controllerType, map.controllerId, map);
        }
    }
    // Moved only now because the loops above still read the configuration. The indices stored in
    // the lookups stay right, as the order of the actions does not change.
    state.configuration = std::move(configuration);
    state.configured = true;
}

bool InputMapping::IsReady() {
    return State().configured;
}

// The pointers are borrowed from the input state and become invalid at the next Configure.
std::vector<InputPlayer*> InputMapping::GetPlayers(bool includeSystemPlayer) {
    std::vector<InputPlayer*> players;
    for (const auto& player : State().players) {
        if (includeSystemPlayer || !player->isSystem())
            players.push_back(player.get());
    }
    return players;
}

InputPlayer* InputMapping::GetPlayer(int playerId) {
    for (const auto& player : State().players) {
        if (player->id() == playerId)
            return player.get();
    }
    return nullptr;
}

// Goes through the index built by Configure; an unknown id gives null. The pointer leads into the
// stored configuration, so the next Configure ends its use.
const InputAction* InputMapping::GetAction(int actionId) {
    const InputState& state = State();
    const int index = state.actionIndexById.Find(actionId);
    return index < 0 ? nullptr : &state.configuration.actions[static_cast<size_t>(index)];
}

const InputAction* InputMapping::GetAction(std::string_view name) {
    const InputState& state = State();
    auto it = state.actionIndexByName.find(name);
    return it == state.actionIndexByName.end() ? nullptr : &state.configuration.actions[it->second];
}

std::vector<const InputAction*> InputMapping::GetActionsInCategory(int categoryId) {
    std::vector<const InputAction*> found;
    if (!IsReady())
        return found;
    for (const InputAction& action : State().configuration.actions) {
        if (action.categoryId == categoryId)
            found.push_back(&action);
    }
    return found;
}

const std::vector<InputMapCategory>& InputMapping::mapCategories() {
    return State().configuration.mapCategories;
}

// Null when no category has the id, which is also the case before anything is configured with
// categories.
const InputMapCategory* InputMapping::GetMapCategory(int categoryId) {
    for (const InputMapCategory& category : mapCategories()) {
        if (category.id == categoryId)
            return &category;
    }
    return nullptr;
}

std::vector<const InputLayout*> InputMapping::GetLayouts(ControllerType type) {
    std::vector<const InputLayout*> found;
    if (!IsReady())
        return found;
    for (const InputLayout& layout : State().configuration.layouts) {
        if (layout.controllerType == type)
            found.push_back(&layout);
    }
    return found;
}

// A handler may be added before Configure, but BeginFrame starts calling it only once a
// configuration is in place. This is the point to feed custom controllers, because the players
// evaluate right afterwards.
Connection InputMapping::AddInputSourceUpdate(std::function<void()> handler) {
    return State().sourceUpdates.Add(std::move(handler));
}

std::optional<ControllerType> InputMapping::LastActiveControllerType() {
    return State().lastActive;
}

// Handlers run late in BeginFrame, after the players have evaluated, so action values they read
// belong to the new frame. They are called when the type changes, not for continued use of the
// same device.
Connection InputMapping::AddLastActiveControllerChanged(std::function<void(ControllerType)> handler) {
    return State().lastActiveChanged.Add(std::move(handler));
}

std::string InputMapping::HardwareIdentifier(ControllerType type) {
    return EnumName(type);
}

// The custom type is the one exception to joining the enum name and "Map".
std::string InputMapping::MapTypeName(ControllerType type) {
    return type == ControllerType::Custom ? "CustomControllerMap" : EnumName(type) + "Map";
}

}  // namespace engine
