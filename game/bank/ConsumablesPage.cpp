/*
 * Runs the hangar page where consumables, super weapons and kits are listed in tabs, bought, and
 * put into the loadout panels. Create and Destroy frame the long-lived subscriptions, Init builds
 * the lists once the battle tutorial is done, and Show and Hide frame each visit. Show fills the
 * panels and works out whether the page leads to a battle or back to the menu; leaving by a button
 * or by Hide copies the panels' content to the profile and saves it. Purchases run through an
 * asynchronous request guarded by two flags, and their success is announced on the bus.
 */
#include "game/bank/ConsumablesPage.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/bank/Bank.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/ParamDict.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/Entity.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"
#include "game/ui/SaleSticker.h"

ENGINE_REGISTER_COMPONENT(ConsumablesPage, "ConsumablesPage");

namespace {

std::vector<std::any> AsElements(const std::vector<int32_t>& ids) {
    // The parentheses matter: with braces the vector would hold two elements, the iterators
    // themselves. Each element holds an int32_t, the type that ConsumableKitItem::Initialize asks
    // for.
    return std::vector<std::any>(ids.begin(), ids.end());
}

// A tutorial without an entry counts as not accomplished.
bool Accomplished(Tutorials tutorial) {
    auto found = ProfileInfo::accomplishedTutorials->find(tutorial);
    return found != ProfileInfo::accomplishedTutorials->end() && found->second;
}

engine::ui::Button* ButtonOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

}  // namespace

engine::ui::ToggleButtonGroup* ConsumablesPage::Tabs() const {
    return tabs.get();
}

bool ConsumablesPage::IsTabSelected(Tab tab) const {
    // The values of Tab are the indices of the toggle group, so the order of the enum has to match
    // the order of the buttons.
    return tabs && tabs->selectedIndex() == static_cast<int>(tab);
}

void ConsumablesPage::SetTab(Tab tab) {
    // Skips a tab that is already selected, so the group is not set again for nothing.
    if (tabs && !IsTabSelected(tab))
        tabs->SetSelectedIndex(static_cast<int>(tab));
}

std::vector<int32_t> ConsumablesPage::GetConsumablesData() {
    return OfferedConsumableIds(false);
}

std::vector<int32_t> ConsumablesPage::GetSuperWeaponsData() {
    return OfferedConsumableIds(true);
}

// Gives the consumables marked isTutorial, in catalogue order, and nothing for games other than
// DeepReign. Entries of the catalogue that are not ConsumableInfo objects are passed over by the
// dynamic_cast.
std::vector<int32_t> ConsumablesPage::GetSuperWeaponsDataForTutor() {
    std::vector<int32_t> ids;
    if (!GameData::IsGame(Game::DeepReign) || !GameData::consumableInfos)
        return ids;
    for (const auto& [id, entry] : *GameData::consumableInfos)
        if (const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get()); info && info->isTutorial)
            ids.push_back(info->id);
    return ids;
}

std::vector<int32_t> ConsumablesPage::GetConsumableKitsData() {
    std::vector<const ConsumableKitInfo*> kits;
    if (GameData::consumableKitInfos)
        for (const auto& [id, kit] : *GameData::consumableKitInfos)
            if (!kit.IsHidden())
                kits.push_back(&kit);
    // The stable sort keeps catalogue order among kits with equal positions: ids 10, 11, 12 at
    // positions 2, 1, 2 come out as 11, 10, 12.
    std::stable_sort(kits.begin(), kits.end(), [](const ConsumableKitInfo* a, const ConsumableKitInfo* b) {
        return a->Position() < b->Position();
    });
    std::vector<int32_t> ids;
    for (const ConsumableKitInfo* kit : kits)
        ids.push_back(kit->Id());
    return ids;
}

void ConsumablesPage::Create() {
    HangarPage::Create();
    instance.Take(this);
    Dispatcher::Subscribe<EventId::DiscountStateChanged, &ConsumablesPage::OnDiscountStateChanged>(this, 3);
    if (tabs)
        tabs->onChange() += engine::MakeDelegate(this, &ConsumablesPage::OnTabChanged);
    // The opener belongs to the main menu buttons, and its handler is what brings this page up, so
    // it is tied here and not in Show, which would come too late.
    if (engine::ui::Button* opener = mainMenuButtons ? mainMenuButtons->ConsumablePageBtn() : nullptr)
        opener->clicked() += engine::MakeDelegate(this, &ConsumablesPage::OnConsumablesPageClick);
}

