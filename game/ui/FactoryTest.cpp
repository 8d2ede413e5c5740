/*
 * Checks how the factory makes, places, refreshes, removes and scrolls cards, using a small card
 * type and a list built in code. The fixture sets up three columns, paddings and gaps, and hands
 * the factory a scroll area with a bar. The tests then call CreateAll or Create and read back card
 * positions, the area's content length and the bar's value. With cards of 100 by 100 the step
 * between cells is 104 across and 110 down, which explains the numbers expected throughout. The
 * last two tests cover clicks during a swipe and the layout's lower edge.
 */
#include "game/ui/Factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/app/Screen.h"
#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A card of 100 by 100 whose id is its data element; it counts its initialisations.
class FactoryTestCard : public FactoryClickableItem, public IItem {
public:
    engine::Vector2 GetSize() const override { return {100, 100}; }
    // Needs a string as its first parameter: at() throws on an empty list and any_cast throws on
    // another type. The id follows the data, so a second call with a new element also changes what
    // GetUniqId returns.
    void Initialize(const std::vector<std::any>& parameters) override {
        ++initializations;
        data = std::any_cast<std::string>(parameters.at(0));
        // The common parameters may be left out of the list or be there as an empty any. Both
        // count as 0, so the cast runs only on a real value.
        common = parameters.size() > 1 && parameters[1].has_value()
                     ? std::any_cast<ParamDict>(parameters[1]).size()
                     : 0;
        // Records the state at this very moment, because the area may be set later. A test uses it
        // to pin down the order of the two steps.
        scrollAreaAtInitialize = ScrollableArea() != nullptr;
    }
    std::string GetUniqId() const override { return data; }
    engine::Transform* MainTransform() const override { return transform(); }
    void UpdateElements() override {}

    std::string data;
    size_t common = 0;
    int initializations = 0;
    bool scrollAreaAtInitialize = false;
};
// The templates below name the component by this string, so the two must match for a parsed card
// to carry a FactoryTestCard.
ENGINE_REGISTER_COMPONENT(FactoryTestCard, "FactoryTestCard");

// Elements are the prefix plus the index, such as card0 and card1. Another prefix gives ids that
// cannot be confused with those of an earlier batch.
std::vector<std::any> Data(int count, const std::string& prefix = "card") {
    std::vector<std::any> data;
    for (int i = 0; i < count; ++i)
        data.emplace_back(prefix + std::to_string(i));
    return data;
}

// Each test gets its own list. The engine is declared first, so it exists before the constructor
// body creates objects and is destroyed after the templates.
class FactoryTest : public ::testing::Test {
protected:
    FactoryTest() {
        card = engine::Template::Parse("Card",
                                       R"({"name": "Card", "components": [{"type": "FactoryTestCard"}]})");
        plain = engine::Template::Parse("Plain", R"({"name": "Plain"})");
        GameObject* object = GameObject::Create("List");
        factory = object->AddComponent<Factory>();
        factory->prefab = card.get();
        factory->itemsParent = GameObject::Create("Content", object->transform())->transform();
        factory->cols = 3;
        factory->topPadding = 20;
        factory->bottomPadding = 30;
        factory->leftPadding = 5;
        factory->horizontalOffset = 4;
        factory->verticalOffset = 10;
        // The area and the bar live on objects of their own and are linked here. Scrolling goes
        // through the bar, so a test can take it away with SetScrollBar(nullptr).
        area = GameObject::Create("Area")->AddComponent<engine::ui::ScrollArea>();
        bar = GameObject::Create("Bar")->AddComponent<engine::ui::ScrollBar>();
        area->SetScrollBar(bar);
        factory->scrollableArea = area;
    }
    // Cross-casts from the IItem interface to the test card. An index past the end throws from
    // at() instead of reading a stray card.
    FactoryTestCard* Card(int index) const {
        return dynamic_cast<FactoryTestCard*>(factory->Items().at(index));
    }
    Vector3 At(int index) const { return Card(index)->transform()->localPosition(); }

    engine::testing::TestEngine engine;
    std::unique_ptr<engine::Template> card;
    std::unique_ptr<engine::Template> plain;
    Factory* factory = nullptr;
    engine::ui::ScrollArea* area = nullptr;
    engine::ui::ScrollBar* bar = nullptr;
};

