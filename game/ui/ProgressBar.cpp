/*
 * Turns fractions and step counts into sprite sizes. A fill bar chooses its filler once, clamps
 * and caches each fraction, resizes or clips the filler on a change and then raises
 * PercentageChanged, which is how a connected bar passes the fraction on to others. A quantized
 * bar instead recomputes both of its tiled parts from position and size at each change. The
 * animated badge keeps a repeating call going for as long as its label has text.
 */
#include "game/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "game/data/GameData.h"
#include "game/ui/TweenBase.h"

ENGINE_REGISTER_COMPONENT(ProgressBar, "ProgressBar");
ENGINE_REGISTER_COMPONENT(ConnectedProgressBar, "ConnectedProgressBar");
ENGINE_REGISTER_COMPONENT(ProgressBarQuantized, "ProgressBarQuantized");
ENGINE_REGISTER_COMPONENT(AnimatedIndicator, "AnimatedIndicator");

void ProgressBar::Fields(engine::FieldVisitor& f) {
    f("bg", bg);
    f("fillerSliced", fillerSliced);
    f("fillerTiled", fillerTiled);
    f("fillerClipped", fillerClipped);
    f("minFillerLength", minFillerLength);
    f("fullSize", fullSize);
    f("leftGradientBorder", leftGradientBorder);
    f("rightGradientBorder", rightGradientBorder);
    f("rightBorder", rightBorder);
    f("isVertical", isVertical);
}

void ProgressBar::Start() {
    Init();
}

// Tiled wins over clipped, and clipped over sliced, when several are set.
engine::ui::Sprite* ProgressBar::ChooseFiller() const {
    if (fillerTiled)
        return fillerTiled.get();
    if (fillerClipped)
        return fillerClipped.get();
    if (fillerSliced)
        return fillerSliced.get();
    // With none of the three set, falls back to whatever usedFillerSprite already holds, which may
    // be null.
    return usedFillerSprite.get();
}

// Once the bar is initialised the choice is fixed, and assigning another filler field no longer
// has an effect.
engine::ui::Sprite* ProgressBar::Filler() const {
    return isInited ? usedFillerSprite.get() : ChooseFiller();
}

// Must run only once, since fullSize is scaled in place and a second pass would scale it again.
// With a filler scale of 2, a full size of 100 and caps of 5, fullSize becomes 200, clearSize 200
// - 2 * 10 = 180 and fullSizeMinusRightBorder 190.
void ProgressBar::Init() {
    if (isInited)
        return;
    usedFillerSprite = ChooseFiller();
    fillerRenderer = usedFillerSprite.get();
    // The x scale is used for vertical bars as well; without a filler the sizes stay unscaled.
    const float s = usedFillerSprite ? usedFillerSprite->scale().x : 1.0F;
    fullSize *= s;
    clearSize = fullSize - s * (leftGradientBorder + rightGradientBorder);
    fullSizeMinusRightBorder = fullSize - s * rightGradientBorder;
    // A new bar keeps its filler as authored until its first fraction.
    isInited = true;
}

void ProgressBar::SetPercentage(float value) {
    // Lets callers set a fraction before Start has run; Start then finds the bar initialised and
    // does nothing.
    Init();
    if (cachedBarPercentage.SetAndCheckValueUpdated(std::clamp(value, 0.0F, 1.0F)))
        Refill();
    PercentageChanged.Invoke(this);
}

