/*
 * Fetches another player's card from the server and shows it in the hangar window. Show sends the
 * request, OnPlayerInfo checks the answer, and Fill opens the page and writes the widgets, leaving
 * the player and the clan in player_ and clan_. The friend and clan buttons act on those two
 * members later, so they concern whichever player was filled in last. Answers can arrive after the
 * window is gone, which is why the callbacks hold a Ref and look the window up again. Handlers
 * bound in Create are unbound in Destroy.
 */
#include "game/achievements/PlayerInfo.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/app/Clipboard.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/achievements/Statistics.h"
#include "game/chat/ClansManager.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/social/Avatar.h"
#include "game/social/FriendsManager.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(PlayerInfo, "PlayerInfo");

namespace {

// The slot behind Instance(): Awake takes it and OnDestroy releases it.
constexpr core::InstanceSlot<PlayerInfo> instance{};

// A label the scene doesn't provide is skipped, so Fill can write all its texts without checking
// each widget.
void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* target = label.get())
        target->SetText(text);
}

// A statistic's value as text, "0" when the card lacks it.
std::string StatText(const core::JsonNode& stats, const char* key) {
    const auto value = stats.find(key);
    if (value == stats.end())
        return "0";
    // A string is taken as it is, because dump() would put it in quotes; a number such as 12 is
    // written out as 12.
    return value->is_string() ? value->get<std::string>() : value->dump();
}

// The card's member, or the answer's beside it where an older server put it there.
const core::JsonNode* Member(const core::JsonNode& card, const core::JsonNode& answer, const char* key) {
    // The card wins whenever it has the key, even if the value there is null. The returned pointer
    // leads into the card or the answer and is valid only as long as they are.
    if (const auto found = card.find(key); found != card.end())
        return &*found;
    if (const auto found = answer.find(key); found != answer.end())
        return &*found;
    return nullptr;
}

// The catalogue entries' names whose ids, written out, equal the list's elements, in the list's order; a
// `key` that holds no list is a broken card, told as a warning.
template <class Info>
std::string NamesOf(const core::JsonNode* list, const char* key, const std::vector<const Info*>& catalogue,
                    std::string Info::*name, const std::string& noData) {
    // A missing or null list is an ordinary card without data and passes silently to the check
    // below. Only a value of another kind, such as 5 or an object, is worth the warning.
    if (list != nullptr && !list->is_null() && !list->is_array()) {
        engine::Debug::LogWarning(
            core::Format("Vehicle list parsing failed. Exception: {0}{1}",
                         std::string("\"") + key + "\" is not a list but " + list->type_name(), ""));
        return noData;
    }
    if (list == nullptr || !list->is_array() || list->empty())
        return noData;
    std::string names;
    bool first = true;
    for (const core::JsonNode& element : *list) {
        // Ids may come as numbers or as strings, so both are brought to text before comparing: 3
        // and "3" match the same entry.
        const std::string text = element.is_string() ? element.get<std::string>() : element.dump();
        // The list is the outer loop, so its order decides the order of the names, not the
        // catalogue's. With ships 1 Skiff and 3 Frigate, [3, 1] gives "Frigate,Skiff".
        for (const Info* info : catalogue)
            if (info != nullptr && std::to_string(info->Id()) == text) {
                // The comma depends on whether a name was already written, not on the position in
                // the list, so an unknown id at the front leaves no leading comma.
                names += (first ? "" : ",") + info->*name;
                first = false;
            }
    }
    return names;
}

// Adds or removes one click handler through the same code, so that both build the delegate from
// the same page and method and the removal finds what was added. The Button is looked up on the
// object that carries the ActivatedUpDownButton; without either of them nothing is bound.
template <class Page>
void Bind(const engine::Ref<ActivatedUpDownButton>& button, Page* page,
          void (Page::*handler)(engine::GameObject*), bool add) {
    if (ActivatedUpDownButton* target = button.get())
        if (auto* click = target->GetComponent<engine::ui::Button>())
            add ? click->clicked().Add(engine::MakeDelegate(page, handler))
                : click->clicked().Remove(engine::MakeDelegate(page, handler));
}

}  // namespace

