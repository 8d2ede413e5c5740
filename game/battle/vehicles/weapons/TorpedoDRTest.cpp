/*
 * Launches torpedoes into a shared test room and checks how they start, steer, strike, explode and
 * leave the room. The fixture's launch helpers place a torpedo at the local ship or at Bob's; a
 * test then either lets frames run until the blast or disables the torpedo and calls one step
 * directly. Results are read from the torpedo's state, the captured log and whether its network
 * object is gone. The alarm hooks are static and shared by every torpedo, so the test that
 * replaces them has to put the old handlers back.
 */
#include "game/battle/vehicles/weapons/TorpedoDR.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "game/battle/vehicles/weapons/GuidedItemTestSupport.h"

namespace {

using namespace battle::testing;
using engine::Vector3;
using HitObject = TorpedoDR::HitObject;

// Actor 1 is the local player and actor 2 is Bob. The two launch helpers differ in who fires at
// whom, which decides whose explode call a torpedo obeys and whether it threatens the local ship.
class TorpedoDRTest : public GuidedItemsInRoom {
protected:
    // The view id names the torpedo in the room, so a test that launches several passes a
    // different id for each and later asks after that id to see whether the torpedo is gone.
    TorpedoDR* LaunchMine(int viewId = 1201, Vector3 aim = Vector3()) {
        return Launch<TorpedoDR>("Torpedo", Record(TORPEDO, 1, 2, aim, false), viewId, *mine);
    }
    TorpedoDR* LaunchBobs(int viewId = 2201) {
        return Launch<TorpedoDR>("Torpedo", Record(TORPEDO, 2, 1, Vector3(), false), viewId, *other);
    }
    // Runs the receiver directly on the view with a chosen sender, which lets a test imitate a
    // call from either actor without a second client.
    static void Call(TorpedoDR& torpedo, int sender) {
        auto* view = torpedo.gameObject()->GetComponent<engine::rooms::NetworkView>();
        view->RunRpc(TorpedoDR::EXPLODE_METHOD, {}, {sender, 0, view});
    }
};

TEST_F(TorpedoDRTest, ItLeavesTheShipsRightSideAtDepthTurnedOffTheBowByTheTurretsSide) {
    Place(*mine, Vector3(10, 0, 10), 90);
    struct Case {
        float turretYaw;
        float heading;
    };
    int viewId = 1202;
    // The ship heads 90, and the turret's side decides the sign of the 30 degree launch yaw: 0 and
    // 170 count as right and give 90 + 30 = 120, while 200 wraps to -160 and, like -90, counts as
    // left and gives 90 - 30 = 60. The starting point stays on the right in all four cases.
    for (const Case& c : {Case{0, 120}, Case{170, 120}, Case{200, 60}, Case{-90, 60}}) {
        mine->Turret()->SetLocalEulerAngles(Vector3(0, c.turretYaw, 0));
        TorpedoDR* torpedo = LaunchMine(viewId++);
        ASSERT_NE(torpedo, nullptr);
        const Vector3 start = torpedo->transform()->position();
        EXPECT_LT(Vector3::Distance(start, mine->transform()->TransformPoint(Vector3(2, -1, 0))), 0.001F)
            << c.turretYaw;
        EXPECT_NEAR(engine::Mathf::DeltaAngle(torpedo->transform()->eulerAngles().y, c.heading), 0, 0.01F)
            << c.turretYaw;
    }
}

TEST_F(TorpedoDRTest, ItRunsLevelAtItsDepthAfterAClimbingTargetAndStrikesIt) {
    Place(*other, Vector3(60, 0, 120), 90);
    TorpedoDR* torpedo = LaunchMine();
    ASSERT_NE(torpedo, nullptr);
    engine::Transform* body = torpedo->transform();
    const float depth = body->position().y;
    EXPECT_NEAR(depth, mine->transform()->position().y - 1, 0.001F) << "a metre under the ship at launch";
    int frames = 0;
    // The frame limit keeps a torpedo that misses from hanging the test; the LastHitObject check
    // after the loop then fails, because nothing was struck.
    while (!torpedo->IsExploded() && frames < 900) {
        // The target also rises 0.002 a frame, up to 1.8 over 900 frames, so a torpedo that aimed
        // at the target's real height would pitch up or leave its depth and fail the checks below.
        other->transform()->SetPosition(other->transform()->position() + Vector3(0, 0.002F, 0.05F));
        t.Tick();
        ++frames;
        EXPECT_NEAR(body->position().y, depth, 0.001F) << frames;
        const Vector3 euler = body->eulerAngles();
        EXPECT_NEAR(engine::Mathf::DeltaAngle(euler.x, 0), 0, 0.001F) << frames;
        EXPECT_NEAR(engine::Mathf::DeltaAngle(euler.z, 0), 0, 0.001F) << frames;
    }
    EXPECT_EQ(torpedo->LastHitObject(), HitObject::Target) << log.Text();
    EXPECT_TRUE(log.Contains("[TorpedoDR] Hit Bob (2) for 200 damage"));
}

TEST_F(TorpedoDRTest, TheSeaIsNoContactAndAnythingElseWithoutAVehicleIs) {
    TorpedoDR* torpedo = LaunchMine();
    ASSERT_NE(torpedo, nullptr);
    // Disabled, the torpedo neither moves nor strikes by itself, so each CheckHitting call below
    // judges exactly the position the test has set.
    torpedo->SetEnabled(false);
    engine::Transform* body = torpedo->transform();
    Solid("Sea", Vector3(0, -0.5F, 50), Vector3(200, 1, 300), "Water");
    Solid("Reef", Vector3(40, -1, 60), Vector3(6, 4, 6), "Terrain");
    t.Tick();
    struct Case {
        const char* what;
        Vector3 at;
        HitObject expected;
    };
    // The four positions are tried on one torpedo, so each answer must depend on the present
    // contacts and not on the answer before it. The sea is placed around the tested positions as
    // well, which means the reef and the target must be recognised although water is there too.
    for (const Case& c : {Case{"the open sea", Vector3(0, -1, 60), HitObject::None},
                          Case{"a reef", Vector3(40, -1, 56), HitObject::Other},
                          Case{"my own ship alone", Vector3(0, -1, 5), HitObject::None},
                          Case{"the target", Vector3(0, -1, 140), HitObject::Target}}) {
        body->SetPositionAndRotation(c.at, engine::Quaternion::identity());
        EXPECT_EQ(torpedo->CheckHitting(), c.expected) << c.what;
    }
}

TEST_F(TorpedoDRTest, TheOwnersTorpedoObeysOnlyItsOwnExplodeCall) {
    TorpedoDR* first = LaunchMine(1203);
    TorpedoDR* second = LaunchMine(1204);
    ASSERT_TRUE(first && second);
    first->SetEnabled(false);
    second->SetEnabled(false);
    // Actor 2 does not own this torpedo, so the receiver must drop the call, leave the torpedo
    // unexploded and log a warning.
    Call(*first, 2);
    EXPECT_FALSE(first->IsExploded()) << "a call from a client that does not run the owner";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped \"ExplodePhoton\" from actor 2"));
    auto* view = first->gameObject()->GetComponent<engine::rooms::NetworkView>();
    // The blast is checked with no tick in between, so a call to all must run on the caller's own
    // copy at once. The second torpedo has another view id and must stay unaffected.
    ASSERT_TRUE(view->RPC(TorpedoDR::EXPLODE_METHOD, engine::rooms::RpcTarget::All, {}));
    EXPECT_TRUE(first->IsExploded()) << "the owner's own call";
    EXPECT_FALSE(second->IsExploded()) << "a call for another torpedo";

    TorpedoDR* bobs = LaunchBobs();
    ASSERT_NE(bobs, nullptr);
    bobs->SetEnabled(false);
    // The mirror case: being the local player gives actor 1 no right over Bob's torpedo, while the
    // same call from actor 2 is obeyed.
    Call(*bobs, 1);
    EXPECT_FALSE(bobs->IsExploded()) << "Bob's torpedo is Bob's client's to explode";
    Call(*bobs, 2);
    EXPECT_TRUE(bobs->IsExploded());
}

