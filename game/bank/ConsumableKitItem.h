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

class ConsumableKitInfo;
class SaleSticker;

// The cell of one consumable kit in a shop list: its name, picture, VIP mark and sale sticker; its info
// button opens the kit's page. Made with [kit id].
class ConsumableKitItem : public engine::Script, public IItem {
public:
    static constexpr char INFO_BUTTON_NAME[] = "btnConsumableKitInfo";

    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::ui::Label> lblDescription;
    engine::Ref<engine::ui::Sprite> sprite;
    engine::Ref<SaleSticker> saleSticker;
    std::vector<engine::Ref<engine::GameObject>> vipObjects;
    engine::Ref<engine::ui::Label> header;
    int32_t ConsumableKitId = 0;

    // None while the id names no kit of the catalogue.
    ConsumableKitInfo* Data() const;

    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return std::to_string(ConsumableKitId); }
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;
    // Only the info button counts.
    void OnClick(engine::GameObject* button);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnDiscountStateChanged(EventInfo_U& info);
    void OnLanguageChange(EventInfo_SimpleEvent&);
};