PlayerInfo* PlayerInfo::Instance() {
    return instance.get();
}

// The slot is taken before the base class runs, so Instance() already finds this window during
// HangarPage::Awake.
void PlayerInfo::Awake() {
    instance.Take(this);
    HangarPage::Awake();
}

void PlayerInfo::OnDestroy() {
    instance.Release(this);
    HangarPage::OnDestroy();
}

// Binds the four buttons after the base page is set up. A handler added here needs its counterpart
// in Destroy, with the same object and method. The references must already be filled in by then,
// since a button set later gets no handler.
void PlayerInfo::Create() {
    HangarPage::Create();
    if (btnClose)
        if (auto* button = btnClose->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &PlayerInfo::Close));
    if (clanInfoBtn)
        if (auto* button = clanInfoBtn->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &PlayerInfo::ShowClanInfo));
    Bind(btnFriend, this, &PlayerInfo::Friend, true);
    Bind(btnUnfriend, this, &PlayerInfo::Unfriend, true);
}

// Undoes Create in full before the base page is destroyed; a delegate left behind would keep
// pointing at this window.
void PlayerInfo::Destroy() {
    if (btnClose)
        if (auto* button = btnClose->GetComponent<engine::ui::Button>())
            button->clicked().Remove(engine::MakeDelegate(this, &PlayerInfo::Close));
    if (clanInfoBtn)
        if (auto* button = clanInfoBtn->GetComponent<engine::ui::Button>())
            button->clicked().Remove(engine::MakeDelegate(this, &PlayerInfo::ShowClanInfo));
    Bind(btnFriend, this, &PlayerInfo::Friend, false);
    Bind(btnUnfriend, this, &PlayerInfo::Unfriend, false);
    HangarPage::Destroy();
}

// The visitor reaches a widget reference only through its line here, so a new member of that kind
// needs one too. The base page's fields are visited first.
void PlayerInfo::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("nicknameValueLabel", nicknameValueLabel);
    f("levelValueLabel", levelValueLabel);
    f("statusValueLabel", statusValueLabel);
    f("countryValueLabel", countryValueLabel);
    f("regionValueLabel", regionValueLabel);
    f("tanksValueLabel", tanksValueLabel);
    f("battlesCountValueLabel", battlesCountValueLabel);
    f("maxKillsInARowValueLabel", maxKillsInARowValueLabel);
    f("shootsValueLabel", shootsValueLabel);
    f("hitsValueLabel", hitsValueLabel);
    f("accuracyValueLabel", accuracyValueLabel);
    f("fragsValueLabel", fragsValueLabel);
    f("mileageValueLabel", mileageValueLabel);
    f("deathsValueLabel", deathsValueLabel);
    f("clanName", clanName);
    f("clanIco", clanIco);
    f("avatar", avatar);
    f("btnFriend", btnFriend);
    f("btnUnfriend", btnUnfriend);
    f("clanInfoBtn", clanInfoBtn);
    f("crewValueLabel", crewValueLabel);
    f("sprStatus", sprStatus);
    f("btnClose", btnClose);
}

// Either pointer may stay null when the container has no such service. Friends() and OnPlayerInfo
// then fall back to the process-wide instance.
void PlayerInfo::Inject(engine::di::Container& container) {
    friendsManager = container.TryResolve<FriendsManager>();
    scoresController = container.TryResolve<IScoresController>();
}

// The fallback is looked up at each call and not stored, so a manager created later is still
// found. The result can be null, and the callers check for that.
FriendsManager* PlayerInfo::Friends() const {
    return friendsManager != nullptr ? friendsManager : FriendsManager::Instance();
}

