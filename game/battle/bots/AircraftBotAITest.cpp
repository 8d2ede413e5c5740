/*
 * Builds a battle room with a bot and an enemy, then checks the bot's steering, choice of
 * destination, aim point and firing. Steering tests set positionToMove or a target, call Move once
 * and read the outputs, with no frames in between. Firing tests write dirToTargetNormalized
 * themselves, start Shooting as a coroutine on the bot's vehicle and tick the engine to let it
 * look again. The game mode, tutorial progress and radar hook are shared static state, so SetUp
 * and TearDown put them into a known condition around each test.
 */
#include "game/battle/bots/AircraftBotAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/Map.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float STEP = 0.02F;
constexpr float WARNING_HALF = 800;
constexpr float RADAR_DISTANCE = 1000;

// The master alone in its room, over a map whose warning box reaches 800 from the centre on every side, a
// bot warplane (or space ship) 150 up at the centre flying north, its brain a Target bot's that this test
// steps by hand, and an enemy to chase.
class AircraftBotAITest : public ::testing::Test {
protected:
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // Both modes are listed because one test switches to Team halfway through.
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Deathmatch);
        // The warplane aims as far as the battle's radar sees.
        savedRadar = VehicleLinks::radarVisibleDistance.Get();
        // The hook is static and outlives the fixture, so the function saved above goes back in
        // TearDown.
        VehicleLinks::radarVisibleDistance = [] { return RADAR_DISTANCE; };
        settings = GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        // Squared, so a destination closer than 10 units counts as reached.
        settings->clearWaypointSqrDistance = 100;
        auto* box = GameObject::Create(Map::OUT_OF_MAP_WARNING_TAG);
        box->SetTag(Map::OUT_OF_MAP_WARNING_TAG);
        box->transform()->SetPosition(Vector3(0, 400, 0));
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        // Centred at height 400 and 800 tall, the box spans heights 0 to 800 and -800 to 800 on
        // the other two axes, so planes at height 150 start inside it.
        collider->SetSize(Vector3(WARNING_HALF * 2, WARNING_HALF, WARNING_HALF * 2));
        GameObject::Create("Map")->AddComponent<Map>();
        // Stands 400 straight ahead of where MakeBrain puts the bot, at the same height.
        target = Plane<VehicleController>("Enemy", 7, Vector3(0, 150, 400));
        t.Tick();
    }
    void TearDown() override {
        brain.reset();
        VehicleLinks::radarVisibleDistance = savedRadar;
        // Repeated here because the fire lesson test marks the battle tutorial as not
        // accomplished.
        battle::testing::PastTheTutorial();
        Dispatcher::ResetForTests();
        device.reset();
    }
    // Gives the vehicle fresh data by hand. Only BOT_ID gets team 1; other ids get team 0, so the
    // planes a test adds are on the side opposite the bot.
    template <class Vehicle>
    Vehicle* Plane(const std::string& name, int playerId, Vector3 at) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* vehicle = object->AddComponent<Vehicle>();
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = playerId;
        vehicle->data->teamId = playerId == BOT_ID ? 1 : 0;
        return vehicle;
    }
    // The fixture owns the brain through the brain member; the vehicle and the caller are handed
    // plain pointers, which stay good until TearDown or another call of this method.
    template <class Brain = AircraftBotAI, class Vehicle = AircraftController>
    Brain* MakeBrain() {
        Vehicle* vehicle = Plane<Vehicle>("Bot", BOT_ID, Vector3(0, 150, 0));
        own = vehicle;
        auto made = std::make_unique<Brain>(*vehicle);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(made->Init(BotBehaviours::Target));
        vehicle->SetBotAI(made.get());
        Brain* raw = made.get();
        brain = std::move(made);
        return raw;
    }
    // The share shrinks the box around its centre: 0.66 allows -528 to 528 on x and z, and heights
    // from 136 to 664. The extra 0.001 absorbs float rounding.
    static bool InsideWarningBox(Vector3 point, float share = 1) {
        const float half = WARNING_HALF * share + 0.001F;
        return std::fabs(point.x) <= half &&
               std::fabs(point.y - 400) <= WARNING_HALF * 0.5F * share + 0.001F && std::fabs(point.z) <= half;
    }

    static constexpr int BOT_ID = 905;
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    BotSettings* settings = nullptr;
    core::Hook<float()>::Function savedRadar;
    VehicleController* target = nullptr;
    VehicleController* own = nullptr;
    std::unique_ptr<AircraftBotAI> brain;
};

