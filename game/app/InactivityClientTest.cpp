/*
 * Brings one client's ship into a battle on a fixed map and then, from inside that client's
 * context, looks up the observer the scene created and checks that it has taken up no vehicle.
 */
#include <gtest/gtest.h>

#include "engine/object/Find.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/props/InactivityObserver.h"

namespace {

// The battle scene brings its inactivity observer, which leaves this title's ship alone: it watches only the
// animal title's vehicle.
TEST(InactivityClientTest, TheBattleHoldsAnObserverThatLeavesTheShipAlone) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    const std::size_t client = clients.Add();
    engine::testing::Lockstep& lockstep = clients.Clients();
    ASSERT_TRUE(deepreign::testing::OwnShipInBattle(clients, client, MapId::scnb_dr_map_03, matchMaker))
        << log.Text();
    // The checks come two frames later, so they describe the observer in a running battle and not
    // just at entry.
    ASSERT_TRUE(lockstep.Tick(2));
    lockstep.As(client, [&] {
        const auto observers = engine::FindObjectsOfType<InactivityObserver>();
        // Reading element 0 below relies on this check, which leaves the lambda when the list is
        // empty.
        ASSERT_EQ(observers.size(), 1U);
        EXPECT_EQ(observers[0]->TankControllerBQ(), nullptr);
        EXPECT_FLOAT_EQ(observers[0]->firstNoticedValue, 0.333F) << "never turned into seconds";
    });
}

}  // namespace
