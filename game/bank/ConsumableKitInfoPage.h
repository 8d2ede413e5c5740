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
#include "game/data/Entity.h"
#include "game/ui/Factory.h"
#include "game/ui/HangarPage.h"
#include "game/ui/fwd.h"

class ConsumableKitInfo;
class DiscountRenderer;
namespace Halvo {
class BgChanger;
}

// The page of one consumable kit: its contents, its price (the discounted and the full one) and the buy
// button, which sends "/shop/buyKit"; the server decides the price and what the kit gives.
class ConsumableKitInfoPage : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "ConsumableKitInfoPage";
    static constexpr char PARAM_ConsumableKitInfo[] = "ConsumableKitInfo";

    engine::Ref<Factory> factory;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Sprite> sprite;
    engine::Ref<DiscountRenderer> discountRenderer;
    std::vector<engine::Ref<engine::GameObject>> vipObjects;
    engine::Ref<ActivatedUpDownButton> btnBuy;
    engine::Ref<engine::ui::Button> btnCancel;
    // The kit shown: a catalogue entry, which outlives the page.
    ConsumableKitInfo* consumableKitInfo = nullptr;
    bool isWaitingServerAnswer = false;

    void Show() override;
    void Hide() override;
    void UpdateElements();
    void OnBtnBuyConsumableKitClick(engine::GameObject*);
    void Buy();
    void OnBtnCancelClick(engine::GameObject*);

    void Fields(engine::FieldVisitor& f) override;

private:
    void OnDiscountStateChanged(EventInfo_U& info);
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnBuyAnswer(bool success, int32_t kitId);
    void Subscribe(bool subscribe);
};

// One row of a consumable kit's page: an award of the kit with its amount and picture. Made with [entity,
// index].
class ConsumableKitInfoItem : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::SlicedSprite> sprite;
    bool useConsumableSpriteWithFrame = false;
    engine::Ref<Halvo::BgChanger> bgChanger;
    engine::Ref<engine::ui::Label> lblName;
    std::optional<Halvo::Entity> entity;
    int32_t index = 0;

    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return std::to_string(index); }
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
};
