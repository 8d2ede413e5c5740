/*
 * Holds a label's text, font and scale, estimates its size from font metrics, and feeds a label
 * from a text input field. Setters compare with the current value and raise events only on a
 * change, while writes through Fields bypass them. A write counter covers both routes, so the size
 * kept by Size is measured again after either. A text input passes its changes on through Refresh,
 * which picks what its label shows.
 */
#include "engine/ui/Label.h"

#include <bit>

#include "engine/base/Utf8.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Font.h"

namespace engine::ui {

void Label::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    // Raised before the event, so a handler that asks for the size gets that of the new text.
    ++written_;
    textChanged_.Invoke();
}

void Label::SetFont(const std::string& name) {
    const bool changed = name != font_;
    font_ = name;
    if (changed)
        ++written_;
    // Runs even when the name is unchanged, and before the event, so that handlers already see the
    // new font's metrics if it could be loaded.
    if (!font_.empty() && !Fonts::Find(font_))
        Fonts::Load(font_);
    if (changed)
        fontChanged_.Invoke();
}

void Label::SetScale(Vector3 scale) {
    if (scale == this->scale())
        return;
    Widget::SetScale(scale);
    scaleChanged_.Invoke();
}

// Looks the font up on each call instead of keeping a pointer, since a loaded font may be released
// in between.
const FontData& Label::fontData() const {
    const FontData* font = Fonts::Find(font_);
    return font ? *font : Fonts::Default();
}

std::string Label::PlainText() const {
    return inlineStyling_ ? ParseInlineColors(text_, color()).plain : text_;
}

std::vector<ColorRun> Label::ColorRuns() const {
    if (inlineStyling_)
        return ParseInlineColors(text_, color()).runs;
    if (text_.empty())
        return {};
    return {ColorRun{0, text_.size(), color()}};
}

Vector2 Label::MeshDimensionsForString(std::string_view text) const {
    const TextExtent extent =
        inlineStyling_ ? MeasureText(ParseInlineColors(text, color()).plain) : MeasureText(text);
    const FontData& font = fontData();
    // In the default font at scale 2, "ab\nabc" takes 3 * 10 * 2 = 60 across and 2 * 20 * 2 = 80
    // down.
    return {static_cast<float>(extent.longestLine) * font.characterWidth * scale().x,
            static_cast<float>(extent.lines) * font.lineHeight * scale().y};
}

Vector2 Label::Size() const {
    const Vector3 s = scale();
    // Comparing bits lets a NaN scale match itself; compared as floats it would force a new
    // measurement on every call.
    const std::array<std::uint32_t, 2> scaleBits{std::bit_cast<std::uint32_t>(s.x),
                                                 std::bit_cast<std::uint32_t>(s.y)};
    const Fonts::Stamp fonts = Fonts::Current();
    Measured& m = measured_;
    // Colour is not compared, as it affects the runs but not the extent.
    if (!m.kept || m.inlineStyling != inlineStyling_ || m.scale != scaleBits || !(m.fonts == fonts) ||
        m.written != written_) {
        m.size = MeshDimensionsForString(text_);
        m.kept = true;
        m.inlineStyling = inlineStyling_;
        m.scale = scaleBits;
        m.fonts = fonts;
        m.written = written_;
    }
    return m.size;
}

void Label::Awake() {
    // A name written through Fields has not passed through SetFont. Giving it its own name loads
    // the font without raising fontChanged.
    SetFont(font_);
}

void Label::Fields(FieldVisitor& f) {
    Widget::Fields(f);
    f("text", text_);
    f("font", font_);
    f("inlineStyling", inlineStyling_);
    // A pass that only reads counts too: a size measured again costs less than a write missed.
    ++written_;
}

void TextInput::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    // Done before the event, so handlers find the label already up to date.
    Refresh();
    textChanged_.Invoke(this);
}

void TextInput::SetEmptyDisplayText(std::string text) {
    emptyDisplayText_ = std::move(text);
    Refresh();
}

void TextInput::SetLabel(Label* label) {
    label_ = label;
    Refresh();
}

void TextInput::SetIsPassword(bool value) {
    isPassword_ = value;
    Refresh();
}

void TextInput::Refresh() {
    Label* shown = label_.get();
    if (shown == nullptr)
        return;
    // Tested before the password case, so the text for an empty field is shown unmasked.
    if (text_.empty()) {
        shown->SetText(emptyDisplayText_);
    } else if (isPassword_) {
        shown->SetText(std::string(CharacterCount(text_), '*'));
    } else {
        shown->SetText(text_);
    }
}

void TextInput::Awake() {
    // Brings the label in line with values written through Fields, which does not refresh it.
    Refresh();
}

void TextInput::Fields(FieldVisitor& f) {
    f("text", text_);
    f("emptyDisplayText", emptyDisplayText_);
    f("label", label_);
    f("isPassword", isPassword_);
}

ENGINE_REGISTER_COMPONENT(Label, "Label");
ENGINE_REGISTER_COMPONENT(TextInput, "TextInput");

}  // namespace engine::ui
