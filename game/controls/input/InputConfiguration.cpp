/*
 * Builds the title's whole input configuration as plain data and hands it to the input mapping.
 * The action list comes first, because the map builders turn action names into ids through it; the
 * touch controller comes before the touch maps, which look its axes and buttons up by name. Each
 * vehicle category gets a keyboard, a mouse and a touch map, all made disabled, and
 * Input::UpdateMapsStatus later switches on the category of the running title. The names are the
 * joints between these parts, so a renamed action or element has to change wherever it is spelled
 * out.
 */
#include "game/controls/input/InputConfiguration.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/input/InputMapping.h"

namespace {

using engine::ActionElementMap;
using engine::AxisContribution;
using engine::ControllerElementType;
using engine::ControllerMap;
using engine::ControllerType;
using engine::InputAction;
using engine::InputActionType;
using engine::KeyCode;

// Short names for the two poles of an axis, to keep the key tables readable. Bindings of button
// actions use the positive one.
constexpr AxisContribution positive = AxisContribution::Positive;
constexpr AxisContribution negative = AxisContribution::Negative;

// The ids run from 1 to 31 without a repeat, and 0 is left free because ActionId returns it for an
// unknown name. Game code asks for these actions by the same names, through Halvo::Input.
std::vector<InputAction> Actions() {
    const auto button = [](int id, std::string name) {
        InputAction action;
        action.id = id;
        action.name = name;
        // The name is moved only here, after it was copied into action.name; the other way round
        // would copy a moved-from string. The type is left at InputAction's default, while the
        // axis helper below sets its own.
        action.descriptiveName = std::move(name);
        return action;
    };
    // The two extra names describe the poles, so they have to agree with the key tables: "Turret
    // Rotation" has "Turn Turret Right" as its positive side, and the keyboard maps put E there
    // and Q on the negative one.
    const auto axis = [](int id, std::string name, std::string positiveName, std::string negativeName) {
        InputAction action;
        action.id = id;
        action.name = name;
        action.type = InputActionType::Axis;
        action.descriptiveName = std::move(name);
        action.positiveDescriptiveName = std::move(positiveName);
        action.negativeDescriptiveName = std::move(negativeName);
        return action;
    };
    return {
        button(1, "Fire Primary"),
        button(2, "Aim Fire Primary"),
        button(3, "Double Tap"),
        button(4, "Center Turret"),
        axis(5, "Turret Rotation", "Turn Turret Right", "Turn Turret Left"),
        axis(6, "Turret Rotation Y", "Turn Turret Up", "Turn Turret Down"),
        axis(7, "Turn Left/Right", "Turn Right", "Turn Left"),
        axis(8, "Move Forward/Backward", "Move Forward", "Move Backward"),
        axis(9, "Strafe Left/Right", "Strafe Right", "Strafe Left"),
        axis(10, "Turn Up/Down", "Turn Up", "Turn Down"),
        axis(11, "Accelerator", "Accelerate", "Decelerate"),
        button(12, "Upshift"),
        button(13, "Downshift"),
        button(14, "Steering Left"),
        button(15, "Steering Right"),
        button(16, "Use Consumable 1"),
        button(17, "Use Consumable 2"),
        button(18, "Use Consumable 3"),
        button(19, "Use Super Weapon"),
        button(20, "Launch Flare"),
        button(21, "Launch Rocket"),
        button(22, "Turn Around"),
        axis(23, "Stabilization", "Stabilization", "Stabilization"),
        button(24, "Consumable Attack"),
        button(25, "Aim Consumable Attack"),
        axis(26, "Consumable Axis X", "Consumable Right", "Consumable Left"),
        axis(27, "Consumable Axis Y", "Consumable Up", "Consumable Down"),
        button(28, "Zoom"),
        button(29, "Back"),
        button(30, "Hasten Respawn"),
        button(31, "Single Tap"),
    };
}

// Axes first, then buttons; a fire button drives the button at the index of its shell type, so the shell
// types' names come first and in their order.
engine::CustomController TouchController() {
    engine::CustomController touch;
    touch.id = InputConfiguration::touchControllerId;
    // Input::TouchController finds the controller by this exact tag.
    touch.tag = "touchController";
    touch.name = "Touch Controller";
    // The place in the list is the axis index that TouchMap stores: "Screen Axis X" is 0,
    // "Horizontal" 2 and "Consumable Axis Y" 5.
    for (const char* name : {"Screen Axis X", "Screen Axis Y", "Horizontal", "Vertical", "Consumable Axis X",
                             "Consumable Axis Y"})
        touch.axes.push_back({name});
    // Here too the place is the index: "Usual" is 0, "Missile_SACLOS" 2, "Flare" 3 and "Double
    // Tap" 11. The maps find a button by name and follow a reordering, but the fire buttons go by
    // number, so a new button that is no shell type belongs after the shell names.
    for (const char* name : {"Usual",
                             "Missile_Med",
                             "Missile_SACLOS",
                             "Flare",
                             "Landmine",
                             "Missile_ATGW",
                             "Grenade_AGS",
                             "MachineGun",
                             "Drone",
                             "Aim Usual",
                             "Single Tap",
                             "Double Tap",
                             "Center Turret",
                             "Upshift",
                             "Downshift",
                             "Steering Left",
                             "Steering Right",
                             "Turn Around",
                             "Use Consumable 1",
                             "Use Consumable 2",
                             "Use Consumable 3",
                             "Use Super Weapon",
                             "Consumable Attack",
                             "Aim Consumable Attack"})
        touch.buttons.push_back({name});
    return touch;
}

int ActionId(const std::vector<InputAction>& actions, std::string_view name) {
    for (const InputAction& action : actions) {
        if (action.name == name)
            return action.id;
    }
    // No action has the id 0, so a binding with a misspelt name is still made but names no action,
    // and nothing here reports it.
    return 0;
}

// Makes one binding for each row, in the order of the rows. {"Turret Rotation", negative,
// KeyCode::Q}, for example, becomes action 5, the negative pole and the key Q. The controller type
// stays at ControllerMap's default, whereas the mouse and touch maps set theirs.
ControllerMap KeyboardMap(const std::vector<InputAction>& actions, InputCategory category, bool enabled,
                          std::initializer_list<std::tuple<const char*, AxisContribution, KeyCode>> keys) {
    ControllerMap map;
    map.categoryId = static_cast<int>(category);
    map.enabled = enabled;
    for (const auto& [action, pole, key] : keys)
        map.CreateElementMap(ActionId(actions, action), pole, key);
    return map;
}

// The actions the touch controller's elements of the same names drive, by category.
constexpr std::initializer_list<const char*> SHIP_SAME_NAMED{
    "Double Tap",           "Center Turret",    "Upshift",          "Downshift",
    "Steering Left",        "Steering Right",   "Turn Around",      "Use Consumable 1",
    "Use Consumable 2",     "Use Consumable 3", "Use Super Weapon", "Consumable Attack",
    "Aim Consumable Attack"};
// Ground vehicles run to their sticks: they have no gears, helm, flares or rockets.
constexpr std::initializer_list<const char*> GROUND_SAME_NAMED{
    "Double Tap",       "Center Turret",    "Use Consumable 1",  "Use Consumable 2",
    "Use Consumable 3", "Use Super Weapon", "Consumable Attack", "Aim Consumable Attack"};

// A flying vehicle's consumable buttons; the helicopter fires its missile on a double tap too, when the
// player wants it so.
constexpr std::initializer_list<const char*> FLIGHT_SAME_NAMED{"Use Consumable 1", "Use Consumable 2",
                                                               "Use Consumable 3", "Use Super Weapon"};
// Unlike the planes' list it has no "Use Super Weapon"; the helicopter's keyboard map leaves that
// action out as well.
constexpr std::initializer_list<const char*> HELICOPTER_SAME_NAMED{"Double Tap", "Use Consumable 1",
                                                                   "Use Consumable 2", "Use Consumable 3"};

// Decides which half of TouchMap a category gets. A new flying category has to be added here, or
// it would receive the turret and consumable sticks of the ground vehicles.
bool IsFlying(InputCategory category) {
    return category == InputCategory::Aircraft || category == InputCategory::SpaceShip ||
           category == InputCategory::Helicopter;
}

// A flying vehicle has one stick: it turns and pitches a plane or a space ship, and turns and drives a
// helicopter on. A plane launches its aimed missile, from its missile button too, with its fire action; only
// the plane turns about.
void BindFlyingTouch(const std::function<void(const char*, ControllerElementType, const char*)>& bind,
                     InputCategory category) {
    constexpr ControllerElementType axis = ControllerElementType::Axis;
    constexpr ControllerElementType button = ControllerElementType::Button;
    const bool helicopter = category == InputCategory::Helicopter;
    bind("Turn Left/Right", axis, "Horizontal");
    // The same stick axis feeds a different action by vehicle: action 8 for a helicopter, action
    // 10 for a plane or a space ship. A helicopter's climb and sideways slide therefore have keys
    // but no touch element.
    bind(helicopter ? "Move Forward/Backward" : "Turn Up/Down", axis, "Vertical");
    bind("Fire Primary", button, "Usual");
    bind("Launch Flare", button, "Flare");
    if (helicopter)
        bind("Launch Rocket", button, "Missile_SACLOS");
    else
        bind("Fire Primary", button, "Missile_SACLOS");
    // A space ship gets no such binding; its keyboard map has "Stabilization" on the key that
    // turns a plane about.
    if (category == InputCategory::Aircraft)
        bind("Turn Around", button, "Turn Around");
    // In these lists one string names both the action and the touch button, though their numbers
    // differ: "Use Consumable 1" is action 16 on button 18.
    for (const char* same : helicopter ? HELICOPTER_SAME_NAMED : FLIGHT_SAME_NAMED)
        bind(same, button, same);
}

ControllerMap TouchMap(const std::vector<InputAction>& actions, const engine::CustomController& touch,
                       InputCategory category) {
    ControllerMap map;
    map.categoryId = static_cast<int>(category);
    // Type and id together tie the map to the touch controller, so the element indexes stored
    // below are places in that controller's two lists.
    map.controllerType = ControllerType::Custom;
    map.controllerId = touch.id;
    map.enabled = false;
    // Joins an action to a touch element: "Turret Rotation" with "Screen Axis X" becomes action 5
    // on axis 0. There is no key to give, since type and index identify the element. The type also
    // selects the list to search, so an axis name passed as a button would be looked up among the
    // buttons.
    const auto bind = [&](const char* action, ControllerElementType type, const char* element) {
        ActionElementMap& made = map.CreateElementMap(ActionId(actions, action), positive, KeyCode::None);
        made.elementType = type;
        made.elementIndex =
            type == ControllerElementType::Axis ? touch.GetAxisIndex(element) : touch.GetButtonIndex(element);
    };
    // Flying vehicles are finished here: they have neither a turret stick nor a consumable stick,
    // so none of the bindings below may reach them.
    if (IsFlying(category)) {
        BindFlyingTouch(bind, category);
        return map;
    }
    constexpr ControllerElementType axis = ControllerElementType::Axis;
    constexpr ControllerElementType button = ControllerElementType::Button;
    bind("Turret Rotation", axis, "Screen Axis X");
    bind("Turret Rotation Y", axis, "Screen Axis Y");
    bind("Turn Left/Right", axis, "Horizontal");
    bind("Move Forward/Backward", axis, "Vertical");
    bind("Consumable Axis X", axis, "Consumable Axis X");
    bind("Consumable Axis Y", axis, "Consumable Axis Y");
    bind("Fire Primary", button, "Usual");
    // Everything that isn't a ship counts as a ground vehicle from here on: the two tank
    // categories and the animal title. Only the ship adds flares, rockets, gears and the helm.
    const bool naval = category == InputCategory::Ship;
    if (naval) {
        bind("Launch Flare", button, "Flare");
        bind("Launch Rocket", button, "Missile_SACLOS");
    }
    // Bound by hand because action and button are named differently here, so the lists of
    // same-named pairs can't hold it.
    bind("Aim Fire Primary", button, "Aim Usual");
    bind("Single Tap", button, "Single Tap");
    for (const char* same : naval ? SHIP_SAME_NAMED : GROUND_SAME_NAMED)
        bind(same, button, same);
    return map;
}

// Mouse buttons by index: the first fires; a tank's second zooms.
ControllerMap MouseMap(const std::vector<InputAction>& actions, InputCategory category,
                       std::initializer_list<const char*> buttons = {"Fire Primary"}) {
    ControllerMap mouse;
    mouse.categoryId = static_cast<int>(category);
    mouse.controllerType = ControllerType::Mouse;
    mouse.enabled = false;
    // The place in the list becomes the mouse button's index: {"Fire Primary", "Zoom"} gives 0 to
    // firing and 1 to zooming, while the default list binds button 0 alone.
    int index = 0;
    for (const char* action : buttons) {
        ActionElementMap& click = mouse.CreateElementMap(ActionId(actions, action), positive, KeyCode::None);
        click.elementIndex = index++;
    }
    return mouse;
}

// A tank's keys, the first of each action its general key and the second its alternative: the arrows or
// W A S D drive, Q E or Z X turn the turret, as the tank tutorial's lessons show them.
ControllerMap TankKeyboardMap(const std::vector<InputAction>& actions, InputCategory category) {
    // The order of the rows carries meaning, so a further key for an action belongs after the two
    // it has. "Turret Rotation Y" has no key here, though the tanks' touch map does bind it to the
    // stick.
    return KeyboardMap(actions, category, false,
                       {{"Move Forward/Backward", positive, KeyCode::UpArrow},
                        {"Move Forward/Backward", positive, KeyCode::W},
                        {"Move Forward/Backward", negative, KeyCode::DownArrow},
                        {"Move Forward/Backward", negative, KeyCode::S},
                        {"Turn Left/Right", positive, KeyCode::RightArrow},
                        {"Turn Left/Right", positive, KeyCode::D},
                        {"Turn Left/Right", negative, KeyCode::LeftArrow},
                        {"Turn Left/Right", negative, KeyCode::A},
                        {"Turret Rotation", positive, KeyCode::E},
                        {"Turret Rotation", positive, KeyCode::X},
                        {"Turret Rotation", negative, KeyCode::Q},
                        {"Turret Rotation", negative, KeyCode::Z},
                        {"Fire Primary", positive, KeyCode::Space},
                        {"Use Consumable 1", positive, KeyCode::Alpha1},
                        {"Use Consumable 2", positive, KeyCode::Alpha2},
                        {"Use Consumable 3", positive, KeyCode::Alpha3},
                        {"Use Super Weapon", positive, KeyCode::Alpha4},
                        {"Center Turret", positive, KeyCode::C},
                        {"Zoom", positive, KeyCode::LeftShift}});
}

// A plane's and a space ship's keys: the arrows steer and pitch (A and D steer too), W and S open and close
// the throttle, as the flight tutorials' key pictures show them; R turns the plane about and levels the
// ship's wings.
ControllerMap FlightKeyboardMap(const std::vector<InputAction>& actions, InputCategory category) {
    ControllerMap map = KeyboardMap(actions, category, false,
                                    {{"Turn Left/Right", positive, KeyCode::RightArrow},
                                     {"Turn Left/Right", positive, KeyCode::D},
                                     {"Turn Left/Right", negative, KeyCode::LeftArrow},
                                     {"Turn Left/Right", negative, KeyCode::A},
                                     {"Turn Up/Down", positive, KeyCode::UpArrow},
                                     {"Turn Up/Down", negative, KeyCode::DownArrow},
                                     {"Accelerator", positive, KeyCode::W},
                                     {"Accelerator", negative, KeyCode::S},
                                     {"Fire Primary", positive, KeyCode::Space},
                                     {"Use Consumable 1", positive, KeyCode::Alpha1},
                                     {"Use Consumable 2", positive, KeyCode::Alpha2},
                                     {"Use Consumable 3", positive, KeyCode::Alpha3},
                                     {"Use Super Weapon", positive, KeyCode::Alpha4}});
    // R is added after the shared table because its action depends on the category. "Turn Around"
    // is a button; "Stabilization" is an axis, which the key pushes to its positive side. All
    // other keys are the same for both vehicles.
    map.CreateElementMap(
        ActionId(actions, category == InputCategory::Aircraft ? "Turn Around" : "Stabilization"), positive,
        KeyCode::R);
    return map;
}

// A helicopter's keys: W A S D or the arrows fly it on and turn it, as its tutorial's key pictures show
// them; Q and E slide it sideways, R and F lift and lower it, and G drops flares (three quick presses
// unless a missile homes on it).
ControllerMap HelicopterKeyboardMap(const std::vector<InputAction>& actions) {
    // Lifting shares "Turn Up/Down" with a plane's pitch, and flying on uses the tanks' "Move
    // Forward/Backward", so code that reads these two has to know the vehicle. "Launch Rocket"
    // gets no key and comes from the touch controller alone.
    return KeyboardMap(actions, InputCategory::Helicopter, false,
                       {{"Move Forward/Backward", positive, KeyCode::W},
                        {"Move Forward/Backward", positive, KeyCode::UpArrow},
                        {"Move Forward/Backward", negative, KeyCode::S},
                        {"Move Forward/Backward", negative, KeyCode::DownArrow},
                        {"Turn Left/Right", positive, KeyCode::D},
                        {"Turn Left/Right", positive, KeyCode::RightArrow},
                        {"Turn Left/Right", negative, KeyCode::A},
                        {"Turn Left/Right", negative, KeyCode::LeftArrow},
                        {"Strafe Left/Right", positive, KeyCode::E},
                        {"Strafe Left/Right", negative, KeyCode::Q},
                        {"Turn Up/Down", positive, KeyCode::R},
                        {"Turn Up/Down", negative, KeyCode::F},
                        {"Fire Primary", positive, KeyCode::Space},
                        {"Launch Flare", positive, KeyCode::G},
                        {"Use Consumable 1", positive, KeyCode::Alpha1},
                        {"Use Consumable 2", positive, KeyCode::Alpha2},
                        {"Use Consumable 3", positive, KeyCode::Alpha3}});
}

}  // namespace

