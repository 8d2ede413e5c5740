#pragma once

#include <functional>
#include <string>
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

protected:
    // Whether the redraw may run: the bar is there and shown.
    bool Shown() const;
    // The player may fill the two cans past the ten.
    static bool HasExtraCans();
    // The empty can's object with 11 copies beside it (`step` moves and turns copy i by i steps), their
    // sprites in order, the last two of them also in `extra`.
    void MakeSlots(std::vector<engine::Ref<engine::ui::Sprite>>& slots,
                   std::vector<engine::Ref<engine::ui::Sprite>>& extra,
                   const std::function<void(engine::Transform&, int)>& step);

private:
    void SetCans(engine::ui::TiledSprite* sprite, int count) const;
    void OnFuelChanged(EventInfo_I&);

    bool subscribed = false;
};

// The space-ship title's bar: a row of 12 can slots, the last two for VIP players and owners of vehicle 6.
class FuelBarManagerOL : public FuelBarManager {
public:
    std::vector<engine::Ref<engine::ui::Sprite>> fuelBars;
    float spaceBetweenCans = 0;
    std::string emptyCanSpriteName = "fuel_empty";
    std::string filledCanSpriteName = "fuel_filled";
    std::string disabledCanSpriteName = "fuel_disabled";
    std::vector<engine::Ref<engine::ui::Sprite>> ExtraFuelBars;

    void UpdateFuelCans() override;
    std::vector<engine::ui::Sprite*> GetFuelBonusBars() override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The WWII aircraft title's dial of 12 marks around one centre, with the whole fuel written beside it.
class FuelBarManagerSL : public FuelBarManager {
public:
    std::vector<engine::Ref<engine::ui::Sprite>> fuelBars;
    float angle = 30;
    engine::Ref<engine::ui::Label> lblCurFuel;
    std::string lblCurFuelFormatString = "{0}";
    std::vector<engine::Ref<engine::ui::Sprite>> ExtraFuelBars;

    void UpdateFuelCans() override;
    std::vector<engine::ui::Sprite*> GetFuelBonusBars() override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};
