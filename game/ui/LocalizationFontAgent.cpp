/*
 * Passes the Localizer's current font to the label on the same object and registers for later font
 * changes.
 */
#include "game/ui/LocalizationFontAgent.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(LocalizationFontAgent, "LocalizationFontAgent");

void LocalizationFontAgent::SetFontData(const engine::ui::FontData* font) {
    if (!font)
        return;
    if (engine::ui::Label* label = textMesh.get())
        label->SetFont(font->name);
}

void LocalizationFontAgent::Awake() {
    textMesh = GetComponent<engine::ui::Label>();
    // The label is looked up first, because registering hands over the current font at once.
    Localizer::AddFontAgent(this);
}

void LocalizationFontAgent::OnDestroy() {
    Localizer::RemoveFontAgent(this);
}
