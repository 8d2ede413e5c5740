/*
 * Checks the consumable row and its buttons by running real engine frames, with the vehicle, the
 * loadouts, the alarm and the platform answered by hooks. A typical test adjusts the fixture's
 * slots or carried data, builds the row with MakeRow, and sends MainTankAppeared, which binds the
 * buttons to their slots. After that, a change to carried reaches a button at the next tick, when
 * its state, labels, bar and the input elements it drives can be read. The two tests of the aimed
 * button leave the row out: they call Init themselves and read the touch controller directly. Game
 * options, tutorial progress and definitions live in statics, so SetUp writes them again before
 * each test.
 */
#include "game/hud/buttons/BattleConsumableButton.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/assets/Texture2D.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/buttons/BattleConsumableButtonJ.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;
using State = BattleConsumableButton::ButtonState;
using Data = BattleConsumableButton::ConsumableData;

// These ids tie three tables together: the definitions in GameData, the loadout slots and the
// carried map. An id must differ from -1, which stands for an empty slot.
constexpr int32_t ROCKETS = 5;
constexpr int32_t SHIELD = 6;
constexpr int32_t AIRSTRIKE = 7;

using hud::testing::Child;

// Goes through the JSON parser because ConsumableInfo is built from a parsed record. The icon is
// pasted in without escaping, so it must hold no quote or backslash. A parse failure is reported
// with its error text but does not stop the construction that follows.
std::unique_ptr<ConsumableInfo> Definition(int32_t id, const std::string& icon, bool superWeapon) {
    core::JsonNode record;
    std::string error;
    EXPECT_TRUE(core::ParseJson(R"({"id": )" + std::to_string(id) +
                                    R"(, "position": 1, "target": "Enemy", "availabilityLevel": 1,
        "isHidden": false, "isVip": false, "isSuperWeapon": )" +
                                    (superWeapon ? "true" : "false") + R"(,
        "name": "item", "countToBuy": 1, "maxInBattle": 3, "firstDelay": 0, "reloadTime": 10, "duration": 5,
        "lifetime": 0, "icon": ")" + icon +
                                    R"(", "price": {"currency": "Gold", "value": 1},
        "item": {"enabled": false}})",
                                record, error))
        << error;
    // The id, the icon and the super-weapon flag are what differ between the definitions; the
    // remaining values are shared by all three.
    return std::make_unique<ConsumableInfo>(record);
}

class ConsumableButtonsTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the engine and the hooks are already in place
    // when the first object is created here.
    void SetUp() override {
        GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        // The vehicle's first question sets the facade up; only then do touch elements take values.
        Halvo::Input::InputPlayer();
        // The icon names must match those in the definitions below. These entries have a size but
        // no art, which is enough for tests that compare sprite names; the picture test registers
        // the collection again with colours and marks.
        engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
            "ConsumableIcons",
            {{"cons_rocket", {56, 56}}, {"cons_shield", {56, 56}}, {"cons_airstrike", {56, 56}}}));
        // One test switches this option off and another clears the tutorial flag, so both are set
        // here and no test depends on which ran before it.
        GameDataOptions::isConsumableEnabled = true;
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        // The map itself has to be created before the three definitions can be put into it.
        GameData::consumableInfos.live().emplace();
        GameData::consumableInfos->emplace(ROCKETS, Definition(ROCKETS, "cons_rocket", false));
        GameData::consumableInfos->emplace(SHIELD, Definition(SHIELD, "cons_shield", false));
        GameData::consumableInfos->emplace(AIRSTRIKE, Definition(AIRSTRIKE, "cons_airstrike", true));
    }

    // A button with every part the row's template has.
    template <class Button = BattleConsumableButton>
    Button* MakeButton(GameObject* parent, const std::string& name) {
        // Count is a separate child that holds the label, so hiding the wrapper hides the number
        // with it. The caller keeps the parent inactive until the fields below are filled, so the
        // button is not enabled half built.
        GameObject* object = Child(parent, name);
        GameObject* count = Child(object, "Count");
        auto* button = object->AddComponent<Button>();
        button->countWrapper = count;
        button->lblCount = Child(count, "lblCount")->AddComponent<engine::ui::Label>();
        button->sprite = Child(object, "Icon")->AddComponent<engine::ui::Sprite>();
        button->sprite->SetCollection("ConsumableIcons");
        button->activatedScript = object->AddComponent<ActivatedUpDownButton>();
        button->uiitem = object->AddComponent<engine::ui::UIItem>();
        GameObject* bar = Child(object, "Bar");
        button->bar = bar->AddComponent<ProgressBar>();
        // Objects in this list are switched off when the button becomes Disabled; the reload test
        // checks that on Frame.
        button->objectsToDisabled = {Child(object, "Frame")};
        button->bgForAlarm = Child(object, "Alarm")->AddComponent<engine::ui::Sprite>();
        return button;
    }
    // The module with three consumable buttons and one super-weapon button in the touch layout.
    Module_ConsumableButtons* MakeRow() {
        // The root's name is the first part of the paths the picture test looks up, such as
        // ConsumableButtons/Consumable0/Icon.
        GameObject* root = GameObject::Create("ConsumableButtons");
        // Kept inactive while the buttons are attached and listed, so that the module is first
        // enabled with its lists complete.
        root->SetActive(false);
        auto* row = root->AddComponent<Module_ConsumableButtons>();
        // Names count from 0 while the actions count from 1: Consumable2 is the button that drives
        // "Use Consumable 3".
        for (int i = 0; i < 3; ++i)
            row->buttonsForTouchInterface.emplace_back(MakeButton(root, "Consumable" + std::to_string(i)));
        row->superWeaponsButtonsForTouchInterface.emplace_back(MakeButton(root, "SuperWeapon"));
        root->SetActive(true);
        // One frame passes before a test sends its events, so they arrive at a row that is already
        // running.
        engine.Tick();
        return row;
    }
    // Indices 0 to 2 are the consumables in order; any larger index gives the super-weapon button,
    // so 3 is the one to pass. This matches the button's own BtnIndex.
    BattleConsumableButton* Button(Module_ConsumableButtons* row, size_t index) {
        return index < 3 ? row->buttonsForTouchInterface[index].get()
                         : row->superWeaponsButtonsForTouchInterface[0].get();
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // hooks below capture this and read slots, superSlots, carried and alarms, which therefore
    // have to stay declared above them.
    engine::testing::TestEngine engine;
    // The position in the list picks the button: rockets on the first, nothing on the second, the
    // shield on the third.
    std::vector<int32_t> slots{ROCKETS, -1, SHIELD};
    std::vector<int32_t> superSlots{AIRSTRIKE};
    // The values are the count, the time at which reloading ends, the reload progress from 0 to 1,
    // and NeedRay. {2, 0, 1, false} is thus two pieces, ready now, used without aiming.
    std::map<int32_t, Data> carried{
        {ROCKETS, {2, 0, 1, false}}, {SHIELD, {1, 0, 1, false}}, {AIRSTRIKE, {1, 0, 1, false}}};
    // Every call is recorded in order, so a test can tell a single start and stop from repeated
    // ones.
    std::vector<bool> alarms;
    // Looks the id up at each call, which is why editing carried is enough to change what a button
    // sees. An id that is not carried gives nullopt, which differs from an entry with a count of
    // 0.
    core::HookSwap<decltype(BattleConsumableButton::myVehicleConsumable)> vehicle{
        BattleConsumableButton::myVehicleConsumable, [this](int32_t id) -> std::optional<Data> {
            const auto found = carried.find(id);
            return found == carried.end() ? std::nullopt : std::optional<Data>(found->second);
        }};
    core::HookSwap<decltype(BattleConsumableButton::setAlarmPlaying)> alarm{
        BattleConsumableButton::setAlarmPlaying, [this](bool play) { alarms.push_back(play); }};
    core::HookSwap<decltype(Module_ConsumableButtons::consumableSlots)> loadout{
        Module_ConsumableButtons::consumableSlots, [this] { return slots; }};
    core::HookSwap<decltype(Module_ConsumableButtons::superWeaponSlots)> superLoadout{
        Module_ConsumableButtons::superWeaponSlots, [this] { return superSlots; }};
    // Together with the web hook below this selects the touch layout, whose button lists are the
    // ones MakeRow fills.
    core::HookSwap<decltype(BattleGUI::touchSupported)> touch{BattleGUI::touchSupported, [] { return true; }};
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> web{BattleGUI::isWebPlatform, [] { return false; }};
};

