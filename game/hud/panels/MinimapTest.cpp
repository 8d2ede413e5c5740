/*
 * Tests for the minimap, from its pure arithmetic up to a live object in a test engine. The first
 * two tests call the static place and heading functions with plain numbers and need no scene. The
 * others use a fixture that builds the object tree a minimap expects and lays out the map's corner
 * objects, then ticks the engine so that start-up runs before anything is checked. After that they
 * drive the minimap through direct calls or through dispatcher events, and read the outcome from
 * its public fields, its icons and the captured log.
 */
#include "game/hud/panels/Minimap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using hud::testing::Child;

// Worked through for the first case: the ship is 100 short of the corner along x and 50 along z,
// and half scale makes that (-50, -25). Both results are zero or negative, since the corner is the
// origin and the map lies left of it and below. The clamp works on each axis by itself: at (450,
// 0, 100) x stops at 0 while z still gives (100 - 200) * 0.5 = -50.
TEST(MinimapPlaceTest, AShipSitsLeftAndBelowTheTopRightCornerAndNeverOutsideTheMap) {
    struct Case {
        const char* what;
        Vector3 ship;
        Vector2 expected;
    };
    // A map 400 by 200 world units whose top-right corner stands at (400, 0, 200), at half scale.
    const Case cases[] = {
        {"100 west and 50 south of the corner", {300, 0, 150}, {-50, -25}},
        {"at the corner", {400, 0, 200}, {0, 0}},
        {"beyond the corner stays on its edges", {410, 0, 230}, {0, 0}},
        {"beyond the east edge only", {450, 0, 100}, {0, -50}},
        {"beyond the bottom-left corner", {-30, 0, -20}, {-200, -100}},
    };
    for (const Case& c : cases) {
        const Vector2 at = Minimap::MapPoint({400, 0, 200}, c.ship, {400, 200}, 0.5F, 0.5F);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.what;
    }
}

// Zero degrees is the map's x axis, and the angle grows towards z, so a quarter turn from x to z
// reads 90. The tolerance leaves room for rounding in the conversion to degrees.
TEST(MinimapPlaceTest, TheOwnMarkTurnsWithTheHeadingInTheMapsFrame) {
    EXPECT_NEAR(Minimap::HeadingDegrees({1, 0, 0}), 0, 1e-4);
    EXPECT_NEAR(Minimap::HeadingDegrees({0, 0, 1}), 90, 1e-4);
    EXPECT_NEAR(Minimap::HeadingDegrees({-1, 0, 0}), 180, 1e-4);
}

// Holds the test engine and the log capture, and builds the scene in two independent halves, so
// that a test can leave the corners out or lay new ones for a second minimap.
class MinimapTest : public ::testing::Test {
protected:
    // A minimap as the battle screen carries it, over a map whose corners are `far` apart; with `marks`, a
    // ship mark template that carries a quick-chat ping.
    Minimap* Make(bool marks = false) {
        GameObject* root = GameObject::Create("Minimap");
        // The root stays inactive while its references are filled in and is switched on at the
        // end, so the minimap does not come alive with half of its fields empty.
        root->SetActive(false);
        auto* minimap = root->AddComponent<Minimap>();
        GameObject* wrapper = Child(root, "Wrapper");
        minimap->wrapper = wrapper;
        minimap->sprMap = Child(wrapper, "Map")->AddComponent<engine::ui::SlicedSprite>();
        // The picture's size is the numerator of the scale: 200 by 100 map units over a world of
        // 400 by 200 gives 0.5 on both axes.
        minimap->sprMap->SetDimensions({200, 100});
        minimap->itemsParent = Child(wrapper, "Items")->transform();
        GameObject* scores = Child(wrapper, "Scores");
        minimap->battleCountGO = scores;
        minimap->ourTeamCount = Child(scores, "Ours")->AddComponent<engine::ui::Label>();
        minimap->enemyTeamCount = Child(scores, "Theirs")->AddComponent<engine::ui::Label>();
        if (marks) {
            GameObject* prefab = Child(root, "MarkTemplate");
            // The template is kept inactive so that it does not act as a mark itself; the marks
            // under test are the ones the minimap lists in its items.
            prefab->SetActive(false);
            auto* icon = prefab->AddComponent<MinimapTankIcon>();
            icon->image = Child(prefab, "Image")->AddComponent<engine::ui::Sprite>();
            icon->chatMessageWrapper = Child(prefab, "Ping");
            minimap->itemPrefab = prefab;
        }
        root->SetActive(true);
        return minimap;
    }
    // The top-right corner is a child of the bottom-left one, which is left at its default place.
    // `far` is therefore the offset between the two, and its x and z are the map's size in world
    // units.
    void Corners(Vector3 far) {
        GameObject* bl = GameObject::Create(Minimap::CORNER_BL);
        Child(bl, Minimap::CORNER_TR)->transform()->SetLocalPosition(far);
    }

    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
};

