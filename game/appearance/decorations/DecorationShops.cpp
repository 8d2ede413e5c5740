/*
 * Registers the decoration workshop components and holds the helpers that their class templates
 * share. A workshop narrows the decorations to its own kind through OfKind, and FirstSelection
 * then picks the one to select, using the owned records of the vehicle or crew member. OfferFor
 * turns the vehicle's ownership records, the player's level and the discount into what the action
 * box shows. The helpers keep no state of their own: they work from their arguments and the live
 * profile, pager or action box.
 */
#include "game/appearance/decorations/DecorationShops.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/VehicleUpgrades.h"

ENGINE_REGISTER_COMPONENT(CamoWorkShopVehicleDR, "CamoWorkShopVehicleDR");
ENGINE_REGISTER_COMPONENT(DecalWorkShopVehicleDR, "DecalWorkShopVehicleDR");
ENGINE_REGISTER_COMPONENT(FlagWorkShopVehicleDR, "FlagWorkShopVehicleDR");
ENGINE_REGISTER_COMPONENT(CamoWorkShopVehicle, "CamoWorkShopVehicle");
ENGINE_REGISTER_COMPONENT(DecalWorkShopVehicle, "DecalWorkShopVehicle");
ENGINE_REGISTER_COMPONENT(FlagWorkShopVehicle, "FlagWorkShopVehicle");
ENGINE_REGISTER_COMPONENT(CamoWorkShopCrew, "CamoWorkShopCrew");
ENGINE_REGISTER_COMPONENT(DecalWorkShopCrew, "DecalWorkShopCrew");

namespace decoration_shop_detail {

std::vector<DecorationsData*> OfKind(const std::vector<DecorationsData*>& items,
                                     DecorationsData::DecorationsType kind,
                                     DecorationsData::DecorationsTarget target) {
    std::vector<DecorationsData*> kept;
    for (DecorationsData* item : items)
        if (item && item->WorkShopType() == kind && item->Target() == target)
            kept.push_back(item);
    return kept;
}

// With records {3: not current, 7: current} and a list {5, 7} the result is 7; were 7 not listed,
// it would be 5. The workshops select nothing for 0, so an empty list leaves the selection alone.
int32_t FirstSelection(const std::map<int32_t, PurchasedDecoration>* owned,
                       const std::vector<int32_t>& listed) {
    if (owned)
        for (const auto& [id, record] : *owned)
            if (record.current)
                for (const int32_t shown : listed)
                    if (shown == id)
                        return id;
    return listed.empty() ? 0 : listed.front();
}

const std::map<int32_t, PurchasedDecoration>* OwnedByVehicle(int32_t vehicleId) {
    const auto found = ProfileInfo::vehicleUpgrades->find(vehicleId);
    if (found == ProfileInfo::vehicleUpgrades->end() || !found->second || !found->second->ownedDecorations)
        return nullptr;
    // The pointer leads into the profile's own records and is no copy, so use it at once and do
    // not keep it.
    return &*found->second->ownedDecorations;
}

const std::map<int32_t, PurchasedDecoration>* OwnedByCrew(int32_t crewId) {
    const std::optional<std::map<int32_t, CrewUpgrades>>& crews = ProfileInfo::crewUpgrades.live();
    if (!crews)
        return nullptr;
    const auto found = crews->find(crewId);
    if (found == crews->end() || !found->second.ownedDecorations)
        return nullptr;
    return &*found->second.ownedDecorations;
}

// Ownership is decided last: an owned decoration is installed or removed whatever its level.
ActionBoxType OfferFor(const DecorationsData& decoration, int32_t vehicleId) {
    // The level is tested before the discount: a level 5 player sees an unowned level 8 decoration
    // as Inaccessible even while it is on sale.
    ActionBoxType type = ProfileInfo::Level() < decoration.AvailabilityLevel() ? ActionBoxType::Inaccessible
                         : decoration.HasActiveDiscount()                      ? ActionBoxType::Sale
                                                                               : ActionBoxType::Buy;
    if (const std::map<int32_t, PurchasedDecoration>* owned = OwnedByVehicle(vehicleId))
        if (const auto record = owned->find(decoration.Id()); record != owned->end())
            type = record->second.current ? ActionBoxType::UnInstall : ActionBoxType::Install;
    return type;
}

bool CameFrom(const char* pageName) {
    const GUIPager* pager = GUIPager::Instance();
    return pager && pager->PrevPageName() == pageName;
}

void LiftActionBox(bool lifted) {
    ActionBoxModule* box = ActionBoxModule::Instance();
    engine::Transform* widgets = box ? box->transform()->Find("ActionBoxModuleWrapper") : nullptr;
    // The position is set outright and not added to, so lifting twice still leaves the wrapper at
    // 40.
    if (widgets)
        widgets->SetLocalPosition(lifted ? engine::Vector3(0, 40, 0) : engine::Vector3(0, 0, 0));
}

}  // namespace decoration_shop_detail
