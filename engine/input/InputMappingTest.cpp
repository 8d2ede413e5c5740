/*
 * Drives the input mapping the way a game would: a test sets keys, mouse or custom elements, calls
 * Tick, then reads the action values from the player. The order matters, because a value set after
 * a Tick shows in the actions only after the next one. Tests on the shared fixture start from one
 * small configuration built by the helpers below, while the test of unusual ids configures its own
 * engine and the XML test works on plain maps and behaviours without one. Map and binding pointers
 * taken from a player point into its own storage, so they are used for changing live bindings and
 * are fetched again after maps are reloaded.
 */
#include "engine/input/InputMapping.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

constexpr int fireId = 1;
constexpr int turnId = 2;
constexpr int backId = 3;
// The XML test searches the written text for categoryId="6", so a change of this number has to be
// made there too.
constexpr int shipCategory = 6;

// Leaves the controller type, layout 0 and the enabled flag at their defaults, so the result is an
// enabled keyboard map. Bindings are appended in the order given, which tests rely on when they
// look at the front element.
ControllerMap KeyboardMap(int category, std::vector<std::tuple<int, AxisContribution, KeyCode>> keys) {
    ControllerMap map;
    map.categoryId = category;
    for (const auto& [action, pole, key] : keys)
        map.CreateElementMap(action, pole, key);
    return map;
}

// The behaviour id stays 0, so each configuration here also lists a behaviour with id 0.
InputAction Action(int id, std::string name, InputActionType type) {
    InputAction action;
    action.id = id;
    action.name = std::move(name);
    action.type = type;
    return action;
}

InputBehavior Behavior(int id, std::string name, float deadZone = 0.5F) {
    InputBehavior behavior;
    behavior.id = id;
    behavior.name = std::move(name);
    behavior.buttonDeadZone = deadZone;
    return behavior;
}

// A player with a keyboard and a touch controller; the "Ship" maps start disabled.
InputConfiguration Configuration() {
    InputConfiguration configuration;
    configuration.actions = {Action(fireId, "Fire", InputActionType::Button),
                             Action(turnId, "Turn", InputActionType::Axis),
                             Action(backId, "Back", InputActionType::Button)};
    configuration.behaviors = {Behavior(0, "Default")};
    // Only "Touch" is not user-assignable. That flag is what lets its map outlive ClearMaps and
    // keeps it out of the save data in the reload test.
    configuration.mapCategories = {{0, "Default", true}, {shipCategory, "Ship", true}, {9, "Touch", false}};
    configuration.layouts = {{0, "Default", ControllerType::Keyboard}};
    InputPlayerSetup player;
    // The setup's id is left at 0, the id the fixture passes to GetPlayer.
    player.name = "Player0";
    player.defaultMaps.push_back(KeyboardMap(0, {{backId, AxisContribution::Positive, KeyCode::Escape}}));
    ControllerMap ship = KeyboardMap(shipCategory, {{fireId, AxisContribution::Positive, KeyCode::Space},
                                                    {turnId, AxisContribution::Negative, KeyCode::A},
                                                    {turnId, AxisContribution::Positive, KeyCode::D}});
    // Switched off before it is copied into the defaults, so Space, A and D do nothing until a
    // test enables the category.
    ship.enabled = false;
    player.defaultMaps.push_back(ship);
    // Fields in order: id, tag, name, axes, buttons. Element values start at 0, so the controller
    // is at rest until a test writes to it.
    CustomController touch{7, "touchController", "Touch", {{"Screen Axis X"}}, {{"Usual"}, {"Double Tap"}}};
    player.customControllers.push_back(touch);
    ControllerMap touchMap;
    touchMap.categoryId = 9;
    touchMap.controllerType = ControllerType::Custom;
    // Has to equal the id of the custom controller above, since custom maps go to the controller
    // they name.
    touchMap.controllerId = 7;
    // Each entry lists id, action, pole, key, element type and index. Axis 0 is "Screen Axis X"
    // and feeds Turn; button 0 is "Usual" and feeds Fire. "Double Tap" has no binding.
    touchMap.elementMaps = {
        {1, turnId, AxisContribution::Positive, KeyCode::None, ControllerElementType::Axis, 0},
        {2, fireId, AxisContribution::Positive, KeyCode::None, ControllerElementType::Button, 0}};
    player.defaultMaps.push_back(touchMap);
    configuration.players.push_back(player);
    return configuration;
}

