/*
 * Registers the two offer wall components and gives the list entry its size, its id and a click
 * handler that is attached on enable and detached on disable.
 */
#include "game/bank/TapjoyHangar.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

ENGINE_REGISTER_COMPONENT(TapjoyHangar, "TapjoyHangar");
ENGINE_REGISTER_COMPONENT(TapjoyItem, "TapjoyItem");

engine::Vector2 TapjoyItem::GetSize() const {
    // The size is that of the sliced sprite on the same object; without one, a default vector is
    // returned.
    const auto* box = gameObject()->GetComponent<engine::ui::SlicedSprite>();
    return box ? box->dimensions() : engine::Vector2{};
}

// Renaming the object changes the id by which the entry is found.
std::string TapjoyItem::GetUniqId() const {
    return gameObject()->name();
}

void TapjoyItem::OnEnable() {
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked() += engine::MakeDelegate(this, &TapjoyItem::OnClick);
}

void TapjoyItem::OnDisable() {
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked() -= engine::MakeDelegate(this, &TapjoyItem::OnClick);
}

// The offer wall is switched off: a tap starts nothing.
void TapjoyItem::OnClick(engine::GameObject*) {}