// Nothing is opened yet: the page appears once a usable answer is there, and a failed request
// shows only a message box.
void PlayerInfo::Show(int32_t playerId, const std::string& playerName) {
    // Must be set before any list is built, as Fill and the Build methods return this text for
    // missing data; until the first Show it is empty.
    noDataCaption_ = Localizer::GetText("NoData");
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/info");
    request->Form().AddField("playerId", std::to_string(playerId));
    // The window may be destroyed while the request is under way. The callback therefore keeps
    // this Ref instead of a bare pointer and drops the answer when the Ref yields null.
    const engine::Ref<PlayerInfo> self(this);
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self, playerId, playerName](Http::Response& response) {
            if (PlayerInfo* window = self.get())
                window->OnPlayerInfo(playerId, playerName, response);
        },
        [](Http::Response&) {
            MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("PlayerInfoLoadingError"));
        });
}

// Accepts only an answer that is an object with an object under "player"; anything else ends in
// the same message as a failed request, and the window's contents stay as they were.
void PlayerInfo::OnPlayerInfo(int32_t playerId, const std::string& playerName, Http::Response& response) {
    const core::JsonNode* data = response.Data();
    const auto card =
        data != nullptr && data->is_object() ? data->find("player") : core::JsonNode::const_iterator{};
    // The order of the tests matters: without an object in data, card is a default iterator that
    // must not be compared with data->end().
    if (data == nullptr || !data->is_object() || card == data->end() || !card->is_object()) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("PlayerInfoLoadingError"));
        return;
    }
    Fill(*data, *card, playerId, playerName);
    IScoresController* scores = scoresController;
    if (scores == nullptr)
        scores = ScoresController::Instance();
    // Comes after Fill, because Fill is what puts the fresh player, with the caller's id and name,
    // into player_.
    if (scores != nullptr)
        scores->UpdatePlayer(player_);
}

