/*
 * Runs the hangar scene from its staged start to the entry into battle. Awake claims the shared
 * instance and subscribes to events, then a coroutine fills the shops, announces the hangar as
 * ready and opens the first page or the last battle's result. After that, timer ticks refuel the
 * player and watch discounts and the daily bonus, while button handlers open pages or enter a
 * battle. FirstEnter separates the first hangar of the process from a return, and callbacks that
 * outlast a wait compare the instance with themselves before acting.
 */
#include "game/hangar/HangarController.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Container.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UICamera.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioSourceInsert.h"
#include "game/audio/GameSoundData.h"
#include "game/battle/GameManager.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/stats/AfterBattleStatistic.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/debug/AnalyticsTimingParameters.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/Entity.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/ModuleShop.h"
#include "game/hangar/RightPanel.h"
#include "game/hangar/VehicleShop.h"
#include "game/net/CacheManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/Loading.h"
#include "game/services/PushNotifications.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/social/SocialSettings.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(HangarController, "HangarController");

namespace {

constexpr int EVENT_PRIORITY = 3;
// These numbers are handed to Settings::goToBank as the tab to open, so they must keep to the bank
// page's own tab order.
constexpr int32_t BANK_GOLD_TAB = 0;
constexpr int32_t BANK_SILVER_TAB = 1;
constexpr int32_t BANK_VIP_TAB = 2;
constexpr float FINISH_DELAY_SECONDS = 0.5f;
// Update spells the same page name as a literal when it filters the Back key, so a rename has to
// change both places.
constexpr const char* DAILY_BONUS_PAGE = "DailyBonus";
// The voice lines of the shops' and the map choice's entrances.
constexpr int32_t VEHICLE_SHOP_ENTER_VOICE = 38;
constexpr int32_t MODULE_SHOP_ENTER_VOICE = 40;
constexpr int32_t PATTERN_SHOP_ENTER_VOICE = 41;
constexpr int32_t DECAL_SHOP_ENTER_VOICE = 45;
constexpr int32_t MAP_SELECTION_VOICE = 32;

// An unset reference is ignored, so a hangar scene may leave out optional objects without a check
// at every call.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->SetActive(active);
}

void SetWaitingIndicator(bool shown) {
    if (HalvoSplashScreen::Instance())
        HalvoSplashScreen::SetActiveWaitingIndicator(shown);
}

void HideSplash() {
    if (HalvoSplashScreen::Instance()) {
        HalvoSplashScreen::SetActive(false, false);
        HalvoSplashScreen::SetActiveWaitingIndicator(false);
    }
}

// A hangar without a page navigator (one made for its podium alone) has no page to open.
void OpenPage(const char* page, bool addToHistory) {
    if (GUIPager::Instance())
        GUIPager::SetActivePage(page, addToHistory, -1);
}

// Lets a caller ask for a page that only some hangars have; without a pager the answer is false.
bool PagerHasPage(const char* name) {
    const GUIPager* pager = GUIPager::Instance();
    return pager && std::any_of(pager->pages.begin(), pager->pages.end(),
                                [&](const GUIPager::Page& page) { return page.name == name; });
}

bool IsDoubleExpVehicle(int32_t id) {
    return std::find(ProfileInfo::doubleExpVehicles->begin(), ProfileInfo::doubleExpVehicles->end(), id) !=
           ProfileInfo::doubleExpVehicles->end();
}

}  // namespace

// A hangar reached before the server's data (a scene change that skipped start-up) sends the client back
// through the loading scene and is never this process's first hangar.
void HangarController::Awake() {
    // A camera set in the scene wins, and the child lookup is just the fallback. This precedes the
    // server data check, so both camera getters answer even in a hangar that is about to be left.
    if (!tk2dGuiCamera) {
        if (engine::Transform* hangar2D = transform()->Find("Hangar2D"))
            tk2dGuiCamera = hangar2D->gameObject()->GetComponent<engine::ui::UICamera>();
    }
    guiCamera = tk2dGuiCamera;
    // Leaving before the instance is taken is what disables this object: Start and OnDestroy both
    // compare the instance with this, so neither runs the start sequence nor clears FirstEnter.
    if (!GameData::ServerDataReceived()) {
        Loading::GotoLoadingScene();
        return;
    }
    isInitialized = false;
    instance.Take(this);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    lastTick = GameData::GetCorrectedTime();
    SetActive(doubleExpWrapper, false);
    // TimerTick is left out of this group and joins in InitializeHangar, so no tick refuels or
    // queues the daily bonus while the shops are still unfilled.
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &HangarController::OnProfileLoaded>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &HangarController::OnLanguageChange>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::VehicleSelected, &HangarController::OnVehicleSelected>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::VehicleInstalled, &HangarController::OnArmoryChangedI>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ModuleBought, &HangarController::OnArmoryChangedI>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ModuleReceived, &HangarController::OnArmoryChangedU>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::PageChanged, &HangarController::OnPageChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::VehiclesUpgradesReceived, &HangarController::OnArmoryChanged>(
        this, EVENT_PRIORITY);
    SubscribeButtons(true);
}

