/*
 * Reports a battle to the game server over HTTP and takes in its verdict. A registration comes
 * first and yields the battle id. From then on, what happens in the battle becomes JSON text in
 * one queue, which Update posts in batches. Answers are matched to the request still held, and a
 * batch's records leave the queue only once it succeeds, so a failed batch goes again with the
 * same numbers. The end record travels in the same queue but suspends the pauses between batches,
 * and it finishes either with the server's result or, when its retries run out, with a failure
 * told to the caller.
 */
#include "game/net/BattleServer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/web/WebRequest.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/debug/AnalyticsErrorParameters.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(Http::BattleServer, "Http.BattleServer");

namespace Http {
namespace {

constexpr const char* punVersion = "1.91";
// EndGivenUp compares the cause passed to EndBattle with this text, so callers must use exactly
// this spelling for a player who leaves by choice.
constexpr const char* normalDisconnect = "NormalDisconnectForUserRequest";

// The game server reads its time stamps as whole seconds.
std::int64_t TimeStamp() {
    // The fraction is cut off, not rounded: 1700000000.9 goes as 1700000000.
    return core::TruncateToInt64(GameData::CurrentTimeStamp());
}

core::JsonNode GoldPrice(int32_t gold) {
    return ProfileInfo::Price::Gold(gold).ToDictionary();
}

double Counter(const BattleServer::BattleFacts& facts, const std::string& name) {
    const auto found = facts.counters.find(name);
    return found == facts.counters.end() ? 0.0 : found->second;
}

// Counters are whole numbers but for distances: a whole one goes as an integer.
core::JsonNode Number(double value) {
    // The cast back decides: 4.0 becomes 4, while 1.5 stays a fraction because no whole number
    // equals it.
    if (std::optional<int64_t> whole = core::CastToInt64(value);
        whole && static_cast<double>(*whole) == value)
        return *whole;
    return value;
}

core::JsonNode Snapshot(const BattleServer::BattleFacts& facts) {
    // Each pair holds the key in the record, then the name of the battle counter it is read from.
    // The two differ in more than case, as "shootsIrcm" and "Shoots_IRCM" show, so neither can be
    // derived from the other.
    static constexpr std::pair<const char*, const char*> counters[] = {
        {"shoots", "Shoots"},
        {"shootsSaclos", "Shoots_SACLOS"},
        {"shootsIrcm", "Shoots_IRCM"},
        {"shootsAtgw", "Shoots_ATGW"},
        {"shootsAgs", "Shoots_AGS"},
        {"shootsMachinegun", "Shoots_MachineGun"},
        {"hits", "Hits"},
        {"hitsSaclos", "Hits_SACLOS"},
        {"hitsAtgw", "Hits_ATGW"},
        {"hitsAgs", "Hits_AGS"},
        {"hitsMachinegun", "Hits_MachineGun"},
        {"hitsLandmine", "Hits_Landmine"},
        {"takenHits", "TakenHits"},
        {"takenHitsSaclos", "TakenHits_SACLOS"},
        {"takenHitsAtgw", "TakenHits_ATGW"},
        {"takenHitsAgs", "TakenHits_AGS"},
        {"takenHitsMachinegun", "TakenHits_MachineGun"},
        {"takenHitsLandmine", "TakenHits_Landmine"},
        {"givenDamage", "GivenDamage"},
        {"givenDamageSaclos", "GivenDamage_SACLOS"},
        {"takenDamage", "TakenDamage"},
        {"givenDamageAtgw", "GivenDamage_ATGW"},
        {"givenDamageAgs", "GivenDamage_AGS"},
        {"givenDamageMachinegun", "GivenDamage_MachineGun"},
        {"givenDamageLandmine", "GivenDamage_Landmine"},
        {"takenDamageSaclos", "TakenDamage_SACLOS"},
        {"takenDamageAtgw", "TakenDamage_ATGW"},
        {"takenDamageAgs", "TakenDamage_AGS"},
        {"takenDamageMachinegun", "TakenDamage_MachineGun"},
        {"takenDamageLandmine", "TakenDamage_Landmine"},
    };
    core::JsonNode stats = core::JsonNode::object();
    // The vehicle's own odometer wins. Without a vehicle the "Mileage" counter stands in, and
    // without that counter the distance is 0.
    stats["odometer"] = Number(facts.odometer.value_or(Counter(facts, "Mileage")));
    for (const auto& [key, counter] : counters)
        stats[key] = Number(Counter(facts, counter));
    // Without the own vehicle there is no armour left to tell.
    stats["clientArmor "] = Number(facts.armor.value_or(0.0));
    return stats;
}

}  // namespace

void BattleServer::Start() {
    Dispatcher::Subscribe<EventId::ItemTaken, &BattleServer::OnItemTaken>(this, 3);
}

// Undoes what Start and StartInputTracking connected. Both handlers work on this object, so
// neither may stay connected once it is gone.
void BattleServer::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ItemTaken, &BattleServer::OnItemTaken>(this);
    m_controllerChanges.Disconnect();
}

