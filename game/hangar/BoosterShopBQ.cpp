/*
 * Runs a shop that rents decals as boosters for selectedVehID, which need not be the installed
 * vehicle. A VehicleSelected event moves the shop and each of its cells to the new vehicle.
 * SetupActionBox turns the selected decal into a DecalDataBQ bound to that vehicle, derives the
 * box type from it and hands it to the box; a click on the box becomes a rent or install request,
 * and its success sets the box up again. Timer ticks repeat the setup while the panel shows a
 * running rental. Awake pairs with OnDestroy, and OnEnable with OnDisable.
 */
#include "game/hangar/BoosterShopBQ.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/rooms/Value.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarCameraManagerBQ.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/Localizer.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(BoosterShopItemCellBQ, "BoosterShopItemCellBQ");
ENGINE_REGISTER_COMPONENT(BoosterShopBQ, "BoosterShopBQ");

namespace {

// The shop and its cells subscribe to VehicleSelected with the same priority, so code here should
// not count on one of them hearing it before the other.
constexpr int EventPriority = 3;
constexpr const char* DecalShopPage = "DecalShop";

// Null means the profile has no entry for the vehicle. The entry stays owned by the profile, so
// callers look it up afresh instead of storing the pointer.
VehicleUpgrades* Upgrades(int32_t vehicleId) {
    auto owned = ProfileInfo::vehicleUpgrades->find(vehicleId);
    return owned == ProfileInfo::vehicleUpgrades->end() ? nullptr : owned->second.get();
}

bool Rents(int32_t vehicleId, int32_t decalId) {
    const VehicleUpgrades* upgrades = Upgrades(vehicleId);
    return upgrades && upgrades->OwnedDecals().contains(decalId);
}

}  // namespace

// Fills in what the JSON record built by ConvertSelection leaves out. A source without a discount
// leaves this object's discount untouched, so call it on a freshly built object.
void DecalDataBQ::EnhanceData(const DecalData& source) {
    price = source.Price();
    lifetime = source.lifetime;
    parameters = source.parameters;
    pricesToGroups = source.pricesToGroups;
    if (const Halvo::DiscountInfo* sourceDiscount = source.Discount())
        SetDiscount(*sourceDiscount);
}

bool DecalDataBQ::IsOwnedByCurrentTargetId(int32_t vehicleId) const {
    return Rents(vehicleId, id);
}

std::optional<ProfileInfo::Price> DecalDataBQ::PriceWithCurrentVehicle() const {
    auto vehicle = GameData::vehicleInfos->find(selectedVehID);
    if (vehicle == GameData::vehicleInfos->end())
        return ProfileInfo::Price::Gold(0);
    // Only the vehicle's group enters the price, so two vehicles of one group pay the same for a
    // booster.
    return GetPrice(vehicle->second.vehicleGroup);
}

// Looks the rental up by selectedVehID, so SetSelectedVehID must come before any of the timing
// methods below. Each of them handles null, which covers a vehicle without upgrades.
const PurchasedPattern* DecalDataBQ::Rental() const {
    VehicleUpgrades* upgrades = Upgrades(selectedVehID);
    return upgrades ? upgrades->GetPurchasedBodykit(ShopItemType::Decal, id) : nullptr;
}

float DecalDataBQ::Progress() const {
    const float fullSeconds = LifetimeInSecondsFloat();
    const PurchasedPattern* rental = Rental();
    // The zero test keeps the division below valid for a decal without a lifetime.
    if (fullSeconds == 0 || !rental)
        return 0;
    // This is the share left, not the share used: 900 seconds remaining of 3600 give 0.25, and the
    // value falls towards 0.
    return rental->RemainingTimeInSecondsFloat() / fullSeconds;
}

std::string DecalDataBQ::RemainingLifetimeString() const {
    const PurchasedPattern* rental = Rental();
    if (!rental)
        return {};
    // The fraction of a second is dropped first, so 59.9 seconds are formatted as 59.
    return Clock::GetTimerString(core::TruncateToInt64(rental->RemainingTimeInSecondsFloat()), false);
}

