#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/ui/fwd.h"

// The base of the context menus of lists: opens the menu next to a clicked entry and closes it when a
// touch lands outside it.
class MenuBehaviour : public engine::Script {
public:
    engine::Ref<HV::ContextMenu> contextMenu;
    // The menu's background, whose bounds the menu covers on the screen.
    engine::Ref<engine::ui::Widget> sprBgRenderer;
    // Pixels from the lower left corner of the screen.
    engine::Rect contextMenuRect;
    engine::Bounds contextMenuBounds;

    // Opens the menu when it has a visible entry.
    void ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout);
    // The derived menus place the menu next to the clicked entry first, then call this.
    virtual void SetContextMenuPosition(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout);
    void GetContextMenuRect();
    void HideOnTouchOutsideBounds();

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Presses of the entry named `entry` run `handler`; a menu without that entry offers nothing for it.
    template <class Menu>
    void BindEntry(const std::string& entry, void (Menu::*handler)(engine::GameObject*));
    // The menu's entries shown, in their order, for the log.
    std::string VisibleEntries() const;

private:
    // The press handler list of the entry named `entry`; none without it.
    engine::Event<engine::GameObject*>* EntryPresses(const std::string& entry) const;
};

template <class Menu>
void MenuBehaviour::BindEntry(const std::string& entry, void (Menu::*handler)(engine::GameObject*)) {
    if (engine::Event<engine::GameObject*>* presses = EntryPresses(entry))
        presses->Add(engine::MakeDelegate(static_cast<Menu*>(this), handler));
}
