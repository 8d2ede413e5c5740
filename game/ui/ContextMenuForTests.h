#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/MenuBehaviour.h"

namespace testing_support {

// A context menu as the hangar's template lays one out: entries 75 high hanging from the menu's origin.
// `inject` gives the menu what an installer would before it wakes.
template <class Menu, class Inject = void (*)(Menu*)>
Menu* MakeMenu(
    const std::vector<std::string>& entries, Inject inject = [](Menu*) {}) {
    engine::GameObject* root = engine::GameObject::Create("Menu");
    root->SetActive(false);
    auto* context = root->AddComponent<HV::ContextMenu>();
    engine::GameObject* wrapper = engine::GameObject::Create("Wrapper", root->transform());
    context->wrapper = wrapper;
    auto* bg =
        engine::GameObject::Create("bg", wrapper->transform())->AddComponent<engine::ui::SlicedSprite>();
    bg->SetPivot(engine::ui::AnchorPoint::UpperCenter);
    bg->SetDimensions({300, 75.0f * static_cast<float>(entries.size())});
    context->sprBg = bg;
    context->itemHeight = 75;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::GameObject* entry = engine::GameObject::Create(entries[i], wrapper->transform());
        entry->transform()->SetLocalPosition({0, -37.5f - 75.0f * static_cast<float>(i), 0});
        entry->AddComponent<engine::ui::Button>();
        auto* item = entry->AddComponent<ContextMenuItem>();
        item->uiItem = entry->AddComponent<engine::ui::UIItem>();
        context->menuItems.emplace_back(item);
    }
    auto* menu = root->AddComponent<Menu>();
    menu->contextMenu = context;
    inject(menu);
    root->SetActive(true);
    return menu;
}

// The names of the entries the menu shows, in order.
inline std::vector<std::string> ShownEntries(const MenuBehaviour& menu) {
    std::vector<std::string> names;
    for (const auto& item : menu.contextMenu->menuItems)
        if (item->gameObject()->activeSelf())
            names.push_back(item->gameObject()->name());
    return names;
}

}  // namespace testing_support
