/*
 * Tests click handlers, scrolling and lookups of the controller, the full screen button and the
 * context menu inside a small running engine. A test builds its scene from named objects, lets
 * frames pass with engine.Tick() and then reads component state, recorded calls or captured log
 * lines. Components that read their fields on waking are added to an inactive object, filled in,
 * and activated last. Screen, Application, Localizer and the hangarGui hook outlive a single test,
 * so the helpers that change them also put them back.
 */
#include "game/ui/GUIController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/Fullscreen.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MenuBehaviour.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The hangar's interface cameras as the hangar controller would give them.
class HangarCameras {
public:
    // Creates objects, so an engine must already be running: declare this after the TestEngine.
    // The hook captures this, so it may be used only while this object stays alive at the same
    // address.
    HangarCameras() {
        gui = GameObject::Create("GuiCamera")->AddComponent<engine::ui::UICamera>();
        // An orthographic size is half the visible height: 540 shows 1080 units, so on a screen
        // 1080 pixels high one unit is one pixel.
        gui->SetOrthographicSize(540);
        tk2d = GameObject::Create("Tk2dCamera")->AddComponent<engine::ui::UICamera>();
        GameData::hangarGui = [this] { return std::optional<GameData::SceneGui>({gui, tk2d}); };
    }
    ~HangarCameras() {
        // Puts the former hook back before the captured this goes away. The screen reset also
        // undoes the resolution that MenuBehaviourTest sets.
        GameData::hangarGui = saved;
        engine::Screen::ResetForTests();
    }
    engine::ui::UICamera* gui;
    engine::ui::UICamera* tk2d;

private:
    // A member initializer runs before the constructor body, so this holds the hook as it was
    // before the body replaces it.
    decltype(GameData::hangarGui)::Function saved = GameData::hangarGui.Get();
};

// Each handler writes its own prefix and the name it received into one list, so a single
// comparison checks who was called, with what name and in what order.
class GUIControllerTest : public ::testing::Test {
protected:
    void OnFirst(const std::string& name) { calls.push_back("first:" + name); }
    void OnSecond(const std::string& name) { calls.push_back("second:" + name); }
    void OnItem(const std::string& name, engine::ui::Button* item) {
        calls.push_back("item:" + name);
        items.push_back(item);
    }
    GUIController::ClickHandler First() { return engine::MakeDelegate(this, &GUIControllerTest::OnFirst); }
    GUIController::ClickHandler Second() { return engine::MakeDelegate(this, &GUIControllerTest::OnSecond); }
    GUIController::ClickHandlerUIItem Item() {
        return engine::MakeDelegate(this, &GUIControllerTest::OnItem);
    }
    // The object's name matters here: it is the key under which the controller looks up handlers.
    engine::ui::Button* MakeButton(const std::string& name) {
        return GameObject::Create(name)->AddComponent<engine::ui::Button>();
    }

    engine::testing::TestEngine engine;
    std::vector<std::string> calls;
    std::vector<engine::ui::Button*> items;
};

TEST_F(GUIControllerTest, HandlersOfOneButtonNameAreAllCalledInOrderAndRemovingOneLeavesTheOthers) {
    GameObject::Create("GUI")->AddComponent<GUIController>();
    const GUIController::ClickHandler first = First();
    const GUIController::ClickHandler second = Second();
    GUIController::ListenButtonClick("btnPlay", first);
    GUIController::ListenButtonClick("btnPlay", second);
    GUIController::ListenButtonClickUIItem("btnPlay", Item());
    engine::ui::Button* play = MakeButton("btnPlay");
    GUIController::ButtonClick(play);
    // Nobody listens to this name, so the click must add nothing to calls.
    GUIController::ButtonClick(MakeButton("btnOther"));
    // Item handlers are kept apart from the plain ones: "item:btnPlay" appears once, from this
    // call, and not from the ButtonClick above.
    GUIController::ButtonClickUIItem(play);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:btnPlay", "second:btnPlay", "item:btnPlay"}));
    EXPECT_EQ(items, (std::vector<engine::ui::Button*>{play}));

    calls.clear();
    GUIController::RemoveButtonClickListener("btnPlay", first);
    // Removing under a name that was never listened must do nothing, and in particular must not
    // touch the handlers of "btnPlay".
    GUIController::RemoveButtonClickListener("btnUnknown", first);
    GUIController::ButtonClick(play);
    EXPECT_EQ(calls, (std::vector<std::string>{"second:btnPlay"}));
}

