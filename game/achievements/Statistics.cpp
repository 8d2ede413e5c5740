/*
 * Fills a hangar page with lifetime battle totals, a profile card and a nickname form, and reacts
 * to its buttons. Opening it activates the pager page, copies totals into the labels, shows the
 * local profile at once and leaves country and region to a server reply. The `game` field selects
 * title-specific keys, buttons and pages along the way. Create attaches the event, click and text
 * handlers and Destroy detaches the same ones, so the two have to change together.
 */
#include "game/achievements/Statistics.h"

#include <memory>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/achievements/Achievements.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/Characters.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/Clan.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(Statistics, "Statistics");

namespace {

constexpr int32_t EVENT_PRIORITY = 3;
// The titles whose shots and hits count guided missiles apart.
constexpr Game GUIDED_SHOT_TITLES =
    static_cast<Game>(static_cast<int32_t>(Game::RumbleDash) | static_cast<int32_t>(Game::CloudDuelist) |
                      static_cast<int32_t>(Game::RotorQuarrel));

// An empty reference is skipped here and in SetText, so a copy of the page may leave out objects
// it does not have.
void Toggle(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.get())
        target->SetActive(active);
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* target = label.get())
        target->SetText(text);
}

// Gives null when the object or its Button component is missing, which lets Create and Destroy
// pass over buttons that are not there.
engine::ui::Button* ClickOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

}  // namespace

// A missing member, a null and a number all fall back to the localised text, because only a JSON
// string is accepted.
std::string Statistics::CardText(const core::JsonNode& player, const char* name) {
    const auto member = player.find(name);
    return member != player.end() && member->is_string() ? member->get<std::string>()
                                                         : Localizer::GetText("NoData");
}

// Three keys get the suffix, and only in the guided-shot titles: "TotalHits" becomes
// "TotalHits_SACLOS" for CloudDuelist, while "TotalFrags" stays as it is. The comparison is by
// exact spelling, so the strings here must match those FillTotals passes.
std::string Statistics::TotalKey(const std::string& key, Game game) {
    if (GameData::IsGame(game, GUIDED_SHOT_TITLES) &&
        (key == "TotalShoots" || key == "TotalHits" || key == "OverralAccuracy"))
        return key + "_SACLOS";
    return key;
}

// The page is activated before SetupButtons, which reads the active page's name for CinderVale.
void Statistics::ShowStatistics() {
    GUIPager::SetActivePage(PAGE_NAME, false, -1);
    FillTotals();
    ShowAdditionalInfo();
    SetupButtons();
}

// CinderVale opens its common page and sets up the buttons without refilling the totals or the
// card; other titles take the full ShowStatistics path. The back sound plays in both cases.
void Statistics::ShowCommonStat(engine::GameObject*) {
    if (GameData::IsGame(game, Game::CinderVale)) {
        GUIPager::SetActivePage(COMMON_STAT_PAGE, false, -1);
        SetupButtons();
    } else {
        ShowStatistics();
    }
    HangarController::PlayBackSound();
}

void Statistics::FillTotals() {
    const auto fill = [this](const engine::Ref<engine::ui::Label>& label, const char* key) {
        SetText(label, BattleStatisticsManager::GetOverallBattleStatStringSafely(TotalKey(key, game)));
    };
    fill(battlesCount, "BattlesCount");
    fill(givenDamage, "TotalGivenDemage");
    fill(shoots, "TotalShoots");
    fill(hits, "TotalHits");
    fill(accuracy, "OverralAccuracy");
    fill(frags, "TotalFrags");
    // In BeastQuarrels the mileage label is not written and keeps whatever text it had.
    if (!GameData::IsGame(game, Game::BeastQuarrels))
        fill(mileage, "TotalMileage");
    fill(deaths, "TotalDeaths");
}

