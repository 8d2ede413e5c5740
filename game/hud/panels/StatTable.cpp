/*
 * Runs the battle's score table and the panels that come with it: waiting for respawn, quitting,
 * the countdown before leaving, and the battle's end. Callers use the static functions, which pass
 * the request to the one live table; a show activates the object, builds the rows if that has not
 * happened yet, sorts and writes the statistics, and turns on the panel for the requested state.
 * Row objects are created once and reused, with the own player's row kept apart from the buffers.
 * The after-death panel also sells a faster respawn and two bonuses for gold. A show request is
 * remembered outside the table object, so that cancelling an exit can bring back the after-death
 * table that arrived during the countdown.
 */
#include "game/hud/panels/StatTable.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/assets/Texture2D.h"
#include "engine/base/EnumNames.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/BattleAnalytics.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/battle/rules/GoldRush.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/Counter.h"
#include "game/hud/panels/StatTableRow.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialSettings.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(StatTable, "StatTable");

// What the static functions share apart from the table's own fields. It is reached through Live()
// and not through the instance, so the respawn event can be asked for without a table.
struct StatTable::State {
    engine::Event<> onStopRespawnCounter;
    struct Request {
        Statistics statistics;
        TableState state = TableState::None;
    };
    // The latest show request, with its own copy of the statistics map. Show() writes it, and
    // QuitCancel() replays it when the own vehicle is not available.
    std::optional<Request> scheduledShow;
};