TEST_F(AircraftBotAITest, TheBotTurnsPitchesAndThrottlesTowardsItsDestination) {
    AircraftBotAI* bot = MakeBrain();
    struct Case {
        Vector3 offset;
        float turn;
        float upDown;
        float throttle;
    };
    // The bot is not rotated, so its right and up are the world's x and y. Traced by hand, 600
    // below gives a pitch of -0.5 * -1 = 0.5 and a throttle of 600 / 1000 = 0.6. The 2000 case
    // checks the throttle's upper limit, and the point behind checks that it asks for no turn.
    for (const Case& c :
         {Case{{0, 0, 2000}, 0, 0, 1}, Case{{0, 0, 1000}, 0, 0, 1}, Case{{250, 0, 0}, 0.5F, 0, 0.25F},
          Case{{-250, 0, 0}, -0.5F, 0, 0.25F}, Case{{0, 250, 0}, 0, -0.5F, 0.25F},
          Case{{0, -600, 0}, 0, 0.5F, 0.6F}, Case{{0, 0, -500}, 0, 0, 0.5F}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        bot->positionToMove = own->transform()->position() + c.offset;
        bot->Move(true);
        EXPECT_NEAR(bot->XAxisControl(), c.turn, 1e-5F);
        EXPECT_NEAR(bot->YAxisControl(), c.upDown, 1e-5F);
        EXPECT_NEAR(bot->ThrottleLevelInputLevelInputAxis(), c.throttle, 1e-5F);
        // The nearest case is 250 away, far beyond the 10 units that would make Move replace the
        // point.
        EXPECT_EQ(bot->positionToMove, own->transform()->position() + c.offset) << "far enough: kept";
    }
}

TEST_F(AircraftBotAITest, AReachedDestinationIsReplacedInTheSameFrameByOneInsideTheBoxOrNearTheEpicentre) {
    AircraftBotAI* bot = MakeBrain();
    // A fixed seed makes the twenty draws the same on every run.
    MiscTools::random->Seed(3);
    for (int i = 0; i < 20; ++i) {
        // 9 units away is 81 squared, just under the limit of 100, so Move has to pick a new point
        // first.
        bot->positionToMove = own->transform()->position() + Vector3(0, 0, 9);
        bot->Move(true);
        const Vector3 chosen = bot->positionToMove;
        EXPECT_TRUE(InsideWarningBox(chosen, AircraftBotAI::DEATHMATCH_SHARE))
            << chosen.x << ", " << chosen.y << ", " << chosen.z;
        // Measured to the new point; throttle taken from the old one would be only 0.009.
        EXPECT_NEAR(bot->ThrottleLevelInputLevelInputAxis(),
                    std::min((chosen - own->transform()->position()).magnitude() / 1000, 1.0F), 1e-4F)
            << "steered to the new one at once";
    }
    GameData::SetMode(GameData::GameMode::Team);
    for (int i = 0; i < 20; ++i) {
        bot->positionToMove = own->transform()->position();
        bot->Move(true);
        const Vector3 chosen = bot->positionToMove;
        // No epicentre was computed: the zero point, kept to the box.
        EXPECT_LE(std::fabs(chosen.x), AircraftBotAI::EPICENTER_RADIUS);
        EXPECT_LE(std::fabs(chosen.z), AircraftBotAI::EPICENTER_RADIUS);
        // The zero point lies on the floor of the box, so draws below it are lifted to height 0.
        EXPECT_TRUE(InsideWarningBox(chosen)) << chosen.y;
    }
}

TEST_F(AircraftBotAITest, WithATargetTheDestinationFollowsAnAimPointBehindItThatStaysInsideTheBox) {
    AircraftBotAI* bot = MakeBrain();
    bot->SetTarget(target);
    const Vector3 offset = bot->targetPositionOffset;
    EXPECT_NEAR(offset.magnitude(), AircraftBotAI::AIM_POINT_DISTANCE, 0.01F);
    EXPECT_LE(offset.z, 0) << "on the target's rear side";
    // Far enough inside the box that the aim point, wherever its random offset points, stays inside.
    for (const Vector3 at : {Vector3(0, 400, 400), Vector3(-100, 450, 300)}) {
        // The offset is at most 300 long and never points to positive z. From (0, 400, 400) the
        // aim point therefore stays within heights 100 to 700 and z 100 to 400, and no clamping
        // blurs the comparison.
        target->transform()->SetPosition(at);
        bot->Move(true);
        EXPECT_LT((bot->positionToMove - (at + offset)).magnitude(), 0.01F);
        EXPECT_LT((bot->dirToTargetNormalized - (at + offset - own->transform()->position()).normalized())
                      .magnitude(),
                  1e-4F);
    }
    // This is 200 outside the wall at x = 800. The aim point's x falls between 700 and 1300, and
    // the clamp has to pull back whatever exceeds 800.
    target->transform()->SetPosition(Vector3(WARNING_HALF + 200, 150, 0));
    bot->Move(true);
    EXPECT_TRUE(InsideWarningBox(bot->positionToMove)) << bot->positionToMove.x;
    EXPECT_TRUE(InsideWarningBox(bot->TargetPosition()));

    bot->SetTarget(target);
    // The offset is random, so an equal value shows that nothing was drawn again.
    EXPECT_EQ(bot->targetPositionOffset, offset) << "the same target draws none";
    bot->SetTarget(nullptr);
    // OnTargetChanged returns early on null, before it touches the offset.
    EXPECT_EQ(bot->targetPositionOffset, offset) << "no target keeps the old offset";
    VehicleController* other = Plane<VehicleController>("Other", 8, Vector3(0, 150, -400));
    bot->SetTarget(other);
    EXPECT_NE(bot->targetPositionOffset, offset) << "a new target draws a new one";
}

TEST_F(AircraftBotAITest, ASpaceShipFiresOnEveryFrameItsAimPointLiesWithinFourDegreesAhead) {
    SpaceshipBotAI* ship = MakeBrain<SpaceshipBotAI, SpaceshipController>();
    ship->SetTarget(target);
    own->StartCoroutine(ship->Shooting());
    struct Case {
        float degrees;
        bool fires;
    };
    // 3.9 and 4.1 bracket the limit of 4 degrees. Going back to 2 after a miss shows that the
    // button recovers, and 120 also fails the in-front check.
    for (const Case& c :
         {Case{0, true}, Case{3.9F, true}, Case{4.1F, false}, Case{2, true}, Case{120, false}}) {
        const float radians = c.degrees * engine::Mathf::Deg2Rad;
        // Turns the forward direction sideways by the wanted angle, in place of a Move that would
        // work it out from the target.
        ship->dirToTargetNormalized = Vector3(std::sin(radians), 0, std::cos(radians));
        t.Tick();
        EXPECT_EQ(ship->FireButtonPressed(), c.fires) << c.degrees << " degrees, the very next frame";
    }
    // The angle is good again, so only the target's availability can hold the fire.
    ship->dirToTargetNormalized = Vector3(0, 0, 1);
    target->SetIsAvailable(false);
    t.Tick();
    EXPECT_FALSE(ship->FireButtonPressed()) << "a target out of play";
}

TEST_F(AircraftBotAITest, AWarplaneFiresAtATargetInItsConeAndReachOnlyOnceItsFireDelayHasPassed) {
    AircraftBotAI* plane = MakeBrain();
    plane->SetTarget(target);
    // Shooting needs this for its in-front check, and it stays pointing forward, so the cases
    // below depend on where the target itself is.
    plane->dirToTargetNormalized = Vector3(0, 0, 1);
    own->StartCoroutine(plane->Shooting());
    // No tick has passed yet: the coroutine runs up to its first yield as soon as it is started.
    EXPECT_TRUE(plane->FireButtonPressed()) << "400 ahead: in the cone and within reach";
    target->transform()->SetPosition(Vector3(0, 150, -400));
    t.Tick();
    EXPECT_TRUE(plane->FireButtonPressed()) << "not looked at again before the delay";
    // Ten steps of 0.02 seconds, enough for the fire delay to run out and the routine to look
    // again.
    t.TickSeconds(0.2);
    EXPECT_FALSE(plane->FireButtonPressed()) << "behind it";
    const float reach = own->MaxAimDistance();
    const float cone = own->MaxShootAngle() * engine::Mathf::Deg2Rad;
    // Places the target on a circle of radius 400 around the bot at the bot's own height, so the
    // angle off the nose is exactly the given one and the distance does not change.
    const auto aside = [](float radians) {
        return Vector3(400 * std::sin(radians), 150, 400 * std::cos(radians));
    };
    struct Case {
        Vector3 at;
        bool fires;
    };
    // The first two cases lie dead ahead and vary only the distance, by 1 unit either side of the
    // reach. The last two vary only the angle, by 0.03 radians, about 1.7 degrees, either side of
    // the cone.
    for (const Case& c : {Case{{0, 150, reach - 1}, true}, Case{{0, 150, reach + 1}, false},
                          Case{aside(cone - 0.03F), true}, Case{aside(cone + 0.03F), false}}) {
        target->transform()->SetPosition(c.at);
        t.TickSeconds(0.2);
        EXPECT_EQ(plane->FireButtonPressed(), c.fires) << c.at.x << ", " << c.at.z;
    }
    // The target returns to a spot that fired before, so the stored direction alone has to stop
    // the shot.
    plane->dirToTargetNormalized = Vector3(0, 0, -1);
    target->transform()->SetPosition(Vector3(0, 150, 400));
    t.TickSeconds(0.2);
    EXPECT_FALSE(plane->FireButtonPressed()) << "its aim point lies behind";
}

TEST_F(AircraftBotAITest, InTheTutorialsFireLessonTheWarplaneHoldsStillAndKeepsItsDestination) {
    AircraftBotAI* bot = MakeBrain();
    bot->positionToMove = own->transform()->position() + Vector3(300, 0, 300);
    bot->Move(true);
    // The point is about 424 away, so the throttle is about 0.42; the zeros checked later must
    // therefore come from the lesson and not from untouched defaults.
    ASSERT_GT(bot->ThrottleLevelInputLevelInputAxis(), 0);
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    GameObject::Create("Tutorial")
        ->AddComponent<BattleTutorial>()
        ->SetCurrentBattleLesson(BattleTutorial::BattleLessons::fire);
    // 5 units is within the reached distance, so outside the lesson Move would replace this point
    // at once.
    const Vector3 kept = own->transform()->position() + Vector3(0, 0, 5);
    bot->positionToMove = kept;
    // The target gives Move a second reason to change the destination, which the lesson has to
    // override too.
    bot->SetTarget(target);
    bot->Move(true);
    EXPECT_EQ(bot->XAxisControl(), 0);
    EXPECT_EQ(bot->YAxisControl(), 0);
    EXPECT_EQ(bot->ThrottleLevelInputLevelInputAxis(), 0);
    // Called directly as well, because the timer routine reaches this method without going through
    // Move.
    bot->FindPositionToMove();
    EXPECT_EQ(bot->positionToMove, kept) << "reached, yet kept, and the target does not move it";
}

}  // namespace
