/*
 * Checks the stacking of both panel classes, the measuring of button heights and the fitting of
 * the hangar layout. Panels are built switched off, given their fields, switched on and usually
 * ticked, after which positions are compared with sums of heights and gaps. The hangar tests
 * replace two static hooks with ones that read fixture members, so a test can change the
 * surroundings while it runs.
 */
#include "game/ui/ButtonsPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Halvo::ButtonsPanel::PanelButton;
using Halvo::ButtonsPanel::VerticalPanel;

class ButtonsPanelTest : public ::testing::Test {
protected:
    // The panel is returned still switched off, so a test can set more fields before it wakes.
    // Priorities are handed out in the order of the heights, and buttons beyond the end of that
    // list keep 0.
    template <class Panel>
    Panel* MakePanel(std::initializer_list<float> heights, std::initializer_list<int> priorities = {}) {
        GameObject* object = GameObject::Create("Panel");
        object->SetActive(false);
        auto* panel = object->AddComponent<Panel>();
        auto priority = priorities.begin();
        for (float height : heights) {
            GameObject* buttonObject = GameObject::Create("Button" + std::to_string(panel->buttons.size()));
            buttonObject->transform()->SetParent(object->transform());
            // Stacking must leave x alone, so it gets a value that no expected y uses.
            buttonObject->transform()->SetLocalPosition(Vector3(7, 0, 0));
            auto* button = buttonObject->AddComponent<PanelButton>();
            button->height = height;
            if (priority != priorities.end())
                button->priority = *priority++;
            panel->buttons.emplace_back(button);
        }
        panel->startYPos = 100;
        return panel;
    }
    // The index is the place in the list at the time of the call; a ScrollableVerticalPanel
    // reorders its list whenever it aligns with buttons.
    static float Y(VerticalPanel* panel, size_t i) {
        return panel->buttons[i]->transform()->localPosition().y;
    }

    engine::testing::TestEngine engine;
};

TEST_F(ButtonsPanelTest, ColumnStacksDownOrUpAndAHiddenButtonLeavesNoGap) {
    auto* panel = MakePanel<VerticalPanel>({40, 60, 20});
    panel->gameObject()->SetActive(true);
    engine.Tick();
    // The steps are height plus the default gap of 10, so 50 and then 70. No Align was requested
    // while the panel was off, so these positions come from Start.
    EXPECT_FLOAT_EQ(Y(panel, 0), 100);
    EXPECT_FLOAT_EQ(Y(panel, 1), 100 - 50);
    EXPECT_FLOAT_EQ(Y(panel, 2), 100 - 120);
    EXPECT_FLOAT_EQ(panel->buttons[2]->transform()->localPosition().x, 7);

    // Align is not called here: switching the button off has to reach the panel through the
    // subscription made in Start.
    panel->buttons[1]->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Y(panel, 2), 100 - 50) << "moved up by the hidden button's height and the gap";
    EXPECT_EQ(panel->GetActiveButtonsCount(), 2);
    panel->buttons[1]->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(Y(panel, 2), 100 - 120);

    panel->alignBy = VerticalPanel::AlignType::Bottom;
    panel->Align();
    EXPECT_FLOAT_EQ(Y(panel, 2), 100 + 120);
    panel->alignBy = VerticalPanel::AlignType::Center;
    panel->Align();
    // Center measures from -startYPos, and a button's own height scales its offset: 40 + 10 above
    // for the first, 20 + 10 below for the third.
    EXPECT_FLOAT_EQ(Y(panel, 0), -100 + 50);
    EXPECT_FLOAT_EQ(Y(panel, 1), -100);
    EXPECT_FLOAT_EQ(Y(panel, 2), -100 - 30);
}

