/*
 * Opens the bank page on a wanted tab, keeps its four lists built, and decides when the Kits tab
 * opens by itself. GoToBank passes the tab as window data to the pager, and Show reads it back and
 * selects the tab. Create must come before Init, because the lists are reached through the toggle
 * behaviour made there. Each build of the lists sends BankInitialized, which the page itself
 * answers with a queued check of the kits.
 */
#include "game/bank/Bank.h"

#include <any>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/hangar/HangarController.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(Bank, "Bank");

namespace {

constexpr char NOT_INITIALIZED[] = "!Bank.Instance.IsInitialized! return;";
constexpr char SETTINGS_PAGE[] = "Settings";

// The tab a window-data entry names; callers pass the enumeration or its int value.
std::optional<Bank::Tab> TabOf(const std::any& value) {
    // std::any_cast matches the exact type, so the enumeration and the integer are tried in turn.
    // An int32_t of 2 gives Vip, while 4, -1, an empty value or another type gives no tab.
    if (const auto* tab = std::any_cast<Bank::Tab>(&value))
        return *tab;
    if (const auto* index = std::any_cast<int32_t>(&value))
        if (*index >= 0 && *index <= static_cast<int32_t>(Bank::Tab::Kits))
            return static_cast<Bank::Tab>(*index);
    return std::nullopt;
}

}  // namespace

bool Bank::IsInitialized() {
    // False both before the page is created and until its lists are first built.
    const Bank* bank = instance;
    return bank && bank->isInitialized;
}

bool Bank::ItsTimeToShowNewbieKits() {
    // With a rate of 3, counts 0 to 2 give false and 3 gives true. A rate of 0 is due at once.
    return counterForShowingNewbieKitsAfterBattle.live() >= GameData::newbieKitsAfterBattleShowingRate.live();
}

void Bank::GoToBank(Tab tab, bool addToHistory, bool voiceRequired) {
    if (!IsInitialized()) {
        engine::Debug::LogError(NOT_INITIALIZED);
        return;
    }
    // When the bank is already showing, only the tab changes. No page is pushed, so addToHistory
    // and voiceRequired have no effect on this path.
    if (GUIPager::ActivePageName() == PAGE_NAME) {
        if (TabBehaviourBank<Tab>* behaviour = instance->toggleBehaviour.get())
            behaviour->SetCurrentToggleId(tab, false, {});
        return;
    }
    // Show takes the tab from this entry once the page opens. A voice event of -1 means none.
    ParamDict windowData;
    windowData.Add(PARAM_TAB, tab);
    GUIPager::SetActivePage(PAGE_NAME, addToHistory, voiceRequired ? NOT_ENOUGH_MONEY_VOICE_EVENT : -1,
                            std::move(windowData));
}

void Bank::GoToBank(ProfileInfo::PriceCurrency currency, bool addToHistory, bool voiceRequired) {
    if (!IsInitialized()) {
        engine::Debug::LogError(NOT_INITIALIZED);
        return;
    }
    GoToBank(CurrencyToTab(currency), addToHistory, voiceRequired);
}

Bank::Tab Bank::CurrencyToTab(ProfileInfo::PriceCurrency currency) {
    switch (currency) {
        case ProfileInfo::PriceCurrency::Silver:
            return Tab::Silver;
        case ProfileInfo::PriceCurrency::Gold:
            return Tab::Gold;
    }
    // Reached only by a value outside the enumeration, which a cast can produce. Gold keeps the
    // caller going.
    engine::Debug::LogError("Unknown currency!");
    return Tab::Gold;
}

Bank::Tab Bank::CurrentTab() const {
    return toggleBehaviour ? toggleBehaviour->CurrentToggle() : Tab::Gold;
}

// Walks the history from its newest end and skips entries equal to the current tab. With a history
// of Gold, Vip, Kits and Kits current, the answer is Vip.
std::optional<Bank::Tab> Bank::PreviousTab() const {
    if (!toggleBehaviour)
        return std::nullopt;
    const Tab current = CurrentTab();
    const std::vector<Tab>& history = toggleBehaviour->PreviousToggles();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (*it != current)
            return *it;
    return std::nullopt;
}

// Scrolls the list of that currency's tab but does not select the tab.
void Bank::SetNeededBankLot(ProfileInfo::PriceCurrency currency, const std::string& productId) {
    if (BankTab* tab = TabController(CurrencyToTab(currency)))
        tab->SetLotInView(productId);
}

void Bank::UpdateKitsTabState() {
    constexpr int kitsIndex = static_cast<int>(Tab::Kits);
    const BankTab* kits = TabController(Tab::Kits);
    const bool hasKits = kits && kits->ItemsCount() > 0;
    engine::ui::ToggleButtonGroup* group = tabsGroup.get();
    // An empty Kits tab must not stay open, so the page is left before the tab's button is hidden
    // below.
    if (GUIPager::ActivePageName() == PAGE_NAME && group && group->selectedIndex() == kitsIndex && !hasKits)
        GUIPager::Back();
    // ContainsIndex guards the indexing that follows, as the group may have fewer buttons than
    // there are tabs.
    if (group && toggleBehaviour && toggleBehaviour->ContainsIndex(kitsIndex))
        if (engine::ui::ToggleButton* button = group->toggleButtons()[kitsIndex].get())
            button->gameObject()->SetActive(hasKits);
}

void Bank::UpdateVipTabItems(IItem* item) {
    if (BankTab* vip = TabController(Tab::Vip))
        if (Factory* list = vip->factory.get())
            list->Remove(item);
}

