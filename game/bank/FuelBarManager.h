#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The fuel bar of the hangar's top panel: up to ten ordinary cans, the two VIP cans past them and the empty
// slots of the capacity behind both, each a tiled sprite as wide as its count of cans.
class FuelBarManager : public engine::Script {
public:
    engine::Ref<engine::GameObject> commonFuelCan;
    engine::Ref<engine::GameObject> vipFuelCan;
    engine::Ref<engine::GameObject> emptyFuelCan;
    float fuelCanHeight = 40.0F;
    float fuelCanWidth = 30.0F;
    engine::Color vipFuelCanEnabledColor{1.0F, 1.0F, 1.0F, 1.0F};
    engine::Color vipFuelCanDisabledColor{1.0F, 1.0F, 1.0F, 0.3F};
    engine::Ref<engine::ui::TiledSprite> vipFuelCanSprite;
    engine::Ref<engine::ui::TiledSprite> commonFuelCanSprite;
    engine::Ref<engine::ui::TiledSprite> emptyFuelCanSprite;

    // Redraws the bar while it is shown.
    virtual void UpdateFuelCans();
    // The sprites that stand for the two VIP units; the Vip tab makes them blink.
    virtual std::vector<engine::ui::Sprite*> GetFuelBonusBars();
    float GetNewXSize(int canNewAmount) const { return fuelCanWidth * static_cast<float>(canNewAmount); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetCans(engine::ui::TiledSprite* sprite, int count) const;
    void OnFuelChanged(EventInfo_I&);

    bool subscribed = false;
};
