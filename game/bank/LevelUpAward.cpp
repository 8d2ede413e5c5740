/*
 * Runs the award popup of the hangar: it decides whether something is due, shows one award at a
 * time and collects it when OK is pressed. The start of the hangar leads to a check, which queues
 * the page, refills it if it is already open, or leaves it when nothing is due. Filling the page
 * records the award on screen, and the OK handler goes by that record, either moving to the next
 * screen or sending a request. Apart from a refused level award, the answers lead back to the
 * check, so several awards follow one another on the same page.
 */
#include "game/bank/LevelUpAward.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/Clan.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(LevelUpAward, "LevelUpAward");

namespace {

// After the usual handlers of the hangar's start.
constexpr int CHECK_PRIORITY = 4;
constexpr const char* SILVER_ICON = "big_silver_icon";
constexpr const char* GOLD_ICON = "big_gold_icon";

// A reference that isn't set is skipped, so a page without one of its sprites still works.
void SetShown(engine::Component* component, bool shown) {
    if (component)
        component->gameObject()->SetActive(shown);
}

}  // namespace

// The level award counts as due while the last rewarded level is behind the player's: with 4
// rewarded and level 6 reached it is, with 6 and 6 it isn't. League awards are tested apart, in
// LeagueAwardDue, as they also depend on a flag of this object.
bool LevelUpAward::AnythingToCollect() {
    return ProfileInfo::lastLevelUpAward < ProfileInfo::Level() || !ProfileInfo::goldKitAwardIsObtained ||
           ProfileInfo::AnyProKitAwardsAvailable();
}

void LevelUpAward::Awake() {
    Dispatcher::Subscribe<EventId::AfterHangarInit, &LevelUpAward::CheckForLevelUpPopup>(this,
                                                                                         CHECK_PRIORITY);
}

void LevelUpAward::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &LevelUpAward::CheckForLevelUpPopup>(this);
}

void LevelUpAward::OnEnable() {
    if (engine::ui::Button* button = okBtn.get()) {
        // Removing the handler before adding it keeps it attached once. Attached twice, one click
        // would run OnOk twice and jump from the gold screen over the silver one to the fuel.
        button->clicked() -= engine::MakeDelegate(this, &LevelUpAward::OnOk);
        button->clicked() += engine::MakeDelegate(this, &LevelUpAward::OnOk);
    }
}

void LevelUpAward::OnDisable() {
    if (engine::ui::Button* button = okBtn.get())
        button->clicked() -= engine::MakeDelegate(this, &LevelUpAward::OnOk);
}

void LevelUpAward::CheckForLevelUpPopup(EventInfo_SimpleEvent&) {
    Check();
}

// The flag holds back a clan award that this player has seen but can't collect. Without it the
// award would still count as available and the popup would come straight back.
bool LevelUpAward::LeagueAwardDue() const {
    return HV::Models::Leagues::AnyLeagueAwardAvailable() && !isClanLeagueLevelUpAwardShown;
}

// An open page is filled again in place, because queuing it would not change what it shows now.
// When nothing is due, only an open page leads to the main menu, so a check made from another page
// doesn't move the player away.
void LevelUpAward::Check() {
    const bool open = GUIPager::ActivePageName() == PAGE_NAME;
    if (AnythingToCollect() || LeagueAwardDue()) {
        if (!open)
            GUIPager::EnqueuePage(PAGE_NAME, false, -1);
        else
            BeforeActivation();
    } else if (open) {
        GUIPager::ToMainMenu();
    }
}

// Picks one award in a fixed order: newbie gold kit, Pro kits, league, then level. Those further
// down wait for a later check, once the earlier ones are no longer due. If nothing is due, the
// page keeps its content.
void LevelUpAward::BeforeActivation() {
    if (!ProfileInfo::goldKitAwardIsObtained) {
        Setup(Award::GoldKit);
    } else if (ProfileInfo::AnyProKitAwardsAvailable()) {
        Setup(Award::Pro);
    } else if (LeagueAwardDue()) {
        Setup(Award::League);
    } else if (ProfileInfo::lastLevelUpAward < ProfileInfo::Level()) {
        // Levels are rewarded one by one, not in a single sum: with level 4 rewarded and level 6
        // reached, this is the award for level 5.
        const int32_t level = ProfileInfo::lastLevelUpAward + 1;
        silverAward = level * GameData::levelUpAwardCoefficientSilver;
        // A fraction of gold is rounded up: level 5 with a coefficient of 0.5 gives 2.5 and so 3
        // gold.
        goldAward = static_cast<int32_t>(
            std::ceil(static_cast<float>(level) * GameData::levelUpAwardCoefficientGold));
        // Both amounts have to be set by now, since Setup shows the gold and the report below
        // reads gold and silver. The silver amount is kept for the screen that follows the first
        // OK.
        Setup(Award::Gold);
        ReportLevelUp(level);
    }
}

