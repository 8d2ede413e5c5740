/*
 * Checks where line-ups put their items by building small scenes of boxes and labels, aligning
 * them and comparing world bounds with sums worked out by hand. Boxes are centred on their
 * position, so a reference 400 wide has its edges at -200 and 200. A second fixture adds a ready
 * column of three boxes on a switched-off root, which a test switches on once its settings are
 * done. Some checks run a frame before reading a position and others read it at once, and that
 * difference is part of what they test.
 */
#include "game/ui/Aligners.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::SlicedSprite;

class AlignersTest : public ::testing::Test {
protected:
    // A box of the given size centred at (x, y) under `parent`.
    SlicedSprite* Box(const std::string& name, Vector2 size, Vector2 at = {}, GameObject* parent = nullptr) {
        // Without a parent the box is a root object and `at` is its world position; with one, `at`
        // is an offset from the parent.
        GameObject* object = GameObject::Create(name, parent ? parent->transform() : nullptr);
        object->transform()->SetLocalPosition(Vector3(at.x, at.y, 0));
        auto* box = object->AddComponent<SlicedSprite>();
        box->SetDimensions(size);
        return box;
    }
    // Edges come from world bounds, so they include the parents' position and scale, which a local
    // position would leave out.
    static float Left(const engine::ui::Widget* w) { return w->WorldBounds().min().x; }
    static float Bottom(const engine::ui::Widget* w) { return w->WorldBounds().min().y; }
    static float Top(const engine::ui::Widget* w) { return w->WorldBounds().max().y; }

    engine::testing::TestEngine engine;
};

// The row of 170 starts at -200 on the left, at -85 in the centre and at 200 - 170 = 30 on the
// right. The first box lies its paddingLeft of 5 further in, which gives -195, -80 and 35.
TEST_F(AlignersTest, HorizontalLineUpPlacesVisibleItemsFromTheChosenSideOfTheReference) {
    struct Case {
        HorizontalLayout::HorizontalPositions position;
        float firstLeft;
    };
    // Reference 400 wide around x 0; items of 100 and 50 with paddings of 5 on each side: 170 in all.
    for (const Case& c : {Case{HorizontalLayout::HorizontalPositions::Left, -195},
                          Case{HorizontalLayout::HorizontalPositions::Center, -80},
                          Case{HorizontalLayout::HorizontalPositions::Right, 35}}) {
        GameObject* root = GameObject::Create("Row");
        // The root stays off while the entries are filled in, so the layout is not enabled with
        // half its settings.
        root->SetActive(false);
        SlicedSprite* reference = Box("Ref", {400, 40});
        SlicedSprite* first = Box("First", {100, 40}, {300, 0}, root);
        // At 999 wide this box would push the others far off if it were counted, so the sums below
        // also show that it is skipped.
        SlicedSprite* hidden = Box("Hidden", {999, 40}, {0, 0}, root);
        SlicedSprite* second = Box("Second", {50, 40}, {-300, 0}, root);
        hidden->gameObject()->SetActive(false);
        auto* layout = root->AddComponent<HorizontalLayout>();
        layout->alignOn = reference;
        layout->position = c.position;
        for (SlicedSprite* item : {first, hidden, second}) {
            HorizontalLayout::HorizontalAlignItem entry;
            entry.objectToAlign = item;
            entry.paddingLeft = 5;
            entry.paddingRight = 5;
            layout->objectsToAlign.push_back(entry);
        }
        // The children move with the root, so an x of 77 left in place would show up in the
        // checks.
        root->transform()->SetLocalPosition(Vector3(77, 0, 0));
        root->SetActive(true);
        layout->Align();
        EXPECT_FLOAT_EQ(root->transform()->localPosition().x, 0) << "the line-up's own x is reset";
        EXPECT_FLOAT_EQ(Left(first), c.firstLeft);
        EXPECT_FLOAT_EQ(Left(second), c.firstLeft + 100 + 10);
        EXPECT_FLOAT_EQ(hidden->transform()->localPosition().x, 0) << "a hidden item is not moved";
        GameObject::Destroy(root);
        GameObject::Destroy(reference->gameObject());
        engine.Tick();
    }
}

