/*
 * Checks the path from simulated keys, mouse buttons and touch elements, through the maps of a
 * title's category, to the actions the Halvo::Input facade reports. The facade sets itself up on
 * its first use with the naval category on, so the tests for other titles switch those maps off,
 * switch their own category on, write input, tick the engine and then read actions. Input written
 * between ticks shows only after the next one, which makes the place of each tick part of the
 * test. The remaining tests cover the click counting of InputWrapper and the stored control
 * settings.
 */
#include "game/controls/input/Input.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/InputConfiguration.h"
#include "game/controls/input/InputSettingsSaveLoad.h"
#include "game/controls/input/InputWrapper.h"
#include "game/data/Titles.h"

namespace {

using engine::ControllerType;
using engine::InputMapping;
using engine::Keyboard;
using engine::KeyCode;
using engine::LogType;

// Map lookups take the category as an int, so the enum value is converted once here for all the
// naval lookups.
constexpr int ship = static_cast<int>(InputCategory::Ship);

// Finds a map of the facade's player by device type, controller id and category. The result can be
// null when no such map exists, so callers either assert on it or test it before use.
engine::ControllerMap* Map(ControllerType type, int controllerId, int category) {
    return InputMapping::GetPlayer(Halvo::Input::inputPlayerId)
        ->GetFirstMapInCategory(type, controllerId, category);
}

TEST(HalvoInputTest, TheFirstQuerySetsUpTheTitlesCategoryOnceWithTheMouseMapOff) {
    engine::testing::TestEngine engine;
    // This call is made for its side effect: nothing has installed the mapping yet, and the query
    // has to do it. The value is zero because no input is active.
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turn Left/Right"), 0.0F);
    ASSERT_TRUE(InputMapping::IsReady());
    EXPECT_TRUE(Map(ControllerType::Keyboard, InputMapping::keyboardId, ship)->enabled);
    EXPECT_TRUE(Map(ControllerType::Custom, InputConfiguration::touchControllerId, ship)->enabled);
    EXPECT_FALSE(Map(ControllerType::Mouse, InputMapping::mouseId, ship)->enabled);
    ASSERT_NE(Halvo::Input::TouchController(), nullptr);
    EXPECT_EQ(Halvo::Input::TouchController()->tag, "touchController");

    // Switching the map off by hand leaves a marker. If the next query ran the setup again, the
    // map would come back on and the check below would fail.
    Map(ControllerType::Keyboard, InputMapping::keyboardId, ship)->enabled = false;
    Halvo::Input::GetButton("Fire Primary");
    EXPECT_FALSE(Map(ControllerType::Keyboard, InputMapping::keyboardId, ship)->enabled)
        << "set up once only";
}

TEST(HalvoInputTest, EachTitleSwitchesOnItsOwnCategoryAndAnUnknownTitleIsAnError) {
    const std::array<std::pair<Interface, const char*>, 13> titles{{
        {Interface::CinderVale, "Tank"},
        {Interface::NovaRidge, "Tank"},
        {Interface::JollyGrove, "Tank"},
        {Interface::Velmora, "Tank"},
        {Interface::OrbitLynx, "Space Ship"},
        {Interface::RumbleDash, "Tank"},
        {Interface::CloudDuelist, "Aircraft"},
        {Interface::SkyLancer, "Aircraft"},
        {Interface::RotorQuarrel, "Helicopter"},
        {Interface::HoverLance, "Helicopter"},
        {Interface::GrimHammer, "GrimHammer"},
        {Interface::DeepReign, "Ship"},
        {Interface::BeastQuarrels, "TankTopDown"},
    }};
    // The pure lookup from title to category name is checked before an engine exists. The title's
    // name in the message shows which row failed.
    for (const auto& [title, category] : titles)
        EXPECT_EQ(Halvo::Input::MapCategoryOf(title).value_or(""), category) << engine::EnumName(title);

    engine::testing::TestEngine engine;
    // Installing directly, without a facade query first, leaves the naval category off. That is
    // why the check further down can expect the Ship keyboard map to be off without disabling it.
    InputConfiguration::Install();
    engine::testing::LogCapture log;
    // Two titles that share the Tank category are switched on one after the other, and neither
    // call may log an error.
    Halvo::Input::UpdateMapsStatus(Interface::RumbleDash);
    Halvo::Input::UpdateMapsStatus(Interface::CinderVale);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_FALSE(Map(ControllerType::Keyboard, InputMapping::keyboardId, ship)->enabled);
    // The cast makes a title value that has no category, which must be reported in the log as an
    // error.
    Halvo::Input::UpdateMapsStatus(static_cast<Interface>(42));
    EXPECT_TRUE(log.Contains(LogType::Error, "Set required input category for new game!"));
}

TEST(HalvoInputTest, TouchElementsAndKeysDriveTheActionsFromTheNextFrameAndTouchValuesStay) {
    engine::testing::TestEngine engine;
    // Asking for the touch controller also sets up the mapping, so this has to come before
    // anything that writes elements or looks up maps.
    engine::CustomController* touch = Halvo::Input::TouchController();
    ASSERT_NE(touch, nullptr);
    ASSERT_TRUE(touch->SetButtonValue("Upshift", true));
    ASSERT_TRUE(touch->SetAxisValue("Screen Axis X", -0.5F));
    // The element has already been written, but actions are worked out on a tick, so the button
    // still reads as up here.
    EXPECT_FALSE(Halvo::Input::GetButton("Upshift"));
    engine.Tick();
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Upshift"));
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turret Rotation"), -0.5F);
    // Three more frames separate the press from the hold: GetButtonDown holds for the press frame
    // alone, while GetButton stays true because nobody has written the element again.
    engine.Tick(3);
    EXPECT_FALSE(Halvo::Input::GetButtonDown("Upshift"));
    EXPECT_TRUE(Halvo::Input::GetButton("Upshift")) << "the element keeps its value until written again";
    touch->SetButtonValue("Upshift", false);
    engine.Tick();
    // Only Upshift was released. Downshift was never touched, which shows that one match in the
    // list is enough; an empty list gives false.
    const std::array<std::string_view, 2> released{"Downshift", "Upshift"};
    EXPECT_TRUE(Halvo::Input::GetAnyButtonUp(released));
    EXPECT_FALSE(Halvo::Input::GetAnyButtonUp({}));

    Keyboard::Press(KeyCode::D);
    // Elements can be written by index as well as by name. Index 0 has to stay the element that
    // fires the usual shell for this to pass.
    touch->SetButtonValue(0, true);
    engine.Tick();
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Steering Right"));
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Fire Primary")) << "button 0 is the usual shell's fire button";
    // The x part is still the -0.5 written to Screen Axis X at the start of the test, as no later
    // line rewrote it. Nothing drives the y part, so it stays 0.
    EXPECT_EQ(Halvo::Input::GetAxis("Turret Rotation", "Turret Rotation Y"), engine::Vector2(-0.5F, 0));
}

// The car steers and drives with the tanks' axes: its keys and its on-screen stick reach them.
TEST(HalvoInputTest, TheCarsKeysAndStickDriveTheAxesItSteersAndDrivesWith) {
    engine::testing::TestEngine engine;
    engine::CustomController* touch = Halvo::Input::TouchController();
    ASSERT_NE(touch, nullptr);
    // The facade's setup switched the naval maps on, and they would drive the same actions as the
    // maps under test. The loops pair both types with both ids, so a pair may have no map, hence
    // the null check.
    for (const ControllerType type : {ControllerType::Keyboard, ControllerType::Custom})
        for (const int id : {InputMapping::keyboardId, InputConfiguration::touchControllerId})
            if (engine::ControllerMap* naval = Map(type, id, ship))
                naval->enabled = false;
    Halvo::Input::UpdateMapsStatus(Interface::RumbleDash);
    // W alone gives +1 on the drive axis and A alone gives -1 on the turn axis, so the two checks
    // also catch swapped axes or a wrong sign.
    Keyboard::Press(KeyCode::W);
    Keyboard::Press(KeyCode::A);
    engine.Tick();
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Move Forward/Backward"), 1.0F);
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turn Left/Right"), -1.0F);
    // The keys are let go before the stick moves, so the next frame's values can come from the
    // stick alone.
    Keyboard::Release(KeyCode::W);
    Keyboard::Release(KeyCode::A);
    touch->SetAxisValue("Horizontal", 0.5F);
    touch->SetAxisValue("Vertical", -0.25F);
    engine.Tick();
    // The stick's values arrive unscaled: 0.5 and -0.25 are read back exactly as written.
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turn Left/Right"), 0.5F);
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Move Forward/Backward"), -0.25F);
}

// The animal title's category has its own maps: its sticks, fire stick and keys drive its actions, and its
// mouse map is off.
TEST(HalvoInputTest, TheAnimalTitlesSticksAndKeysDriveItsActionsWithItsMouseMapOff) {
    constexpr int topDown = static_cast<int>(InputCategory::TankTopDown);
    engine::testing::TestEngine engine;
    engine::CustomController* touch = Halvo::Input::TouchController();
    ASSERT_NE(touch, nullptr);
    // The naval maps that this process's title switched on, as another title's process never has them.
    for (const ControllerType type : {ControllerType::Keyboard, ControllerType::Custom})
        for (const int id : {InputMapping::keyboardId, InputConfiguration::touchControllerId})
            if (engine::ControllerMap* naval = Map(type, id, ship))
                naval->enabled = false;
    Halvo::Input::UpdateMapsStatus(Interface::BeastQuarrels);
    // The maps are dereferenced right below, so a missing one has to end the test here. The mouse
    // map must exist as well, although it is expected to be off.
    ASSERT_TRUE(Map(ControllerType::Keyboard, InputMapping::keyboardId, topDown) &&
                Map(ControllerType::Custom, InputConfiguration::touchControllerId, topDown) &&
                Map(ControllerType::Mouse, InputMapping::mouseId, topDown));
    EXPECT_TRUE(Map(ControllerType::Keyboard, InputMapping::keyboardId, topDown)->enabled);
    EXPECT_TRUE(Map(ControllerType::Custom, InputConfiguration::touchControllerId, topDown)->enabled);
    EXPECT_FALSE(Map(ControllerType::Mouse, InputMapping::mouseId, topDown)->enabled);

    touch->SetAxisValue("Horizontal", 0.5F);
    touch->SetAxisValue("Vertical", -0.25F);
    // The on-screen names needn't match the actions: Screen Axis Y feeds Turret Rotation Y and Aim
    // Usual feeds Aim Fire Primary, while Aim Consumable Attack has the same name on both sides.
    touch->SetAxisValue("Screen Axis Y", 1);
    touch->SetButtonValue("Aim Usual", true);
    touch->SetButtonValue("Aim Consumable Attack", true);
    // The element is written on purpose although no action should follow. The check works only
    // with the naval touch map off, since that map does bind Upshift.
    touch->SetButtonValue("Upshift", true);
    engine.Tick();
    EXPECT_EQ(Halvo::Input::GetAxis("Turn Left/Right", "Move Forward/Backward"),
              engine::Vector2(0.5F, -0.25F));
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turret Rotation Y"), 1);
    EXPECT_TRUE(Halvo::Input::GetButton("Aim Fire Primary"));
    EXPECT_TRUE(Halvo::Input::GetButton("Aim Consumable Attack"));
    EXPECT_FALSE(Halvo::Input::GetButton("Upshift")) << "the animal has no gears";
    // Writing false and ticking once gives the single frame in which GetButtonUp is true.
    touch->SetButtonValue("Aim Usual", false);
    engine.Tick();
    EXPECT_TRUE(Halvo::Input::GetButtonUp("Aim Fire Primary")) << "the aimed shot goes on the release";

    // A touch axis keeps its last value, so the 0.5 from above is cleared before the A key is
    // expected to give a plain -1.
    touch->SetAxisValue("Horizontal", 0);
    Keyboard::Press(KeyCode::A);
    Keyboard::Press(KeyCode::Q);
    engine.Tick();
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turn Left/Right"), -1);
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Consumable Attack"));
}

// The tank titles' categories have their own maps, the mouse map on: the arrows and W A S D drive, Q E and
// Z X turn the turret, and the touch sticks reach the tank but no naval button does.
TEST(HalvoInputTest, TheTankTitlesKeysMouseAndSticksDriveTheTanksActions) {
    // Tank and GrimHammer have separate maps that must behave alike, so the same steps run for
    // both. Each pass builds its own engine and input setup, and presses from the first pass don't
    // carry over.
    for (const auto& [title, category] : {std::pair{Interface::Velmora, InputCategory::Tank},
                                          std::pair{Interface::GrimHammer, InputCategory::GrimHammer}}) {
        SCOPED_TRACE(engine::EnumName(title));
        const int tank = static_cast<int>(category);
        engine::testing::TestEngine engine;
        engine::CustomController* touch = Halvo::Input::TouchController();
        ASSERT_NE(touch, nullptr);
        for (const ControllerType type : {ControllerType::Keyboard, ControllerType::Custom})
            for (const int id : {InputMapping::keyboardId, InputConfiguration::touchControllerId})
                if (engine::ControllerMap* naval = Map(type, id, ship))
                    naval->enabled = false;
        // This comes after the naval maps are off, so whatever the actions report from here on is
        // due to the title's own category.
        Halvo::Input::UpdateMapsStatus(title);
        for (const auto& [type, id] :
             {std::pair{ControllerType::Keyboard, InputMapping::keyboardId},
              std::pair{ControllerType::Mouse, InputMapping::mouseId},
              std::pair{ControllerType::Custom, InputConfiguration::touchControllerId}}) {
            ASSERT_NE(Map(type, id, tank), nullptr) << engine::EnumName(type);
            EXPECT_TRUE(Map(type, id, tank)->enabled) << engine::EnumName(type);
        }

        // An arrow and a letter are mixed in one frame: UpArrow drives forward (+1) while A turns
        // left (-1), giving the vector (-1, 1). Z turns the turret to -1 at the same time.
        Keyboard::Press(KeyCode::UpArrow);
        Keyboard::Press(KeyCode::A);
        Keyboard::Press(KeyCode::Z);
        Keyboard::Press(KeyCode::Space);
        engine::Input::PressMouseButton(1);
        engine.Tick();
        EXPECT_EQ(Halvo::Input::GetAxis("Turn Left/Right", "Move Forward/Backward"), engine::Vector2(-1, 1));
        EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turret Rotation"), -1);
        EXPECT_TRUE(Halvo::Input::GetButtonDown("Fire Primary"));
        EXPECT_TRUE(Halvo::Input::GetButtonDown("Zoom"));
        // Without these releases UpArrow and A would still be down when S and RightArrow ask for
        // the opposite directions below.
        for (const KeyCode key : {KeyCode::UpArrow, KeyCode::A, KeyCode::Z, KeyCode::Space})
            Keyboard::Release(key);
        engine::Input::ReleaseMouseButton(1);
        // The roles are swapped against the first round: now the letter drives and the arrow
        // turns. S gives -1 and RightArrow +1, so the vector is (1, -1), and E replaces Z for the
        // turret's other direction.
        Keyboard::Press(KeyCode::S);
        Keyboard::Press(KeyCode::RightArrow);
        Keyboard::Press(KeyCode::E);
        engine.Tick();
        EXPECT_EQ(Halvo::Input::GetAxis("Turn Left/Right", "Move Forward/Backward"), engine::Vector2(1, -1));
        EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turret Rotation"), 1);
        for (const KeyCode key : {KeyCode::S, KeyCode::RightArrow, KeyCode::E})
            Keyboard::Release(key);

        // The key releases just above and these writes take effect in the same tick. The three
        // axis values differ from one another, so a stick wired to the wrong axis can't pass.
        touch->SetAxisValue("Horizontal", 0.5F);
        touch->SetAxisValue("Vertical", -0.25F);
        touch->SetAxisValue("Screen Axis X", 0.75F);
        touch->SetButtonValue("Use Consumable 2", true);
        // Upshift and Flare are written only to show that the tank's touch map ignores them, while
        // Use Consumable 2 from the same frame gets through.
        touch->SetButtonValue("Upshift", true);
        touch->SetButtonValue("Flare", true);
        engine.Tick();
        EXPECT_EQ(Halvo::Input::GetAxis("Turn Left/Right", "Move Forward/Backward"),
                  engine::Vector2(0.5F, -0.25F));
        EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turret Rotation"), 0.75F);
        EXPECT_TRUE(Halvo::Input::GetButtonDown("Use Consumable 2"));
        EXPECT_FALSE(Halvo::Input::GetButton("Upshift")) << "a tank has no gears";
        EXPECT_FALSE(Halvo::Input::GetButton("Launch Flare"));
    }
}

// The flying titles' categories have their own maps, the mouse map on. Each case is what one key or one
// touch element does in its category, and what it must not reach there.
TEST(HalvoInputTest, TheFlyingTitlesKeysMouseAndStickReachTheActionsTheirVehiclesRead) {
    // One key press and the action it must cause. The value also chooses the check: {LeftArrow,
    // "Turn Left/Right", -1} is compared as an axis, {Space, "Fire Primary", 0} is asked as a
    // button.
    struct Key {
        KeyCode key;
        const char* action;
        float value;  // an axis value; 0 for a button, which must go down
    };
    // One on-screen element and the action it must reach. The flag decides whether the element is
    // written and read as an axis or as a button.
    struct Touch {
        const char* element;
        bool axis;
        const char* action;
    };
    struct Case {
        Interface title;
        InputCategory category;
        std::vector<Key> keys;
        std::vector<Touch> touches;
        std::vector<const char*> unreached;  // by any key pressed above nor by the stick
    };
    // The same input may mean something else in each category, so rows can't be copied between
    // them. W is Accelerator in the aircraft but Move Forward/Backward in the helicopter; R is the
    // Turn Around button, the Stabilization axis or Turn Up/Down; and Missile_SACLOS fires the
    // primary weapon in the aircraft but launches a rocket in the helicopter.
    const std::vector<Case> cases{
        {Interface::CloudDuelist,
         InputCategory::Aircraft,
         {{KeyCode::LeftArrow, "Turn Left/Right", -1},
          {KeyCode::D, "Turn Left/Right", 1},
          {KeyCode::UpArrow, "Turn Up/Down", 1},
          {KeyCode::DownArrow, "Turn Up/Down", -1},
          {KeyCode::W, "Accelerator", 1},
          {KeyCode::S, "Accelerator", -1},
          {KeyCode::Space, "Fire Primary", 0},
          {KeyCode::R, "Turn Around", 0},
          {KeyCode::Alpha2, "Use Consumable 2", 0},
          {KeyCode::Alpha4, "Use Super Weapon", 0}},
         {{"Horizontal", true, "Turn Left/Right"},
          {"Vertical", true, "Turn Up/Down"},
          {"Missile_SACLOS", false, "Fire Primary"},
          {"Flare", false, "Launch Flare"},
          {"Turn Around", false, "Turn Around"},
          {"Use Consumable 3", false, "Use Consumable 3"}},
         {"Move Forward/Backward", "Turret Rotation", "Zoom", "Stabilization"}},
        {Interface::OrbitLynx,
         InputCategory::SpaceShip,
         {{KeyCode::A, "Turn Left/Right", -1},
          {KeyCode::UpArrow, "Turn Up/Down", 1},
          {KeyCode::S, "Accelerator", -1},
          {KeyCode::Space, "Fire Primary", 0},
          {KeyCode::R, "Stabilization", 1},
          {KeyCode::Alpha1, "Use Consumable 1", 0}},
         {{"Horizontal", true, "Turn Left/Right"},
          {"Vertical", true, "Turn Up/Down"},
          {"Usual", false, "Fire Primary"},
          {"Use Super Weapon", false, "Use Super Weapon"}},
         {"Turn Around", "Move Forward/Backward", "Turret Rotation"}},
        {Interface::RotorQuarrel,
         InputCategory::Helicopter,
         {{KeyCode::W, "Move Forward/Backward", 1},
          {KeyCode::DownArrow, "Move Forward/Backward", -1},
          {KeyCode::A, "Turn Left/Right", -1},
          {KeyCode::RightArrow, "Turn Left/Right", 1},
          {KeyCode::Q, "Strafe Left/Right", -1},
          {KeyCode::E, "Strafe Left/Right", 1},
          {KeyCode::R, "Turn Up/Down", 1},
          {KeyCode::F, "Turn Up/Down", -1},
          {KeyCode::Space, "Fire Primary", 0},
          {KeyCode::G, "Launch Flare", 0},
          {KeyCode::Alpha3, "Use Consumable 3", 0}},
         {{"Horizontal", true, "Turn Left/Right"},
          {"Vertical", true, "Move Forward/Backward"},
          {"Usual", false, "Fire Primary"},
          {"Missile_SACLOS", false, "Launch Rocket"},
          {"Flare", false, "Launch Flare"},
          {"Double Tap", false, "Double Tap"}},
         {"Accelerator", "Turn Around", "Use Super Weapon", "Turret Rotation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.title));
        const int category = static_cast<int>(c.category);
        // A new engine for each case keeps the maps switched on for one title from answering for
        // the next.
        engine::testing::TestEngine engine;
        engine::CustomController* touch = Halvo::Input::TouchController();
        ASSERT_NE(touch, nullptr);
        for (const ControllerType type : {ControllerType::Keyboard, ControllerType::Custom})
            for (const int id : {InputMapping::keyboardId, InputConfiguration::touchControllerId})
                if (engine::ControllerMap* naval = Map(type, id, ship))
                    naval->enabled = false;
        Halvo::Input::UpdateMapsStatus(c.title);
        for (const auto& [type, id] :
             {std::pair{ControllerType::Keyboard, InputMapping::keyboardId},
              std::pair{ControllerType::Mouse, InputMapping::mouseId},
              std::pair{ControllerType::Custom, InputConfiguration::touchControllerId}}) {
            ASSERT_NE(Map(type, id, category), nullptr) << engine::EnumName(type);
            EXPECT_TRUE(Map(type, id, category)->enabled) << engine::EnumName(type);
        }

        // Keys are tried one at a time, so an action can be traced to a single key and opposite
        // keys never overlap.
        for (const Key& key : c.keys) {
            SCOPED_TRACE(key.action);
            Keyboard::Press(key.key);
            engine.Tick();
            if (key.value == 0)
                EXPECT_TRUE(Halvo::Input::GetButtonDown(key.action));
            else
                EXPECT_FLOAT_EQ(Halvo::Input::GetAxis(key.action), key.value);
            // The list mixes buttons such as Zoom with axes such as Turret Rotation, so each name
            // is asked both ways and must be silent in both.
            for (const char* other : c.unreached)
                EXPECT_FALSE(Halvo::Input::GetButton(other) || Halvo::Input::GetAxis(other) != 0) << other;
            // The tick after the release matters: it lets the key's action fall back before the
            // next key, which may drive the same axis the other way, as LeftArrow and D do.
            Keyboard::Release(key.key);
            engine.Tick();
        }
        // Mouse fire is the same in all three categories, so it is checked here once per case
        // instead of in the table.
        engine::Input::PressMouseButton(0);
        engine.Tick();
        EXPECT_TRUE(Halvo::Input::GetButtonDown("Fire Primary")) << "the mouse's first button fires";
        engine::Input::ReleaseMouseButton(0);
        engine.Tick();

        for (const Touch& element : c.touches) {
            SCOPED_TRACE(element.element);
            // A half deflection of -0.5 can't be mistaken for the full -1 or 1 that a key gives.
            if (element.axis)
                ASSERT_TRUE(touch->SetAxisValue(element.element, -0.5F));
            else
                ASSERT_TRUE(touch->SetButtonValue(element.element, true));
            engine.Tick();
            if (element.axis)
                EXPECT_FLOAT_EQ(Halvo::Input::GetAxis(element.action), -0.5F);
            else
                EXPECT_TRUE(Halvo::Input::GetButtonDown(element.action));
            // The unwanted actions are checked again after each touch element, buttons included,
            // because the touch map is separate from the keyboard map.
            for (const char* other : c.unreached)
                EXPECT_FALSE(Halvo::Input::GetButton(other) || Halvo::Input::GetAxis(other) != 0) << other;
            // Elements hold their value until rewritten, so each is put back to rest and ticked;
            // otherwise it would still be active while the next one is tested.
            if (element.axis)
                touch->SetAxisValue(element.element, 0);
            else
                touch->SetButtonValue(element.element, false);
            engine.Tick();
        }
    }
}

// Gives each test an engine that advances 0.1 s per tick and one live InputWrapper, which the
// static calls reach through Instance().
class InputWrapperTest : public ::testing::Test {
protected:
    InputWrapperTest() : engine(0.1) { engine::GameObject::Create("Input")->AddComponent<InputWrapper>(); }
    // Presses the flare button for one frame and asks `readers` times in its press frame.
    std::vector<bool> Press(int readers) {
        // One call takes two ticks, one for the press frame and one for the release, so
        // back-to-back calls put presses 0.2 s apart. The readers all ask within the press frame,
        // before time moves on.
        Halvo::Input::TouchController()->SetButtonValue("Flare", true);
        engine.Tick();
        std::vector<bool> answers;
        for (int i = 0; i < readers; ++i)
            answers.push_back(InputWrapper::GetButtonDown("Launch Flare", 3));
        Halvo::Input::TouchController()->SetButtonValue("Flare", false);
        engine.Tick();
        return answers;
    }
    // Reads the run length that the wrapper keeps for the button, so it needs a live instance.
    int Count() { return InputWrapper::Instance()->buttonInteractions["Launch Flare"].MultipleClicksCount; }
    engine::testing::TestEngine engine;
};

TEST_F(InputWrapperTest, PressesWithinAQuarterSecondRunOnAndATripleIsSeenOnTheThirdOnly) {
    // Half a second passes before the first press, well beyond the quarter-second window.
    engine.Tick(5);
    EXPECT_EQ(Press(1), std::vector<bool>{false});
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Press(1), std::vector<bool>{false});
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Press(1), std::vector<bool>{true});
    EXPECT_EQ(Count(), 3);
    // This extra tick stretches the gap from 0.2 s to 0.3 s. That is over 0.25 s, so the count
    // goes back to 1 instead of rising to 4.
    engine.Tick();
    Press(1);
    EXPECT_EQ(Count(), 1) << "0.3 s after the last press starts a new run";
}

TEST_F(InputWrapperTest, OnePressCountsOnceHoweverManyAskAndAnUnaskedPressNotAtAll) {
    engine.Tick(5);
    // All three readers ask for a triple on the first press. If each query counted as a click, the
    // third would answer true and the count would be 3.
    EXPECT_EQ(Press(3), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Count(), 1);
    Halvo::Input::TouchController()->SetButtonValue("Flare", true);
    // The press falls in the first of these two frames, where nobody asks. By the second the
    // button is merely held, so the query returns false and the count stays at 1.
    engine.Tick(2);
    EXPECT_FALSE(InputWrapper::GetButtonDown("Launch Flare", 1)) << "held, not pressed, counts nothing";
    EXPECT_EQ(Count(), 1);
    engine::Object::Destroy(InputWrapper::Instance()->gameObject());
    // The destroyed object is gone after a tick. From then on Instance() is null, and the static
    // query answers false instead of needing an instance.
    engine.Tick();
    EXPECT_EQ(InputWrapper::Instance(), nullptr);
    EXPECT_FALSE(InputWrapper::GetButtonDown("Launch Flare", 1));
}

TEST(InputSettingsSaveLoadTest, StartsFromTheDefaultsAndANewInstanceReadsWhatWasStored) {
    engine::testing::TestEngine engine;
    // The store is emptied before the component is added, because adding it already loads the
    // settings and leftovers would hide the defaults.
    engine::PlayerPrefs::ResetForTests();
    auto* settings = engine::GameObject::Create("Settings")->AddComponent<InputSettingsSaveLoad>();
    EXPECT_FLOAT_EQ(settings->TurretSensibility(), 0.5F);
    EXPECT_FLOAT_EQ(settings->SensetivityX(), 0.5F);
    EXPECT_FLOAT_EQ(settings->SensetivityY(), 0.5F);
    EXPECT_FLOAT_EQ(settings->DeadZoneX(), 0.07F);
    EXPECT_FLOAT_EQ(settings->DeadZoneY(), 0.3F);
    EXPECT_EQ(settings->TurretTypeIndex(), 0);
    // Both values differ from their defaults (0 and 0.3), so the second instance can't pass by
    // falling back.
    settings->SetTurretTypeIndex(2);
    settings->SetDeadZoneY(0.4F);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TurretControlType"), 2);
    // No tick follows, yet the stored values are expected at once: the component has loaded them
    // by the time AddComponent returns.
    auto* again = engine::GameObject::Create("Again")->AddComponent<InputSettingsSaveLoad>();
    EXPECT_EQ(again->TurretTypeIndex(), 2);
    EXPECT_FLOAT_EQ(again->DeadZoneY(), 0.4F);
    again->ResetToDefault();
    EXPECT_EQ(again->TurretTypeIndex(), 0);
    // Reading the store directly shows that the reset wrote 0.3 there, and didn't just change the
    // fields of this instance.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MoveJDeadZoneY"), 0.3F);
}

}  // namespace
