/*
 * Estimates a text's size from its line count and longest line.
 */
#include "engine/ui/TextMesh.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/InlineText.h"

namespace engine::ui {

Vector2 TextMesh::Size() const {
    const TextExtent extent = MeasureText(text_);
    // A font size of 0 or less falls back to 13: with characterSize 1 a line is 1 * 13 / 10 = 1.3
    // high, and a longest line of 10 measures 6.5 before scaling.
    const float lineHeight =
        characterSize_ * static_cast<float>(fontSize_ > 0 ? fontSize_ : DEFAULT_FONT_SIZE) / 10.0F;
    return {static_cast<float>(extent.longestLine) * lineHeight * 0.5F * scale().x,
            static_cast<float>(extent.lines) * lineHeight * scale().y};
}

void TextMesh::Fields(FieldVisitor& f) {
    Widget::Fields(f);
    f("text", text_);
    f("fontSize", fontSize_);
    f("characterSize", characterSize_);
}

ENGINE_REGISTER_COMPONENT(TextMesh, "TextMesh");

}  // namespace engine::ui