engine::ui::UICamera* HangarController::GuiCamera() const {
    return guiCamera.get();
}

engine::ui::UICamera* HangarController::Tk2dGuiCamera() const {
    return tk2dGuiCamera.get();
}

void HangarController::Start() {
    if (instance == this)
        StartCoroutine(RealStart());
}

// The steps between the waits run guarded: an error in any of them ends the start with a log line and
// without the splash, instead of leaving the player before a splash that never goes.
engine::Routine HangarController::RealStart() {
    if (!RunStep(&HangarController::BeginStart))
        co_return;
    // Two frames pass before the shops are filled, which gives the handlers of
    // AfterLocalizationLoad and the scene's other objects time to run first.
    co_yield nullptr;
    co_yield nullptr;
    if (!RunStep(&HangarController::InitializeHangar))
        co_return;
    // A wait in real time goes on even if the game's time scale is zero. The hangar may be gone or
    // replaced by the time it ends, hence the instance check that follows.
    co_yield engine::WaitForSecondsRealtime(FINISH_DELAY_SECONDS);
    if (instance != this) {
        engine::Debug::LogWarning(
            "HangarController.Instance is null! Probably you run tutorial? exit RealStart()");
        co_return;
    }
    RunStep(&HangarController::FinishStart);
}

// Runs one stage of the start and reports whether it returned without throwing. The second handler
// takes whatever is not derived from std::exception, so no kind of exception escapes into the
// coroutine. RealStart stops on false, except after the last stage, where nothing is left to skip.
bool HangarController::RunStep(void (HangarController::*step)()) {
    try {
        (this->*step)();
        return true;
    } catch (const std::exception& e) {
        StartFailed(e.what());
    } catch (...) {
        StartFailed("an unknown error");
    }
    return false;
}

void HangarController::BeginStart() {
    engine::Debug::Log("HangarController.RealStart()");
    ShowUserInfo();
    Dispatcher::Send<EventId::AfterLocalizationLoad>();
}

void HangarController::InitializeHangar() {
    if (FirstEnter) {
        OpenPage("MainMenu", true);
        // Gold alone does not keep a profile that has neither a vehicle nor silver from its start values.
        if (ProfileInfo::InstalledVehicle() == 0 && ProfileInfo::Silver() == 0)
            ProfileInfo::LoadDefaults();
        // The analytics interval is in whole milliseconds since the process started: 12.5 seconds
        // are logged as 12500. It sits inside the first-entry branch because a later hangar would
        // measure play time and not loading.
        AnalyticsWrapper::LogTiming(
            AnalyticsTimingParameters().SetTimingCategory("Loading").SetTimingInterval(
                static_cast<int64_t>(engine::Time::realtimeSinceStartupAsDouble() * 1000.0)));
    }
    // Credits the time spent away. OnDestroy stores lastVisit when a hangar is left, so a battle
    // between two hangars counts as refuelling time too.
    RefuelByTime(GameData::CurrentTimeStamp() - ProfileInfo::lastVisit);
    // The animal title's shops fill themselves as they start.
    if (!GameData::IsGame(Game::BeastQuarrels)) {
        if (VehicleShop* shop = VehicleShop::Instance())
            shop->FillPanel();
        if (ModuleShop* shop = ModuleShop::Instance())
            shop->FillPanel();
        if (PatternShop* shop = PatternShop::Instance())
            shop->FillPanel();
        if (DecalShop* shop = DecalShop::Instance())
            shop->FillPanel();
    }
    Dispatcher::Subscribe<EventId::TimerTick, &HangarController::HangarTimerTick>(this, EVENT_PRIORITY);
    // BeginStart has already filled these labels, but LoadDefaults may have changed the profile
    // since then.
    ShowUserInfo();
    SetActive(hasDoubleExpTanksIndicator, !ProfileInfo::doubleExpVehicles->empty());
    UpdateArmoryMarker();
    // Set before the event goes out, so a handler of AfterHangarInit that asks whether the hangar
    // is ready gets a yes.
    isInitialized = true;
    engine::Debug::Log("<color=green>AfterHangarInit</color>");
    Dispatcher::Send<EventId::AfterHangarInit>();
    if (!FirstEnter) {
        // The battle joins the lifetime statistics before this save carries them, as the after-battle
        // screen, which a lost link skips, would add it.
        if (BattleStatisticsManager::BattleStat("ConnectionFailed") != 1)
            BattleStatisticsManager::CalcOverallBattleStatistics();
        // Comes last in this stage, so the save includes the fuel credited above. A first entry
        // has no battle to store and skips it.
        ProfileInfo::SaveToServer();
    }
}