// Undoes Create in reverse order, with the base class last. The opener must let go of its delegate
// here because it is not one of this page's own buttons.
void ConsumablesPage::Destroy() {
    if (engine::ui::Button* opener = mainMenuButtons ? mainMenuButtons->ConsumablePageBtn() : nullptr)
        opener->clicked() -= engine::MakeDelegate(this, &ConsumablesPage::OnConsumablesPageClick);
    if (tabs)
        tabs->onChange() -= engine::MakeDelegate(this, &ConsumablesPage::OnTabChanged);
    Dispatcher::Unsubscribe<EventId::DiscountStateChanged, &ConsumablesPage::OnDiscountStateChanged>(this);
    instance.Release(this);
    HangarPage::Destroy();
}

// Until the battle tutorial is completed nothing is built. The consumables and the kits depend on
// separate catalogues, so either part can be built without the other.
void ConsumablesPage::Init() {
    if (!ProfileInfo::IsBattleTutorialCompleted())
        return;
    if (GameData::consumableInfos) {
        BuildLists();
        // Empty slots are created only for a panel that reports no content ids, so one that
        // already has slots keeps them.
        if (inventoryPanel && inventoryPanel->ContentIds().empty())
            inventoryPanel->CreateEmptyItems();
        if (superWeaponsInventoryPanel)
            superWeaponsInventoryPanel->CreateEmptyItems();
    }
    if (GameData::consumableKitInfos && kitsFactory)
        kitsFactory->CreateAll(AsElements(GetConsumableKitsData()), nullptr, true, std::nullopt);
}

void ConsumablesPage::BuildLists() {
    if (consumablesFactory) {
        ParamDict common;
        // Shared by all cells of the list, under the key that ConsumablesInventoryItem::Initialize
        // looks up. Each list gets the panel that matches its kind.
        common.Add("inventoryPanel", inventoryPanel.get());
        consumablesFactory->CreateAll(AsElements(GetConsumablesData()), nullptr, true, common);
    }
    if (superWeaponsFactory) {
        // In DeepReign the list is narrowed to the tutorial's super weapons until buySuperWeapons
        // is accomplished; in other games the full offer is used from the start.
        const bool tutor = GameData::IsGame(Game::DeepReign) && !Accomplished(Tutorials::buySuperWeapons);
        ParamDict common;
        common.Add("inventoryPanel", superWeaponsInventoryPanel.get());
        superWeaponsFactory->CreateAll(
            AsElements(tutor ? GetSuperWeaponsDataForTutor() : GetSuperWeaponsData()), nullptr, true, common);
    }
}

void ConsumablesPage::Show() {
    HangarPage::Show();
    engine::Debug::Log("ConsumablesPage.Show()");
    UpdateElements();
    if (inventoryPanel)
        inventoryPanel->FillInventory();
    if (superWeaponsInventoryPanel)
        superWeaponsInventoryPanel->FillInventory();
    if (const GUIPager::Page* active = GUIPager::ActivePage(); active && active->WindowData()) {
        const ParamDict& data = *active->WindowData();
        // Window data with the map key replaces both the map and the bindings: a value of another
        // type gives map 0, and absent bindings give default ones. Without the key both keep their
        // earlier values.
        if (auto found = data.find(PAGE_PARAM_MAPID); found != data.end()) {
            const MapId* given = std::any_cast<MapId>(&found->second);
            mapId = given ? *given : static_cast<MapId>(0);
            auto bindings = data.find(PAGE_PARAM_EXTRABINDINGS);
            const auto* action = bindings == data.end()
                                     ? nullptr
                                     : std::any_cast<HangarController::ExtraBindings>(&bindings->second);
            extraBindings = action ? *action : HangarController::ExtraBindings();
        }
    }
    // Must follow the reading of the window data, because arriving from this page overrides a map
    // given there.
    if (GUIPager* pager = GUIPager::Instance(); pager && pager->PrevPageName() == PREV_PAGE_NAME)
        mapId = static_cast<MapId>(0);
    // Map 0 stands for no battle to enter. The two conditions are opposites, so the player sees
    // either the confirm button or the battle button.
    if (btnOk)
        btnOk->SetActive(mapId == static_cast<MapId>(0));
    if (btnToBattle)
        btnToBattle->SetActive(mapId != static_cast<MapId>(0));
    BindButtons(true);
}

