/*
 * Drives two pages of the weekly tournament: a queued pop-up that steps through the awards won,
 * and a prize table for one area. After the hangar starts, won awards move from the profile into a
 * queue; the WeeklyAwardsChanged event then opens the pop-up, shows the next award or returns to
 * the main menu, and the take button sends that same event. The prize table is filled by a direct
 * call, from a map parsed once and kept outside the page. Both pages record their frame in Awake,
 * before a resize can change it.
 */
#include "game/scores/WeeklyAwards.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/Clan.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/FrameResize.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(WeeklyAwards, "WeeklyAwards");
ENGINE_REGISTER_COMPONENT(WeeklyAwardsInfo, "WeeklyAwardsInfo");

namespace {

using HV::Models::WeeklyAward;
using HV::Models::WeeklyAwardsArea;

constexpr auto infoState = engine::LiveField{&WeeklyAwardsInfo::State::weeklyAwards};

void SetShown(engine::Component* component, bool shown) {
    if (component)
        component->gameObject()->SetActive(shown);
}

std::string FirstCapital(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// "Weekly tournament: World" for an area's name as its key ends ("World", "Country", ...).
std::string AreaTitle(const std::string& areaName) {
    return Localizer::GetText("lblWeeklyAwardArea", Localizer::GetText("WeeklyAwardArea" + areaName));
}

// World and Clans show no place name, so their frames can give up the header row. NamedArea below
// covers the other two areas; a new area has to be added to one of the two.
bool HeaderlessArea(WeeklyAwardsArea area) {
    return area == WeeklyAwardsArea::World || area == WeeklyAwardsArea::Clans;
}

bool NamedArea(WeeklyAwardsArea area) {
    return area == WeeklyAwardsArea::Country || area == WeeklyAwardsArea::Region;
}

// The region label shows the area's name, or without one it goes on a line of the title.
void ShowAreaName(engine::ui::Label* title, engine::ui::Label* region, WeeklyAwardsArea area,
                  const std::string& heading, const std::string& name) {
    // With a region label bound, World and Clans clear it, so a name from an earlier Country award
    // does not stay. Without one, Country with the name "DE" gives the heading, a line break and
    // "DE".
    std::string text = heading;
    if (region)
        region->SetText(NamedArea(area) ? name : std::string());
    else if (NamedArea(area))
        text += "\n" + name;
    if (title)
        title->SetText(text);
}

// Posting needs a social network service, which this client does not have yet.
void Share(WeeklyAwardsArea area) {
    const std::string key = "textTournament" + FirstCapital(HV::Models::WeeklyAwardsAreaKey(area)) + "Post";
    engine::Debug::LogWarning("[WeeklyAwards] no social network to post '" + Localizer::GetText(key) + "'");
}

}  // namespace

void WeeklyAwards::Awake() {
    instance.Take(this);
    // At creation rather than the first frame: the queue may open the page before that frame.
    if (const engine::ui::Layout* layout = layoutToBeResized.get())
        RememberFrame(*layout, defaultLayoutMinBounds, defaultLayoutMaxBounds, defaultWindowLocalposition);
    // Subscribed from Awake to OnDestroy rather than while enabled: the page is inactive when
    // these events have to open it.
    Dispatcher::Subscribe<EventId::AfterHangarInit, &WeeklyAwards::EnqueueWeeklyAwards>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::WeeklyAwardsChanged, &WeeklyAwards::WeeklyAwardsChanged>(this,
                                                                                            EVENT_PRIORITY);
}

void WeeklyAwards::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &WeeklyAwards::EnqueueWeeklyAwards>(this);
    Dispatcher::Unsubscribe<EventId::WeeklyAwardsChanged, &WeeklyAwards::WeeklyAwardsChanged>(this);
    instance.Release(this);
}

void WeeklyAwards::OnEnable() {
    // Taking the handlers off first keeps one of each attached however often this runs; with
    // OnTake attached twice, one press would pass over an award.
    OnDisable();
    if (engine::ui::Button* button = btnTake.get())
        button->clicked() += engine::MakeDelegate(this, &WeeklyAwards::OnTake);
    if (engine::ui::Button* button = btnShare.get())
        button->clicked() += engine::MakeDelegate(this, &WeeklyAwards::OnShare);
}