// Ends the start in one of three ways: a requested reload goes straight to the main menu, a first
// entry closes the start at once, and a return from battle closes it after the advert. Each way
// sends OnReadyToStartWindowsQueue when it completes, because windows waiting in the queue depend
// on that signal.
void HangarController::FinishStart() {
    HideSplash();
    UpdateMainMenuSaleStickers();
    CacheManager::ClearOutdatedCache();
    // A hangar loaded again for a VIP change or a new social identity has shown the pages of its start.
    if (ProfileInfo::IsHangarReloadRequired() || SocialSettings::IsHangarReloadRequired()) {
        // Both flags are cleared whichever one was set, so the next hangar starts normally. This
        // branch returns before CloseStart and therefore has to send the queue event itself.
        ProfileInfo::SetIsHangarReloadRequired(false);
        SocialSettings::SetIsHangarReloadRequired(false);
        OpenPage("MainMenu", true);
        Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
        return;
    }
    if (FirstEnter) {
        CloseStart();
        return;
    }
    // The battle's result opens once the advert after it has closed; a hangar left meanwhile opens nothing.
    SetWaitingIndicator(true);
    // The callback can run after the hangar is gone. It only compares its captured pointer with
    // the instance and touches no member until they match.
    ThirdPartyAdsManager::Show(AdsShowingMode::AfterBattle, [this] {
        if (instance == this)
            CloseStart();
    });
}

// A return from battle shows the battle's result, unless the battle failed to connect: that one comes back
// to the main menu.
void HangarController::CloseStart() {
    // Takes back the indicator that FinishStart shows during the advert. A first entry arrives
    // here without having shown it, and hiding it again changes nothing.
    SetWaitingIndicator(false);
    if (FirstEnter) {
        // The name is asked for just at tutorial step 1, and only if the player has neither
        // entered nor refused one. The page stays out of the history, so Back does not return to
        // it.
        if (!ProfileInfo::nickRejected && !ProfileInfo::nickEntered && ProfileInfo::TutorialIndex() == 1)
            OpenPage("EnterName", false);
    } else if (AfterBattleStatistic* page = AfterBattleStatistic::Instance();
               page != nullptr && BattleStatisticsManager::BattleStat("ConnectionFailed") != 1) {
        page->Show();
    } else {
        OpenPage("MainMenu", true);
    }
    Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
}

// The shared end of a failed stage. The splash is hidden here because FinishStart, which normally
// hides it, may not be reached.
void HangarController::StartFailed(const std::string& error) {
    engine::Debug::LogError("HangarController.RealStart() stopped: " + error);
    HideSplash();
}

void HangarController::RefuelByTime(double interval) {
    // A refuelling time of zero or less turns the refill off and also keeps the division below
    // from dividing by zero.
    if (GameDataOptions::refuellingTime <= 0)
        return;
    // A clock that moved backwards gives a negative interval, which would otherwise take fuel
    // away. With a refuelling time of 300, an interval of 450 adds 1.5 units; fractions are kept,
    // so short ticks add up.
    const double elapsed = std::max(interval, 0.0);
    ProfileInfo::SetFuel(ProfileInfo::Fuel() + elapsed / GameDataOptions::refuellingTime);
}

// The timer's tick refuels by the time since the previous tick and then moves lastTick on, so no
// span is credited twice. Since the measured difference is used, a late or skipped tick loses no
// fuel.
void HangarController::HangarTimerTick(EventInfo_SimpleEvent&) {
    const float now = GameData::GetCorrectedTime();
    RefuelByTime(now - lastTick);
    lastTick = now;
    CheckForDiscountsStates();
    CheckForNewDay();
}

void HangarController::CheckForDiscountsStates() {
    if (!GameData::consumableKitInfos)
        return;
    for (auto& [id, kit] : *GameData::consumableKitInfos) {
        Halvo::DiscountInfo* discount = kit.Discount();
        // Kits without a discount, or whose discount has not started or ended since the last
        // check, send nothing, so listeners hear about changes and not about every tick.
        if (!discount || !discount->IsStateChanged())
            continue;
        const bool active = discount->IsActive();
        // Receivers read this array by position: entity type, kit id, then whether the discount is
        // now active.
        EventInfo_U payload(
            engine::rooms::Array{static_cast<int32_t>(Halvo::EntityTypes::consumableKit), kit.Id(), active});
        Dispatcher::Send<EventId::DiscountStateChanged>(payload);
        // Stored after the send, so a handler running during the event still finds the previous
        // state in this field.
        discount->LastCheckDiscountState = active;
    }
}

