/*
 * Fills and refreshes the cells of the decoration lists for both titles. A shop first calls Init,
 * which stores the decoration, the target's id and its kind, and then UpdateElements, which draws
 * from those and from the player's profile. The shared base handles picture, VIP icon and sale
 * sticker; the DR cell adds a lock level and a selection frame, the BQ cell an action box of its
 * own and a collider that shifts with selection.
 */
#include "game/appearance/decorations/DecorationShopItemCell.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/text/StringFormat.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/UpDownButtons.h"

// The strings are the names content uses for these components, so renaming one breaks the content
// that refers to it.
ENGINE_REGISTER_COMPONENT(DecorationShopItemCellDR, "DecorationShopItemCellDR");
ENGINE_REGISTER_COMPONENT(CamoWorkShopItemCellDR, "CamoWorkShopItemCellDR");
ENGINE_REGISTER_COMPONENT(DecalWorkShopItemCellDR, "DecalWorkShopItemCellDR");
ENGINE_REGISTER_COMPONENT(FlagWorkShopItemCellDR, "FlagWorkShopItemCellDR");
ENGINE_REGISTER_COMPONENT(DecorationShopItemCellBQ, "DecorationShopItemCellBQ");
ENGINE_REGISTER_COMPONENT(CamoWorkShopItemCellBQ, "CamoWorkShopItemCellBQ");
ENGINE_REGISTER_COMPONENT(DecalWorkShopItemCellBQ, "DecalWorkShopItemCellBQ");
ENGINE_REGISTER_COMPONENT(FlagWorkShopItemCellBQ, "FlagWorkShopItemCellBQ");

namespace {

using Target = DecorationsData::DecorationsTarget;

// Gives the fallback for a missing index and for a value of another type, without throwing. The
// type must match exactly: a DecorationsData* put in the list would not be found as an
// EntityData*, which is why the shop casts it before wrapping it.
template <class T>
T ParameterOr(const std::vector<std::any>& parameters, size_t index, T fallback) {
    const T* value = index < parameters.size() ? std::any_cast<T>(&parameters[index]) : nullptr;
    return value ? *value : fallback;
}

// The owned decorations of the player's vehicle or crew of that id; null for one the player does not own.
const std::map<int32_t, PurchasedDecoration>* OwnedBy(Target target, int32_t targetId, bool& targetOwned) {
    // Null alone is ambiguous, so this flag tells the cases apart: false for a target the player
    // lacks, true for an owned one without decorations.
    targetOwned = false;
    if (target == Target::Tank) {
        const auto found = ProfileInfo::vehicleUpgrades->find(targetId);
        // An entry with an empty pointer counts as not owned.
        if (found == ProfileInfo::vehicleUpgrades->end() || !found->second)
            return nullptr;
        targetOwned = true;
        return found->second->ownedDecorations ? &*found->second->ownedDecorations : nullptr;
    }
    const std::optional<std::map<int32_t, CrewUpgrades>>& crews = ProfileInfo::crewUpgrades.live();
    if (target == Target::Crew && crews) {
        const auto found = crews->find(targetId);
        if (found == crews->end())
            return nullptr;
        targetOwned = true;
        return found->second.ownedDecorations ? &*found->second.ownedDecorations : nullptr;
    }
    return nullptr;
}

}  // namespace

// Joins the prefix and the id, so flag 4 gives "btnFlagItem_4". Without a decoration the id of the
// base's data is used, and 0 when there is none either.
std::string DecorationShopItemCellBase::GetUniqId() const {
    return core::Format("{0}_{1}", ButtonNamePrefix(),
                        decoration ? decoration->Id()
                        : Data()   ? Data()->Id()
                                   : 0);
}

// Parameters are read by position: entry, target id, target kind. The order must match the shop's
// call. An entry that is no decoration becomes null, and UpdateElements then draws nothing.
void DecorationShopItemCellBase::Init(const std::vector<std::any>& parameters) {
    ShopItemCell::Init(parameters);
    EntityData* entry = ParameterOr<EntityData*>(parameters, 0, nullptr);
    decoration = dynamic_cast<DecorationsData*>(entry);
    targetId = ParameterOr<int32_t>(parameters, 1, 0);
    decorationsTarget = ParameterOr<DecorationsData::DecorationsTarget>(parameters, 2, Target::None);
    // Last, because the name is built from the decoration stored above.
    gameObject()->SetName(GetUniqId());
}

