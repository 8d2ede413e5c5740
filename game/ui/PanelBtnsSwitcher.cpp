/*
 * Looks up hangar buttons and fields by the names of their game objects and switches them for
 * static callers. Awake publishes the instance the static methods work through, and Start builds
 * the name tables from the two lists. Without an instance the single-item and all-button switches
 * do nothing.
 */
#include "game/ui/PanelBtnsSwitcher.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"

ENGINE_REGISTER_COMPONENT(PanelBtnsSwitcher, "PanelBtnsSwitcher");

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get())
        o->SetActive(on);
}
}  // namespace

void PanelBtnsSwitcher::Fields(engine::FieldVisitor& f) {
    f("mainMenuWrapper", mainMenuWrapper);
    f("topPanelCover", topPanelCover);
    f("hangarBtnsList", hangarBtnsList);
    f("hangarFieldsList", hangarFieldsList);
}

void PanelBtnsSwitcher::Awake() {
    instance.Take(this);
}

void PanelBtnsSwitcher::OnDestroy() {
    instance.Release(this);
}

// Names are read once here, so a later rename of an object isn't followed. Clearing first keeps a
// repeated call from doubling the entries.
void PanelBtnsSwitcher::Start() {
    hangarBtnsDict.clear();
    for (const auto& button : hangarBtnsList)
        if (UIButton* b = button.get())
            hangarBtnsDict.emplace_back(b->gameObject()->name(), button);
    hangarFieldsDict.clear();
    for (const auto& field : hangarFieldsList)
        if (UIField* f = field.get())
            hangarFieldsDict.emplace_back(f->gameObject()->name(), field);
}

// Searches in list order, so the first of two buttons with the same name wins. A miss is logged
// and gives null, which the callers check.
UIButton* PanelBtnsSwitcher::FindButton(const std::string& name) const {
    for (const auto& [key, button] : hangarBtnsDict)
        if (key == name)
            return button.get();
    engine::Debug::LogError("PanelBtnsSwitcher: no hangar button named " + name);
    return nullptr;
}

UIField* PanelBtnsSwitcher::FindField(const std::string& name) const {
    for (const auto& [key, field] : hangarFieldsDict)
        if (key == name)
            return field.get();
    engine::Debug::LogError("PanelBtnsSwitcher: no hangar field named " + name);
    return nullptr;
}

void PanelBtnsSwitcher::SetActiveBtn(const std::string& name, bool on) {
    if (!instance)
        return;
    UIButton* button = instance->FindButton(name);
    if (!button)
        return;
    if (engine::ui::UIItem* item = button->uiItem.get())
        item->SetEnabled(on);
    // The mask follows the button's state here, whereas SetActiveAllBtns leaves masks alone.
    SetActive(button->depthMask, on);
}

void PanelBtnsSwitcher::SetFieldVisibleThruBlackLayer(const std::string& name, bool on) {
    if (!instance)
        return;
    if (UIField* field = instance->FindField(name))
        SetActive(field->depthmask, on);
}

void PanelBtnsSwitcher::SetActiveAllBtns(bool on) {
    if (!instance)
        return;
    // Walks the list and not the name table, so it doesn't depend on Start having run.
    for (const auto& entry : instance->hangarBtnsList)
        if (UIButton* button = entry.get())
            if (engine::ui::UIItem* item = button->uiItem.get())
                item->SetEnabled(on);
    setScoresArrowActive(on);
}

// The order matters: the first call also covers the named button, and the second then sets it the
// opposite way. With on true, the others are disabled and this one is enabled; with on false, the
// reverse.
void PanelBtnsSwitcher::SetActiveJustThisBtn(const std::string& name, bool on) {
    SetActiveAllBtns(!on);
    SetActiveBtn(name, on);
}
