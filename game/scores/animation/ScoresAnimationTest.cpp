/*
 * Plays the leaderboard animations tick by tick on a page of real rows and compares the places,
 * scores and positions they show. Board() builds the page as it stands after the change, and
 * Setup() takes the highlighted row back to the old place and score of the delta. Show() then runs
 * as a coroutine, driven by the ticks of the test engine, until IsAnimating() turns false.
 * SmoothStep01 is tested alone, without the fixture.
 */
#include "game/scores/animation/ScoresAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"
#include "game/scores/animation/ScoresAnimationManager.h"

namespace {

using namespace Halvo::Scores::Animation;

constexpr float FRAME = 0.02F;

class ScoresAnimationTest : public ::testing::Test {
protected:
    // Built before the constructor body makes the first GameObject and destroyed after the
    // destructor body, so the resets there still have an engine.
    engine::testing::TestEngine frames{FRAME};
    engine::ui::ScrollArea* area = nullptr;
    ScoresItemPlayer* rowTemplate = nullptr;
    ScoresPage* page = nullptr;

    ScoresAnimationTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        area = engine::GameObject::Create("ScrollArea")->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(300);
        engine::GameObject* templates = engine::GameObject::Create("Templates");
        templates->SetActive(false);
        engine::GameObject* row = engine::GameObject::Create("PlayerRow", templates->transform());
        row->AddComponent<engine::ui::Layout>()->SetBounds({-100, -50}, {100, 0});
        rowTemplate = row->AddComponent<ScoresItemPlayer>();
        rowTemplate->scoreLabel =
            engine::GameObject::Create("Score", row->transform())->AddComponent<engine::ui::Label>();
    }
    ~ScoresAnimationTest() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    // A board of `count` players, place i with id i and score 1000 − i; the player is `own`.
    void Board(int count, int own) {
        ProfileInfo::profileId = own;
        page = engine::GameObject::Create("Content_week_world", area->transform())
                   ->AddComponent<ScoresPagePlayers>();
        page->placeKey = "world";
        page->scrollArea = area;
        page->scoresItemPrefab = rowTemplate;
        page->Init();
        for (int i = 1; i <= count; ++i) {
            const core::JsonNode row{
                {"id", i}, {"nickName", "P" + std::to_string(i)}, {"score", 1000 - i}, {"place", i}};
            page->AddItem(&row);
        }
        page->Reposition();
    }
    // In the tests Animation<Kind>() means this member, while Animation::ChangePlace still finds
    // the type, because a name before :: is never looked up as a function.
    template <class Kind>
    Kind* Animation() {
        return engine::GameObject::Create("Animation")->AddComponent<Kind>();
    }
    std::vector<int> Places() const {
        std::vector<int> places;
        for (const auto& row : page->PageItems())
            places.push_back(row->Place());
        return places;
    }
    static float Y(const ScoresItem& row) { return row.transform()->localPosition().y; }
    float SlotY(int index) const {
        return -(page->ItemHeight() + page->spaceBetweenItems) * static_cast<float>(index);
    }
    // A row without the score interface makes the cast throw; an empty score gives -1, which
    // matches none of the scores expected here.
    static int ScoreOf(const ScoresItem& row) {
        return dynamic_cast<const ICanHazScore&>(row).Score().value_or(-1);
    }
    // Returns simulated seconds. The 30 s limit, about 1500 ticks, keeps an endless animation from
    // hanging the run, so the caller has to check IsAnimating() afterwards. The animation must
    // count as running right after StartCoroutine(), or the loop would not tick at all.
    float Run(ScoresAnimation& animation) {
        animation.StartCoroutine(animation.Show());
        float elapsed = 0;
        while (animation.IsAnimating() && elapsed < 30) {
            frames.Tick();
            elapsed += FRAME;
        }
        return elapsed;
    }
};

