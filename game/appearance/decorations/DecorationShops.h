#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "game/appearance/decorations/DecorationShop.h"
#include "game/appearance/decorations/DecorationShopItemCell.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedDecoration.h"
#include "game/hangar/HangarCameraManagerBQ.h"
#include "game/ui/GUIPager.h"

namespace decoration_shop_detail {
// The decorations of the kind for the shop's target kind, in their order.
std::vector<DecorationsData*> OfKind(const std::vector<DecorationsData*>& items,
                                     DecorationsData::DecorationsType kind,
                                     DecorationsData::DecorationsTarget target);
// The id of the first listed decoration that the owned records hold installed, in the records' order; else
// the first listed one; 0 for an empty list.
int32_t FirstSelection(const std::map<int32_t, PurchasedDecoration>* owned,
                       const std::vector<int32_t>& listed);
const std::map<int32_t, PurchasedDecoration>* OwnedByVehicle(int32_t vehicleId);
const std::map<int32_t, PurchasedDecoration>* OwnedByCrew(int32_t crewId);
// The page shown before the current one is the named one.
bool CameFrom(const char* pageName);
// What the shared action box offers for the decoration on that vehicle.
ActionBoxType OfferFor(const DecorationsData& decoration, int32_t vehicleId);
// The shared action box's widgets raised while a workshop is open, and back when it closes.
void LiftActionBox(bool lifted);
}  // namespace decoration_shop_detail

// The naval title's vehicle workshops: the list of the vehicle last selected, and the shared action box
// offering the selected decoration.
template <class TShop, class TCell>
class DecorationShopVehicleDR : public DecorationShop<TShop, TCell> {
    using Base = DecorationShop<TShop, TCell>;

public:
    std::string InstallPath() const override { return "/shop/tank/decoration/install"; }
    std::string UninstallPath() const override { return "/shop/tank/decoration/uninstall"; }
    std::string BuyDecorationPath() const override { return "/shop/tank/decoration/buy"; }
    std::string TargetIdFieldName() const override { return "tankId"; }

    // While the shop is closed, the decoration is selected once it opens and fills.
    void SelectItem(int32_t itemId) override {
        if (!this->IsInShop())
            this->SetShowingItem(itemId);
        ShopBase<TShop, TCell>::SelectItem(itemId);
    }
    // The naval lists run across: the target centres the selected cell's middle.
    void RewindToSelectedToggle() override {
        const TCell* cell = this->SelectedShopItemScript();
        const engine::ui::ScrollArea* area = this->scrollableArea.get();
        if (!cell || !area)
            return;
        this->GlideTo(shop_detail::CentringTarget(shop_detail::LayoutWidth(*cell->gameObject()),
                                                  cell->transform()->localPosition().x,
                                                  area->VisibleAreaLength(), area->ContentLength()));
    }
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override {
        Base::OnItemSelected(group);
        const DecorationsData* selected = this->SelectedDecoration();
        ActionBoxModule* box = ActionBoxModule::Instance();
        if (selected && box)
            box->Setup(decoration_shop_detail::OfferFor(*selected, this->TargetID()),
                       this->SelectedDecoration());
    }
    void OnOpen() override {
        Base::OnOpen();
        decoration_shop_detail::LiftActionBox(true);
    }
    void OnClose() override {
        Base::OnClose();
        decoration_shop_detail::LiftActionBox(false);
        this->FillPanel();
    }

    void Awake() override {
        this->SetTargetID(ProfileInfo::InstalledVehicle());
        Base::Awake();
        Dispatcher::Subscribe<EventId::VehicleSelected, &DecorationShopVehicleDR::OnVehicleSelected>(this, 3);
    }
    void OnDestroy() override {
        Dispatcher::Unsubscribe<EventId::VehicleSelected, &DecorationShopVehicleDR::OnVehicleSelected>(this);
        Base::OnDestroy();
    }

protected:
    void SelectActualItem() override {
        const int32_t id = decoration_shop_detail::FirstSelection(
            decoration_shop_detail::OwnedByVehicle(this->TargetID()), this->ItemsIdsList());
        if (id > 0)
            SelectItem(id);
    }
    void OnVehicleSelected(EventInfo_I& info) {
        this->SetTargetID(info.int1);
        this->SetActiveSalesticker(this->FindActiveDiscount());
        if (this->IsInShop())
            this->FillPanel();
    }
};

// The animal title's vehicle workshops, tabs of its vehicle shop: each cell carries its own action box. A
// player back from the bank finds the decoration selected that sent them there.
template <class TShop, class TCell>
class DecorationShopVehicleBQ : public DecorationShop<TShop, TCell> {
    using Base = DecorationShop<TShop, TCell>;

public:
    static constexpr char BankPageName[] = "Bank";

    std::string InstallPath() const override { return "/shop/tank/decoration/install"; }
    std::string UninstallPath() const override { return "/shop/tank/decoration/uninstall"; }
    std::string BuyDecorationPath() const override { return "/shop/tank/decoration/buy"; }
    std::string TargetIdFieldName() const override { return "tankId"; }