void ProgressBar::Refill() {
    engine::ui::Sprite* filler = usedFillerSprite.get();
    if (!isInited || !filler)
        return;
    const float p = cachedBarPercentage;
    engine::GameObject* object = filler->gameObject();
    // Fractions below one millionth count as empty. The filler is hidden because minFillerLength
    // would otherwise keep a stub visible.
    if (std::fabs(p) < 0.000001F) {
        if (object->activeSelf())
            object->SetActive(false);
        return;
    }
    if (!object->activeSelf())
        object->SetActive(true);
    // A clipped filler takes the fraction directly as its clip width or height; caps and minimum
    // length play no part, and the rest of the rectangle is kept.
    if (auto* clipped = engine::ComponentCast<engine::ui::ClippedSprite>(filler)) {
        engine::Rect clip = clipped->clipRect();
        if (isVertical)
            clip.height = p;
        else
            clip.width = p;
        clipped->SetClipRect(clip);
        return;
    }
    // Dimensions are in the filler's own units while clearSize already includes the scale, hence
    // the division. At scale 2 and a quarter full this gives 5 + 180 * 0.25 / 2 + 5 = 32.5. The
    // caps are added whole, so they are not squeezed as the bar empties.
    const float length = std::max(
        leftGradientBorder + clearSize * p / filler->scale().x + rightGradientBorder, minFillerLength);
    const auto stretch = [&](engine::Vector2 dimensions) {
        return isVertical ? engine::Vector2(dimensions.x, length) : engine::Vector2(length, dimensions.y);
    };
    // A filler that is neither tiled nor sliced keeps its size and is only shown or hidden.
    if (auto* tiled = engine::ComponentCast<engine::ui::TiledSprite>(filler))
        tiled->SetDimensions(stretch(tiled->dimensions()));
    else if (auto* sliced = engine::ComponentCast<engine::ui::SlicedSprite>(filler))
        sliced->SetDimensions(stretch(sliced->dimensions()));
}

float ProgressBar::FillerWidth() const {
    const engine::ui::Widget* renderer = fillerRenderer.get();
    return renderer ? renderer->WorldBounds().size().x : 0.0F;
}

float ProgressBar::FillerEdge() const {
    const engine::ui::Sprite* filler = Filler();
    return (filler ? filler->transform()->localPosition().x : 0.0F) + FillerWidth();
}

// Takes the right cap off the edge, at the filler's scale: an edge at 50 with a cap of 5 gives 45.
float ProgressBar::FillerEdgeCorrected() const {
    const engine::ui::Sprite* filler = Filler();
    return FillerEdge() - (filler ? filler->scale().x : 1.0F) * rightGradientBorder;
}

void ProgressBar::SetBarColor(engine::Color color) {
    if (engine::ui::Sprite* filler = Filler())
        filler->SetColor(color);
}

void ProgressBar::SetBarSprite(const std::string& spriteName) {
    engine::ui::Sprite* filler = Filler();
    // An empty name keeps the current sprite.
    if (!spriteName.empty() && filler)
        filler->SetSprite(spriteName);
}

void ProgressBar::SetBGColor(engine::Color color) {
    if (engine::ui::Sprite* background = bg.get())
        background->SetColor(color);
}

void ConnectedProgressBar::Fields(engine::FieldVisitor& f) {
    f("mainProgressBar", mainProgressBar);
    f("connectedProgressBar", connectedProgressBar);
}

// Copies nothing by itself: a fraction the main bar got earlier reaches the others at its next
// SetPercentage.
void ConnectedProgressBar::Start() {
    if (ProgressBar* main = mainProgressBar.get())
        main->PercentageChanged += engine::MakeDelegate(this, &ConnectedProgressBar::OnMainChanged);
}

// The delegate holds this object, so it has to be removed before the object goes; the same object
// and method identify it.
void ConnectedProgressBar::OnDestroy() {
    if (ProgressBar* main = mainProgressBar.get())
        main->PercentageChanged -= engine::MakeDelegate(this, &ConnectedProgressBar::OnMainChanged);
}

void ConnectedProgressBar::OnMainChanged(ProgressBar*) {
    const ProgressBar* main = mainProgressBar.get();
    if (!main)
        return;
    // Empty slots are skipped. Each SetPercentage raises that bar's own event even for an
    // unchanged value, so connections must not lead back to the main bar, or the calls would never
    // end.
    for (const engine::Ref<ProgressBar>& bar : connectedProgressBar)
        if (bar)
            bar->SetPercentage(main->Percentage());
}

void ProgressBarQuantized::Fields(engine::FieldVisitor& f) {
    f("position", position);
    f("size", size);
    f("center", center);
}

