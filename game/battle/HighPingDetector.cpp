/*
 * Samples the round trip time in two coroutines that start when the player's tank appears and run
 * side by side. Detection counts bad checks in cycles, raises or drops an alarm, and disconnects
 * when a cycle has too many. CheckPingToSwitchMaster feeds CheckPingPass, which publishes pings
 * and averages and, on the master, hands the role over after a run of bad samples or when another
 * player's average is clearly better. Both rest while the shared enabled flag is false and end
 * when the connection is gone. The choice of a successor rests entirely on properties the other
 * clients published, so joining and leaving reset them.
 */
#include "game/battle/HighPingDetector.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <numeric>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/BattleConnectManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(HighPingDetector, "HighPingDetector");

struct HighPingDetector::State {
    bool isEnabled = true;
};

namespace {

HighPingDetector::State& S() {
    return engine::Live<HighPingDetector::State>();
}

// May be null; each user in this file tests it before use.
engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

bool Connected() {
    const auto* client = Client();
    return client && client->IsConnected();
}

// Without a client this is false, so a handler that tests it goes on; the property writes then do
// nothing and both coroutines end at their first Connected() test.
bool Offline() {
    const auto* client = Client();
    return client && client->OfflineMode();
}

// 0 stands for no client and would read as a perfect ping, so the coroutines test Connected()
// before they sample.
int CurrentPing() {
    const auto* client = Client();
    return client ? client->LastRoundTripTime() : 0;
}

// Counts from the options: a quotient that is no number or out of range (a zero divisor) counts as none.
int NearestInt(double value) {
    const double rounded = core::RoundHalfToEven(value);
    // The test must come before the cast, because converting an infinite or out-of-range double to
    // int is undefined.
    return std::isfinite(rounded) && std::abs(rounded) < 1e9 ? static_cast<int>(rounded) : 0;
}

// A published value of another player; missing or of another type reads as the fallback.
int IntProperty(const engine::rooms::Player& player, std::string_view key, int fallback) {
    const engine::rooms::Value* value = player.CustomProperties().Find(std::string(key));
    return value && value->IsInt() ? value->AsInt() : fallback;
}

bool ReadyToTakeMastery(const engine::rooms::Player& player) {
    const engine::rooms::Value* value =
        player.CustomProperties().Find(std::string(HighPingDetector::READY_TO_TAKE_MASTERY));
    return value && value->IsBool() && value->AsBool();
}

void SetLocalProperty(std::string_view key, engine::rooms::Value value) {
    // Without a connection the change is dropped, not kept for later. Only the one key is in the
    // change, so the player's other properties stay as they are.
    if (auto* client = Client(); client && client->IsConnected()) {
        engine::rooms::StringTable change;
        change.Set(std::string(key), std::move(value));
        client->SetLocalPlayerProperties(change);
    }
}

// "AveragePing" as "Average Ping".
std::string InWords(std::string_view name) {
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Skipping index 0 avoids a leading blank. The cast matters because isupper is undefined
        // for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])))
            words += ' ';
        words += name[i];
    }
    return words;
}

// The smallest value of the candidates; the first one on a tie.
std::optional<HighPingDetector::Candidate> Smallest(const std::vector<HighPingDetector::Candidate>& candidates) {
    const auto best = std::min_element(candidates.begin(), candidates.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (best == candidates.end())
        return std::nullopt;
    return *best;
}

}  // namespace

bool HighPingDetector::IsEnabled() {
    return S().isEnabled;
}

void HighPingDetector::SetEnabled(bool value) {
    S().isEnabled = value;
}

namespace {
// Samples of one interval within a span of seconds: none when the interval is not shorter than the span, and
// the seconds themselves when there is no interval.
int SamplesWithin(float interval, float span) {
    // Only the sizes count, so an interval of -2 works like 2.
    const double cp = std::abs(interval);
    const double seconds = std::abs(span);
    if (cp == 0)
        return NearestInt(seconds);
    // A 4 second interval in a 30 second span gives 7.5, rounded to 8; an interval of 30 gives 0,
    // which callers take as switched off.
    return cp < seconds ? NearestInt(seconds / cp) : 0;
}
}  // namespace

int HighPingDetector::CountPingsForAP() {
    return SamplesWithin(GameData::intervalCP, GameData::intervalAP);
}

int HighPingDetector::CountStepsMP() {
    return SamplesWithin(GameData::intervalCP, GameData::timeMP);
}

bool HighPingDetector::IsCanSwitchMaster() {
    const auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    return room && client->IsMasterClient() && room->PlayerCount() > 1;
}