class InputMappingTest : public ::testing::Test {
protected:
    InputMappingTest() {
        InputMapping::Configure(Configuration());
        player = InputMapping::GetPlayer(0);
    }
    // Members are built before the constructor body runs, so the engine already exists when
    // Configure is called. Moving Configure into a member initialiser ahead of this one would
    // break that.
    testing::TestEngine engine;
    InputPlayer* player = nullptr;
};

TEST_F(InputMappingTest, AnActionIsPressedHeldAndReleasedFrameByFrameThroughEnabledMapsOnly) {
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(InputMapping::GetPlayers(true).front()->id(), InputMapping::systemPlayerId);
    Keyboard::Press(KeyCode::Space);
    engine.Tick();
    EXPECT_FALSE(player->GetButton("Fire")) << "the Ship maps are off";
    player->SetMapsEnabled(true, shipCategory);
    EXPECT_FALSE(player->GetButton("Fire")) << "values change at the frame boundary only";
    engine.Tick();
    // Space went down a frame earlier, while the map was off. Down is still reported now because
    // it follows the action's change from not held to held, not the key's.
    EXPECT_TRUE(player->GetButtonDown("Fire"));
    EXPECT_TRUE(player->GetButtonDown("Fire")) << "every reader of a frame has the same answer";
    EXPECT_TRUE(player->GetButton("Fire"));
    engine.Tick();
    EXPECT_FALSE(player->GetButtonDown("Fire"));
    EXPECT_TRUE(player->GetButton("Fire"));
    // Both changes fall between two ticks, so a single frame must report the release of Fire and
    // the new value of Turn.
    Keyboard::Release(KeyCode::Space);
    Keyboard::Press(KeyCode::A);
    engine.Tick();
    EXPECT_TRUE(player->GetButtonUp("Fire"));
    EXPECT_FALSE(player->GetButton("Fire"));
    EXPECT_FLOAT_EQ(player->GetAxis("Turn"), -1.0F);
    Keyboard::Press(KeyCode::D);
    engine.Tick();
    // With both poles held, either may win, so only the size is checked. What is ruled out is the
    // two cancelling to 0.
    EXPECT_FLOAT_EQ(std::abs(player->GetAxis("Turn")), 1.0F);
    Keyboard::Release(KeyCode::A);
    Keyboard::Release(KeyCode::D);
    engine.Tick();
    EXPECT_FLOAT_EQ(player->GetAxis("Turn"), 0.0F) << "with every key up, no keyboard action holds";
    EXPECT_FALSE(player->GetButton("Fire"));
    EXPECT_FALSE(player->GetButton("No Such Action"));
    EXPECT_FLOAT_EQ(player->GetAxis("No Such Action"), 0.0F);
}

