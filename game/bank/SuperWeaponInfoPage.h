#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/HangarPage.h"

class ActivatedUpDownButton;
class ConsumableInfo;
class PriceRenderer;
class ProgressBar;

// The page of one super weapon: name and effects, framed icon, price, VIP mark, the rental time on Buy, and
// its attack and range as bars against the strongest super weapons; Buy buys through the consumables page.
class SuperWeaponInfoPage : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "SuperWeaponInfoPage";
    static constexpr char PARAM_SuperWeaponInfo[] = "SuperWeaponInfo";

    engine::Ref<engine::ui::Label> lblTitle;
    std::vector<engine::Ref<engine::ui::Sprite>> sprites;
    engine::Ref<PriceRenderer> priceRenderer;
    engine::Ref<engine::GameObject> vipIconWrapper;
    engine::Ref<ActivatedUpDownButton> btnBuy;
    engine::Ref<engine::ui::Button> btnCancel;
    engine::Ref<ProgressBar> attackProgressBar;
    engine::Ref<ProgressBar> rangeProgressBar;
    engine::Ref<engine::ui::Label> lblAttackValue;
    engine::Ref<engine::ui::Label> lblRangeValue;
    engine::Ref<engine::ui::Label> lblBuy;

    const ConsumableInfo* SuperWeaponInfo() const { return info; }
    void SetSuperWeaponInfo(const ConsumableInfo* value) { info = value; }

    void Show() override;
    void Hide() override;
    void UpdateElements();
    void OnBtnBuySuperWeaponClick(engine::GameObject*);
    void OnBtnCancelClick(engine::GameObject*);
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void Bind(bool bind);

    const ConsumableInfo* info = nullptr;
};
