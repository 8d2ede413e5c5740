/*
 * Checks the bars by the sizes, clip rectangles and active flags of their filler sprites. The
 * first fixture builds a bar from whichever fillers a test passes in and counts its change events.
 * The second builds a step bar with its named children under an inactive parent, then activates it
 * so that Awake finds them. The badge test uses a tween that only counts plays and moves time
 * forward to see when they happen.
 */
#include "game/ui/ProgressBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "game/ui/TweenBase.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class ProgressBarTest : public ::testing::Test {
protected:
    template <class T>
    T* MakeFiller(const char* name, float scale = 1) {
        // The scale applies to x and y alike, so a vertical bar, whose length runs along y, can be
        // tested with it too.
        auto* filler = GameObject::Create(name)->AddComponent<T>();
        filler->SetScale(Vector3(scale, scale, 1));
        return filler;
    }
    // A bar of 100 with end caps of 5 and a shortest filler of 12, woken at its first frame.
    ProgressBar* MakeBar(engine::ui::SlicedSprite* sliced, engine::ui::TiledSprite* tiled = nullptr,
                         engine::ui::ClippedSprite* clipped = nullptr, bool vertical = false) {
        auto* bar = GameObject::Create("Bar")->AddComponent<ProgressBar>();
        // Fillers and sizes have to be in place before the first SetPercentage or frame, because
        // Init reads them once.
        bar->fillerSliced = sliced;
        bar->fillerTiled = tiled;
        bar->fillerClipped = clipped;
        bar->fullSize = 100;
        bar->leftGradientBorder = 5;
        bar->rightGradientBorder = 5;
        bar->minFillerLength = 12;
        bar->isVertical = vertical;
        bar->PercentageChanged += engine::MakeDelegate(this, &ProgressBarTest::OnChanged);
        return bar;
    }
    void OnChanged(ProgressBar*) { ++changes; }

    engine::testing::TestEngine engine;
    int changes = 0;
};

TEST_F(ProgressBarTest, AStretchedFillerGrowsBetweenItsCapsFromItsShortestLengthToTheFullSize) {
    auto* filler = MakeFiller<engine::ui::SlicedSprite>("Filler");
    filler->SetDimensions(Vector2(30, 16));
    ProgressBar* bar = MakeBar(filler);
    engine.Tick();
    ASSERT_TRUE(bar->IsInited());
    EXPECT_EQ(filler->dimensions(), Vector2(30, 16)) << "kept as authored until the first fraction";
    // The usable length is 100 - 5 - 5 = 90. Half gives 5 + 45 + 5 = 55; 0.01 gives 10.9, which
    // the minimum lifts to 12; 1.5 is clamped to 1; and 0.000001 sits exactly on the limit, so it
    // still shows.
    const struct {
        float percentage;
        float length;
    } cases[] = {{0.5F, 55}, {1, 100}, {0.01F, 12}, {1.5F, 100}, {0.000001F, 12}};
    for (const auto& c : cases) {
        bar->SetPercentage(c.percentage);
        EXPECT_TRUE(filler->gameObject()->activeSelf()) << c.percentage;
        EXPECT_FLOAT_EQ(filler->dimensions().x, c.length) << c.percentage;
        EXPECT_EQ(filler->dimensions().y, 16);
    }
    // The minimum length affects only the drawing, not the stored fraction.
    EXPECT_EQ(bar->Percentage(), 0.000001F);
    // One value falls under the empty limit, the other is clamped to 0. Going back to 0.5 first
    // makes the filler active again, so each value has to hide it anew.
    for (float empty : {0.0000005F, -3.0F}) {
        bar->SetPercentage(0.5F);
        bar->SetPercentage(empty);
        EXPECT_FALSE(filler->gameObject()->activeSelf()) << empty;
    }
}

TEST_F(ProgressBarTest, TheFractionIsAnnouncedAtEveryCallButRefillsOnlyOnAChange) {
    auto* filler = MakeFiller<engine::ui::SlicedSprite>("Filler");
    ProgressBar* bar = MakeBar(filler);
    bar->SetPercentage(0);
    EXPECT_TRUE(bar->IsInited()) << "a fraction before the first frame initialises the bar";
    EXPECT_FALSE(filler->gameObject()->activeSelf()) << "the first 0 counts as a change";
    bar->SetPercentage(0.5F);
    // A size no fraction would produce: if it is still there after the repeated 0.5, no refill
    // took place.
    filler->SetDimensions(Vector2(1, 1));
    bar->SetPercentage(0.5F);
    EXPECT_EQ(filler->dimensions(), Vector2(1, 1));
    // Three calls, three events, although the last one changed nothing.
    EXPECT_EQ(changes, 3);
}