TEST_F(ConsumableButtonsTest, TheRowShowsTheLoadoutAndAnEmptySlotIsDisabled) {
    Module_ConsumableButtons* row = MakeRow();
    // Until this event the row is built but its buttons are bound to no slot.
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_EQ(Button(row, 0)->State(), State::Active);
    EXPECT_EQ(Button(row, 0)->lblCount->text(), "2");
    EXPECT_EQ(Button(row, 0)->sprite->spriteName(), "cons_rocket");
    EXPECT_FALSE(Button(row, 0)->bgForAlarm->gameObject()->activeSelf());
    EXPECT_EQ(Button(row, 1)->State(), State::Disabled);
    EXPECT_FALSE(Button(row, 1)->sprite->gameObject()->activeSelf());
    EXPECT_FALSE(Button(row, 1)->countWrapper->activeSelf());
    EXPECT_FALSE(Button(row, 1)->activatedScript->Activated());
    // The slot index plus one gives the action's number, and the empty slot in between still
    // counts: index 2 stays "Use Consumable 3" and does not move up to 2.
    EXPECT_EQ(Button(row, 2)->ActionElementName(), "Use Consumable 3");
    EXPECT_EQ(Button(row, 3)->ActionElementName(), "Use Super Weapon");
    EXPECT_EQ(Button(row, 3)->BtnIndex(), 3);
}

TEST_F(ConsumableButtonsTest, WithoutALoadoutTheButtonsHideAndNoneIsBound) {
    // Covers both ways of having nothing: slots that are present but hold -1, and a super-weapon
    // list with no entries at all.
    slots = {-1, -1, -1};
    superSlots = {};
    Module_ConsumableButtons* row = MakeRow();
    Dispatcher::Send<EventId::MainTankAppeared>();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Button(row, i)->gameObject()->activeSelf()) << i;
        EXPECT_TRUE(Button(row, i)->IsEmpty()) << i;
    }
}

TEST_F(ConsumableButtonsTest, APressedButtonDrivesItsActionThroughTheFacade) {
    Module_ConsumableButtons* row = MakeRow();
    Dispatcher::Send<EventId::MainTankAppeared>();
    Button(row, 2)->uiitem->Press();
    // The facade sees the press after a tick, when the input update has carried the button's state
    // over. GetButtonDown then holds for this first frame of the press.
    engine.Tick();
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Use Consumable 3"));
    EXPECT_FALSE(Halvo::Input::GetButton("Use Consumable 1"));
    // The release and the other button's press fall in the same frame, so one tick has to clear
    // the first action and raise the second.
    Button(row, 2)->uiitem->Release();
    Button(row, 3)->uiitem->Press();
    engine.Tick();
    EXPECT_FALSE(Halvo::Input::GetButton("Use Consumable 3"));
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Use Super Weapon"));
}

TEST_F(ConsumableButtonsTest, AReloadingButtonWritesNothingAndTheLastUseDisablesIt) {
    Module_ConsumableButtons* row = MakeRow();
    Dispatcher::Send<EventId::MainTankAppeared>();
    BattleConsumableButton* rockets = Button(row, 0);
    // An end time five seconds ahead makes the button Reloading, and the progress of 0.2 goes to
    // the bar and, with changeIconAlpha set, to the icon's alpha as well.
    carried[ROCKETS] = {1, engine::Time::timeAsDouble() + 5, 0.2F, false};
    rockets->changeIconAlpha = true;
    engine.Tick();
    EXPECT_EQ(rockets->State(), State::Reloading);
    EXPECT_EQ(rockets->lblCount->text(), "1");
    EXPECT_FLOAT_EQ(rockets->bar->Percentage(), 0.2F);
    EXPECT_FLOAT_EQ(rockets->sprite->color().a, 0.2F);
    // The item does become pressed here; it is the Reloading state that keeps the action from
    // being written.
    rockets->uiitem->Press();
    engine.Tick();
    EXPECT_FALSE(Halvo::Input::GetButton("Use Consumable 1"));

    carried[ROCKETS] = {1, 0, 1, false};
    engine.Tick();
    EXPECT_EQ(rockets->State(), State::Active);
    EXPECT_FLOAT_EQ(rockets->bar->Percentage(), 0) << "a ready button shows an empty bar";
    // The count is 0 and a reload is still running. The empty count wins, so the state is Disabled
    // and not Reloading.
    carried[ROCKETS] = {0, engine::Time::timeAsDouble() + 5, 0, false};
    engine.Tick();
    EXPECT_EQ(rockets->State(), State::Disabled);
    EXPECT_FALSE(rockets->bar->gameObject()->activeSelf());
    EXPECT_FALSE(rockets->objectsToDisabled[0]->activeSelf());
    // Three ready pieces would make a bound button Active, yet Disabled is final until the next
    // Init, so gaining pieces later does not bring it back.
    carried[ROCKETS] = {3, 0, 1, false};
    engine.Tick();
    EXPECT_EQ(rockets->State(), State::Disabled) << "only a new Init leaves Disabled";
}