engine::InputConfiguration InputConfiguration::Title() {
    engine::InputConfiguration configuration;
    configuration.actions = Actions();
    // A reference into the configuration itself; the list is complete by now and isn't changed
    // again, so it stays valid for all the maps built below.
    const std::vector<InputAction>& actions = configuration.actions;
    engine::InputBehavior behavior;
    behavior.name = "Default";
    configuration.behaviors = {behavior};
    // A category's id is its enum value and its name comes from the enum's name table. Input finds
    // the category by that name, so the table has to hold the exact strings that
    // Input::MapCategoryOf returns, such as "Space Ship" with its blank.
    for (const auto& entry : EnumNameTable(InputCategory{}))
        configuration.mapCategories.push_back({static_cast<int>(entry.value), std::string(entry.name), true});
    // One layout for each controller type, all with the id 0. The map builders set no layout of
    // their own, so another id here would have to be set there too.
    configuration.layouts = {{0, "Default", ControllerType::Keyboard},
                             {0, "Default", ControllerType::Mouse},
                             {0, "Default", ControllerType::Joystick},
                             {0, "Default", ControllerType::Custom}};

    engine::InputPlayerSetup player;
    player.name = "Player0";
    // Has to be in place before the first touch map is built, and to stay the first custom
    // controller: each TouchMap call below takes it with front().
    player.customControllers.push_back(TouchController());
    // Made enabled, unlike the vehicles' keyboard maps, because UpdateMapsStatus switches on only
    // the title's own category: back and the quicker respawn work without its help.
    player.defaultMaps.push_back(
        KeyboardMap(actions, InputCategory::Default, true,
                    {{"Back", positive, KeyCode::Escape}, {"Hasten Respawn", positive, KeyCode::H}}));
    ControllerMap gamepad;
    gamepad.categoryId = static_cast<int>(InputCategory::Default);
    gamepad.controllerType = ControllerType::Joystick;
    ActionElementMap& gamepadBack =
        gamepad.CreateElementMap(ActionId(actions, "Back"), positive, KeyCode::None);
    // Written before the map is added below: push_back copies the map, so a later change through
    // this reference would not reach the player's copy.
    gamepadBack.elementIndex = 1;
    player.defaultMaps.push_back(gamepad);
    // On the keyboard a ship is driven by button actions, with W and S for the gears and A and D
    // for the helm, and not by the move and turn axes of the tanks. Its touch map offers both
    // ways. The guns also have a vertical axis, on R and F.
    player.defaultMaps.push_back(KeyboardMap(actions, InputCategory::Ship, false,
                                             {{"Fire Primary", positive, KeyCode::Space},
                                              {"Turret Rotation", positive, KeyCode::E},
                                              {"Turret Rotation", negative, KeyCode::Q},
                                              {"Turret Rotation Y", positive, KeyCode::R},
                                              {"Turret Rotation Y", negative, KeyCode::F},
                                              {"Upshift", positive, KeyCode::W},
                                              {"Downshift", positive, KeyCode::S},
                                              {"Steering Left", positive, KeyCode::A},
                                              {"Steering Right", positive, KeyCode::D},
                                              {"Use Consumable 1", positive, KeyCode::Alpha1},
                                              {"Use Consumable 2", positive, KeyCode::Alpha2},
                                              {"Use Consumable 3", positive, KeyCode::Alpha3},
                                              {"Use Super Weapon", positive, KeyCode::Alpha4},
                                              {"Center Turret", positive, KeyCode::C},
                                              {"Zoom", positive, KeyCode::Z}}));
    // Input::UpdateMapsStatus looks this map up by category and switches it off again after
    // enabling the rest. The animal title's mouse map below is treated in the same way.
    player.defaultMaps.push_back(MouseMap(actions, InputCategory::Ship));
    player.defaultMaps.push_back(TouchMap(actions, player.customControllers.front(), InputCategory::Ship));
    // The animal title: one stick moves (W A S D), the other aims (I J K L) its head and its aimed
    // consumable.
    player.defaultMaps.push_back(KeyboardMap(actions, InputCategory::TankTopDown, false,
                                             {{"Move Forward/Backward", positive, KeyCode::W},
                                              {"Move Forward/Backward", negative, KeyCode::S},
                                              {"Turn Left/Right", positive, KeyCode::D},
                                              {"Turn Left/Right", negative, KeyCode::A},
                                              {"Turret Rotation", positive, KeyCode::L},
                                              {"Turret Rotation", negative, KeyCode::J},
                                              {"Turret Rotation Y", positive, KeyCode::I},
                                              {"Turret Rotation Y", negative, KeyCode::K},
                                              {"Consumable Axis X", positive, KeyCode::L},
                                              {"Consumable Axis X", negative, KeyCode::J},
                                              {"Consumable Axis Y", positive, KeyCode::I},
                                              {"Consumable Axis Y", negative, KeyCode::K},
                                              {"Fire Primary", positive, KeyCode::Space},
                                              {"Aim Consumable Attack", positive, KeyCode::E},
                                              {"Consumable Attack", positive, KeyCode::Q},
                                              {"Use Consumable 1", positive, KeyCode::Alpha1},
                                              {"Use Consumable 2", positive, KeyCode::Alpha2},
                                              {"Use Consumable 3", positive, KeyCode::Alpha3},
                                              {"Use Super Weapon", positive, KeyCode::Alpha4}}));
    player.defaultMaps.push_back(MouseMap(actions, InputCategory::TankTopDown));
    // On the touch controller aiming the head and aiming the consumable are separate axes, whereas
    // on the keyboard I J K L move both at once.
    player.defaultMaps.push_back(
        TouchMap(actions, player.customControllers.front(), InputCategory::TankTopDown));
    // The tank titles and the car, and the armoured car that takes the tank's keys.
    for (const InputCategory tank : {InputCategory::Tank, InputCategory::GrimHammer}) {
        // Both categories get the same bindings, but each needs maps of its own, since a title
        // switches on just one category.
        player.defaultMaps.push_back(TankKeyboardMap(actions, tank));
        // These mouse maps stay on when their category is enabled, so in the tank titles a click
        // does fire.
        player.defaultMaps.push_back(MouseMap(actions, tank, {"Fire Primary", "Zoom"}));
        player.defaultMaps.push_back(TouchMap(actions, player.customControllers.front(), tank));
    }
    // The flying titles: planes, space ships and helicopters.
    for (const InputCategory flight : {InputCategory::Aircraft, InputCategory::SpaceShip}) {
        // Planes and space ships share the builders, which tell them apart by category; the
        // helicopter follows separately because its keys differ.
        player.defaultMaps.push_back(FlightKeyboardMap(actions, flight));
        player.defaultMaps.push_back(MouseMap(actions, flight));
        player.defaultMaps.push_back(TouchMap(actions, player.customControllers.front(), flight));
    }
    player.defaultMaps.push_back(HelicopterKeyboardMap(actions));
    player.defaultMaps.push_back(MouseMap(actions, InputCategory::Helicopter));
    player.defaultMaps.push_back(
        TouchMap(actions, player.customControllers.front(), InputCategory::Helicopter));
    // Moved only now, after the last touch map has read the controller out of player.
    configuration.players.push_back(std::move(player));
    return configuration;
}

void InputConfiguration::Install() {
    // Input::InputPlayer calls this only while the mapping isn't ready, so a configuration that is
    // already in place is kept.
    engine::InputMapping::Configure(Title());
}