namespace {

// Filled in Awake() and released in OnDestroy(). Outside that span Instance() has no table to
// give, which is why the static functions test it first.
constexpr core::InstanceSlot<StatTable> instance{};

StatTable::State& Live() {
    return engine::Live<StatTable::State>();
}

constexpr int EVENT_PRIORITY = 3;
// Far more rows than any room holds: the options' player count sizes the buffers.
constexpr int MAX_PLAYERS = 64;
// The rest of the button's object name picks the bonus: "btnBuyBonusAttack" leaves "Attack".
// Renaming the button objects in the scene therefore breaks the purchase.
constexpr std::string_view BONUS_BUTTON_PREFIX = "btnBuyBonus";

// Takes null quietly, because the scene may leave parts of the table unset.
void ShowObject(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void ShowNumber(engine::ui::Label* label, int32_t value) {
    if (label)
        label->SetText(std::to_string(value));
}

bool IsTeamBattle() {
    const BattleController* battle = BattleController::Instance();
    return battle && battle->IsTeamMode();
}

// Keeps a bad option value from sizing the buffers: a negative count becomes 0 and 100 becomes 64.
int MaxPlayers() {
    return std::clamp<int>(GameData::maxPlayers, 0, MAX_PLAYERS);
}

bool CanPayGold(int32_t price) {
    return ProfileInfo::CanBuy(ProfileInfo::Price::Gold(price));
}

using engine::ui::BindClick;

// Score and kills downwards, deaths upwards, team by team first with `byTeam`; ties keep their order.
std::vector<PlayerStat*> Ordered(const StatTable::Statistics& statistics, bool byTeam) {
    // The result holds bare pointers into the statistics, with null entries dropped. It must not
    // be used after the statistics' entries are gone.
    std::vector<PlayerStat*> ordered;
    for (const auto& [id, stat] : statistics)
        if (stat)
            ordered.push_back(stat.get());
    // With equal score the kills decide, then the deaths: of two players with 50 points and 3
    // kills, the one who died once stands above the one who died twice.
    std::stable_sort(ordered.begin(), ordered.end(), [byTeam](const PlayerStat* a, const PlayerStat* b) {
        if (byTeam && a->teamId != b->teamId)
            return a->teamId < b->teamId;
        if (a->score != b->score)
            return a->score > b->score;
        if (a->kills != b->kills)
            return a->kills > b->kills;
        return a->deaths < b->deaths;
    });
    return ordered;
}

}  // namespace

// A blocked bonus keeps its old price. OnBuyBonusClick() relies on this to report the price paid
// after the common price has gone up, and RefreshBonusButtons() has to unblock before it sets a
// new one.
void StatTableBonusBuyingInfo::SetPrice(int32_t value) {
    if (blocked)
        return;
    price = value;
    Refresh();
}

void StatTableBonusBuyingInfo::SetBlocked(bool value) {
    blocked = value;
    Refresh();
}

void StatTableBonusBuyingInfo::SetLoading(bool value) {
    loading = value;
    Refresh();
}

// Called after each change of price, block or loading, so the button's state is worked out from
// all three and the balance at once. The balance is read at that moment; a later change of gold
// does not reach the button until the next call.
void StatTableBonusBuyingInfo::Refresh() {
    ShowNumber(priceLabel.get(), price);
    if (ActivatedUpDownButton* control = button.get())
        control->SetActivated(CanPayGold(price) && !blocked && !loading);
}

// Hands over the references and the spacing that the scene sets. State that belongs to a running
// battle, such as the row buffers, the bonus price and the exit flag, is left out.
void StatTable::Fields(engine::FieldVisitor& f) {
    f("afterDeathPart", afterDeathPart);
    f("quitPart", quitPart);
    f("waitingExitPart", waitingExitPart);
    f("battleEndPart", battleEndPart);
    f("counter", counter);
    f("exitCounter", exitCounter);
    f("objectsActivatedIfNewbieSandBox", objectsActivatedIfNewbieSandBox);
    f("objectsActivatedIfVip", objectsActivatedIfVip);
    f("objectsDisactivatedIfVip", objectsDisactivatedIfVip);
    f("objectsActivatedIfDeathmatch", objectsActivatedIfDeathmatch);
    f("objectsActivatedIfTeamMode", objectsActivatedIfTeamMode);
    f("btnHasten", btnHasten);
    f("btnBuyBonusAttack", btnBuyBonusAttack);
    f("btnBuyBonusReload", btnBuyBonusReload);
    f("lblHastenRespawnPrice", lblHastenRespawnPrice);
    f("lblAttackBonusPrice", lblAttackBonusPrice);
    f("lblReloadBonusPrice", lblReloadBonusPrice);
    f("lblHeader", lblHeader);
    f("lblMyTeamScore", lblMyTeamScore);
    f("lblEnemyTeamScore", lblEnemyTeamScore);
    f("btnBackToGame", btnBackToGame);
    f("btnExitToHangar", btnExitToHangar);
    f("btnQuitCancel", btnQuitCancel);
    f("btnEnd", btnEnd);
    f("btnShare", btnShare);
    f("ownRowPrefab", ownRowPrefab);
    f("friendRowPrefab", friendRowPrefab);
    f("otherRowPrefab", otherRowPrefab);
    f("friendEmptyRow", friendEmptyRow);
    f("enemyEmptyRow", enemyEmptyRow);
    f("rowSpacing", rowSpacing);
    f("tableBody", tableBody);
    f("tableBody2", tableBody2);
}

StatTable* StatTable::Instance() {
    return instance;
}

engine::Event<>& StatTable::OnStopRespawnCounter() {
    return Live().onStopRespawnCounter;
}

// The battle's statistics keep the place and the crowd, so that the rank the table shows is the one the
// battle's end reports and the page after it reads.
int32_t StatTable::MyVehicleRank() {
    return BattleStatisticsManager::MyVehicleRank();
}

void StatTable::SetMyVehicleRank(int32_t value) {
    BattleStatisticsManager::SetMyVehicleRank(value);
}

bool StatTable::IsEnoughPlayers() {
    return BattleStatisticsManager::IsEnoughPlayers();
}

void StatTable::SetIsEnoughPlayers(bool value) {
    BattleStatisticsManager::SetIsEnoughPlayers(value);
}

// The instance may exist while hidden, so callers get the flag and not merely the table's
// presence. Without a table the answer is false.
bool StatTable::OnScreen() {
    const StatTable* table = Instance();
    return table && table->onScreen;
}

StatTable::TableState StatTable::GetState() {
    const StatTable* table = Instance();
    return table ? table->state : TableState::None;
}

// The level limit is inclusive: with a limit of 3, a level 3 player still respawns for free and a
// level 4 player does not.
bool StatTable::IsFreeSandboxRespawn() {
    return GameData::isFreeSandboxRespawn && ProfileInfo::Level() <= GameData::playerSandboxLevel;
}

// Connects the table and leaves it hidden. The rows are not built here, because their number and
// layout depend on the battle's mode and options; Init() does that.
void StatTable::Awake() {
    instance.Take(this);
    // A body the scene did not assign is looked up among the children by name.
    if (!tableBody)
        tableBody = gameObject()->transform()->Find("Body");
    if (!tableBody2)
        tableBody2 = gameObject()->transform()->Find("Body2");
    gameObject()->SetActive(false);
    MiscTools::SetObjectsActivity(objectsActivatedIfTeamMode, false);
    MiscTools::SetObjectsActivity(objectsActivatedIfDeathmatch, false);
    onScreen = false;
    // The counter belongs to this table, but others wait for its end through the static
    // OnStopRespawnCounter(), so its stop is passed on.
    if (Counter* respawn = counter.get())
        respawn->OnStop.Add(engine::MakeDelegate(this, &StatTable::StopRespawnCounter));
    BindButtons(true);
    Subscribe(true);
}

// Undoes Awake(). The exit counter's handler is added by an ExitWaiting show and not by Awake(),
// but it is removed here too, or the counter could call a table that is gone.
void StatTable::OnDestroy() {
    State& s = Live();
    instance.Release(this);
    // Drops the listeners of all parties, not just the table's own. Whoever wants the event for
    // the next table has to add itself again.
    s.onStopRespawnCounter.Clear();
    if (Counter* respawn = counter.get())
        respawn->OnStop.Remove(engine::MakeDelegate(this, &StatTable::StopRespawnCounter));
    if (Counter* exit = exitCounter.get())
        exit->OnStop.Remove(engine::MakeDelegate(this, &StatTable::OnExitCounterStop));
    BindButtons(false);
    Subscribe(false);
}

void StatTable::OnDisable() {
    // Whatever hides the table's object takes it off the screen.
    onScreen = false;
}

// One list serves both directions, so a button added here is also released. The two bonus buttons
// share a handler, which tells them apart by object name.
void StatTable::BindButtons(bool bind) {
    BindClick(btnHasten.get(), engine::MakeDelegate(this, &StatTable::OnHasten), bind);
    BindClick(btnBuyBonusAttack.get(), engine::MakeDelegate(this, &StatTable::OnBuyBonusClick), bind);
    BindClick(btnBuyBonusReload.get(), engine::MakeDelegate(this, &StatTable::OnBuyBonusClick), bind);
    BindClick(btnBackToGame.get(), engine::MakeDelegate(this, &StatTable::OnBackToGameClick), bind);
    BindClick(btnExitToHangar.get(), engine::MakeDelegate(this, &StatTable::OnExitToHangarPress), bind);
    BindClick(btnQuitCancel.get(), engine::MakeDelegate(this, &StatTable::OnQuitCancelPress), bind);
    BindClick(btnEnd.get(), engine::MakeDelegate(this, &StatTable::OnEndPress), bind);
    BindClick(btnShare.get(), engine::MakeDelegate(this, &StatTable::OnSharePress), bind);
}

// The two branches have to name the same events and handlers: one missing below would leave the
// dispatcher with a pointer to a destroyed table.
void StatTable::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::PhotonJoinedRoom, &StatTable::OnJoinedRoom>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MyTankRespawned, &StatTable::OnMyTankRespawned>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BeforeReconnecting, &StatTable::BeforeReconnect>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TroubleDisconnect, &StatTable::OnTroubleDiconnect>(this,
                                                                                          EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TeamScoreChanged, &StatTable::OnTeamScoreChanged>(this,
                                                                                         EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::PhotonJoinedRoom, &StatTable::OnJoinedRoom>(this);
        Dispatcher::Unsubscribe<EventId::MyTankRespawned, &StatTable::OnMyTankRespawned>(this);
        Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &StatTable::BeforeReconnect>(this);
        Dispatcher::Unsubscribe<EventId::TroubleDisconnect, &StatTable::OnTroubleDiconnect>(this);
        Dispatcher::Unsubscribe<EventId::TeamScoreChanged, &StatTable::OnTeamScoreChanged>(this);
    }
}

void StatTable::OnJoinedRoom(EventInfo_SimpleEvent&) {
    Init(EventId::PhotonJoinedRoom, nullptr);
}

// A bought bonus lasts until the respawn. Now both bonuses are offered again, at the price that
// the purchases have raised. Without a purchase nothing was blocked or raised, so there is nothing
// to do.
void StatTable::OnMyTankRespawned(EventInfo_SimpleEvent&) {
    if (!bonusBought)
        return;
    bonusBought = false;
    RefreshBonusButtons();
}

void StatTable::BeforeReconnect(EventInfo_SimpleEvent&) {
    Hide();
}

void StatTable::OnTroubleDiconnect(EventInfo_SimpleEvent&) {
    Hide();
}

void StatTable::OnTeamScoreChanged(EventInfo_SimpleEvent&) {
    ShowTeamScores();
}

// Reached from joining the room and from PerformShow(), whichever comes first; the flag makes
// later calls return at once, so rows are not built twice. The own row has to be made before the
// buffers, because the row height is measured on it.
void StatTable::Init(EventId, EventInfo*) {
    if (initiated)
        return;
    // A table that came with a new battle knows nothing yet of the last one's place or crowd.
    SetMyVehicleRank(NO_RANK);
    SetIsEnoughPlayers(false);
    // The own player's row is a single object outside the buffers. In a team battle it sits in the
    // same body as the friends' rows.
    mainRow = MakeRow(ownRowPrefab.get(), tableBody.get());
    currentBonusPrice = GameData::bonusStartPrice;
    // Both bonuses start at the same price and share its later rises through currentBonusPrice.
    buyAttack = {lblAttackBonusPrice, btnBuyBonusAttack, currentBonusPrice};
    buyReload = {lblReloadBonusPrice, btnBuyBonusReload, currentBonusPrice};
    ShowNumber(lblHastenRespawnPrice.get(), GameData::hastenPrice);
    const bool team = IsTeamBattle();
    MiscTools::SetObjectsActivity(objectsActivatedIfTeamMode, team);
    MiscTools::SetObjectsActivity(objectsActivatedIfDeathmatch, !team);
    if (engine::ui::Label* header = lblHeader.get())
        header->SetText(Localizer::GetText(GameData::GameModeLocalizationKey()));
    MiscTools::CheckBtnVipState(&objectsActivatedIfVip, &objectsDisactivatedIfVip);
    // Both checks are given objectsDisactivatedIfVip, so the sandbox one is skipped for VIP
    // players and leaves what the VIP check has just set.
    if (!ProfileInfo::IsPlayerVIP())
        MiscTools::CheckNewbieSandboxState(&objectsActivatedIfNewbieSandBox, &objectsDisactivatedIfVip);
    MakeRowBuffers();
    initiated = true;
}

// Gives null without a prefab. The copy stays hidden until InitStatTableRow() has written a player
// into it.
StatTableRow* StatTable::MakeRow(const StatTableRow* prefab, engine::Transform* parent) {
    if (!prefab)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), parent);
    copy->SetActive(false);
    return copy->GetComponent<StatTableRow>();
}

