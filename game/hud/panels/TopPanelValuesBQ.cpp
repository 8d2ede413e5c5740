/*
 * Keeps the current panel in a slot, so that static calls from anywhere in the battle code can
 * show or hide its warning line. Awake fills the slot and OnDestroy empties it; outside that span
 * the static calls do nothing. The line has no timer here, so it stays up until the hide call.
 */
#include "game/hud/panels/TopPanelValuesBQ.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(TopPanelValuesBQ, "TopPanelValuesBQ");

namespace {

constexpr core::InstanceSlot<TopPanelValuesBQ> instance{};

}  // namespace

TopPanelValuesBQ* TopPanelValuesBQ::Instance() {
    return instance;
}

void TopPanelValuesBQ::Fields(engine::FieldVisitor& f) {
    TopPanelValues::Fields(f);
    f("additionalWarningNotice", additionalWarningNotice);
    f("lblAdditionalWarningNotice", lblAdditionalWarningNotice);
}

void TopPanelValuesBQ::Awake() {
    TopPanelValues::Awake();
    // The base Awake has already run, so the inherited part is set up before this panel can be
    // reached through the slot.
    instance.Take(this);
    if (engine::GameObject* notice = additionalWarningNotice.get())
        notice->SetActive(false);
}

void TopPanelValuesBQ::OnDestroy() {
    // Teardown mirrors Awake: the slot is emptied first, then the base part goes.
    instance.Release(this);
    TopPanelValues::OnDestroy();
}

void TopPanelValuesBQ::ShowAdditionalWarningNotice(const std::string& message, engine::Color color,
                                                   const std::vector<std::string>& parameters) {
    TopPanelValuesBQ* panel = Instance();
    if (panel == nullptr)
        return;
    if (engine::GameObject* notice = panel->additionalWarningNotice.get())
        notice->SetActive(true);
    engine::ui::Label* label = panel->lblAdditionalWarningNotice.get();
    if (label == nullptr)
        return;
    // A message that is no key ignores the parameters.
    label->SetText(Localizer::ContainsKey(message) ? Localizer::GetTextWithParameters(message, parameters)
                                                   : message);
    label->SetColor(color);
}

void TopPanelValuesBQ::HideAdditionalWarningNotice() {
    if (TopPanelValuesBQ* panel = Instance())
        if (engine::GameObject* notice = panel->additionalWarningNotice.get())
            notice->SetActive(false);
}
