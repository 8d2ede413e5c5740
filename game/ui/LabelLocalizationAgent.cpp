/*
 * Looks up the text for an object's key, adjusts its case and writes it to the label or text input
 * beside it. Awake finds the target and registers with the Localizer, which calls LocalizeLabel
 * again when new texts are published; OnDestroy takes the agent off that list. A changed parameter
 * runs the same path.
 */
#include "game/ui/LabelLocalizationAgent.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "game/ui/Localizer.h"
#include "game/ui/TextCase.h"

ENGINE_REGISTER_COMPONENT(LabelLocalizationAgent, "LabelLocalizationAgent");

std::string LabelLocalizationAgent::Key() const {
    return key.empty() ? gameObject()->name() : key;
}

void LabelLocalizationAgent::SetParameter(std::string value) {
    // The comparison has to come before the move below, which empties `value`.
    if (!cachedParameter.SetAndCheckValueUpdated(value))
        return;
    parameter = std::move(value);
    LocalizeLabel();
}

void LabelLocalizationAgent::LocalizeLabel() {
    locString = GetLocalizedString();
    if (engine::ui::Label* label = textMesh.get())
        label->SetText(locString);
    if (engine::ui::TextInput* input = textInput.get())
        input->SetEmptyDisplayText(locString);
}

std::string LabelLocalizationAgent::GetLocalizedString() {
    const std::string textKey = Key();
    // The lookup without a parameter leaves the placeholders in the text, where DeleteParameters
    // can find them.
    const std::string text = ignoreParameters ? DeleteParameters(Localizer::GetText(textKey))
                                              : Localizer::GetText(textKey, parameter);
    if (text.empty())
        return {};
    switch (formating) {
        case Formatting::FirstUppercase:
            return TextCase::FirstUpperRestLower(text);
        case Formatting::AllUppercase:
            return TextCase::ToUpper(text);
        case Formatting::AllLowercase:
            return TextCase::ToLower(text);
        case Formatting::None:
            break;
    }
    return text;
}

const engine::ui::FontData* LabelLocalizationAgent::GetFont() const {
    const engine::ui::Label* label = textMesh.get();
    if (!label) {
        if (const engine::ui::TextInput* input = textInput.get())
            label = input->label();
    }
    return label ? engine::ui::Fonts::Find(label->font()) : nullptr;
}

std::string LabelLocalizationAgent::DeleteParameters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // The bound on `i + 2` keeps the digit check inside the text. In "%%%1" the first sign is
        // copied, as no digit follows the pair, and the rest is dropped, leaving "%".
        if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '%' && text[i + 2] >= '0' &&
            text[i + 2] <= '9') {
            i += 2;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                ++i;
            continue;
        }
        out += text[i++];
    }
    const auto first = out.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

void LabelLocalizationAgent::LocalizeTranformChild(engine::Transform* parent, const std::string& path,
                                                   const std::string& key) {
    if (!parent)
        return;
    engine::Transform* child = parent->Find(path);
    if (!child || child->gameObject()->GetComponent<LabelLocalizationAgent>())
        return;
    auto* agent = child->gameObject()->AddComponent<LabelLocalizationAgent>();
    // On an active child the agent has already woken under the object's name, so a key set now
    // needs the second pass below.
    if (!key.empty())
        agent->key = key;
    agent->LocalizeLabel();
}

void LabelLocalizationAgent::Awake() {
    textMesh = GetComponent<engine::ui::Label>();
    textInput = GetComponent<engine::ui::TextInput>();
    if (!textMesh && !textInput) {
        Destroy(this);
        return;
    }
    // The references are set first, because registering can localise the label at once.
    Localizer::AddLabelAgent(this);
    if (Localizer::Loaded())
        LocalizeLabel();
}

void LabelLocalizationAgent::OnDestroy() {
    // An agent that removed itself in Awake was never registered; the Localizer ignores such a
    // removal.
    Localizer::RemoveLabelAgent(this);
}

void LabelLocalizationAgent::Fields(engine::FieldVisitor& f) {
    f("key", key);
    f("ignoreParameters", ignoreParameters);
    f("formating", formating);
}