// Each item takes 3 + 7 besides its height, so the stack is 40 + 60 + 20 = 120. It spans -200 to
// -80 on the bottom edge and 80 to 200 on the top edge.
TEST_F(AlignersTest, VerticalLineUpPutsTheFirstItemOnTopAndTheLastOnTheBottomEdge) {
    SlicedSprite* reference = Box("Ref", {40, 400});
    GameObject* root = GameObject::Create("Column");
    SlicedSprite* first = Box("First", {40, 40}, {0, 0}, root);
    SlicedSprite* last = Box("Last", {40, 60}, {0, 0}, root);
    auto* layout = root->AddComponent<VerticalLayout>();
    layout->alignOn = reference;
    for (SlicedSprite* item : {first, last}) {
        VerticalLayout::VerticalAlignItem entry;
        entry.objectToAlign = item;
        entry.paddingTop = 3;
        entry.paddingBottom = 7;
        layout->objectsToAlign.push_back(entry);
    }
    layout->position = VerticalLayout::VerticalPositions::Bottom;
    layout->Align();
    EXPECT_FLOAT_EQ(Bottom(last), -200 + 3) << "its own paddingTop above the reference's bottom";
    // Counted upwards from the reference's bottom: the last item's 3, 60 and 7, then the first
    // item's own paddingTop of 3, which gives -127.
    EXPECT_FLOAT_EQ(Bottom(first), -200 + 3 + 60 + 7 + 3);
    // The second alignment starts from the result of the first, so the outcome must not depend on
    // where the items stood before.
    layout->position = VerticalLayout::VerticalPositions::Top;
    layout->Align();
    EXPECT_FLOAT_EQ(Top(first) + 7, 200) << "the stack of 120 ends on the reference's top";
}

TEST_F(AlignersTest, LineUpsWithoutReferenceReportTheirPathAndMoveNothing) {
    GameObject* parent = GameObject::Create("Page");
    GameObject* root = GameObject::Create("Row", parent->transform());
    SlicedSprite* item = Box("Item", {10, 10}, {33, 0}, root);
    auto* horizontal = root->AddComponent<HorizontalLayout>();
    horizontal->objectsToAlign.push_back({});
    horizontal->objectsToAlign.back().objectToAlign = item;
    auto* uni = root->AddComponent<UniAligner>();
    // The capture begins after the set-up and no frame is run, so the two errors counted come from
    // the two direct Align calls.
    engine::testing::LogCapture log;
    horizontal->Align();
    uni->Align();
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Missing Reference 'alignOn' on object Page/Row"));
    EXPECT_FLOAT_EQ(item->transform()->localPosition().x, 33);
}

// The expected widths rest on 10 units per character: "ab" takes 20, "abcdef" 60 and "a" 10.
TEST_F(AlignersTest, LineUpRealignsAfterTheLabelsTookTheirNewLanguageAndWhenSwitchedOn) {
    SlicedSprite* reference = Box("Ref", {400, 40});
    GameObject* root = GameObject::Create("Row");
    GameObject* labelObject = GameObject::Create("Title", root->transform());
    auto* label = labelObject->AddComponent<engine::ui::Label>();
    label->SetText("ab");
    // With the pivot on the left a longer text grows to the right. The two letters start at 180,
    // so six letters would end at 240 if the line-up did not move the label back.
    label->SetPivot(engine::ui::AnchorPoint::MiddleLeft);
    auto* layout = root->AddComponent<HorizontalLayout>();
    layout->alignOn = reference;
    layout->position = HorizontalLayout::HorizontalPositions::Right;
    layout->objectsToAlign.push_back({});
    layout->objectsToAlign.back().objectToAlign = label;
    engine.Tick();
    EXPECT_FLOAT_EQ(label->WorldBounds().max().x, 200);

    // A label re-localised at the normal priority, subscribed after the line-up.
    struct Relocaliser {
        engine::ui::Label* label;
        void OnLanguage(EventInfo_SimpleEvent&) { label->SetText("abcdef"); }
    } relocaliser{label};
    // Subscribing after the line-up makes the order matter: a line-up served first would measure
    // the old text, 20 wide.
    Dispatcher::Subscribe<EventId::OnLanguageChange>(
        engine::MakeDelegate(&relocaliser, &Relocaliser::OnLanguage));
    Dispatcher::Send<EventId::OnLanguageChange>();
    // No frame passes between the Send and these checks, so the line-up has to realign during the
    // Send itself.
    EXPECT_FLOAT_EQ(label->WorldBounds().min().x, 200 - 60);
    EXPECT_FLOAT_EQ(label->WorldBounds().max().x, 200);
    // The delegate points at a local object, so it has to go before the test ends. Left in place,
    // it would also set "abcdef" again at the next Send.
    Dispatcher::Unsubscribe<EventId::OnLanguageChange>(
        engine::MakeDelegate(&relocaliser, &Relocaliser::OnLanguage));

    root->SetActive(false);
    // The shorter text keeps its left edge at 140 because of the pivot, so min.x changes only when
    // the line-up moves the label, in the end to 190.
    label->SetText("a");
    Dispatcher::Send<EventId::OnLanguageChange>();
    EXPECT_FLOAT_EQ(label->WorldBounds().min().x, 200 - 60) << "a line-up switched off does not listen";
    root->SetActive(true);
    EXPECT_FLOAT_EQ(label->WorldBounds().min().x, 200 - 60) << "it realigns at the end of the frame";
    engine.Tick();
    EXPECT_FLOAT_EQ(label->WorldBounds().min().x, 200 - 10);
}

