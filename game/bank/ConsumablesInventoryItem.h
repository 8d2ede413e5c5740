#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/core/bus/fwd.h"
#include "game/ui/Factory.h"

class Indicator;

// A slot of a loadout panel: the icon of the consumable it holds and how many go into battle, or the empty
// slot's picture. A tap in the main menu opens the consumables page; on the page it takes the consumable out.
class ConsumablesInventoryItem : public engine::Script, public IInventoryItem, public IItem {
public:
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::GameObject> countWrapper;
    engine::Ref<engine::ui::Label> lblCount;
    engine::Ref<engine::ui::Sprite> sprite;
    engine::Ref<engine::ui::Sprite> spriteDown;
    std::string emptyCellSpriteName;
    engine::Ref<engine::ui::Button> uiitem;
    engine::Ref<Indicator> indicator;
    bool useConsumableSpriteWithFrame = true;
    int32_t slotIndex = 0;
    int32_t contentId = -1;
    engine::Ref<InventoryBase> parentInventoryPanel;

    int32_t ContentId() const override { return contentId; }
    void SetContentId(int32_t id) override;
    bool IsEmpty() const override { return contentId < 0; }
    bool IsDestroyed() const { return !gameObject(); }
    engine::Vector2 GetSize() const override;
    // [[slot, content id], common parameters with "inventoryPanel"].
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return std::to_string(slotIndex); }
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnItemClick(engine::GameObject*);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
};

// The animal title's slot: its background alternates with the slots enabled before it, its count is the
// pieces owned, and a filled slot also shows how many of them a battle takes.
class ConsumablesInventoryItemBQ : public ConsumablesInventoryItem {
public:
    engine::Ref<engine::GameObject> oddBg;
    engine::Ref<engine::GameObject> evenBg;
    engine::Ref<engine::ui::Sprite> sprCountInBattle;
    engine::Ref<engine::ui::Label> lblCountInBattle;

    // The slots of this kind enabled now.
    static int Count();

    void UpdateElements() override;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ShowBackground();
};

// The loadout panels of the main menu, shown once the player has upgraded a module and bought a camouflage.
class ConsumablesPanelMainMenu : public engine::Script {
public:
    engine::Ref<InventoryBase> inventoryPanel;
    engine::Ref<InventoryBase> superWeaponsInventoryPanel;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnAfterHangarInit(EventInfo_SimpleEvent&);
};