TEST_F(TorpedoDRTest, AStrikeOnTheSceneryExplodesItOnceAndIsRemovedTenSecondsLater) {
    Solid("Reef", Vector3(0, -1, 40), Vector3(30, 4, 2), "Terrain");
    t.Tick();
    TorpedoDR* torpedo = LaunchMine();
    ASSERT_NE(torpedo, nullptr);
    ASSERT_TRUE(t.TickUntil([&] { return torpedo->IsExploded(); }, 300));
    EXPECT_EQ(torpedo->LastHitObject(), HitObject::Other);
    EXPECT_TRUE(log.Contains("[TorpedoDR] Missed Bob (2): Other")) << log.Text();
    // This is the same acknowledgement that removes a torpedo in the next test. Here the strike
    // was on Other, so the torpedo must outlast it and go when its own destroy delay ends.
    EventInfo_U applied(engine::rooms::Array{2, 200, 1, 2, BattleValues::FromVector3(Vector3())});
    Dispatcher::Send<EventId::TankDamageApplied>(applied);
    t.Tick(2);
    EXPECT_FALSE(Gone(1201)) << "only a torpedo that struck a ship takes the acknowledgement";
    // The extra half second puts the check clearly past the delay, not on its boundary.
    t.TickSeconds(TorpedoDR::DESTROY_DURATION + 0.5);
    EXPECT_TRUE(Gone(1201));
}