void WeeklyAwards::OnDisable() {
    if (engine::ui::Button* button = btnTake.get())
        button->clicked() -= engine::MakeDelegate(this, &WeeklyAwards::OnTake);
    if (engine::ui::Button* button = btnShare.get())
        button->clicked() -= engine::MakeDelegate(this, &WeeklyAwards::OnShare);
}

void WeeklyAwards::EnqueueWeeklyAwards(EventInfo_SimpleEvent&) {
    // Taken out of the profile copy, so each award shows once per load of the whole profile.
    core::JsonNode won = ProfileInfo::weeklyAwardsDict.live();
    ProfileInfo::weeklyAwardsDict.live() = core::JsonNode::object();
    // The returned map is a temporary that lives until the loop ends, so its awards can be moved
    // out. They join the back of the queue in area order, behind any still waiting.
    for (auto& [area, awards] : HV::Models::AwardsFromJSON(&won))
        for (WeeklyAward& award : awards)
            weeklyAwards.push_back(std::move(award));
    Dispatcher::Send<EventId::WeeklyAwardsChanged>();
}

// Closed with awards waiting: the pager is asked for the page, and the first award stays in the
// queue because BeforeActivation takes it. Open with awards waiting: the next one replaces the one
// shown. Open with none left: back to the main menu. With two awards the page opens on the first,
// one press shows the second, and the next press closes it.
void WeeklyAwards::WeeklyAwardsChanged(EventInfo_SimpleEvent&) {
    const bool open = GUIPager::ActivePageName() == PAGE_NAME;
    if (!weeklyAwards.empty()) {
        if (!open)
            GUIPager::EnqueuePage(PAGE_NAME, true, -1);
        else
            ShowNext();
    } else if (open) {
        GUIPager::ToMainMenu();
    }
}

void WeeklyAwards::BeforeActivation() {
    ShowNext();
}

void WeeklyAwards::ShowNext() {
    if (weeklyAwards.empty())
        return;
    WeeklyAward award = std::move(weeklyAwards.front());
    weeklyAwards.pop_front();
    ShowWeeklyAwardPage(award);
}

void WeeklyAwards::ShowWeeklyAwardPage(const WeeklyAward& award) {
    try {
        // Set before anything below can throw, so Shown() and the share button refer to this award
        // even when it has no prize.
        awardArea = award.Area;
        shown = award;
        if (engine::ui::Layout* layout = layoutToBeResized.get()) {
            // The height taken off the frame: nothing for a named area, which also puts back a
            // frame shrunk by the award before. With 85, a top at 170 comes down to 85 and the
            // window moves down by half of it, from 20 to -22.5.
            const float row = !HeaderlessArea(award.Area)          ? 0.0F
                              : GameData::IsGame(Game::CinderVale) ? 66.0F
                                                                   : WeeklyAwardsInfo::HEADER_ROW_HEIGHT;
            ResizeFrame(*layout, defaultLayoutMinBounds, defaultLayoutMaxBounds, defaultWindowLocalposition,
                        row);
        }
        ShowAreaName(awardLabel.get(), regionLabel.get(), award.Area,
                     AreaTitle(std::string(engine::EnumName(award.Area))), award.AreaName);
        // An award read with leagues on may lack a price for the player's league. The exception
        // ends in the catch below as an error line, so it does not reach the dispatcher or the
        // pager.
        if (!award.Award)
            throw std::runtime_error("the award of place " + std::to_string(award.Place) +
                                     " has no prize for the player's league");
        awardForPlace.Show(std::to_string(award.Place), *award.Award);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[WeeklyAwards] ShowWeeklyAwardPage: ") + e.what());
    }
}

void WeeklyAwards::TakeWeeklyAwardsBtn() {
    Dispatcher::Send<EventId::WeeklyAwardsChanged>();
}

