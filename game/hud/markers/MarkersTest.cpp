/*
 * Checks the enemy arrows, the radar with its map picture, and the drone marker's scale. The
 * placing and fading rules are plain functions and are run over tables of cases; the rest builds
 * small scenes in a TestEngine and drives them through dispatcher events and ticks. ShipsTest puts
 * vehicles straight into the battle controller's list. A ship has to be listed before its join
 * event is sent, because the handlers look it up by player id and give up if there is none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rooms/Value.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/markers/DroneIndicator.h"
#include "game/hud/markers/EnemyPointers.h"
#include "game/hud/markers/RadarController.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

// In the first case the fourth and fifth nearest are out of view and take alphas 1.0 and 0.9; the
// sixth and seventh are out of view too but lie past the limit of five.
TEST(EnemyPointersTest, OnlyTheFiveNearestOutOfViewGetArrowsFadingByTheirOrder) {
    struct Case {
        const char* what;
        std::vector<bool> inView;
        std::vector<std::optional<float>> alphas;
    };
    const Case cases[] = {
        {"seven enemies, the three nearest in view",
         {true, true, true, false, false, false, false},
         {std::nullopt, std::nullopt, std::nullopt, 1.0F, 0.9F, std::nullopt, std::nullopt}},
        {"five out of view", {false, false, false, false, false}, {1.0F, 0.9F, 0.8F, 0.7F, 0.6F}},
        {"the sixth never, even with all nearer in view",
         {true, true, true, true, true, false},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::optional<float>> alphas = EnemyPointers::Choose(c.inView);
        // Fatal, because the loop below indexes both vectors by the same counter.
        ASSERT_EQ(alphas.size(), c.alphas.size()) << c.what;
        for (size_t i = 0; i < alphas.size(); ++i) {
            EXPECT_EQ(alphas[i].has_value(), c.alphas[i].has_value()) << c.what << " #" << i;
            // A mismatch has been reported just above; this keeps an empty optional from being
            // read.
            if (alphas[i] && c.alphas[i]) {
                // Compared with a tolerance, since steps of 0.1 are not exact in binary floating
                // point.
                EXPECT_NEAR(*alphas[i], *c.alphas[i], 1e-5) << c.what << " #" << i;
            }
        }
    }
}

// Depth must not matter, so most cases lie 500 ahead with a small offset or none: {0, -5, 500} has
// the direction {0, -1} and lands at {0, -200}.
TEST(EnemyPointersTest, ArrowsStandOnTheEllipseAndOneStraightAheadPointsUp) {
    const engine::Vector2 field{300, 200};
    struct Case {
        const char* what;
        engine::Vector3 local;
        engine::Vector2 expected;
    };
    const Case cases[] = {
        {"right", {50, 0, 10}, {300, 0}},
        {"above the forward axis", {0, 20, 500}, {0, 200}},
        {"below it", {0, -5, 500}, {0, -200}},
        {"straight ahead, no side to point to", {0, 0, 500}, {0, 200}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 at = EnemyPointer::PlaceOnField(c.local, field);
        // Normalising a vector of zero length can divide zero by zero; the straight-ahead case
        // makes sure that this does not reach the position.
        EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y)) << c.what;
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.what;
    }
}

TEST(EnemyPointersTest, TheMainEnemyIsGreyAndLargerUntilItIsNoLongerMain) {
    engine::testing::TestEngine engine;
    GameObject* object = GameObject::Create("Pointer");
    auto* sprite = Child(object, "Arrow")->AddComponent<engine::ui::Sprite>();
    // Set before the EnemyPointer is added, whose Awake takes the sprite's present colour and
    // scale as the regular ones.
    sprite->SetColor({1, 0.3F, 0.25F, 1});
    auto* arrow = object->AddComponent<EnemyPointer>();
    arrow->SetAlpha(0.8F);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.8F);
    arrow->SetIsMain(true);
    EXPECT_EQ(sprite->color(), EnemyPointer::MAIN_ENEMY_COLOR);
    EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, 1.25F);
    // The same call took effect before the arrow became main. Now the value is dropped and the
    // alpha stays that of MAIN_ENEMY_COLOR.
    arrow->SetAlpha(0.5F);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1) << "the main enemy keeps its look through the selections";
    arrow->SetIsMain(false);
    EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(sprite->color().r, 1);
}

// A radar whose rim of 50 px stands for 500 m; with `dots`, a dot template, whose dots carry a quick-chat
// ping with `pings`.
RadarController* MakeRadar(const char* name, bool dots = false, bool pings = false) {
    GameObject* root = GameObject::Create(name);
    // Kept inactive while the fields are filled, because the radar's Awake computes its rim from
    // them and looks at the dot template.
    root->SetActive(false);
    auto* radar = root->AddComponent<RadarController>();
    auto* disc = Child(root, "Disc")->AddComponent<engine::ui::SlicedSprite>();
    // Half of 120 less the offset of 10 gives the rim of 50, and 50 / 500 gives 0.1 px per metre.
    disc->SetDimensions({120, 120});
    radar->sprRadarScreen = disc;
    radar->sizeOffset = 10;
    radar->maxVisibleDistance = 500;
    if (dots) {
        GameObject* prefab = Child(root, "PointTemplate");
        prefab->SetActive(false);
        auto* point = prefab->AddComponent<RadarPoint>();
        point->mainPoint = Child(prefab, "Dot")->AddComponent<engine::ui::Sprite>();
        // The radar subscribes to chat commands only if its template has this object, so without
        // `pings` it does not hear them.
        if (pings)
            point->chatMessageWrapper = Child(prefab, "Ping");
        radar->radarPointPrefab = prefab;
    }
    // Switching on comes last: from here the radar is awake and subscribed.
    root->SetActive(true);
    return radar;
}

// Ships of a team battle as the battle controller lists them, without a room.
class ShipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle::testing::PastTheTutorial();
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
        battle = GameObject::Create("BattleController")->AddComponent<BattleController>();
    }
    // Lists a vehicle without sending any event, so that a test chooses itself when the ship joins
    // or becomes the own one. Team 0 serves as the own side and team 1 as the enemy's.
    VehicleController* Ship(int playerId, int teamId, engine::Vector3 position) {
        GameObject* object = GameObject::Create("Vehicle_" + std::to_string(playerId));
        object->transform()->SetPosition(position);
        auto* ship = object->AddComponent<VehicleController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = playerId;
        ship->data->teamId = teamId;
        BattleController::AllVehicles()->emplace(playerId, engine::Ref<VehicleController>(ship));
        return ship;
    }
    void Joins(int playerId) {
        EventInfo_I joined(playerId);
        Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    }
    void OwnShipAppears(VehicleController* mine) {
        // The own vehicle must be known before the event goes out, since the handlers ask at once
        // who is its friend.
        battle->SetMainVehicle(mine);
        EventInfo_SimpleEvent appeared;
        Dispatcher::Send<EventId::MainTankAppeared>(appeared);
    }
    // Follows the order of MakeRadar: the root stays off until the template is assigned, and the
    // template itself stays off so that just its copies act as arrows.
    EnemyPointers* MakePointers() {
        GameObject* root = GameObject::Create("EnemyPointers");
        root->SetActive(false);
        auto* pointers = root->AddComponent<EnemyPointers>();
        GameObject* prefab = Child(root, "PointerTemplate");
        prefab->SetActive(false);
        prefab->AddComponent<EnemyPointer>();
        Child(prefab, "Arrow")->AddComponent<engine::ui::Sprite>();
        pointers->pointerPrefab = prefab;
        root->SetActive(true);
        return pointers;
    }

    engine::testing::TestEngine engine;
    BattleController* battle = nullptr;
};

// Covers both ways a team mate is kept without an arrow: ship 2 gets one at joining and loses it
// when the own ship appears, ship 4 is refused at joining.
TEST_F(ShipsTest, TeamMatesWhoJoinedBeforeTheOwnShipLoseTheirArrowsWhenItAppears) {
    EnemyPointers* pointers = MakePointers();
    VehicleController* mine = Ship(1, 0, {0, 0, 0});
    Ship(2, 0, {0, 0, 100});
    Ship(3, 1, {0, 0, -100});
    Joins(2);
    Joins(3);
    EXPECT_EQ(pointers->Pointers().size(), 2u) << "nobody is a friend before the own ship exists";
    OwnShipAppears(mine);
    EXPECT_EQ(pointers->GetItem(2), nullptr) << "the team mate";
    EXPECT_NE(pointers->GetItem(3), nullptr) << "the enemy";
    Ship(4, 0, {50, 0, 0});
    Joins(4);
    EXPECT_EQ(pointers->GetItem(4), nullptr) << "a team mate joining later never gets one";
}

// The scene has no camera, so InView answers false and the enemy qualifies for an arrow.
TEST_F(ShipsTest, OnlyAnEnemyOutOfViewGetsAnArrowPointingTowardsIt) {
    EnemyPointers* pointers = MakePointers();
    VehicleController* mine = Ship(1, 0, {0, 0, 0});
    OwnShipAppears(mine);
    Ship(3, 1, {200, 0, 0});
    Joins(3);
    // Called directly, so the outcome does not hang on the repeating timer.
    pointers->SelectEnemies();
    EnemyPointer* arrow = pointers->GetItem(3);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->gameObject()->activeSelf()) << "no camera sees it";
    // The arrow takes its place in Update. The enemy is straight to the right, so x becomes 1 *
    // 300.
    engine.Tick();
    EXPECT_NEAR(arrow->transform()->localPosition().x, pointers->fieldSize.x, 1e-3) << "to the right";
}

TEST_F(ShipsTest, TheRadarShowsOthersAroundTheOwnShipHeadingUpAndDropsThemPastItsRim) {
    RadarController* radar = MakeRadar("Radar", true);
    VehicleController* mine = Ship(1, 0, {0, 0, 0});
    // Turned by 90 degrees, the ship's forward axis is the world's x axis. Ship 2, 300 m along it,
    // is therefore dead ahead, and 300 * 0.1 puts its dot 30 px up.
    mine->transform()->SetEulerAngles({0, 90, 0});
    OwnShipAppears(mine);
    VehicleController* ahead = Ship(2, 0, {300, 0, 0});
    // 800 * 0.1 is 80 px, beyond the rim of 50.
    Ship(3, 1, {0, 0, 800});
    Joins(2);
    Joins(3);
    Joins(1);
    EXPECT_EQ(radar->GetItem(1), nullptr) << "no dot for the own ship";
    engine.Tick();
    RadarPoint* friendly = radar->GetItem(2);
    ASSERT_NE(friendly, nullptr);
    EXPECT_NEAR(friendly->transform()->localPosition().y, 30, 1e-3) << "ahead of the turned ship, up";
    EXPECT_NEAR(friendly->transform()->localPosition().x, 0, 1e-3);
    EXPECT_EQ(friendly->mainPoint->color(), (engine::Color{0, 1, 0, 1}));
    RadarPoint* far = radar->GetItem(3);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->mainPoint->color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(far->mainPoint->gameObject()->activeSelf()) << "800 m lies past the rim";
    // Placed on top of the own ship, so distance cannot be what hides it; the event with 0 as its
    // second number must do so.
    ahead->transform()->SetPosition({0, 0, 0});
    EventInfo_II gone(2, 0);
    Dispatcher::Send<EventId::TankAvailabilityChanged>(gone);
    EXPECT_FALSE(friendly->gameObject()->activeSelf());
}

// The actor who sent the command is 2, while the payload names 3. The ping has to follow the
// actor.
TEST_F(ShipsTest, ARadarPingShowsOverTheRoomsSenderWhateverThePayloadNames) {
    using engine::rooms::Array;
    using engine::rooms::Value;
    RadarController* radar = MakeRadar("Radar", true, true);
    OwnShipAppears(Ship(1, 0, {0, 0, 0}));
    Ship(2, 0, {0, 0, 100});
    Ship(3, 0, {0, 0, -100});
    Joins(2);
    Joins(3);
    const auto pinged = [&](int id) {
        const RadarPoint* point = radar->GetItem(id);
        return point != nullptr && point->chatMessageWrapper->activeSelf();
    };
    const auto send = [](int actor, Array payload) {
        battle::testing::FromActor(actor, EventId::BattleChatCommand,
                                   std::make_shared<EventInfo_U>(std::move(payload)));
    };
    // A payload holds a player id and then a command id. Neither -1 nor a missing command may
    // raise a ping.
    send(2, Array{Value(3), Value(-1)});
    send(2, Array{Value(3)});
    EXPECT_FALSE(pinged(2) || pinged(3)) << "no command of the six";
    // 5 is the highest accepted command id, Thanks, as the last check confirms.
    send(2, Array{Value(3), Value(5)});
    EXPECT_TRUE(pinged(2));
    EXPECT_FALSE(pinged(3)) << "the payload's sender is no proof";
    EXPECT_EQ(radar->GetItem(2)->ChatMessageData()->MessageId(), BattleChatCommands::CommandId::Thanks);
}

TEST_F(ShipsTest, ASecondaryWeaponUsedOnOrByTheOwnShipMakesTheOtherSidesMarksTheMainOnes) {
    RadarController* radar = MakeRadar("Radar", true);
    EnemyPointers* pointers = MakePointers();
    OwnShipAppears(Ship(1, 0, {0, 0, 0}));
    for (int id : {3, 4, 5}) {
        Ship(id, 1, {0, 0, 100.0F * static_cast<float>(id)});
        Joins(id);
    }
    // Both maps are ordered by player id, so the two lists can be compared directly.
    const auto mains = [&] {
        std::vector<int> radarMains;
        std::vector<int> pointerMains;
        for (const auto& [id, point] : radar->Points())
            if (point->IsMain())
                radarMains.push_back(id);
        for (const auto& [id, arrow] : pointers->Pointers())
            if (arrow->IsMain())
                pointerMains.push_back(id);
        EXPECT_EQ(radarMains, pointerMains) << "the radar and the arrows agree";
        return radarMains;
    };
    struct Case {
        const char* what;
        int user;
        int target;
        std::vector<int> mains;
    };
    // The cases run in sequence on the same marks, and each starts from what the one before left.
    // After 4 becomes main, a use between 5 and 3 is ignored because ship 1 has no part in it, and
    // one on 9 finds no mark for either side, so 4 stays main in both.
    const Case cases[] = {
        {"the own ship fires on 3", 1, 3, {3}}, {"4 fires on the own ship", 4, 1, {4}},
        {"between others", 5, 3, {4}},          {"on an unknown player", 1, 9, {4}},
        {"the own ship fires on 5", 1, 5, {5}},
    };
    for (const Case& c : cases) {
        // The handlers read the first number as the user and the third as the target; the second
        // plays no part.
        EventInfo_IIIV used(c.user, 0, c.target, {});
        Dispatcher::Send<EventId::SecondaryWeaponUsed>(used);
        EXPECT_EQ(mains(), c.mains) << c.what;
    }
}

class RadarTest : public ::testing::Test {
protected:
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
};

TEST_F(RadarTest, TheRimStandsForTheVisibleDistanceAndASecondRadarSwitchesItselfOff) {
    RadarController* radar = MakeRadar("Radar");
    EXPECT_FLOAT_EQ(RadarController::MaxPointDistance(), 50);
    EXPECT_FLOAT_EQ(RadarController::DisplayRatio(), 0.1F);
    EXPECT_FLOAT_EQ(RadarController::MaxVisibleDistance(), 500);
    // Same settings as the first, so the refusal comes from there being a radar already. The first
    // one must remain the instance.
    RadarController* second = MakeRadar("Radar 2");
    EXPECT_TRUE(log.Contains("There is more than one RadarController on the scene. Disabling.")) << log.Text();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(RadarController::Instance(), radar);
}

// The map's picture comes from the title's "minimap" bundle by the battle scene's name.
class RadarMinimapTest : public RadarTest {
protected:
    void SetUp() override {
        auto bundles = battle::testing::StartBundles(container);
        ASSERT_TRUE(engine.TickUntil([&] { return bundles->IsDone(); }, 10));
        // The radar builds the picture's asset name from the active scene's name, so the scene has
        // to be set before the radar starts.
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_dr_map_01"));
    }
    RadarController* MakeWithMap() {
        RadarController* radar = MakeRadar("Radar");
        // Apart from the radar, so that it outlives it.
        GameObject* map = GameObject::Create("MinimapPlane");
        map->AddComponent<engine::MeshRenderer>();
        // Off until the picture arrives, which lets a test take the object's active state as the
        // signal.
        map->SetActive(false);
        // Assigned after the radar has woken, which is early enough: Start is the first to read
        // it, and that has not run yet.
        radar->minimapObject = map;
        return radar;
    }

    engine::di::Container container;
};

TEST_F(RadarMinimapTest, TheMapPictureArrivesOnTheRadarsOwnMaterial) {
    RadarController* radar = MakeWithMap();
    ASSERT_TRUE(engine.TickUntil([&] { return radar->minimapObject->activeSelf(); }, 30)) << log.Text();
    ASSERT_NE(radar->MinimapMaterial(), nullptr);
    EXPECT_NE(radar->MinimapMaterial()->GetTexture("_MainTex"), nullptr);
    // The renderer must hold the very material the radar updates, or later offsets would not reach
    // the screen.
    EXPECT_EQ(radar->minimapObject->GetComponent<engine::MeshRenderer>()->material(), radar->MinimapMaterial());
}

// The first tick lets Start put the material on the map and ask for the picture. The radar is then
// destroyed with the request possibly under way, and the later ticks give a late answer time to
// arrive. The map is a separate object, so its renderer can still be examined.
TEST_F(RadarMinimapTest, ARadarGoneBeforeItsMapPictureArrivesIsNotTouched) {
    RadarController* radar = MakeWithMap();
    GameObject* map = radar->minimapObject.get();
    engine.Tick();
    engine::Object::Destroy(radar->gameObject());
    engine.Tick(30);
    EXPECT_EQ(RadarController::Instance(), nullptr);
    EXPECT_EQ(map->GetComponent<engine::MeshRenderer>()->material(), nullptr)
        << "the radar's material went with it";
}

// The second argument is the least scale: 45 gives 0.75, still above it, while 170 is held at 0.5.
TEST(DroneIndicatorTest, AFarDroneHasASmallerMarkerButNeverBelowItsLeast) {
    EXPECT_FLOAT_EQ(Drone::DroneIndicator::ScaleFor(0, 0.5F), 1);
    EXPECT_FLOAT_EQ(Drone::DroneIndicator::ScaleFor(45, 0.5F), 0.75F);
    EXPECT_FLOAT_EQ(Drone::DroneIndicator::ScaleFor(170, 0.5F), 0.5F);
}

}  // namespace