// Seven cards in three columns take three rows. Card 3 starts the second row at -20 - 110 = -130.
// The length is top padding 20, three cards, two gaps of 10 and bottom padding 30, which makes
// 370.
TEST_F(FactoryTest, VerticalGridFillsRowsDownwardsAndMeasuresItsContent) {
    ParamDict common;
    common.Add("page", std::string("shop"));
    factory->CreateAll(Data(7), nullptr, false, common);
    ASSERT_EQ(factory->Items().size(), 7U);
    EXPECT_EQ(factory->ContentRowCount(), 3);
    EXPECT_EQ(At(0), Vector3(5, -20, 0));
    EXPECT_EQ(At(2), Vector3(5 + 2 * 104, -20, 0));
    EXPECT_EQ(At(3), Vector3(5, -20 - 110, 0));
    EXPECT_EQ(At(6), Vector3(5, -20 - 220, 0)) << "alone on the last row, in the first column";
    EXPECT_FLOAT_EQ(area->ContentLength(), 20 + 100 * 3 + 2 * 10 + 30);
    EXPECT_EQ(Card(4)->common, 1U);
    EXPECT_EQ(Card(4)->data, "card4");
    EXPECT_FALSE(Card(4)->scrollAreaAtInitialize) << "the scroll area is handed over after Initialize";
    EXPECT_EQ(Card(4)->ScrollableArea(), area);
    EXPECT_EQ(factory->GetItemByUniqId("card5"), factory->Items()[5]);
    EXPECT_EQ(Card(0)->transform()->parent(), factory->itemsParent.get());

    // Without centring, the half size moves a position away from the top left corner: right by 50
    // and down by 50. Nothing is placed again here; only the computed position is checked.
    factory->addItemHalfSizeXOffset = true;
    factory->addItemHalfSizeYOffset = true;
    EXPECT_EQ(factory->GetPosByIndex(4), Vector3(5 + 50 + 104, -20 - 50 - 110, 0));
}

// A full row of three sits at -104, 0 and 104, and the left padding plays no part. The seventh
// card is alone in its row and so lands on 0. With centring on, the half-size offset moves left,
// not right.
TEST_F(FactoryTest, CentredRowsSitAroundZeroAndAShortRowOnItsOwnCount) {
    factory->alignItemsByCenter = true;
    factory->CreateAll(Data(7), nullptr, false, std::nullopt);
    EXPECT_EQ(At(0), Vector3(-104, -20, 0));
    EXPECT_EQ(At(5), Vector3(104, -130, 0));
    EXPECT_EQ(At(6), Vector3(0, -240, 0));
    factory->addItemHalfSizeXOffset = true;
    EXPECT_EQ(factory->GetPosByIndex(6), Vector3(-50, -240, 0));

    // The eighth card makes the last row two cards wide, so they stand at -52 and 52, each shifted
    // by a further -50. Card 6 has to move although it was placed before.
    factory->Create(nullptr, {std::any(std::string("extra"))});
    EXPECT_EQ(At(6), Vector3(-52 - 50, -240, 0)) << "a new card recentres its row";
    EXPECT_EQ(At(7), Vector3(52 - 50, -240, 0));
}

// With cols at 0 the index runs down a column first: card 1 lies under card 0, and card 4 opens
// the third column. The length now uses the left and right paddings, 5 + 300 + 8 + 0 = 313.
// Centred, a column of two stands at 55 and -55, and a lone card at 0.
TEST_F(FactoryTest, HorizontalListsRunColumnsRightwardsAndCentreAColumnTopDown) {
    factory->cols = 0;
    factory->rows = 2;
    factory->CreateAll(Data(5), nullptr, false, std::nullopt);
    EXPECT_EQ(factory->ContentRowCount(), 3);
    EXPECT_EQ(At(1), Vector3(5, -20 - 110, 0));
    EXPECT_EQ(At(4), Vector3(5 + 2 * 104, -20, 0));
    EXPECT_FLOAT_EQ(area->ContentLength(), 5 + 100 * 3 + 2 * 4 + 0);
    factory->alignItemsByCenter = true;
    EXPECT_EQ(factory->GetPosByIndex(0), Vector3(5, 55, 0));
    EXPECT_EQ(factory->GetPosByIndex(1), Vector3(5, -55, 0));
    EXPECT_EQ(factory->GetPosByIndex(4), Vector3(5 + 2 * 104, 0, 0));
    factory->addItemHalfSizeYOffset = true;
    EXPECT_EQ(factory->GetPosByIndex(0), Vector3(5, 55 - 50, 0));
}