// A read answers for its own action alone, whatever the others do that frame.
TEST_F(InputMappingTest, EachActionReadsItsOwnPressHoldAndReleaseWhileOthersChange) {
    // One row per tick. The keys are the full set held in that frame, not the changes from the row
    // before.
    struct Frame {
        std::vector<KeyCode> keys;
        std::array<bool, 3> fire;  // held, down, up
        std::array<bool, 3> back;
        float turn;
    };
    const std::vector<Frame> frames = {
        {{KeyCode::Space}, {true, true, false}, {false, false, false}, 0.0F},
        {{KeyCode::Space, KeyCode::Escape}, {true, false, false}, {true, true, false}, 0.0F},
        {{KeyCode::Escape}, {false, false, true}, {true, false, false}, 0.0F},
        {{KeyCode::Escape, KeyCode::D}, {false, false, false}, {true, false, false}, 1.0F},
        {{}, {false, false, false}, {false, false, true}, 0.0F},
        {{}, {false, false, false}, {false, false, false}, 0.0F},
        {{KeyCode::A}, {false, false, false}, {false, false, false}, -1.0F},
    };
    player->SetMapsEnabled(true, shipCategory);
    std::vector<KeyCode> down;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        // Keys that stay held are released and pressed again before the tick. The mapping reads
        // key state only at the frame start, so this must not count as a new press: Space is in
        // rows 0 and 1, and row 1 expects Fire held with neither down nor up.
        for (KeyCode key : down)
            Keyboard::Release(key);
        for (KeyCode key : frame.keys)
            Keyboard::Press(key);
        down = frame.keys;
        engine.Tick();
        for (const auto& [name, expected] : {std::pair{"Fire", frame.fire}, std::pair{"Back", frame.back}}) {
            EXPECT_EQ(player->GetButton(name), expected[0]) << name << " held, frame " << i;
            EXPECT_EQ(player->GetButtonDown(name), expected[1]) << name << " down, frame " << i;
            EXPECT_EQ(player->GetButtonUp(name), expected[2]) << name << " up, frame " << i;
        }
        EXPECT_FLOAT_EQ(player->GetAxis("Turn"), frame.turn) << "frame " << i;
        // Asked in every frame, including those where another action is held, just pressed or just
        // let go, so a yes that belongs to some other action would show up here.
        EXPECT_FALSE(player->GetButton("No Such Action") || player->GetButtonDown("No Such Action") ||
                     player->GetButtonUp("No Such Action"))
            << "frame " << i;
        EXPECT_FLOAT_EQ(player->GetAxis("No Such Action"), 0.0F) << "frame " << i;
    }
    for (KeyCode key : down)
        Keyboard::Release(key);
}

// Ids are looked up through a table of small numbers; a large or negative id is an action all the same.
TEST(InputMappingIdsTest, ActionsOfAnyIdAreFoundAndBoundAndAnUnknownIdIsNone) {
    testing::TestEngine engine;
    InputConfiguration configuration;
    // One negative id, one large id, and 4095 with its neighbour 4096 tested as unknown below.
    configuration.actions = {Action(-5, "Low", InputActionType::Button),
                             Action(100000, "High", InputActionType::Button),
                             Action(4095, "Edge", InputActionType::Button)};
    configuration.behaviors = {Behavior(0, "Default")};
    configuration.mapCategories = {{0, "Default", true}};
    configuration.layouts = {{0, "Default", ControllerType::Keyboard}};
    InputPlayerSetup setup;
    setup.name = "Player0";
    // Id 7 names no action. Its key is pressed along with the others to show that such a binding
    // does not disturb them.
    setup.defaultMaps.push_back(KeyboardMap(0, {{-5, AxisContribution::Positive, KeyCode::Q},
                                                {100000, AxisContribution::Positive, KeyCode::W},
                                                {4095, AxisContribution::Positive, KeyCode::E},
                                                {7, AxisContribution::Positive, KeyCode::R}}));
    configuration.players.push_back(setup);
    InputMapping::Configure(configuration);
    for (const auto& [id, name] :
         std::vector<std::pair<int, std::string>>{{-5, "Low"}, {100000, "High"}, {4095, "Edge"}}) {
        const InputAction* action = InputMapping::GetAction(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->name, name);
    }
    // 4096 and 99999 sit right beside ids that exist, and -1 is negative without being -5, so a
    // lookup that rounds, clamps or wraps an id would be caught.
    for (int unknown : {7, 4096, -1, 99999})
        EXPECT_EQ(InputMapping::GetAction(unknown), nullptr) << unknown;
    InputPlayer* player = InputMapping::GetPlayer(0);
    ASSERT_NE(player, nullptr);
    for (KeyCode key : {KeyCode::Q, KeyCode::W, KeyCode::E, KeyCode::R})
        Keyboard::Press(key);
    engine.Tick();
    engine.Tick();
    EXPECT_TRUE(player->GetButton("Low"));
    EXPECT_TRUE(player->GetButton("High"));
    EXPECT_TRUE(player->GetButton("Edge"));
    for (KeyCode key : {KeyCode::Q, KeyCode::W, KeyCode::E, KeyCode::R})
        Keyboard::Release(key);
}

