#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
// ProgressBar.h reads its tiled filler inline.
#include "engine/ui/TiledSprite.h"
#include "game/ui/ProgressBar.h"

class HorizontalLayout;

// A bar that fills to the current value and marks the difference to a selected value with a coloured
// segment at the end of the fill, the selected value as a number and the difference as a signed one.
class DeltaProgressBar : public ProgressBar {
public:
    static constexpr char32_t ARROW_UP_CODE = 9650;
    static constexpr char32_t ARROW_DOWN_CODE = 9660;

    engine::Ref<engine::ui::SlicedSprite> deltaSpritePos;
    engine::Ref<engine::ui::SlicedSprite> deltaSpriteNeg;
    float minDeltaSpriteLength = 0;
    float deltaSpriteLeftBorder = 0;
    bool moveDeltaLabelForTheValueLabel = true;
    float spaceBetweenValueAndDeltaLabels = 15;
    bool showDeltaSign = false;
    bool addArrowSymbolToDeltaLabel = true;
    engine::Ref<HorizontalLayout> valueHorizontalLayout;
    engine::Ref<engine::GameObject> arrowSpritePos;
    engine::Ref<engine::GameObject> arrowSpriteNeg;
    engine::Ref<engine::ui::Label> titleLabel;
    engine::Ref<engine::ui::Label> valueLabel;
    engine::Ref<engine::ui::Label> deltaLabel;
    // 0 to 15.
    int32_t decimalDigits = 0;
    engine::Ref<engine::GameObject> deltaDelimiter;
    engine::Color positiveColor;
    engine::Color negativeColor;
    std::string valueSuffix;

    float PrimaryMax() const { return primaryMax; }
    void SetPrimaryMax(float value);
    float SecondaryMax() const { return secondaryMax; }
    void SetSecondaryMax(float value);
    // The values are set without a repaint: a caller sets both, then repaints.
    float PrimaryValue() const { return primaryValue; }
    void SetPrimaryValue(float value) { primaryValue = value; }
    float SecondaryValue() const { return secondaryValue; }
    void SetSecondaryValue(float value) { secondaryValue = value; }
    std::string Title() const;
    void SetTitle(const std::string& value);
    // Whether the last repaint found a difference.
    bool IsRealDelta() const { return isRealDelta; }

    void Repaint();

    void Fields(engine::FieldVisitor& f) override;

private:
    void HideDelta();
    void PlaceSegment(engine::ui::SlicedSprite& segment, float length, float d, bool positive);
    std::string NumberText(double value) const;
    void LayOutLabels();

    float primaryMax = 0;
    float secondaryMax = 0;
    float primaryValue = 0;
    float secondaryValue = 0;
    bool isRealDelta = false;
};