// The daily bonus page, where a hangar has one, is queued once however many seconds the bonus waits.
void HangarController::CheckForNewDay() {
    // Work goes on if either the next day has come or a bonus is still waiting; the return needs
    // both to be false. While that lasts, each tick gets past this point, so everything below has
    // to bear repetition.
    if (GameData::CorrectedCurrentTimeStamp() < ProfileInfo::nextDayServerTime &&
        !ProfileInfo::dailyBonusIsAvailable)
        return;
    if (GUIPager::ActivePageName() != DAILY_BONUS_PAGE && PagerHasPage(DAILY_BONUS_PAGE) &&
        !GUIPager::QueueContainsPage(DAILY_BONUS_PAGE))
        GUIPager::EnqueuePage(DAILY_BONUS_PAGE, true, -1);
    VehicleShop* shop = VehicleShop::Instance();
    if (!shop || !shop->Selectors())
        return;
    // Refreshes the double experience mark in the shop's cells for the vehicles the player has
    // upgrades for. A vehicle without a cell, or with an empty one, is passed over.
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades) {
        const auto cell = shop->Selectors()->find(id);
        if (cell == shop->Selectors()->end() || !cell->second)
            continue;
        SetActive(cell->second->sprDoubleExp, IsDoubleExpVehicle(id));
    }
}

// The stickers of the shops this title's main menu offers; the server's options decide the sales.
void HangarController::UpdateMainMenuSaleStickers() {
    if (!GameData::ServerDataReceived())
        return;
    // The percentage is written only while the sale is on; a sticker being hidden keeps its old
    // text, which nobody sees.
    const auto update = [](const engine::Ref<SaleSticker>& sticker, bool going, int32_t percent) {
        SaleSticker* shown = sticker.get();
        if (!shown)
            return;
        shown->SetActive(going);
        if (going)
            shown->SetTextWithFormatString(percent);
    };
    update(btnVehicleShopSaleSticker, GameData::IsVehicleSaleGoing(), GameData::MaxVehicleDiscount());
    update(btnPatternShopSaleSticker, GameData::IsPatternSaleGoing(), GameData::MaxPatternDiscount());
    update(btnDecalShopSaleSticker, GameData::IsDecalSaleGoing(), GameData::MaxDecalDiscount());
}

// Copies the profile into whichever labels the scene provides. It only reads the profile, so it
// can be called again whenever the profile changes, as the start and OnProfileLoaded do.
void HangarController::ShowUserInfo() {
    if (engine::ui::Label* label = lblUserLevel.get())
        label->SetText(std::to_string(ProfileInfo::Level()));
    if (engine::ui::Label* label = lblVehicleName.get()) {
        // With no installed vehicle the label is cleared and does not keep an earlier name.
        // Underscores in the stored name become spaces, so Light_Tank is shown as Light Tank.
        const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
        std::string name = vehicle ? vehicle->vehicleName : std::string();
        std::replace(name.begin(), name.end(), '_', ' ');
        label->SetText(name);
    }
    if (engine::ui::Label* label = lblUserName.get())
        label->SetText(ProfileInfo::PlayerName());
    if (ProgressBar* bar = userLevelBar.get()) {
        // The bar shows progress within the current level and not total experience. With level
        // bounds of 1000 and 1500 and an experience of 1200 it gets 200 / 500 = 0.4. The casts
        // come before the division so that the fraction survives.
        const float span = static_cast<float>(ProfileInfo::nextExperience - ProfileInfo::prevExperience);
        const float progress = static_cast<float>(ProfileInfo::Experience() - ProfileInfo::prevExperience);
        bar->SetPercentage(progress / span);
    }
    if (engine::ui::Label* label = experienceLabel.get())
        label->SetText(MiscTools::GetCultureSpecificFormatOfNumber(ProfileInfo::Experience()));
}

void HangarController::RescaleLevelLabel() {
    engine::ui::Label* label = lblUserLevel.get();
    if (!label)
        return;
    // Asian fonts need their own size in the same label, so the scale follows the current
    // language. Width and height share one factor to keep the digits' proportions.
    const float scale = Localizer::IsAsianFont(Localizer::Language()) ? lblUserLevelChineseFontScale
                                                                      : lblUserLevelEuropianFontScale;
    label->transform()->SetLocalScale(engine::Vector3(scale, scale, 1));
}

void HangarController::UpdateArmoryMarker() {
    const VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    // The null check comes first, so shown also guarantees that upgrades can be dereferenced
    // below. The second object is updated only while the marker is visible.
    const bool shown = upgrades && upgrades->IsAnyModuleCanBePurchasedOrDelivered();
    SetActive(armoryUpgradeStatusSprite, shown);
    if (shown)
        SetActive(armoryUpgradeStatusChanger, upgrades->IsWaitingForAnyModule());
}

