/*
 * Links a context menu to the list it serves: it finds entries by object name, opens the menu and
 * closes it on a touch elsewhere. Opening activates the menu's wrapper and then measures the
 * background, through a virtual call, into a screen rectangle. The per-frame update only compares
 * touches with that stored rectangle, so a menu that moves must be measured again.
 */
#include "game/ui/MenuBehaviour.h"

#include <optional>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "game/data/GameData.h"
#include "game/ui/ContextMenu.h"

ENGINE_REGISTER_COMPONENT(MenuBehaviour, "MenuBehaviour");

void MenuBehaviour::Fields(engine::FieldVisitor& f) {
    f("contextMenu", contextMenu);
}

void MenuBehaviour::Awake() {
    if (HV::ContextMenu* menu = contextMenu.get())
        sprBgRenderer = menu->sprBg.get();
}

// Entries are matched by the name of their object. A matching entry without a Button is passed
// over and the search goes on, so null means that no entry has both the name and a Button.
engine::Event<engine::GameObject*>* MenuBehaviour::EntryPresses(const std::string& entry) const {
    if (const HV::ContextMenu* menu = contextMenu.get())
        for (const engine::Ref<ContextMenuItem>& item : menu->menuItems)
            if (item && item->gameObject()->name() == entry)
                if (auto* button = item->gameObject()->GetComponent<engine::ui::Button>())
                    return &button->clicked();
    return nullptr;
}

std::string MenuBehaviour::VisibleEntries() const {
    std::string entries;
    if (const HV::ContextMenu* menu = contextMenu.get())
        for (const engine::Ref<ContextMenuItem>& item : menu->menuItems)
            if (item && item->gameObject()->activeSelf())
                entries += (entries.empty() ? "" : ", ") + item->gameObject()->name();
    return entries.empty() ? std::string("(none)") : entries;
}

void MenuBehaviour::Update() {
    HideOnTouchOutsideBounds();
}

void MenuBehaviour::ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout) {
    HV::ContextMenu* menu = contextMenu.get();
    if (!menu || menu->Count() <= 0)
        return;
    // The wrapper is activated before the virtual call, so an override positions and measures a
    // menu that is already switched on.
    if (engine::GameObject* wrapper = menu->wrapper.get())
        wrapper->SetActive(true);
    SetContextMenuPosition(clickedItem, itemLayout);
}

void MenuBehaviour::SetContextMenuPosition(engine::ui::UIItem*, engine::ui::Layout*) {
    GetContextMenuRect();
}

void MenuBehaviour::GetContextMenuRect() {
    const engine::ui::Widget* background = sprBgRenderer.get();
    if (!background)
        return;
    contextMenuBounds = background->WorldBounds();
    const std::optional<GameData::SceneGui> hangar =
        GameData::hangarGui ? GameData::hangarGui() : std::nullopt;
    const engine::ui::UICamera* camera = hangar ? hangar->guiCamera : nullptr;
    if (!camera)
        return;
    // The two opposite corners are projected separately: corners landing at (100, 200) and (300,
    // 500) give a rectangle 200 wide and 300 high.
    const engine::Vector3 low = camera->WorldToScreenPoint(contextMenuBounds.min());
    const engine::Vector3 high = camera->WorldToScreenPoint(contextMenuBounds.max());
    contextMenuRect = engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

void MenuBehaviour::HideOnTouchOutsideBounds() {
    HV::ContextMenu* menu = contextMenu.get();
    const engine::GameObject* wrapper = menu ? menu->wrapper.get() : nullptr;
    if (!wrapper || !wrapper->activeSelf() || engine::Input::touchCount() == 0)
        return;
    // Only the first touch decides; further fingers neither close the menu nor keep it open.
    if (!contextMenuRect.Contains(engine::Input::GetTouch(0).position))
        menu->HideContextMenu();
}
