#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/Factory.h"

class ActivatedUpDownButton;
class ConsumableInfo;
class InventoryBase;
class PriceRenderer;

// The tile of the ship that goes into battle: its picture, VIP mark and name, and what is left of the rental
// of its installed decal, counted down each second while the tile is shown. A tap opens the vehicle shop.
class TankInventoryItem : public engine::Script {
public:
    engine::Ref<engine::ui::Button> uiItem;
    engine::Ref<engine::ui::Sprite> image;
    engine::Ref<engine::ui::Sprite> vipIcon;
    engine::Ref<engine::ui::Label> text;
    engine::Ref<engine::GameObject> timerIcon;
    engine::Ref<engine::ui::Label> time;
    std::string defaultZeroTimeStr = "00:00:00";

    void UpdateElements();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void UpdateDecalTime();
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnClick(engine::GameObject*);
    bool ticking = false;
};

// The tile of the crew that goes into battle; a tap opens the crew shop.
class CrewInventoryItem : public engine::Script {
public:
    engine::Ref<engine::ui::Button> uiItem;
    engine::Ref<engine::ui::Sprite> image;
    engine::Ref<engine::ui::Sprite> vipIcon;
    engine::Ref<engine::ui::Label> text;

    void UpdateElements();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnClick(engine::GameObject*);
};

// A consumable's shop cell on the consumables page: what the player owns, the effect, the price and pack,
// the VIP mark, the buy button and the check box that takes the consumable into battle.
class HangarConsumableItem : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::ui::Label> lblDescription;
    engine::Ref<engine::ui::Label> lblCount;
    engine::Ref<engine::ui::ToggleButton> checkBox_ForBattle;
    std::vector<engine::Ref<engine::ui::Sprite>> sprites;
    engine::Ref<PriceRenderer> setPriceScript;
    engine::Ref<ActivatedUpDownButton> btnBuy;
    engine::Ref<engine::ui::Button> btnNotAvailable;
    engine::Ref<engine::ui::Label> lblLotSize;
    engine::Ref<engine::GameObject> vipIconWrapper;
    bool useConsumableSpriteWithFrame = true;
    engine::Ref<engine::ui::Label> lblEffect;
    engine::Ref<engine::ui::Label> lblNameNoParams;
    engine::Ref<engine::ui::Label> lblNotAvailable;
    int32_t ConsumableId = 0;
    engine::Ref<InventoryBase> targetInventoryPanel;

    const ConsumableInfo* Data() const;
    // The pieces owned; 0 for a consumable the profile does not hold.
    int32_t Count() const;
    bool IsAlive() const;

    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return std::to_string(ConsumableId); }
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;
    bool IsDestroyed() const { return !gameObject(); }

    void OnClick(engine::GameObject* button);
    void OnItemClick(engine::GameObject* button);
    void GoToConsumableItemPage(engine::GameObject* = nullptr);
    void GoToSuperWeaponPage(engine::GameObject* = nullptr);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void Subscribe(bool subscribe);
    // The buttons of the cell's template, by their names.
    void BindButtons(bool bind);

private:
    void OnToggle(engine::ui::ToggleButton* toggle);
    void OnStateChanged(EventInfo_U& info);
    void OnRedraw(EventInfo_SimpleEvent&);
};

// A super weapon's shop cell: also its power, the life of a bought piece and a countdown of the piece owned,
// which it takes out of the inventory when it ends.
class HangarSuperWeaponItem : public HangarConsumableItem {
public:
    engine::Ref<engine::ui::Label> lblBuy;
    engine::Ref<engine::ui::Label> lblDuration;
    engine::Ref<engine::ui::Label> lblPower;
    bool lastLifeState = false;

    void UpdateElements() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Subscribe(bool subscribe) override;

private:
    void UpdateTimer();
    void OnTimerTick(EventInfo_SimpleEvent&);
};