// Does not ask whether the successor has declared itself ready, unlike the hand-overs in
// CheckPingPass. Without a player under the limit this client stays master.
void HighPingDetector::ForceSwitchMasterFromMe() {
    if (!IsCanSwitchMaster())
        return;
    if (auto successor = FindPlayerWithMinPing(true, false))
        SwitchMasterFromMe(successor->first, ReasonForSwitching::Pause, successor->second);
}

// Does not check that this client may give the role away; the callers here test
// IsCanSwitchMaster() first. The ping is used for the log line alone.
void HighPingDetector::SwitchMasterFromMe(const engine::rooms::Player& player, ReasonForSwitching reason,
                                          int ping) {
    engine::Debug::Log(core::Format(
        "<color=yellow>[HighPingDetector] Switch master based on the ={0}= to \"{1}\" (average ping: {2})</color>",
        InWords(engine::EnumName(reason)), engine::Debug::Escape(player.NickName()), ping));
    if (auto* client = Client())
        client->SetMasterClient(player.ActorNumber());
    Dispatcher::Send<EventId::SwitchMasterFromMe>();
}

// With isFilterMaxPing the current pings are compared and those at or over the limit drop out.
// Without it the averages are compared and no limit applies, so even a player with an unknown ping
// can be returned.
std::optional<HighPingDetector::Candidate> HighPingDetector::FindPlayerWithMinPing(bool isFilterMaxPing,
                                                                                    bool isReadiness) {
    const auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room)
        return std::nullopt;
    std::vector<engine::rooms::Player> others;
    for (const engine::rooms::Player& player : room->Players())
        if (!player.IsLocal() && (!isReadiness || ReadyToTakeMastery(player)))
            others.push_back(player);
    if (others.empty())
        return std::nullopt;
    // A player who has not published the key takes part with NULL_PING, so anyone with a lower
    // published value goes first.
    const auto paired = [&](std::string_view key) {
        std::vector<Candidate> candidates;
        for (const engine::rooms::Player& player : others)
            candidates.emplace_back(player, IntProperty(player, key, NULL_PING));
        return candidates;
    };
    if (isFilterMaxPing) {
        std::vector<Candidate> candidates = paired(PING_PROPERTY);
        // A ping equal to the limit is dropped too: with a limit of 500, 499 stays and 500 goes.
        // Smallest then returns none if the list is empty.
        std::erase_if(candidates,
                      [](const Candidate& c) { return c.second >= GameData::maxPingToSwitchMaster; });
        return Smallest(candidates);
    }
    std::optional<Candidate> byAverage = Smallest(paired(AVERAGE_PING_PROPERTY));
    // The smallest average being NULL_PING means that nobody has a lower one, whether it is
    // missing or was reset on joining. The number returned after this point is a current ping, not
    // an average.
    if (!byAverage || byAverage->second != NULL_PING)
        return byAverage;
    // Nobody has an average yet.
    return Smallest(paired(PING_PROPERTY));
}

void HighPingDetector::SendReadyToTakeMastery(bool ready) {
    SetLocalProperty(READY_TO_TAKE_MASTERY, engine::rooms::Value(ready));
}

// Halves go to the even neighbour: 10 and 11 give 10, 11 and 12 give 12. The sum is a double so
// that many large pings cannot overflow an int, and the mean is clamped before the cast because an
// out-of-range conversion to int16_t is undefined.
int16_t HighPingDetector::AveragePing(const std::vector<int>& values) {
    if (values.empty())
        return 0;
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    const double mean = core::RoundHalfToEven(sum / static_cast<double>(values.size()));
    return static_cast<int16_t>(std::clamp(mean, -32768.0, 32767.0));
}

void HighPingDetector::SendPing(int ping, bool isAveragePing) {
    SetLocalProperty(isAveragePing ? AVERAGE_PING_PROPERTY : PING_PROPERTY,
                     engine::rooms::Value(static_cast<std::int32_t>(ping)));
}

// The handlers are bound to this object, so each subscription here needs its counterpart in
// OnDestroy.
void HighPingDetector::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &HighPingDetector::OnMainTankAppeared>(this, 3);
    Dispatcher::Subscribe<EventId::BeforeReconnecting, &HighPingDetector::OnBeforeReconnecting>(this, 3);
    Dispatcher::Subscribe<EventId::NowImMaster, &HighPingDetector::OnImMaster>(this, 3);
    Dispatcher::Subscribe<EventId::PhotonJoinedRoom, &HighPingDetector::OnJoinedRoom>(this, 3);
    Dispatcher::Subscribe<EventId::OnExitToHangar, &HighPingDetector::OnExitToHangar>(this, 3);
}

