#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/object/Script.h"
#include "engine/rooms/Room.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"

// Watches the local client's round trip to the room service: a client whose ping stays too high leaves the
// battle, and a master with a bad link hands the master role to a player with a better one. Every client
// publishes its ping, its average and whether it may take the role as player properties, so the master
// chooses without asking.
class HighPingDetector : public engine::Script {
public:
    struct State;

    static constexpr std::string_view PING_PROPERTY = "Ping";
    static constexpr std::string_view AVERAGE_PING_PROPERTY = "AveragePing";
    static constexpr std::string_view READY_TO_TAKE_MASTERY = "ReadyToTakeMastery";
    // What a missing ping reads as.
    static constexpr int NULL_PING = 10000;

    enum class ReasonForSwitching : int32_t { AveragePing = 1, MaxPing = 2, Pause = 3, Test = 99 };
    friend constexpr auto EnumNameTable(ReasonForSwitching) {
        using enum ReasonForSwitching;
        return std::to_array<engine::EnumEntry<ReasonForSwitching>>(
            {{AveragePing, "AveragePing"}, {MaxPing, "MaxPing"}, {Pause, "Pause"}, {Test, "Test"}});
    }

    using Candidate = std::pair<engine::rooms::Player, int>;

    // One detection cycle, fed the ping at each check: a client whose ping exceeds the limit at more than
    // `MaxFailures()` checks of a cycle is to leave, and the alarm follows whether more than half of the
    // checks so far were bad, from the cycle's middle on. The alarm carries over from cycle to cycle.
    class DetectionCycle {
    public:
        DetectionCycle(float period, float interval);
        int Checks() const { return detectionCount; }
        int MaxFailures() const { return maxFailureCount; }
        bool Alarm() const { return alarm; }
        void Begin();
        // True when the client is to leave; `alarmChanged` is set when the alarm turns.
        bool Check(int ping, int limit, std::optional<bool>& alarmChanged);

    private:
        int detectionCount = 0;
        int maxFailureCount = 1;
        int failureCount = 0;
        int check = 0;
        bool alarm = false;
    };

    // False while the application is paused with its room link kept alive; both watches rest meanwhile.
    static bool IsEnabled();
    static void SetEnabled(bool value);
    // Samples in one average; 0 switches the average off.
    static int CountPingsForAP();
    // Consecutive samples above the hand-over limit before a hand-over; 0 switches it off.
    static int CountStepsMP();
    // This client is the master and somebody else is in the room.
    static bool IsCanSwitchMaster();
    // Hands the master role to the player with the lowest ping under the hand-over limit, if any.
    static void ForceSwitchMasterFromMe();
    static void SwitchMasterFromMe(const engine::rooms::Player& player, ReasonForSwitching reason, int ping);
    // The best successor among the other players and its ping (or average), or none.
    static std::optional<Candidate> FindPlayerWithMinPing(bool isFilterMaxPing, bool isReadiness);
    static void SendReadyToTakeMastery(bool ready);
    // The mean, rounded half to even.
    static int16_t AveragePing(const std::vector<int>& values);

    void SendPing(int ping, bool isAveragePing);
    // One pass of the hand-over watch with the ping just sampled.
    void CheckPingPass(int ping);

    const std::vector<int>& Pings() const { return pings; }
    int LastAveragePing() const { return averagePing; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Detection();
    engine::Routine CheckPingToSwitchMaster();

    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnBeforeReconnecting(EventInfo_SimpleEvent& info);
    void OnImMaster(EventInfo_B& info);
    void OnJoinedRoom(EventInfo_SimpleEvent& info);
    void OnExitToHangar(EventInfo_SimpleEvent& info);

    std::vector<int> pings;
    int averagePing = 0;
    std::vector<int> maxPings;
    int stepMP = 0;
};
