/*
 * Copies a label's text into a text mesh and keeps the label itself transparent. Awake subscribes
 * to the label, so a text change runs through OnTextUpdate to SetMaxChars, and OnDestroy
 * unsubscribes. OnEnable and Start hide the label again if it has become visible.
 */
#include "game/ui/ChinaSymbolsScript.h"

#include <string>

#include "engine/base/Delegate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMesh.h"

ENGINE_REGISTER_COMPONENT(ChinaSymbolsScript, "ChinaSymbolsScript");

namespace {

// The first `count` characters (code points) of the text.
std::string FirstCharacters(const std::string& text, int count) {
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are not counted and the
        // cut never splits one. With a count of 2 and characters of three bytes, the text ends
        // before byte 6.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (seen++ == count)
            return text.substr(0, i);
    }
    return text;
}

}  // namespace

void ChinaSymbolsScript::OnTextUpdate() {
    SetMaxChars();
}

void ChinaSymbolsScript::SetMaxChars() {
    engine::ui::Label* original = originalTextMesh.get();
    engine::ui::TextMesh* mirror = chinaTextMesh.get();
    if (!original || !mirror)
        return;
    mirror->SetText(FirstCharacters(original->text(), maxChars < 0 ? 0 : maxChars));
}

void ChinaSymbolsScript::HideOriginal() {
    engine::ui::Label* original = originalTextMesh.get();
    if (!original)
        return;
    // The mesh must take the colour before the label's is overwritten below.
    if (engine::ui::TextMesh* mirror = chinaTextMesh.get())
        mirror->SetColor(original->color());
    color.a = 0.0F;
    original->SetColor(color);
}

void ChinaSymbolsScript::HideOriginalIfShown() {
    const engine::ui::Label* original = originalTextMesh.get();
    // Hiding an already hidden label would copy its zero alpha to the mesh and make the text
    // vanish.
    if (original && original->alpha() != 0.0F)
        HideOriginal();
    SetMaxChars();
}

void ChinaSymbolsScript::Awake() {
    if (engine::ui::Label* original = originalTextMesh.get())
        original->textChanged() += engine::MakeDelegate(this, &ChinaSymbolsScript::OnTextUpdate);
    HideOriginal();
    SetMaxChars();
}

void ChinaSymbolsScript::OnEnable() {
    if (engine::ui::TextMesh* mirror = chinaTextMesh.get())
        mirror->SetSortingOrder(orderInLayer);
    HideOriginalIfShown();
}

void ChinaSymbolsScript::Start() {
    HideOriginalIfShown();
}

void ChinaSymbolsScript::OnDestroy() {
    if (engine::ui::Label* original = originalTextMesh.get())
        original->textChanged() -= engine::MakeDelegate(this, &ChinaSymbolsScript::OnTextUpdate);
}

void ChinaSymbolsScript::Fields(engine::FieldVisitor& f) {
    f("maxChars", maxChars);
    f("orderInLayer", orderInLayer);
    f("originalTextMesh", originalTextMesh);
    f("chinaTextMesh", chinaTextMesh);
    f("color", color);
}
