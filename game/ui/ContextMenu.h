#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

// One command of a context menu, known by its object's name.
class ContextMenuItem : public engine::Script {
public:
    engine::Ref<engine::ui::Label> textMesh;
    engine::Ref<engine::ui::UIItem> uiItem;

    void Fields(engine::FieldVisitor& f) override;
};

namespace HV {

// A vertical list of commands on a sliced background, shown next to an entry. Items are hidden and
// shown by name; the background follows the visible items and the menu closes with the last of them.
class ContextMenu : public engine::Script {
public:
    engine::Ref<engine::ui::SlicedSprite> sprBg;
    float minSprBgHeight = 0;
    engine::Ref<engine::GameObject> sprHover;
    engine::Ref<engine::Template> menuItemPrefab;
    std::vector<engine::Ref<ContextMenuItem>> menuItems;
    engine::Ref<engine::GameObject> wrapper;
    int32_t itemHeight = 75;
    engine::Vector2 firstMenuItemPos;

    void HideContextMenu();
    void SetHovers();
    void OnHoverOver(engine::ui::UIItem* item);
    void OnHoverOut(engine::ui::UIItem* item);
    void ResetMenu();
    void AddMenuItem(const std::string& menuItemName, const std::string& lblName);
    // Grows (or with a negative height shrinks) the background by sprite units, never below its minimum.
    void AddToBgSize(float height);
    void HideMenuItem(const std::string& itemName);
    void ShowMenuItem(const std::string& itemName);
    // Items whose own object is switched on.
    int32_t Count() const;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    ContextMenuItem* FindItem(const std::string& itemName) const;
    // Moves the items after `index` by `offset` world units up.
    void ShiftItemsAfter(size_t index, float offset);
    // One item's share of the background, in sprite units.
    float ItemBgHeight() const;
    void ApplyBgHeight();

    // The background's height beyond its visible items, so that hiding and showing give back the
    // height the same items had before.
    float bgHeightBesideItems = 0;
};

class PlayerContextMenu : public ContextMenu {};
class ClanContextMenu : public ContextMenu {};

}  // namespace HV
