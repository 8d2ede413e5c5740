/*
 * Shows the one widget that fits the offered shop item and turns presses of its buttons into bus
 * events. Awake files the widgets by kind in boxes; Setup stores the kind and item, switches the
 * matching widget on and fills it. Selections, page changes, timer ticks and profile loads then
 * refill it from the stored curType and curData. A press goes through SendClick into an event that
 * also carries actions for switching the button off and on, and ReadClick unpacks that event for
 * the receiver.
 */
#include "game/hangar/ActionBoxModule.h"

#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/Value.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/IActivated.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/IShopItemData.h"
#include "game/ui/PriceRenderer.h"
#include "game/hangar/ActionBoxWidgets.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(ActionBoxModule, "ActionBoxModule");
ENGINE_REGISTER_COMPONENT(ActionBoxModuleDR, "ActionBoxModuleDR");
ENGINE_REGISTER_COMPONENT(ActionBoxModuleBQ, "ActionBoxModuleBQ");
ENGINE_REGISTER_COMPONENT(ActionBoxItemBQ, "ActionBoxItemBQ");

namespace {

// The button actions travel only on this client's bus, never over the wire.
constexpr uint8_t LOCAL_ACTION_CODE = 0;

// Pages whose opening refills the widget; names are compared exactly, so a renamed page must be
// renamed here too.
constexpr std::string_view RefillingPages[] = {"Armory",      "VehicleShopWindow", "PatternShop", "DecalShop",
                                               "BodykitShop", "HullNumberShop",    "FlagShop"};

// Switches a button that can be shown inactive, while the hangar scene is loaded.
ActionBoxModule::ButtonAction Switching(engine::Component* button, bool activated) {
    // The action may run long after the press, so it holds a Ref and not a bare pointer. If that
    // gives null, both casts give null and nothing happens.
    return [button = engine::Ref<engine::Component>(button), activated] {
        // Checked when the action runs, not when it is made: an action that outlives the hangar
        // scene does nothing.
        if (!GameData::IsHangarScene())
            return;
        if (auto* switchable = dynamic_cast<IActivated*>(button.get()))
            switchable->SetActivated(activated);
        else if (auto* upDown = dynamic_cast<ActivatedUpDownButton*>(button.get()))
            upDown->SetActivated(activated);
    };
}

// Looks for the same two button types, in the same order, as Switching handles. Null means the
// pressed object has no button that can be shown inactive.
engine::Component* SwitchableButton(engine::GameObject* pressed) {
    if (!pressed)
        return nullptr;
    if (auto* switchable = pressed->GetComponent<IActivated>())
        return dynamic_cast<engine::Component*>(switchable);
    return pressed->GetComponent<ActivatedUpDownButton>();
}

// An empty action becomes an empty value, which keeps the places of the later entries in the
// event.
engine::rooms::Value ActionValue(ActionBoxModule::ButtonAction action) {
    return action ? engine::rooms::Value::Custom(LOCAL_ACTION_CODE, std::move(action))
                  : engine::rooms::Value();
}

// A value that holds no action gives an empty one, so the receiver must test it before calling.
ActionBoxModule::ButtonAction ActionOf(const engine::rooms::Value& value) {
    const auto* action = value.GetCustom<ActionBoxModule::ButtonAction>();
    return action ? *action : nullptr;
}

}  // namespace

// The layout is the one SendClick writes: kind, action that switches off, action that switches on,
// then an optional target. Fewer than three entries, or a kind that isn't an integer, gives no
// click at all.
std::optional<ActionBoxModule::Click> ActionBoxModule::ReadClick(const EventInfo_U& info) {
    if (info.objects.size() < 3 || !info[0].IsInt())
        return std::nullopt;
    Click click{static_cast<ActionBoxType>(info[0].AsInt()), ActionOf(info[1]), ActionOf(info[2]),
                std::nullopt};
    // A missing or non-integer target leaves targetId empty without spoiling the click.
    if (info.objects.size() > 3 && info[3].IsInt())
        click.targetId = info[3].AsInt();
    return click;
}

HangarBuyingBox* ActionBoxModule::BuyingBox() const {
    return buyingBox.get();
}