// Must run before StartBattle. The id of -1 keeps Update from sending until a registration
// succeeds, and dropping the held start request makes a late answer to an earlier registration
// count for nothing. A callback still waiting for that answer is dropped without being called.
void BattleServer::PrepareToBattle() {
    battleId = -1;
    eventsCounter = 0;
    options = BattleOptions{};
    options.bonusDispatcher.reset();
    result = BattleResult{};
    m_serverFailure.clear();
    m_finished = {};
    m_startRequest.reset();
    m_startResult = {};
}

void BattleServer::StartBattle(const Room& room, const VehicleUpgrades& vehicleUpgrades,
                               const std::map<VehicleInfo::VehicleParameter, float>& vehicleParameters,
                               const std::map<int32_t, int32_t>& consumables, bool isCreateRoom,
                               bool roomWasFulled, ResultCallback resultCallback) {
    // A room that is already full begins its battle with the registration: "timeStarted" goes as 0
    // and StartTimer has nothing left to report. Otherwise it goes as -1, and the first StartTimer
    // call queues the begin.
    isBattleBegin = roomWasFulled;
    auto parameter = [&vehicleParameters](VehicleInfo::VehicleParameter which) {
        const auto found = vehicleParameters.find(which);
        return found == vehicleParameters.end() ? 0.0F : found->second;
    };
    using enum VehicleInfo::VehicleParameter;
    // JSON object keys are text, so the ids are written out: two of consumable 5 become {"5": 2}.
    core::JsonNode consumablesInBattle = core::JsonNode::object();
    for (const auto& [id, count] : consumables)
        consumablesInBattle[std::to_string(id)] = count;
    core::JsonNode document = {
        {"tank", vehicleUpgrades.ToDictionary()},
        {"room",
         {{"name", room.name},
          {"maxPlayers", room.maxPlayers},
          {"isOpen", room.isOpen},
          {"isVisible", room.isVisible},
          {"summary", room.summary}}},
        {"map", engine::EnumName(static_cast<MapId>(room.mapId))},
        {"mapId", room.mapId},
        {"player",
         {{"teamId", room.matchedTeam},
          {"isVip", ProfileInfo::IsPlayerVIP()},
          {"isNewbie", ProfileInfo::IsNewbie()},
          {"level", ProfileInfo::Level()},
          {"armor", parameter(Armor)},
          {"damage", parameter(Damage)},
          {"rocketDamage", parameter(RocketDamage)},
          {"rof", parameter(RoF)},
          {"ircmRof", parameter(IRCMRoF)},
          {"speed", parameter(Speed)}}},
        {"level", room.level},
        {"mode", room.mode},
        {"fuel", ProfileInfo::FuelRequired()},
        {"punVersion", punVersion},
        {"protocolVersion", room.roomVersion},
        {"isCreateRoom", isCreateRoom},
        {"consumablesInBattle", std::move(consumablesInBattle)},
        {"timeStarted", roomWasFulled ? 0 : -1},
        {"ping", battleFacts().ping},
    };
    // The request is kept as a member because the answer handlers compare addresses with it to
    // tell the current registration from an older one.
    m_startRequest = Manager::CreateRequest("/battle/start");
    m_startRequest->Form().AddField("timestamp", std::to_string(TimeStamp()));
    m_startRequest->Form().AddField("json", core::WriteJson(document));
    m_startResult = std::move(resultCallback);
    Manager::StartAsyncRequest(m_startRequest, engine::MakeDelegate(this, &BattleServer::OnStartSuccess),
                               engine::MakeDelegate(this, &BattleServer::OnStartFail));
}