TEST_F(MinimapTest, TheCornersGiveTheScaleAndTheScoresShow) {
    Corners({400, 0, 200});
    Minimap* minimap = Make();
    engine.Tick();
    EXPECT_FLOAT_EQ(Minimap::ScaleKoefX(), 0.5F);
    EXPECT_FLOAT_EQ(Minimap::ScaleKoefY(), 0.5F);
    EXPECT_EQ(minimap->ourTeamCount->text(), "0");
    EXPECT_EQ(minimap->enemyTeamCount->text(), "0");
    EXPECT_TRUE(minimap->gameObject()->activeSelf());
}

// No corner objects are laid here, so there is no map size to scale by. The minimap must log the
// reason and deactivate its whole object, not just the wrapper.
TEST_F(MinimapTest, WithoutCornersTheMinimapSwitchesItselfOff) {
    Minimap* minimap = Make();
    engine.Tick();
    EXPECT_TRUE(log.Contains("Cant find corner objects for minimap. Disabling it...")) << log.Text();
    EXPECT_FALSE(minimap->gameObject()->activeSelf());
}

TEST_F(MinimapTest, KeptCornersReadAsGoneWithTheirSceneAndTheNextBattleFindsItsOwn) {
    Corners({400, 0, 200});
    Minimap* first = Make();
    engine.Tick();
    ASSERT_NE(Minimap::RealMapCornerTR(), nullptr);
    // Destroying the bottom-left corner takes its child, the top-right one, along with it. The
    // tick below lets the destruction take effect before the static accessors are asked, which
    // must then give null and not a stale object.
    engine::Object::Destroy(GameObject::Find(Minimap::CORNER_BL));
    engine::Object::Destroy(first->gameObject());
    engine.Tick();
    EXPECT_EQ(Minimap::RealMapCornerBL(), nullptr);
    EXPECT_EQ(Minimap::RealMapCornerTR(), nullptr);
    Corners({100, 0, 50});
    Make();
    engine.Tick();
    ASSERT_NE(Minimap::RealMapCornerTR(), nullptr);
    // The second map is 100 by 50 under the same 200 by 100 picture, so 200 / 100 = 2 proves that
    // the scale was worked out afresh and not kept from the first battle.
    EXPECT_FLOAT_EQ(Minimap::ScaleKoefX(), 2);
}

// The event's flag tells whether the score table is visible, so the wrapper must show the opposite
// of it. The score object is checked before that, because it is the game mode that hides it.
TEST_F(MinimapTest, TheScoreTableHidesTheMinimapAndDeathmatchHasNoScores) {
    GameData::SetMode(GameData::GameMode::Deathmatch);
    Corners({400, 0, 200});
    Minimap* minimap = Make();
    engine.Tick();
    EXPECT_FALSE(minimap->battleCountGO->activeSelf());
    EventInfo_B shown(true);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(shown);
    EXPECT_FALSE(minimap->wrapper->activeSelf());
    EventInfo_B hidden(false);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(hidden);
    EXPECT_TRUE(minimap->wrapper->activeSelf());
}