float DecalDataBQ::RemainingLifetimeFloat() const {
    const PurchasedPattern* rental = Rental();
    return rental ? rental->RemainingTimeInSecondsFloat() : 0.0F;
}

bool BoosterShopItemCellBQ::IsOwnedByCurrentTargetId(int32_t vehicleId, int32_t itemId) const {
    return Rents(vehicleId, itemId);
}

void BoosterShopItemCellBQ::Init(const std::vector<std::any>& parameters) {
    BodykitShopItemCell::Init(parameters);
    // The vehicle id is an optional third parameter. The pointer form of any_cast returns null for
    // any type but int32_t instead of throwing, and the cell then keeps the id it had.
    if (parameters.size() > 2)
        if (const int32_t* vehicleId = std::any_cast<int32_t>(&parameters[2]))
            selectedVehID = *vehicleId;
    // Dropping an earlier subscription first keeps a second Init on the same cell from having
    // OnVehicleSelected run twice per event.
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &BoosterShopItemCellBQ::OnVehicleSelected>(this);
    Dispatcher::Subscribe<EventId::VehicleSelected, &BoosterShopItemCellBQ::OnVehicleSelected>(this,
                                                                                               EventPriority);
}

void BoosterShopItemCellBQ::OnVehicleSelected(EventInfo_I& info) {
    selectedVehID = info.int1;
    UpdateElements();
}

void BoosterShopItemCellBQ::UpdateElements() {
    // The base must run first: it draws the whole cell for the installed vehicle, and the lines
    // below then overwrite the description and the sticker's visibility for selectedVehID.
    BodykitShopItemCell::UpdateElements();
    const BodykitData* booster = Bodykit();
    if (!booster || !gameObject()->activeInHierarchy())
        return;
    const std::string description = Localizer::GetText(lblBoosterKey, booster->Description());
    for (const engine::Ref<engine::ui::Label>& label : descriptionLabels)
        if (label)
            label->SetText(description);
    // With a discounted booster rented on the installed vehicle but not on the selected one, the
    // base hides the sticker and this shows it again; the discount text set by the base stays.
    if (SaleSticker* sticker = saleSticker.get())
        sticker->SetActive(booster->HasActiveDiscount() &&
                           !IsOwnedByCurrentTargetId(selectedVehID, booster->Id()));
}

void BoosterShopItemCellBQ::OnDestroy() {
    // The subscription holds this cell's pointer, so it must go before the cell does.
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &BoosterShopItemCellBQ::OnVehicleSelected>(this);
}

void BoosterShopItemCellBQ::Fields(engine::FieldVisitor& f) {
    BodykitShopItemCell::Fields(f);
    f("wrapper", wrapper);
    f("selectedVehID", selectedVehID);
    f("lblBoosterKey", lblBoosterKey);
}

bool BoosterShopBQ::IsShown() {
    const BoosterShopBQ* shop = Instance();
    return shop && shop->IsInShop();
}

std::vector<const BodykitData*> BoosterShopBQ::ListedBoosters() {
    std::vector<const BodykitData*> boosters;
    if (const BoosterShopBQ* shop = Instance())
        for (const engine::Ref<BoosterShopItemCellBQ>& cell : shop->ItemsList())
            if (cell && cell->Bodykit())
                boosters.push_back(cell->Bodykit());
    return boosters;
}

std::optional<int32_t> BoosterShopBQ::SelectedBoosterId() {
    const BoosterShopBQ* shop = Instance();
    const BodykitData* booster = shop ? shop->SelectedKit() : nullptr;
    return booster ? std::optional<int32_t>(booster->Id()) : std::nullopt;
}

// Gates ticks, clicks and geometry events. A shop without a wrapper counts as closed.
bool BoosterShopBQ::IsInShop() const {
    const StateActiveChangeNotifier* panel = wrapper.get();
    return panel && panel->gameObject()->activeSelf() && panel->gameObject()->activeInHierarchy();
}