void HighPingDetector::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &HighPingDetector::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &HighPingDetector::OnBeforeReconnecting>(this);
    Dispatcher::Unsubscribe<EventId::NowImMaster, &HighPingDetector::OnImMaster>(this);
    Dispatcher::Unsubscribe<EventId::PhotonJoinedRoom, &HighPingDetector::OnJoinedRoom>(this);
    Dispatcher::Unsubscribe<EventId::OnExitToHangar, &HighPingDetector::OnExitToHangar>(this);
}

// When the link is not kept alive in the background the flag is left as it is, and the watches go
// on by their own connection tests.
void HighPingDetector::OnApplicationPause(bool paused) {
    const auto* client = Client();
    if (client && client->BackgroundTimeout() > 0.1f && GameData::AllowBackgroundConnection())
        SetEnabled(!paused);
}

void HighPingDetector::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    if (Offline())
        return;
    SendReadyToTakeMastery(true);
    engine::Debug::Log(core::Format("[HighPingDetector] Watching the room link: above {0} ms the battle is left.",
                                    GameData::MaxPing()));
    StartCoroutine(Detection());
    StartCoroutine(CheckPingToSwitchMaster());
}

// Ends both watches; within this class only the next MainTankAppeared starts them again.
void HighPingDetector::OnBeforeReconnecting(EventInfo_SimpleEvent&) {
    StopAllCoroutines();
}

// Samples taken before this client became master do not count towards its first average as master.
// The run of bad samples needs no reset here, since CheckPingPass keeps it at zero for anyone who
// cannot hand over.
void HighPingDetector::OnImMaster(EventInfo_B&) {
    pings.clear();
}

// Until its tank appears, the client is thus passed over wherever readiness is asked for, and an
// average left from before cannot make it look like a good successor.
void HighPingDetector::OnJoinedRoom(EventInfo_SimpleEvent&) {
    if (Offline())
        return;
    SendPing(NULL_PING, true);
    SendReadyToTakeMastery(false);
}

void HighPingDetector::OnExitToHangar(EventInfo_SimpleEvent&) {
    const auto* client = Client();
    if (Offline() || !client || !client->InRoom())
        return;
    SendPing(NULL_PING, true);
    SendReadyToTakeMastery(false);
}

// A period of 8 and an interval of 1 give 8 checks and 8 / 2 - 1 = 3 tolerated failures. Short
// cycles still tolerate one, and the inner max keeps clamp's upper bound from falling below its
// lower one. An interval of 0 divides to infinity and so gives no checks. The second initializer
// reads detectionCount, which must stay declared before maxFailureCount.
HighPingDetector::DetectionCycle::DetectionCycle(float period, float interval)
    : detectionCount(NearestInt(static_cast<double>(period) / interval)),
      maxFailureCount(std::clamp(detectionCount / 2 - 1, 1, std::max(detectionCount, 1))) {}

void HighPingDetector::DetectionCycle::Begin() {
    failureCount = 0;
    check = 0;
}

// With 8 checks and a limit of 300, four pings of 400 return true at the fourth, since 4 exceeds
// 3. That return comes before the alarm is looked at, so alarmChanged stays unset. A ping equal to
// the limit is no failure.
bool HighPingDetector::DetectionCycle::Check(int ping, int limit, std::optional<bool>& alarmChanged) {
    ++check;
    if (ping > limit && ++failureCount > maxFailureCount)
        return true;
    // Three bad pings and then good ones: at check 4, 2 < 3 turns the alarm on; at check 6, 3 < 3
    // is false and turns it off.
    const bool bad = check / 2 < failureCount;
    // Before the middle a single spike would already be a majority (0 < 1 at check 1), so the
    // alarm does not move until then.
    if (bad != alarm && check >= detectionCount / 2) {
        alarm = bad;
        alarmChanged = alarm;
    }
    return false;
}