TEST_F(ButtonsPanelTest, StackingWaitsWhileThePanelIsOffAndAddedButtonsJoinAtTheirIndex) {
    auto* panel = MakePanel<VerticalPanel>({10, 10, 10});
    panel->gameObject()->SetActive(true);
    engine.Tick();
    panel->gameObject()->SetActive(false);
    // The new start makes the delay visible: y still reads 100 after Align on the inactive panel,
    // and 0 once the panel is enabled.
    panel->startYPos = 0;
    panel->Align();
    EXPECT_TRUE(panel->doAlignOnEnable);
    EXPECT_FLOAT_EQ(Y(panel, 0), 100);
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(panel->doAlignOnEnable);
    EXPECT_FLOAT_EQ(Y(panel, 0), 0);

    auto add = [&](int index) {
        GameObject* object = GameObject::Create("Added");
        // The y of 9 is to be overwritten by the stacking, while the x of 3 is to survive it.
        object->transform()->SetLocalPosition(Vector3(3, 9, 0));
        auto* button = object->AddComponent<PanelButton>();
        button->height = 10;
        panel->AddButton(button, index);
        return button;
    };
    PanelButton* appended = add(99);
    PanelButton* first = add(0);
    PanelButton* last = add(-1);
    // The button is already at index 0, so this call must neither move it nor add a second entry.
    panel->AddButton(first, 3);
    ASSERT_EQ(panel->buttons.size(), 6U);
    EXPECT_EQ(panel->buttons[0].get(), first);
    // It was appended at index 3 behind the three first buttons, then pushed to 4 by the insertion
    // at 0.
    EXPECT_EQ(panel->buttons[4].get(), appended);
    EXPECT_EQ(panel->buttons[5].get(), last);
    EXPECT_EQ(appended->transform()->parent(), panel->transform());
    EXPECT_FLOAT_EQ(appended->transform()->localPosition().x, 3);
    // Five buttons of height 10 with gaps of 10 come before it, so it stands 5 * 20 below 0.
    // Hiding one of them brings it up to -80.
    EXPECT_FLOAT_EQ(Y(panel, 5), -100);
    appended->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Y(panel, 5), -80) << "an added button is listened to";
}

TEST_F(ButtonsPanelTest, ButtonHeightSpansTheRenderersUnderIt) {
    GameObject* object = GameObject::Create("Button");
    auto* button = object->AddComponent<PanelButton>();
    // The starting value of 5 shows that a button without renderers is reset to 0 and does not
    // keep its old height.
    button->height = 5;
    button->CalculateHeight();
    EXPECT_FLOAT_EQ(button->height, 0);
    auto* bg = GameObject::Create("Bg", object->transform())->AddComponent<engine::ui::SlicedSprite>();
    bg->SetDimensions(Vector2(100, 40));
    auto* icon = GameObject::Create("Icon", object->transform())->AddComponent<engine::ui::SlicedSprite>();
    icon->SetDimensions(Vector2(10, 10));
    icon->transform()->SetLocalPosition(Vector3(0, 30, 0));
    button->CalculateHeight();
    // The background spans -20 to 20 and the icon 25 to 35. The empty strip between them counts
    // too, so the height is 35 + 20 = 55.
    EXPECT_FLOAT_EQ(button->height, 35 + 20);
}

// Supplies a camera and a stand for the hangar hooks. The hooks are static and their replacements
// capture this fixture, so the destructor has to put the saved ones back before the members are
// gone.
class MainMenuPanelTest : public ButtonsPanelTest {
protected:
    MainMenuPanelTest() {
        engine::Screen::SetResolution(1136, 640, true);
        camera = GameObject::Create("Camera")->AddComponent<engine::ui::UICamera>();
        // Half the view height is 320, so the bottom edge of the screen lies at -320.
        camera->SetOrthographicSize(320);
        saved = GameData::hangarGui.Get();
        savedPanel = ScrollableVerticalPanel::hangarMainMenuBottomPanel.Get();
        GameData::hangarGui = [this] {
            return inHangar ? std::optional<GameData::SceneGui>(GameData::SceneGui{nullptr, camera})
                            : std::nullopt;
        };
        ScrollableVerticalPanel::hangarMainMenuBottomPanel = [this] { return bottomPanel; };
    }
    ~MainMenuPanelTest() override {
        GameData::hangarGui = saved;
        ScrollableVerticalPanel::hangarMainMenuBottomPanel = savedPanel;
    }

