#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class ActionBoxModuleBQ;
class CrewShop;
class HangarModuleWindowBQ;
class VehicleShopBQ;
class ProgressBar;

// The animal title's line of the top panel: the player's id, the game server's region and the version.
class TopPanelPlayerInfoBQ : public engine::Script {
public:
    void Refresh();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnLanguageChange(EventInfo_SimpleEvent&);
};

// The animal title's player block: level, name, installed vehicle, experience and its bar within the
// level, and the VIP icons, full for a VIP player and faded otherwise.
class PlayerInfoUpdaterBQ : public engine::Script {
public:
    static constexpr float NOT_VIP_ALPHA = 0.3F;

    engine::Ref<engine::ui::Label> lblUserLevel;
    engine::Ref<engine::ui::Label> lblUserName;
    engine::Ref<engine::ui::Label> lblVehicleName;
    engine::Ref<engine::ui::Label> experienceLabel;
    engine::Ref<ProgressBar> userLevelBar;
    std::vector<engine::Ref<engine::ui::Sprite>> vipIcons;

    void Refresh();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnLanguageChange(EventInfo_SimpleEvent&);
};

// A tab page of the animal title's workshop: its wrapper shows exactly while its toggle is on.
class WorkshopPageBQ : public engine::Script {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::ToggleButton> toggle;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnToggle(engine::ui::ToggleButton*);
};

// The crew tab of the workshop: a tab page with nothing of its own.
class StatPageCrewBQ : public WorkshopPageBQ {};

// The workshop's statistics tab: the action box and the module window follow the tab with its page and hide
// while the tab is switched off; switched on, the shops set the action box up again for what they show.
class StatPageBQ : public WorkshopPageBQ {
public:
    engine::Ref<ActionBoxModuleBQ> actionBoxModuleBQ;
    engine::Ref<HangarModuleWindowBQ> hangarModuleWindowBQ;
    engine::Ref<VehicleShopBQ> vehicleShopBQ;
    engine::Ref<CrewShop> crewShop;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnToggle(engine::ui::ToggleButton* button) override;

private:
    void ShowBoxes(bool shown);
};

// Holds the toggle group of the workshop's tabs.
class WorkshopPageDispatcher : public engine::Script {
public:
    engine::Ref<engine::ui::ToggleButtonGroup> toggleGroup;

    void Fields(engine::FieldVisitor& f) override;
};

// The animal title's shop button: shows its sale sticker while any catalogue vehicle is discounted.
class ShopButtonBQ : public engine::Script {
public:
    engine::Ref<engine::GameObject> saleSticker;
    engine::Ref<engine::ui::ToggleButton> toggleButton;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;
};
