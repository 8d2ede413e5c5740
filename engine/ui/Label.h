#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/Font.h"
#include "engine/ui/InlineText.h"
#include "engine/ui/Widget.h"
#include "engine/ui/fwd.h"

namespace engine::ui {

// A text mesh: text in a named font, colour, and (when inlineStyling is on) inline colour codes.
// Layout is estimated from the font's character width and line height.
class Label : public Widget {
public:
    const std::string& text() const { return text_; }
    // Raises textChanged when the text differs from the current one.
    void SetText(std::string text);
    Event<>& textChanged() { return textChanged_; }

    const std::string& font() const { return font_; }
    // A font that is not registered is loaded from the resources path of that name.
    void SetFont(const std::string& name);
    // Raised when the font or the scale changes; with textChanged, whenever the text's extent may.
    Event<>& fontChanged() { return fontChanged_; }
    Event<>& scaleChanged() { return scaleChanged_; }
    void SetScale(Vector3 scale) override;
    // The label's font, or the default metrics when it is unknown.
    const FontData& fontData() const;

    bool inlineStyling() const { return inlineStyling_; }
    void SetInlineStyling(bool on) { inlineStyling_ = on; }

    // The text as shown: without colour codes when the label interprets them.
    std::string PlainText() const;
    // The colours of the shown text, the label's colour alone when it does not interpret codes.
    std::vector<ColorRun> ColorRuns() const;

    // Width (longest line) and height (lines) that `text` would take in this label, its colour
    // codes left out when it interprets them, its scale applied.
    Vector2 MeshDimensionsForString(std::string_view text) const;
    Vector2 Size() const override;

    void Awake() override;
    void Fields(FieldVisitor& f) override;

private:
    std::string text_;
    std::string font_;
    bool inlineStyling_ = false;
    Event<> textChanged_;
    Event<> fontChanged_;
    Event<> scaleChanged_;
    // Counts the writes of the text and the font, whoever makes them (a document or a copy writes through
    // Fields), so that a kept size tells by one number whether they stand.
    std::uint64_t written_ = 0;
    // The size last measured, with the text, font, fonts and scale it came from: the HUD's labels are asked
    // their size at every frame, and most texts stand for many frames.
    struct Measured {
        bool kept = false;
        bool inlineStyling = false;
        std::uint64_t written = 0;
        Fonts::Stamp fonts;
        std::array<std::uint32_t, 2> scale{};
        Vector2 size;
    };
    mutable Measured measured_;
};

// A text input field: its text, the text shown while it is empty, and the label that shows
// either.
class TextInput : public Script {
public:
    const std::string& text() const { return text_; }
    // Raises textChanged when the text differs from the current one.
    void SetText(std::string text);
    Event<TextInput*>& textChanged() { return textChanged_; }
    const std::string& emptyDisplayText() const { return emptyDisplayText_; }
    void SetEmptyDisplayText(std::string text);
    Label* label() const { return label_.get(); }
    void SetLabel(Label* label);
    // A password input shows one mark a character, never the text.
    bool isPassword() const { return isPassword_; }
    void SetIsPassword(bool value);

    void Awake() override;
    void Fields(FieldVisitor& f) override;

private:
    void Refresh();

    std::string text_;
    std::string emptyDisplayText_;
    Ref<Label> label_;
    bool isPassword_ = false;
    Event<TextInput*> textChanged_;
};

}  // namespace engine::ui
