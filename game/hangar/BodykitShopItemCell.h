/*
 * Declares the shared cell of the kit shops and two empty subclasses, which exist as separate
 * types so that each can be registered as a component of its own.
 */
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/hangar/ShopItemCell.h"

class ActivatedUpDownButton;
class BodykitData;
class SaleSticker;

// One kit of a rental shop's strip: its icon, description, level lock, VIP mark and sale sticker.
class BodykitShopItemCell : public ShopItemCell {
public:
    engine::Ref<SaleSticker> saleSticker;
    engine::Ref<ActivatedUpDownButton> lockScript;
    engine::Ref<engine::ui::Sprite> sprImage;
    engine::Ref<engine::ui::Sprite> sprLockedImage;
    engine::Ref<engine::GameObject> icoVipObject;
    engine::Ref<engine::ui::Label> lblLockedUntilLevel;
    std::vector<engine::Ref<engine::ui::Label>> descriptionLabels;

    // Null without a kit.
    BodykitData* Bodykit() const { return bodykitData; }
    std::string ButtonNamePrefix() const override { return "btnBodykit"; }
    void Init(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Points to the same object as Data() and does not own it; stays null until Init, or when the
    // data is no BodykitData.
    BodykitData* bodykitData = nullptr;
};

// Inherits all behaviour, the "btnBodykit" prefix included.
class PatternShopItemCell : public BodykitShopItemCell {};

class DecalShopItemCell : public BodykitShopItemCell {};