TEST_F(GUIControllerTest, OneControllerKeepsTheHandlersAndTheyGoWithIt) {
    GameObject* object = GameObject::Create("GUI");
    auto* controller = object->AddComponent<GUIController>();
    GameObject::Create("GUI2")->AddComponent<GUIController>();
    // Gives the second controller's removal of itself a frame to take effect.
    engine.Tick();
    EXPECT_EQ(GUIController::Instance(), controller);
    EXPECT_EQ(GameObject::Find("GUI2")->GetComponent<GUIController>(), nullptr)
        << "the second removed itself";
    GUIController::ListenButtonClick("btnPlay", First());

    engine::Object::Destroy(object);
    // Destroy takes effect with the frame, so the instance is checked only after this tick.
    engine.Tick();
    EXPECT_EQ(GUIController::Instance(), nullptr);
    engine::testing::LogCapture log;
    GUIController::ListenButtonClick("btnPlay", First());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"btnPlay\""));
    GUIController::ButtonClick(MakeButton("btnPlay"));
    // A new controller starts without handlers: the first registration went with the old
    // controller and the second was refused, so calls stays empty after both clicks.
    GameObject::Create("GUI3")->AddComponent<GUIController>();
    GUIController::ButtonClick(MakeButton("btnPlay"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(GUIControllerTest, HalfTheScreenWidthIsHalfTheHangarCamerasNativeWidth) {
    HangarCameras cameras;
    // Half of 2048 is the 1024 expected below; the height plays no part. The value is read in the
    // first frame, so it has to be set before the tick.
    cameras.tk2d->SetNativeResolution(Vector2(2048, 1536));
    GameObject::Create("GUI")->AddComponent<GUIController>();
    EXPECT_EQ(GUIController::HalfScreenWidth(), 0) << "taken at the first frame";
    engine.Tick();
    EXPECT_EQ(GUIController::HalfScreenWidth(), 1024);
}

// A scroll area as far as ScrollPanel moves it.
struct Area {
    // Stores just what it is given, without clamping, so the test sees the exact values that
    // ScrollPanel writes.
    float value = 0;
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
};

TEST_F(GUIControllerTest, ScrollPanelWaitsJumpsOrGlidesAtSevenTenthsASecond) {
    // The glide checks below count on a frame of 1/60 second, which makes one step 0.7 / 60, about
    // 0.0117.
    engine.Tick();
    Area area{0.3F};
    EXPECT_EQ(GUIController::ScrollPanel(&area, -1.0F), -1.0F);
    EXPECT_EQ(area.value, 0.3F);
    // 2.5 means a jump to 2.5 - 2 = 0.5. The area has arrived at once, so the result is -1 in the
    // same call.
    EXPECT_EQ(GUIController::ScrollPanel(&area, 2.5F), -1.0F);
    EXPECT_FLOAT_EQ(area.value, 0.5F);

    area.value = 0;
    float pending = 0.5F;
    int frames = 0;
    // The limit of 100 frames ends the loop with a failed count if the scroll never arrives.
    while (pending >= 0 && frames < 100) {
        const float before = area.value;
        pending = GUIController::ScrollPanel(&area, pending);
        ++frames;
        // The last frame is left out because its step is shorter: 42 full steps cover 0.49 and the
        // 43rd only the remaining 0.01.
        if (pending >= 0) {
            EXPECT_EQ(pending, 0.5F);
            EXPECT_NEAR(area.value - before, 0.7F / 60.0F, 1e-5F);
        }
    }
    EXPECT_EQ(frames, 43) << "0.5 at 0.0117 a frame";
    // An exact comparison works because the last step lands on the target instead of passing it.
    EXPECT_EQ(area.value, 0.5F);
    area.value = 0.8F;
    EXPECT_EQ(GUIController::ScrollPanel(&area, 0.5F), 0.5F) << "it glides back as well";
    EXPECT_NEAR(area.value, 0.8F - 0.7F / 60.0F, 1e-6F);
}

TEST_F(GUIControllerTest, ReferentsAreTakenAsGivenOrFoundByPathAndEachMissingOneIsNamed) {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root->transform());
    GameObject* title = GameObject::Create("Title", panel->transform());
    title->AddComponent<engine::ui::Label>();
    GameObject* given = GameObject::Create("Given");
    engine::Transform* parent = root->transform();
    engine::testing::LogCapture log;

    // The path leads nowhere, yet no line is logged: a given object is returned without a lookup.
    EXPECT_EQ(GUIController::CheckReferentObject(parent, "Panel/None", given), given);
    EXPECT_EQ(GUIController::CheckReferentObject(parent, "Panel/Title", static_cast<GameObject*>(nullptr)),
              title);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(GUIController::CheckReferentObject(parent, "Panel/None", static_cast<GameObject*>(nullptr)),
              nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"Panel/None\" not found!"));

    // A path that isn't found is logged and left out, so three paths give two transforms.
    // Positions in the result need not match positions in the path list.
    const std::vector<engine::Transform*> found =
        GUIController::CheckReferentObject(parent, {"Panel/Title", "Gone", "Panel"}, nullptr);
    EXPECT_EQ(found, (std::vector<engine::Transform*>{title->transform(), panel->transform()}));
    EXPECT_TRUE(log.Contains("\"Gone\" not found!"));
    const std::vector<engine::Transform*> kept{given->transform()};
    // "Panel" exists, so getting Given's transform back shows that the list wins over the paths.
    EXPECT_EQ(GUIController::CheckReferentObject(parent, {"Panel"}, &kept), kept);

    auto* label = title->GetComponent<engine::ui::Label>();
    EXPECT_EQ(GUIController::CheckReferentObject<engine::ui::Label>(parent, "Panel/Title", nullptr, false),
              label);
    log.Clear();
    // The object is there but has no Sprite. That is reported even with verbose off, because
    // verbose governs only the line for a missing object.
    EXPECT_EQ(GUIController::CheckReferentObject<engine::ui::Sprite>(parent, "Panel/Title", nullptr, false),
              nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cannot find component \"Sprite\" in \"Panel/Title\"!"));
    log.Clear();
    EXPECT_EQ(GUIController::CheckReferentObject<engine::ui::Label>(parent, "Nowhere", nullptr, false),
              nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "quiet unless verbose";
    EXPECT_EQ(GUIController::CheckReferentObject<engine::ui::Label>(parent, "Nowhere", nullptr, true),
              nullptr);
    EXPECT_TRUE(log.Contains("\"Nowhere\" not found!"));
}