TEST_F(InputMappingTest, MouseButtonsFollowTheAxesInElementIdsAndADisabledBindingGivesNothing) {
    ControllerMap mouse;
    mouse.categoryId = shipCategory;
    mouse.controllerType = ControllerType::Mouse;
    // The reference points into the map's vector, so the wheel must be finished before the next
    // CreateElementMap, which may move the elements. The lines below set their index on the
    // returned reference at once for the same reason.
    ActionElementMap& wheel = mouse.CreateElementMap(turnId, AxisContribution::Positive, KeyCode::None);
    wheel.elementType = ControllerElementType::Axis;
    wheel.elementIndex = 2;
    mouse.CreateElementMap(backId, AxisContribution::Positive, KeyCode::None).elementIndex = 1;
    mouse.CreateElementMap(fireId, AxisContribution::Positive, KeyCode::None).elementIndex = 0;
    mouse.CreateElementMap(backId, AxisContribution::Positive, KeyCode::None).elementIndex = 0;
    ControllerMap& added = player->AddMap(ControllerType::Mouse, InputMapping::mouseId, mouse);
    player->SetMapsEnabled(true, shipCategory);

    // The three axes take numbers 0 to 2, so button index 0 becomes 3 and index 1 becomes 4. The
    // wheel has axis index 2 and keeps 2; number 5 would be button index 2, which nothing binds.
    EXPECT_EQ(added.ElementIdentifierId(added.elementMaps[0]), 2);
    EXPECT_EQ(added.FirstButtonMapWithElementIdentifierId(2), nullptr) << "the wheel is an axis";
    ASSERT_NE(added.FirstButtonMapWithElementIdentifierId(4), nullptr);
    EXPECT_EQ(added.FirstButtonMapWithElementIdentifierId(4)->actionId, backId);
    ActionElementMap* leftClick = added.FirstButtonMapWithElementIdentifierId(3);
    ASSERT_NE(leftClick, nullptr);
    EXPECT_EQ(leftClick->actionId, fireId) << "the first of the left button's two bindings";
    EXPECT_EQ(added.FirstButtonMapWithElementIdentifierId(5), nullptr);

    // This points into the player's own map, not the local `mouse` that was copied in, so the
    // change takes effect at the next tick. No map may be added, cleared or reloaded while the
    // pointer is in use.
    leftClick->enabled = false;
    Input::PressMouseButton(0);
    engine.Tick();
    EXPECT_FALSE(player->GetButton("Fire"));
    EXPECT_TRUE(player->GetButton("Back")) << "the button's other binding still counts";
    leftClick->enabled = true;
    engine.Tick();
    EXPECT_TRUE(player->GetButton("Fire"));
    Input::ReleaseMouseButton(0);
}

TEST_F(InputMappingTest, ACustomElementKeepsItsLastValueAndValuesSetInTheSourceUpdateCountThatFrame) {
    CustomController* touch = player->FindCustomControllerWithTag("touchController");
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(player->FindCustomControllerWithTag("other"), nullptr);
    EXPECT_TRUE(touch->SetAxisValue("Screen Axis X", 3.0F));
    EXPECT_FALSE(touch->SetButtonValue("No Such Element", true));
    engine.Tick();
    EXPECT_FLOAT_EQ(player->GetAxis("Turn"), 1.0F) << "clamped to -1..1";
    engine.Tick(3);
    EXPECT_FLOAT_EQ(player->GetAxis("Turn"), 1.0F) << "kept until written again";

    bool fire = true;
    // Captures `fire` by reference, so changing the variable between ticks changes what the
    // callback writes. The write comes before evaluation, so down and up are seen in the same
    // tick.
    Connection update = InputMapping::AddInputSourceUpdate([&] { touch->SetButtonValue(0, fire); });
    engine.Tick();
    EXPECT_TRUE(player->GetButtonDown("Fire"));
    fire = false;
    engine.Tick();
    EXPECT_TRUE(player->GetButtonUp("Fire"));
    // While connected, the callback would write false ahead of each evaluation and wipe out the
    // true set on the next line.
    update.Disconnect();
    touch->SetButtonValue(0, true);
    engine.Tick();
    EXPECT_TRUE(player->GetButton("Fire"));
}