// Works in two stages: the nickname, level, crew, vehicle and clan come from the local profile
// straight away, and OnPlayerInfo adds country and region when the request is answered. The name
// form is closed first, so reopening the page does not bring back a form left open.
void Statistics::ShowAdditionalInfo() {
    if (!isOnAdditionalInfo)
        return;
    HideEnterName();
    SetText(lblNickname, ProfileInfo::PlayerName());
    SetText(lblLevel, GameData::IsGame(game, Game::BeastQuarrels)
                          ? Localizer::GetText("ModuleLevel_1", ProfileInfo::Level())
                          : std::to_string(ProfileInfo::Level()));
    const CrewInfo* crew = ProfileInfo::InstalledCrewInfo();
    // Without a crew the label is emptied, so it cannot go on showing an earlier one; the vehicle
    // label below works the same way.
    SetText(lblCrew, crew ? crew->Description() : std::string());
    const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
    SetText(lblTank, vehicle ? vehicle->Description() : std::string());
    const HV::Models::Clan* clan = ProfileInfo::Clan();
    Toggle(btnClan, clan != nullptr);
    if (clan) {
        SetText(lblClanName, "[" + clan->name + "]");
        if (engine::ui::Sprite* icon = sprClanIcon.get())
            icon->SetSprite(clan->image);
    }
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/info");
    request->Form().AddField("playerId", std::to_string(ProfileInfo::profileId));
    // The reply comes later, so the callback captures a reference instead of a bare pointer and
    // does nothing if the page can no longer be reached through it.
    engine::Ref<Statistics> self(this);
    Http::Manager::StartAsyncRequest(std::move(request), [self](Http::Response& response) {
        if (Statistics* page = self.get())
            page->OnPlayerInfo(response);
    });
}

// Distinguishes two kinds of gap. A reply without a "player" object leaves both labels untouched,
// while a player lacking "country" or "region" gets the "NoData" text from CardText.
void Statistics::OnPlayerInfo(Http::Response& response) {
    const core::JsonNode* data = response.Data();
    if (!data || !data->is_object())
        return;
    const auto player = data->find("player");
    if (player == data->end() || !player->is_object())
        return;
    SetText(lblCountry, CardText(*player, "country"));
    SetText(lblRegion, CardText(*player, "region"));
}

// Decides button visibility from the title, the clan, the active page and the level. The level
// check comes after the title's choice and overrides it: with a minimum of 4, a level 3 player
// does not see btnClans even where the title has just switched it on.
void Statistics::SetupButtons() {
    // If either button is missing, nothing below runs, including the clans button and its label.
    if (!btnAchievements || !btnRating)
        return;
    Toggle(btnAchievements, true);
    Toggle(btnRating, true);
    const bool withClan = ProfileInfo::Clan() != nullptr;
    // The two buttons exclude each other: btnClans for a player with a clan, btnClanJoin for one
    // without.
    if (GameData::IsGame(game, Game::BeastQuarrels)) {
        Toggle(btnClans, withClan);
        Toggle(btnClanJoin, !withClan);
    } else if (GameData::IsGame(game, Game::CinderVale)) {
        // These buttons are looked up by object name under this page rather than through the
        // fields, so renaming the objects breaks the lookup silently. btnOk is switched on
        // regardless of the page, btnClans only on the common one.
        const bool common = GUIPager::ActivePageName() == COMMON_STAT_PAGE;
        for (const auto& [name, active] : {std::pair{"btnOk", true}, std::pair{"btnClans", common}})
            if (engine::Transform* button = TransformExtensions::FindInHierarchy(*transform(), name))
                button->gameObject()->SetActive(active);
    } else {
        Toggle(btnClans, true);
    }
    if (ProfileInfo::Level() < GameDataOptions::accountManagementMinLevel)
        Toggle(btnClans, false);
    UpdateL10NAgents();
}

// Gives the clans button's labels the key that fits the player: "lblClan" with a clan,
// "lblClanJoin" without. The configured agents are used if there are some; otherwise a child named
// "lblClans" is tried.
void Statistics::UpdateL10NAgents() {
    if (!btnClans)
        return;
    std::vector<LabelLocalizationAgent*> agents;
    for (const engine::Ref<LabelLocalizationAgent>& agent : btnClansAgents)
        if (agent)
            agents.push_back(agent.get());
    // The configured list is tested here, not the agents collected from it, so a list holding only
    // empty references does not reach the child lookup.
    if (btnClansAgents.empty())
        if (engine::Transform* label = btnClans->transform()->Find("lblClans"))
            if (auto* agent = label->gameObject()->GetComponent<LabelLocalizationAgent>())
                agents.push_back(agent);
    const char* key = ProfileInfo::Clan() ? "lblClan" : "lblClanJoin";
    for (LabelLocalizationAgent* agent : agents) {
        // The key has to be set before LocalizeLabel for the new text to be the one applied.
        agent->key = key;
        agent->LocalizeLabel();
    }
}

// Relabelling happens in all titles, but the swap between the clans and join buttons belongs to
// BeastQuarrels alone.
void Statistics::OnClanChanged(EventInfo_SimpleEvent&) {
    if (GameData::IsGame(game, Game::BeastQuarrels)) {
        const bool withClan = ProfileInfo::Clan() != nullptr;
        Toggle(btnClans, withClan);
        Toggle(btnClanJoin, !withClan);
    }
    UpdateL10NAgents();
}

