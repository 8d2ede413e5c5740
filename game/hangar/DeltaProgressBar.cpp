/*
 * Draws a bar that compares two values: the filler shows the primary value against the larger
 * maximum, the value label shows the secondary value, and a segment, an arrow and a delta label
 * show the difference. Repaint does this in one pass, and the maximum setters run it. It stops
 * early when the values are practically equal, hiding the delta parts; otherwise it places the
 * segment at the filler's edge and lays out the labels last.
 */
#include "game/hangar/DeltaProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/Culture.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/ui/Aligners.h"

ENGINE_REGISTER_COMPONENT(DeltaProgressBar, "DeltaProgressBar");

namespace {

// Holds for codes from 0x80 to 0xFFFF: two bytes below 0x800, three from there on. 0x25B2 becomes
// E2 96 B2.
std::string Utf8(char32_t code) {
    std::string text;
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    text += static_cast<char>(0x80 | (code & 0x3F));
    return text;
}

// The engine's clamp: the lower bound wins when the bounds cross.
float Clamp(float value, float min, float max) {
    // PlaceSegment passes crossed bounds when the filler's edge lies beyond the bar's end, a case
    // in which std::clamp is undefined.
    if (value < min)
        return min;
    return value > max ? max : value;
}

// An unwired part is skipped, so a bar may lack segments, arrows or the delimiter.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

void SetActive(const engine::Ref<engine::ui::SlicedSprite>& sprite, bool active) {
    if (sprite)
        sprite->gameObject()->SetActive(active);
}

void SetLocalX(engine::Transform& transform, float x) {
    engine::Vector3 position = transform.localPosition();
    position.x = x;
    transform.SetLocalPosition(position);
}

}  // namespace

void DeltaProgressBar::Fields(engine::FieldVisitor& f) {
    ProgressBar::Fields(f);
    f("deltaSpritePos", deltaSpritePos);
    f("deltaSpriteNeg", deltaSpriteNeg);
    f("minDeltaSpriteLength", minDeltaSpriteLength);
    f("deltaSpriteLeftBorder", deltaSpriteLeftBorder);
    f("moveDeltaLabelForTheValueLabel", moveDeltaLabelForTheValueLabel);
    f("spaceBetweenValueAndDeltaLabels", spaceBetweenValueAndDeltaLabels);
    f("showDeltaSign", showDeltaSign);
    f("addArrowSymbolToDeltaLabel", addArrowSymbolToDeltaLabel);
    f("valueHorizontalLayout", valueHorizontalLayout);
    f("arrowSpritePos", arrowSpritePos);
    f("arrowSpriteNeg", arrowSpriteNeg);
    f("titleLabel", titleLabel);
    f("valueLabel", valueLabel);
    f("deltaLabel", deltaLabel);
    f("decimalDigits", decimalDigits);
    f("deltaDelimiter", deltaDelimiter);
    f("positiveColor", positiveColor);
    f("negativeColor", negativeColor);
    f("primaryMax", primaryMax);
    f("secondaryMax", secondaryMax);
    f("primaryValue", primaryValue);
    f("secondaryValue", secondaryValue);
    f("valueSuffix", valueSuffix);
}

// Paints at once with whatever the other numbers are at that moment, so the picture is complete
// only after the last of several setters.
void DeltaProgressBar::SetPrimaryMax(float value) {
    primaryMax = value;
    Repaint();
}

void DeltaProgressBar::SetSecondaryMax(float value) {
    secondaryMax = value;
    Repaint();
}

std::string DeltaProgressBar::Title() const {
    return titleLabel ? titleLabel->text() : std::string();
}

void DeltaProgressBar::SetTitle(const std::string& value) {
    if (titleLabel)
        titleLabel->SetText(value);
}

// Halves go to the even neighbour: with no decimals 2.5 reads "2" and 3.5 reads "4". The point is
// then replaced by the current culture's separator.
std::string DeltaProgressBar::NumberText(double value) const {
    const double rounded = core::RoundHalfToEven(value, std::clamp(decimalDigits, 0, 15));
    std::string text = core::Format("{0}", rounded);
    const std::string_view separator = core::Culture::Current().NumberDecimalSeparator;
    if (const size_t point = text.find('.'); point != std::string::npos && separator != ".")
        text.replace(point, 1, separator);
    return text;
}