void StatTable::MakeRowBuffers() {
    // The step from one row to the next is the spacing plus the own row's scaled height: a sprite
    // 40 high at scale 0.5 with a spacing of 4 gives 24. Without an own row or its sprite only the
    // spacing remains.
    rowHeight = RowSpacing();
    if (const StatTableRow* own = mainRow.get())
        if (const auto* sprite = own->gameObject()->GetComponent<engine::ui::SlicedSprite>())
            rowHeight += sprite->dimensions().y * own->gameObject()->transform()->localScale().y;
    const auto makeRows = [&](std::vector<engine::Ref<StatTableRow>>& rows, const StatTableRow* prefab,
                              engine::Transform* parent, int count) {
        for (int i = 0; i < count; ++i)
            if (StatTableRow* row = MakeRow(prefab, parent))
                rows.emplace_back(row);
    };
    const auto makeFillers = [&](std::vector<engine::Ref<engine::GameObject>>& fillers,
                                 const engine::GameObject* prefab, engine::Transform* parent, int count) {
        if (!prefab)
            return;
        for (int k = 0; k < count; ++k) {
            engine::GameObject* filler = engine::Instantiate(prefab, parent);
            // Fillers get their place once, here, and are later just shown or hidden. Rows are
            // placed anew on each fill, since a player's rank changes.
            filler->transform()->SetLocalPosition({0, -static_cast<float>(k) * rowHeight, 0});
            fillers.emplace_back(filler);
        }
    };
    // In a room for 10, each team gets 10 / 2 + 1 = 6 rows and 5 fillers; integer division makes a
    // room for 11 come out the same.
    const int maxPlayers = MaxPlayers();
    if (IsTeamBattle()) {
        makeRows(friendRows, friendRowPrefab.get(), tableBody.get(), maxPlayers / 2 + 1);
        makeFillers(friendEmptyRows, friendEmptyRow.get(), tableBody.get(), maxPlayers / 2);
        makeRows(enemyRows, otherRowPrefab.get(), tableBody2.get(), maxPlayers / 2 + 1);
        makeFillers(enemyEmptyRows, enemyEmptyRow.get(), tableBody2.get(), maxPlayers / 2);
    } else {
        // Without teams there is one list in the first body, and it has no fillers. The own row is
        // again extra to these.
        makeRows(enemyRows, otherRowPrefab.get(), tableBody.get(), maxPlayers);
    }
}