// Members are built in the order they are declared, so the engine exists before the dispatcher
// object is created in it.
class FullscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
        // Written before the Localizer is added, so the texts are in place when the component
        // looks for them.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblWindow=Window\nlblFullscreen=Full screen\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
    }
    // Runs before the members are destroyed, so the resets happen while the engine is still alive.
    void TearDown() override {
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
        engine::Screen::ResetForTests();
    }
    Fullscreen* MakeButton() {
        // The label stays awake while its button hides itself.
        label = GameObject::Create("lbl")->AddComponent<engine::ui::Label>();
        auto* agent = label->gameObject()->AddComponent<LabelLocalizationAgent>();
        GameObject* object = GameObject::Create("btnFullscreen");
        // Kept inactive until the label agent is assigned; otherwise the button would wake without
        // it.
        object->SetActive(false);
        auto* button = object->AddComponent<Fullscreen>();
        button->fullscreenLabelAgent = agent;
        object->SetActive(true);
        return button;
    }

    engine::testing::TestEngine engine;
    engine::testing::TempContent content;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    engine::ui::Label* label = nullptr;
};

TEST_F(FullscreenTest, TheButtonNamesTheOtherModeAndSwitchesButIsNeverShown) {
    Fullscreen* button = MakeButton();
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // The label names the mode a click would lead to: the screen starts in full screen, so it
    // offers the window.
    EXPECT_EQ(label->text(), "Window");
    EXPECT_FALSE(Fullscreen::IsTargetPlatformForShowingButton());

    engine::Screen::SetCurrentResolution(2560, 1440);
    button->ChangeState();
    EXPECT_EQ(engine::Screen::width(), 960);
    EXPECT_EQ(engine::Screen::height(), 600);
    EXPECT_FALSE(engine::Screen::fullScreen());
    // The label follows this event rather than the click itself, so the test sends it by hand.
    Dispatcher::Send<EventId::WindowModeChanged>();
    EXPECT_EQ(label->text(), "Full screen");
    button->ChangeState();
    EXPECT_EQ(engine::Screen::width(), 2560);
    EXPECT_EQ(engine::Screen::height(), 1440);
    EXPECT_TRUE(engine::Screen::fullScreen());

    GameObject* pagerObject = GameObject::Create("Pager");
    // The page has to be in the list before the pager wakes, because a pager without pages
    // switches itself off and never becomes the instance.
    pagerObject->SetActive(false);
    auto* pager = pagerObject->AddComponent<GUIPager>();
    GUIPager::Page page;
    page.name = "MainMenu";
    pager->pages.push_back(page);
    pagerObject->SetActive(true);
    // Shown by hand, so that the check below proves the page change hides it again.
    button->gameObject()->SetActive(true);
    // The page has no data to wait for, so the switch finishes within this call and no tick is
    // needed.
    GUIPager::SetActivePage("MainMenu", false, -1);
    EXPECT_TRUE(Fullscreen::IsCurPageSuitableForShowingButton());
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "hidden on the main menu too";
}