TEST_F(ScoresAnimationTest, ThePlayerTravelsUpPastTheRowsItOvertook) {
    Board(50, 47);
    ScoresItem* own = page->HighlightedItem();
    ASSERT_NE(own, nullptr);
    // The board itself gives this row 953 points (1000 − 47), so the 100 and 400 checked below can
    // come only from the delta.
    const LeaderboardDelta delta{"week", "world", {50, 100}, {47, 400}, Animation::ChangePlace};
    auto* change = Animation<PlaceChange>();
    ASSERT_TRUE(change->Setup(area, page, delta, own));

    EXPECT_EQ(change->scoresItemToMovePosition, 46);
    EXPECT_EQ(page->PageItems()[49].get(), own) << "the row starts in its old slot";
    EXPECT_FLOAT_EQ(Y(*own), SlotY(49));
    // The board had places 46 to 50 at indexes 45 to 49. With the player moved from index 46 to
    // 49, the rows of places 48, 49 and 50 shift to indexes 46 to 48 and show 47, 48 and 49.
    const std::vector<int> places = Places();
    EXPECT_EQ(std::vector<int>(places.begin() + 45, places.end()), (std::vector<int>{46, 47, 48, 49, 50}))
        << "the three rows it overtook show the places one better";
    EXPECT_EQ(ScoreOf(*own), 100);

    Run(*change);
    EXPECT_FALSE(change->IsAnimating());
    EXPECT_EQ(own->Place(), 47);
    EXPECT_EQ(ScoreOf(*own), 400) << "the final score is exact";
    EXPECT_FLOAT_EQ(Y(*own), SlotY(46));
    // The animation moves the rows but leaves the list in its order from Setup(): the passed rows
    // keep indexes 46 to 48 while they lie in slots 47 to 49.
    for (int index = 46; index <= 48; ++index) {
        const ScoresItem& passed = *page->PageItems()[static_cast<std::size_t>(index)];
        EXPECT_EQ(passed.Place(), index + 2) << "each passed row counts one place up";
        EXPECT_FLOAT_EQ(Y(passed), SlotY(index + 1)) << "and slides one slot down";
    }
    EXPECT_EQ(page->PageItems()[45]->Place(), 46) << "a row above the climb stays";
}

TEST_F(ScoresAnimationTest, TheOldSlotIsTheLastWhenItLiesBeyondThePage) {
    struct Case {
        const char* what;
        int own, oldPlace, newPlace;
        int ownIndexAfterSetup;
    };
    // Five rows end at index 4, so old places 20 and 8, which would be indexes 19 and 7, both fall
    // back to it. The row still shows the real old place.
    const std::vector<Case> cases{
        {"old slot past the end: from the last slot", 3, 20, 3, 4},
        {"already the last row: not moved", 5, 8, 5, 4},
    };
    for (const Case& c : cases) {
        Board(5, c.own);
        ScoresItem* own = page->HighlightedItem();
        const LeaderboardDelta delta{
            "week", "world", {c.oldPlace, 1}, {c.newPlace, 2}, Animation::ChangePlace};
        auto* change = Animation<PlaceChange>();
        ASSERT_TRUE(change->Setup(area, page, delta, own)) << c.what;
        EXPECT_EQ(page->PageItems()[static_cast<std::size_t>(c.ownIndexAfterSetup)].get(), own) << c.what;
        EXPECT_EQ(own->Place(), c.oldPlace) << c.what;
        // Both cases share one scroll area, so the old page is destroyed and a frame passes before
        // the next board is built.
        engine::Object::Destroy(page->gameObject());
        frames.Tick();
    }
}

TEST_F(ScoresAnimationTest, NumbersCountInWholeStepsToTheExactValues) {
    Board(3, 3);
    ScoresItem* own = page->HighlightedItem();
    const LeaderboardDelta delta{"week", "world", {14, 120}, {3, 997}, Animation::TransitionNumbers};
    auto* numbers = Animation<NumbersTransition>();
    ASSERT_TRUE(numbers->Setup(area, page, delta, own));
    EXPECT_EQ(own->Place(), 14);
    numbers->StartCoroutine(numbers->Show());
    float elapsed = 0;
    int lastPlace = 14;
    int lastScore = 120;
    bool counted = false;
    while (numbers->IsAnimating() && elapsed < 30) {
        frames.Tick();
        elapsed += FRAME;
        EXPECT_LE(own->Place(), lastPlace) << "the place only climbs";
        // The score counts from the old one once the list has scrolled to the row.
        if (elapsed > numbers->scrollDuration + FRAME) {
            EXPECT_GE(ScoreOf(*own), lastScore);
            lastScore = ScoreOf(*own);
        }
        // A jump straight from 14 to 3 would also pass the check above, so a place from 4 to 13
        // has to be seen.
        counted = counted || (own->Place() > 3 && own->Place() < 14);
        lastPlace = own->Place();
    }
    EXPECT_TRUE(counted) << "places in between are shown";
    EXPECT_NEAR(elapsed, 7.3F, 0.15F) << "2 s of scrolling, 5 s of counting, 0.3 s of shrinking";
    EXPECT_EQ(own->Place(), 3);
    EXPECT_EQ(ScoreOf(*own), 997);
    EXPECT_FLOAT_EQ(own->transform()->localScale().x, 1.0F) << "the row is back to its size";
}

TEST(SmoothStep, IsClampedAndEasesBothEnds) {
    EXPECT_FLOAT_EQ(SmoothStep01(-1), 0);
    // The expected values fit t²(3 − 2t): 0.25 gives 0.0625 × 2.5 = 0.15625. Without the clamp, −1
    // would give 5 and 2 would give −4.
    EXPECT_FLOAT_EQ(SmoothStep01(0.5F), 0.5F);
    EXPECT_FLOAT_EQ(SmoothStep01(0.25F), 0.15625F);
    EXPECT_FLOAT_EQ(SmoothStep01(2), 1);
}

}  // namespace