class UniAlignerTest : public AlignersTest {
protected:
    // Hands back the column with its root still off. It adds to `items` without clearing it, so a
    // test that calls this repeatedly has to clear the list first or its indexes point at older
    // boxes.
    UniAligner* MakeColumn(UniAligner::Positions position) {
        reference = Box("Ref", {40, 400});
        root = GameObject::Create("Column");
        root->SetActive(false);
        auto* aligner = root->AddComponent<UniAligner>();
        aligner->alignOn = reference;
        aligner->isVertical = true;
        aligner->position = position;
        for (float height : {50.0F, 30.0F, 20.0F}) {
            items.push_back(Box("Item" + std::to_string(items.size()), {40, height}, {0, 0}, root));
            aligner->AddItem(items.back(), 2, 3, -1);
        }
        return aligner;
    }

    SlicedSprite* reference = nullptr;
    GameObject* root = nullptr;
    std::vector<SlicedSprite*> items;
};

// Centred, the stack of 115 runs from 57.5 down to -57.5; on the bottom edge it starts at -200 +
// 115 = -85. The first box's top lies 2 lower in each case.
TEST_F(UniAlignerTest, VerticalStacksRunFromTheTopOrEndOnTheBottomOrSitAroundTheCentre) {
    struct Case {
        UniAligner::Positions position;
        float firstTop;
    };
    // 50 + 30 + 20 plus paddings of 2 before and 3 after each: 115.
    for (const Case& c :
         {Case{UniAligner::Positions::Left, 200 - 2}, Case{UniAligner::Positions::Center, 57.5F - 2},
          Case{UniAligner::Positions::Right, -200 + 115 - 2}}) {
        items.clear();
        UniAligner* aligner = MakeColumn(c.position);
        root->SetActive(true);
        aligner->Align();
        EXPECT_FLOAT_EQ(Top(items[0]), c.firstTop);
        EXPECT_FLOAT_EQ(Top(items[1]), c.firstTop - 50 - 5);
        EXPECT_FLOAT_EQ(Bottom(items[2]) - 3, c.firstTop + 2 - 115);
        GameObject::Destroy(root);
        GameObject::Destroy(reference->gameObject());
        engine.Tick();
    }
}

// The label goes in at index 1, between the boxes of 50 and 30. The first box takes 2 + 50 + 3 =
// 55, so the label's top is at 145, and its line of 20 puts the next box's top at 123.
TEST_F(UniAlignerTest, ShowingOrHidingAnItemOrChangingItsTextRealignsAtOnce) {
    UniAligner* aligner = MakeColumn(UniAligner::Positions::Left);
    GameObject* labelObject = GameObject::Create("Caption", root->transform());
    auto* label = labelObject->AddComponent<engine::ui::Label>();
    label->SetText("one");
    aligner->AddItem(label, 0, 0, 1);
    root->SetActive(true);
    engine.Tick();
    EXPECT_FLOAT_EQ(Top(label), 200 - 55);
    EXPECT_FLOAT_EQ(Top(items[1]), 200 - 55 - 20 - 2);

    // No frame is run from here on, so each change has to realign the column before its call
    // returns.
    items[0]->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Top(label), 200) << "a hidden item takes no space";
    items[0]->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(Top(label), 200 - 55);
    ASSERT_NE(items[0]->GetComponent<StateEventSender>(), nullptr) << "a sender is added to listen";

    // A second line makes the label 40 high and the doubled y scale makes that 80, so the next
    // box's top drops from 123 to 103 and then to 63.
    label->SetText("one\ntwo");
    EXPECT_FLOAT_EQ(Top(items[1]), 200 - 55 - 40 - 2);
    label->SetScale(Vector3(1, 2, 1));
    EXPECT_FLOAT_EQ(Top(items[1]), 200 - 55 - 80 - 2);
}