TEST_F(FactoryTest, RefreshReinitialisesKeptCardsInPlaceAndMakesTheMissingOnes) {
    factory->CreateAll(Data(4), nullptr, false, std::nullopt);
    FactoryTestCard* first = Card(0);
    // Moves the card off its cell by hand, so that a second placement would show.
    first->transform()->SetLocalPosition(Vector3(999, 0, 0));
    // Fewer elements than cards: the first two cards take the new data, while the other two stay
    // with their old data and ids.
    factory->CreateAll(Data(2, "new"), nullptr, false, std::nullopt);
    EXPECT_EQ(first->data, "new0");
    EXPECT_EQ(first->initializations, 2);
    EXPECT_EQ(At(0), Vector3(999, 0, 0)) << "kept cards are not placed again";
    EXPECT_EQ(Card(3)->data, "card3");
    EXPECT_EQ(factory->GetItemByUniqId("new0"), first) << "a refreshed card is found by its new id";
    EXPECT_EQ(factory->GetItemByUniqId("card0"), nullptr);
    EXPECT_EQ(factory->GetItemByUniqId("card3"), Card(3));

    // Four cards are reused and two are made. Card 5 falls in the third column of the second row,
    // and the content length grows to two rows, 260.
    factory->CreateAll(Data(6, "more"), nullptr, false, std::nullopt);
    ASSERT_EQ(factory->Items().size(), 6U);
    EXPECT_EQ(Card(3)->data, "more3");
    EXPECT_EQ(Card(5)->data, "more5");
    EXPECT_EQ(At(5), Vector3(5 + 2 * 104, -130, 0));
    EXPECT_FLOAT_EQ(area->ContentLength(), 20 + 200 + 10 + 30);

    // With destroyAllIfNotEmpty set nothing is reused, hence a single initialisation. The children
    // are counted after a frame has passed, and only the two new cards remain under the parent.
    factory->CreateAll(Data(2, "fresh"), nullptr, true, std::nullopt);
    engine.Tick();
    ASSERT_EQ(factory->Items().size(), 2U);
    EXPECT_EQ(Card(0)->initializations, 1);
    EXPECT_EQ(factory->GetItemByUniqId("more5"), nullptr);
    EXPECT_EQ(factory->itemsParent->childCount(), 2);
}