TEST_F(ConsumableButtonsTest, BlinkingWaitsForAnActiveButtonAndStopsWhenItIsDisabled) {
    Module_ConsumableButtons* row = MakeRow();
    // Set before the event, so the button is already Reloading when it is first bound and the
    // request below meets a button that cannot blink yet.
    carried[SHIELD] = {1, engine::Time::timeAsDouble() + 1, 0, false};
    Dispatcher::Send<EventId::MainTankAppeared>();
    BattleConsumableButton* shield = Button(row, 2);
    ASSERT_EQ(shield->State(), State::Reloading);
    // The request is kept and not dropped: neither blinking nor alarm starts now, but both do once
    // the state turns Active, with no second call.
    shield->StartBlinking(true);
    EXPECT_FALSE(shield->IsBlinking());
    EXPECT_TRUE(alarms.empty());
    carried[SHIELD] = {1, 0, 1, false};
    engine.Tick();
    ASSERT_EQ(shield->State(), State::Active);
    EXPECT_TRUE(shield->IsBlinking()) << "the request made while reloading starts now";
    EXPECT_EQ(alarms, std::vector<bool>{true});
    // Blinking has no end of its own within these frames; what stops it below is the change of
    // state.
    engine.Tick(10);
    EXPECT_TRUE(shield->IsBlinking());

    // The vehicle loses the slot's consumable: the button is Disabled and its blinking ends.
    carried.erase(SHIELD);
    engine.Tick();
    EXPECT_EQ(shield->State(), State::Disabled);
    EXPECT_FALSE(shield->IsBlinking());
    // Exactly one start and one stop: the frames spent blinking did not start the alarm again.
    EXPECT_EQ(alarms, (std::vector<bool>{true, false}));
    // Stopping leaves the icon in blinkingColor and not in whatever shade the blinking had
    // reached.
    EXPECT_EQ(shield->sprite->color(), shield->blinkingColor);
}

TEST_F(ConsumableButtonsTest, ASlotTheVehicleLacksIsDisabledAndWritesNothing) {
    // The loadout still names the shield, so the slot is not empty; it is the vehicle's nullopt
    // that disables the button.
    carried.erase(SHIELD);
    Module_ConsumableButtons* row = MakeRow();
    Dispatcher::Send<EventId::MainTankAppeared>();
    BattleConsumableButton* shield = Button(row, 2);
    EXPECT_EQ(shield->State(), State::Disabled);
    // Unlike a request made while Reloading, this one has no Active state to wait for, since
    // Disabled is left only by a new Init.
    shield->StartBlinking(true);
    EXPECT_FALSE(shield->IsBlinking());
    shield->uiitem->Press();
    engine.Tick();
    EXPECT_FALSE(Halvo::Input::GetButton("Use Consumable 3"));
}

TEST_F(ConsumableButtonsTest, ADestroyedButtonStopsItsBlinkingOnTheSharedHost) {
    Module_ConsumableButtons* row = MakeRow();
    Dispatcher::Send<EventId::MainTankAppeared>();
    BattleConsumableButton* rockets = Button(row, 0);
    rockets->StartBlinking(true);
    ASSERT_TRUE(rockets->IsBlinking());
    // The blinking runs on a host that outlives the button, so destroying the button has to end it
    // and silence the alarm. The ticks that follow give a leftover routine the frames in which it
    // would show itself.
    engine::Object::Destroy(rockets->gameObject());
    engine.Tick(20);
    EXPECT_EQ(alarms, (std::vector<bool>{true, false}));
}