void PlayerInfo::Fill(const core::JsonNode& answer, const core::JsonNode& card, int32_t playerId,
                      const std::string& playerName) {
    GUIPager::SetActivePage(PAGE_NAME, true, -1);
    // The card is encoded twice: first into JSON text, then that text into a JSON string. A card
    // {"level":3} is copied as "{\"level\":3}", and a reader has to parse it twice to get the
    // object back.
    engine::Clipboard::SetText(CollectionExtensions::ToJsonString(core::JsonNode(core::WriteJson(card))));
    // Works on its own copy of the card, so prefs doesn't depend on how long the response lives.
    const JsonPrefs prefs(std::make_shared<const core::JsonNode>(card));
    player_ = HV::Models::Player::Create(prefs);
    // The id and name are set after Create, which replaces the whole player and would otherwise
    // bring back the card's values.
    player_.SetId(playerId);
    player_.SetNickName(playerName);

    // The server's card gives the level itself where it keeps the experience to itself.
    std::string level;
    // Cleared first, so a card without experience doesn't leave the previous player's value in
    // Experience().
    experience_ = -1;
    const core::JsonNode* experience = Member(card, answer, EXPERIENCE_KEY);
    const auto cardLevel = card.find("level");
    if (experience != nullptr && experience->is_number_integer()) {
        // Clamped in 64 bits before narrowing: -7 becomes -1, the mark for "none", and 3000000000
        // becomes 2147483647 instead of wrapping round.
        experience_ = static_cast<int32_t>(std::clamp<int64_t>(experience->get<int64_t>(), -1, INT32_MAX));
        // The level is held between 1 and 50. An integer experience decides alone, so when it is
        // negative the level stays empty and the card's own level isn't consulted.
        if (experience_ >= 0)
            level = std::to_string(std::clamp(ProfileInfo::LevelForExperience(experience_), 1, 50));
    } else if (cardLevel != card.end() && cardLevel->is_number_integer()) {
        level = std::to_string(std::clamp<int64_t>(cardLevel->get<int64_t>(), 1, 50));
    }
    // An unknown level blanks the label instead of leaving the last player's level in it.
    SetText(levelValueLabel, level.empty() ? std::string() : level + " " + Localizer::GetText("Level"));
    // A name from the server is shown as plain text, as the leaderboard's rows show it.
    SetText(nicknameValueLabel, ScoresItem::PlainName(player_.NickName()));

    // Kept beyond this call because ShowClanInfo needs it when the clan button is pressed later.
    clan_ = player_.Clan();
    const std::optional<HV::Models::Clan>& clan = clan_;
    if (clanInfoBtn)
        clanInfoBtn->SetActive(clan.has_value());
    if (clan) {
        SetText(clanName, "[" + clan->name + "]");
        if (engine::ui::Sprite* icon = clanIco.get())
            icon->SetSprite(clan->image);
    }
    const bool online = player_.IsOnline();
    SetText(statusValueLabel, Localizer::GetText(online ? "OnlineStatus" : "OfflineStatus"));
    if (engine::ui::Sprite* mark = sprStatus.get())
        mark->SetSprite(online ? "online" : "offline");
    const std::string country = Statistics::CardText(card, COUNTRY_KEY);
    const std::string region = Statistics::CardText(card, REGION_KEY);
    SetText(countryValueLabel, country);
    SetText(regionValueLabel, region);
    const std::string vehicles = BuildVehiclesList(prefs);
    SetText(tanksValueLabel, vehicles);
    if (crewValueLabel) {
        const core::JsonNode* crew = Member(card, answer, "currentCrew");
        // A crew id that is missing or not an integer becomes 0, and 0 means that there is no crew
        // to look up.
        const int64_t crewId = crew != nullptr && crew->is_number_integer() ? crew->get<int64_t>() : 0;
        if (crewId != 0 && GameData::crewInfos.live()) {
            const auto& crews = *GameData::crewInfos.live();
            // The range is checked before the cast, which could otherwise turn a large id into
            // another crew's: 4294967297 would become 1.
            const auto found = crewId >= INT32_MIN && crewId <= INT32_MAX
                                   ? crews.find(static_cast<int>(crewId))
                                   : crews.end();
            SetText(crewValueLabel, found != crews.end() ? found->second.crewName : noDataCaption_);
        }
    }
    // Needs player_ to have its final id, as the manager is asked about that id.
    ShowFriendButtons();
    if (Avatar* picture = avatar.get()) {
        picture->Init(player_);
        picture->DownloadAvatar();
    }

    const core::JsonNode* stats = Member(card, answer, BATTLE_STATS_KEY);
    const bool hasStats = stats != nullptr && stats->is_object();
    // The keys have to match the card letter by letter, "overralAccuracy" included, since a key
    // that isn't found shows as "0". The labels are held by pointer, so the table refers to the
    // window's own members.
    const std::pair<const engine::Ref<engine::ui::Label>*, const char*> labels[] = {
        {&battlesCountValueLabel, "battlesCount"}, {&maxKillsInARowValueLabel, "maxKillsInARow"},
        {&shootsValueLabel, "totalShoots"},        {&hitsValueLabel, "totalHits"},
        {&accuracyValueLabel, "overralAccuracy"},  {&fragsValueLabel, "totalFrags"},
        {&mileageValueLabel, "totalMileage"},      {&deathsValueLabel, "totalDeaths"}};
    // Two kinds of absence look different: without a statistics object all eight labels show the
    // "NoData" text, while a single missing value within it shows "0".
    for (const auto& [label, key] : labels)
        SetText(*label, hasStats ? StatText(*stats, key) : noDataCaption_);

    const FriendsManager* friends = Friends();
    engine::Debug::Log(core::Format(
        "[PlayerInfo] The window shows player {0} '{1}': level {2}, {3}, {4}, {5}; ships {6}; {7}; add {8}, "
        "remove {9}",
        playerId, ScoresItem::PlainName(player_.NickName()), level.empty() ? std::string("-") : level,
        online ? "online" : "offline", country, region, vehicles,
        hasStats ? "battle statistics" : "no battle statistics",
        friends != nullptr && friends->CanShowAddToFriendsButton(playerId) ? "shown" : "hidden",
        friends != nullptr && friends->CanShowRemoveFromFriendsButton(playerId) ? "shown" : "hidden"));
}