VehicleUpgrades* BoosterShopBQ::SelectedUpgrades() const {
    return Upgrades(selectedVehID);
}

int32_t BoosterShopBQ::InstalledBodykitId() const {
    const VehicleUpgrades* upgrades = SelectedUpgrades();
    return upgrades ? upgrades->DecalId() : -1;
}

bool BoosterShopBQ::IsOwned(int32_t id) const {
    return Rents(selectedVehID, id);
}

PurchasedPattern* BoosterShopBQ::GetOwned(int32_t id) const {
    VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    return upgrades ? upgrades->GetPurchasedBodykit(ShopItemType::Decal, id) : nullptr;
}

void BoosterShopBQ::SendFilledEvent() {
    Dispatcher::Send<EventId::DecalShopFilled>();
}

void BoosterShopBQ::SendSelectedEvent(int32_t id) {
    EventInfo_I selected(id);
    Dispatcher::Send<EventId::DecalSelected>(selected);
}

void BoosterShopBQ::SendBoughtEvent(int32_t id) {
    EventInfo_I bought(id);
    Dispatcher::Send<EventId::DecalBought>(bought);
}

void BoosterShopBQ::FillPanel() {
    const std::optional<std::vector<const EntityData*>> decals = GameData::GetShopItems(ShopItemType::Decal);
    // With nothing to list, the filled event is still sent, so listeners waiting for it are not
    // left hanging. The old cells and selection stay as they are.
    if (!decals || decals->empty()) {
        SendFilledEvent();
        return;
    }
    BodyKitShop::FillPanel();
    for (const engine::Ref<BoosterShopItemCellBQ>& cell : itemsList)
        if (cell) {
            // The id has to be set before UpdateElements, which compares rentals against it.
            cell->selectedVehID = selectedVehID;
            cell->UpdateElements();
        }
    selectedIndex = 0;
    SetupCurrentItem();
}

void BoosterShopBQ::SetupCurrentItem() {
    // Besides having nothing to select, an empty list would give clamp an upper bound of -1 below
    // its lower bound of 0, which is undefined.
    if (itemsIdsList.empty())
        return;
    // Next and Previous step without checking and rely on this. With three items, Next at index 2
    // gives 3 and is brought back to 2; Previous at 0 gives -1 and returns to 0. The strip
    // therefore stops at its ends and does not wrap.
    selectedIndex = std::clamp(selectedIndex, 0, static_cast<int32_t>(itemsIdsList.size()) - 1);
    SelectItem(itemsIdsList[static_cast<size_t>(selectedIndex)]);
}

void BoosterShopBQ::Next() {
    ++selectedIndex;
    SetupCurrentItem();
}

void BoosterShopBQ::Previous() {
    --selectedIndex;
    SetupCurrentItem();
}

bool BoosterShopBQ::FindActiveDiscount() const {
    const std::optional<std::vector<const EntityData*>> decals = GameData::GetShopItems(ShopItemType::Decal);
    if (!decals)
        return false;
    // Searches the catalogue's decals, not the cells, so Start can ask before FillPanel has run.
    // Null and hidden entries do not count.
    return std::any_of(decals->begin(), decals->end(), [this](const EntityData* decal) {
        return decal && !decal->IsHidden() && decal->HasActiveDiscount() &&
               !Rents(selectedVehID, decal->Id());
    });
}

void BoosterShopBQ::UpdateSaleSticker() {
    if (SaleSticker* sticker = saleSticker.get())
        sticker->SetActive(FindActiveDiscount());
}