// Unties the buttons that Show tied, so the handlers do not pile up over repeated visits, and
// saves the loadout however the page is left.
void ConsumablesPage::Hide() {
    HangarPage::Hide();
    BindButtons(false);
    SaveInventoryPanelsContentToProfile();
}

// Buttons are looked up anew on each call; an unset object or one without a Button component is
// left out, so callers get no null entries.
std::vector<engine::ui::Button*> ConsumablesPage::ClickedButtons() const {
    std::vector<engine::ui::Button*> buttons;
    for (const engine::Ref<engine::GameObject>& object : {btnToBattle, btnOk})
        if (engine::ui::Button* button = ButtonOf(object))
            buttons.push_back(button);
    return buttons;
}

void ConsumablesPage::BindButtons(bool bind) {
    for (engine::ui::Button* button : ClickedButtons()) {
        if (bind)
            button->clicked() += engine::MakeDelegate(this, &ConsumablesPage::OnClick);
        else
            button->clicked() -= engine::MakeDelegate(this, &ConsumablesPage::OnClick);
    }
}

void ConsumablesPage::OnClick(engine::GameObject* button) {
    if (!button)
        return;
    if (button->name() == "btnToBattle") {
        HangarController::isObjectStillNotLoad = true;
        // The loadout is stored before the battle is entered, so that the profile already holds
        // what the player has just chosen.
        SaveInventoryPanelsContentToProfile();
        if (HangarController* hangar = HangarController::Instance())
            hangar->EnterBattle(mapId, extraBindings);
    } else if (button->name() == "btnOk") {
        SaveInventoryPanelsContentToProfile();
        GUIPager::SetActivePage("MainMenu", false, -1);
    }
}

// Shows the page whose index is selected and hides the others. Without a group the index is -1,
// which matches no page, so all are hidden.
void ConsumablesPage::OnTabChanged(engine::ui::ToggleButtonGroup* group) {
    const int selected = group ? group->selectedIndex() : -1;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i])
            pages[i]->SetActive(static_cast<int>(i) == selected);
}

void ConsumablesPage::OnConsumablesPageClick(engine::GameObject*) {
    GUIPager::SetActivePage(PAGE_NAME, true, -1);
}

void ConsumablesPage::SaveInventoryPanelsContentToProfile() {
    // Both lists are first given an empty vector, so there is a value to assign through below. If
    // a panel is absent, its list stays empty while the profile keeps the items it had. The save
    // to the server happens in either case.
    ConsumablesInventoryPanel::inventoryList() = std::vector<int32_t>();
    SuperWeaponsInventoryPanel::inventoryList() = std::vector<int32_t>();
    if (inventoryPanel) {
        *ConsumablesInventoryPanel::inventoryList() = inventoryPanel->ContentIds();
        ProfileInfo::consumableInventoryPanelItems = *ConsumablesInventoryPanel::inventoryList();
    }
    if (superWeaponsInventoryPanel) {
        *SuperWeaponsInventoryPanel::inventoryList() = superWeaponsInventoryPanel->ContentIds();
        ProfileInfo::superWeaponsInventoryPanelItems = *SuperWeaponsInventoryPanel::inventoryList();
    }
    ProfileInfo::SaveToServer();
}

