#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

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