// Builds a separate object, owned by the caller, so binding it to a vehicle never touches the
// catalogue's decal. Null means that nothing is selected or that the selection is no DecalData.
std::unique_ptr<DecalDataBQ> BoosterShopBQ::ConvertSelection() const {
    const auto* source = dynamic_cast<const DecalData*>(SelectedKit());
    if (!source)
        return nullptr;
    // DecalDataBQ can only be constructed from JsonPrefs, so the plain fields travel as a JSON
    // record; EnhanceData then copies the rest directly.
    const core::JsonNode record{{"id", source->Id()},
                                {"position", source->Position()},
                                {"hidden", source->IsHidden()},
                                {"vip", source->IsForVip()},
                                {"comingSoon", source->IsComingSoon()},
                                {"availabilityLevel", source->AvailabilityLevel()}};
    auto booster = std::make_unique<DecalDataBQ>(JsonPrefs(record.dump()));
    booster->EnhanceData(*source);
    booster->SetSelectedVehID(selectedVehID);
    return booster;
}

// A rental with under a second left is taken off the profile here, so the box never shows a spent booster;
// the server expires it on its own clock.
void BoosterShopBQ::SetupActionBox() {
    std::unique_ptr<DecalDataBQ> booster = ConvertSelection();
    if (!booster)
        return;
    ActionBoxType type = ActionBoxType::None;
    // The order of these tests is the priority: coming soon beats the level lock, and both beat
    // ownership. A rented booster that is locked thus shows as Inaccessible and does not tick.
    if (booster->IsComingSoon()) {
        isNeedOnTimerTick = false;
        type = ActionBoxType::ComingSoon;
    } else if (booster->LockCondition()) {
        isNeedOnTimerTick = false;
        type = ActionBoxType::Inaccessible;
    } else if (booster->Id() == InstalledBodykitId() || IsOwned(booster->Id())) {
        isNeedOnTimerTick = true;
        // Also true for an installed booster without a rental record, whose remaining time is 0.
        // The return leaves the box and the shown booster as they were, but the tick flag stays
        // set, so a later tick runs this again against the profile as it then stands.
        if (booster->RemainingLifetimeFloat() < 1) {
            ProfileInfo::RemoveExpiredDecalDirectly(selectedVehID, booster->Id(), 1.0F);
            return;
        }
        // Renting is the booster now installed; Rented is one paid for but not installed, which a
        // click can install.
        type = booster->Id() == InstalledBodykitId() ? ActionBoxType::Renting : ActionBoxType::Rented;
    } else {
        isNeedOnTimerTick = false;
        type = booster->HasActiveDiscount() ? ActionBoxType::RentSale : ActionBoxType::Rent;
    }
    ActionBoxModuleBQ* box = actionBoxModuleBQ.get();
    if (!box)
        return;
    // Renting needs an owned vehicle to rent for, so without upgrades the buttons are disabled.
    // The other types leave the button state alone.
    if (type == ActionBoxType::Rent || type == ActionBoxType::RentSale)
        box->SetButtonsActive(SelectedUpgrades() != nullptr);
    // The box receives the new booster before the assignment below destroys the previous one, so
    // it is never left with a pointer to a dead object. Moving the unique_ptr does not change the
    // address passed here.
    box->Setup(type, booster.get());
    shown = std::move(booster);
}

void BoosterShopBQ::OnTimerTick(EventInfo_SimpleEvent&) {
    // The flag is set only for an installed or rented booster, so the box is not rebuilt on each
    // tick when there is no countdown.
    if (isNeedOnTimerTick && IsInShop())
        SetupActionBox();
}

void BoosterShopBQ::OnVehicleSelected(EventInfo_I& info) {
    // Stored even while the panel is hidden, so that the next opening works on the right vehicle.
    selectedVehID = info.int1;
    UpdateSaleSticker();
    if (IsInShop())
        SetupActionBox();
}

void BoosterShopBQ::OnGeometryLoaded(EventInfo_I&) {
    if (!IsInShop())
        return;
    if (const BodykitData* booster = SelectedKit())
        SendSelectedEvent(booster->Id());
}