engine::Routine HighPingDetector::Detection() {
    // The number of checks is fixed here for the coroutine's life, while the ping limit and the
    // wait between checks are read anew each time.
    DetectionCycle cycle(GameData::pingDetectionPeriod, GameData::pingDetectionInterval);
    while (Connected()) {
        // The yield is essential: with the watch disabled or a cycle of no checks, the loop would
        // otherwise spin without giving up the frame.
        if (!IsEnabled() || cycle.Checks() < 1) {
            co_yield engine::WaitForNextFrame{};
            continue;
        }
        cycle.Begin();
        // Disabling the watch in mid-cycle abandons the cycle; its failures are forgotten when the
        // next one begins.
        for (int i = 1; i <= cycle.Checks() && IsEnabled(); ++i) {
            const int ping = CurrentPing();
            const int limit = GameData::MaxPing();
            std::optional<bool> alarmChanged;
            if (cycle.Check(ping, limit, alarmChanged)) {
                engine::Debug::LogWarning(core::Format(
                    "<color=yellow>[HighPingDetector] Disconnect due to high ping! Max ping={0}; Last ping={1}</color>",
                    limit, ping));
                // A master drops the connection itself, while other clients go through the connect
                // manager if there is one. The watch ends either way.
                if (Disconnect::BattleConnectManager::IsMasterClient()) {
                    if (auto* client = Client())
                        client->Disconnect();
                } else if (auto* guard = Disconnect::BattleConnectManager::Instance()) {
                    guard->ForcedDisconnect();
                }
                co_return;
            }
            if (alarmChanged) {
                EventInfo_B info(*alarmChanged);
                Dispatcher::Send<EventId::HighPingAlarm>(info);
            }
            co_yield engine::WaitForSeconds(GameData::pingDetectionInterval);
            // The link may have gone during the wait, and the outer loop would not notice before
            // the cycle's end.
            if (!Connected())
                co_return;
        }
    }
}

engine::Routine HighPingDetector::CheckPingToSwitchMaster() {
    // An interval of 0 ends this watch for good, although the counting functions still give
    // numbers for it.
    while (Connected() && GameData::intervalCP != 0) {
        if (!IsEnabled()) {
            co_yield engine::WaitForNextFrame{};
            continue;
        }
        try {
            CheckPingPass(CurrentPing());
        } catch (const std::exception& error) {
            // A pass that fails leaves the watch running.
            engine::Debug::LogWarning(std::string("[HighPingDetector] ") + error.what());
        }
        // Stands outside the try block, so a pass that throws is also followed by the wait and a
        // lasting error cannot turn into a busy loop.
        co_yield engine::WaitForSecondsRealtime(std::abs(GameData::intervalCP));
    }
}

// The order matters: the run of bad samples is judged first, then the average of the earlier
// samples, and this pass's ping is added last.
void HighPingDetector::CheckPingPass(int ping) {
    const int stepsMP = CountStepsMP();
    if (stepsMP != 0 && IsCanSwitchMaster()) {
        // A negative stepMP is a rest after a hand-over, counted up by one each pass. From -5,
        // four passes are skipped and the fifth reaches 0, where samples are looked at again.
        if (++stepMP >= 0) {
            if (ping > GameData::maxPingToSwitchMaster) {
                // With three steps required, bad samples take stepMP to 1, 2 and 3, and the third
                // triggers the search. One sample at or under the limit sets the run back to 0.
                maxPings.push_back(ping);
            } else if (stepMP > 0) {
                stepMP = 0;
                maxPings.clear();
            }
            if (stepMP >= stepsMP) {
                if (auto successor = FindPlayerWithMinPing(true, true)) {
                    SwitchMasterFromMe(successor->first, ReasonForSwitching::MaxPing, successor->second);
                    // Publishes the average of the bad run, so the next master weighs this client
                    // by its present link and not by an older, better average.
                    SendPing(AveragePing(maxPings), true);
                    stepMP = -NearestInt(5.0 / std::abs(GameData::intervalCP));
                } else {
                    // Nobody suitable was found, so a whole new run is needed before the next
                    // search.
                    stepMP = 0;
                }
                maxPings.clear();
                // Also keeps the average below from being due in this pass, so one pass cannot
                // hand over twice.
                pings.clear();
            }
        }
    } else if (stepMP != 0) {
        // Reached when the role is gone, nobody else is in the room or the run watch is off. It
        // also cuts short a rest, so a client that becomes master again starts from zero.
        stepMP = 0;
        maxPings.clear();
    }
    const int countAP = CountPingsForAP();
    // The current ping is not among the samples yet: with a count of 3, the fourth pass computes
    // the average of the first three.
    if (countAP != 0 && static_cast<int>(pings.size()) >= countAP) {
        averagePing = AveragePing(pings);
        SendPing(averagePing, true);
        pings.clear();
        if (IsCanSwitchMaster()) {
            auto successor = FindPlayerWithMinPing(false, true);
            // An average of 100 against 71 is 29 better, and against 70 it is 30; a deltaAP of 30
            // accepts only the second. The margin keeps the role from wandering between players
            // with similar links.
            if (successor && averagePing - successor->second >= std::abs(GameData::deltaAP))
                SwitchMasterFromMe(successor->first, ReasonForSwitching::AveragePing, successor->second);
        }
    }
    // With the average switched off, no samples pile up and the current ping is not published
    // either.
    if (countAP != 0) {
        pings.push_back(ping);
        SendPing(ping, false);
    }
}