// Player 7 has no vehicle here. The join event and the direct call must both leave the item list
// empty, without even a null entry, and the log must name the player.
TEST_F(MinimapTest, NoIconForAPlayerWithoutAShip) {
    Corners({400, 0, 200});
    Minimap* minimap = Make();
    engine.Tick();
    EventInfo_I joined(7);
    Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    minimap->ShowIcon(7);
    EXPECT_TRUE(minimap->Items().empty());
    EXPECT_TRUE(log.Contains("CreateIcon. Player 7 was not found in BattleController.allVehicles!")) << log.Text();
}

// A mark shown for a vehicle stands at the vehicle's place at once, not at the map's corner until its
// first frame.
TEST_F(MinimapTest, AMarkStandsAtItsVehiclesPlaceFromTheMomentItIsShown) {
    battle::testing::PastTheTutorial();
    battle::testing::AddController();
    VehicleController* mine = battle::testing::OfflineVehicle(1, true, {100, 0, 100});
    battle::testing::MakeMainVehicle(mine);
    Corners({400, 0, 200});
    Minimap* minimap = Make(true);
    engine.Tick();
    minimap->ShowIcon(1);
    const MinimapTankIcon* icon = minimap->GetItem(1);
    ASSERT_NE(icon, nullptr);
    const Vector3 shown = icon->image->transform()->localPosition();
    engine.Tick();
    // The vehicle at (100, 0, 100) is far from the corner, so a mark still at zero would not have
    // been placed. The equality below then shows that the first frame has nothing left to correct.
    EXPECT_NE(shown, Vector3::zero());
    EXPECT_EQ(shown, icon->image->transform()->localPosition());
}

TEST_F(MinimapTest, AQuickChatPingShowsOverTheRoomsSenderAndTheOwnOverTheOwnMark) {
    using battle::testing::FromActor;
    using engine::rooms::Array;
    using engine::rooms::Value;
    battle::testing::PastTheTutorial();
    battle::testing::AddController();
    VehicleController* mine = battle::testing::OfflineVehicle(1, true, {100, 0, 100});
    battle::testing::OfflineVehicle(2, false, {200, 0, 100});
    battle::testing::OfflineVehicle(3, false, {300, 0, 100});
    battle::testing::MakeMainVehicle(mine);
    Corners({400, 0, 200});
    Minimap* minimap = Make(true);
    engine.Tick();
    for (int id : {1, 2, 3})
        minimap->ShowIcon(id);
    // A missing mark counts as not pinged, so the negative checks alone do not prove that a mark
    // exists.
    const auto pinged = [&](int id) {
        const MinimapTankIcon* icon = minimap->GetItem(id);
        return icon != nullptr && icon->chatMessageWrapper->activeSelf();
    };
    // The payload is a player id followed by a command id. Valid commands run from 0 to 5, so 6 is
    // just past the end, and the next message carries text where a number belongs. Neither may
    // raise a ping.
    FromActor(2, EventId::BattleChatCommand, std::make_shared<EventInfo_U>(Array{Value(3), Value(6)}));
    FromActor(2, EventId::BattleChatCommand, std::make_shared<EventInfo_U>(Array{Value(3), Value("1")}));
    EXPECT_FALSE(pinged(2) || pinged(3)) << "no command of the six";
    // Actor 2 sends a payload that names player 3. The ping has to appear over 2, which shows that
    // the sender given by the room decides and the id inside the message does not.
    FromActor(2, EventId::BattleChatCommand, std::make_shared<EventInfo_U>(Array{Value(3), Value(4)}));
    EXPECT_TRUE(pinged(2)) << "the room's sender";
    EXPECT_FALSE(pinged(3)) << "not the one the payload names";
    ASSERT_TRUE(minimap->GetItem(2)->ChatMessageData());
    EXPECT_EQ(minimap->GetItem(2)->ChatMessageData()->MessageId(), BattleChatCommands::CommandId::Negative);
    EXPECT_FALSE(pinged(1));
    // Sent through the local dispatcher, with no room actor attached, so the ping goes to the own
    // mark.
    EventInfo_U own(Array{Value(1), Value(0)});
    Dispatcher::Send<EventId::BattleChatCommand>(own);
    EXPECT_TRUE(pinged(1)) << "a local send is the own player's";
}

}  // namespace