// Attaches or detaches the click handlers from one table, so the two directions cannot drift
// apart. A new button belongs in the table, and a handler left attached would be called on a
// destroyed hangar.
void HangarController::SubscribeButtons(bool subscribe) {
    using Handler = void (HangarController::*)(engine::GameObject*);
    // The table holds pointers to the references, which are resolved in the loop, so a button
    // missing from the scene is simply skipped.
    const std::pair<const engine::Ref<engine::ui::Button>*, Handler> buttons[] = {
        {&btnVehicleShop, &HangarController::OnVehicleShopClick},
        {&btnArmory, &HangarController::OnArmoryClick},
        {&btnPattern, &HangarController::OnPatternClick},
        {&btnDecal, &HangarController::OnDecalClick},
        {&btnDecoration, &HangarController::OnDecorationClick},
        {&btnSettings, &HangarController::OnSettingsClick},
        {&btnToBattle, &HangarController::OnToBattleClick},
        {&btnBack, &HangarController::OnBackButtonClick}};
    for (const auto& [button, handler] : buttons) {
        engine::ui::Button* b = button->get();
        if (!b)
            continue;
        if (subscribe)
            b->clicked() += engine::MakeDelegate(this, handler);
        else
            b->clicked() -= engine::MakeDelegate(this, handler);
    }
    // All bank buttons share one handler, which tells them apart by the clicked object's name.
    for (const engine::Ref<engine::ui::Button>& bank : btnBank) {
        engine::ui::Button* b = bank.get();
        if (!b)
            continue;
        if (subscribe)
            b->clicked() += engine::MakeDelegate(this, &HangarController::OnBankClick);
        else
            b->clicked() -= engine::MakeDelegate(this, &HangarController::OnBankClick);
    }
}

void HangarController::OnVehicleShopClick(engine::GameObject*) {
    GUIPager::SetActivePage("VehicleShopWindow", true, VEHICLE_SHOP_ENTER_VOICE);
}

void HangarController::OnArmoryClick(engine::GameObject*) {
    GUIPager::SetActivePage("Armory", true, MODULE_SHOP_ENTER_VOICE);
}

void HangarController::OnPatternClick(engine::GameObject*) {
    GUIPager::SetActivePage("PatternShop", true, PATTERN_SHOP_ENTER_VOICE);
}

void HangarController::OnDecalClick(engine::GameObject*) {
    GUIPager::SetActivePage("DecalShop", true, DECAL_SHOP_ENTER_VOICE);
}

void HangarController::OnDecorationClick(engine::GameObject*) {
    GUIPager::SetActivePage("DecorationsPage", true, -1);
}

void HangarController::OnBankClick(engine::GameObject* button) {
    // The scene object's name selects the tab, so renaming btnSilver would send its clicks to the
    // gold tab. Any other name, and a null button, opens gold.
    const bool silver = button && button->name() == "btnSilver";
    Settings::goToBank(silver ? BANK_SILVER_TAB : BANK_GOLD_TAB, true, false);
}

void HangarController::OnSettingsClick(engine::GameObject*) {
    // The page takes its opening tab from this dictionary, which is moved into the call and is not
    // used afterwards.
    ParamDict data;
    data.Add("Tab", Settings::Tab::Main);
    GUIPager::SetActivePage("Settings", true, -1, std::move(data));
}

// A first-level player has no map to choose: the first available map and a new matchmaker take the player in.
void HangarController::OnToBattleClick(engine::GameObject*) {
    if (ProfileInfo::Level() >= 2) {
        GUIPager::SetActivePage("MapSelection", true, MAP_SELECTION_VOICE);
        return;
    }
    // The first map is read through begin(), which must not be dereferenced on an empty
    // dictionary; without a map the click does nothing.
    if (GameData::availableMapsDic->empty())
        return;
    // The callback is passed on as the extra bindings of EnterBattle and registers the matchmaker
    // in the battle's container.
    EnterBattle(GameData::availableMapsDic->begin()->first, [](engine::di::Container& container) {
        container.BindSingle<Matchmaking::IMatchMaker, Matchmaking::MatchMaker>();
    });
}

void HangarController::OnBackButtonClick(engine::GameObject*) {
    OnBackClick();
}

void HangarController::OnProfileLoaded(EventInfo_SimpleEvent&) {
    ShowUserInfo();
}

void HangarController::OnLanguageChange(EventInfo_SimpleEvent&) {
    RescaleLevelLabel();
}

void HangarController::OnVehicleSelected(EventInfo_I& info) {
    // The event's integer is the selected vehicle's id, so the mark follows the vehicle being
    // looked at, which need not be the installed one.
    SetActive(doubleExpWrapper, IsDoubleExpVehicle(info.int1));
}

void HangarController::OnPageChanged(EventInfo_U&) {
    // The event's payload is not needed, as the pager already knows the active page. Returning to
    // the main menu refreshes the stickers because a sale may have begun or ended meanwhile.
    if (GUIPager::ActivePageName() == "MainMenu")
        UpdateMainMenuSaleStickers();
}

// This and the two handlers below do the same refresh; they differ only in the payload type that
// their events require of a handler.
void HangarController::OnArmoryChanged(EventInfo_SimpleEvent&) {
    UpdateArmoryMarker();
}

void HangarController::OnArmoryChangedI(EventInfo_I&) {
    UpdateArmoryMarker();
}

void HangarController::OnArmoryChangedU(EventInfo_U&) {
    UpdateArmoryMarker();
}