// The two buttons are asked about separately, so both can be off at once, as for the player's own
// card. Without a manager both are off.
void PlayerInfo::ShowFriendButtons() {
    const FriendsManager* friends = Friends();
    if (ActivatedUpDownButton* add = btnFriend.get())
        add->SetActivated(friends != nullptr && friends->CanShowAddToFriendsButton(player_.Id()));
    if (ActivatedUpDownButton* remove = btnUnfriend.get())
        remove->SetActivated(friends != nullptr && friends->CanShowRemoveFromFriendsButton(player_.Id()));
}

void PlayerInfo::Friend(engine::GameObject*) {
    ChangeFriendship(true);
}

void PlayerInfo::Unfriend(engine::GameObject*) {
    ChangeFriendship(false);
}

void PlayerInfo::ChangeFriendship(bool add) {
    // Switched off before the request goes out, so a second press can't send it again while the
    // first is unanswered.
    if (ActivatedUpDownButton* pressed = (add ? btnFriend : btnUnfriend).get())
        pressed->SetActivated(false);
    FriendsManager* friends = Friends();
    if (friends == nullptr)
        return;
    const engine::Ref<PlayerInfo> self(this);
    // Touches only the button that wasn't pressed: after adding, the remove button follows the
    // manager's new state, and the other way round. The window is looked up again, since it may
    // have been destroyed in the meantime.
    auto answered = [self, add] {
        PlayerInfo* window = self.get();
        const FriendsManager* manager = window != nullptr ? window->Friends() : nullptr;
        ActivatedUpDownButton* other =
            window != nullptr ? (add ? window->btnUnfriend : window->btnFriend).get() : nullptr;
        if (manager == nullptr || other == nullptr)
            return;
        // Read when the answer arrives, not when the button was pressed, so the button suits the
        // player now shown even if another card was opened meanwhile.
        const int32_t id = window->player_.Id();
        other->SetActivated(add ? manager->CanShowRemoveFromFriendsButton(id)
                                : manager->CanShowAddToFriendsButton(id));
    };
    if (add)
        friends->AddToFriends(player_, std::move(answered));
    else
        friends->RemoveFromFriends(player_.Id(), std::move(answered));
}

// Compares the card's "tanks" with the ship catalogue as it is at the time of the call. The text
// for no data comes from the last Show.
std::string PlayerInfo::BuildVehiclesList(const JsonPrefs& playerInfo) const {
    return NamesOf(playerInfo.Value(VEHICLES_KEY), VEHICLES_KEY, GameData::vehiclesSortedByPosition.live(),
                   &VehicleInfo::vehicleName, noDataCaption_);
}

// Works as BuildVehiclesList does, with the card's "crews" and the crew catalogue.
std::string PlayerInfo::BuildCrewList(const JsonPrefs& playerInfo) const {
    return NamesOf(playerInfo.Value(CREWS_KEY), CREWS_KEY, GameData::crewSortedByPosition.live(),
                   &CrewInfo::crewName, noDataCaption_);
}

// Goes back one step in the pager, so the page this window was opened from returns.
void PlayerInfo::Close(engine::GameObject*) {
    GUIPager::Back();
}

// Does nothing when the shown player has no clan or no card has been filled in yet.
void PlayerInfo::ShowClanInfo(engine::GameObject*) {
    if (ClansManager* clans = ClansManager::Instance(); clans != nullptr && clan_)
        clans->OpenParticularClanWebPage(*clan_);
}