    engine::ui::UICamera* camera = nullptr;
    engine::ui::Widget* bottomPanel = nullptr;
    bool inHangar = true;
    std::function<std::optional<GameData::SceneGui>()> saved;
    std::function<engine::ui::Widget*()> savedPanel;
};

TEST_F(MainMenuPanelTest, ButtonsKeepTheirPriorityOrderAndEqualOnesChangePlacesAtRandom) {
    // A fresh generator with a fixed argument keeps the shuffles independent of draws made by
    // earlier tests.
    MiscTools::random = core::Random(7);
    auto* panel = MakePanel<ScrollableVerticalPanel>({10, 20, 30}, {0, 1, 0});
    // This is taken before the first sort changes the list. It is the one button with priority 1,
    // so it must end up last every time.
    PanelButton* heavy = panel->buttons[1].get();
    panel->endOffset = 15;
    panel->spaceBetweenButtons = 5;
    auto* area = GameObject::Create("Area")->AddComponent<engine::ui::ScrollArea>();
    panel->scrollableArea = area;
    panel->gameObject()->SetActive(true);
    engine.Tick();
    std::set<std::string> firsts;
    // One stacking can show just one of the two equal buttons in front; forty give both ample
    // chance to appear there.
    for (int i = 0; i < 40; ++i) {
        panel->Align();
        ASSERT_EQ(panel->buttons[2].get(), heavy);
        firsts.insert(panel->buttons[0]->gameObject()->name());
    }
    EXPECT_EQ(firsts, (std::set<std::string>{"Button0", "Button2"}));
    EXPECT_FLOAT_EQ(Y(panel, 0), -100);
    // The first button is 10 or 30 high depending on the last shuffle, so the second stands at
    // -115 or -135. The third is at -150 in both cases.
    EXPECT_FLOAT_EQ(Y(panel, 1), -100 - panel->buttons[0]->height - 5);
    EXPECT_FLOAT_EQ(Y(panel, 2), -100 - 10 - 30 - 10);
    EXPECT_FLOAT_EQ(panel->contentLength, 100 + 60 + 10 + 15);
    EXPECT_FLOAT_EQ(area->ContentLength(), panel->contentLength);
}

TEST_F(MainMenuPanelTest, LayoutEndsOnTheBottomPanelWhoseTopTheMaskMarksLowerForTheNavalTitle) {
    GameObject* holder = GameObject::Create("Holder");
    auto* layout = holder->AddComponent<engine::ui::Layout>();
    layout->SetBounds(Vector2(0, -100), Vector2(100, 0));
    auto* panel = MakePanel<ScrollableVerticalPanel>({10});
    panel->transform()->SetParent(holder->transform());
    GameObject* mask = GameObject::Create("Mask");
    mask->transform()->SetPosition(Vector3(4, 0, 2));
    panel->bottomMask = mask;
    auto* bar = GameObject::Create("BottomPanel")->AddComponent<engine::ui::SlicedSprite>();
    bar->SetDimensions(Vector2(1136, 90));
    // At 90 high and centred on -275, the bar spans -320 to -230 and so rests on the bottom edge
    // of the screen.
    bar->transform()->SetPosition(Vector3(0, -275, 0));
    bottomPanel = bar;
    panel->gameObject()->SetActive(true);
    engine.Tick();
    EXPECT_EQ(panel->mainLayout.get(), layout);
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -320 + 90);
    const float lowered = GameData::IsGame(Game::DeepReign) ? 23.0F : 0.0F;
    EXPECT_EQ(mask->transform()->position(), Vector3(4, -230 - lowered, 2));

    // The old bounds are put back so that a refit shows. No tick follows, so the event has to
    // cause it, not LateUpdate.
    layout->SetBounds(Vector2(0, -100), Vector2(100, 0));
    Dispatcher::Send<EventId::OnExitToHangar>();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -230) << "re-fitted when the hangar comes back";
    inHangar = false;
    layout->SetBounds(Vector2(0, -100), Vector2(100, 0));
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -100) << "nothing to fit to without the hangar";
}

}  // namespace