// The player id is not used. An after-death request cannot replace the battle's end, even when the
// table has been hidden meanwhile, because Hide() leaves the state as it was.
void StatTable::Show(const Statistics& statistics, int, TableState newState) {
    StatTable* table = Instance();
    if (!table)
        return;
    if (table->state == TableState::BattleEnd && newState == TableState::AfterDeath)
        return;
    State& s = Live();
    // Stored before the exit check, so that an after-death request arriving during the exit
    // countdown is kept although it is not shown.
    s.scheduledShow = State::Request{statistics, newState};
    if (!table->waitingForExit) {
        table->PerformShow(statistics, newState);
        return;
    }
    // During the countdown only an after-death request is worth keeping for a cancelled exit;
    // another state clears the stored one, including an earlier after-death request.
    if (newState != TableState::AfterDeath)
        s.scheduledShow.reset();
}

// Hides the object and tells listeners, but touches neither the state nor the counters. The event
// goes out even if the table was hidden already, so listeners must bear a repeat.
void StatTable::Hide() {
    StatTable* table = Instance();
    if (!table)
        return;
    table->onScreen = false;
    table->gameObject()->SetActive(false);
    EventInfo_B hidden(false);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(hidden);
}

// Rewrites the rows with new numbers and leaves the visibility, the panel and the counters alone.
// Nothing is sent to listeners.
void StatTable::Refresh(const Statistics& statistics) {
    if (StatTable* table = Instance())
        table->FillRows(statistics);
}