void WeeklyAwards::ShareWeeklyAwardsBtn() {
    if (awardArea)
        Share(*awardArea);
}

void WeeklyAwards::OnTake(engine::GameObject*) {
    TakeWeeklyAwardsBtn();
}

void WeeklyAwards::OnShare(engine::GameObject*) {
    ShareWeeklyAwardsBtn();
}

void WeeklyAwards::Fields(engine::FieldVisitor& f) {
    f("awardLabel", awardLabel);
    f("regionLabel", regionLabel);
    f("layoutToBeResized", layoutToBeResized);
    f("awardForPlace", awardForPlace);
    f("btnTake", btnTake);
    f("btnShare", btnShare);
}

// The optional tells "not read yet" from "read and empty". Missing options also give an empty map
// that is kept, so they must be loaded before the first call. The reference holds until the state
// is reset.
const HV::Models::WeeklyAwardsByArea& WeeklyAwardsInfo::WeeklyAwards() {
    std::optional<HV::Models::WeeklyAwardsByArea>& prizes = infoState.live();
    if (!prizes) {
        const std::optional<JsonPrefs>& options = GameData::tournamentAwardsJSONPrefs.live();
        prizes = HV::Models::AwardsFromJSON(options ? options->GetDataAsDictionary() : nullptr);
    }
    return *prizes;
}

void WeeklyAwardsInfo::ResetForTests() {
    infoState.live().reset();
}

std::optional<WeeklyAwardsArea> WeeklyAwardsInfo::WeeklyAwardAreaFromKey(const std::string& key) {
    for (WeeklyAwardsArea area : HV::Models::weeklyAwardsAreas) {
        const std::string name = HV::Models::WeeklyAwardsAreaKey(area);
        // The lengths are compared first because this form of std::equal reads as many characters
        // from name as key has. Only key is lowered, since name is lower-case already: "CLANS"
        // matches "clans".
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return area;
    }
    return std::nullopt;
}

bool WeeklyAwardsInfo::ShowWeeklyAwardsInfoPage(std::optional<int32_t> place, const std::string& areaKey,
                                                const std::string& areaName,
                                                std::optional<HV::Models::League> league) {
    const bool leagues = HV::Models::Leagues::Enabled();
    if (engine::ui::Sprite* cup = cupSprite.get())
        cup->SetColor(defaultColorOfCup);
    const std::optional<WeeklyAwardsArea> area = WeeklyAwardAreaFromKey(areaKey);
    const HV::Models::WeeklyAwardsByArea& prizes = WeeklyAwards();
    const auto list = area ? prizes.find(*area) : prizes.end();
    if (!area || list == prizes.end() || (leagues && !league))
        return false;
    // The prizes come first: a missing one leaves the page closed and untouched.
    std::vector<ProfileInfo::Price> shownPrizes;
    // Awards pair with rows by their position in the list, not by Place, and the shorter of the
    // two sets the count: five awards on four rows drop the fifth.
    for (std::size_t i = 0; i < awardsForPlaces.size() && i < list->second.size(); ++i) {
        const WeeklyAward& award = list->second[i];
        std::optional<ProfileInfo::Price> prize = award.Award;
        // Award holds the prize of the player's own league, so with leagues on it is set aside and
        // the price of the league asked for is taken.
        if (leagues) {
            prize.reset();
            if (award.LeagueAwardDict)
                if (const auto found = award.LeagueAwardDict->find(*league);
                    found != award.LeagueAwardDict->end())
                    prize = found->second;
        }
        // One row without a prize refuses the whole page rather than leaving a gap.
        if (!prize)
            return false;
        shownPrizes.push_back(*prize);
    }
    // Set after the last refusal, so a call that returns false leaves the share button on the area
    // shown before.
    weeklyAwardsAreaKey = area;
    // When ProfileInfo::Clan() yields a clan, a place is kept for the Clans area alone; elsewhere
    // it is dropped and its label hidden below.
    if (ProfileInfo::Clan() && *area != WeeklyAwardsArea::Clans)
        place.reset();
    if (engine::ui::Layout* layout = layoutToBeResized.get())
        ResizeFrame(*layout, defaultLayoutMinBounds, defaultLayoutMaxBounds, defaultWindowLocalposition,
                    HeaderlessArea(*area) ? HEADER_ROW_HEIGHT : 0.0F);
    ShowAreaName(selectedArea.get(), regionLabel.get(), *area, AreaTitle(FirstCapital(areaKey)), areaName);
    SetShown(lblLeague.get(), league.has_value());
    if (league && leagues)
        if (engine::ui::Label* label = lblLeague.get())
            label->SetText(Localizer::GetText("lbl" + std::string(engine::EnumName(*league)) + "League"));
    SetShown(playerPlace.get(), place.has_value());
    if (place)
        if (LabelLocalizationAgent* agent = playerPlace.get())
            agent->SetParameter(std::to_string(*place));
    // Runs over the bound rows, not the prizes, so rows filled by an earlier opening are hidden
    // again when this area has fewer prizes.
    for (std::size_t i = 0; i < awardsForPlaces.size(); ++i) {
        const HV::Models::AwardForPlace& row = awardsForPlaces[i];
        if (engine::GameObject* container = row.awardContainer.get())
            container->SetActive(i < shownPrizes.size());
        // The index starts at 0: rows 0 to 2 read "1" to "3", and row 3 stands for the places 4 to
        // 10 together.
        if (i < shownPrizes.size())
            row.Show(i == 3 ? std::string("4 - 10") : std::to_string(i + 1), shownPrizes[i]);
    }
    if (engine::ui::Label* timer = lblTimer.get())
        timer->SetText("");
    GUIPager::SetActivePage(PAGE_NAME, false, -1);
    return true;
}

