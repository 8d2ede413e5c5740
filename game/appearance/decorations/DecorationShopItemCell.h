#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/physics/fwd.h"
#include "engine/ui/fwd.h"
#include "game/data/DecorationsData.h"
#include "game/hangar/ShopItemCell.h"
#include "game/ui/fwd.h"

class ActionBoxItemBQ;
class SaleSticker;

// What every decoration cell shows alike: the picture, the VIP mark and the sale sticker of a decoration
// listed for one vehicle or crew. Made with [decoration, target id, target kind].
class DecorationShopItemCellBase : public ShopItemCell {
public:
    static constexpr char SpriteNamePrefix[] = "decor_";

    engine::Ref<engine::ui::Sprite> sprImage;
    engine::Ref<engine::GameObject> icoVipObject;
    engine::Ref<SaleSticker> saleSticker;
    engine::Ref<ActivatedUpDownButton> lockScript;

    std::string ButtonNamePrefix() const override { return "btnDecorItem"; }
    // None when the cell was made without a decoration.
    DecorationsData* Decoration() const { return decoration; }
    int32_t TargetId() const { return targetId; }
    DecorationsData::DecorationsTarget Target() const { return decorationsTarget; }
    // The list builder's name of the cell: the prefix and the decoration's id.
    std::string GetUniqId() const;

    void Init(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnToggle(engine::ui::ToggleButton* toggle) = 0;

private:
    DecorationsData* decoration = nullptr;
    int32_t targetId = 0;
    DecorationsData::DecorationsTarget decorationsTarget = DecorationsData::DecorationsTarget::None;
};

// The ship title's cell: the shop's shared action box sells; the cell marks its selection with a frame and
// tells the level from which a locked decoration is sold.
class DecorationShopItemCellDR : public DecorationShopItemCellBase {
public:
    engine::Ref<engine::GameObject> selectedFrame;
    engine::Ref<engine::ui::Label> lblLockUntilLevel;

    void UpdateElements() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnToggle(engine::ui::ToggleButton* toggle) override;
};

class CamoWorkShopItemCellDR : public DecorationShopItemCellDR {
public:
    std::string ButtonNamePrefix() const override { return "btnCamoItem"; }
};

class DecalWorkShopItemCellDR : public DecorationShopItemCellDR {
public:
    std::string ButtonNamePrefix() const override { return "btnDecalItem"; }
};

class FlagWorkShopItemCellDR : public DecorationShopItemCellDR {
public:
    std::string ButtonNamePrefix() const override { return "btnFlagItem"; }
};

// The animal title's cell: it carries its own action box, whose kind it decides from the player's own
// vehicles or crews, teasing for a target the player does not own.
class DecorationShopItemCellBQ : public DecorationShopItemCellBase {
public:
    engine::Ref<ActionBoxItemBQ> actionBoxItemBQ;
    engine::Ref<engine::BoxCollider> boxCollider;
    float selectStateValue = -0.1F;
    float deselectStateValue = -0.25F;

    void UpdateElements() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnToggle(engine::ui::ToggleButton* toggle) override;
};

class CamoWorkShopItemCellBQ : public DecorationShopItemCellBQ {
public:
    std::string ButtonNamePrefix() const override { return "btnCamoItem"; }
};

class DecalWorkShopItemCellBQ : public DecorationShopItemCellBQ {
public:
    std::string ButtonNamePrefix() const override { return "btnDecalItem"; }
};

class FlagWorkShopItemCellBQ : public DecorationShopItemCellBQ {
public:
    std::string ButtonNamePrefix() const override { return "btnFlagItem"; }
};
