/*
 * Shows a label's object only while it has text, and starts hidden unless a value came first.
 */
#include "game/ui/Indicator.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"

ENGINE_REGISTER_COMPONENT(Indicator, "Indicator");

void Indicator::Fields(engine::FieldVisitor& f) {
    f("lblValue", lblValue);
}

void Indicator::Awake() {
    if (valueWasSet)
        return;
    gameObject()->SetActive(false);
    if (engine::ui::Label* label = lblValue.get())
        label->SetText("");
}

void Indicator::SetValue(const std::string& value) {
    engine::ui::Label* label = lblValue.get();
    if (!label || label->text() == value)
        return;
    label->SetText(value);
    // Set before the switch-on below, which may run Awake at once; Awake would otherwise hide the
    // badge and clear the text.
    valueWasSet = true;
    gameObject()->SetActive(!value.empty());
}