// The platform's Back key; pages that keep it for themselves, and the pages that must be answered, ignore it.
void HangarController::Update() {
    if (!engine::Keyboard::GetKeyDown(engine::KeyCode::Escape))
        return;
    const std::string page = GUIPager::ActivePageName();
    if (page == "EULAInfoPage" || page == "BattleInterfacePage")
        return;
    // From the main menu Back always goes on to OnBackClick, even with a message box up. On any
    // other page an open box blocks it, so the quit question, shown over the QuitGame page, has to
    // be answered.
    if (page == "MainMenu" ||
        (page != "EnterName" && page != "DailyBonus" && page != "UpdateGame" && !MessageBox::IsShown()))
        OnBackClick();
}

void HangarController::OnBackClick() {
    const std::string page = GUIPager::ActivePageName();
    // While a save is awaited the quit question is not asked, and the click falls through to the
    // ordinary Back further down.
    if (page == "MainMenu" && !isWaitingForSaving) {
        // The page stays out of the history; QuitGame leaves it with Back when the answer is not
        // Yes.
        GUIPager::SetActivePage("QuitGame", false, -1);
        ShowQuitQuestion();
        PlayBackSound();
        return;
    }
    // bankBack is asked only on the bank page. A true result means the step back has been dealt
    // with there, so the page itself stays open.
    if (page == "Bank" && bankBack()) {
        PlayBackSound();
        return;
    }
    if (page == "Settings") {
        // Runs before the page is left and does not return, so Back still happens afterwards.
        if (Settings* settings = engine::FindObjectOfType<Settings>())
            settings->ResetSettings();
    }
    // While this flag is set the page is kept and no sound is played, so a blocked click stays
    // silent. EnterBattle clears the flag when fuel is short.
    if (!isObjectStillNotLoad) {
        GUIPager::Back();
        PlayBackSound();
    }
}

void HangarController::PlayBackSound() {
    PlayInterfaceSound({UIHangarSoundEnum::Back}, true, &HangarController::backSound);
}

void HangarController::PlayInterfaceSound(std::initializer_list<UIHangarSoundEnum> kinds,
                                          bool isReplaceEmptyWithDefault, Clip fallback) {
    // The kinds are tried in order and the first one that plays ends the search, so callers list
    // them by preference.
    for (const UIHangarSoundEnum kind : kinds)
        if (AudioDispatcher::PlayClip(kind, isReplaceEmptyWithDefault))
            return;
    // The fallback is a pointer to one of the hangar's clip members, which needs a live hangar to
    // be read from. Without an instance or a fallback the call ends in silence.
    if (const HangarController* hangar = Instance(); hangar && fallback)
        hangar->PlaySound((hangar->*fallback).get());
}

void HangarController::PlayPurchaseSound(ProfileInfo::PriceCurrency currency) {
    // A gold purchase tries CurrencySpend, then HardCurrencySpend, then the hangar's buyingSound;
    // other currencies use SoftCurrencySpend in the middle. The false asks for no default clip,
    // since a default for the first kind would hide the more specific ones.
    PlayInterfaceSound({UIHangarSoundEnum::CurrencySpend, currency == ProfileInfo::PriceCurrency::Gold
                                                              ? UIHangarSoundEnum::HardCurrencySpend
                                                              : UIHangarSoundEnum::SoftCurrencySpend},
                       false, &HangarController::buyingSound);
}

void HangarController::PlaySound(engine::AudioClip* clip) const {
    if (clip != nullptr)
        AudioDispatcher::PlayClip(clip);
}

void HangarController::ShowQuitQuestion() {
    // The colours are turned into inline codes for the text. The text colour is passed twice,
    // before the sentence and after the product name, so that the words behind the name lose the
    // game's colour; translations must keep these four arguments in that order.
    const std::string textColor = HelpTools::To2DToolKitColorFormatString(quitGameQuestionTextColor, "^C");
    const std::string gameColor = HelpTools::To2DToolKitColorFormatString(quitGameQuestionGameColor, "^C");
    MessageBox::Show(MessageBox::Type::Question,
                     Localizer::GetText("QuitGameConfirm", textColor, gameColor,
                                        engine::Application::productName(), textColor),
                     &HangarController::QuitGame);
}

void HangarController::QuitGame(MessageBox::Answer answer) {
    // Any answer other than Yes counts as a refusal and returns from the QuitGame page to the one
    // before it.
    if (answer != MessageBox::Answer::Yes) {
        GUIPager::Back();
        return;
    }
    SetWaitingIndicator(true);
    // The quit itself waits in the advert's callback. Notifications are scheduled before QuitGame,
    // as nothing after that call can be relied on to run.
    ThirdPartyAdsManager::Show(AdsShowingMode::OnQuit, [] {
        SetWaitingIndicator(false);
        if (PushNotifications::Instance())
            PushNotifications::ScheduleLocalNotifications();
        GameData::QuitGame();
    });
}

