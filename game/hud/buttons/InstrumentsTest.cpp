#include "game/hud/buttons/Instruments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

TEST(SelfTankProgressBarsTest, ArmorIsAFractionOfTheRecordsMaximumAndAZeroMaximumIsEmpty) {
    EXPECT_FLOAT_EQ(SelfTankProgressBars::ArmorFraction(350, 500), 0.7F);
    EXPECT_FLOAT_EQ(SelfTankProgressBars::ArmorFraction(350, 0), 0);
}

class IndicatorsOfSpeedNAltitudeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* hud = GameObject::Create("Instruments");
        scales = hud->AddComponent<IndicatorsOfSpeedNAltitude>();
        scales->spriteSpeedBar = Child(hud, "SpeedBar")->AddComponent<engine::ui::SlicedSprite>();
        scales->spriteSpeedBar->SetDimensions({20, 200});
        scales->spriteAltitudeBar = Child(hud, "AltitudeBar")->AddComponent<engine::ui::SlicedSprite>();
        scales->spriteAltitudeBar->SetDimensions({20, 100});
        scales->lblSpeedSL = Child(hud, "Speed")->AddComponent<engine::ui::Label>();
        scales->lblAltitudeSL = Child(hud, "Altitude")->AddComponent<engine::ui::Label>();
        scales->speedPointer = Child(hud, "SpeedPointer")->transform();
        scales->altitudePointer = Child(hud, "AltitudePointer")->transform();
        scales->minSpeedPointerPositionOffset = 5;
    }

    engine::testing::TestEngine engine;
    IndicatorsOfSpeedNAltitude* scales = nullptr;
};

TEST_F(IndicatorsOfSpeedNAltitudeTest, ThePointersStandWithinTheirScalesAndTheNumbersRoundUp) {
    scales->minAltitudeY = 0;
    scales->maxAltitudeY = 400;
    scales->reductionRatioOfAltitude = 400;
    scales->Show(12.3F, 0, 50, 100);
    EXPECT_EQ(scales->lblSpeedSL->text(), "25");
    EXPECT_NEAR(scales->speedPointer->localPosition().y, 200 * 12.3F / 50, 1e-3);
    EXPECT_FLOAT_EQ(scales->altitudePointer->localPosition().y, 25);
    EXPECT_EQ(scales->lblAltitudeSL->text(), "100");
    scales->Show(80, 0, 50, 100);
    EXPECT_FLOAT_EQ(scales->speedPointer->localPosition().y, 200);
}

TEST_F(IndicatorsOfSpeedNAltitudeTest, ZeroRangesPutThePointersAtTheBottomInsteadOfDividingByZero) {
    scales->Show(10, 30, 30, 100);
    EXPECT_FLOAT_EQ(scales->speedPointer->localPosition().y, 5);
    EXPECT_FLOAT_EQ(scales->altitudePointer->localPosition().y, 0);
    EXPECT_FALSE(std::isnan(scales->altitudePointer->localPosition().y));
}

}  // namespace