// Takes the id, the bonus settings and the bot names from the reply, then opens the battle for
// sending. A reply without "battleId" leaves -1, with which Update sends nothing.
void BattleServer::OnStartSuccess(Response& response) {
    if (&response.request() != m_startRequest.get())
        return;
    m_startRequest.reset();
    JsonPrefs& prefs = *response.Prefs();
    battleId = prefs.ValueInt("battleId", -1);
    if (prefs.Contains("options")) {
        options.loaded = true;
        prefs.BeginGroup("options");
        prefs.BeginGroup("BonusDispatcher");
        // FromPrefs reads the group that is open, hence the two nested groups around it. Both are
        // closed again before "bots" is looked up at the top level of the reply.
        options.bonusDispatcher = BonusDispatcher::FromPrefs(prefs);
        prefs.EndGroup();
        prefs.EndGroup();
    }
    const core::JsonNode* bots = prefs.ValueObjectDict("bots", nullptr);
    // This makes a copy, so the names outlive the reply. A reply without "bots" also clears the
    // names left from the battle before.
    botNames = bots ? std::make_shared<const core::JsonNode>(*bots) : nullptr;
    // The first batch waits out a full pause, 20 seconds by default, counted from the
    // registration.
    m_canSendEvents = sendEventsSeconds;
    StartInputTracking();
    // The member is emptied before the call, so the callback runs once and may itself start
    // another registration without its new callback being wiped afterwards.
    if (ResultCallback callback = std::exchange(m_startResult, {}))
        callback(true);
}

void BattleServer::OnStartFail(Response& response) {
    if (&response.request() != m_startRequest.get())
        return;
    m_startRequest.reset();
    // The failure is noted before the callback runs, so the callback can already read
    // ServerFailure().
    ServerFailed("did not register the battle", "/battle/start", response.error());
    if (ResultCallback callback = std::exchange(m_startResult, {}))
        callback(false);
}

// Completes a record with the facts of this moment and stores it as finished text. A kill at 5
// seconds therefore keeps its own statistics and time even if it is sent at 20, and a repeated
// batch carries the same "eventId". The ids count from 0 after PrepareToBattle and follow the
// queue's order.
void BattleServer::Enqueue(core::JsonNode record, const char* path) {
    const BattleFacts facts = battleFacts();
    record["stats"] = Snapshot(facts);
    record["ping"] = facts.ping;
    record["timestamp"] = TimeStamp();
    record["timeInBattle"] = facts.timeInBattle;
    record["timeInBattlePhoton"] = facts.timeInBattlePhoton;
    record["path"] = path;
    record["eventId"] = eventsCounter++;
    m_events.push_back(core::WriteJson(record));
}

void BattleServer::StartTimer(int32_t secondsFromStart) {
    if (isBattleBegin)
        return;
    isBattleBegin = true;
    Enqueue({{"timeStarted", secondsFromStart}}, "/battle/begin");
}

// Kills in the battle tutorial are not reported, though deaths are.
void BattleServer::Kill(int32_t victimId, int32_t experience) {
    if (ProfileInfo::IsBattleTutorial())
        return;
    Enqueue({{"victimId", victimId}, {"experience", experience}}, "/battle/kill");
}

void BattleServer::Death(int32_t killerId) {
    Enqueue({{"killerId", killerId}}, "/battle/death");
}

void BattleServer::UseConsumable(int32_t consumableId) {
    Enqueue({{"consumableId", consumableId}}, "/battle/useConsumable");
}