// A battle marker shrinks with distance: its row of flag and name lines up side by side on the screen,
// centred on its background, at any scale it was aligned at.
TEST_F(UniAlignerTest, ARowUnderAScaledParentLinesUpOnTheScreen) {
    // The boxes scale with the marker but the padding of 5 does not: at 0.5 the row is 12 + 5 + 50
    // = 67 wide and runs from 266.5 to 333.5.
    for (const float scale : {1.0F, 0.5F, 1.5F}) {
        GameObject* marker = GameObject::Create("Marker");
        marker->transform()->SetLocalPosition(Vector3(300, 100, 0));
        marker->transform()->SetLocalScale(Vector3(scale, scale, 1));
        SlicedSprite* background = Box("bgName", {200, 24}, {}, marker);
        SlicedSprite* flag = Box("Flag", {24, 16}, {-44, 0}, marker);
        SlicedSprite* name = Box("lblName", {100, 20}, {}, marker);
        // The aligner sits on its own reference, and the items are siblings of that object, so
        // moving them leaves the reference where it is.
        auto* aligner = background->gameObject()->AddComponent<UniAligner>();
        aligner->alignOn = background;
        aligner->position = UniAligner::Positions::Center;
        aligner->AddItem(flag, 0, 5, -1);
        aligner->AddItem(name, 0, 0, -1);
        aligner->Align();
        const float row = 24 * scale + 5 + 100 * scale;
        EXPECT_FLOAT_EQ(Left(flag), 300 - row / 2) << scale;
        EXPECT_FLOAT_EQ(Left(name), flag->WorldBounds().max().x + 5) << scale;
        EXPECT_FLOAT_EQ(name->WorldBounds().max().x, 300 + row / 2) << scale;
        GameObject::Destroy(marker);
        engine.Tick();
    }
}

TEST_F(UniAlignerTest, ItemsMayBeLayoutsAndMissingOnesAreRefusedWithAnError) {
    UniAligner* aligner = MakeColumn(UniAligner::Positions::Left);
    aligner->isVertical = false;
    aligner->Clear();
    GameObject* boxObject = GameObject::Create("Box", root->transform());
    auto* box = boxObject->AddComponent<engine::ui::Layout>();
    // The bounds are off centre, from -10 to 30, so aligning by the object's position instead of
    // its edge would give a wrong place.
    box->SetBounds(Vector2(-10, -10), Vector2(30, 10));
    engine::testing::LogCapture log;
    // A bare nullptr would fit both overloads; the cast picks the one under test.
    aligner->AddItem(static_cast<engine::ui::Widget*>(nullptr), 0, 0, -1);
    aligner->AddItem(static_cast<engine::ui::Layout*>(nullptr), 0, 0, -1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cant add item to UniAligner! Renderer is NULL."));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cant add item to UniAligner! _layout is NULL."));
    EXPECT_TRUE(aligner->objectsToAlign.empty());
    aligner->AddItem(items[0], 5, 0, -1);
    aligner->AddItem(box, 1, 0, 0);
    aligner->position = UniAligner::Positions::Right;
    root->SetActive(true);
    aligner->Align();
    EXPECT_EQ(aligner->GetItemsList(), (std::vector<GameObject*>{boxObject, items[0]->gameObject()}));
    // The row of 86 ends at the reference's right edge, 20, and so starts at -66. The box, put in
    // front by index 0, has its left edge 1 further in, at -65.
    EXPECT_FLOAT_EQ(box->GetMinBounds().x, 20 - (1 + 40 + 5 + 40) + 1);
    EXPECT_FLOAT_EQ(items[0]->WorldBounds().max().x, 20);
}

}  // namespace
