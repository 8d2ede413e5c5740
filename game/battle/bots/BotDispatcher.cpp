/*
 * Keeps a battle room stocked with bots, a job that is the master client's alone, while the lists
 * of bot vehicles are kept up on all clients. Bus events drive it: Start subscribes the one
 * instance, and the handlers start coroutines that check, fill, trim and respawn. Two paths bring
 * bots in, the one-off check up to the minimum and the slow enter loop up to the maximum, and both
 * take a reservation before yielding to the creation hook, which the bot's join releases. The
 * flags waitingForBotsInProgress and botGenerationDelayed keep these paths from counting the same
 * free place twice. Since mastership can pass to another client during a yield, the routines test
 * it again when they resume.
 */
#include "game/battle/bots/BotDispatcher.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotAI.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotNames.h"
#include "game/battle/vehicles/BotPlaces.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(BotDispatcher, "BotDispatcher");

// EnterBot runs whatever this hook holds, so a replacement has to return a routine that ends; the
// check and the enter loop both wait on it.
core::Hook<engine::Routine()> BotDispatcher::createBot{"BotDispatcher::createBot",
                                                       [] { return CreateBotForCurrentProject(); }};

namespace {

constexpr core::InstanceSlot<BotDispatcher> instance{};
}  // namespace

// Layers, team reserves and bot reservations live in BotPlaces, and this group of methods only
// passes calls on. No copy is kept here, so code that calls BotPlaces directly and code that goes
// through the dispatcher see the same counts.
int BotDispatcher::BotsCommonMask() {
    return BotPlaces::BotsCommonMask();
}

int BotDispatcher::GetNewBotLayer(const VehicleController* asking) {
    return BotPlaces::GetNewBotLayer(asking);
}

int BotDispatcher::GetBotsLayerMaskForTeam(int teamId) {
    return BotPlaces::GetBotsLayerMaskForTeam(teamId);
}

void BotDispatcher::ReserveForTeamsCountIncrease(int team) {
    BotPlaces::ReserveForTeamsCountIncrease(team);
}

void BotDispatcher::ReserveForTeamsCountReduce(int team) {
    BotPlaces::ReserveForTeamsCountReduce(team);
}

int BotDispatcher::GetCountReserveForTeam(int team) {
    return BotPlaces::GetCountReserveForTeam(team);
}

void BotDispatcher::AddReserveForTeams(std::array<int, 2>& teams) {
    BotPlaces::AddReserveForTeams(teams);
}

void BotDispatcher::ReserveBotCountIncrease() {
    BotPlaces::ReserveBotCountIncrease();
}

void BotDispatcher::ReserveBotCountReduce() {
    BotPlaces::ReserveBotCountReduce();
}

int BotDispatcher::ReserveBotCount() {
    return BotPlaces::ReserveBotCount();
}

void BotDispatcher::TickReserves(float deltaTime) {
    BotPlaces::TickReserves(deltaTime);
}

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr int JOIN_PRIORITY = 4;
constexpr float EPICENTER_SECONDS = 5;
// The ground ray starts this far above the mean, because a mean of positions on both sides of a
// hill can lie below the terrain, where a downward ray would miss the surface.
constexpr float EPICENTER_RAY_LIFT = 10;

bool IsMaster() {
    return BattleRegistry::IsMasterClient();
}

const engine::rooms::Room* CurrentRoom() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client ? client->CurrentRoom() : nullptr;
}

// A missing client, room or key and a value that is not an integer all read as 0, so callers
// cannot tell an absent property from a real zero. With no bot count published yet, the check
// therefore works with the full minimum of bots.
int RoomInt(std::string_view key) {
    const engine::rooms::Room* room = CurrentRoom();
    const engine::rooms::Value* value = room ? room->CustomProperties().Find(std::string(key)) : nullptr;
    return value && value->IsInt() ? value->AsInt() : 0;
}

int PlaceReserve() {
    return RoomInt(Halvo::Constants::PhotonPropertyKey::RESERVED_PLACES_COUNT);
}

int RoomBotCount() {
    return RoomInt(Halvo::Constants::PhotonPropertyKey::BOT_COUNT);
}

// Counts players and bots alike, since both stand in the same registry; a bot that has joined must
// therefore have given up its reservation or it would be counted twice.
int VehicleCount() {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    return vehicles ? static_cast<int>(vehicles->size()) : 0;
}