void WeeklyAwardsInfo::OnOKButtonPress() {
    GUIPager::Back();
}

// Does nothing until a first opening of the page has succeeded.
void WeeklyAwardsInfo::OnShareButtonPress() {
    if (weeklyAwardsAreaKey)
        Share(*weeklyAwardsAreaKey);
}

void WeeklyAwardsInfo::Awake() {
    instance.Take(this);
    if (const engine::ui::Layout* layout = layoutToBeResized.get())
        RememberFrame(*layout, defaultLayoutMinBounds, defaultLayoutMaxBounds, defaultWindowLocalposition);
}

void WeeklyAwardsInfo::OnDestroy() {
    instance.Release(this);
}

void WeeklyAwardsInfo::OnEnable() {
    OnDisable();
    if (engine::ui::Button* button = btnOk.get())
        button->clicked() += engine::MakeDelegate(this, &WeeklyAwardsInfo::OnOk);
    if (engine::ui::Button* button = btnShare.get())
        button->clicked() += engine::MakeDelegate(this, &WeeklyAwardsInfo::OnShare);
}

void WeeklyAwardsInfo::OnDisable() {
    if (engine::ui::Button* button = btnOk.get())
        button->clicked() -= engine::MakeDelegate(this, &WeeklyAwardsInfo::OnOk);
    if (engine::ui::Button* button = btnShare.get())
        button->clicked() -= engine::MakeDelegate(this, &WeeklyAwardsInfo::OnShare);
}

void WeeklyAwardsInfo::OnOk(engine::GameObject*) {
    OnOKButtonPress();
}

void WeeklyAwardsInfo::OnShare(engine::GameObject*) {
    OnShareButtonPress();
}

void WeeklyAwardsInfo::Fields(engine::FieldVisitor& f) {
    f("lblTimer", lblTimer);
    f("lblLeague", lblLeague);
    f("selectedArea", selectedArea);
    f("regionLabel", regionLabel);
    f("playerPlace", playerPlace);
    f("layoutToBeResized", layoutToBeResized);
    f("cupSprite", cupSprite);
    f("awardsForPlaces", awardsForPlaces);
    f("defaultColorOfCup", defaultColorOfCup);
    f("btnOk", btnOk);
    f("btnShare", btnShare);
}
