#include "game/ui/ContextMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "game/core/text/StringFormat.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(ContextMenuItem, "ContextMenuItem");
ENGINE_REGISTER_COMPONENT(HV::ContextMenu, "HV.ContextMenu");
ENGINE_REGISTER_COMPONENT(HV::PlayerContextMenu, "PlayerContextMenu");
ENGINE_REGISTER_COMPONENT(HV::ClanContextMenu, "ClanContextMenu");

void ContextMenuItem::Fields(engine::FieldVisitor& f) {
    f("textMesh", textMesh);
    f("uiItem", uiItem);
}

namespace HV {

void ContextMenu::Fields(engine::FieldVisitor& f) {
    f("sprBg", sprBg);
    f("minSprBgHeight", minSprBgHeight);
    f("sprHover", sprHover);
    f("menuItemPrefab", menuItemPrefab);
    f("menuItems", menuItems);
    f("wrapper", wrapper);
    f("itemHeight", itemHeight);
    f("firstMenuItemPos", firstMenuItemPos);
}

void ContextMenu::Awake() {
    if (engine::ui::SlicedSprite* bg = sprBg.get())
        bgHeightBesideItems = bg->dimensions().y - static_cast<float>(Count()) * ItemBgHeight();
    SetHovers();
    HideContextMenu();
    std::string entries;
    for (const engine::Ref<ContextMenuItem>& item : menuItems) {
        if (!item)
            continue;
        if (!entries.empty())
            entries += ", ";
        entries += item->gameObject()->name();
    }
    engine::Debug::Log(
        core::Format("[ContextMenu] {0} holds the entries {1} and stays closed until a list opens it.",
                     transform()->Path(), entries.empty() ? std::string("(none)") : entries));
}

void ContextMenu::SetHovers() {
    for (const engine::Ref<ContextMenuItem>& ref : menuItems) {
        ContextMenuItem* item = ref.get();
        if (!item)
            continue;
        engine::ui::UICamera::SetMultiTouchEnabled(false);
        if (engine::ui::UIItem* uiItem = item->uiItem.get()) {
            uiItem->hoverOver() += engine::MakeDelegate(this, &ContextMenu::OnHoverOver);
            uiItem->hoverOut() += engine::MakeDelegate(this, &ContextMenu::OnHoverOut);
        }
    }
}

void ContextMenu::OnHoverOver(engine::ui::UIItem* item) {
    engine::GameObject* hover = sprHover.get();
    if (!hover || !item)
        return;
    hover->transform()->SetParent(item->transform()->parent(), false);
    hover->SetActive(true);
}

void ContextMenu::OnHoverOut(engine::ui::UIItem*) {
    if (engine::GameObject* hover = sprHover.get())
        hover->SetActive(false);
}

void ContextMenu::HideContextMenu() {
    if (engine::GameObject* w = wrapper.get())
        w->SetActive(false);
}

void ContextMenu::ResetMenu() {
    engine::ui::SlicedSprite* bg = sprBg.get();
    if (!bg)
        return;
    const engine::Vector3 position = bg->transform()->localPosition();
    firstMenuItemPos = engine::Vector2(position.x, position.y);
    bg->SetDimensions(engine::Vector2(bg->dimensions().x, 0));
    bgHeightBesideItems = -static_cast<float>(Count()) * ItemBgHeight();
}

void ContextMenu::AddToBgSize(float height) {
    bgHeightBesideItems += height;
    ApplyBgHeight();
}

float ContextMenu::ItemBgHeight() const {
    const engine::ui::SlicedSprite* bg = sprBg.get();
    return bg ? static_cast<float>(itemHeight) / std::abs(bg->scale().y) : 0.0F;
}

void ContextMenu::ApplyBgHeight() {
    if (engine::ui::SlicedSprite* bg = sprBg.get()) {
        const float height = bgHeightBesideItems + static_cast<float>(Count()) * ItemBgHeight();
        bg->SetDimensions(engine::Vector2(bg->dimensions().x, std::max(height, minSprBgHeight)));
    }
}

void ContextMenu::AddMenuItem(const std::string& menuItemName, const std::string& lblName) {
    engine::Vector3 position;
    const ContextMenuItem* last = menuItems.empty() ? nullptr : menuItems.back().get();
    if (menuItems.empty()) {
        ResetMenu();
        position = engine::Vector3(firstMenuItemPos.x, firstMenuItemPos.y, 0);
    } else if (last) {
        position = last->transform()->localPosition() - engine::Vector3(0, static_cast<float>(itemHeight), 0);
    }
    engine::GameObject* object =
        engine::Instantiate(menuItemPrefab.get(), position, engine::Quaternion::identity());
    if (!object)
        return;
    ContextMenuItem* item = object->GetComponent<ContextMenuItem>();
    object->SetName(menuItemName);
    if (item) {
        if (engine::ui::Label* label = item->textMesh.get()) {
            label->gameObject()->SetName(lblName);
            if (Localizer::ContainsKey(menuItemName))
                label->SetText(Localizer::GetText(menuItemName));
            else
                engine::Debug::LogError(core::Format("localization key {0} not found", menuItemName));
        }
    }
    object->transform()->SetParent(wrapper ? wrapper->transform() : nullptr, false);
    object->transform()->SetLocalPosition(position);
    if (item)
        menuItems.emplace_back(item);
    ApplyBgHeight();
}

ContextMenuItem* ContextMenu::FindItem(const std::string& itemName) const {
    for (const engine::Ref<ContextMenuItem>& ref : menuItems)
        if (ContextMenuItem* item = ref.get(); item && item->gameObject()->name() == itemName)
            return item;
    return nullptr;
}

void ContextMenu::ShiftItemsAfter(size_t index, float offset) {
    for (size_t i = index + 1; i < menuItems.size(); ++i) {
        if (ContextMenuItem* item = menuItems[i].get()) {
            engine::Transform* t = item->transform();
            t->SetPosition(t->position() + engine::Vector3(0, offset, 0));
        }
    }
}

void ContextMenu::HideMenuItem(const std::string& itemName) {
    ContextMenuItem* item = FindItem(itemName);
    if (!item || !item->gameObject()->activeSelf())
        return;
    item->gameObject()->SetActive(false);
    const auto index = static_cast<size_t>(
        std::find_if(menuItems.begin(), menuItems.end(), [&](const auto& ref) { return ref.get() == item; }) -
        menuItems.begin());
    ShiftItemsAfter(index, static_cast<float>(itemHeight));
    ApplyBgHeight();
    if (Count() == 0)
        HideContextMenu();
}

void ContextMenu::ShowMenuItem(const std::string& itemName) {
    ContextMenuItem* item = FindItem(itemName);
    if (!item || item->gameObject()->activeSelf())
        return;
    item->gameObject()->SetActive(true);
    const auto index = static_cast<size_t>(
        std::find_if(menuItems.begin(), menuItems.end(), [&](const auto& ref) { return ref.get() == item; }) -
        menuItems.begin());
    ShiftItemsAfter(index, -static_cast<float>(itemHeight));
    ApplyBgHeight();
}

int32_t ContextMenu::Count() const {
    return static_cast<int32_t>(std::count_if(menuItems.begin(), menuItems.end(), [](const auto& ref) {
        return ref && ref->gameObject()->activeSelf();
    }));
}

}  // namespace HV