// The wrapper's active state opens and closes this shop; OnPageChanged is overridden to do
// nothing.
void BoosterShopBQ::OnShownChanged(bool isShown) {
    if (isShown)
        OnOpen();
    else
        OnClose();
}

void BoosterShopBQ::OnOpen() {
    if (ActionBoxModuleBQ* box = actionBoxModuleBQ.get())
        box->SetActiveWrapper(true);
    // The index survives closing, so the shop reopens on the booster it was left at.
    SetupCurrentItem();
    if (HangarCameraManagerBQ* camera = hangarCameraManagerBQ.get())
        camera->OnCameraAction(HangarCameraManagerBQ::Events::OnBackToMainMenu);
}

void BoosterShopBQ::OnClose() {
    isNeedOnTimerTick = false;
    if (ActionBoxModuleBQ* box = actionBoxModuleBQ.get())
        box->SetActiveWrapper(false);
    // No page changes when this panel closes, so listeners to PageChanged learn of it only through
    // this event. Both entries carry the same page name.
    EventInfo_U left(engine::rooms::Array{engine::rooms::Value(std::string(DecalShopPage)),
                                          engine::rooms::Value(std::string(DecalShopPage))});
    Dispatcher::Send<EventId::PageChanged>(left);
}

void BoosterShopBQ::OnActionBoxButtonClicked(EventInfo_U& info) {
    // Refusing clicks while a save is pending keeps a double click from sending two requests.
    if (!IsInShop() || bodykit_detail::IsWaitingForSaving())
        return;
    const std::optional<ActionBoxModule::Click> click = ActionBoxModule::ReadClick(info);
    // Converted anew at the click, so price and ownership come from the current data and not from
    // the object last shown.
    const std::unique_ptr<DecalDataBQ> booster = ConvertSelection();
    if (!click || !booster)
        return;
    switch (click->type) {
        case ActionBoxType::Rent:
        case ActionBoxType::RentSale: {
            // The VIP condition comes before the price: a player who fails it is sent to the VIP
            // shop whether or not the money is there.
            if (!booster->VipCondition()) {
                bodykit_detail::NavigateToVipShop();
                return;
            }
            const std::optional<ProfileInfo::Price> price = booster->DiscountedPrice();
            if (!price)
                return;
            if (price->PlayerHasThisMoney())
                Request(RentPath(), booster->Id(), click->lockAction, click->unlockAction, true);
            else
                bodykit_detail::GoToBank(*price);
            break;
        }
        case ActionBoxType::Rented:
            // Checked again because the profile may have changed since the box was drawn: the
            // booster may be installed by now, or its rental gone.
            if (booster->Id() != InstalledBodykitId() && IsOwned(booster->Id()))
                Request(InstallPath(), booster->Id(), click->lockAction, click->unlockAction, false);
            break;
        default:
            break;
    }
}

// As the rental shops ask, but for the vehicle this shop works on rather than the installed one.
void BoosterShopBQ::Request(const std::string& path, int32_t boosterId, ButtonAction lock,
                            ButtonAction unlock, bool rent) {
    bodykit_detail::Run(lock);
    // Raised before the request starts, so clicks are refused until the answer clears it.
    HangarController::isWaitingForSaving = true;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    // The vehicle is fixed here; selecting another one while the request is under way does not
    // alter what is rented.
    request->Form().AddField("tankId", std::to_string(selectedVehID));
    request->Form().AddField(BodykitFieldName(), std::to_string(boosterId));
    // The callbacks hold this reference instead of the bare pointer, because the shop may be
    // destroyed before the answer arrives; self.get() is tested for that.
    const engine::Ref<BoosterShopBQ> self(this);
    // The busy flag outlives the hangar: an answer that finds none still releases it.
    auto land = [self, unlock, boosterId, rent](bool success, Http::Response& response) {
        HangarController::isWaitingForSaving = false;
        if (!bodykit_detail::HangarAlive())
            return;
        // Runs on success and failure alike, and even when the shop itself is gone, so the lock
        // action above does not stay in force while the hangar lives.
        bodykit_detail::Run(unlock);
        BoosterShopBQ* shop = self.get();
        if (!shop)
            return;
        if (!success) {
            bodykit_detail::ShowFailure(response);
            return;
        }
        shop->SetupActionBox();
        BodykitData* booster = shop->SelectedKit();
        // The player may have moved on while waiting. If booster 7 was rented and 8 is now
        // selected, the box is set up for 8 and OnRentSuccess is skipped.
        if (rent && booster && booster->Id() == boosterId)
            shop->OnRentSuccess(booster);
    };
    Http::Manager::StartAsyncRequest(
        std::move(request), [land](Http::Response& response) { land(true, response); },
        [land](Http::Response& response) { land(false, response); });
}