TEST_F(InputMappingTest, TheLastActiveDeviceIsTheOneTakenUpLastAndEachChangeIsToldOnce) {
    std::vector<ControllerType> told;
    Connection changes =
        InputMapping::AddLastActiveControllerChanged([&](ControllerType type) { told.push_back(type); });
    engine.Tick();
    EXPECT_FALSE(InputMapping::LastActiveControllerType().has_value()) << "nothing used yet";
    Keyboard::Press(KeyCode::A);
    engine.Tick(2);
    EXPECT_EQ(InputMapping::LastActiveControllerType(), ControllerType::Keyboard);
    // A is still held here, so the mouse is only used beside the keyboard and does not take over.
    Input::SetMousePosition({10, 20});
    engine.Tick();
    EXPECT_EQ(InputMapping::LastActiveControllerType(), ControllerType::Keyboard)
        << "the device in use stays the last active one while another is used beside it";
    Keyboard::Release(KeyCode::A);
    // Needs a position other than the last one, because only movement counts as use. With A
    // released before the same tick, the mouse is the only device active and takes over.
    Input::SetMousePosition({11, 20});
    engine.Tick();
    EXPECT_EQ(InputMapping::LastActiveControllerType(), ControllerType::Mouse);
    engine.Tick(2);
    EXPECT_EQ(InputMapping::LastActiveControllerType(), ControllerType::Mouse) << "a still mouse stays last";
    player->FindCustomControllerWithTag("touchController")->SetButtonValue(0, true);
    engine.Tick();
    EXPECT_EQ(InputMapping::LastActiveControllerType(), ControllerType::Custom);
    // Eight ticks ran but only three changes are told: repeated use of one device, and frames with
    // nothing in use, add no entry.
    EXPECT_EQ(told, (std::vector<ControllerType>{ControllerType::Keyboard, ControllerType::Mouse,
                                                 ControllerType::Custom}));
}

TEST_F(InputMappingTest, DefaultsReloadAndAnAddedMapTakesThePlaceOfTheOneOfItsCategoryAndLayout) {
    ControllerMap* ship =
        player->GetFirstMapInCategory(ControllerType::Keyboard, InputMapping::keyboardId, shipCategory);
    ASSERT_NE(ship, nullptr);
    // Empties the live map only. The reload further down brings back both Turn bindings, which
    // shows that the defaults are kept apart from the maps in use.
    ship->elementMaps.clear();
    player->AddMap(ControllerType::Keyboard, InputMapping::keyboardId,
                   KeyboardMap(shipCategory, {{fireId, AxisContribution::Positive, KeyCode::F}}));
    // Still two, Escape's map and the Ship map: the new one has the same category 6 and layout 0,
    // so it replaces instead of adding. `ship` must not be used after this until it is fetched
    // again.
    EXPECT_EQ(player->GetMaps(ControllerType::Keyboard, InputMapping::keyboardId).size(), 2U);
    EXPECT_EQ(player->GetMap(ControllerType::Keyboard, 0, shipCategory, 0)->elementMaps.front().keyCode,
              KeyCode::F);

    // Categories 0 and 6 are both user-assignable, so no keyboard map is left.
    player->ClearMaps(ControllerType::Keyboard, true);
    EXPECT_TRUE(player->GetMaps(ControllerType::Keyboard, 0).empty());
    player->ClearMaps(ControllerType::Custom, true);
    EXPECT_EQ(player->GetMaps(ControllerType::Custom, 7).size(), 1U)
        << "the touch category is not assignable";

    player->LoadDefaultMaps(ControllerType::Keyboard);
    ship = player->GetMap(ControllerType::Keyboard, 0, shipCategory, 0);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->ElementMapsWithAction(turnId).size(), 2U);
    EXPECT_EQ(ship->ElementMapsWithAction(turnId, AxisContribution::Negative).front().keyCode, KeyCode::A);

    // Holds pointers to the player's maps and behaviours rather than copies, so it has to be read
    // before the maps change again.
    const PlayerSaveData save = player->GetSaveData(true);
    // A controller without assignable maps still gets an entry: only the keyboard has any here,
    // yet three are listed.
    ASSERT_EQ(save.controllers.size(), 3U);
    EXPECT_EQ(save.controllers[0].hardwareIdentifier, "Keyboard");
    EXPECT_EQ(save.controllers[0].maps.size(), 2U);
    EXPECT_TRUE(save.controllers[2].maps.empty());
    EXPECT_EQ(save.behaviors.size(), 1U);
}

