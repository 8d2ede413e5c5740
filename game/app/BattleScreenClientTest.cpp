#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Label.h"
#include "game/app/ShipPilot.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/ship/ShipController.h"
#include "game/data/GameData.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/buttons/SwitchGear.h"

namespace {

constexpr int kRoadFrames = 600;

int LitMarks(const SwitchGear& gear) {
    int lit = 0;
    for (const auto* marks : {&gear.PositiveGears(), &gear.NegativeGears()})
        for (IndicatorGear* mark : *marks)
            lit += mark && mark->IsLit() ? 1 : 0;
    return lit;
}

// A whole client's battle scene brings its battle screen, which is shown once the player's ship appears and
// whose gear marks follow the ship's gear as the pilot shifts.
TEST(BattleScreenClientTest, TheBattleScreenComesWithTheShipAndItsGearMarksFollowTheShipsGear) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    const std::size_t client = clients.Add();
    engine::testing::Lockstep& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(client).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    lockstep.As(client, [&] { deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker); });
    const auto own = [&] {
        return lockstep.As(client, [] { return BattleController::MyVehicle() != nullptr; });
    };
    ASSERT_TRUE(lockstep.TickUntil(own, 1800)) << log.Text();
    ASSERT_TRUE(lockstep.Tick(2));
    lockstep.As(client, [&] {
        ASSERT_NE(BattleGUI::Instance(), nullptr);
        EXPECT_TRUE(BattleGUI::IsInitialized());
        EXPECT_EQ(GameData::CurSceneGuiCamera(), BattleGUI::Instance()->GuiCamera());
        ASSERT_NE(SwitchGear::Instance(), nullptr);
        EXPECT_FALSE(SwitchGear::Instance()->PositiveGears().empty());
        engine::GameObject::Create("Pilot")->AddComponent<deepreign::ShipPilot>();
    });
    EXPECT_NE(log.Text().find("[BattleGUI] The battle screen is shown over the player's ship."),
              std::string::npos);

    const auto shifted = [&] {
        return lockstep.As(client, [] {
            const auto* ship = dynamic_cast<const ShipController*>(BattleController::MyVehicle());
            return ship && ship->CurrentGear() > 1;
        });
    };
    ASSERT_TRUE(lockstep.TickUntil(shifted, 1200)) << log.Text();
    lockstep.As(client, [&] {
        const auto* ship = dynamic_cast<const ShipController*>(BattleController::MyVehicle());
        const SwitchGear* gear = SwitchGear::Instance();
        EXPECT_EQ(gear->LastGear(), ship->CurrentGear());
        EXPECT_EQ(LitMarks(*gear), ship->CurrentGear());
    });
}

}  // namespace