void DecorationShopItemCellBase::UpdateElements() {
    if (!decoration)
        return;
    if (engine::ui::Sprite* image = sprImage.get())
        image->SetSprite(SpriteNamePrefix + std::to_string(decoration->Id()));
    if (engine::GameObject* vip = icoVipObject.get())
        vip->SetActive(decoration->IsForVip());
    if (SaleSticker* sticker = saleSticker.get()) {
        // The sticker is hidden once the target owns the decoration, as the discount no longer
        // concerns it. Its text is still set while the discount runs.
        sticker->SetActive(decoration->HasActiveDiscount() &&
                           !decoration->IsOwnedByCurrentTargetId(targetId));
        if (decoration->HasActiveDiscount())
            sticker->SetTextWithFormatString(decoration->DiscountVal());
    }
}

void DecorationShopItemCellBase::Awake() {
    if (engine::ui::ToggleButton* button = Toggle())
        button->changed() += engine::MakeDelegate(this, &DecorationShopItemCellBase::OnToggle);
}

void DecorationShopItemCellBase::OnDestroy() {
    // Must name the same object and method as Awake, or the button would keep calling a destroyed
    // cell.
    if (engine::ui::ToggleButton* button = Toggle())
        button->changed() -= engine::MakeDelegate(this, &DecorationShopItemCellBase::OnToggle);
}

void DecorationShopItemCellBase::Fields(engine::FieldVisitor& f) {
    ShopItemCell::Fields(f);
    f("sprImage", sprImage);
    f("icoVipObject", icoVipObject);
    f("saleSticker", saleSticker);
    f("lockScript", lockScript);
}

void DecorationShopItemCellDR::UpdateElements() {
    DecorationShopItemCellBase::UpdateElements();
    const DecorationsData* shown = Decoration();
    // For an unlocked decoration the lock and the level label stay as they are.
    if (!shown || !shown->LockCondition())
        return;
    if (ActivatedUpDownButton* lock = lockScript.get())
        lock->SetActivated(false);
    if (engine::ui::Label* level = lblLockUntilLevel.get())
        level->SetText(std::to_string(shown->AvailabilityLevel()));
}

void DecorationShopItemCellDR::OnToggle(engine::ui::ToggleButton* toggle) {
    // A null toggle counts as not selected.
    if (engine::GameObject* frame = selectedFrame.get())
        frame->SetActive(toggle && toggle->isOn());
}

void DecorationShopItemCellDR::Fields(engine::FieldVisitor& f) {
    DecorationShopItemCellBase::Fields(f);
    f("selectedFrame", selectedFrame);
    f("lblLockUntilLevel", lblLockUntilLevel);
}

// Chooses what the action box offers. A lock wins over everything, then a record of ownership,
// then the price. On vehicle 1 with camouflage 2 installed, cell 2 gets UnInstall and cell 1 gets
// Buy, or Sale during a discount.
void DecorationShopItemCellBQ::UpdateElements() {
    DecorationShopItemCellBase::UpdateElements();
    DecorationsData* shown = Decoration();
    if (!shown)
        return;
    ActionBoxType type = ActionBoxType::None;
    bool teasing = false;
    if (shown->LockCondition()) {
        type = ActionBoxType::Inaccessible;
        if (ActivatedUpDownButton* lock = lockScript.get())
            lock->SetActivated(false);
    } else if (Target() != Target::None) {
        type = shown->HasActiveDiscount() ? ActionBoxType::Sale : ActionBoxType::Buy;
        bool targetOwned = false;
        const std::map<int32_t, PurchasedDecoration>* owned = OwnedBy(Target(), TargetId(), targetOwned);
        // True when the player does not own the vehicle or crew itself; a locked decoration never
        // gets this far and keeps false.
        teasing = !targetOwned;
        if (owned)
            if (const auto record = owned->find(shown->Id()); record != owned->end())
                type = record->second.current ? ActionBoxType::UnInstall : ActionBoxType::Install;
    }
    // Also reached with type None, for a cell without a target kind, so the box is set up in each
    // case.
    if (ActionBoxItemBQ* box = actionBoxItemBQ.get())
        box->Setup(type, shown, TargetId(), teasing);
}

void DecorationShopItemCellBQ::OnToggle(engine::ui::ToggleButton* toggle) {
    engine::BoxCollider* collider = boxCollider.get();
    if (!collider)
        return;
    // Only the depth changes with selection; x and y keep the values from the content.
    engine::Vector3 center = collider->center();
    center.z = toggle && toggle->isOn() ? selectStateValue : deselectStateValue;
    collider->SetCenter(center);
}

void DecorationShopItemCellBQ::Fields(engine::FieldVisitor& f) {
    DecorationShopItemCellBase::Fields(f);
    f("actionBoxItemBQ", actionBoxItemBQ);
    f("boxCollider", boxCollider);
    f("selectStateValue", selectStateValue);
    f("deselectStateValue", deselectStateValue);
}