// A person reads the row off the battle picture: each slot's icon in its own colour with its count, a
// reloading icon shaded, an empty slot without icon.
TEST_F(ConsumableButtonsTest, APictureOfTheRowShowsEachSlotsIconAndCountAndShadesAReloadingIcon) {
    // Registered under the same name before MakeRow, so the buttons take their icons from the
    // entries with art. The red and blue fills are what the pixel checks below tell apart.
    engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
        "ConsumableIcons",
        {{"cons_rocket", {56, 56}, engine::ui::SpriteArt{engine::Color(0.8F, 0.1F, 0.1F), "RKT"}},
         {"cons_shield", {56, 56}, engine::ui::SpriteArt{engine::Color(0.1F, 0.2F, 0.9F), "SHD"}},
         {"cons_airstrike", {56, 56}, engine::ui::SpriteArt{{}, "AIR"}}}));
    // One world unit a pixel, the origin in the middle of a 400 x 200 screen.
    engine::Screen::SetResolution(400, 200, true);
    // The orthographic size is half the visible height: 100 units up and 100 down cover the 200
    // pixels.
    GameObject::Create("HudCamera")->AddComponent<engine::ui::UICamera>()->SetOrthographicSize(100);
    engine::testing::TempFolder folder("consumable-row");
    engine::draw::ScreenCapture::SetFolder(folder.path().string());
    Module_ConsumableButtons* row = MakeRow();
    for (size_t i = 0; i < 4; ++i) {
        // Places the four buttons at x = -150, -50, 50 and 150. With icons 56 wide, that leaves 44
        // units between neighbours.
        Button(row, i)->transform()->SetLocalPosition(
            engine::Vector3(-150.0F + 100.0F * static_cast<float>(i), 0, 0));
        Button(row, i)->countWrapper->transform()->SetLocalPosition(engine::Vector3(24, -22, 0));
    }
    Button(row, 0)->changeIconAlpha = true;
    Dispatcher::Send<EventId::MainTankAppeared>();
    engine.Tick();

    // Maps an object's path to the sprite name or the text drawn there. A path that is absent
    // means nothing was drawn for that object, which is how the empty slot is checked.
    struct Drawn {
        std::map<std::string, std::string> sprites;
        std::map<std::string, std::string> labels;
    };
    // Takes a screenshot and reads back the list of drawn items saved with it. That allows checks
    // by name, where pixels alone could not say which icon or text appears.
    const auto capture = [&](const std::string& name) {
        EXPECT_TRUE(engine::draw::ScreenCapture::CaptureScreenshot(name));
        std::ifstream file(engine::draw::ScreenCapture::ItemsPathOf((folder.path() / name).string()));
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        core::JsonNode items;
        std::string error;
        EXPECT_TRUE(core::ParseJson(text, items, error)) << error;
        Drawn drawn;
        for (const core::JsonNode& item : items["items"]) {
            const std::string path = item.value("path", "");
            if (item.value("kind", "") == "sprite")
                drawn.sprites[path] = item.value("sprite", "");
            if (item.value("kind", "") == "label")
                drawn.labels[path] = item.value("text", "");
        }
        return drawn;
    };
    // Converts from the world's centred origin to pixel coordinates by adding half the screen:
    // (-170, 20) becomes pixel (30, 120). The screen is read again at each call, so the result
    // belongs to the latest picture.
    const auto pixel = [](float worldX, float worldY) {
        std::unique_ptr<engine::Texture2D> screen = engine::Texture2D::Create(400, 200);
        engine::draw::ScreenCapture::ReadPixels(*screen);
        return screen->GetPixel(200 + static_cast<int>(worldX), 100 + static_cast<int>(worldY));
    };

    const Drawn ready = capture("ready.png");
    EXPECT_EQ(ready.sprites.at("ConsumableButtons/Consumable0/Icon"), "cons_rocket");
    EXPECT_EQ(ready.labels.at("ConsumableButtons/Consumable0/Count/lblCount"), "2");
    EXPECT_EQ(ready.sprites.at("ConsumableButtons/Consumable2/Icon"), "cons_shield");
    EXPECT_EQ(ready.labels.at("ConsumableButtons/Consumable2/Count/lblCount"), "1");
    EXPECT_EQ(ready.sprites.at("ConsumableButtons/SuperWeapon/Icon"), "cons_airstrike");
    EXPECT_FALSE(ready.sprites.contains("ConsumableButtons/Consumable1/Icon")) << "the empty slot";
    EXPECT_FALSE(ready.labels.contains("ConsumableButtons/Consumable1/Count/lblCount"));
    // Near the icons' upper left corners, clear of the marks.
    const engine::Color rocket = pixel(-170, 20);
    // The icon's red is 0.8 and its blue 0.1; the limits leave room for rounding while still
    // ruling out the shield's colours.
    EXPECT_GT(rocket.r, 0.7F);
    EXPECT_LT(rocket.b, 0.2F);
    const engine::Color shield = pixel(30, 20);
    EXPECT_GT(shield.b, 0.8F);
    EXPECT_LT(shield.r, 0.2F);

    // Progress 0 is the darkest case. The icon keeps a tenth of its opacity, so its red adds about
    // 0.8 x 0.1 = 0.08 and the rest of the pixel is background.
    carried[ROCKETS] = {1, engine::Time::timeAsDouble() + 5, 0, false};
    engine.Tick();
    ASSERT_EQ(Button(row, 0)->State(), State::Reloading);
    const Drawn reloading = capture("reloading.png");
    EXPECT_EQ(reloading.sprites.at("ConsumableButtons/Consumable0/Icon"), "cons_rocket");
    EXPECT_EQ(reloading.labels.at("ConsumableButtons/Consumable0/Count/lblCount"), "1");
    EXPECT_LT(pixel(-170, 20).r, 0.25F) << "a tenth of the icon over the background";
}