TEST_F(ProgressBarTest, AScaledFillerIsFullAtItsOwnFullSizeAndAVerticalBarGrowsUp) {
    auto* tiled = MakeFiller<engine::ui::TiledSprite>("Tiled", 2);
    // The width of 8 has to stay, since a vertical bar changes only the height.
    tiled->SetDimensions(Vector2(8, 30));
    ProgressBar* bar = MakeBar(nullptr, tiled, nullptr, true);
    bar->SetPercentage(1);
    // The authored 100 is multiplied by the filler's scale of 2 during initialisation.
    EXPECT_EQ(bar->FullSize(), 200);
    // In the filler's own units a full bar is 5 + 180 / 2 + 5 = 100, which its scale of 2 draws as
    // 200.
    EXPECT_EQ(tiled->dimensions(), Vector2(8, 100));
    bar->SetPercentage(0.25F);
    EXPECT_EQ(tiled->dimensions(), Vector2(8, 5 + 180 * 0.25F / 2 + 5));
}

TEST_F(ProgressBarTest, AClippedFillerShowsTheFractionOfItsWidthOrHeight) {
    auto* clipped = MakeFiller<engine::ui::ClippedSprite>("Clipped");
    // Uneven values in every field, so that a change to anything but the width would show.
    clipped->SetClipRect(engine::Rect(0.1F, 0.2F, 1, 0.5F));
    ProgressBar* horizontal = MakeBar(nullptr, nullptr, clipped);
    horizontal->SetPercentage(0.3F);
    EXPECT_EQ(clipped->clipRect(), engine::Rect(0.1F, 0.2F, 0.3F, 0.5F));
    auto* upright = MakeFiller<engine::ui::ClippedSprite>("Upright");
    MakeBar(nullptr, nullptr, upright, true)->SetPercentage(0.7F);
    // The vertical bar changes the height alone and leaves the default width of 1.
    EXPECT_EQ(upright->clipRect(), engine::Rect(0, 0, 1, 0.7F));
}

TEST_F(ProgressBarTest, TheFillerNamedIsTheOneDrawn) {
    auto* sliced = MakeFiller<engine::ui::SlicedSprite>("Sliced");
    auto* tiled = MakeFiller<engine::ui::TiledSprite>("Tiled");
    ProgressBar* bar = MakeBar(sliced, tiled);
    // Both fillers are set, and the tiled one takes precedence.
    EXPECT_EQ(bar->Filler(), tiled) << "before initialisation too";
    // A colour set before initialisation must land on the filler that will be used, and the sliced
    // one must stay white.
    bar->SetBarColor(engine::Color::red());
    bar->SetPercentage(1);
    EXPECT_EQ(bar->Filler(), tiled);
    EXPECT_EQ(bar->GetTypedFiller<engine::ui::TiledSprite>(), tiled);
    EXPECT_EQ(bar->GetTypedFiller<engine::ui::SlicedSprite>(), nullptr);
    EXPECT_EQ(tiled->color(), engine::Color::red());
    EXPECT_EQ(sliced->color(), engine::Color::white());
    EXPECT_EQ(tiled->dimensions().x, 100);
    EXPECT_FLOAT_EQ(bar->FillerWidth(), 100);
    // With its left end at -50 and a width of 100 the filler ends at 50; without the right cap of
    // 5 that is 45.
    tiled->transform()->SetLocalPosition(Vector3(-50, 0, 0));
    EXPECT_FLOAT_EQ(bar->FillerEdge(), 50);
    EXPECT_FLOAT_EQ(bar->FillerEdgeCorrected(), 45);
}

TEST_F(ProgressBarTest, ConnectedBarsFollowTheMainBarWhileItLives) {
    ProgressBar* main = MakeBar(MakeFiller<engine::ui::SlicedSprite>("Main"));
    ProgressBar* mirror = MakeBar(MakeFiller<engine::ui::SlicedSprite>("Mirror"));
    auto* connection = GameObject::Create("Connection")->AddComponent<ConnectedProgressBar>();
    connection->mainProgressBar = main;
    // The null entry stands for an unassigned slot, which must be skipped.
    connection->connectedProgressBar = {mirror, nullptr};
    // Runs Start on the connection, which is where it subscribes to the main bar.
    engine.Tick();
    main->SetPercentage(0.4F);
    EXPECT_EQ(mirror->Percentage(), 0.4F);
    engine::Object::Destroy(connection->gameObject());
    // Gives the destruction a frame to take effect, after which the mirror must keep its 0.4.
    engine.Tick();
    main->SetPercentage(0.9F);
    EXPECT_EQ(mirror->Percentage(), 0.4F);
}