HangarRentBox* ActionBoxModule::RentBox() const {
    return rentBox.get();
}

// The first entry wins if a kind is registered twice; an unregistered kind gives null.
ActionBoxBase* ActionBoxModule::Box(ActionBoxType type) const {
    for (const auto& [registered, box] : boxes)
        if (registered == type)
            return box.get();
    return nullptr;
}

void ActionBoxModule::Awake() {
    instance.Take(this);
    SubscribeEvents();
    RegisterCommonBoxes();
}

// Each subscription needs its twin in OnDestroy, or the dispatcher would keep a handler bound to a
// destroyed module.
void ActionBoxModule::SubscribeEvents() {
    Dispatcher::Subscribe<EventId::VehicleSelected, &ActionBoxModule::OnVehicleSelected>(this);
    Dispatcher::Subscribe<EventId::PatternSelected, &ActionBoxModule::OnPatternSelected>(this);
    Dispatcher::Subscribe<EventId::DecalSelected, &ActionBoxModule::OnDecalSelected>(this);
    Dispatcher::Subscribe<EventId::PageChanged, &ActionBoxModule::OnPageChanged>(this);
    Dispatcher::Subscribe<EventId::TimerTick, &ActionBoxModule::OnTimerTick>(this);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer,
                          &ActionBoxModule::OnProfileInfoLoadedFromServer>(this);
}

void ActionBoxModule::RegisterCommonBoxes() {
    using enum ActionBoxType;
    Register(Buy, buyingBox.get());
    Register(Install, installBox.get());
    Register(Installed, installedBox.get());
    Register(Inaccessible, inaccessibleBox.get());
    Register(FreeTank, recieveFreeTankBox.get());
    Register(ComingSoon, comingSoonBox.get());
    Register(Rent, rentBox.get());
    Register(Renting, rentingBox.get());
    Register(Rented, rentedBox.get());
    Register(Sale, saleBuyingBox.get());
    Register(RentSale, saleRentBox.get());
}

// Files a widget under a kind and listens to its buttons. A null widget is skipped, so a module
// can leave out kinds it doesn't offer.
void ActionBoxModule::Register(ActionBoxType type, ActionBoxBase* box) {
    if (!box)
        return;
    // One widget may serve several kinds, but its buttons may be bound only once, or a single
    // press would send several events. This has to be worked out before the entry is added, since
    // afterwards the search would always find the widget.
    const bool listened = std::any_of(boxes.begin(), boxes.end(),
                                      [box](const auto& entry) { return entry.second.get() == box; });
    boxes.emplace_back(type, engine::Ref<ActionBoxBase>(box));
    if (listened)
        return;
    for (engine::ui::Button* button : box->gameObject()->GetComponentsInChildren<engine::ui::Button>(true))
        button->clicked().Add(engine::MakeDelegate(this, &ActionBoxModule::OnButtonClicked));
}

// Catches up on refills that were skipped while the object was inactive.
void ActionBoxModule::OnEnable() {
    UpdateActionBox();
}

void ActionBoxModule::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &ActionBoxModule::OnVehicleSelected>(this);
    Dispatcher::Unsubscribe<EventId::PatternSelected, &ActionBoxModule::OnPatternSelected>(this);
    Dispatcher::Unsubscribe<EventId::DecalSelected, &ActionBoxModule::OnDecalSelected>(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &ActionBoxModule::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::TimerTick, &ActionBoxModule::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &ActionBoxModule::OnProfileInfoLoadedFromServer>(this);
    // The buttons hold delegates to this module, so they are unbound here. Remove is given a
    // delegate built from the same object and method as in Register, and a widget that is already
    // gone is passed over.
    for (const auto& [type, box] : boxes)
        if (ActionBoxBase* widget = box.get())
            for (engine::ui::Button* button :
                 widget->gameObject()->GetComponentsInChildren<engine::ui::Button>(true))
                button->clicked().Remove(engine::MakeDelegate(this, &ActionBoxModule::OnButtonClicked));
    instance.Release(this);
}