TEST_F(ConsumableButtonsTest, ConsumablesSwitchedOffByTheServerHideTheRow) {
    // Has to be set before the row is built and the event sent. The loadout is still full, so the
    // option alone hides the row and leaves its buttons unbound.
    GameDataOptions::isConsumableEnabled = false;
    Module_ConsumableButtons* row = MakeRow();
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_FALSE(row->gameObject()->activeSelf());
    EXPECT_TRUE(Button(row, 0)->IsEmpty());
}

TEST_F(ConsumableButtonsTest, TheAimedButtonSendsATapAtOnceAndAimsOnlyAfterAHoldOfAFifteenthOfASecondMore) {
    // NeedRay is what makes the button count as aimed; with it false the same class would not aim.
    carried[ROCKETS].NeedRay = true;
    GameObject* root = GameObject::Create("Row");
    root->SetActive(false);
    auto* button = MakeButton<BattleConsumableButtonJ>(root, "Aimed");
    button->sprBoundingJoystick = Child(button->gameObject(), "Ring")->AddComponent<engine::ui::Sprite>();
    // Starts hidden, so any alpha above 0 later on was set by the button itself.
    button->sprBoundingJoystick->SetAlpha(0);
    root->SetActive(true);
    engine.Tick();
    // No module is present to bind the button, so the test gives it its consumable and index
    // directly.
    button->Init(ROCKETS, 0);
    engine::CustomController* touch = Halvo::Input::TouchController();
    const auto held = [touch](const char* element) {
        return touch->GetButtonValue(touch->GetButtonIndex(element));
    };

    // A tap: the attack alone, never the aim.
    button->uiitem->Press();
    // Read without a tick in between: the press handler writes the attack itself and does not wait
    // for the next input update. The release is checked in the same way.
    EXPECT_TRUE(held("Consumable Attack"));
    // At 0.02 s a frame, five ticks make 0.1 s, short of the 0.15 s AIM_DELAY, while the nine
    // ticks of the later hold make 0.18 s and pass it.
    engine.SetFrameSeconds(0.02);
    engine.Tick(5);
    EXPECT_FALSE(held("Aim Consumable Attack")) << "0.1 s";
    button->uiitem->Release();
    EXPECT_FALSE(held("Consumable Attack"));
    EXPECT_EQ(button->sprBoundingJoystick->alpha(), 0) << "the ring never showed";

    // A hold: the ring shows and the aim goes out once the delay has run.
    button->uiitem->Press();
    engine.Tick(9);
    EXPECT_TRUE(held("Aim Consumable Attack"));
    EXPECT_FLOAT_EQ(button->sprBoundingJoystick->alpha(), 0.75F);
    EXPECT_TRUE(button->JoystickPressed());
    button->uiitem->Release();
    EXPECT_FALSE(held("Aim Consumable Attack"));
    // The release also sets the aim back to zero, so the next press does not begin with the old
    // direction.
    EXPECT_EQ(button->Axis(), engine::Vector2());
}

