/*
 * Checks the battle HUD's root against a small scene built in memory: the ready signal, the status
 * line, the gunsight calls, the fire-button table and the moving away of the controls without
 * touch. The fixture loads one localized string, then MakeRoot builds the object tree inactive,
 * fills the root's fields and wakes it. Tests drive the root through its static calls and
 * Dispatcher events, and read the results from the scene objects, the counting gunsight and the
 * ready counter. Fixture flags answer some of the platform and window hooks, so a test sets them
 * before the step that depends on them.
 */
#include "game/hud/BattleGUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/IGunSight.h"
#include "game/hud/buttons/FireButtonDR.h"
#include "game/ui/Localizer.h"

namespace {

using engine::GameObject;

// Counts what the root hands its gunsight module.
class CountingGunSight : public engine::Script, public IGunSight {
public:
    void ShowTargetGunSight(engine::Vector3 position, float distance) override {
        ++shown;
        lastPosition = position;
        lastDistance = distance;
    }
    void HideTargetGunSight() override { ++hiddenTarget; }
    // Counted apart from the target sight, so that a test can tell whether one hide reaches both.
    void HideStaticGunSight() override { ++hiddenStatic; }
    void ShowStaticGunSight(engine::Vector3) override {}
    IProgressBar* TargetLockedProgressBar() override { return nullptr; }
    void MoveIndicatorRotationTurret(float deltaAngle) override { turns.push_back(deltaAngle); }

    int shown = 0, hiddenTarget = 0, hiddenStatic = 0;
    engine::Vector3 lastPosition;
    float lastDistance = 0;
    std::vector<float> turns;
};

using hud::testing::Child;

class BattleGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root's first status text comes from this entry, so the table has to be loaded before
        // a root wakes. The assertion below ends SetUp when loading does not finish.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "ConnectionTry = Connecting to the battle...\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        ASSERT_TRUE(engine.TickUntil([] { return Localizer::Loaded(); }));
        Dispatcher::Subscribe<EventId::BattleGUIIntialized>(
            engine::MakeDelegate(this, &BattleGUITest::OnHudReady));
    }
    void TearDown() override {
        // The delegate holds this fixture's address while the dispatcher is reached through static
        // calls, so it has to come off before the fixture is destroyed.
        Dispatcher::Unsubscribe<EventId::BattleGUIIntialized>(
            engine::MakeDelegate(this, &BattleGUITest::OnHudReady));
    }
    void OnHudReady(EventInfo_SimpleEvent&) { ++hudReady; }

    // A HUD root over a camera, a status line, a zoom button, a fire button and a group of each kind,
    // woken once its fields are set.
    BattleGUI* MakeRoot(bool withGunSight = true) {
        root = GameObject::Create("BattleGUI");
        // Inactive while it is built: Awake must find the fields assigned below already in place.
        root->SetActive(false);
        // Names and nesting matter from here on. The status line, zoom button and gunsight are not
        // assigned to the root's fields, so the root has to find them by path.
        GameObject* camera = Child(root, "HudCamera");
        camera->AddComponent<engine::ui::UICamera>();
        statusBar =
            Child(Child(camera, "Anchor (LowerCenter)"), "lblStatusBar")->AddComponent<engine::ui::Label>();
        GameObject* controls = Child(Child(camera, "Anchor (LowerLeft)"), "Controls");
        zoom = Child(Child(controls, "Zoom"), "sprZoom");
        zoom->AddComponent<engine::ui::Sprite>();
        if (withGunSight)
            gunSight = Child(camera, "GunSight")->AddComponent<CountingGunSight>();
        fire = Child(controls, "Fire")->AddComponent<FireButtonDR>();
        stick = Child(controls, "MoveStick");
        // The stick is not handed to the root directly; it reaches the root's joystick group
        // through this manager's list.
        controls->AddComponent<JoystickManager>()->joysticks = {stick->AddComponent<JoystickController>()};
        statTableGroup = Child(camera, "Scores");
        exitGroup = Child(camera, "Exit");
        auto* gui = root->AddComponent<BattleGUI>();
        gui->objectsToHideWhenStatTableAppears = {statTableGroup};
        gui->objectsToHideOnExitToHangar = {exitGroup};
        gui->fireButtons = {fire};
        // Activation wakes the root, and the tick gives it one frame before the test looks at it.
        root->SetActive(true);
        engine.Tick();
        return gui;
    }

    // Members are destroyed in reverse order, so the hook swaps go first, then the engine, and the
    // content files outlast the engine that reads them.
    engine::testing::TempContent content;
    engine::testing::TestEngine engine;
    // The lambda captures the fixture and reads the flag at each call, so a test can change the
    // answer after the swap is made.
    core::HookSwap<decltype(BattleGUI::touchSupported)> touch{BattleGUI::touchSupported,
                                                              [this] { return hasTouch; }};
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> web{BattleGUI::isWebPlatform, [] { return false; }};
    core::HookSwap<decltype(BattleControlsLinks::isTargetPlatformForShowingJoysticks)> sticks{
        BattleControlsLinks::isTargetPlatformForShowingJoysticks, [this] { return hasTouch; }};
    core::HookSwap<decltype(BattleGUI::statTableOnScreen)> table{BattleGUI::statTableOnScreen,
                                                                 [this] { return statTableShown; }};
    core::HookSwap<decltype(BattleGUI::battleSettingsOnScreen)> settings{BattleGUI::battleSettingsOnScreen,
                                                                         [] { return false; }};
    bool hasTouch = true;
    bool statTableShown = false;
    int hudReady = 0;
    GameObject* root = nullptr;
    engine::ui::Label* statusBar = nullptr;
    GameObject* zoom = nullptr;
    CountingGunSight* gunSight = nullptr;
    FireButtonBase* fire = nullptr;
    GameObject* stick = nullptr;
    GameObject* statTableGroup = nullptr;
    GameObject* exitGroup = nullptr;
};