// Kind and item must be stored before the refill at the end, which reads both. The item is kept as
// a plain pointer and read again on later events, so it has to outlive its time on show.
void ActionBoxModule::Setup(ActionBoxType type, IShopItemData* data) {
    curType = type;
    curData = data;
    // Null for an unregistered kind, in which case every widget is switched off. Comparing widgets
    // and not kinds matters: a widget under both Buy and Sale would otherwise be switched on by
    // one entry and off by the other.
    ActionBoxBase* shown = Box(type);
    // A widget registered under several kinds is shown when any of them is offered.
    for (const auto& [registered, box] : boxes)
        if (ActionBoxBase* widget = box.get())
            widget->SetActive(widget == shown);
    UpdateActionBox();
}

void ActionBoxModule::UpdateActionBox() {
    if (gameObject()->activeInHierarchy())
        Fill();
}

// Writes the item's data into the current widget. Each part is looked up as an interface, so a
// widget receives only what it can display; without a widget or item nothing is touched.
void ActionBoxModule::Fill() {
    ActionBoxBase* widget = Box(curType);
    if (!widget || !curData)
        return;
    // Only body kits have bonuses, lifetimes and progress. For other items the texts are empty and
    // the progress is 0.
    const auto* kit = dynamic_cast<const BodykitData*>(curData);
    const std::string bonuses = kit ? kit->GetBonusesText() : std::string();
    auto* price = dynamic_cast<IActionBox_Price*>(widget);
    auto* oldPrice = dynamic_cast<IActionBox_OldPrice*>(widget);
    auto* stats = dynamic_cast<IActionBox_BonusStatsLabel*>(widget);
    // Built on demand, as only the two rent offers use it. The order is fixed: buy label, full
    // lifetime, bonuses.
    const auto rentTexts = [&] {
        return std::vector<std::string>{Localizer::GetText("lblBuy"), kit ? kit->FullLifetimeString() : "",
                                        bonuses};
    };
    switch (curType) {
        case ActionBoxType::Buy:
            if (price)
                price->SetPrice(curData->Price());
            widget->SetActiveVipIcon(curData->IsForVip());
            break;
        // The discounted price is the one to pay and the full one becomes the old price: an item
        // at 100 reduced to 80 shows 80 as price and 100 as old price.
        case ActionBoxType::Sale:
            if (price)
                price->SetPrice(curData->DiscountedPrice());
            if (oldPrice)
                oldPrice->SetOldPrice(curData->Price());
            widget->SetActiveVipIcon(curData->IsForVip());
            break;
        case ActionBoxType::Rent:
            if (price)
                price->SetPrice(curData->Price());
            if (stats)
                stats->SetStatsText(rentTexts());
            widget->SetActiveVipIcon(curData->IsForVip());
            break;
        // Joins the two prices of a sale with the texts of a rent offer.
        case ActionBoxType::RentSale:
            if (price)
                price->SetPrice(curData->DiscountedPrice());
            if (oldPrice)
                oldPrice->SetOldPrice(curData->Price());
            if (stats)
                stats->SetStatsText(rentTexts());
            widget->SetActiveVipIcon(curData->IsForVip());
            break;
        // A running rent shows no price but progress and remaining time. Those change by
        // themselves, which is why OnTimerTick refills these two kinds.
        case ActionBoxType::Renting:
        case ActionBoxType::Rented:
            if (stats)
                stats->SetStatsText({bonuses});
            widget->SetActiveVipIcon(curData->IsForVip());
            if (auto* progress = dynamic_cast<IActionBox_Progress*>(widget))
                progress->SetProgressVal(kit ? kit->Progress() : 0.0F);
            if (auto* renting = dynamic_cast<IActionBox_Renting*>(widget))
                renting->SetRemainingTimeText(kit ? kit->RemainingLifetimeString() : std::string());
            break;
        case ActionBoxType::Inaccessible:
            if (auto* inaccessible = dynamic_cast<IActionBox_Inaccessible*>(widget))
                inaccessible->SetLevel(Localizer::GetText("lblInaccessible", curData->AvailabilityLevel()));
            break;
        // Kinds such as Install or ComingSoon take nothing from the item.
        default:
            break;
    }
}