// The order matters: Init() has to build the rows before they are filled, and the state has to be
// set before FillRows(), which records the own rank only when the state is BattleEnd.
void StatTable::PerformShow(const Statistics& statistics, TableState newState) {
    gameObject()->SetActive(true);
    onScreen = true;
    Init(EventId::PhotonJoinedRoom, nullptr);
    state = newState;
    // Cleared first, since a deathmatch does not write them afterwards and would otherwise keep
    // whatever text the labels had.
    if (engine::ui::Label* mine = lblMyTeamScore.get())
        mine->SetText("");
    if (engine::ui::Label* theirs = lblEnemyTeamScore.get())
        theirs->SetText("");
    FillRows(statistics);
    if (IsTeamBattle())
        ShowTeamScores();
    // All four panels go off before one goes on, so no panel of the previous state is left beside
    // the new one.
    for (engine::GameObject* part :
         {afterDeathPart.get(), quitPart.get(), waitingExitPart.get(), battleEndPart.get()})
        ShowObject(part, false);
    switch (newState) {
        case TableState::AfterDeath: {
            ShowObject(afterDeathPart.get(), true);
            if (ActivatedUpDownButton* hasten = btnHasten.get())
                hasten->SetActivated(HastenIsFree() || CanPayGold(GameData::hastenPrice));
            const Counter* exit = exitCounter.get();
            // The second argument turns false while the exit counter is active, so the respawn
            // timer is started differently beneath a running exit countdown.
            if (Counter* respawn = counter.get())
                respawn->StartTimer(GameData::respawnTime, !(exit && exit->IsActive()));
            RefreshBonusButtons();
            break;
        }
        case TableState::Quit:
            ShowObject(quitPart.get(), true);
            break;
        case TableState::BattleEnd:
            ShowObject(battleEndPart.get(), true);
            // A battle counts as having enough players once its end shows more than one entry. The
            // flag is not lowered here; Init() resets it for a new table.
            if (statistics.size() > 1)
                SetIsEnoughPlayers(true);
            break;
        case TableState::ExitWaiting: {
            ShowObject(waitingExitPart.get(), true);
            waitingForExit = true;
            if (Counter* exit = exitCounter.get()) {
                // Removing before adding keeps a single handler when this state is shown again;
                // two would report the battle's end twice.
                exit->OnStop.Remove(engine::MakeDelegate(this, &StatTable::OnExitCounterStop));
                exit->OnStop.Add(engine::MakeDelegate(this, &StatTable::OnExitCounterStop));
                const BattleController* battle = BattleController::Instance();
                const int32_t left = battle ? battle->TimeRemaining() : GameData::respawnTime;
                // The wait is no longer than the battle itself: with 4 seconds left and a respawn
                // time of 10, the countdown takes 4. Without a battle controller the respawn time
                // is used.
                exit->StartTimer(std::min(left, GameData::respawnTime.live()), true);
            }
            break;
        }
        case TableState::None:
            break;
    }
    // Sent last, when rows and panels are already in place. The minimap hides behind the table on
    // this event.
    EventInfo_B shown(true);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(shown);
}

void StatTable::ShowTeamScores() {
    ShowNumber(lblMyTeamScore.get(), ScoreCounter::FriendTeamScore());
    ShowNumber(lblEnemyTeamScore.get(), ScoreCounter::EnemyTeamScore());
}

// Unblocking comes first, because SetPrice() ignores a blocked bonus and a bought one would keep
// its old price.
void StatTable::RefreshBonusButtons() {
    buyAttack.SetBlocked(false);
    buyReload.SetBlocked(false);
    buyAttack.SetPrice(currentBonusPrice);
    buyReload.SetPrice(currentBonusPrice);
}

// Either ground is enough, but VIP status does not count in BeastQuarrels, where only the sandbox
// rule makes it free.
bool StatTable::HastenIsFree() const {
    return IsFreeSandboxRespawn() || (ProfileInfo::IsPlayerVIP() && !GameData::IsGame(Game::BeastQuarrels));
}

// Checks the gold again, as the balance may have changed since the button was lit. A free respawn
// skips the payment and its analytics, yet the counter still moves to its end and the server is
// still told.
void StatTable::OnHasten(engine::GameObject*) {
    const int32_t price = GameData::hastenPrice;
    if (!HastenIsFree()) {
        if (!CanPayGold(price))
            return;
        ProfileInfo::WriteoffBalance(ProfileInfo::Price::Gold(price));
        BattleAnalytics::ReportBattlePurchase(AnalyticsEnums::Category::RespawnHastenBuying,
                                              HVAppMetrica::ParameterLevel2::RespawnHasten, GameManager::CurrentMap(),
                                              price);
    }
    if (Counter* respawn = counter.get())
        respawn->MoveToEnd();
    if (Http::BattleServer* reporter = Http::Manager::BattleServer())
        reporter->BuyHastenRespawn();
}