TEST_F(BattleGUITest, ShowsTheConnectionTextUntilTheOwnShipAppearsThenItsGroupsAndSaysItIsReady) {
    BattleGUI* gui = MakeRoot();
    EXPECT_EQ(BattleGUI::Instance(), gui);
    EXPECT_EQ(gui->StatusBar(), statusBar);
    EXPECT_EQ(statusBar->text(), "Connecting to the battle...");
    EXPECT_TRUE(statusBar->gameObject()->activeSelf());
    // Both groups were created active, so it is the root that has hidden them.
    EXPECT_FALSE(statTableGroup->activeSelf());
    EXPECT_FALSE(exitGroup->activeSelf());
    EXPECT_FALSE(BattleGUI::IsInitialized());
    EXPECT_EQ(hudReady, 0);

    // One event shows both groups, marks the HUD initialized and raises the ready signal. There is
    // no tick before the checks, so all of it has to happen within Send.
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_TRUE(statTableGroup->activeSelf());
    EXPECT_TRUE(exitGroup->activeSelf());
    EXPECT_TRUE(BattleGUI::IsInitialized());
    EXPECT_EQ(hudReady, 1);

    EventInfo_B shown(true);
    // The table's event hides the table's own group and must leave the exit group alone.
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(shown);
    EXPECT_FALSE(statTableGroup->activeSelf());
    EXPECT_TRUE(exitGroup->activeSelf());
    EventInfo_B hidden(false);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(hidden);
    EXPECT_TRUE(statTableGroup->activeSelf()) << "back once the table goes";
    Dispatcher::Send<EventId::OnExitToHangar>();
    EXPECT_FALSE(exitGroup->activeSelf());
}

TEST_F(BattleGUITest, StatusLineHidesWhenEmptyAndWhileTheScoreTableIsShown) {
    MakeRoot();
    BattleGUI::SetStatusText("");
    EXPECT_FALSE(statusBar->gameObject()->activeSelf());
    // The hook's flag alone is enough here: the new text is stored, but its line stays hidden
    // because the table covers it.
    statTableShown = true;
    BattleGUI::SetStatusText("Waiting for players");
    EXPECT_EQ(statusBar->text(), "Waiting for players");
    EXPECT_FALSE(statusBar->gameObject()->activeSelf());
    // The flag is cleared before the event goes out, so that the hook and the event agree that the
    // table has gone. The text set meanwhile then appears without being set again.
    statTableShown = false;
    EventInfo_B hidden(false);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(hidden);
    EXPECT_TRUE(statusBar->gameObject()->activeSelf());
}