void BoosterShopBQ::OnRentSuccess(BodykitData* kit) {
    BodyKitShop::OnRentSuccess(kit);
    // The booster just rented no longer counts as an offer, so the shop's sticker may have to go
    // out.
    UpdateSaleSticker();
}

void BoosterShopBQ::Awake() {
    BodyKitShop::Awake();
    // These subscriptions last until OnDestroy, not OnDisable, so a disabled shop still follows
    // the selected vehicle.
    Dispatcher::Subscribe<EventId::VehicleSelected, &BoosterShopBQ::OnVehicleSelected>(this, EventPriority);
    Dispatcher::Subscribe<EventId::TimerTick, &BoosterShopBQ::OnTimerTick>(this, EventPriority);
    Dispatcher::Subscribe<EventId::HangarVehicleGeometryLoaded, &BoosterShopBQ::OnGeometryLoaded>(
        this, EventPriority);
    if (StateActiveChangeNotifier* panel = wrapper.get())
        panel->OnActiveStateChanged += engine::MakeDelegate(this, &BoosterShopBQ::OnShownChanged);
}

void BoosterShopBQ::Start() {
    UpdateSaleSticker();
    FillPanel();
}

void BoosterShopBQ::OnEnable() {
    // Attached on each enable and removed on each disable; without the removal, one press after
    // re-enabling would move two steps.
    if (engine::ui::Button* button = btnNext.get())
        button->clicked() += engine::MakeDelegate(this, &BoosterShopBQ::OnNextClicked);
    if (engine::ui::Button* button = btnPrev.get())
        button->clicked() += engine::MakeDelegate(this, &BoosterShopBQ::OnPrevClicked);
}

void BoosterShopBQ::OnDisable() {
    if (engine::ui::Button* button = btnNext.get())
        button->clicked() -= engine::MakeDelegate(this, &BoosterShopBQ::OnNextClicked);
    if (engine::ui::Button* button = btnPrev.get())
        button->clicked() -= engine::MakeDelegate(this, &BoosterShopBQ::OnPrevClicked);
}

void BoosterShopBQ::OnDestroy() {
    // Each subscription made in Awake is dropped here, since the dispatcher and the notifier hold
    // delegates to this object. The base is torn down last, in reverse of Awake.
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &BoosterShopBQ::OnVehicleSelected>(this);
    Dispatcher::Unsubscribe<EventId::TimerTick, &BoosterShopBQ::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::HangarVehicleGeometryLoaded, &BoosterShopBQ::OnGeometryLoaded>(this);
    if (StateActiveChangeNotifier* panel = wrapper.get())
        panel->OnActiveStateChanged -= engine::MakeDelegate(this, &BoosterShopBQ::OnShownChanged);
    BodyKitShop::OnDestroy();
}

void BoosterShopBQ::Fields(engine::FieldVisitor& f) {
    BodyKitShop::Fields(f);
    f("actionBoxModuleBQ", actionBoxModuleBQ);
    f("hangarCameraManagerBQ", hangarCameraManagerBQ);
    f("saleSticker", saleSticker);
    f("btnPrev", btnPrev);
    f("btnNext", btnNext);
    f("wrapper", wrapper);
}