void ProgressBarQuantized::Awake() {
    engine::Transform* filled = transform()->Find("Filled");
    engine::Transform* empty = transform()->Find("Empty");
    filledPart = filled ? filled->gameObject()->GetComponent<engine::ui::TiledSprite>() : nullptr;
    emptyPart = empty ? empty->gameObject()->GetComponent<engine::ui::TiledSprite>() : nullptr;
    // Both children are required; without either one the whole object switches itself off, and
    // Repaint returns early if called later.
    if (!filledPart || !emptyPart) {
        gameObject()->SetActive(false);
        return;
    }
    // One step is as large as the part's sprite, so a width of n sprites tiles into n steps.
    // Without a sprite the step is zero.
    const auto stepSize = [](const engine::ui::TiledSprite* part) {
        const engine::ui::SpriteDefinition* definition = part->CurrentSprite();
        return definition ? engine::Vector3(definition->size.x, definition->size.y, 0)
                          : engine::Vector3::zero();
    };
    filledSpriteSize = stepSize(filledPart.get());
    emptySpriteSize = stepSize(emptyPart.get());
    // Taken before SetSize can move the bar, so later shifts start from the authored place and do
    // not add up.
    startPos = transform()->localPosition();
    Repaint();
}

void ProgressBarQuantized::SetPosition(int32_t value) {
    position = value;
    Repaint();
}

void ProgressBarQuantized::SetSize(int32_t value) {
    size = value;
    // Moves the bar by half the width of the steps it lacks from ten. With steps 20 wide and a
    // size of 4 that is 6 * 20 / 2 = 60 to the right; a size above ten moves it left. One game
    // keeps the authored place.
    if (!GameData::IsGame(Game::CinderVale))
        transform()->SetLocalPosition(engine::Vector3(
            startPos.x + filledSpriteSize.x * static_cast<float>(10 - size) * 0.5F, startPos.y, startPos.z));
    Repaint();
}

void ProgressBarQuantized::Repaint() {
    engine::ui::TiledSprite* filled = filledPart.get();
    engine::ui::TiledSprite* empty = emptyPart.get();
    if (!filled || !empty)
        return;
    // Size is fixed first because std::clamp needs its upper bound to be no less than 0.
    size = std::max(size, 0);
    position = std::clamp(position, 0, size);
    const float filledWidth = filledSpriteSize.x * static_cast<float>(position);
    filled->SetDimensions(engine::Vector2(filledWidth, filledSpriteSize.y));
    // The empty part begins where the filled one ends.
    empty->transform()->SetLocalPosition(filled->transform()->localPosition() +
                                         engine::Vector3(filledWidth, 0, 0));
    empty->SetDimensions(
        engine::Vector2(emptySpriteSize.x * static_cast<float>(size - position), emptySpriteSize.y));
    oldSize = size;
    oldPosition = position;
    // Sets only the world x, to the middle of both parts together: parts 20 and 48 wide put it 34
    // right of the filled part's origin.
    if (engine::Transform* middle = center.get()) {
        const engine::Vector3 at = middle->position();
        middle->SetPosition(engine::Vector3(
            filled->transform()->position().x + (filled->dimensions().x + empty->dimensions().x) * 0.5F, at.y,
            at.z));
    }
}

void AnimatedIndicator::Fields(engine::FieldVisitor& f) {
    Indicator::Fields(f);
    f("tweenBase", tweenBase);
}

void AnimatedIndicator::SetValue(const std::string& value) {
    Indicator::SetValue(value);
    // The label is read after the base class has handled the value, so what is shown decides, not
    // the argument.
    const engine::ui::Label* label = lblValue.get();
    if (!label || label->text().empty()) {
        CancelInvoke("Animate");
        return;
    }
    // Starting again would reset the three-second phase. The first play has no delay.
    if (!IsInvoking("Animate"))
        InvokeRepeating(
            "Animate", [this] { Animate(); }, 0, 3);
}

void AnimatedIndicator::Animate() {
    if (TweenBase* tween = tweenBase.get())
        tween->Play();
}