class ProgressBarQuantizedTest : public ::testing::Test {
protected:
    ProgressBarQuantizedTest() {
        // The two sprites differ in width and height, so mixing up the parts would give wrong
        // numbers.
        engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
            "QuantizedTest", {{"step", Vector2(20, 10)}, {"gap", Vector2(16, 8)}}));
    }
    ProgressBarQuantized* Make(bool withEmpty = true) {
        GameObject* object = GameObject::Create("Steps");
        object->transform()->SetLocalPosition(Vector3(100, 5, 0));
        // Adding the component to an active object could wake it before its references are set;
        // held inactive, it wakes with the children and the centre in place.
        object->SetActive(false);
        const auto part = [&](const char* name, const char* sprite) {
            auto* tiled =
                GameObject::Create(name, object->transform())->AddComponent<engine::ui::TiledSprite>();
            tiled->SetCollection("QuantizedTest");
            tiled->SetSprite(sprite);
            return tiled;
        };
        filled = part("Filled", "step");
        if (withEmpty)
            empty = part("Empty", "gap");
        auto* bar = object->AddComponent<ProgressBarQuantized>();
        middle = GameObject::Create("Center", object->transform());
        // The y and z offsets are there to show that centring moves x only.
        middle->transform()->SetLocalPosition(Vector3(0, 3, 4));
        bar->center = middle->transform();
        object->SetActive(true);
        return bar;
    }

    engine::testing::TestEngine engine;
    engine::ui::TiledSprite* filled = nullptr;
    engine::ui::TiledSprite* empty = nullptr;
    GameObject* middle = nullptr;
};

TEST_F(ProgressBarQuantizedTest, StepsAreDrawnFilledThenEmptyAndTheBarCentresOnTheTenStepPlace) {
    ProgressBarQuantized* bar = Make();
    bar->SetSize(4);
    // Six of four steps is cut to 4, so the filled part is 4 * 20 = 80 wide and the empty part has
    // no width.
    bar->SetPosition(6);
    EXPECT_EQ(bar->Position(), 4);
    EXPECT_EQ(filled->dimensions(), Vector2(80, 10));
    EXPECT_EQ(empty->dimensions(), Vector2(0, 8));
    // Six steps short of ten move the bar by 6 * 20 / 2 = 60, from 100 to 160.
    EXPECT_EQ(bar->transform()->localPosition(), Vector3(160, 5, 0)) << "3 step widths right";

    bar->SetPosition(1);
    EXPECT_EQ(filled->dimensions(), Vector2(20, 10));
    // Three empty steps of 16 make 48, starting right after the filled 20.
    EXPECT_EQ(empty->dimensions(), Vector2(48, 8));
    EXPECT_EQ(empty->transform()->localPosition(), Vector3(20, 0, 0));
    // Half of 20 + 48 is 34, added to the bar's x of 160; y is the bar's 5 plus the child's 3.
    EXPECT_EQ(middle->transform()->position(), Vector3(160 + 34, 8, 4));

    // A negative size becomes 0 and pulls the position down with it.
    bar->SetSize(-2);
    EXPECT_EQ(bar->Size(), 0);
    EXPECT_EQ(bar->Position(), 0);
}

// Only "Filled" exists here, so Awake turns the object off as soon as it is activated.
TEST_F(ProgressBarQuantizedTest, ABarWithoutItsEmptyPartSwitchesItselfOff) {
    ProgressBarQuantized* bar = Make(false);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

// Counts the plays it is asked for.
class CountingTween : public TweenBase {
public:
    void Play() override { ++plays; }
    int plays = 0;
};

TEST(AnimatedIndicatorTest, ATextReplaysTheTweenEveryThreeSecondsOnOneScheduleAndNoTextStopsIt) {
    engine::testing::TestEngine engine(0.25);
    GameObject* object = GameObject::Create("Badge");
    object->SetActive(false);
    auto* label = GameObject::Create("lbl", object->transform())->AddComponent<engine::ui::Label>();
    label->SetText("5");
    auto* tween = GameObject::Create("Tween")->AddComponent<CountingTween>();
    auto* badge = object->AddComponent<AnimatedIndicator>();
    badge->lblValue = label;
    badge->tweenBase = tween;
    object->SetActive(true);
    // Waking clears the authored "5" and hides the badge until a value is set.
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(label->text(), "");

    badge->SetValue("!");
    EXPECT_TRUE(object->activeSelf());
    engine.Tick();
    // The first play comes without waiting for the three seconds.
    EXPECT_EQ(tween->plays, 1);
    engine.TickSeconds(2);
    // Two seconds into the interval the text is set twice more. The next play is still due one
    // second later, and only one comes, so neither call restarted or doubled the schedule.
    badge->SetValue("!");
    badge->SetValue("!!");
    engine.TickSeconds(1);
    EXPECT_EQ(tween->plays, 2);
    engine.TickSeconds(3);
    EXPECT_EQ(tween->plays, 3);

    badge->SetValue("");
    EXPECT_FALSE(object->activeSelf());
    // Nine seconds would have held three more plays had the schedule kept running.
    engine.TickSeconds(9);
    EXPECT_EQ(tween->plays, 3);
}

}  // namespace
