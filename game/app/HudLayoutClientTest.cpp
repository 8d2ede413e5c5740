#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "game/app/ClientOptions.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/data/BattleInterfaceRecord.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/BattleInterfaceAgent.h"

namespace {

constexpr const char* LIVE_FIRE = "HudCamera/Anchor (LowerRight)/Controls/Fire";

// The player drags and pinches the fire button in the hangar's layout editor and saves; the battle that
// follows shows the live fire button where and as large as it was saved.
TEST(HudLayoutClientTest, AControlMovedAndScaledInTheHangarEditorStandsSoInTheNextBattle) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    deepreign::ClientOptions options;
    options.script.editHudControl = "Fire";
    const std::size_t client = clients.Add(options);
    ASSERT_TRUE(deepreign::testing::OwnShipInBattle(clients, client, MapId::scnb_dr_map_02, matchMaker))
        << log.Text();
    EXPECT_TRUE(log.Contains("[BattleInterface] The layout of 5 controls is saved.")) << log.Text();
    clients.Clients().As(client, [&] {
        const std::vector<BattleInterfaceRecord> stored = BattleInterfaceAgent::Load();
        const BattleInterfaceRecord* fire = nullptr;
        for (const BattleInterfaceRecord& record : stored)
            if (record.id == 1)
                fire = &record;
        ASSERT_NE(fire, nullptr);
        const engine::Vector2 saved = fire->PositionOr({});
        EXPECT_LT(saved.x, -10);
        EXPECT_GT(saved.y, 10);
        EXPECT_NEAR(fire->ScaleOr({}).x, 1.3F, 0.02F);
        EXPECT_EQ(ProfileInfo::battleInterfaceAgents->size(), stored.size());

        ASSERT_NE(BattleGUI::Instance(), nullptr);
        engine::Transform* live = BattleGUI::Instance()->transform()->Find(LIVE_FIRE);
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->localPosition(), engine::Vector3(saved.x, saved.y, 0));
        EXPECT_EQ(live->localScale(), fire->ScaleOr({}));
        EXPECT_TRUE(live->gameObject()->activeSelf());
    });
    EXPECT_TRUE(log.Contains("[BattleInterface] The saved layout puts Fire at")) << log.Text();
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
