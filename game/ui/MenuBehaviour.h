#pragma once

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
};
