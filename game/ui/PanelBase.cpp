/*
 * Keeps a panel's sprite and badge in step with an item id that subclasses supply through
 * GetNewID. Create subscribes to the profile event and draws once, later events run the same
 * update, and Destroy unsubscribes.
 */
#include "game/ui/PanelBase.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Indicator.h"

ENGINE_REGISTER_COMPONENT(PanelBase, "PanelBase");

void PanelBase::Fields(engine::FieldVisitor& f) {
    f("spriteBase", spriteBase);
    f("indicator", indicator);
}

void PanelBase::Create() {
    Dispatcher::Subscribe(EventId::ProfileInfoLoadedFromServer,
                          engine::MakeDelegate(this, &PanelBase::OnEventTrigger));
    UpdateElements();
}

void PanelBase::Destroy() {
    Dispatcher::Unsubscribe(EventId::ProfileInfoLoadedFromServer,
                            engine::MakeDelegate(this, &PanelBase::OnEventTrigger));
}

void PanelBase::OnEventTrigger(EventId, EventInfo*) {
    UpdateElements();
}

void PanelBase::UpdateElements() {
    const int32_t newId = GetNewID();
    // Nothing is redrawn for an unchanged id. currentId starts at -1, the default of GetNewID, so
    // a panel that doesn't override it stays untouched.
    if (newId == currentId)
        return;
    currentId = newId;
    const bool available = IsAvailable(currentId);
    if (Indicator* badge = indicator.get())
        badge->SetValue(available ? "" : "!");
    engine::ui::Sprite* sprite = spriteBase.get();
    if (!sprite)
        return;
    // With the default IsAvailable, id 0 hides the sprite and sets the badge to "!".
    if (!available) {
        sprite->gameObject()->SetActive(false);
        return;
    }
    sprite->gameObject()->SetActive(true);
    sprite->SetSprite(GetSprite(currentId));
}
