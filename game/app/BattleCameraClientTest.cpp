/*
 * Checks in a running battle that the map's camera, the own ship and the shared zoom state agree.
 * The fixture spawns the ship and lets 30 more frames pass. The test then looks at the battle from
 * inside As, so that the static accessors are asked on behalf of this client. Zooming is driven by
 * the bus event alone and read back through two separate accessors.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/cameras/BattleCamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace {

// One whole client alone in a battle on map 2, its ship spawned.
class BattleCameraClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = clients.Add();
        ASSERT_TRUE(deepreign::testing::OwnShipInBattle(clients, client, MapId::scnb_dr_map_02, matchMaker))
            << log.Text();
        ASSERT_TRUE(lockstep().Tick(30));
    }
    engine::testing::Lockstep& lockstep() { return clients.Clients(); }

    // Outlives the clients, being declared before them, so it can also hold the lines written
    // while they start.
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    std::size_t client = 0;
};

TEST_F(BattleCameraClientTest, TheMapsRigIsTheMainCameraBehindTheShipAndTheBattlesOneZoomState) {
    EXPECT_NE(log.Text().find("[BattleCamera] The camera follows Vehicle_"), std::string::npos);
    lockstep().As(client, [&] {
        BattleCamera* rig = BattleCamera::Instance();
        VehicleController* mine = BattleController::MyVehicle();
        ASSERT_NE(rig, nullptr);
        ASSERT_EQ(BattleCamera::Cam(), engine::Camera::main());
        EXPECT_EQ(rig->VehicleInView(), mine);
        EXPECT_EQ(VehicleLinks::battleCamera(), BattleCamera::Cam()->transform());
        // The rig stands over the ship and looks at its look point in the middle of the picture.
        const engine::Vector3 seen = BattleCamera::Cam()->WorldToViewportPoint(mine->LookPoint()->position());
        EXPECT_NEAR(seen.x, 0.5F, 0.01F);
        EXPECT_NEAR(seen.y, 0.5F, 0.01F);
        // A point behind a camera can project to the middle of the picture too, so the depth has
        // to be positive as well.
        EXPECT_GT(seen.z, 0);
        // Measured from the rig to the ship itself, not to its look point; it catches a camera
        // that aims correctly from far away.
        EXPECT_LT(engine::Vector3::Distance(rig->transform()->position(), mine->transform()->position()), 60);

        // The event carries no wanted state, it only flips the present one. The start is therefore
        // checked first, and two sends have to go from false to true and back.
        EXPECT_FALSE(VehicleLinks::isCameraZoomed());
        Dispatcher::Send<EventId::ChangeZoomState>();
        EXPECT_TRUE(VehicleLinks::isCameraZoomed());
        // Aiming asks through its own hook, which has to give the same answer as VehicleLinks.
        EXPECT_TRUE(AimingHooks::Current().isCameraZoomed());
        Dispatcher::Send<EventId::ChangeZoomState>();
        EXPECT_FALSE(VehicleLinks::isCameraZoomed());
    });
    EXPECT_NE(log.Text().find("[BattleCamera] Zoomed in."), std::string::npos);
    EXPECT_NE(log.Text().find("[BattleCamera] Zoomed out."), std::string::npos);
}

}  // namespace