void Statistics::OnGameCenterDisabled(EventInfo_SimpleEvent&) {
    Toggle(gameCenterButtonsWraper, false);
    if (GameData::IsGame(game, Game::CinderVale) && btnStatistics) {
        engine::Transform* statistics = btnStatistics->transform();
        engine::Vector3 at = statistics->localPosition();
        // Only the height changes; x and z are kept. The clans button takes the same x and z with
        // y at -36, which puts it 110 units below when both buttons share a parent, since these
        // are local positions.
        at.y = 74;
        statistics->SetLocalPosition(at);
        if (btnClans)
            btnClans->transform()->SetLocalPosition({at.x, -36, at.z});
    }
}

// Without an Achievements instance the click does nothing; OnRatingClick follows the same rule.
void Statistics::OnAchievementsClick(engine::GameObject* pressed) {
    if (Achievements* achievements = Achievements::Instance())
        achievements->ShowMyAchievments(pressed);
}

void Statistics::OnRatingClick(engine::GameObject* pressed) {
    if (Achievements* achievements = Achievements::Instance())
        achievements->ShowMyLeaderboard(pressed);
}

void Statistics::CloseStatistics(engine::GameObject*) {
    GUIPager::Back();
}

// Leaves this page before calling the hook, so the pager has already gone back when the web page
// is opened.
void Statistics::OpenClansWebPageFromStatistics(engine::GameObject*) {
    GUIPager::Back();
    openClansWebPage();
}

std::string Statistics::NickText() const {
    const engine::ui::TextInput* input = nickInput.get();
    return input ? input->text() : std::string();
}

// Prepares the form before showing it. Filling the input can call OnNickChanged, which sets
// btnSubmit and lblOk itself, so both are set again afterwards; filling the input last would let
// the handler override them.
void Statistics::ShowEnterName() {
    if (engine::ui::TextInput* input = nickInput.get())
        input->SetText(ProfileInfo::PlayerName());
    Toggle(btnSubmit, false);
    const std::optional<ProfileInfo::Price>& price = GameDataOptions::changeNickPrice;
    // The price and lblOk alternate: with a price set the renderer is shown and lblOk hidden,
    // without one the reverse. SetPrice is called only when there is a price.
    if (PriceRenderer* shown = nickChangePrice.get()) {
        shown->gameObject()->SetActive(price.has_value());
        if (price)
            shown->SetPrice(price);
    }
    Toggle(lblOk, !price.has_value());
    Toggle(wrapperEnterName, true);
}

void Statistics::HideEnterName() {
    Toggle(wrapperEnterName, false);
}

// Text over the limit is replaced by its cut form and the handler returns, leaving the rest to the
// nested call. That call finds nothing more to cut, so the recursion ends after one step.
void Statistics::OnNickChanged(engine::ui::TextInput* input) {
    if (!input)
        return;
    const std::string cut = core::FirstCharacters(input->text(), Settings::MAX_NAME_LENGTH);
    // FirstCharacters yields the beginning of the text, so comparing sizes is enough to tell
    // whether something was cut.
    if (cut.size() != input->text().size()) {
        // Setting the cut text calls back here with it.
        input->SetText(cut);
        return;
    }
    // Submit is offered only while the text differs from the current name, matching the check in
    // SubmitEnterName.
    Toggle(btnSubmit, input->text() != ProfileInfo::PlayerName());
    // Before a name has been entered lblOk is shown and the nickChangeObjects are hidden;
    // afterwards it is the other way round.
    const bool entered = ProfileInfo::nickEntered;
    Toggle(lblOk, !entered);
    for (const engine::Ref<engine::GameObject>& object : nickChangeObjects)
        Toggle(object, entered);
}

// An unchanged name returns early and leaves the form open. Otherwise the label update and the
// closing of the form wait for the callback, which shows the name the profile then holds, not the
// text that was typed.
void Statistics::SubmitEnterName() {
    const std::string name = NickText();
    if (name == ProfileInfo::PlayerName())
        return;
    engine::Ref<Statistics> self(this);
    Settings::SetNickNameFrom(
        "Statistics", name,
        [self] {
            if (Statistics* page = self.get()) {
                SetText(page->lblNickname, ProfileInfo::PlayerName());
                page->HideEnterName();
            }
        },
        true);
}