TEST_F(ConsumableButtonsTest, TheAimedButtonAimsByTheTouchsOffsetWithinItsReach) {
    carried[ROCKETS].NeedRay = true;
    GameObject* root = GameObject::Create("Row");
    root->SetActive(false);
    auto* button = MakeButton<BattleConsumableButtonJ>(root, "Aimed");
    root->SetActive(true);
    engine.Tick();
    button->Init(ROCKETS, 0);
    engine::CustomController* touch = Halvo::Input::TouchController();
    button->uiitem->Press();
    // The axis is the finger's offset divided by the reach of 200. (100, 0) gives 0.5; (20, -20)
    // gives a length of about 0.14, inside the dead zone of 0.25, hence zero; (0, -400) gives -2
    // and is cut to -1; (300, 400) gives (1.5, 2), of length 2.5, and is scaled to length 1 as
    // (0.6, 0.8).
    struct Case {
        engine::Vector2 finger, axis;
    };
    // No ring: a reach of 200 either way round the button at the origin.
    for (const Case& c : {Case{{100, 0}, {0.5F, 0}}, Case{{20, -20}, {0, 0}}, Case{{0, -400}, {0, -1}},
                          Case{{300, 400}, {0.6F, 0.8F}}}) {
        // The button stays pressed across the cases, so the first run of ticks also has to outlast
        // the aim delay. The touch is injected again for each frame.
        for (int i = 0; i < 12; ++i) {
            engine::Input::InjectTouch({0, c.finger, engine::TouchPhase::Moved});
            engine.Tick();
        }
        EXPECT_NEAR(button->Axis().x, c.axis.x, 1e-4F) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(button->Axis().y, c.axis.y, 1e-4F) << c.finger.x << "," << c.finger.y;
        // The controller's element must carry the same value as the button's own axis, since that
        // element is what the input mapping reads.
        EXPECT_NEAR(touch->GetAxisValue(touch->GetAxisIndex("Consumable Axis X")), c.axis.x, 1e-4F);
    }
    button->uiitem->Release();
}

// The animal title's battle tutorial: the row waits for the super-weapon lesson and then hands the tutorial's
// tap hint the place of its first button.
class ConsumableButtonsUnderBeastQuarrels : public ConsumableButtonsTest {
protected:
    // Must stay declared above the hook, which appends to it. The length of the list shows how
    // often the hint was placed.
    std::vector<engine::Vector3> hints;
    core::HookSwap<decltype(Module_ConsumableButtons::placeTutorialTapHint)> hint{
        Module_ConsumableButtons::placeTutorialTapHint, [this](engine::Vector3 at) { hints.push_back(at); }};
};

TEST_F(ConsumableButtonsUnderBeastQuarrels,
       InTheBattleTutorialTheRowWaitsForTheSuperWeaponLessonAndPlacesTheHint) {
    // Cleared before the row is built, so that the row meets MainTankAppeared with the tutorial
    // still unfinished and holds back its binding.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    Module_ConsumableButtons* row = MakeRow();
    row->buttonsForTouchInterface[0]->transform()->SetPosition({-120, -200, 0});
    Dispatcher::Send<EventId::MainTankAppeared>();
    // Lessons on both sides of number 11, so a check such as "11 or later" would fail here as
    // well.
    for (const int32_t lesson : {1, 8, 12}) {
        EventInfo_I started(lesson);
        Dispatcher::Send<EventId::BattleLessonStarted>(started);
    }
    EXPECT_NE(Button(row, 0)->lblCount->text(), "2") << "not bound before the lesson";
    EXPECT_TRUE(hints.empty());
    EventInfo_I superWeapon(11);
    Dispatcher::Send<EventId::BattleLessonStarted>(superWeapon);
    EXPECT_EQ(Button(row, 0)->lblCount->text(), "2");
    // One entry exactly, at the world position given to the first button above: the lesson places
    // the hint once.
    EXPECT_EQ(hints, std::vector<engine::Vector3>{engine::Vector3(-120, -200, 0)});
    // The flag is a static that outlives this test, so it is put back for tests that do not go
    // through this fixture's SetUp.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
}

}  // namespace
