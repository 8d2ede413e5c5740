/*
 * Resizes sliced sprites to fit the text of a label. Both components listen to the label's text
 * change, and they also update on Start and on enabling, so a change made while they were inactive
 * is caught up later. StretchImageByText finds its label and frame itself and allows for the
 * frame's scale. StretchImageByTextsBounds works on references set from outside, also follows the
 * language event, and builds its height from the one measured in Awake. Both drop their
 * subscriptions in OnDestroy.
 */
#include "game/ui/FittedFrames.h"

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/DT.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(StretchImageByText, "StretchImageByText");
ENGINE_REGISTER_COMPONENT(StretchImageByTextsBounds, "StretchImageByTextsBounds");

namespace {

// Scales below this count as zero, since the text size is divided by them.
constexpr float kZeroScale = 1e-5F;

}  // namespace

void StretchImageByText::Awake() {
    textMesh = GetComponent<engine::ui::Label>();
    engine::Transform* child = transform()->Find("sprFrame");
    frame = child ? child->gameObject()->GetComponent<engine::ui::SlicedSprite>() : nullptr;
    engine::ui::Label* label = textMesh.get();
    engine::ui::SlicedSprite* sprite = frame.get();
    // A mismatch is only logged, in development builds, and sizing goes on. With different pivots
    // the frame and the text would grow from different points.
    if (engine::Application::isDevelopmentBuild() && label && sprite && label->pivot() != sprite->pivot())
        DT::LogError(
            "You must setup the same anchor on the text and frame! Cur values: text.anchor = {0}, "
            "frame.anchor = {1}",
            std::string(engine::EnumName(label->pivot())), std::string(engine::EnumName(sprite->pivot())));
    if (label) {
        const auto handler = engine::MakeDelegate(this, &StretchImageByText::OnTextChanged);
        // Removing before adding keeps a single subscription even if the handler is already there.
        label->textChanged() -= handler;
        label->textChanged() += handler;
    }
}

void StretchImageByText::Start() {
    StretchImage();
}

// Missing parts are passed over quietly here; Start calls StretchImage without this check and logs
// them.
void StretchImageByText::OnEnable() {
    if (textMesh && frame)
        StretchImage();
}

void StretchImageByText::OnDestroy() {
    if (engine::ui::Label* label = textMesh.get())
        label->textChanged() -= engine::MakeDelegate(this, &StretchImageByText::OnTextChanged);
}

void StretchImageByText::OnTextChanged() {
    StretchImage();
}

// Neither argument is read, so a null info is fine.
void StretchImageByText::StretchImage(EventId, EventInfo*) {
    StretchImage();
}

void StretchImageByText::StretchImage() {
    engine::ui::Label* label = textMesh.get();
    if (!label) {
        DT::LogError("Object {0}. TextMesh not found on this object! ",
                     MiscTools::GetFullTransformName(transform()));
        return;
    }
    engine::ui::SlicedSprite* sprite = frame.get();
    if (!sprite) {
        DT::LogError("Label {0}. Image to stretch not found! ",
                     MiscTools::GetFullTransformName(label->transform()));
        return;
    }
    // An inactive object is left as it is, because OnEnable repeats the work.
    if (!gameObject()->activeInHierarchy())
        return;
    // Visibility is settled before the scale check, so an empty label hides its frame whatever the
    // scale.
    sprite->gameObject()->SetActive(!label->text().empty());
    const engine::Vector3 scale = sprite->scale();
    // One flat axis is enough to collapse the frame. Absolute values let a mirrored frame with a
    // negative scale pass.
    if (std::abs(scale.x) < kZeroScale || std::abs(scale.y) < kZeroScale) {
        sprite->SetDimensions(engine::Vector2::zero());
        DT::LogError("StretchImageByText. Some scale is 0 in object {0}. Hiding frame...",
                     MiscTools::GetFullTransformName(sprite->transform()));
        return;
    }
    // The text size is divided by the scale so that the scaled frame covers it. Text 50 wide at
    // scale 2 with 15 added gives 25 + 15 = 40. The addition comes after the division, so it is
    // scaled along with the frame.
    const engine::Vector2 text = label->MeshDimensionsForString(label->text());
    const float width = std::ceil(text.x / std::abs(scale.x) + addToTextLength);
    const float height =
        dontStretchHeight ? sprite->dimensions().y : std::ceil(text.y / std::abs(scale.y) + addToTextHeight);
    sprite->SetDimensions(engine::Vector2(width, height));
}

// The label and the frame are not listed, since Awake looks them up.
void StretchImageByText::Fields(engine::FieldVisitor& f) {
    f("addToTextLength", addToTextLength);
    f("addToTextHeight", addToTextHeight);
    f("dontStretchHeight", dontStretchHeight);
}

void StretchImageByTextsBounds::Awake() {
    // Must come before the first UpdateElements, which overwrites the sprite's height.
    if (engine::ui::SlicedSprite* s = sprite.get())
        initialHeight = s->dimensions().y;
    if (engine::ui::Label* label = textMesh.get())
        label->textChanged() += engine::MakeDelegate(this, &StretchImageByTextsBounds::OnTextChanged);
    Dispatcher::Subscribe<EventId::OnLanguageChange>(
        engine::MakeDelegate(this, &StretchImageByTextsBounds::OnLanguageChanged));
    UpdateElements();
}

void StretchImageByTextsBounds::Start() {
    UpdateElements();
}

void StretchImageByTextsBounds::OnEnable() {
    UpdateElements();
}

// The dispatcher is static and outlives this component, so its handler has to be taken out here.
// The label may already be gone, hence the check.
void StretchImageByTextsBounds::OnDestroy() {
    if (engine::ui::Label* label = textMesh.get())
        label->textChanged() -= engine::MakeDelegate(this, &StretchImageByTextsBounds::OnTextChanged);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange>(
        engine::MakeDelegate(this, &StretchImageByTextsBounds::OnLanguageChanged));
}

void StretchImageByTextsBounds::OnTextChanged() {
    UpdateElements();
}

void StretchImageByTextsBounds::OnLanguageChanged(EventInfo_SimpleEvent&) {
    UpdateElements();
}

// Does nothing until both references are set. Only half the text width counts: text 50 wide with
// 30 added gives 25 + 30 = 55. The sprite's scale is not taken into account.
void StretchImageByTextsBounds::UpdateElements() {
    engine::ui::Label* label = textMesh.get();
    engine::ui::SlicedSprite* s = sprite.get();
    if (!label || !s)
        return;
    const float textWidth = label->MeshDimensionsForString(label->text()).x;
    s->SetDimensions(
        engine::Vector2(std::ceil(textWidth / 2 + addToTextLength), initialHeight + addToTextHeight));
}

void StretchImageByTextsBounds::Fields(engine::FieldVisitor& f) {
    f("textMesh", textMesh);
    f("sprite", sprite);
    f("addToTextLength", addToTextLength);
    f("addToTextHeight", addToTextHeight);
}