TEST_F(TorpedoDRTest, TheAcknowledgementRemovesOnlyTorpedoesThatStruckAShip) {
    Place(*other, Vector3(0, 0, 90));
    TorpedoDR* struck = LaunchMine(1205);
    ASSERT_NE(struck, nullptr);
    ASSERT_TRUE(t.TickUntil([&] { return struck->IsExploded(); }, 600));
    ASSERT_EQ(struck->LastHitObject(), HitObject::Target);
    TorpedoDR* running = LaunchMine(1206);
    ASSERT_NE(running, nullptr);
    // Moved well away from Bob's ship, the second torpedo cannot strike during the two ticks
    // below, so the one event meets a torpedo that has struck and one that is still running.
    running->transform()->SetPosition(Vector3(-40, -1, -40));
    EventInfo_U applied(engine::rooms::Array{2, 200, 1, 2, BattleValues::FromVector3(Vector3())});
    Dispatcher::Send<EventId::TankDamageApplied>(applied);
    t.Tick(2);
    EXPECT_TRUE(Gone(1205));
    EXPECT_FALSE(Gone(1206)) << "a torpedo still running is not removed";
}

TEST_F(TorpedoDRTest, TheProximityAlarmCountsOnlyTorpedoesAtTheLocalPlayersShip) {
    std::vector<std::string> alarm;
    // The replacement handlers capture the local vector by reference and must not stay in the
    // static hooks after the test returns, so the present handlers are kept for restoring.
    const auto add = TorpedoDR::alarmAdd.Get();
    const auto remove = TorpedoDR::alarmRemove.Get();
    TorpedoDR::alarmAdd = [&](engine::Transform& source, engine::Transform& target) {
        alarm.push_back("+" + source.gameObject()->name() + ">" + target.gameObject()->name());
    };
    TorpedoDR::alarmRemove = [&](engine::Transform& source) {
        alarm.push_back("-" + source.gameObject()->name());
    };
    TorpedoDR* mineAtBob = LaunchMine();
    TorpedoDR* bobsAtMe = LaunchBobs();
    ASSERT_TRUE(mineAtBob && bobsAtMe);
    const std::string name = bobsAtMe->gameObject()->name();
    // Both torpedoes are launched by now, yet one entry is expected: the torpedo running at Bob
    // must not sound the local player's alarm.
    EXPECT_EQ(alarm, (std::vector<std::string>{"+" + name + ">" + mine->gameObject()->name()}));
    Call(*bobsAtMe, 2);
    // Exactly one entry is added by the blast, so the torpedo leaves the alarm once and without
    // waiting to be destroyed.
    EXPECT_EQ(alarm.size(), 2u);
    EXPECT_EQ(alarm.back(), "-" + name) << "it leaves the alarm at its blast";
    TorpedoDR::alarmAdd = add;
    TorpedoDR::alarmRemove = remove;
}

}  // namespace
