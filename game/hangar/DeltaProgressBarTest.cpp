/*
 * Checks the bar's repaint through its visible parts: the fill percentage, the coloured segment,
 * the delimiter, the arrows and both texts. A fixture builds a bar with fixed sizes, and its
 * helper passes in maxima and values and repaints. One table-driven test runs the number cases,
 * and two further tests cover the placing of the difference label and which setters repaint by
 * themselves. Expected positions are in the bar's own units, where 800 is a full bar.
 */
#include "game/hangar/DeltaProgressBar.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The UTF-8 forms of ARROW_UP_CODE (9650) and ARROW_DOWN_CODE (9660), since label texts are
// compared here as byte strings.
const std::string Up = "\xE2\x96\xB2";
const std::string Down = "\xE2\x96\xBC";

// A bar of 800 with its filler at x 0, segment borders of 4 (left) and 2 (right), a shortest segment of 10,
// gradient borders of 0, woken at its first frame.
class DeltaProgressBarTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    DeltaProgressBar* bar = nullptr;

    // Makes a child of the bar with one component. Local positions in the tests are therefore
    // relative to the bar.
    template <class T>
    T* Part(const char* name) {
        return GameObject::Create(name, bar->transform())->AddComponent<T>();
    }

    void SetUp() override {
        bar = GameObject::Create("ArmorBar")->AddComponent<DeltaProgressBar>();
        bar->fillerSliced = Part<engine::ui::SlicedSprite>("Filler");
        bar->fillerSliced->SetDimensions(Vector2(0, 20));
        bar->fullSize = 800;
        bar->rightBorder = 2;
        bar->deltaSpriteLeftBorder = 4;
        bar->minDeltaSpriteLength = 10;
        bar->deltaSpritePos = Part<engine::ui::SlicedSprite>("DeltaPos");
        bar->deltaSpriteNeg = Part<engine::ui::SlicedSprite>("DeltaNeg");
        // The height of 12 is checked again after a repaint, which may change only the width.
        bar->deltaSpritePos->SetDimensions(Vector2(1, 12));
        bar->deltaSpriteNeg->SetDimensions(Vector2(1, 12));
        bar->arrowSpritePos = GameObject::Create("ArrowPos", bar->transform());
        bar->arrowSpriteNeg = GameObject::Create("ArrowNeg", bar->transform());
        bar->deltaDelimiter = GameObject::Create("Delimiter", bar->transform());
        bar->titleLabel = Part<engine::ui::Label>("Title");
        bar->valueLabel = Part<engine::ui::Label>("Value");
        bar->deltaLabel = Part<engine::ui::Label>("Delta");
        // The value label's x of 100 is the anchor from which the difference label's place is
        // worked out.
        bar->valueLabel->transform()->SetLocalPosition(Vector3(100, 7, 0));
        bar->deltaLabel->transform()->SetLocalPosition(Vector3(0, 7, 0));
        bar->positiveColor = engine::Color(0, 1, 0, 1);
        bar->negativeColor = engine::Color(1, 0, 0, 1);
        // The first frame comes after the wiring, so the bar wakes with its parts and sizes in
        // place.
        t.Tick();
    }

    // The maxima setters repaint at once, still with the previous values, while the value setters
    // don't. The closing Repaint is what makes the new values show.
    void Fill(float primaryMax, float secondaryMax, float primary, float secondary) {
        bar->SetPrimaryMax(primaryMax);
        bar->SetSecondaryMax(secondaryMax);
        bar->SetPrimaryValue(primary);
        bar->SetSecondaryValue(secondary);
        bar->Repaint();
    }
    // Reads the object's own switch, so a hidden parent would make no difference to the result.
    static bool Shown(const engine::Component* part) { return part->gameObject()->activeSelf(); }
};

struct BarCase {
    const char* name;
    float primaryMax, secondaryMax, primary, secondary;
    int32_t decimalDigits;
    bool showDeltaSign;
    bool addArrow;
    // Expected.
    float percentage;
    // The text for the secondary (selected) value, not for the primary one that the fill shows.
    std::string value;
    // Empty: no difference shown.
    std::string delta;
    // Picks which segment, arrow and colour are expected. It has no effect when `delta` is empty,
    // because both sides must then be hidden.
    bool positive;
    float segmentX;
    float segmentWidth;
};

// GoogleTest calls this to print a parameter, so a failure names its case instead of dumping the
// struct's bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class DeltaProgressBarCaseTest : public DeltaProgressBarTest,
                                 public ::testing::WithParamInterface<BarCase> {};