// Finds the bonus from the button's name, takes the gold, then blocks that bonus and raises the
// price of the other. Presses during loading are dropped. The steps after the payment depend on
// their order.
void StatTable::OnBuyBonusClick(engine::GameObject* item) {
    if (isLoading || !item)
        return;
    const std::string& name = item->name();
    if (!name.starts_with(BONUS_BUTTON_PREFIX)) {
        engine::Debug::Log("Incorrect button name for buying bonus (" + name + ")");
        return;
    }
    const std::string kind = name.substr(BONUS_BUTTON_PREFIX.size());
    BonusBuyingInfo* bonus = nullptr;
    BonusItem::BonusType type = BonusItem::BonusType::None;
    if (kind == "Attack") {
        bonus = &buyAttack;
        type = BonusItem::BonusType::Attack;
    } else if (kind == "Reload") {
        bonus = &buyReload;
        type = BonusItem::BonusType::Reload;
    } else {
        engine::Debug::LogError(core::Format("Unknown bonus type from button name ({0} = {1})", name, kind));
        return;
    }
    // Copied before the purchase changes anything, so the payment and the analytics use the same
    // amount.
    const int32_t price = bonus->price;
    // A bought bonus shows as unusable until the respawn; a press that still reaches it buys nothing.
    if (bonus->blocked || !CanPayGold(price))
        return;
    ProfileInfo::WriteoffBalance(ProfileInfo::Price::Gold(price));
    // Makes OnMyTankRespawned() offer the bonuses again; without it the block would outlast the
    // respawn.
    bonusBought = true;
    BattleController::RememberBonus(type, currentBonusPrice);
    bonus->SetBlocked(true);
    // Truncated, not rounded: a price of 15 with a ratio of 1.5 gives 22.5 and so 22. The bought
    // bonus is blocked by now and stays at 15, while the other goes to 22.
    currentBonusPrice =
        core::TruncateToInt32(static_cast<float>(currentBonusPrice) * GameData::bonusPriceIncreaseRatio);
    buyAttack.SetPrice(currentBonusPrice);
    buyReload.SetPrice(currentBonusPrice);
    BattleAnalytics::ReportBattlePurchase(AnalyticsEnums::Category::RespawnBonusBuying,
                                          HVAppMetrica::ParameterLevel2::RespawnBonus, GameManager::CurrentMap(), price,
                                          std::string(engine::EnumName(type)));
    // Still the price that was paid, as the block kept the raise away from this bonus.
    if (Http::BattleServer* reporter = Http::Manager::BattleServer())
        reporter->BuyRespawnBonus(type, bonus->price);
}

// The flag is kept twice: in the bonuses, where it dims their buttons, and in the table, where
// OnBuyBonusClick() uses it to drop a press that arrives anyway.
void StatTable::SetLoading(bool flag) {
    isLoading = flag;
    buyAttack.SetLoading(flag);
    buyReload.SetLoading(flag);
    if (ActivatedUpDownButton* hasten = btnHasten.get())
        hasten->SetActivated(!flag);
}

void StatTable::Update() {
    // The shortcut is for VIP players and goes through the same handler as the button. It needs
    // the button to be activated, so the key cannot do what the button would refuse.
    if (onScreen && state == TableState::AfterDeath && ProfileInfo::IsPlayerVIP() && btnHasten &&
        btnHasten->Activated() && Halvo::Input::GetButtonDown("Hasten Respawn"))
        OnHasten(btnHasten->gameObject());
    if (Halvo::Input::GetButtonDown("Back") && state == TableState::Quit)
        Hide();
}

void StatTable::OnBackToGameClick(engine::GameObject*) {
    Hide();
}

// Does not leave at once but shows the table with its exit countdown; leaving happens when that
// counter stops. Without statistics there is no show and so no countdown.
void StatTable::OnExitToHangarClick() {
    if (const BattleController::GameStatRegistry* stats = BattleController::GameStat())
        Show(*stats, BattleController::MyPlayerId(), TableState::ExitWaiting);
    if (BattleRulesLinks::criticalTimeOnScreen())
        BattleRulesLinks::showCriticalTime(false, 0, true);
}

// Runs when the exit countdown stops by itself. The flight is announced first, while the battle is
// still there for listeners to read.
void StatTable::OnExitCounterStop() {
    Dispatcher::Send<EventId::PlayerFled>();
    // The exit reports the battle's end to the server, once.
    BattleController::ExitToHangar(true);
}