// Null covers both an id that is not registered and an entry whose reference no longer holds a
// vehicle, so one test is enough for callers.
VehicleController* RegisteredVehicle(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto found = vehicles->find(playerId);
    return found != vehicles->end() ? found->second.get() : nullptr;
}

// Seconds until the next bot may enter: from the lower bound to one below the upper; equal bounds give that
// value, and so do inverted ones, which the options may hold.
int DrawEngageDelay() {
    const int low = GameData::minBotEngageDelay;
    const int high = GameData::maxBotEngageDelay;
    // Bounds of 5 and 8 give 5, 6 or 7; bounds of 8 and 5 skip the draw and give 8.
    return high > low ? MiscTools::random->Next(low, high) : low;
}

// Every team but 1 falls to index 0, as does a vehicle without data, so the result is a valid
// index into the two team lists whatever the id holds.
std::size_t TeamIndex(const VehicleController& bot) {
    return bot.data && bot.data->teamId == 1 ? 1 : 0;
}

// An empty list returns the untouched sum and so avoids dividing by zero. Heights of 2, 4 and 9
// give 15 / 3 = 5.
engine::Vector3 MeanOf(const std::vector<engine::Vector3>& points) {
    engine::Vector3 sum;
    for (const engine::Vector3& point : points)
        sum = sum + point;
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

}  // namespace

BotDispatcher* BotDispatcher::Instance() {
    return instance;
}

bool BotDispatcher::IsPlayerBot(int playerId) {
    const BotDispatcher* dispatcher = Instance();
    return dispatcher != nullptr && dispatcher->botDict.contains(playerId);
}

