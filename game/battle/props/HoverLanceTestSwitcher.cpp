/*
 * Holds operations that act at once on shared battle state: the static ping limits, the bonus
 * dispatcher, the room client and the help-call hook. Each looks up what it needs when called, and
 * those that depend on a battle or a room do nothing without one. The timing part is separate:
 * TestLookups feeds small lambdas to TestAction, which repeats and times each, and it relies on
 * Awake having filled `testDict`.
 */
#include "game/battle/props/HoverLanceTestSwitcher.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(HoverLanceTestSwitcher, "HoverLanceTestSwitcher");

namespace {

constexpr int TEST_DICT_SIZE = 100;

// Keeps the optimiser from dropping a measured result.
template <class T>
void Keep(const T& value) {
    // The empty assembly takes the value's address and declares that it touches memory, so the
    // compiler has to have the value computed and stored by this point.
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace

void HoverLanceTestSwitcher::Awake() {
    // Maps each of 0 to 99 to itself, which gives TestLookups a key that is sure to be found.
    for (int i = 0; i < TEST_DICT_SIZE; ++i)
        testDict[i] = i;
    Dispatcher::Subscribe<EventId::AfterHangarInit, &HoverLanceTestSwitcher::OnAfterHangarInit>(this, 3);
}

void HoverLanceTestSwitcher::OnDestroy() {
    // Names the same event and method as the subscription in Awake, so the two have to change
    // together.
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &HoverLanceTestSwitcher::OnAfterHangarInit>(this);
}

void HoverLanceTestSwitcher::OnAfterHangarInit(EventInfo_SimpleEvent&) {}

void HoverLanceTestSwitcher::SetTestParams() {
    GameData::maxPing = RELAXED_PING;
    GameData::maxMasterPing = RELAXED_PING;
}

void HoverLanceTestSwitcher::SpawnBonuses() {
    if (BonusDispatcher* bonuses = BonusDispatcher::Instance())
        bonuses->GenerateMapBonuses(bonusesCount);
}

void HoverLanceTestSwitcher::ChangeMaster() {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // A missing client gives a null room, so the one check below also covers `client` for the rest
    // of the method.
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const VehicleController* vehicle = BattleRegistry::MyVehicle();
    if (room == nullptr || vehicle == nullptr)
        return;
    // The local player is found through the vehicle's owner; the lookup may fail, and then nothing
    // is changed.
    const engine::rooms::Player* owner = room->GetPlayer(vehicle->OwnerId());
    if (owner == nullptr)
        return;
    // Copies in the room's own order, so `front()` below is the first player who is not the owner.
    std::vector<engine::rooms::Player> others;
    for (const engine::rooms::Player& player : room->Players())
        if (player.ActorNumber() != owner->ActorNumber())
            others.push_back(player);
    // With no master known, `ownerIsMaster` is false and the loop at the end skips every player,
    // so nothing is sent.
    const std::optional<engine::rooms::Player> master = client->MasterClient();
    const bool ownerIsMaster = master && master->ActorNumber() == owner->ActorNumber();
    if (ownerIsMaster) {
        // A master alone in the room keeps the role; `front()` on an empty vector would be
        // undefined.
        if (others.empty())
            return;
        client->SetMasterClient(others.front().ActorNumber());
        engine::Debug::Log("Switch Master to Other Player");
        Dispatcher::Send<EventId::SwitchMasterFromMe>();
        return;
    }
    // Looks for the master among the others and returns at the first match, so one call sends at
    // most one request.
    for (const engine::rooms::Player& player : others) {
        if (!master || player.ActorNumber() != master->ActorNumber())
            continue;
        // The room service hands the role over only at the master's own request.
        client->SetMasterClient(owner->ActorNumber());
        engine::Debug::Log("Switch Master to Me");
        Dispatcher::Send<EventId::SwitchMasterFromMe>(Dispatcher::EventTargetType::ToSpecific,
                                                      player.ActorNumber());
        return;
    }
}

void HoverLanceTestSwitcher::SendTestHelpCall() {
    // The expiry is in whole seconds: at a time stamp of 1000.7 it is 1000 + 30 = 1030.
    const HV::HelpCall::HelpCall call("TestRoom", 1201, 5, 17,
                                      std::floor(GameData::CorrectedCurrentTimeStamp()) + HELP_CALL_SECONDS, 376,
                                      "TestPlayer", 1, 0, 0, "", true, 0);
    handleNewHelpCall(call, HV::HelpCall::HelpCallController::SenderArea::All);
}

void HoverLanceTestSwitcher::TestAction(const std::string& label, const std::function<void()>& action) {
    // A steady clock, so that setting the system time during the run cannot distort the result.
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < TEST_RUNS; ++i)
        action();
    // The cast drops fractions of a millisecond, so 41.9 ms is logged as 41.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    engine::Debug::LogError(
        core::Format("Result for {0} is {1}", label, static_cast<int64_t>(elapsed.count())));
}

void HoverLanceTestSwitcher::TestLookups() {
    // Built before any timing starts, so the results hold the cost of the lookups and not of
    // filling the containers.
    const std::map<int, bool> flags{{1, true}, {2, false}, {3, true}};
    const std::set<int> numbers{1, 2, 3};
    // With the 100 entries from Awake this is key 50, so the last lookup is a hit.
    const int half = static_cast<int>(testDict.size() / 2);
    TestAction("page compared with none", [&] { Keep(dailyBonusPage.get() == nullptr); });
    // Shows what the loop and the call through `std::function` cost by themselves, a share that is
    // in the other results too.
    TestAction("empty action", [] {});
    TestAction("another empty action", [] {});
    TestAction("key in a map of int to bool", [&] { Keep(flags.contains(2)); });
    TestAction("int in a set", [&] { Keep(numbers.contains(2)); });
    TestAction("lookup with default", [&] {
        // A single `find` serves both the test and the read; `operator[]` would insert a missing
        // key.
        const auto found = testDict.find(half);
        Keep(found != testDict.end() ? found->second : 0);
    });
}

// `testDict` is left out, as Awake fills it at run time.
void HoverLanceTestSwitcher::Fields(engine::FieldVisitor& f) {
    f("maxPlayers", maxPlayers);
    f("battleDuration", battleDuration);
    f("prolongTimeAddition", prolongTimeAddition);
    f("bonusesCount", bonusesCount);
    f("maxBotCount", maxBotCount);
    f("disableMaxPing", disableMaxPing);
    f("dailyBonusPage", dailyBonusPage);
}