TEST_F(BattleGUITest, HandsTheGunsightCallsToItsModuleAndDoesNothingWithoutOne) {
    MakeRoot();
    const int hiddenAtStart = gunSight->hiddenTarget;
    // Waking the root already hides the target sight once, so the later count starts from 1, not
    // 0.
    EXPECT_EQ(hiddenAtStart, 1);
    BattleGUI::ShowGunSightForWorld({1, 2, 3}, 40);
    BattleGUI::MoveIndicatorRotationTurret(-12.5F);
    Dispatcher::Send<EventId::BeforeReconnecting>();
    EXPECT_EQ(gunSight->shown, 1);
    EXPECT_EQ(gunSight->lastPosition, engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(gunSight->lastDistance, 40);
    EXPECT_EQ(gunSight->turns, std::vector<float>{-12.5F});
    // One hide at the start and one for the reconnect make 2, and the static sight's equal count
    // shows that the two are hidden together.
    EXPECT_EQ(gunSight->hiddenTarget, 2);
    EXPECT_EQ(gunSight->hiddenStatic, 2);

    // The gunsight is destroyed with the root, so its counters must not be read after this. The
    // static calls below have no root to forward to and must simply return.
    engine::Object::DestroyImmediate(root);
    EXPECT_EQ(BattleGUI::Instance(), nullptr);
    BattleGUI::ShowGunSightForWorld({1, 2, 3}, 40);
    BattleGUI::HideGunSight();
    BattleGUI::SetStatusText("gone");
    EXPECT_TRUE(BattleGUI::FireButtons().empty());
}

TEST_F(BattleGUITest, AMissingGunsightIsLeftEmptyAndItsCallsDoNothing) {
    // Capturing starts before the root wakes, so an error logged by the failed lookup would be
    // counted too.
    engine::testing::LogCapture log;
    BattleGUI* gui = MakeRoot(false);
    EXPECT_EQ(gui->GunSight(), nullptr);
    BattleGUI::ShowGunSightForWorld({1, 2, 3}, 40);
    BattleGUI::HideGunSight();
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Adds no setup; it gives the animal screen's case a suite name of its own, by which it can be run
// apart from the naval tests.
class BattleGUIUnderBeastQuarrels : public BattleGUITest {};

// The animal aims with its fire stick: a gunsight or zoom button at their places is not taken.
TEST_F(BattleGUIUnderBeastQuarrels, TheAnimalScreenTakesNeitherAGunsightNorAZoomButton) {
    // MakeRoot does create a gunsight and a zoom button at the usual paths, so the nulls below
    // mean that they were passed over, not that they were absent.
    BattleGUI* gui = MakeRoot();
    EXPECT_EQ(gui->GunSight(), nullptr);
    EXPECT_EQ(gui->zoomButton.get(), nullptr);
    for (const auto& member : gui->AllJoysticksGroup())
        EXPECT_NE(member.get(), zoom);
}

TEST_F(BattleGUITest, TheNavalScreenTakesItsGunsightAndZoomButtonByTheirPaths) {
    BattleGUI* gui = MakeRoot();
    EXPECT_EQ(gui->GunSight(), gunSight);
    ASSERT_NE(gui->zoomButton.get(), nullptr);
    EXPECT_EQ(gui->zoomButton->gameObject(), zoom);
}

TEST_F(BattleGUITest, TheLaterFireButtonOfAShellKindWinsTheTable) {
    root = GameObject::Create("BattleGUI");
    root->SetActive(false);
    Child(root, "HudCamera")->AddComponent<engine::ui::UICamera>();
    auto* first = Child(root, "First")->AddComponent<FireButtonDR>();
    auto* second = Child(root, "Second")->AddComponent<FireButtonDR>();
    auto* flare = Child(root, "Flare")->AddComponent<FireButtonDR>();
    flare->shellType = GunShellInfo::ShellType::Flare;
    auto* gui = root->AddComponent<BattleGUI>();
    // Three buttons give two entries: first and second share the kind Usual, and second replaces
    // first because it stands later in the list. The flare between them shows that the two need
    // not be neighbours.
    gui->fireButtons = {first, flare, second};
    root->SetActive(true);
    const BattleGUI::FireButtonTable& table = BattleGUI::FireButtons();
    ASSERT_EQ(table.size(), 2U);
    EXPECT_EQ(table.at(GunShellInfo::ShellType::Usual).get(), second);
    EXPECT_EQ(table.at(GunShellInfo::ShellType::Flare).get(), flare);
    // A second call returns the same table object, not a rebuilt copy.
    EXPECT_EQ(&BattleGUI::FireButtons(), &table);
}

TEST_F(BattleGUITest, WithoutTouchTheControlsMoveFarOffScreenAndStayActive) {
    struct Case {
        bool touch;
        engine::Vector3 moved;
    };
    // With touch the controls stay at the origin; without it they end at 10000 on each axis. The
    // flag is set before MakeRoot because the root moves them while it starts.
    for (const Case& c : {Case{true, {0, 0, 0}}, Case{false, {10000, 10000, 10000}}}) {
        hasTouch = c.touch;
        BattleGUI* gui = MakeRoot();
        EXPECT_EQ(gui->AllJoysticksGroup().size(), 3U) << "the zoom, the manager's stick and the fire button";
        EXPECT_EQ(zoom->transform()->position(), c.moved);
        EXPECT_EQ(stick->transform()->position(), c.moved);
        EXPECT_EQ(fire->transform()->position(), c.moved);
        // Moving is the whole means of hiding: the object must remain active.
        EXPECT_TRUE(zoom->activeSelf());
        // Each pass needs its own root, so this one goes at once and does not linger as the
        // instance during the next pass.
        engine::Object::DestroyImmediate(root);
    }
}

}  // namespace