// Acts only when the current widget is a HangarBuyingBox with a buy button; for other widgets it
// does nothing. A button already in the wanted state isn't switched again.
void ActionBoxModule::SetBuyButtonActive(bool active) const {
    const auto* buying = dynamic_cast<const HangarBuyingBox*>(Box(curType));
    ActivatedUpDownButton* button = buying ? buying->BtnBuy() : nullptr;
    if (button && button->Activated() != active)
        button->SetActivated(active);
}

// The listener bound in Register. It only passes on to OnClick, the step that ActionBoxItemBQ
// defines anew to add its target.
void ActionBoxModule::OnButtonClicked(engine::GameObject* pressed) {
    OnClick(pressed);
}

void ActionBoxModule::OnClick(engine::GameObject* pressed) {
    SendClick(pressed, std::nullopt);
}

// Builds the event that ReadClick takes apart, so the order of entries must match there. The
// receiver can use the first action to block the button while it works and the second to release
// it.
void ActionBoxModule::SendClick(engine::GameObject* pressed, std::optional<int32_t> targetId) const {
    engine::Component* button = SwitchableButton(pressed);
    engine::rooms::Array objects{engine::rooms::Value(static_cast<int32_t>(curType)),
                                 ActionValue(button ? Switching(button, false) : nullptr),
                                 ActionValue(button ? Switching(button, true) : nullptr)};
    // Appended only when given, so a plain click has three entries and one with a target has four.
    if (targetId)
        objects.emplace_back(*targetId);
    EventInfo_U info(std::move(objects));
    Dispatcher::Send<EventId::ActionBoxButtonClicked>(info);
}

// The arguments don't matter, as the refill reads the stored item again.
void ActionBoxModule::OnModuleLevelUp(int32_t, int32_t) {
    UpdateActionBox();
}

bool ActionBoxModule::IsRentRunning() const {
    return curType == ActionBoxType::Renting || curType == ActionBoxType::Rented;
}

// The selection handlers only refill from the stored item; a new item arrives through Setup.
void ActionBoxModule::OnVehicleSelected(EventInfo_I&) {
    UpdateActionBox();
}

void ActionBoxModule::OnPatternSelected(EventInfo_I&) {
    UpdateActionBox();
}

void ActionBoxModule::OnDecalSelected(EventInfo_I&) {
    UpdateActionBox();
}

// The second entry names the page entered. If it is missing, the name is empty and matches no
// page.
void ActionBoxModule::OnPageChanged(EventInfo_U& info) {
    const std::string entered = info.objects.size() > 1 ? info[1].AsString() : std::string();
    for (std::string_view page : RefillingPages)
        if (entered == page) {
            UpdateActionBox();
            return;
        }
}

// Other kinds show nothing that runs with time, so their ticks are skipped.
void ActionBoxModule::OnTimerTick(EventInfo_SimpleEvent&) {
    if (IsRentRunning())
        UpdateActionBox();
}

void ActionBoxModule::OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&) {
    UpdateActionBox();
}

void ActionBoxModule::Fields(engine::FieldVisitor& f) {
    f("buyingBox", buyingBox);
    f("saleBuyingBox", saleBuyingBox);
    f("saleRentBox", saleRentBox);
    f("recieveFreeTankBox", recieveFreeTankBox);
    f("rentBox", rentBox);
    f("rentingBox", rentingBox);
    f("rentedBox", rentedBox);
    f("installBox", installBox);
    f("installedBox", installedBox);
    f("inaccessibleBox", inaccessibleBox);
    f("comingSoonBox", comingSoonBox);
}

void WrappedActionBoxModule::SetActiveWrapper(bool value) {
    if (engine::GameObject* root = wrapper.get())
        root->SetActive(value);
}

// isButtonsActive counts for one refill only: set to false, it disables the buy button once, and
// the next refill enables it again. While the object is inactive the early return leaves the flag
// untouched, so it waits for the refill in OnEnable.
void WrappedActionBoxModule::UpdateActionBox() {
    if (!gameObject()->activeInHierarchy())
        return;
    Fill();
    SetBuyButtonActive(isButtonsActive);
    isButtonsActive = true;
}

