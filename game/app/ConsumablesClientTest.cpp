#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Label.h"
#include "players/PilotHands.h"
#include "players/ShipPilot.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/GameData.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/IEPanel.h"

namespace {

constexpr int kRoadFrames = 600;
constexpr int REPAIR_KIT = 1;
constexpr int EXTINGUISHER = 2;

std::vector<int> UsesStored(const gameserver::GameServer& server) {
    std::vector<int> uses;
    for (const auto& battle : server.Battles())
        for (const auto& record : battle.records)
            if (record.value("path", "") == "/battle/useConsumable")
                uses.push_back(record.value("consumableId", 0));
    return uses;
}

// A new player's stock goes into battle in the hangar's default slots, which the battle screen's consumable
// row shows with their counts; with its ship smoking below half health the pilot taps the extinguisher's
// and the repair kit's buttons as they become ready, the extinguisher's timed effect shows on the item and
// effect panel until it ends, and the game server stores both uses.
TEST(ConsumablesClientTest,
     TheRowShowsTheStockAndThePilotRepairsItsShipThroughItsButtonsAndTheServerStoresIt) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    // Effects end on the room service's clock.
    clients.RunOnFrameClock();
    const std::size_t client = clients.Add();
    engine::testing::Lockstep& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(client).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    // Alone: an enemy in sight would have the pilot spend other items.
    lockstep.As(client, [&] {
        GameData::isBotsEnabled = false;
        deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker);
    });
    const auto own = [&] {
        return lockstep.As(client, [] { return BattleController::MyVehicle() != nullptr; });
    };
    ASSERT_TRUE(lockstep.TickUntil(own, 1800)) << log.Text();
    ASSERT_TRUE(lockstep.Tick(2));
    lockstep.As(client, [&] {
        // The tutorial's guided missile (20) is left to its tutorial; the first other super weapon goes.
        const std::vector<int> shown{1, 2, 3, 21};
        for (std::size_t slot = 0; slot < shown.size(); ++slot) {
            const BattleConsumableButton* button =
                deepreign::ConsumableButtonOf(deepreign::CONSUMABLE_ACTIONS[slot]);
            ASSERT_NE(button, nullptr) << slot;
            EXPECT_EQ(button->Id(), shown[slot]) << slot;
            EXPECT_NE(button->State(), BattleConsumableButton::ButtonState::Disabled) << slot;
        }
        const BattleConsumableButton* kit = deepreign::ConsumableButtonOf("Use Consumable 1");
        ASSERT_NE(kit->lblCount.get(), nullptr);
        EXPECT_EQ(kit->lblCount->text(), "2") << "the stock's five, as many as a battle takes";
        VehicleController* ship = BattleController::MyVehicle();
        ship->SetArmor(ship->MaxArmor() / 3);
        ship->SetArmor();
        engine::GameObject::Create("Pilot")->AddComponent<deepreign::ShipPilot>();
    });

    // The ship smokes below half health: the extinguisher is ready first, then the repair kit.
    const auto pressed = [&] {
        return log.Contains("[Pilot] Uses extinguisher on itself.") &&
               log.Contains("[Pilot] Uses repair_kit on itself.");
    };
    ASSERT_TRUE(lockstep.TickUntil(pressed, 900)) << log.Text();
    const auto used = [&] {
        return lockstep.As(client, [] {
            return BattleController::BattleInventory().at(REPAIR_KIT) == 1 &&
                   BattleController::BattleInventory().at(EXTINGUISHER) == 1;
        });
    };
    ASSERT_TRUE(lockstep.TickUntil(used, 30)) << "the ship reads the buttons' presses\n" << log.Text();
    ASSERT_TRUE(lockstep.Tick(2));
    lockstep.As(client, [&] {
        const BattleConsumableButton* kit = deepreign::ConsumableButtonOf("Use Consumable 1");
        EXPECT_EQ(kit->State(), BattleConsumableButton::ButtonState::Reloading);
        EXPECT_EQ(kit->lblCount->text(), "1");
        EXPECT_LT(BattleController::MyVehicle()->Armor(), BattleController::MyVehicle()->MaxArmor());
        ASSERT_NE(IEPanel::Instance(), nullptr);
        ASSERT_EQ(IEPanel::Instance()->Cells().size(), 1u)
            << "the extinguisher's timed effect shows; the repair is instant";
        EXPECT_TRUE(IEPanel::Instance()->Cells().front()->IsEffect());
        EXPECT_GT(IEPanel::Instance()->Cells().front()->Timer(), 0);
    });
    ASSERT_TRUE(lockstep.TickUntil(
        [&] { return lockstep.As(client, [] { return IEPanel::Instance()->Cells().empty(); }); }, 900))
        << "the cell goes with the effect";
    ASSERT_TRUE(lockstep.TickUntil([&] { return UsesStored(clients.Server()).size() >= 2; }, 2400))
        << log.Text();
    EXPECT_EQ(UsesStored(clients.Server()), (std::vector<int>{EXTINGUISHER, REPAIR_KIT}));
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
    const std::string text = log.Text();
    EXPECT_EQ(text.find("[Pilot] Uses repair_kit"), text.rfind("[Pilot] Uses repair_kit"))
        << "one press, one line";
}

}  // namespace
