/*
 * Tests toggle groups, layout containers and scroll areas. The group fixture puts three buttons in
 * one group and records the selected index at each onChange, so its tests can check both the
 * buttons' states and how often a change was announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {
namespace {

class ToggleGroupTest : public ::testing::Test {
protected:
    ToggleGroupTest() {
        group = GameObject::Create("Group")->AddComponent<ToggleButtonGroup>();
        for (const char* name : {"A", "B", "C"})
            buttons.push_back(GameObject::Create(name)->AddComponent<ToggleButton>());
        group->SetToggleButtons(buttons);
        group->onChange() += [this](ToggleButtonGroup* g) { changes.push_back(g->selectedIndex()); };
    }
    std::vector<bool> States() const {
        std::vector<bool> on;
        for (ToggleButton* button : buttons)
            on.push_back(button->isOn());
        return on;
    }

    testing::TestEngine t;
    ToggleButtonGroup* group = nullptr;
    std::vector<ToggleButton*> buttons;
    std::vector<int> changes;
};

TEST_F(ToggleGroupTest, OneButtonIsOnAndOnlyAChangeOfIndexIsAnnounced) {
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // The index starts at 0 and SetToggleButtons has already switched A on, so selecting 0 is no
    // change.
    group->SetSelectedIndex(0);
    EXPECT_TRUE(changes.empty());

    buttons[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->selectedToggleButton(), buttons[2]);
    buttons[2]->SetIsOn(true);
    // Switching the selected button off leaves the group as it is.
    buttons[2]->SetIsOn(false);
    // Three calls on C make one announcement: the second selects the same index again, and the
    // third returns early because a group ignores switching off.
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_TRUE(buttons[2]->isOn());

    group->SetSelectedIndex(7);
    // Index 7 is kept although no button has it, so every button is off.
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->selectedToggleButton(), nullptr);
}

TEST_F(ToggleGroupTest, ANewSetOfButtonsTakesTheSelectionAndReleasesTheOldOnes) {
    group->SetSelectedIndex(1);
    auto* extra = GameObject::Create("D")->AddComponent<ToggleButton>();
    // The index stays 1 and now names D, while C moves to place 0 and A and B are let go.
    group->SetToggleButtons({buttons[2], extra});
    EXPECT_TRUE(extra->isOn());
    EXPECT_FALSE(buttons[2]->isOn());
    EXPECT_EQ(buttons[0]->group(), nullptr);
    // Outside the group a toggle switches freely.
    buttons[0]->SetIsOn(true);
    buttons[0]->SetIsOn(false);
    EXPECT_FALSE(buttons[0]->isOn());
    // Only the earlier selection was announced: a new set of buttons switches states without
    // raising onChange, as the index is the same.
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST(LayoutContainer, ItemsLineUpAtTheirInsertionPlacesAndTheContainerTakesTheirExtent) {
    testing::TestEngine t;
    auto* row = GameObject::Create("Row")->AddComponent<LayoutContainer>();
    row->spacing = 5;
    std::vector<Vector2> reshapes;
    row->reshaped() += [&](Vector2 min, Vector2 max) { reshapes.push_back(max - min); };
    auto make = [&](const char* name, float width) {
        auto* item = GameObject::Create(name)->AddComponent<Layout>();
        item->transform()->SetParent(row->transform());
        // The bounds are centred on the item's origin, so its position is the middle of its place
        // in the row.
        item->SetBounds(Vector2(-width / 2, -20), Vector2(width / 2, 20));
        return item;
    };
    Layout* a = make("A", 100);
    Layout* b = make("B", 50);
    Layout* c = make("C", 30);
    row->AddLayout(a, true);
    row->AddLayout(b, true);
    // Inserting at 1 makes the order A, C, B.
    row->InsertLayout(1, c, true);
    row->RefreshLayout();
    // With a spacing of 5, A spans 0 to 100, C 105 to 135 and B 140 to 190; the positions are
    // their middles and 190 is the whole extent.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 50);
    EXPECT_FLOAT_EQ(c->transform()->localPosition().x, 120);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 165);
    EXPECT_FLOAT_EQ(row->Size().x, 190);

    c->gameObject()->SetActive(false);
    row->RefreshLayout();
    // An inactive item gives up its place and its spacing, so B now spans 105 to 155 with its
    // middle at 130.
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 130);
    EXPECT_TRUE(row->RemoveLayout(b));
    EXPECT_FALSE(row->RemoveLayout(b));
    row->RefreshLayout();
    // The second refresh finds the same extent and raises nothing, which leaves three reshapes.
    row->RefreshLayout();
    EXPECT_EQ(reshapes, (std::vector<Vector2>{{190, 40}, {155, 40}, {100, 40}}));
}

TEST(ScrollArea, ContentFollowsItsContainerAndADragMovesTheValueOverTheHiddenLength) {
    testing::TestEngine t;
    auto* row = GameObject::Create("Row")->AddComponent<LayoutContainer>();
    auto* area = GameObject::Create("Area")->AddComponent<ScrollArea>();
    area->SetVisibleAreaLength(100);
    area->SetContentLayoutContainer(row);
    row->SetBounds(Vector2(0, -10), Vector2(300, 0));
    EXPECT_FLOAT_EQ(area->ContentLength(), 300);

    std::vector<float> values;
    area->scrolled() += [&](ScrollArea* a) { values.push_back(a->Value()); };
    // Content of 300 in a visible 100 hides 200, so a drag of 50 gives 50 / 200 = 0.25. The drag
    // of 1000 stops at 1, the next one changes nothing and is not announced, and -3 is held at 0.
    area->Drag(50);
    area->Drag(1000);
    area->Drag(1);
    area->SetValue(-3);
    EXPECT_EQ(values, (std::vector<float>{0.25F, 1.0F, 0.0F}));

    // Content that fits does not scroll.
    area->SetContentLength(80);
    // A length of 80 in a visible 100 hides nothing, so the count of values stays at 3.
    area->Drag(40);
    EXPECT_EQ(values.size(), 3u);

    int presses = 0;
    area->backgroundPressed() += [&] { ++presses; };
    area->gameObject()->SetActive(false);
    // An inactive area refuses the press and raises no event, so only the later press is counted.
    EXPECT_FALSE(area->PressBackground());
    area->gameObject()->SetActive(true);
    EXPECT_TRUE(area->PressBackground());
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace engine::ui
