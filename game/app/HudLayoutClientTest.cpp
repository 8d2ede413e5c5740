/*
 * Takes a scripted client through the hangar's layout editor and on into a battle, then compares
 * the live fire control with what the editor stored. The script option editHudControl names the
 * control to edit, and OwnShipInBattle runs the client until its ship is in the battle. Stored
 * records and the battle interface belong to a client, so they are read inside As for that client.
 * The first test compares positions and scales with the stored record; the second compares what is
 * drawn on the screen, since controls can cover each other whatever their local positions say.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/math/Rect.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/app/ClientOptions.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/data/BattleInterfaceRecord.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/BattleInterfaceAgent.h"

namespace {

// Paths from the battle interface's own transform down to the live controls. The lookups depend on
// these names, so a renamed node makes Find return null and stops the test at its ASSERT.
constexpr const char* LIVE_FIRE = "HudCamera/Anchor (LowerRight)/Controls/Fire";
constexpr const char* LIVE_TURRET = "HudCamera/Anchor (LowerRight)/Controls/TurretIndicator";

// What the screen shows of a live control: its widgets through the camera of their layer.
engine::Rect ScreenRectOf(const engine::Transform& control) {
    // The bounds start inside out, so the first widget sets all four of them. If no widget counts,
    // they stay that way and the width is negative, which the callers' width checks catch.
    float x0 = 1e9F, y0 = 1e9F, x1 = -1e9F, y1 = -1e9F;
    for (const engine::ui::Widget* widget : control.GetComponentsInChildren<engine::ui::Widget>()) {
        const engine::ui::UICamera* camera =
            engine::ui::UICamera::FindCameraForLayer(widget->gameObject()->layer());
        // A widget that is disabled or has no camera for its layer is not seen by the player, so
        // it must not enlarge the rectangle.
        if (camera == nullptr || !widget->enabled())
            continue;
        const engine::Vector3 a = camera->WorldToScreenPoint(widget->WorldBounds().min());
        const engine::Vector3 b = camera->WorldToScreenPoint(widget->WorldBounds().max());
        // Both corners go into the minimum and the maximum, so the result holds even if the
        // camera's mapping swaps their order.
        x0 = std::min({x0, a.x, b.x});
        y0 = std::min({y0, a.y, b.y});
        x1 = std::max({x1, a.x, b.x});
        y1 = std::max({y1, a.y, b.y});
    }
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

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
    // The count is of all the editor's controls, not just the edited one: saving writes the whole
    // layout.
    EXPECT_TRUE(log.Contains("[BattleInterface] The layout of 5 controls is saved.")) << log.Text();
    clients.Clients().As(client, [&] {
        const std::vector<BattleInterfaceRecord> stored = BattleInterfaceAgent::Load();
        const BattleInterfaceRecord* fire = nullptr;
        for (const BattleInterfaceRecord& record : stored)
            if (record.id == 1)
                fire = &record;
        // The record with id 1 is taken to be Fire. Without this check a missing record would be
        // read through a null pointer below.
        ASSERT_NE(fire, nullptr);
        const engine::Vector2 saved = fire->PositionOr({});
        // Only the direction is checked here, to the left and up. The drag is made in screen
        // pixels while the record holds interface units, so the numbers need not be 60 and 40.
        EXPECT_LT(saved.x, -10);
        EXPECT_GT(saved.y, 10);
        // The fingers spread from 100 to 130 pixels apart, which is 1.3 times the size; the
        // tolerance allows for rounding along the way.
        EXPECT_NEAR(fire->ScaleOr({}).x, 1.3F, 0.02F);
        EXPECT_EQ(ProfileInfo::battleInterfaceAgents->size(), stored.size());

        ASSERT_NE(BattleGUI::Instance(), nullptr);
        engine::Transform* live = BattleGUI::Instance()->transform()->Find(LIVE_FIRE);
        ASSERT_NE(live, nullptr);
        // Compared exactly, since the battle should use the stored numbers as they are and compute
        // nothing from them.
        EXPECT_EQ(live->localPosition(), engine::Vector3(saved.x, saved.y, 0));
        EXPECT_EQ(live->localScale(), fire->ScaleOr({}));
        EXPECT_TRUE(live->gameObject()->activeSelf());
    });
    EXPECT_TRUE(log.Contains("[BattleInterface] The saved layout puts Fire at")) << log.Text();
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

// A second edit starts from the first one's layout, where the player's usual drag would grow Fire over the
// turret control: the player takes a free place, and the battle shows both controls apart on the screen.
TEST(HudLayoutClientTest, AControlEditedAgainIsDraggedWhereItCoversNoOtherControl) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    deepreign::ClientOptions options;
    options.script.editHudControl = "Fire";
    const std::size_t client = clients.Add(options);
    // The first edit is replaced by a record stored directly, before the client has run a frame,
    // so the editor opens on it. It puts Fire at (-33, 22) and 1.3 times its size.
    clients.Clients().As(client, [] {
        BattleInterfaceAgent::Save({BattleInterfaceRecord::Of(1, {-33, 22}, {1.3F, 1.3F, 1.3F})});
    });
    ASSERT_TRUE(deepreign::testing::OwnShipInBattle(clients, client, MapId::scnb_dr_map_02, matchMaker))
        << log.Text();
    EXPECT_TRUE(log.Contains("The layout editor shows Fire at (-33, 22), scale 1.30")) << log.Text();
    EXPECT_FALSE(log.Contains("drags it 60 px left and 40 px up")) << log.Text();
    clients.Clients().As(client, [&] {
        ASSERT_NE(BattleGUI::Instance(), nullptr);
        const engine::Transform* fire = BattleGUI::Instance()->transform()->Find(LIVE_FIRE);
        const engine::Transform* turret = BattleGUI::Instance()->transform()->Find(LIVE_TURRET);
        ASSERT_NE(fire, nullptr);
        ASSERT_NE(turret, nullptr);
        // The pinch multiplies the size already stored: 1.3 * 1.3 = 1.69. A scale set afresh would
        // give 1.3 and fail here.
        EXPECT_NEAR(fire->localScale().x, 1.69F, 0.02F);
        const engine::Rect fireRect = ScreenRectOf(*fire), turretRect = ScreenRectOf(*turret);
        // Both widths must be positive first; an empty rectangle would overlap nothing and let the
        // check below pass for a control that is not drawn.
        ASSERT_GT(fireRect.width, 0);
        ASSERT_GT(turretRect.width, 0);
        EXPECT_FALSE(fireRect.Overlaps(turretRect))
            << fireRect.xMin() << " " << fireRect.yMin() << " " << fireRect.xMax() << " " << fireRect.yMax()
            << " / " << turretRect.xMin() << " " << turretRect.yMin() << " " << turretRect.xMax() << " "
            << turretRect.yMax();
        // Staying clear of the turret control is not enough: the enlarged button must also lie
        // wholly on the screen.
        EXPECT_GE(fireRect.xMin(), 0);
        EXPECT_GE(fireRect.yMin(), 0);
        EXPECT_LE(fireRect.xMax(), engine::Screen::width());
        EXPECT_LE(fireRect.yMax(), engine::Screen::height());
    });
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
