/*
 * Draws one shop cell for a rentable kit. Init lets the base store the data, names the object
 * after the kit and keeps a typed pointer to it; UpdateElements then copies the kit's state into
 * whichever widgets are present. Every widget reference is optional and is tested before use. The
 * sale sticker also depends on the profile, since a kit already rented on the installed vehicle is
 * not advertised.
 */
#include "game/hangar/BodykitShopItemCell.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BodykitData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(PatternShopItemCell, "PatternShopItemCell");
ENGINE_REGISTER_COMPONENT(DecalShopItemCell, "DecalShopItemCell");

namespace {

// Another kind of kit than these two has no rental to compare with: its discount alone decides.
bool RentedOnInstalledVehicle(const BodykitData& kit) {
    const VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    if (!upgrades)
        return false;
    switch (kit.Type()) {
        case ShopItemType::Pattern:
            return upgrades->OwnedCamouflages().contains(kit.Id());
        case ShopItemType::Decal:
            return upgrades->OwnedDecals().contains(kit.Id());
        default:
            return false;
    }
}

}  // namespace

void BodykitShopItemCell::Init(const std::vector<std::any>& parameters) {
    ShopItemCell::Init(parameters);
    // Kit 7 with the default prefix names the object "btnBodykit_7"; a cell without data ends in
    // 0.
    gameObject()->SetName(core::Format("{0}_{1}", ButtonNamePrefix(), Data() ? Data()->Id() : 0));
    // The cast gives null for missing data or data of another type, and UpdateElements then draws
    // nothing.
    bodykitData = dynamic_cast<BodykitData*>(Data());
}

void BodykitShopItemCell::UpdateElements() {
    const BodykitData* kit = bodykitData;
    if (!kit || !gameObject()->activeInHierarchy())
        return;
    // An empty description leaves the labels with the text they had.
    const std::string description = kit->Description();
    if (!description.empty())
        for (const engine::Ref<engine::ui::Label>& label : descriptionLabels)
            if (label)
                label->SetText(description);
    const bool locked = kit->LockCondition();
    // The script's state is the reverse of the lock: activated means available.
    if (lockScript)
        lockScript->SetActivated(!locked);
    if (lblLockedUntilLevel && locked)
        lblLockedUntilLevel->SetText(std::to_string(kit->AvailabilityLevel()));
    if (icoVipObject)
        icoVipObject->SetActive(kit->IsForVip());
    for (engine::ui::Sprite* sprite : {sprImage.get(), sprLockedImage.get()})
        if (sprite)
            sprite->SetSprite(kit->IdString());
    if (SaleSticker* sticker = saleSticker.get()) {
        // A discounted kit that is already rented hides the sticker, though its text is still set
        // below.
        sticker->SetActive(kit->HasActiveDiscount() && !RentedOnInstalledVehicle(*kit));
        if (kit->HasActiveDiscount())
            sticker->SetTextWithFormatString(kit->DiscountVal());
    }
}

void BodykitShopItemCell::Fields(engine::FieldVisitor& f) {
    ShopItemCell::Fields(f);
    f("saleSticker", saleSticker);
    f("lockScript", lockScript);
    f("sprImage", sprImage);
    f("sprLockedImage", sprLockedImage);
    f("icoVipObject", icoVipObject);
    f("lblLockedUntilLevel", lblLockedUntilLevel);
    f("descriptionLabels", descriptionLabels);
}
