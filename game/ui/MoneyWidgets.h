/*
 * Declares the two money icons and the balance display. The component icon is driven by a bool and
 * toggles two objects, while the HV::Models one wraps a sprite handed to its constructor and is
 * driven by a currency value.
 */
#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/ProfileInfo.h"

// A gold or a silver icon.
class MoneyIcon : public engine::Script {
public:
    engine::Ref<engine::GameObject> goGoldIcon;
    engine::Ref<engine::GameObject> goSilverIcon;

    bool IsGold() const { return isGold; }
    void SetIsGold(bool value);

    // Applies the isGold set through Fields, since SetIsGold acts on a change alone.
    void Start() override { Refresh(); }
    void Fields(engine::FieldVisitor& f) override;

private:
    void Refresh();

    bool isGold = false;
};

namespace HV::Models {

// A sprite that shows a currency's coin.
class MoneyIcon {
public:
    engine::Ref<engine::ui::Sprite> sprMoney;

    explicit MoneyIcon(engine::ui::Sprite* sprite) : sprMoney(sprite) {}
    ProfileInfo::PriceCurrency Currency() const { return currency; }
    void SetCurrency(ProfileInfo::PriceCurrency value);

private:
    // The starting value is not drawn: the constructor leaves the sprite as it is until
    // SetCurrency is called.
    ProfileInfo::PriceCurrency currency = ProfileInfo::PriceCurrency::Silver;
};

}  // namespace HV::Models

// The balance labels, following every change of the player's money.
class MoneyUpdater : public engine::Script {
public:
    engine::Ref<engine::ui::Label> goldLable;
    engine::Ref<engine::ui::Label> silverLable;

    void UpdateMoney();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnMoneyChange(EventInfo_II&);
    void OnHangarInit(EventInfo_SimpleEvent&);
};
