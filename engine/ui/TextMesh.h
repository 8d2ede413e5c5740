#pragma once

#include <string>
#include <utility>

#include "engine/ui/Widget.h"

namespace engine::ui {

// The engine's own text mesh, in a dynamic font: its glyphs come from the system's fonts at any size, so
// it shows characters that a toolkit bitmap font lacks. Its renderer's place is the widget's sorting order.
// Layout is estimated: a line is `characterSize` times the font size over 10 high, a glyph half as wide.
class TextMesh : public Widget {
public:
    // The size the engine draws a dynamic font at when none is set.
    static constexpr int DEFAULT_FONT_SIZE = 13;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // 0 stands for the font's default size.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }

    Vector2 Size() const override;
    void Fields(FieldVisitor& f) override;

private:
    std::string text_;
    int fontSize_ = 0;
    float characterSize_ = 1.0F;
};

}  // namespace engine::ui