// The three events share one record, so they have the same category and action and differ in their
// label. The action carries the player's present level, while the last call gets the level being
// rewarded; these differ when several levels are due, for example 6 and 5.
void LevelUpAward::ReportLevelUp(int32_t level) const {
    using namespace AnalyticsEnums;
    AnalyticsEventParameters record;
    record.SetCategory(Category::LevelUp, Subject::None)
        .SetAction(Subject::PlayerLevel, ProfileInfo::Level());
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::VehicleID, ProfileInfo::InstalledVehicle()));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::GoldAmount, ProfileInfo::Gold()));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::SilverAmount, ProfileInfo::Silver()));
    AnalyticsWrapper::LogLevelUp(level, silverAward, goldAward);
}

void LevelUpAward::ShowAmount(int32_t amount) {
    if (engine::ui::Label* label = levelUpAwardValue.get())
        label->SetText(MiscTools::GetCultureSpecificFormatOfNumber(amount));
}

// Fills the page for one award and remembers it, so that OK knows what to act on. It serves both
// the first screen of an award and the later steps of the level award.
void LevelUpAward::Setup(Award award) {
    currentAward = award;
    // Both pictures are hidden first and each case shows the one it needs; otherwise the silver
    // icon would stay on the fuel screen.
    SetShown(sprFuel.get(), false);
    SetShown(sprCurrency.get(), false);
    // This header stays for the gold, silver and fuel screens, which belong to the same level
    // award; the other awards replace it.
    std::string headerKey = "lblLevelUp";
    engine::ui::Sprite* currency = sprCurrency.get();
    const auto showCurrency = [&](bool gold) {
        if (!currency)
            return;
        currency->gameObject()->SetActive(true);
        currency->SetSprite(gold ? GOLD_ICON : SILVER_ICON);
    };
    switch (award) {
        case Award::GoldKit:
            showCurrency(true);
            ShowAmount(ProfileInfo::goldKitAwardVal);
            headerKey = "lblGoldKitAwardHeader";
            break;
        case Award::Gold:
            ShowAmount(goldAward);
            showCurrency(true);
            break;
        case Award::Silver:
            ShowAmount(silverAward);
            showCurrency(false);
            break;
        case Award::Fuel:
            SetShown(sprFuel.get(), true);
            if (engine::ui::Label* label = levelUpAwardValue.get())
                label->SetText(Localizer::GetText("lblFullTank"));
            break;
        case Award::Pro: {
            auto& queue = ProfileInfo::kitsAwards.live();
            if (queue.empty())
                break;
            // The award leaves the queue as soon as it is shown. The copy kept here gives OK the
            // ID to send and makes the next check look at the awards behind it.
            currentProKitAward = queue.front();
            queue.pop_front();
            // The price is optional: without one the page shows the silver icon, the silver header
            // and an amount of 0.
            const std::optional<ProfileInfo::Price>& price = currentProKitAward->Price;
            const bool gold = price && price->currency == ProfileInfo::PriceCurrency::Gold;
            headerKey = gold ? "lblGoldKitAwardHeader" : "lblSilverKitAwardHeader";
            showCurrency(gold);
            ShowAmount(price ? price->value : 0);
            break;
        }
        case Award::League: {
            // Membership decides which league counts: a clan member sees the award of the clan's
            // league, a player without a clan that of their own.
            const HV::Models::Clan* clan = ProfileInfo::Clan();
            const auto& leagues =
                clan ? HV::Models::Leagues::ClanLeagues() : HV::Models::Leagues::PlayerLeagues();
            const HV::Models::League reached = clan ? clan->league : ProfileInfo::League();
            const HV::Models::Leagues::LeagueModel* shown = HV::Models::Leagues::FirstOf(leagues, reached);
            if (!shown || !shown->award)
                return;
            showCurrency(shown->award->currency == ProfileInfo::PriceCurrency::Gold);
            ShowAmount(shown->award->value);
            headerKey = "lblLeagueLevelUp";
            break;
        }
    }
    if (LabelLocalizationAgent* agent = lblHeader.get()) {
        // The key is set before the agent is asked to localize, as the label would otherwise be
        // made from the previous key.
        agent->key = headerKey;
        agent->LocalizeLabel();
    }
}

void LevelUpAward::OnOk(engine::GameObject*) {
    OnOKButtonClick();
}