void BattleServer::BuyRespawnBonus(BonusItem::BonusType type, int32_t gold) {
    Enqueue({{"type", engine::EnumName(type)}, {"price", GoldPrice(gold)}}, "/battle/buyBonus");
}

void BattleServer::BuyGameProlongation(int32_t gold) {
    Enqueue({{"duration", GameData::ProlongTimeAddition()}, {"price", GoldPrice(gold)}},
            "/battle/buyProlongation");
}

void BattleServer::BuyHastenRespawn() {
    Enqueue(core::JsonNode::object(), "/battle/buyHastenRespawn");
}

void BattleServer::OnItemTaken(EventInfo_IIII& info) {
    // int3 is the player who took the item. Other players' pick-ups pass through the same event
    // and are left out here.
    if (ProfileInfo::IsBattleTutorial() || info.int3 != battleFacts().myPlayerId)
        return;
    Enqueue({{"item", engine::EnumName(static_cast<BonusItem::BonusType>(info.int1))},
             {"amount", info.int2},
             {"ownerId", info.int4}},
            "/battle/takeItem");
}

// Queues the final record and switches to sending without pauses. With an id below 1 nothing can
// be sent, so `finished` is called with false before this method returns; callers must be ready
// for that.
void BattleServer::EndBattle(const std::string& disconnectCause, ResultCallback finished) {
    if (battleId < 0) {
        // Nothing of a battle without an id is ever sent.
        m_events.clear();
        if (finished)
            finished(false);
        return;
    }
    // This closes the open time span and fills m_stats, so it has to come before the shares are
    // copied below.
    StopInputTracking();
    core::JsonNode controllerStats = core::JsonNode::object();
    for (const auto& [kind, share] : m_stats)
        controllerStats[kind] = share;
    const BattleFacts facts = battleFacts();
    const int32_t properEnd = core::TruncateToInt32(Counter(facts, "ProperEndBattle"));
    core::JsonNode record = {
        {"place", facts.place},
        {"isProperBattleEnd", properEnd},
        {"isPhotonDisconnect", core::TruncateToInt32(Counter(facts, "PhotonDisconnect"))},
        {"isEnoughPlayers", facts.isEnoughPlayers},
        {"disconnectCause", disconnectCause},
        {"controllerStats", std::move(controllerStats)},
    };
    if (GameData::IsTeamMode()) {
        record["myTeamScore"] = facts.friendTeamScore;
        record["enemyTeamScore"] = facts.enemyTeamScore;
    }
    m_isWaitingForBattleEnd = true;
    // A negative countdown lets Update send in its next frame. While the end is awaited, neither a
    // success nor a failure sets a new pause, so retries follow at once too. If a batch is already
    // in flight, the end waits for it and goes with the next one.
    m_canSendEvents = -1;
    m_sendEventsRetryCount = sendEventsRetryCount;
    m_countTryEndBattleRequest = 0;
    m_endFailure.clear();
    m_finished = std::move(finished);
    m_endCause = disconnectCause;
    // Kept with the cause for EndGivenUp, which may run many frames later and decides by them
    // whether the player sees a notice.
    m_endProperBattleEnd = properEnd;
    Enqueue(std::move(record), pathEnd);
    if (battleId == 0) {
        // Batches go only for an id of 1 or more: the end of a battle the server numbered 0 could never
        // be answered.
        EndGivenUp();
    }
}

void BattleServer::StartInputTracking() {
    m_trackingStartTime = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble());
    m_controllers.clear();
    m_stats.clear();
    m_isMouseActive = false;
    for (const engine::ControllerType type :
         {engine::ControllerType::Keyboard, engine::ControllerType::Mouse, engine::ControllerType::Joystick,
          engine::ControllerType::Custom})
        m_controllers.emplace(type, ControllerTime{});
    // The device in use as the battle is registered starts its span right away; otherwise it would
    // count only after the next change of device. The table has to be cleared before this.
    if (const auto last = engine::InputMapping::LastActiveControllerType())
        OnActiveControllerChanged(*last);
    m_controllerChanges = engine::InputMapping::AddLastActiveControllerChanged(
        [this](engine::ControllerType type) { OnActiveControllerChanged(type); });
}