TEST_P(DeltaProgressBarCaseTest, DrawsTheFillTheSegmentAndBothTexts) {
    const BarCase& c = GetParam();
    bar->decimalDigits = c.decimalDigits;
    bar->showDeltaSign = c.showDeltaSign;
    bar->addArrowSymbolToDeltaLabel = c.addArrow;
    Fill(c.primaryMax, c.secondaryMax, c.primary, c.secondary);

    EXPECT_FLOAT_EQ(bar->Percentage(), c.percentage);
    EXPECT_EQ(bar->valueLabel->text(), c.value);
    // An empty expected text stands for no difference. The label, both segments, both arrows and
    // the delimiter must then all be off.
    const bool real = !c.delta.empty();
    EXPECT_EQ(bar->IsRealDelta(), real);
    EXPECT_EQ(Shown(bar->deltaLabel.get()), real);
    EXPECT_EQ(Shown(bar->deltaSpritePos.get()), real && c.positive);
    EXPECT_EQ(Shown(bar->deltaSpriteNeg.get()), real && !c.positive);
    EXPECT_EQ(bar->arrowSpritePos->activeSelf(), real && c.positive);
    EXPECT_EQ(bar->arrowSpriteNeg->activeSelf(), real && !c.positive);
    EXPECT_EQ(bar->deltaDelimiter->activeSelf(), real);
    // Without a difference the segment is hidden, so the zeros in the table for its place and
    // width are not compared.
    if (!real)
        return;
    EXPECT_EQ(bar->deltaLabel->text(), c.delta);
    EXPECT_EQ(bar->deltaLabel->color(), c.positive ? bar->positiveColor : bar->negativeColor);
    const engine::ui::SlicedSprite* segment = (c.positive ? bar->deltaSpritePos : bar->deltaSpriteNeg).get();
    EXPECT_FLOAT_EQ(segment->transform()->localPosition().x, c.segmentX);
    EXPECT_FLOAT_EQ(segment->dimensions().x, c.segmentWidth);
    EXPECT_FLOAT_EQ(segment->dimensions().y, 12) << "the segment keeps its height";
    // The segment's x is its right end, so the delimiter stands at its left end: 450 - 156 = 294
    // in the first case, and 600 - 400 = 200 for the negative one, which is where the selected
    // value 100 of 400 falls.
    EXPECT_FLOAT_EQ(bar->deltaDelimiter->transform()->localPosition().x, c.segmentX - c.segmentWidth);
}

// The larger maximum is the scale. In "Decimals" 1.25 of 8 fills 125 and 2.75 of 8 reaches 275, so
// the length is 150 and the width 156. In "HalfRoundsDownToEven" 2.5 + 4 + 2 = 8.5 is under the
// shortest segment, so 10 is used. The tolerance lies between 0.0000005 and 0.000002, and a
// difference just above it is shown even though its text rounds to 0. Case names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, DeltaProgressBarCaseTest,
    ::testing::Values(
        // Scale 800: the fill ends at 300, the segment one length (150) beyond, 150 + 4 + 2 wide.
        BarCase{"SelectedOfABiggerGroup", 500, 800, 300, 450, 0, true, true, 0.375F, "450", Up + "  +150",
                true, 450, 156},
        BarCase{"SameValue", 800, 800, 300, 300, 0, true, true, 0.375F, "300", "", true, 0, 0},
        BarCase{"BelowTheTolerance", 800, 800, 0, 0.0000005F, 0, false, true, 0, "0", "", true, 0, 0},
        BarCase{"AboveTheTolerance", 800, 800, 0, 0.000002F, 0, false, true, 0, "0", Up + "  0", true,
                0.000002F, 10},
        BarCase{"HalfRoundsDownToEven", 800, 800, 0, 2.5F, 0, false, false, 0, "2", "  2", true, 2.5F, 10},
        BarCase{"HalfRoundsUpToEven", 800, 800, 0, 3.5F, 0, false, false, 0, "4", "  4", true, 3.5F, 10},
        // The fill ends at 600; a negative segment stands at the fill's end, as wide as its length (400).
        BarCase{"NegativeWithSignWithoutArrow", 400, 400, 300, 100, 0, true, false, 0.75F, "100", "  -200",
                false, 600, 400},
        BarCase{"Decimals", 8, 8, 1.25F, 2.75F, 1, false, true, 0.15625F, "2.8", Up + "  1.5", true, 275,
                156},
        // Nothing to scale by: no fill, and the segment takes the whole bar, at most to its end.
        BarCase{"ZeroScale", 0, 0, 0, 5, 0, true, true, 0, "5", Up + "  +5", true, 800, 806}),
    [](const auto& info) { return std::string(info.param.name); });

// The gap is the value text's width plus the default spacing of 15, taken from x 100, so a longer
// number pushes the difference further left. With the switch off, a repaint must leave the label
// at the x it was given, here 0.
TEST_F(DeltaProgressBarTest, TheDifferenceTextStandsLeftOfTheValueText) {
    Fill(800, 800, 300, 450);
    EXPECT_FLOAT_EQ(bar->deltaLabel->transform()->localPosition().x, 100 - (bar->valueLabel->Size().x + 15));
    EXPECT_FLOAT_EQ(bar->deltaLabel->transform()->localPosition().y, 7);

    bar->moveDeltaLabelForTheValueLabel = false;
    bar->deltaLabel->transform()->SetLocalPosition(Vector3(0, 7, 0));
    Fill(800, 800, 300, 200);
    EXPECT_FLOAT_EQ(bar->deltaLabel->transform()->localPosition().x, 0);
}

// The value label stays empty after SetSecondaryValue and shows 42 with its suffix only once
// SetSecondaryMax has repainted.
TEST_F(DeltaProgressBarTest, ValuesWaitForARepaintWhileMaximaRepaintAtOnce) {
    bar->valueSuffix = " kn";
    bar->SetSecondaryValue(42);
    EXPECT_EQ(bar->valueLabel->text(), "");
    bar->SetSecondaryMax(100);
    EXPECT_EQ(bar->valueLabel->text(), "42 kn");
    bar->SetTitle("Speed");
    EXPECT_EQ(bar->Title(), "Speed");
}

}  // namespace