void WrappedActionBoxModule::Fields(engine::FieldVisitor& f) {
    ActionBoxModule::Fields(f);
    f("wrapper", wrapper);
}

// The base registers the common kinds; without the extra entry, Setup with UnInstall would find no
// widget and hide them all.
void ActionBoxModuleDR::Awake() {
    ActionBoxModule::Awake();
    Register(ActionBoxType::UnInstall, uninstallBox.get());
}

void ActionBoxModuleDR::Fields(engine::FieldVisitor& f) {
    WrappedActionBoxModule::Fields(f);
    f("uninstallBox", uninstallBox);
}

// The base Awake takes the shared instance, and this module gives it up at once while keeping its
// subscriptions and widgets.
void ActionBoxModuleBQ::Awake() {
    ActionBoxModule::Awake();
    instance.Release(this);
}

// Even a running rent isn't refilled by ticks while the booster shop is shown.
void ActionBoxModuleBQ::OnTimerTick(EventInfo_SimpleEvent&) {
    if (!isBoosterShopShown() && IsRentRunning())
        UpdateActionBox();
}

// Doesn't call the base Awake, so an item neither takes the shared instance nor subscribes to the
// bus. Its refills come from Setup and OnEnable. No rent kinds are registered, so offering one
// hides all its widgets.
void ActionBoxItemBQ::Awake() {
    using enum ActionBoxType;
    Register(Buy, buyingBox.get());
    Register(Install, installBox.get());
    Register(Installed, installedBox.get());
    Register(Sale, saleBuyingBox.get());
    Register(Inaccessible, inaccessibleBox.get());
    Register(UnInstall, uninstallBox.get());
}

// Target and teasing mode are stored first, because the base Setup ends in a refill that already
// reads the mode.
void ActionBoxItemBQ::Setup(ActionBoxType type, IShopItemData* item, int32_t target, bool teasingMode) {
    targetId = target;
    isTeasingMode = teasingMode;
    ActionBoxModule::Setup(type, item);
}

// Replaces the base filling with a shorter one for Buy, Sale and Inaccessible, and sets the buy
// button according to the teasing mode.
void ActionBoxItemBQ::UpdateActionBox() {
    if (!gameObject()->activeInHierarchy())
        return;
    ActionBoxBase* widget = Box(curType);
    if (widget && curData) {
        auto* price = dynamic_cast<IActionBox_Price*>(widget);
        switch (curType) {
            case ActionBoxType::Buy:
                if (price)
                    price->SetPrice(curData->Price());
                SetBuyButtonActive(!isTeasingMode);
                break;
            case ActionBoxType::Sale:
                if (price)
                    price->SetPrice(curData->DiscountedPrice());
                if (auto* oldPrice = dynamic_cast<IActionBox_OldPrice*>(widget))
                    oldPrice->SetOldPrice(curData->Price());
                // The discount display takes both prices, the reduced one first, and whether the
                // discount is active.
                if (DiscountRenderer* discount = discountRenderer.get())
                    discount->SetupPrices(curData->DiscountedPrice(), curData->Price(),
                                          curData->HasActiveDiscount());
                SetBuyButtonActive(!isTeasingMode);
                break;
            case ActionBoxType::Inaccessible:
                if (auto* inaccessible = dynamic_cast<IActionBox_Inaccessible*>(widget))
                    inaccessible->SetLevel(
                        Localizer::GetText("lblInaccessible", curData->AvailabilityLevel()));
                break;
            default:
                break;
        }
    }
    // The mode is used up by one refill, even when there was no widget or item to fill. An
    // inactive item returns before this point and keeps the mode until it is enabled.
    isTeasingMode = false;
}

// Adds the target from Setup as the fourth entry, so the receiver can tell which one the click was
// for.
void ActionBoxItemBQ::OnClick(engine::GameObject* pressed) {
    SendClick(pressed, targetId);
}

void ActionBoxItemBQ::Fields(engine::FieldVisitor& f) {
    ActionBoxModule::Fields(f);
    f("uninstallBox", uninstallBox);
    f("teasingBox", teasingBox);
    f("discountRenderer", discountRenderer);
}