TEST(InputMappingXmlTest, MapsAndBehavioursComeBackFromTheirTextAndBadTextsAreRefused) {
    ControllerMap map = KeyboardMap(shipCategory, {{fireId, AxisContribution::Positive, KeyCode::Space},
                                                   {turnId, AxisContribution::Negative, KeyCode::Q}});
    map.layoutId = 2;
    const std::optional<ControllerMap> back = ControllerMap::FromXmlString(map.ToXmlString());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->categoryId, shipCategory);
    EXPECT_EQ(back->layoutId, 2);
    EXPECT_EQ(back->controllerType, ControllerType::Keyboard);
    // Compares every field of each binding, including its id and enabled flag, as well as the
    // order.
    EXPECT_EQ(back->elementMaps, map.elementMaps);

    const InputBehavior behavior = Behavior(4, "Soft", 0.25F);
    // Starts with an empty name and a dead zone of 0.5, so both checks below can pass only if the
    // import wrote the values.
    InputBehavior read = Behavior(4, "");
    ASSERT_TRUE(read.ImportXmlString(behavior.ToXmlString()));
    EXPECT_EQ(read.name, "Soft");
    EXPECT_FLOAT_EQ(read.buttonDeadZone, 0.25F);

    const std::string good = map.ToXmlString();
    // Changes the first match in a copy of the good text. If the pattern is missing, find gives
    // npos and replace throws, so a change in the written format fails the test instead of passing
    // as an unaltered text.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // 1025 bindings that are each valid on their own, so only their number can get the text
    // refused.
    const std::string tooMany = [] {
        ControllerMap big;
        for (int i = 0; i < 1025; ++i)
            big.CreateElementMap(1, AxisContribution::Positive, KeyCode::A);
        return big.ToXmlString();
    }();
    // Each altered text differs from the good one in a single respect: a number with trailing
    // letters, a key code of 31 where 32 is accepted, an unknown pole name, a missing attribute.
    // The last is the good text followed by 307,200 spaces, so its length alone is at issue. The
    // message is cut to 200 characters to keep the long cases readable.
    for (const std::string& bad :
         {std::string(), std::string("<ControllerMap"), std::string("<Other/>"),
          replaced("categoryId=\"6\"", "categoryId=\"6x\""), replaced("keyCode=\"32\"", "keyCode=\"31\""),
          replaced("Negative", "Sideways"), replaced("layoutId=\"2\"", ""), tooMany,
          good + std::string(300 * 1024, ' ')})
        EXPECT_FALSE(ControllerMap::FromXmlString(bad).has_value()) << bad.substr(0, 200);
    EXPECT_FALSE(read.ImportXmlString("<InputBehavior name=\"x\" buttonDeadZone=\"nan\"/>"));
    EXPECT_FALSE(read.ImportXmlString("<InputBehavior name=\"x\" buttonDeadZone=\"2\"/>"));
    // Both refused texts carry the usable name "x", so this would catch an import that stored the
    // name before finding the dead zone bad.
    EXPECT_EQ(read.name, "Soft");
}

}  // namespace
}  // namespace engine