// A context menu of three entries over a background 200 by 240 at the world origin, seen by a hangar
// camera whose pixel is one world unit.
class MenuBehaviourTest : public ::testing::Test {
protected:
    MenuBehaviourTest() {
        engine::Screen::SetResolution(1920, 1080, true);
        GameObject* object = GameObject::Create("Menu");
        // The menu and the behaviour wake only at the end, when the entries, background and
        // wrapper are all connected.
        object->SetActive(false);
        wrapper = GameObject::Create("Wrapper", object->transform());
        auto* bg = GameObject::Create("Bg", wrapper->transform())->AddComponent<engine::ui::SlicedSprite>();
        bg->SetDimensions(Vector2(200, 240));
        menu = object->AddComponent<HV::ContextMenu>();
        for (const char* name : {"AddToFriends", "ChatBan", "Blacklist"}) {
            auto* item = GameObject::Create(name, wrapper->transform())->AddComponent<ContextMenuItem>();
            menu->menuItems.emplace_back(item);
        }
        menu->sprBg = bg;
        menu->wrapper = wrapper;
        behaviour = object->AddComponent<MenuBehaviour>();
        behaviour->contextMenu = menu;
        object->SetActive(true);
    }
    static void Touch(float x, float y) { engine::Input::InjectTouch({0, Vector2(x, y)}); }

    engine::testing::TestEngine engine;
    HangarCameras cameras;
    GameObject* wrapper = nullptr;
    HV::ContextMenu* menu = nullptr;
    MenuBehaviour* behaviour = nullptr;
};

TEST_F(MenuBehaviourTest, TheOpenMenuCoversItsBackgroundOnTheScreenAndATouchOutsideClosesIt) {
    EXPECT_FALSE(wrapper->activeSelf());
    behaviour->ShowContextMenu(nullptr, nullptr);
    ASSERT_TRUE(wrapper->activeSelf());
    // The world origin is the screen centre, (960, 540). Taking off half of 200 by 240 gives the
    // corner (860, 420), so the rectangle ends at 1060 and 660.
    EXPECT_EQ(behaviour->contextMenuRect, engine::Rect(860, 420, 200, 240));

    Touch(960, 540);
    engine.Tick();
    EXPECT_TRUE(wrapper->activeSelf()) << "a touch inside";
    engine.Tick();
    // One pixel inside the far corner; the touch at 1061 further down is one pixel past the right
    // edge.
    Touch(1059, 659);
    engine.Tick();
    EXPECT_TRUE(wrapper->activeSelf());
    Touch(1061, 540);
    engine.Tick();
    EXPECT_FALSE(wrapper->activeSelf()) << "a finger slid out";

    // This touch is far outside the rectangle but comes while the menu is closed, so it must not
    // close the menu opened afterwards.
    Touch(0, 0);
    engine.Tick();
    behaviour->ShowContextMenu(nullptr, nullptr);
    EXPECT_TRUE(wrapper->activeSelf()) << "a closed menu ignores touches";
}

TEST_F(MenuBehaviourTest, AMenuWithoutVisibleEntriesDoesNotOpen) {
    // The entries stay in the list and are only inactive, so opening must depend on visible
    // entries and not on the list's size.
    for (const auto& item : menu->menuItems)
        item->gameObject()->SetActive(false);
    behaviour->ShowContextMenu(nullptr, nullptr);
    EXPECT_FALSE(wrapper->activeSelf());
}

}  // namespace