void DeltaProgressBar::Repaint() {
    const float scale = std::max(primaryMax, secondaryMax);
    // The check avoids 0 / 0, which would give a percentage that is not a number.
    SetPercentage(scale == 0 ? 0.0F : primaryValue / scale);
    if (valueLabel)
        valueLabel->SetText(core::Format("{0}{1}", NumberText(secondaryValue), valueSuffix));

    // The tolerance keeps float noise from showing as a difference. The value label is already
    // set, so it stays current on the early return.
    isRealDelta = !HelpTools::Approximately(primaryValue, secondaryValue, 0.000001F);
    if (deltaLabel)
        deltaLabel->gameObject()->SetActive(isRealDelta);
    if (!isRealDelta) {
        HideDelta();
        return;
    }

    const float d = secondaryValue - primaryValue;
    const bool positive = d > 0;
    SetActive(deltaSpritePos, positive);
    SetActive(deltaSpriteNeg, !positive);
    SetActive(arrowSpritePos, positive);
    SetActive(arrowSpriteNeg, !positive);

    // A zero scale gives an infinite fraction, so the segment takes the whole bar.
    const float length = Clamp(std::fabs(d / scale), 0, 1) * clearSize;
    // Only the segment for the current direction is placed; the other one was just hidden.
    if (engine::ui::SlicedSprite* segment = (positive ? deltaSpritePos : deltaSpriteNeg).get())
        PlaceSegment(*segment, length, d, positive);

    if (deltaLabel) {
        deltaLabel->SetColor(positive ? positiveColor : negativeColor);
        const std::string arrow =
            addArrowSymbolToDeltaLabel ? Utf8(positive ? ARROW_UP_CODE : ARROW_DOWN_CODE) : "";
        const std::string sign = showDeltaSign ? (d >= 0 ? "+" : "-") : "";
        // The amount is unsigned, so a loss is told by the sign, the arrow or the color. The two
        // spaces stay even without an arrow.
        deltaLabel->SetText(core::Format("{1}  {2}{0:0.#}", NumberText(std::fabs(d)), arrow, sign));
    }
    // Comes after the texts, because the placing uses the value label's width.
    LayOutLabels();
}

// Leaves out the delta label, which Repaint has already hidden by this point.
void DeltaProgressBar::HideDelta() {
    SetActive(deltaSpritePos, false);
    SetActive(deltaSpriteNeg, false);
    SetActive(arrowSpritePos, false);
    SetActive(arrowSpriteNeg, false);
    SetActive(deltaDelimiter, false);
}

void DeltaProgressBar::PlaceSegment(engine::ui::SlicedSprite& segment, float length, float d, bool positive) {
    const engine::ui::Sprite* filler = Filler();
    const float edge = FillerEdge();
    const float end = fullSize + (filler ? filler->transform()->localPosition().x : 0.0F);
    // x is the segment's right end. A gain reaches past the filler: edge 300 and length 150 give
    // 450, at most the bar's end. For a loss the lower bound holds x at the edge, so the segment
    // covers the filler's tail.
    const float x = Clamp(edge + length * (d > 0 ? 1.0F : -1.0F), edge, end);
    SetLocalX(*segment.transform(), x);

    const float borders =
        positive ? deltaSpriteLeftBorder + rightBorder : leftGradientBorder + rightGradientBorder;
    const float xScale = segment.scale().x;
    // The width is in unscaled units, so the length is divided by the scale, which must not be 0.
    // Length 150, scale 0.5 and borders 10 give 310, drawn 155 wide, if the minimum is smaller.
    const float width = std::max(minDeltaSpriteLength, std::ceil(length / xScale + borders));
    segment.SetDimensions(engine::Vector2(width, segment.dimensions().y));

    if (deltaDelimiter) {
        deltaDelimiter->SetActive(true);
        // Marks the segment's left end.
        SetLocalX(*deltaDelimiter->transform(), x - width * xScale);
    }
}

void DeltaProgressBar::LayOutLabels() {
    // A wired layout takes over, and the manual offset below is then ignored.
    if (valueHorizontalLayout) {
        valueHorizontalLayout->Align();
        return;
    }
    if (!moveDeltaLabelForTheValueLabel || !valueLabel || !deltaLabel)
        return;
    // Value label at 500, width 60 and space 10 put the delta label at 430.
    SetLocalX(*deltaLabel->transform(), valueLabel->transform()->localPosition().x -
                                            (valueLabel->Size().x + spaceBetweenValueAndDeltaLabels));
}