void BotDispatcher::Awake() {
    // This exit comes before the slot is taken, so Instance() does not hand out an object that is
    // about to go. The static methods that ask for the instance each handle a null.
    if (GameData::IsGame(Game::OrbitLynx) && !ProfileInfo::IsBattleTutorial()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // Only the holder of the slot goes on to load the vehicle pool; Start and Update test for the
    // same holder, so a second instance neither subscribes nor ticks.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "[BotDispatcher] A second bot population in the scene; it goes."))
        return;
    LoadTankInfo();
}

void BotDispatcher::Start() {
    if (instance == this)
        Subscribe(true);
}

void BotDispatcher::Update() {
    // The reserves are shared by the whole process, so a second ticking instance would run their
    // clear timers down twice as fast.
    if (instance == this)
        TickReserves(engine::Time::deltaTime());
}

void BotDispatcher::OnDestroy() {
    // This also runs for an instance that lost the slot and never subscribed; the guard in
    // Subscribe makes the call do nothing there.
    Subscribe(false);
    for (const auto& [id, bot] : botDict)
        if (VehicleController* vehicle = bot.get(); vehicle && vehicle->BotAI())
            BotUnsubscribes(*vehicle->BotAI());
    instance.Release(this);
    StopAllCoroutines();
}

void BotDispatcher::Subscribe(bool on) {
    // Makes repeated calls harmless: a second subscription would have each event handled twice.
    if (on == subscribed)
        return;
    subscribed = on;
    if (on) {
        Dispatcher::Subscribe<EventId::MainTankAppeared, &BotDispatcher::OnMainTankAppeared>(this,
                                                                                             EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::AfterLocalizationLoad, &BotDispatcher::AfterLocalizationLoaded>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankKilled, &BotDispatcher::OnBotKilled>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankJoinedBattle, &BotDispatcher::OnNewVehConnected>(this,
                                                                                            JOIN_PRIORITY);
        Dispatcher::Subscribe<EventId::TankLeftTheGame, &BotDispatcher::OnVehLeftTheGame>(this,
                                                                                          EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::RoomBusyListTrimmed, &BotDispatcher::OnRoomBusyListTrimmed>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::NowImMaster, &BotDispatcher::OnIamMaster>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BeforeReconnecting, &BotDispatcher::OnReconnect>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::NewPlayerConnected, &BotDispatcher::OnNewPlayerConnected>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::SwitchMasterFromMe, &BotDispatcher::OnSwitchMasterFromMe>(
            this, EVENT_PRIORITY);
        return;
    }
    // This list has to mirror the one above. A handler added there and forgotten here would leave
    // the bus holding a pointer to a destroyed dispatcher.
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BotDispatcher::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::AfterLocalizationLoad, &BotDispatcher::AfterLocalizationLoaded>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &BotDispatcher::OnBotKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &BotDispatcher::OnNewVehConnected>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &BotDispatcher::OnVehLeftTheGame>(this);
    Dispatcher::Unsubscribe<EventId::RoomBusyListTrimmed, &BotDispatcher::OnRoomBusyListTrimmed>(this);
    Dispatcher::Unsubscribe<EventId::NowImMaster, &BotDispatcher::OnIamMaster>(this);
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &BotDispatcher::OnReconnect>(this);
    Dispatcher::Unsubscribe<EventId::NewPlayerConnected, &BotDispatcher::OnNewPlayerConnected>(this);
    Dispatcher::Unsubscribe<EventId::SwitchMasterFromMe, &BotDispatcher::OnSwitchMasterFromMe>(this);
}

// May be called twice and on any client. The check drops out when one is running or this client is
// not the master, a running enter loop is left alone, and a loop started without mastership ends
// at its first test.
void BotDispatcher::StartPopulation() {
    TutorialBotNames() = BotNames::GetDummyNames();
    StartCoroutine(CheckIfBotsRequired(false));
    StartBotEnterLoop();
}

void BotDispatcher::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    // With the localization still loading, nothing starts here, and AfterLocalizationLoaded starts
    // the population once the texts are there.
    if (!IsMaster() || !Localizer::Loaded())
        return;
    StartPopulation();
    StartEpicenters();
}

void BotDispatcher::AfterLocalizationLoaded(EventInfo_SimpleEvent&) {
    StartPopulation();
}

void BotDispatcher::OnBotKilled(EventInfo_III& info) {
    // Only the client with the bot in botDict schedules its respawn, so a kill seen by the whole
    // room brings the bot back once. The routine is a timed one so that a reconnect cancels it.
    if (!ProfileInfo::IsBattleTutorial() && botDict.contains(info.int1))
        StartTimed(RespawnBot(info.int1));
}

void BotDispatcher::OnNewVehConnected(EventInfo_I& info) {
    VehicleController* vehicle = RegisteredVehicle(info.int1);
    if (vehicle == nullptr)
        return;
    if (vehicle->IsBot()) {
        std::vector<engine::Ref<VehicleController>>& team = teamBots[TeamIndex(*vehicle)];
        // A join reported twice for the same vehicle must not list it twice, because
        // RemoveUnnecessaryBots compares the team sizes.
        if (std::none_of(team.begin(), team.end(),
                         [vehicle](const auto& bot) { return bot.get() == vehicle; }))
            team.emplace_back(vehicle);
        // Overwrites rather than inserts, so that an id used again points to the new vehicle and
        // not to the one before it.
        allBots.insert_or_assign(info.int1, engine::Ref<VehicleController>(vehicle));
        // From here on the bot is counted as a vehicle, so the place reserved for its creation is
        // given back.
        ReserveBotCountReduce();
    }
    if (!IsMaster())
        return;
    // Any join ends the delay, which frees a check waiting on this flag in CheckIfBotsRequired.
    botGenerationDelayed = false;
    // Bots are left out, since each bot let in would otherwise ask for another check. The client's
    // own vehicle has its start in OnMainTankAppeared.
    if (!vehicle->IsBot() && !vehicle->IsMine())
        StartCoroutine(CheckIfBotsRequired(true));
}

void BotDispatcher::OnVehLeftTheGame(EventInfo_I& info) {
    // Unregistering comes first, on every client, so that the counter published below no longer
    // includes the bot. The id may be a player's; the registries then have nothing to erase, but
    // the bots still forget that attacker.
    UnregisterBot(info.int1);
    if (!IsMaster())
        return;
    RefreshBotCounter();
    StartCoroutine(CheckIfBotsRequired(true));
}

void BotDispatcher::OnRoomBusyListTrimmed(EventInfo_SimpleEvent&) {
    StartCoroutine(CheckIfBotsRequired(false));
}

void BotDispatcher::OnIamMaster(EventInfo_B& info) {
    if (info.bool1)
        return;
    // Each bot registers its new brain with this master itself (ShipBotController::ReanimateBot).
    if (Localizer::Loaded())
        TutorialBotNames() = BotNames::GetDummyNames();
    StartCoroutine(CheckIfBotsRequired(false));
    StartBotEnterLoop();
    // Bots that died under the previous master had their respawn scheduled on that client, so
    // without this sweep they could stay dead.
    StartTimed(RespawnAllCauseMaster());
    // Else a master that never computed them would send its team battle's bots round the world's origin.
    StartEpicenters();
}

void BotDispatcher::OnReconnect(EventInfo_SimpleEvent&) {
    // Only routines begun through StartTimed stop here; the enter loop and a running check are not
    // in the list. The stopped epicentre routine can be started again by StartEpicenters.
    for (const engine::Coroutine& routine : timedRoutines)
        StopCoroutine(routine);
    timedRoutines.clear();
}

void BotDispatcher::OnNewPlayerConnected(EventInfo_I&) {
    if (!IsMaster() || GameData::Mode() != GameData::GameMode::Deathmatch)
        return;
    // In a full deathmatch one bot makes way for the newcomer. The flag then keeps the freed place
    // open: the check that the bot's leaving starts waits on it with waitingForBotsInProgress set,
    // and that in turn holds the enter loop until somebody joins.
    if (VehicleCount() == GameData::maxPlayers && !botDict.empty()) {
        RemoveUnnecessaryBots(1);
        botGenerationDelayed = true;
    }
}

void BotDispatcher::OnSwitchMasterFromMe(EventInfo_SimpleEvent&) {
    // With the registry empty, IsPlayerBot turns false and a RespawnBot still waiting finds
    // nothing to do, so the old master does not act beside the new one. The vehicle lists stay, as
    // every client keeps those.
    botDict.clear();
}

engine::Coroutine BotDispatcher::StartTimed(engine::Routine routine) {
    // Finished handles are dropped at each start, otherwise every respawn of a long battle would
    // leave one in the list.
    std::erase_if(timedRoutines, [](const engine::Coroutine& each) { return !each.IsRunning(); });
    engine::Coroutine started = StartCoroutine(std::move(routine));
    if (started.IsRunning())
        timedRoutines.push_back(started);
    return started;
}

void BotDispatcher::StartEpicenters() {
    if (GameData::IsTeamMode() && !GameData::IsGame(Game::BeastQuarrels) && !epicenters.IsRunning())
        epicenters = StartTimed(FindTeamsEpicenters());
}

void BotDispatcher::RegisterBotAI(BotAI* ai) {
    BotDispatcher* dispatcher = Instance();
    if (dispatcher == nullptr)
        return;
    VehicleController* vehicle = ai ? ai->ThisVehicle() : nullptr;
    // The null tests must stay ahead of the lookup, which reads the player id through the
    // vehicle's data.
    if (ai == nullptr || vehicle == nullptr || !vehicle->data) {
        engine::Debug::LogError("Trying to register NULL BotAI!");
    } else if (auto found = dispatcher->botDict.find(vehicle->data->playerId);
               found != dispatcher->botDict.end()) {
        // The same bot with its new brain after a hand-over is still the one registered.
        if (found->second.get() != vehicle)
            engine::Debug::LogError("Trying to register existing BotAI!");
    } else {
        dispatcher->botDict.emplace(vehicle->data->playerId, engine::Ref<VehicleController>(vehicle));
    }
    RefreshBotCounter();
}

void BotDispatcher::UnregisterBot(int botPlayerId) {
    const auto known = allBots.find(botPlayerId);
    // The vehicle is fetched before the erase because the team lists hold no ids: an entry whose
    // data is already gone can be matched by its pointer only. Empty references are swept out of
    // both teams on the way.
    VehicleController* vehicle = known != allBots.end() ? known->second.get() : nullptr;
    allBots.erase(botPlayerId);
    botDict.erase(botPlayerId);
    for (auto& team : teamBots)
        std::erase_if(team, [&](const engine::Ref<VehicleController>& bot) {
            return !bot || bot.get() == vehicle || (bot->data && bot->data->playerId == botPlayerId);
        });
    // The bots that remain may still list the departed id among their attackers, so it is taken
    // out of each behaviour.
    for (const auto& [id, bot] : botDict) {
        const VehicleController* remaining = bot.get();
        BotBehaviour* personality =
            remaining && remaining->BotAI() ? remaining->BotAI()->CurrentBehaviour() : nullptr;
        if (personality != nullptr)
            std::erase(personality->broAttackers, botPlayerId);
    }
}

void BotDispatcher::RefreshBotCounter() {
    const BotDispatcher* dispatcher = Instance();
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (dispatcher == nullptr || !IsMaster() || client == nullptr || !client->InRoom())
        return;
    // This publishes the size of botDict, the bots registered with this master, and RoomBotCount
    // reads the same property back when the check works out how many are lacking.
    client->SetRoomProperties(
        engine::rooms::StringTable{{std::string(Halvo::Constants::PhotonPropertyKey::BOT_COUNT),
                                    static_cast<std::int32_t>(dispatcher->botDict.size())}});
}

void BotDispatcher::BotUnsubscribes(BotAI& botAI) {
    botAI.OnBotDestroy();
}

engine::Routine BotDispatcher::CheckIfBotsRequired(bool waitBeforeBotCreating) {
    if (waitingForBotsInProgress || !GameData::isBotsEnabled || ProfileInfo::IsBattleTutorial() ||
        !IsMaster())
        co_return;
    // Every exit below has to clear this flag. Left set, it would make all later checks return at
    // once and keep the enter loop waiting for good.
    waitingForBotsInProgress = true;
    // With 8 vehicles, 1 bot on its way and 2 reserved places the total is 11; a room for 10 then
    // loses 11 - 10 = 1 bot.
    const int total = VehicleCount() + ReserveBotCount() + PlaceReserve();
    if (total > GameData::maxPlayers) {
        RemoveUnnecessaryBots(total - GameData::maxPlayers);
        waitingForBotsInProgress = false;
        co_return;
    }
    // This title is trimmed by the check but not filled by it; its bots come in through the enter
    // loop.
    if (GameData::IsGame(Game::BeastQuarrels)) {
        waitingForBotsInProgress = false;
        co_return;
    }
    while (botGenerationDelayed)
        co_yield nullptr;
    // The smaller of the free places and the missing bots. With room for 10, a total of 7, a
    // minimum of 5 and 3 bots published, this is min(3, 2) = 2. A negative result simply skips the
    // loop.
    const int quantity = std::min(GameData::maxPlayers - total, GameData::minBotCount - RoomBotCount());
    if (waitBeforeBotCreating)
        co_yield nullptr;
    // Mastership is read again for every bot, since each one spans several yields during which it
    // may pass to another client.
    for (int i = 0; i < quantity && IsMaster(); ++i) {
        // Reserved before the yield, so that a count made while the bot is being created already
        // includes it.
        ReserveBotCountIncrease();
        co_yield engine::WaitForFixedUpdate{};
        co_yield EnterBot();
    }
    RefreshBotCounter();
    waitingForBotsInProgress = false;
}

void BotDispatcher::StartBotEnterLoop() {
    if (!enterLoop.IsRunning())
        enterLoop = StartCoroutine(BotEnterCoroutine());
}

// The caller must hold a reservation already. It resumes when the creation routine has ended,
// which makes bots enter one after another.
engine::Routine BotDispatcher::EnterBot() {
    engine::Debug::Log(core::Format("[BotDispatcher] A bot enters the battle: {0} vehicles, {1} bots so far.",
                                    VehicleCount(), BotsInRoom()));
    co_yield createBot();
}

int BotDispatcher::BotsInRoom() const {
    // A bot counts from its instantiation on, not only once its spawn is done, so that a bot on its way
    // leaves no room for another above the maximum.
    std::set<int> bots;
    // The ids go into a set because a joined bot stands in both places: 901 and 902 here with 902
    // and 903 in the registry make 3 bots, not 4.
    for (const auto& [id, bot] : allBots)
        bots.insert(id);
    if (const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles())
        for (const auto& [id, vehicle] : *vehicles)
            if (vehicle && vehicle->IsBot())
                bots.insert(id);
    return static_cast<int>(bots.size());
}

bool BotDispatcher::BotEnterLoopRunning() const {
    return enterLoop.IsRunning();
}

engine::Routine BotDispatcher::BotEnterCoroutine() {
    co_yield engine::WaitForFixedUpdate{};
    // Bots switched off at this point end the loop for good, while switching them off later only
    // makes it idle, as the setting is read on each pass.
    if (ProfileInfo::IsBattleTutorial() || !GameData::isBotsEnabled)
        co_return;
    // The clock starts now, so the first bot also waits out a drawn delay instead of entering at
    // once.
    double lastEnterTime = engine::Time::timeAsDouble();
    int delay = DrawEngageDelay();
    while (IsMaster()) {
        if (GameData::isBotsEnabled) {
            // A running check is about to fill the same free places, so the counts below are taken
            // only after it is done.
            while (waitingForBotsInProgress)
                co_yield nullptr;
            // All claims on a place count, joined or not. With 7 vehicles, 4 of them bots, 1 bot
            // reservation and 1 reserved place, taken is 9 and a room for 10 has space; but bots
            // is 4 + 1 = 5, so a maximum of 5 still refuses.
            const int taken = VehicleCount() + ReserveBotCount() + GetCountReserveForTeam(0) +
                              GetCountReserveForTeam(1) + PlaceReserve();
            const bool due = engine::Time::timeAsDouble() - lastEnterTime >= delay;
            const int bots = BotsInRoom() + ReserveBotCount();
            if (taken < GameData::maxPlayers && due && bots < GameData::maxBotCount && IsMaster()) {
                ReserveBotCountIncrease();
                co_yield EnterBot();
                // Measured from the end of the creation, so a slow one does not eat into the pause
                // before the next bot.
                lastEnterTime = engine::Time::timeAsDouble();
                delay = DrawEngageDelay();
            }
        }
        // Conditions are looked at about once a second, so a bot enters at the first pass after
        // its delay has run out, not at the exact moment.
        co_yield engine::WaitForSecondsRealtime(1);
    }
}

void BotDispatcher::RemoveBot(VehicleController& bot, bool withGenerationDelay) {
    if (!IsMaster()) {
        engine::Debug::LogWarning("Only master can add/remove bots");
        return;
    }
    if (!bot.IsBot()) {
        engine::Debug::LogWarning("Trying to remove player as a bot! Cancelled.");
        return;
    }
    if (BotDispatcher* dispatcher = Instance(); dispatcher && withGenerationDelay)
        dispatcher->botGenerationDelayed = true;
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // The bot's four room entries are overwritten with empty values first, while the vehicle is
    // still there to supply their keys.
    if (client != nullptr && client->InRoom())
        client->SetRoomProperties(engine::rooms::StringTable{{bot.KeyForHealth(), engine::rooms::Value()},
                                                             {bot.KeyForDeaths(), engine::rooms::Value()},
                                                             {bot.KeyForKills(), engine::rooms::Value()},
                                                             {bot.KeyForScore(), engine::rooms::Value()}});
    engine::Debug::Log(core::Format("[BotDispatcher] The bot {0} leaves the battle.", bot.PlayerId()));
    engine::rooms::RoomViews* views = engine::rooms::RoomViews::Current();
    engine::rooms::NetworkView* view = bot.PhotonView();
    // Offline, or with no room to tell, the bot is this client's alone.
    if (views == nullptr || view == nullptr || client == nullptr || client->OfflineMode() ||
        !client->InRoom() || !views->Destroy(*view))
        engine::Object::Destroy(bot.gameObject());
}

void BotDispatcher::RemoveBot(int botPlayerId) {
    const BotDispatcher* dispatcher = Instance();
    if (!IsMaster() || dispatcher == nullptr) {
        engine::Debug::LogWarning("Only master can add/remove bots");
        return;
    }
    // Looks in allBots and not in botDict, so a bot that has not yet registered its brain with
    // this master can be removed too. An unknown id is ignored without a message.
    auto found = dispatcher->allBots.find(botPlayerId);
    if (found != dispatcher->allBots.end() && found->second)
        RemoveBot(*found->second, false);
}

void BotDispatcher::RemoveUnnecessaryBots(int count) {
    // Removed bots stay in teamBots until their leaving is reported, so this set keeps the same
    // bot from being chosen again within one call.
    std::set<const VehicleController*> removed;
    const auto left = [&](std::size_t team) {
        return std::count_if(teamBots[team].begin(), teamBots[team].end(),
                             [&](const auto& bot) { return bot && !removed.contains(bot.get()); });
    };
    for (int i = 0; i < count; ++i) {
        // The team with more bots gives one up, and a tie falls on team 0. With 3 and 4 bots and a
        // count of 2, team 1 loses the first and then, at 3 against 3, team 0 the second.
        const std::size_t team = left(1) > left(0) ? 1 : 0;
        // The larger team being empty means both are, so a count above the number of bots ends
        // here. It also guarantees that the search below finds a vehicle.
        if (left(team) == 0)
            return;
        VehicleController* lowest = nullptr;
        for (const engine::Ref<VehicleController>& bot : teamBots[team]) {
            VehicleController* vehicle = bot.get();
            if (vehicle == nullptr || removed.contains(vehicle))
                continue;
            const int score = vehicle->Statistics() ? vehicle->Statistics()->score : 0;
            // The strict comparison keeps the earliest listed bot among equal scores; missing
            // statistics count as a score of 0.
            if (lowest == nullptr || score < (lowest->Statistics() ? lowest->Statistics()->score : 0))
                lowest = vehicle;
        }
        removed.insert(lowest);
        lowest->Explode();
        RemoveBot(*lowest, false);
    }
    RefreshBotCounter();
}

engine::Routine BotDispatcher::RespawnBot(int playerId) {
    co_yield engine::WaitForSeconds(static_cast<float>(GameData::respawnTime));
    // Everything is looked up afresh after the wait, during which the battle may have ended, the
    // bot may have left or a hand-over may have emptied botDict.
    const BotDispatcher* dispatcher = Instance();
    if (dispatcher == nullptr) {
        engine::Debug::Log("<color=yellow>[BotDispatcher][RespawnBot] Instance is null</color>");
        co_return;
    }
    VehicleController* bot = RegisteredVehicle(playerId);
    if (bot != nullptr && dispatcher->botDict.contains(playerId))
        bot->MakeRespawn(true, false);
}

engine::Routine BotDispatcher::RespawnAllCauseMaster() {
    co_yield nullptr;
    // The dead are copied out first because allBots can change during the yields below, which
    // could invalidate an iterator held across them.
    std::vector<engine::Ref<VehicleController>> dead;
    for (const auto& [id, bot] : allBots)
        if (bot && !bot->IsAvailable())
            dead.push_back(bot);
    for (const engine::Ref<VehicleController>& bot : dead) {
        // The reference is read again at its turn, as the bot may have gone while earlier ones
        // respawned, one per physics step.
        if (VehicleController* vehicle = bot.get())
            vehicle->MakeRespawn(true, false);
        co_yield engine::WaitForFixedUpdate{};
    }
}

engine::Vector3 BotDispatcher::EnemiesEpicenter() {
    const BotDispatcher* dispatcher = Instance();
    return dispatcher ? dispatcher->enemiesEpicenter : engine::Vector3();
}

engine::Vector3 BotDispatcher::FriendsEpicenter() {
    const BotDispatcher* dispatcher = Instance();
    return dispatcher ? dispatcher->friendsEpicenter : engine::Vector3();
}

engine::Routine BotDispatcher::FindTeamsEpicenters() {
    while (BattleRegistry::MyVehicle() != nullptr) {
        const VehicleController* mine = BattleRegistry::MyVehicle();
        std::vector<engine::Vector3> enemies;
        std::vector<engine::Vector3> friends;
        const SpawnPoints* points = SpawnPoints::Instance();
        // Alone in the battle there are no other vehicles to average, so the spawn points of the
        // two teams stand in for them.
        if (VehicleCount() == 1 && points != nullptr && mine->data) {
            const std::size_t own = mine->data->teamId == 1 ? 1 : 0;
            const auto& teams = points->Points();
            for (std::size_t team = 0; team < teams.size() && team < 2; ++team)
                for (const engine::Ref<engine::Transform>& point : teams[team])
                    if (point)
                        (team == own ? friends : enemies).push_back(point->position());
        } else if (const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles()) {
            for (const auto& [id, vehicle] : *vehicles)
                if (const VehicleController* each = vehicle.get(); each && each->IsAvailable())
                    (each->IsMain() || each->IsMainsFriend() ? friends : enemies)
                        .push_back(each->transform()->position());
        }
        // A side without vehicles averages to the world's origin. The raw means are stored and
        // then lowered with no yield between, so other routines do not see the unadjusted heights.
        enemiesEpicenter = MeanOf(enemies);
        friendsEpicenter = MeanOf(friends);
        // The ground below; where the ray meets none the mean keeps its height.
        const engine::Vector3 up = transform()->up() * EPICENTER_RAY_LIFT;
        for (engine::Vector3* epicenter : {&enemiesEpicenter, &friendsEpicenter}) {
            engine::RaycastHit hit;
            // Only the height is replaced. With an upright dispatcher, a mean at height 3 under
            // ground at 5 sends its ray from 13 and ends at 5; a ray from 3 would have started
            // beneath the surface.
            if (engine::Physics::Raycast(*epicenter + up, engine::Vector3::down(), hit,
                                         engine::Physics::Infinity, BattleRegistry::TerrainLayerMask()))
                epicenter->y = hit.point.y;
        }
        co_yield engine::WaitForSeconds(EPICENTER_SECONDS);
    }
}