// Handlers are attached only to objects present at this moment, so a button assigned to the page
// later gets none.
void Statistics::Create() {
    HangarPage::Create();
    instance.Take(this);
    Dispatcher::Subscribe<EventId::ClanChanged, &Statistics::OnClanChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::GameCenterDisabled, &Statistics::OnGameCenterDisabled>(this,
                                                                                          EVENT_PRIORITY);
    // Only the copy with the profile card listens to the nickname input.
    if (isOnAdditionalInfo)
        if (engine::ui::TextInput* input = nickInput.get())
            input->textChanged().Add(engine::MakeDelegate(this, &Statistics::OnNickChanged));
    if (engine::ui::Button* button = ClickOf(btnStatistics))
        button->clicked() += engine::MakeDelegate(this, &Statistics::ShowCommonStat);
    if (engine::ui::Button* button = ClickOf(btnAchievements))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnAchievementsClick);
    if (engine::ui::Button* button = ClickOf(btnRating))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnRatingClick);
    if (engine::ui::Button* button = ClickOf(btnOk))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnOkClick);
    if (engine::ui::Button* button = ClickOf(btnClans))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnClansClick);
    if (engine::ui::Button* button = ClickOf(btnClanJoin))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnClanJoinClick);
    if (engine::ui::Button* button = ClickOf(btnSubmit))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnSubmitClick);
    if (engine::ui::Button* button = ClickOf(btnEnterName))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnShowEnterNameClick);
    if (engine::ui::Button* button = ClickOf(btnCancelName))
        button->clicked() += engine::MakeDelegate(this, &Statistics::OnCancelNameClick);
}

// Each removal builds a delegate from the same object and method that Create used, so a handler
// added there needs its counterpart here. The instance slot and the base class come last, after
// the handlers are detached.
void Statistics::Destroy() {
    Dispatcher::Unsubscribe<EventId::ClanChanged, &Statistics::OnClanChanged>(this);
    Dispatcher::Unsubscribe<EventId::GameCenterDisabled, &Statistics::OnGameCenterDisabled>(this);
    if (engine::ui::TextInput* input = nickInput.get())
        input->textChanged().Remove(engine::MakeDelegate(this, &Statistics::OnNickChanged));
    if (engine::ui::Button* button = ClickOf(btnStatistics))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::ShowCommonStat);
    if (engine::ui::Button* button = ClickOf(btnAchievements))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnAchievementsClick);
    if (engine::ui::Button* button = ClickOf(btnRating))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnRatingClick);
    if (engine::ui::Button* button = ClickOf(btnOk))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnOkClick);
    if (engine::ui::Button* button = ClickOf(btnClans))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnClansClick);
    if (engine::ui::Button* button = ClickOf(btnClanJoin))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnClanJoinClick);
    if (engine::ui::Button* button = ClickOf(btnSubmit))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnSubmitClick);
    if (engine::ui::Button* button = ClickOf(btnEnterName))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnShowEnterNameClick);
    if (engine::ui::Button* button = ClickOf(btnCancelName))
        button->clicked() -= engine::MakeDelegate(this, &Statistics::OnCancelNameClick);
    instance.Release(this);
    HangarPage::Destroy();
}

// Hands each reference and the isOnAdditionalInfo flag to the visitor under a fixed name, after
// the base class's own fields. `game` is not among them, so it keeps its default until code
// assigns it.
void Statistics::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("battlesCount", battlesCount);
    f("givenDamage", givenDamage);
    f("shoots", shoots);
    f("hits", hits);
    f("accuracy", accuracy);
    f("frags", frags);
    f("mileage", mileage);
    f("deaths", deaths);
    f("btnAchievements", btnAchievements);
    f("btnRating", btnRating);
    f("btnOk", btnOk);
    f("btnClans", btnClans);
    f("gameCenterButtonsWraper", gameCenterButtonsWraper);
    f("btnClansAgents", btnClansAgents);
    f("btnStatistics", btnStatistics);
    f("isOnAdditionalInfo", isOnAdditionalInfo);
    f("lblNickname", lblNickname);
    f("lblLevel", lblLevel);
    f("lblCrew", lblCrew);
    f("lblTank", lblTank);
    f("lblCountry", lblCountry);
    f("lblRegion", lblRegion);
    f("btnClan", btnClan);
    f("lblClanName", lblClanName);
    f("sprClanIcon", sprClanIcon);
    f("btnClanJoin", btnClanJoin);
    f("wrapperEnterName", wrapperEnterName);
    f("btnSubmit", btnSubmit);
    f("btnEnterName", btnEnterName);
    f("btnCancelName", btnCancelName);
    f("nickInput", nickInput);
    f("nickChangePrice", nickChangePrice);
    f("lblOk", lblOk);
    f("nickChangeObjects", nickChangeObjects);
}