// beforeRequest runs only when a request is really about to start: not while another purchase or
// save is pending, not for an unknown id, and not when the price cannot be paid. In that last case
// the player is sent to the bank for the currency that is short.
void ConsumablesPage::BuyConsumable(int32_t id, std::function<void()> beforeRequest,
                                    std::function<void()> afterResult) {
    if (isWaitingServerAnswer || HangarController::isWaitingForSaving)
        return;
    const ConsumableInfo* info = ConsumableInfo::GetInfo(id);
    if (!info)
        return;
    const ProfileInfo::Price price = info->Price();
    if (!ProfileInfo::CanBuy(price)) {
        Bank::GoToBank(price.currency, true, false);
        return;
    }
    // Both flags go up before the request starts, so a second tap during the wait stops at the
    // check above.
    isWaitingServerAnswer = true;
    HangarController::isWaitingForSaving = true;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/buyConsumable");
    request->Form().AddField("consumableId", id);
    if (beforeRequest)
        beforeRequest();
    const engine::Ref<ConsumablesPage> self(this);
    // Makes one handler for success and one for failure from the same body. The handler tests self
    // when the answer arrives, since the page may be gone by then; in that case afterResult is not
    // run, but a success is still announced. id and afterResult are captured by value because this
    // function has returned by then.
    const auto answer = [self, id, afterResult](bool success) {
        return [self, id, afterResult, success](Http::Response&) {
            // The hangar-wide lock outlives the page.
            HangarController::isWaitingForSaving = false;
            if (self)
                self->OnBuyAnswer(success, id, afterResult);
            else if (success) {
                EventInfo_I bought(id);
                Dispatcher::Send<EventId::ConsumableBought>(bought);
            }
        };
    };
    Http::Manager::StartAsyncRequest(std::move(request), answer(true), answer(false));
}

// Given a hangar, afterResult runs on failure as well as on success, so a caller can end its
// waiting state in both cases. The flag is cleared before it, and the hangar's lock was cleared by
// the handler, so the callback may start another purchase. The sound needs a success and a known
// id.
void ConsumablesPage::OnBuyAnswer(bool success, int32_t id, const std::function<void()>& afterResult) {
    if (HangarController::Instance()) {
        isWaitingServerAnswer = false;
        if (afterResult)
            afterResult();
        if (const ConsumableInfo* info = success ? ConsumableInfo::GetInfo(id) : nullptr)
            HangarController::PlayPurchaseSound(info->Price().currency);
    }
    if (success) {
        engine::Debug::Log(core::Format("ConsumablesPage: consumable {0} bought", id));
        // Sent after the callback and outside the hangar test, so listeners hear of a purchase
        // even when no hangar exists.
        EventInfo_I bought(id);
        Dispatcher::Send<EventId::ConsumableBought>(bought);
    }
}

// Puts the largest running kit discount on the tab: with 10 and 30 running it shows 30. With none
// running the sticker is hidden and its text left alone.
void ConsumablesPage::UpdateElements() {
    SaleSticker* sticker = consumableKitsTabSaleSticker.get();
    if (!sticker)
        return;
    int32_t largest = 0;
    bool running = false;
    if (GameData::consumableKitInfos)
        for (const auto& [id, kit] : *GameData::consumableKitInfos)
            if (kit.HasActiveDiscount()) {
                running = true;
                largest = std::max(largest, kit.DiscountVal());
            }
    sticker->SetActive(running);
    if (running)
        sticker->SetTextWithFormatString(largest);
}

void ConsumablesPage::OnDiscountStateChanged(EventInfo_U& info) {
    // The entity id is not compared, unlike in the kit cell, because a change to any kit can alter
    // the largest discount.
    if (!info.objects.empty() && info[0].AsInt(-1) == static_cast<int32_t>(Halvo::EntityTypes::consumableKit))
        UpdateElements();
}

void ConsumablesPage::Fields(engine::FieldVisitor& f) {
    // The base page's fields are visited first, then those added here.
    HangarPage::Fields(f);
    f("mainMenuButtons", mainMenuButtons);
    f("tabs", tabs);
    f("pages", pages);
    f("consumablesFactory", consumablesFactory);
    f("kitsFactory", kitsFactory);
    f("superWeaponsFactory", superWeaponsFactory);
    f("consumableKitsTabSaleSticker", consumableKitsTabSaleSticker);
    f("inventoryPanel", inventoryPanel);
    f("superWeaponsInventoryPanel", superWeaponsInventoryPanel);
    f("btnToBattle", btnToBattle);
    f("btnOk", btnOk);
}