// The level award takes three clicks: gold leads to silver, silver to fuel, and only the click on
// the fuel screen sends a request. For awards that send one, isSaving blocks further clicks until
// the answer arrives, so a double click doesn't ask for the same award twice.
void LevelUpAward::OnOKButtonClick() {
    switch (currentAward) {
        case Award::GoldKit:
            if (isSaving)
                return;
            isSaving = true;
            // Success and failure share one handler here, so the popup moves on in either case.
            Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/player/getNewbieGoldKitReward"),
                                             engine::MakeDelegate(this, &LevelUpAward::OnGoldKitAnswered),
                                             engine::MakeDelegate(this, &LevelUpAward::OnGoldKitAnswered));
            break;
        case Award::Gold:
            Setup(Award::Silver);
            PlaySound(UIHangarSoundEnum::CurrencyReceive);
            break;
        case Award::Silver:
            Setup(Award::Fuel);
            PlaySound(UIHangarSoundEnum::CurrencyReceive);
            break;
        case Award::Fuel:
            if (isSaving)
                return;
            isSaving = true;
            // The level award has separate handlers, because a refusal must leave the fuel screen
            // in place instead of running the check.
            Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/player/getLevelUpAward"),
                                             engine::MakeDelegate(this, &LevelUpAward::OnLevelAwardTaken),
                                             engine::MakeDelegate(this, &LevelUpAward::OnLevelAwardRefused));
            break;
        case Award::Pro: {
            if (isSaving)
                return;
            isSaving = true;
            std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/getProKitReward");
            request->Form().AddField("itemId", currentProKitAward ? currentProKitAward->ID : std::string());
            Http::Manager::StartAsyncRequest(std::move(request),
                                             engine::MakeDelegate(this, &LevelUpAward::OnProKitAnswered),
                                             engine::MakeDelegate(this, &LevelUpAward::OnProKitAnswered));
            break;
        }
        case Award::League: {
            const HV::Models::Clan* clan = ProfileInfo::Clan();
            // Only a commander collects the clan's league award; the others have seen it.
            if (clan && clan->playerRank != HV::Models::Clan::Rank::Commander) {
                // Set before the check, which then no longer counts the league award and goes on
                // to another award or closes the page.
                isClanLeagueLevelUpAwardShown = true;
                Check();
                break;
            }
            if (isSaving)
                break;
            isSaving = true;
            // Past the rank test above, a clan means that the player is its commander, so the
            // clan's award is requested; without a clan it is the player's own.
            std::shared_ptr<Http::Request> request =
                Http::Manager::CreateRequest(clan ? "/clan/getLeagueUpAward" : "/player/getLeagueUpAward");
            Http::Manager::StartAsyncRequest(std::move(request),
                                             engine::MakeDelegate(this, &LevelUpAward::OnLeagueAnswered),
                                             engine::MakeDelegate(this, &LevelUpAward::OnLeagueAnswered));
            break;
        }
    }
}

// The flag is cleared before the check, so OK works again on whatever screen the check puts up.
void LevelUpAward::OnLeagueAnswered(Http::Response&) {
    isSaving = false;
    PlaySound(UIHangarSoundEnum::Award);
    Check();
}

// A failed request still marks the kit obtained here, until the server's next profile says otherwise.
void LevelUpAward::OnGoldKitAnswered(Http::Response&) {
    isSaving = false;
    PlaySound(UIHangarSoundEnum::CurrencyReceive);
    // This has to be set before the check, because BeforeActivation tests it first and would show
    // the gold kit again.
    ProfileInfo::goldKitAwardIsObtained = true;
    Check();
}

void LevelUpAward::OnLevelAwardTaken(Http::Response&) {
    isSaving = false;
    PlaySound(UIHangarSoundEnum::Award);
    engine::Debug::Log(
        core::Format("Level-up award of level {0} taken", ProfileInfo::lastLevelUpAward.live()));
    // If the last rewarded level is still behind the player's, the check opens the gold screen for
    // the next one.
    Check();
}

// The fuel screen stays for another try.
void LevelUpAward::OnLevelAwardRefused(Http::Response&) {
    // The current award is still the fuel step, so clearing the flag is enough for the next OK to
    // send the request again.
    isSaving = false;
}

void LevelUpAward::OnProKitAnswered(Http::Response&) {
    isSaving = false;
    PlaySound(UIHangarSoundEnum::Award);
    // The answered award is dropped before the check, which can fill this field with the next one
    // from the queue.
    currentProKitAward.reset();
    Check();
}

void LevelUpAward::PlaySound(UIHangarSoundEnum kind) {
    HangarController::PlayInterfaceSound({kind}, true, &HangarController::buyingSound);
}

// The strings are the keys under which scene data refers to these members, so a changed name has
// to be changed in that data too.
void LevelUpAward::Fields(engine::FieldVisitor& f) {
    f("sprCurrency", sprCurrency);
    f("levelUpAwardValue", levelUpAwardValue);
    f("lblHeader", lblHeader);
    f("sprFuel", sprFuel);
    f("okBtn", okBtn);
}