void StatTable::QuitCancel() {
    if (Counter* exit = exitCounter.get()) {
        // The handler goes before the timer is stopped, so that this stop cannot be taken for the
        // end of the countdown and throw the player out of the battle.
        exit->OnStop.Remove(engine::MakeDelegate(this, &StatTable::OnExitCounterStop));
        exit->StopTimer();
    }
    waitingForExit = false;
    Hide();
    const VehicleController* mine = BattleController::MyVehicle();
    State& s = Live();
    // A player whose vehicle is missing or unavailable has no battle to return to yet, so the
    // remembered table comes back. With an available vehicle the table just stays hidden.
    if ((mine == nullptr || !mine->IsAvailable()) && s.scheduledShow) {
        // A copy, because PerformShow() takes the statistics by reference and sends an event; a
        // listener calling Show() would replace the stored request under it.
        const State::Request request = *s.scheduledShow;
        PerformShow(request.statistics, request.state);
    }
}

// Leaves straight away, with no countdown. The object is switched off directly, so the visibility
// event of Hide() is not sent; OnDisable() clears the on-screen flag.
void StatTable::OnEndClick() {
    gameObject()->SetActive(false);
    BattleController::ExitToHangar(true);
}

void StatTable::OnShareButtonPress() {
    StartCoroutine(Share());
}

engine::Routine StatTable::Share() {
    // The picture is taken after the frame has been drawn, so that the whole screen is in it.
    co_yield engine::WaitForEndOfFrame{};
    ISocialService* service = SocialSettings::GetSocialService();
    if (!service) {
        engine::Debug::LogWarning("[StatTable] no social network to post to");
        co_return;
    }
    // The service gets a bare pointer, so the table keeps the picture in its own list beyond the
    // end of this routine.
    postedPictures.push_back(MiscTools::GetScreenshot());
    service->Post(Localizer::GetText("textBattleRatingPost"), postedPictures.back().get());
}

void StatTable::StopRespawnCounter() {
    Live().onStopRespawnCounter.Invoke();
}

std::vector<PlayerStat*> StatTable::OrderTeam(const Statistics& statistics) {
    return Ordered(statistics, true);
}

std::vector<PlayerStat*> StatTable::OrderDeathmatch(const Statistics& statistics) {
    return Ordered(statistics, false);
}

// Chooses who gets a row, given players already in order. With count 3 and the own player fourth
// in the team, ranks 1 and 2 take buffer rows 0 and 1, rank 3 is left out, and the own player is
// added with rank 4 and no buffer row. One place is held back for the own player, hence the limit
// of count - 1; the other team uses all of count.
std::vector<StatTableRowPick> StatTable::PickRows(const std::vector<PlayerStat*>& ordered, int32_t team,
                                                  int32_t myPlayerId, int count, bool hasOwnStat) {
    std::vector<StatTableRowPick> picks;
    const int limit = hasOwnStat ? count - 1 : count;
    int used = 0;
    int32_t rank = 0;
    bool ownFound = false;
    for (PlayerStat* player : ordered) {
        if (!player || player->teamId != team)
            continue;
        // Counted for players left out as well, so the own row shows the true place in the team
        // and not its position on the screen.
        ++rank;
        if (player->playerId == myPlayerId) {
            picks.push_back({player, rank, std::nullopt});
            ownFound = true;
        } else if (used < limit) {
            picks.push_back({player, rank, used++});
        } else if (ownFound) {
            // Once the rows are full and the own player is found, nobody further down can be
            // picked. Until then the search has to go on past the full rows.
            break;
        }
    }
    return picks;
}

void StatTable::FillRows(const Statistics& statistics) {
    if (IsTeamBattle())
        FillRowsTeam(statistics);
    else
        FillRowsDM(statistics);
}

// One sort serves both halves, because PickRows() filters by team. The rows are cleared first,
// since a player who has left would otherwise stay visible in a reused row.
void StatTable::FillRowsTeam(const Statistics& statistics) {
    ClearRows(friendRows);
    ClearRows(enemyRows);
    const std::vector<PlayerStat*> ordered = OrderTeam(statistics);
    const int half = MaxPlayers() / 2;
    const int n = FillRowsSpecial(ordered, friendRows, half, true);
    const int m = FillRowsSpecial(ordered, enemyRows, half, false);
    FillEmptyRows(friendEmptyRows, n);
    FillEmptyRows(enemyEmptyRows, m);
}

void StatTable::FillRowsDM(const Statistics& statistics) {
    const std::vector<PlayerStat*> ordered = OrderDeathmatch(statistics);
    ClearRows(enemyRows);
    // Passing true makes the own team id the filter here too, so a deathmatch lists the players
    // who share it.
    FillRowsSpecial(ordered, enemyRows, MaxPlayers(), true);
}