// The template list is shorter than the data, so the second element takes the common prefab. A
// null template and one without a card component both return null and leave the list and its
// length unchanged.
TEST_F(FactoryTest, TemplatesPerElementFallBackToTheCommonOneAndBadTemplatesMakeNoCard) {
    auto other =
        engine::Template::Parse("Other", R"({"name": "Other", "components": [{"type": "FactoryTestCard"}]})");
    const std::vector<engine::Template*> templates{other.get()};
    factory->CreateAll(Data(2), &templates, false, std::nullopt);
    EXPECT_EQ(Card(0)->gameObject()->name(), "Other(Clone)");
    EXPECT_EQ(Card(1)->gameObject()->name(), "Card(Clone)");

    engine::testing::LogCapture log;
    factory->prefab = nullptr;
    EXPECT_EQ(factory->Create(nullptr, {}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[Factory] CreateOne(): prefab is null"));
    EXPECT_EQ(factory->Create(plain.get(), {}), nullptr);
    EXPECT_EQ(factory->Items().size(), 2U);
    EXPECT_EQ(factory->itemsParent->childCount(), 3) << "the object without a card stays";
    EXPECT_FLOAT_EQ(area->ContentLength(), 20 + 100 + 30);
}

// Four cards need two rows and three need one, so the removal moves card 2 into slot 1 and
// shortens the content to 150. Removing the same card again, or null, changes nothing.
TEST_F(FactoryTest, RemovedCardIsForgottenAndTheRestCloseUp) {
    factory->CreateAll(Data(4), nullptr, false, std::nullopt);
    IItem* second = factory->Items()[1];
    factory->Remove(second);
    EXPECT_EQ(factory->GetItemByUniqId("card1"), nullptr);
    ASSERT_EQ(factory->Items().size(), 3U);
    EXPECT_EQ(At(1), Vector3(5 + 104, -20, 0));
    EXPECT_FLOAT_EQ(area->ContentLength(), 20 + 100 + 30);
    EXPECT_TRUE(second->MainTransform()->gameObject()->activeSelf()) << "its object is not destroyed";
    factory->Remove(second);
    factory->Remove(nullptr);
    EXPECT_EQ(factory->Items().size(), 3U);

    // With no lines the formula still counts lines minus one gaps, which gives 20 + 0 - 10 + 30 =
    // 40.
    factory->DestroyAll();
    EXPECT_FLOAT_EQ(area->ContentLength(), 20 - 10 + 30);
}

TEST_F(FactoryTest, ScrollingShowsTheCardsLineAndRefusesWithoutBarOrContent) {
    engine::testing::LogCapture log;
    area->SetContentLength(0);
    factory->ScrollToItem(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "scrollableArea.ContentLength == 0. DEVISION BY ZERO."));
    factory->CreateAll(Data(3), nullptr, false, std::nullopt);
    bar->SetValue(0.3F);
    factory->ScrollToItem(2);
    EXPECT_FLOAT_EQ(bar->Value(), 0) << "a single line";
    factory->CreateAll(Data(7), nullptr, true, std::nullopt);
    factory->ScrollToItem(4);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5F);
    EXPECT_FLOAT_EQ(area->Value(), 0.5F);
    factory->ScrollToItem(99);
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    area->SetScrollBar(nullptr);
    factory->ScrollToItem(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "scrollableArea.scrollBar is not defined!"));
    EXPECT_FLOAT_EQ(bar->Value(), 1);
}

// Pressing alone is not what blocks the click: the card is asked after a drag, and again after the
// release. It can answer because creation handed it the scroll area.
TEST_F(FactoryTest, ClickableCardIgnoresClicksWhileItsListIsSwiped) {
    factory->CreateAll(Data(1), nullptr, false, std::nullopt);
    EXPECT_TRUE(Card(0)->ClickAllowed());
    area->PressBackground();
    area->Drag(5);
    EXPECT_FALSE(Card(0)->ClickAllowed());
    area->ReleaseBackground();
    EXPECT_TRUE(Card(0)->ClickAllowed());
}

// The sprite is 60 high around -290, so its top edge is at -290 + 30 = -260, where the layout must
// end. Without the sprite the layout ends on the screen's edge, -400 for a height of 800.
TEST_F(FactoryTest, LayoutEndsOnTheBottomSpriteAndFollowsTheScreensBottomEdge) {
    engine::Screen::SetResolution(1136, 640, true);
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::ui::UICamera>();
    camera->SetOrthographicSize(320);
    camera->SetScaleMode(engine::ui::UICamera::ScaleMode::FitWidth);
    camera->SetNativeResolution(Vector2(1136, 640));
    // The provider is static and the lambda holds this test's camera, so the old one must be put
    // back before the camera goes. The checks in between do not end the test on failure, so the
    // restoring lines are reached.
    const auto saved = GameData::hangarGui.Get();
    GameData::hangarGui = [camera] {
        return std::optional<GameData::SceneGui>(GameData::SceneGui{nullptr, camera});
    };
    auto* layout = GameObject::Create("Layout")->AddComponent<engine::ui::Layout>();
    layout->SetBounds(Vector2(0, -100), Vector2(100, 0));
    auto* bottom = GameObject::Create("Bottom")->AddComponent<engine::ui::SlicedSprite>();
    bottom->SetDimensions(Vector2(1136, 60));
    bottom->transform()->SetPosition(Vector3(0, -290, 0));
    factory->mainLayout = layout;
    factory->bottomSpriteRenderer = bottom;
    engine.Tick();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -260);
    factory->bottomSpriteRenderer = nullptr;
    engine.Tick();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -260) << "nothing is redone while the edge stays";
    // The changed height is what makes the factory measure again; the width stays the same, so the
    // camera's fit to width keeps its scale.
    engine::Screen::SetResolution(1136, 800, true);
    engine.Tick();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -400);
    GameData::hangarGui = saved;
    engine::Screen::SetResolution(1136, 640, true);
}

}  // namespace