void HangarController::NavigateToVipShop(bool showMessageBox, std::function<void()> negative,
                                         std::function<void()> positive) {
    // A swipe across the right panel can end on a button, and such a release is not meant as a
    // click. Neither callback is called in this case.
    if (RightPanel::IsSwipeScrolling())
        return;
    const auto passEnterToVipShop = [] { Settings::goToBank(BANK_VIP_TAB, true, false); };
    if (!showMessageBox) {
        passEnterToVipShop();
        return;
    }
    // The box answers after this method has returned, so both callbacks are moved into the
    // handler, which then owns them. On Yes the positive callback runs before the bank opens;
    // without the box neither callback is used at all.
    MessageBox::Show(MessageBox::Type::Question, Localizer::GetText("allOnlyForVip"),
                     [negative = std::move(negative), positive = std::move(positive),
                      passEnterToVipShop](MessageBox::Answer answer) {
                         if (answer == MessageBox::Answer::No) {
                             if (negative)
                                 negative();
                         } else if (answer == MessageBox::Answer::Yes) {
                             if (positive)
                                 positive();
                             passEnterToVipShop();
                         }
                     });
}

void HangarController::OnDestroy() {
    // A hangar that never took the instance, or has lost it to another, must not end the first
    // visit or write lastVisit for the one in charge.
    if (instance != this)
        return;
    Dispatcher::Unsubscribe<EventId::TimerTick, &HangarController::HangarTimerTick>(this);
    // A clock in error must not store a wrong last visit, but the first visit is over all the same.
    if (!GameData::TimeGettingError())
        ProfileInfo::lastVisit = GameData::CurrentTimeStamp();
    // Static across scenes: the next hangar of this process takes the return path, with a save and
    // the battle's result in place of the name prompt.
    FirstEnter = false;
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &HangarController::OnProfileLoaded>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &HangarController::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &HangarController::OnVehicleSelected>(this);
    Dispatcher::Unsubscribe<EventId::VehicleInstalled, &HangarController::OnArmoryChangedI>(this);
    Dispatcher::Unsubscribe<EventId::ModuleBought, &HangarController::OnArmoryChangedI>(this);
    Dispatcher::Unsubscribe<EventId::ModuleReceived, &HangarController::OnArmoryChangedU>(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &HangarController::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::VehiclesUpgradesReceived, &HangarController::OnArmoryChanged>(this);
    // From here on, callbacks still waiting for an advert see that the instance is no longer
    // theirs and do nothing.
    instance.Reset();
    SubscribeButtons(false);
}

// Gives the visitor each member under a fixed name. The names are separate from the C++
// identifiers, as the first one shows by its capital letter, so renaming a member should leave its
// string alone. guiCamera is absent because Awake derives it.
void HangarController::Fields(engine::FieldVisitor& f) {
    f("Tk2dGuiCamera", tk2dGuiCamera);
    f("mainMenuBottomPanelRenderer", mainMenuBottomPanelRenderer);
    f("lblUserLevel", lblUserLevel);
    f("lblUserName", lblUserName);
    f("lblVehicleName", lblVehicleName);
    f("experienceLabel", experienceLabel);
    f("userLevelBar", userLevelBar);
    f("lblUserLevelEuropianFontScale", lblUserLevelEuropianFontScale);
    f("lblUserLevelChineseFontScale", lblUserLevelChineseFontScale);
    f("hasDoubleExpTanksIndicator", hasDoubleExpTanksIndicator);
    f("doubleExpWrapper", doubleExpWrapper);
    f("armoryUpgradeStatusSprite", armoryUpgradeStatusSprite);
    f("armoryUpgradeStatusChanger", armoryUpgradeStatusChanger);
    f("quitGameQuestionTextColor", quitGameQuestionTextColor);
    f("quitGameQuestionGameColor", quitGameQuestionGameColor);
    f("btnVehicleShopSaleSticker", btnVehicleShopSaleSticker);
    f("btnPatternShopSaleSticker", btnPatternShopSaleSticker);
    f("btnDecalShopSaleSticker", btnDecalShopSaleSticker);
    f("btnVehicleShop", btnVehicleShop);
    f("btnArmory", btnArmory);
    f("btnPattern", btnPattern);
    f("btnDecal", btnDecal);
    f("btnDecoration", btnDecoration);
    f("btnSettings", btnSettings);
    f("btnToBattle", btnToBattle);
    f("btnBack", btnBack);
    f("btnBank", btnBank);
    f("backSound", backSound);
    f("tankSelectSound", tankSelectSound);
    f("patternSelectSound", patternSelectSound);
    f("decalSelectSound", decalSelectSound);
    f("buyingSound", buyingSound);
    f("moduleInstallSound", moduleInstallSound);
    f("toBattleSound", toBattleSound);
    f("tankInstallSound", tankInstallSound);
}

namespace {

constexpr int32_t NOT_ENOUGH_FUEL_VOICE = 33;

void MapNotFound(MapId mapId) {
    engine::Debug::LogError(
        core::Format("The map {0} is not found in server data!", std::string(engine::EnumName(mapId))));
}

}  // namespace

// The fuel asked is that of the requested entry: the random map's own when it is the random map. A random
// pick needs an available map, and an entry that did not start the battle's load leaves the hangar usable.
void HangarController::EnterBattle(MapId mapId, ExtraBindings extraBindings) {
    // A second click while a battle is already being entered is ignored. CheckBattleLoad clears
    // the flag if the load did not begin, which makes another attempt possible.
    if (isBattleEntering)
        return;
    const auto requested = GameData::allMapsDic->find(mapId);
    if (requested == GameData::allMapsDic->end()) {
        MapNotFound(mapId);
        return;
    }
    // Read before mapId is replaced by the random pick below, so the price stays that of the entry
    // the player chose.
    const int32_t fuelRequired = requested->second.fuelRequired;
    if (mapId == MapId::random_map) {
        if (GameData::availableMapsDic->empty()) {
            engine::Debug::LogError("No map is available for a random battle");
            return;
        }
        // The pick has to stay below the number of maps: with three maps 0, 1 and 2 are valid,
        // while advancing by 3 would give end(), which has no key to read.
        const int pick = MiscTools::random->Next(0, static_cast<int>(GameData::availableMapsDic->size()));
        mapId = std::next(GameData::availableMapsDic->begin(), pick)->first;
        engine::Debug::Log(
            core::Format("Go to map {0}, Chosen random map", std::string(engine::EnumName(mapId))));
    } else {
        engine::Debug::Log(core::Format("Go to map {0}", std::string(engine::EnumName(mapId))));
    }
    // Matters for the random pick, which comes from the available maps and so may be absent from
    // the full list; a directly chosen map has passed this test already.
    if (!GameData::allMapsDic->contains(mapId)) {
        MapNotFound(mapId);
        return;
    }
    // Having exactly the required fuel is enough: with a price of 3, a tank of 3 passes and 2.5 is
    // refused. The refusal comes before isBattleEntering is set, so the player can refill and try
    // again.
    if (ProfileInfo::Fuel() < fuelRequired) {
        isObjectStillNotLoad = false;
        EventInfo_I voice(NOT_ENOUGH_FUEL_VOICE);
        Dispatcher::Send<EventId::VoiceRequired>(voice);
        showRefillGasTankWindow();
        return;
    }
    isBattleEntering = true;
    // Until the battle tutorial is completed the battle is recorded as costing no fuel.
    ProfileInfo::SetFuelRequired(ProfileInfo::IsBattleTutorialCompleted() ? fuelRequired : 0);
    // started is false if the entry threw, and the hangar then recovers through CheckBattleLoad.
    // The bindings are moved here and must not be used afterwards.
    const bool started = engine::Debug::Guard(
        [&] { GameManager::BattleEntering(static_cast<int32_t>(mapId), std::move(extraBindings)); });
    // An advert before the battle holds the load until it has closed; the load is judged then.
    if (started && ThirdPartyAdsManager::IsShowing())
        StartCoroutine(CheckBattleLoadAfterAdvert(mapId));
    else if (!CheckBattleLoad(started, mapId))
        return;
    // Kept alive, so the hangar's unloading does not cut it off.
    if (!AudioDispatcher::PlayClip(UIHangarSoundEnum::StartBattle, false, false, true))
        PlayToBattleSound();
}

bool HangarController::CheckBattleLoad(bool started, MapId mapId) {
    // The load is recognised by its scene name, so each map's enum name has to match the name of
    // its scene. An entry that returned normally but left another scene to load counts as failed.
    if (started && Loading::SceneToLoad() == engine::EnumName(mapId))
        return true;
    engine::Debug::LogError(core::Format("The battle on the map {0} did not start loading",
                                         std::string(engine::EnumName(mapId))));
    isBattleEntering = false;
    return false;
}

engine::Routine HangarController::CheckBattleLoadAfterAdvert(MapId mapId) {
    // Waits frame by frame until the advert has closed. The result is then ignored because the
    // starting sound has already been handled; what matters is that a failed load frees the hangar
    // for another try.
    co_yield engine::WaitWhile([] { return ThirdPartyAdsManager::IsShowing(); });
    CheckBattleLoad(true, mapId);
}

// The hangar's own clip survives the scene change on its source, which goes shortly after the clip.
void HangarController::PlayToBattleSound() const {
    // Each step passes a null on to the next, so a missing clip, a refused playback and an insert
    // without a source all end at the single check below.
    engine::AudioClip* clip = toBattleSound.get();
    const std::shared_ptr<AudioSourceInsert> insert = clip ? AudioDispatcher::PlayClip(clip) : nullptr;
    engine::AudioSource* source = insert ? insert->Source() : nullptr;
    if (source == nullptr)
        return;
    insert->SetDontDestroy(true);
    // Once it survives scene changes, no unloading removes the source any more, so its destruction
    // is scheduled here. A clip of two seconds keeps it for two seconds plus DELAY_ON_DESTROY,
    // enough to play to the end.
    engine::Object::Destroy(source->gameObject(), clip->length() + AudioSourceInsert::DELAY_ON_DESTROY);
}