BankTab* Bank::TabController(Tab tab) const {
    if (!toggleBehaviour)
        return nullptr;
    // The cast gives null for a missing page as well as for a controller of another kind, so
    // callers test a single result.
    return dynamic_cast<BankTab*>(toggleBehaviour->GetTogglablePageController(tab));
}

void Bank::Create() {
    HangarPage::Create();
    instance.Take(this);
    // The flag keeps a repeated Create from subscribing twice, and lets Destroy unsubscribe only
    // what was subscribed.
    if (!subscribed) {
        subscribed = true;
        Dispatcher::Subscribe<EventId::OnLanguageChange, &Bank::OnLanguageChange>(this);
        Dispatcher::Subscribe<EventId::BankInitialized, &Bank::OnBankInitialized>(this);
    }
    toggleBehaviour = std::make_unique<TabBehaviourBank<Tab>>(tabsGroup.get(), nullptr);
    // Empty references are passed on as null instead of being skipped, so the pages after them
    // keep the index of their tab.
    std::vector<engine::GameObject*> pages;
    for (const engine::Ref<engine::GameObject>& page : tabPages)
        pages.push_back(page.get());
    toggleBehaviour->SetupTogglablePageControllers(pages);
}

void Bank::Destroy() {
    HangarPage::Destroy();
    if (subscribed) {
        subscribed = false;
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &Bank::OnLanguageChange>(this);
        Dispatcher::Unsubscribe<EventId::BankInitialized, &Bank::OnBankInitialized>(this);
    }
    toggleBehaviour.reset();
    instance.Release(this);
}

void Bank::Init() {
    // The lists are built on the first call only, while the ads label is refreshed on every call.
    if (!isInitialized)
        CreateBankFrames();
    UpdateAdsFreeLabel();
}

void Bank::Show() {
    HangarPage::Show();
    if (!toggleBehaviour)
        return;
    // PreviousTab should know only the selections of this visit, so the history is emptied before
    // a tab is selected.
    toggleBehaviour->PreviousToggles().clear();
    if (ITogglablePageController* current = toggleBehaviour->GetCurrentTogglablePageController())
        current->SetActive(true);
    const GUIPager::Page* active = GUIPager::ActivePage();
    if (!active || !active->WindowData())
        return;
    const ParamDict& windowData = *active->WindowData();
    if (const std::optional<Tab> tab = TabOf(windowData.GetValue(PARAM_TAB)))
        toggleBehaviour->SetCurrentToggleId(*tab, false, {});
    // The value stays in a local because id points into it. This step follows the tab selection,
    // since it scrolls the list of whichever tab is current by now.
    const std::any productId = windowData.GetValue(PARAM_HALVO_INAPP_ID);
    if (const auto* id = std::any_cast<std::string>(&productId))
        if (BankTab* tab = TabController(CurrentTab()))
            tab->SetLotInView(*id);
}

void Bank::Hide() {
    if (!toggleBehaviour)
        return;
    if (ITogglablePageController* current = toggleBehaviour->GetCurrentTogglablePageController())
        current->SetActive(false);
}

void Bank::CreateBankFrames() {
    for (const auto& entry : EnumNameTable(Tab{}))
        if (BankTab* tab = TabController(entry.value))
            tab->CreateOrUpdateItems();
    // The kits' state depends on the item count, so it comes after the lists are built. The flag
    // is set before the event, because GoToBank and the kits check refuse to work without it.
    UpdateKitsTabState();
    isInitialized = true;
    builtLanguage = Localizer::Language();
    Dispatcher::Send<EventId::BankInitialized>();
}

void Bank::UpdateAdsFreeLabel() {
    engine::ui::Label* label = lblAdsFree.get();
    if (!label)
        return;
    const bool show = !GameData::adsFree.live();
    label->gameObject()->SetActive(show);
    if (show)
        label->SetText(Localizer::GetText("lblAdsFree", GameData::adsFreeDaysQuantity.live()));
}

// The localiser and the settings page send the same event; only a load of another language than the lists
// show is worth rebuilding the page for (the tabs refresh themselves on every change).
void Bank::OnLanguageChange(EventInfo_SimpleEvent&) {
    // Before the first build builtLanguage is empty and equals no language, so an event arriving
    // then builds the lists.
    if (builtLanguage == Localizer::Language())
        return;
    UpdateAdsFreeLabel();
    CreateBankFrames();
}

void Bank::OnBankInitialized(EventInfo_SimpleEvent&) {
    // The action runs later, when this page may be gone, so it captures nothing and looks the
    // instance up again.
    GUIPager::EnqueueAction([] {
        if (Bank* bank = instance)
            bank->OpenKitsTabWhenDue();
    });
}

void Bank::OpenKitsTabWhenDue() {
    // On the first enter the visit neither opens the tab nor counts towards the rate.
    if (HangarController::FirstEnter.live())
        return;
    const BankTab* kits = TabController(Tab::Kits);
    if (IsInitialized() && kits && kits->ItemsCount() > 0 && ItsTimeToShowNewbieKits()) {
        GoToBank(Tab::Kits, true, false);
        counterForShowingNewbieKitsAfterBattle = 0;
        return;
    }
    const GUIPager* pager = GUIPager::Instance();
    // A language change made in the settings rebuilds the lists and sends BankInitialized too.
    // Leaving out the settings page, current or previous, keeps that from counting as a return to
    // the menu.
    const bool fromSettings = pager && pager->PrevPageName() == SETTINGS_PAGE;
    if (!fromSettings && GUIPager::ActivePageName() != SETTINGS_PAGE)
        ++counterForShowingNewbieKitsAfterBattle.live();
}

void Bank::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("tabsGroup", tabsGroup);
    f("tabPages", tabPages);
    f("lblAdsFree", lblAdsFree);
    f("buttons", buttons);
}