// A touch screen's controls beside a mouse are the mouse's doing, so they leave the mouse in use.
void BattleServer::OnActiveControllerChanged(engine::ControllerType type) {
    if (m_isMouseActive && type == engine::ControllerType::Custom)
        return;
    const auto now = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble());
    // At most one span is open at a time, so closing the open one before starting the new one
    // keeps the shares from overlapping. Repeating the same device merely splits its time into two
    // spans that add up.
    for (auto& [kind, time] : m_controllers) {
        if (!time.isActive)
            continue;
        time.activeTime += now - time.lastActivationTime;
        time.isActive = false;
    }
    ControllerTime& opened = m_controllers[type];
    opened.isActive = true;
    opened.lastActivationTime = now;
    m_isMouseActive = type == engine::ControllerType::Mouse;
}

void BattleServer::StopInputTracking() {
    // Without a running tracking, a second call for instance, the shares already worked out stay
    // as they are.
    if (!m_controllerChanges.Connected())
        return;
    m_controllerChanges.Disconnect();
    const auto now = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble());
    // Every open span closes here, the mouse's too: re-activating the last device would leave the mouse
    // open when touches came last.
    for (auto& [kind, time] : m_controllers) {
        if (!time.isActive)
            continue;
        time.activeTime += now - time.lastActivationTime;
        time.isActive = false;
    }
    m_stats.clear();
    const float tracked = now - m_trackingStartTime;
    // No time has passed since the start, so there is nothing to divide by and the record gets no
    // shares.
    if (tracked <= 0)
        return;
    // Devices that were never used are left out. One second of keys and three of the mouse in a
    // battle of four seconds give 0.25 and 0.75.
    for (const auto& [kind, time] : m_controllers)
        if (std::abs(time.activeTime) > 1e-6F)
            m_stats[engine::EnumName(kind)] = time.activeTime / tracked;
}

void BattleServer::Update() {
    if (battleId < 1)
        return;
    const float delta = engine::Time::unscaledDeltaTime();
    if (m_isSendingActive) {
        // A batch that stays unanswered too long is ended here. The held request is dropped before
        // the failure is handled, so an answer arriving later no longer matches and is ignored.
        m_batchSeconds += delta;
        if (m_batchSeconds >= sendEventsTimeoutSeconds) {
            if (const auto& transfer = m_batch->Result())
                transfer->Abort();
            m_batch.reset();
            BatchFailed(nullptr);
        }
    }
    // The countdown also runs with an empty queue and goes on below zero. After a quiet spell
    // longer than the pause, the next record is therefore sent in the following frame.
    m_canSendEvents -= delta;
    if (m_canSendEvents < 0 && !m_isSendingActive && !m_events.empty())
        SendBatch();
}

void BattleServer::SendBatch() {
    // Records may join the queue while the batch is in flight. This count marks how many at the
    // front belong to it.
    m_eventsSendingCount = m_events.size();
    m_batch = Manager::CreateRequest("/battle/events");
    m_batch->Form().AddField("timestamp", std::to_string(TimeStamp()));
    m_batch->Form().AddField("battleId", std::to_string(battleId));
    m_batchHoldsEnd = false;
    for (const std::string& event : m_events) {
        m_batch->Form().AddField("events[]", event);
        // The plain text search spares parsing the records that do not contain the path. A parsed
        // match raises the number of attempts quoted in the error report.
        if (event.find(pathEnd) == std::string::npos)
            continue;
        m_batchHoldsEnd = true;
        core::JsonNode parsed;
        std::string error;
        if (core::ParseJson(event, parsed, error) && parsed.value("path", "") == pathEnd)
            ++m_countTryEndBattleRequest;
    }
    m_isSendingActive = true;
    m_batchSeconds = 0;
    Manager::StartAsyncRequest(m_batch, engine::MakeDelegate(this, &BattleServer::OnBatchSuccess),
                               engine::MakeDelegate(this, &BattleServer::OnBatchFail));
}

