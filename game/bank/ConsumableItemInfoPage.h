#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/HangarPage.h"

class ActivatedUpDownButton;
class ConsumableInfo;
class PriceRenderer;
class ProgressBar;

// One bar of a consumable's info page: an icon, a label, the value and the fill.
class ConsumableItemProgressBar : public engine::Script {
public:
    engine::Ref<ProgressBar> bar;
    engine::Ref<engine::ui::Sprite> icon;
    engine::Ref<engine::ui::Label> label;
    engine::Ref<engine::ui::Label> value;

    void Init(const std::string& iconName, const std::string& labelKey, const std::string& valueText,
              float percentage);
    void Fields(engine::FieldVisitor& f) override;
};

// The page of one consumable: name and effects, icon, price, VIP mark, pieces per battle, the level it needs
// and up to three bars measured against the strongest consumable of its family; Buy buys through the
// consumables page and goes back when the answer comes.
class ConsumableItemInfoPage : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "ConsumableItemInfoPage";
    static constexpr char PARAM_ConsumableItemInfo[] = "ConsumableItemInfo";
    // The consumable the active page was opened with under `key`, none without it.
    static const ConsumableInfo* OpenedWith(const char* key);
    // The buy button of an info page: a VIP-only item leads to the VIP shop; otherwise the consumables page
    // buys one package, `button` is off while the request runs, and the page goes back once it is bought.
    static void Buy(engine::GameObject* page, const ConsumableInfo* info,
                    const engine::Ref<ActivatedUpDownButton>& button);

    engine::Ref<engine::ui::Label> countLabel;
    engine::Ref<engine::ui::Label> levelLabel;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblBuy;
    std::vector<engine::Ref<engine::ui::Sprite>> sprites;
    engine::Ref<PriceRenderer> priceRenderer;
    engine::Ref<engine::GameObject> vipIconWrapper;
    engine::Ref<ActivatedUpDownButton> btnBuy;
    engine::Ref<engine::GameObject> unavailable;
    engine::Ref<engine::ui::Label> lblUnavailable;
    std::vector<engine::Ref<ConsumableItemProgressBar>> bars;

    const ConsumableInfo* Info() const { return info; }
    void SetInfo(const ConsumableInfo* value) { info = value; }

    void Show() override;
    void Hide() override;
    void UpdateElements();
    void OnBtnBuySuperWeaponClick(engine::GameObject*);
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void Bind(bool bind);

    // A catalogue record, which outlives the page until the options are read again.
    const ConsumableInfo* info = nullptr;
};