    void Awake() override {
        this->SetTargetID(ProfileInfo::InstalledVehicle());
        Base::Awake();
        Dispatcher::Subscribe<EventId::VehicleSelected, &DecorationShopVehicleBQ::OnVehicleSelected>(this, 3);
    }
    void OnDestroy() override {
        Dispatcher::Unsubscribe<EventId::VehicleSelected, &DecorationShopVehicleBQ::OnVehicleSelected>(this);
        Base::OnDestroy();
    }

protected:
    void SelectActualItem() override {
        if (decoration_shop_detail::CameFrom(BankPageName) &&
            this->lastClickedItemIdBeforeHidingWindow != -1) {
            this->SelectItem(this->lastClickedItemIdBeforeHidingWindow);
            return;
        }
        const int32_t id = decoration_shop_detail::FirstSelection(
            decoration_shop_detail::OwnedByVehicle(this->TargetID()), this->ItemsIdsList());
        if (id > 0)
            this->SelectItem(id);
    }
    void OnVehicleSelected(EventInfo_I& info) {
        this->SetTargetID(info.int1);
        this->SetActiveSalesticker(this->FindActiveDiscount());
        if (this->IsInShop())
            this->FillPanel();
    }
};

// The animal title's crew workshops; inert in this title, where no crew is hired.
template <class TShop, class TCell>
class DecorationShopCrewBQ : public DecorationShop<TShop, TCell> {
    using Base = DecorationShop<TShop, TCell>;

public:
    std::string InstallPath() const override { return "/shop/crew/decoration/install"; }
    std::string UninstallPath() const override { return "/shop/crew/decoration/uninstall"; }
    std::string BuyDecorationPath() const override { return "/shop/crew/decoration/buy"; }
    std::string TargetIdFieldName() const override { return "crewId"; }

    void Awake() override {
        Base::Awake();
        Dispatcher::Subscribe<EventId::CrewSelected, &DecorationShopCrewBQ::OnCrewSelected>(this, 3);
    }
    void OnDestroy() override {
        Dispatcher::Unsubscribe<EventId::CrewSelected, &DecorationShopCrewBQ::OnCrewSelected>(this);
        Base::OnDestroy();
    }

protected:
    void SelectActualItem() override {
        const int32_t id = decoration_shop_detail::FirstSelection(
            decoration_shop_detail::OwnedByCrew(this->TargetID()), this->ItemsIdsList());
        if (id > 0)
            this->SelectItem(id);
    }
    void OnCrewSelected(EventInfo_I& info) {
        this->SetTargetID(info.int1);
        this->SetActiveSalesticker(this->FindActiveDiscount());
        if (this->IsInShop())
            this->FillPanel();
    }
};

// A workshop lists one kind of decoration of its target kind.
template <class TBase, DecorationsData::DecorationsType Kind>
class WorkShop : public TBase {
public:
    std::vector<DecorationsData*> GetActualDecorationItems(
        std::vector<DecorationsData*> items) const override {
        return decoration_shop_detail::OfKind(items, Kind, this->decorationsTarget);
    }
};

class CamoWorkShopVehicleDR
    : public WorkShop<DecorationShopVehicleDR<CamoWorkShopVehicleDR, CamoWorkShopItemCellDR>,
                      DecorationsData::DecorationsType::Camouflage> {};
class DecalWorkShopVehicleDR
    : public WorkShop<DecorationShopVehicleDR<DecalWorkShopVehicleDR, DecalWorkShopItemCellDR>,
                      DecorationsData::DecorationsType::Decal> {};
class FlagWorkShopVehicleDR
    : public WorkShop<DecorationShopVehicleDR<FlagWorkShopVehicleDR, FlagWorkShopItemCellDR>,
                      DecorationsData::DecorationsType::Flag> {};
class CamoWorkShopCrew : public WorkShop<DecorationShopCrewBQ<CamoWorkShopCrew, CamoWorkShopItemCellBQ>,
                                         DecorationsData::DecorationsType::Camouflage> {};
class DecalWorkShopCrew : public WorkShop<DecorationShopCrewBQ<DecalWorkShopCrew, DecalWorkShopItemCellBQ>,
                                          DecorationsData::DecorationsType::Decal> {};

// Opening a workshop that looks at a part of the model moves the hangar camera there.
template <class TBase, HangarCameraManagerBQ::Events Look>
class LookingWorkShop : public TBase {
public:
    engine::Ref<HangarCameraManagerBQ> hangarCameraManagerBQ;

    void OnOpen() override {
        TBase::OnOpen();
        if (HangarCameraManagerBQ* camera = hangarCameraManagerBQ.get())
            camera->OnCameraAction(Look);
    }
    void Fields(engine::FieldVisitor& f) override {
        TBase::Fields(f);
        f("hangarCameraManagerBQ", hangarCameraManagerBQ);
    }
};

class CamoWorkShopVehicle
    : public LookingWorkShop<WorkShop<DecorationShopVehicleBQ<CamoWorkShopVehicle, CamoWorkShopItemCellBQ>,
                                      DecorationsData::DecorationsType::Camouflage>,
                             HangarCameraManagerBQ::Events::OnOpenCamoPageOfVehShop> {};
class DecalWorkShopVehicle
    : public WorkShop<DecorationShopVehicleBQ<DecalWorkShopVehicle, DecalWorkShopItemCellBQ>,
                      DecorationsData::DecorationsType::Decal> {};
class FlagWorkShopVehicle
    : public LookingWorkShop<WorkShop<DecorationShopVehicleBQ<FlagWorkShopVehicle, FlagWorkShopItemCellBQ>,
                                      DecorationsData::DecorationsType::Flag>,
                             HangarCameraManagerBQ::Events::OnOpenFlagPageOfVehShop> {};
