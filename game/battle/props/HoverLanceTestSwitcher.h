#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/object/Script.h"
#include "game/chat/HelpCall.h"
#include "game/chat/HelpCallController.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

// A developer's tool: nothing in the program calls its operations; a developer puts it on a scene object
// and starts them by hand. It relaxes the ping limits, spawns bonuses, moves mastership, injects a test
// help call and measures the cost of a few lookups.
class HoverLanceTestSwitcher : public engine::Script {
public:
    // The help-call controller's taking of a new call from a sender area.
    static inline core::Hook<void(const HV::HelpCall::HelpCall&,
                                  HV::HelpCall::HelpCallController::SenderArea)>
        handleNewHelpCall{"HoverLanceTestSwitcher::handleNewHelpCall"};

    static constexpr int32_t RELAXED_PING = 10000;
    static constexpr int64_t TEST_RUNS = 10'000'000;
    static constexpr int64_t HELP_CALL_SECONDS = 30;

    int32_t maxPlayers = 4;
    int32_t battleDuration = 120;
    int32_t prolongTimeAddition = 120;
    int32_t bonusesCount = 5;
    int32_t maxBotCount = 7;
    bool disableMaxPing = true;
    engine::Ref<engine::GameObject> dailyBonusPage;
    std::map<int, int> testDict;

    // The ping limits so high that no client leaves for its ping.
    void SetTestParams();
    // `bonusesCount` map bonuses, as the master places them.
    void SpawnBonuses();
    // Hands mastership from the local player to the first other one, or asks the master for it.
    void ChangeMaster();
    void SendTestHelpCall();
    // Runs the action TEST_RUNS times and logs the milliseconds it took as an error line.
    void TestAction(const std::string& label, const std::function<void()>& action);
    // TestAction over six small lookups and comparisons.
    void TestLookups();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnAfterHangarInit(EventInfo_SimpleEvent& info);
};