// Writes one list and gives back the number of buffer rows it took, without the own row. It gives
// 0 when the own vehicle or its data is missing, or when an exception is caught.
int StatTable::FillRowsSpecial(const std::vector<PlayerStat*>& ordered,
                               std::vector<engine::Ref<StatTableRow>>& rows, int count, bool hasOwnStat) {
    const VehicleController* mine = BattleController::MyVehicle();
    if (mine == nullptr || !mine->data) {
        engine::Debug::LogWarning(
            "FillRowsSpecial. Cant fill rows, because BattleController.MyVehicle or "
            "BattleController.MyVehicle.data "
            "may be null! Cant define team!");
        return 0;
    }
    try {
        const int32_t myTeam = BattleController::MyPlayerTeamId();
        // Teams are numbered 0 and 1, so 1 - myTeam is the opponents' number.
        const int32_t team = hasOwnStat ? myTeam : 1 - myTeam;
        const std::vector<StatTableRowPick> picks =
            PickRows(ordered, team, BattleController::MyPlayerId(), count, hasOwnStat);
        int used = 0;
        int rowNum = 0;
        for (const StatTableRowPick& pick : picks) {
            StatTableRow* row = nullptr;
            if (!pick.bufferRow) {
                row = mainRow.get();
                // Only the final standing is recorded; a rank seen during the battle may still
                // change.
                if (state == TableState::BattleEnd)
                    SetMyVehicleRank(pick.rank);
            } else {
                used = *pick.bufferRow + 1;
                // The buffer can be shorter than the picks, for instance empty when its prefab is
                // not set. Such a pick is passed over, but it still counts as used.
                if (*pick.bufferRow < static_cast<int>(rows.size()))
                    row = rows[static_cast<size_t>(*pick.bufferRow)].get();
            }
            // The row number rises just for rows that were really written, so the alternating
            // backgrounds do not skip a step.
            if (row)
                InitStatTableRow(*row, *pick.player, count, pick.rank, rowNum++);
        }
        return used;
    } catch (const std::exception& error) {
        engine::Debug::LogError(core::Format("FillRowsSpecial error! Message: {0}\nstacktrace: {1}",
                                             error.what(), std::string()));
        return 0;
    }
}

// Writes all of a player's values before the row is activated, so a reused row does not appear
// with its last player's data.
void StatTable::InitStatTableRow(StatTableRow& row, PlayerStat& player, int count, int rank,
                                 int statTableRowNum) {
    row.SetPremium(player.vip);
    row.SetFlag(&player);
    row.SetPlayerName(WithoutColorCodes(player.playerName));
    row.SetClanName(player.clanName);
    row.SetRank(rank);
    row.SetScore(player.score);
    row.SetKills(player.kills);
    row.SetDeaths(player.deaths);
    // The place follows the rank but stops at the last line: with count 5, rank 9 is put at -(5 -
    // 1) * rowHeight. That line is free for the own player, because PickRows() gives the others at
    // most four rows.
    row.gameObject()->transform()->SetLocalPosition(
        {0, -static_cast<float>(std::min(count, rank) - 1) * rowHeight, 0});
    const BattleController* battle = BattleController::Instance();
    row.SetIsOffender(battle && player.playerId == battle->LastOffender());
    row.SetProfileId(player.profileId);
    row.SetIsBot(player.isBot);
    row.gameObject()->SetActive(true);
    // Outside a gold rush the leader's mark is not touched at all. During one it is set either
    // way, so a reused row loses the mark when its new player is not the leader.
    if (GameData::IsGoldRushEnabled())
        if (engine::ui::SlicedSprite* leader = row.sprGoldRushLeader.get())
            leader->gameObject()->SetActive(GoldRush::Leader() == player.playerId);
    // The own row keeps the look of its prefab and takes no part in the striping.
    if (!ProfileInfo::IsOwnAccount(player.account, player.profileId))
        row.SetupInterlacedBackgrounds(statTableRowNum);
}

// Hides the rows for reuse and does not destroy them. The offender mark is taken off as well, so
// that it does not linger on a row that stays unused.
void StatTable::ClearRows(const std::vector<engine::Ref<StatTableRow>>& rows) {
    for (const engine::Ref<StatTableRow>& ref : rows)
        if (StatTableRow* row = ref.get()) {
            row->SetIsOffender(false);
            row->gameObject()->SetActive(false);
        }
}

// Sets each filler both ways, so no earlier state needs clearing. With five fillers and a start of
// 3, those at index 3 and 4 show; a start of 0, as after a failed fill, shows them all.
void StatTable::FillEmptyRows(const std::vector<engine::Ref<engine::GameObject>>& fillers, int from) {
    for (size_t k = 0; k < fillers.size(); ++k)
        ShowObject(fillers[k].get(), static_cast<int>(k) >= from);
}