void BattleServer::OnBatchSuccess(Response& response) {
    if (&response.request() != m_batch.get())
        return;
    m_batch.reset();
    m_isSendingActive = false;
    if (!m_isWaitingForBattleEnd)
        m_canSendEvents = sendEventsSeconds;
    // Removes just what was sent: with two records in the batch and a third queued meanwhile, the
    // third stays. The lower of the two sizes is taken because ending a battle can empty the queue
    // during the flight.
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(m_eventsSendingCount, m_events.size())));
    // Comes after the erase, since the callback behind it may queue records or begin another
    // battle.
    if (m_batchHoldsEnd && m_isWaitingForBattleEnd)
        EndAnswered(response);
}

void BattleServer::OnBatchFail(Response& response) {
    if (&response.request() != m_batch.get())
        return;
    m_batch.reset();
    BatchFailed(&response);
}

// The records stay queued for the next attempt. A null response means that the time ran out.
// During the battle the retry waits for the short pause, 2 seconds by default.
void BattleServer::BatchFailed(const Response* response) {
    m_isSendingActive = false;
    if (!m_isWaitingForBattleEnd) {
        m_canSendEvents = sendEventsRetrySeconds;
        return;
    }
    // A batch sent before the end was queued costs none of the end's retries; the next batch
    // carries its records and the end together.
    if (!m_batchHoldsEnd)
        return;
    m_endFailure = response ? response->error() : std::string("no answer in time");
    engine::Debug::LogWarning("[BattleServer] The end of the battle was not taken: " + m_endFailure);
    // With 3 retries the first three failures bring the count to 0 and the fourth gives up, which
    // makes four attempts in all.
    if (m_sendEventsRetryCount > 0) {
        --m_sendEventsRetryCount;
        return;
    }
    EndGivenUp();
}

void BattleServer::ServerFailed(const std::string& what, const std::string& path, const std::string& why) {
    m_serverFailure = core::Format("the game server {0} {1}: '{2}' failed: {3}", Manager::CurrentServer(),
                                   what, path, why.empty() ? std::string("refused") : why);
    engine::Debug::LogWarning("[BattleServer] " + m_serverFailure);
}

void BattleServer::EndAnswered(Response& response) {
    // A reply without "result" still counts as an answer, and the fresh result from
    // PrepareToBattle stays in place.
    if (response.Prefs() && response.Prefs()->Contains("result"))
        result = BattleResult::FromPrefs(*response.Prefs());
    m_isWaitingForBattleEnd = false;
    if (ResultCallback finished = std::exchange(m_finished, {}))
        finished(true);
}

// Drops the whole queue, unsent battle events included, and reports the loss to the caller, the
// log and the error analytics. Waiting is over before the callback runs, so the callback sees the
// final state.
void BattleServer::EndGivenUp() {
    m_events.clear();
    m_isWaitingForBattleEnd = false;
    ServerFailed("did not take the battle's end", "/battle/events",
                 m_endFailure.empty() ? std::string("the battle has no id to send it with") : m_endFailure);
    engine::Debug::LogError("Battle result load failed!");
    if (ResultCallback finished = std::exchange(m_finished, {}))
        finished(false);
    AnalyticsErrorParameters::logError(
        AnalyticsErrorParameters()
            .SetType(AnalyticsErrorType::Request)
            .SetScript("BattleServer")
            .SetMethod("OnEndBattleRequestFaild")
            .SetObject(gameObject())
            .SetMessage(core::Format(
                "Error to send battle statistic after end battle; Count try end battle request = {0};",
                m_countTryEndBattleRequest)));
    // The notice is for a battle that ended properly or that the player left by choice. After any
    // other disconnect no box is shown here.
    if (m_endProperBattleEnd == 1 || m_endCause == normalDisconnect)
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("PhotonDisconnect"));
}

}  // namespace Http
