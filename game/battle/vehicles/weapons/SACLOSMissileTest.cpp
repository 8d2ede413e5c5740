/*
 * Flies single missiles of three kinds in an offline battle and checks their steering, their hits
 * with and without contact, and their flare draws. Fire builds a missile from a small template,
 * aims it and activates it; a test then either ticks the engine and watches the flight, or places
 * flares and asks for the contact directly through Hitting. SACLOSMissileSL does not derive from
 * SACLOSMissile, so the helpers pass a Shell and cast it where the kinds differ. Flare draws come
 * from the shared MiscTools::random, which has to be seeded before the draw a test relies on.
 */
#include "game/battle/vehicles/weapons/SACLOSMissile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/FlareRegular.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/core/math/Random.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"

namespace {

using namespace battle::testing;
using HitObject = SACLOSMissile::HitObject;
using Type = GunShellInfo::ShellType;
using engine::Vector3;

enum class Kind { Base, RQ, SL };

// The result goes into the template as the component type, so it has to match the class name
// exactly.
const char* Name(Kind kind) {
    return kind == Kind::Base ? "SACLOSMissile" : kind == Kind::RQ ? "SACLOSMissileRQ" : "SACLOSMissileSL";
}

// The first seed from `from` whose first flare draw (0..99) is `wanted`, or not it when `equal` is false.
std::uint32_t SeedDrawing(int wanted, bool equal = true, std::uint32_t from = 1) {
    // The loop has no upper end: with `equal` true, `wanted` must lie in 0..99 or it never
    // returns.
    for (std::uint32_t seed = from;; ++seed) {
        core::Random twin(seed);
        // Comparing the match with `equal` turns the test round when it is false: SeedDrawing(0,
        // false) skips seeds that draw 0 and returns the first that draws 1..99.
        if ((twin.Next(0, 100) == wanted) == equal)
            return seed;
    }
}

// An offline battle: the local player's vehicle (id 1) at the origin and an enemy (id 2) 100 m ahead, both
// without colliders unless a test gives them some; frames of 0.02 s. The catalogue's guided missile (record
// 2) flies 100 m/s and decoys with certainty.
class SACLOSMissileTest : public ::testing::Test {
protected:
    // At 0.02 s a frame, 100 m/s is a step of 2 m; the distances and tolerances in the tests
    // follow from this.
    engine::testing::TestEngine t{0.02};
    engine::testing::LogCapture log;
    engine::di::Container container;
    ShipHooksAnswerNone hooks;
    VehicleController* shooter = nullptr;
    VehicleController* enemy = nullptr;
    std::vector<std::unique_ptr<engine::Template>> templates;
    std::vector<EventInfo_II> exploded;

    void SetUp() override {
        // Layer names are looked up further down, so the project's layers have to be loaded first.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        auto bundles = StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
        AddController();
        shooter = OfflineVehicle(1, true, Vector3(), "Player");
        shooter->SetOwnLayer(engine::LayerMask::NameToLayer("Player"));
        shooter->SetHitMask(BattleController::HitMask());
        BattleController::Instance()->SetMainVehicle(shooter);
        enemy = OfflineVehicle(2, false, Vector3(0, 0, 100), "Enemy");
        // OfflineVehicle is given the position too, but Put also sets correctPosition, so the
        // shown and streamed places agree.
        Put(*enemy, Vector3(0, 0, 100));
        MissileRecord(100, 1);
        Dispatcher::Subscribe<EventId::ShellExploded>(Dispatcher::Handler<EventId::ShellExploded>(
            [this](EventInfo_II& info) { exploded.push_back(info); }));
    }
    // The handlers capture the fixture and the dispatcher is static, so they must not stay
    // subscribed into the next test.
    void TearDown() override { Dispatcher::ResetForTests(); }

    // Where another client's vehicle is shown and where its stream last put it.
    static void Put(VehicleController& vehicle, Vector3 at) {
        vehicle.transform()->SetPosition(at);
        vehicle.correctPosition = at;
    }

    static void MissileRecord(float speed, float probability) {
        core::JsonNode record;
        std::string error;
        ASSERT_TRUE(core::ParseJson(
            R"({"id": 2, "name": "rocket_regular", "prefabName": "Shell_SACLOSMissile", "interceptionProbability": )" +
                std::to_string(probability) + R"(, "flightDistance": 1000, "flightSpeed": )" +
                std::to_string(speed) + R"(, "captureTime": 4, "reloadTime": 3, "duration": 10})",
            record, error))
            << error;
        // try_emplace leaves an existing entry alone, so the map is started afresh; otherwise a
        // test's second call, with another speed, would change nothing.
        GameData::nonConsumableInfos.live().emplace();
        GameData::nonConsumableInfos->try_emplace(2, NonConsumableInfo(record));
    }

    // A missile as its pool makes one, of the kind, put away until fired.
    Shell* Make(Kind kind, const std::string& fields = R"("maxDistance": 1000)") {
        // `fields` is pasted between the braces as it is, so it must be comma-separated JSON
        // pairs. It replaces the default text rather than adding to it: a caller that leaves out
        // maxDistance gets the class's own.
        templates.push_back(engine::Template::Parse(
            "Shell_SACLOSMissile",
            std::string(R"({"name": "Shell_SACLOSMissile", "components": [{"type": ")") + Name(kind) +
                R"(", "fields": {)" + fields + "}}]}"));
        engine::GameObject* object =
            engine::Instantiate(templates.back().get(), Vector3(), engine::Quaternion::identity());
        object->SetActive(false);
        return object->GetComponent<Shell>();
    }

    // Fired from `from` looking at the enemy's origin.
    Shell* Fire(Kind kind, Vector3 from, VehicleController* victim,
                const std::string& fields = R"("maxDistance": 1000)") {
        Shell* missile = Make(kind, fields);
        // Without a victim the missile looks straight ahead, and the id passed to Activate is -1.
        const Vector3 at = victim ? victim->transform()->position() : from + Vector3::forward();
        // The pose is set before Activate, as the flight starts from there. Without a target the
        // missile is already inactive again when Activate returns.
        missile->SetPositionAndRotation(from, engine::Quaternion::LookRotation(at - from));
        missile->Activate(*shooter, 100, BattleController::HitMask(), victim ? victim->PlayerId() : -1,
                          Type::Missile_SACLOS);
        if (auto* guided = dynamic_cast<SACLOSMissile*>(missile))
            guided->SetInterceptionProbability(1);
        return missile;
    }

    static HitObject Hitting(Shell* missile) {
        // Tests place flares and ask at once, with no frame between, so physics has to be told of
        // the new positions before the contact sphere is tested.
        engine::Physics::SyncTransforms();
        if (auto* guided = dynamic_cast<SACLOSMissile*>(missile))
            return guided->CheckHitting();
        return dynamic_cast<SACLOSMissileSL*>(missile)->CheckHitting();
    }
    static HitObject Last(const Shell* missile) {
        if (const auto* guided = dynamic_cast<const SACLOSMissile*>(missile))
            return guided->LastHitObject();
        return dynamic_cast<const SACLOSMissileSL*>(missile)->LastHitObject();
    }

    // A decoy of the kind the missile heeds, at `at` on the enemy's layer.
    static engine::GameObject* FlareFor(Kind kind, Vector3 at, VehicleController* releaser,
                                        float probability) {
        auto* object = engine::GameObject::Create("Flare");
        object->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        object->transform()->SetPosition(at);
        auto* ball = object->AddComponent<engine::SphereCollider>();
        ball->SetIsTrigger(true);
        ball->SetRadius(1);
        // Each title's missile heeds its own flare class, so a FlareRegular would not do for
        // SACLOSMissileSL.
        if (kind == Kind::SL) {
            auto* flare = object->AddComponent<FlareSL>();
            flare->owner = releaser;
            // A sure flare is given no record at all; the draw tests expect that to weigh as 1,
            // decoying even on a draw of 99.
            flare->consumableInfo = probability == 1 ? nullptr : FlareRecord(probability);
        } else {
            auto* flare = object->AddComponent<FlareRegular>();
            flare->SetOwner(releaser);
            flare->SetInterceptionProbability(probability);
        }
        return object;
    }

    static const ConsumableInfo* FlareRecord(float probability) {
        // Each tenth of probability gets its own id, 0 giving 40 and 0.5 giving 45. The cast drops
        // the rest, so 0.25 and 0.2 would share 42.
        const int id = 40 + static_cast<int>(probability * 10);
        AddToCatalogue(Consumable(
            id, "None", false,
            R"("item": {"enabled": true, "interceptionProbability": )" + std::to_string(probability) + "}"));
        return ConsumableInfo::GetInfo(id);
    }
};

TEST_F(SACLOSMissileTest, AShortLaunchHasNoLaunchRunAndSnapsOntoTheMovingTargetEveryFrame) {
    struct Case {
        Kind kind;
        float distance;
        const char* fields;
    };
    // Each distance is under the kind's minimum (30, or 15 for RQ), so there is no launch run, yet
    // over half of it, so the flight does not end at once.
    for (const Case& c : {Case{Kind::Base, 25, R"("maxDistance": 1000)"},
                          Case{Kind::RQ, 12, R"("maxDistance": 1000, "speed": 10)"},
                          Case{Kind::SL, 25, R"("maxDistance": 1000)"}}) {
        // This kind flies at the record's speed; at the fixture's 100 m/s it would cover 2 m a
        // frame and leave few frames to check.
        if (c.kind == Kind::SL)
            MissileRecord(20, 1);
        Put(*enemy, Vector3(0, 0, c.distance));
        Shell* missile = Fire(c.kind, Vector3(), enemy, c.fields);
        int checked = 0;
        while (checked < 100) {
            // The target slides 5 cm a frame. A missile that kept its first heading would soon be
            // off by more than half a degree: 0.25 m after five frames is about 0.7 degrees at 20
            // m.
            Put(*enemy, enemy->transform()->position() + Vector3(0.05F, 0, 0));
            t.Tick();
            const Vector3 to = enemy->transform()->position() - missile->transform()->position();
            // Close in, a few centimetres make a large angle, so the check stops at 2 m.
            if (!missile->gameObject()->activeSelf() || to.magnitude() < 2)
                break;
            EXPECT_LT(Vector3::Angle(missile->transform()->forward(), to), 0.5F)
                << Name(c.kind) << " " << checked;
            ++checked;
        }
        // The loop may break early, so this makes sure that the angle was really checked on
        // several frames.
        EXPECT_GT(checked, 5) << Name(c.kind);
        missile->Disactivate();
    }
}

TEST_F(SACLOSMissileTest, AFarLaunchFliesItsLaunchRunStraight) {
    Put(*enemy, Vector3(0, 0, 40));
    // At 40 m the target is beyond the 30 m minimum, so there is a launch run. The high
    // rotationMinSpeed makes the turn plain soon after it.
    Shell* missile = Fire(Kind::Base, Vector3(), enemy, R"("rotationMinSpeed": 200)");
    // The target jumps aside after the launch but before the first step, so a missile that steered
    // at once would show it in the first frame.
    Put(*enemy, Vector3(20, 0, 40));
    t.Tick();
    EXPECT_EQ(missile->transform()->forward(), Vector3::forward());
    t.Tick(8);
    // The new bearing is about 27 degrees off the launch line; 0.1 is passed once the missile has
    // turned some 6 degrees.
    EXPECT_GT(missile->transform()->forward().x, 0.1F) << "then it turns";
}

TEST_F(SACLOSMissileTest, WithinHalfTheMinimumDistanceOfALiveTargetItHitsWithoutContact) {
    struct Case {
        Kind kind;
        bool available;
        float hitsAt;
    };
    // Half of each minimum distance: 30 * 0.5 = 15 and 15 * 0.5 = 7.5. Zero marks the case where
    // no hit is expected.
    for (const Case& c : {Case{Kind::Base, true, 15}, Case{Kind::RQ, true, 7.5F}, Case{Kind::RQ, false, 0}}) {
        Put(*enemy, Vector3(0, 0, 100));
        enemy->SetIsAvailable(c.available);
        Shell* missile = Fire(c.kind, Vector3(), enemy, R"("maxDistance": 1000, "speed": 20)");
        float lastDistance = 100;
        // The enemy has no collider and stands at 100 m, so 110 m of flight means that the missile
        // went past it.
        while (missile->gameObject()->activeSelf() && missile->FlightDistance() < 110) {
            // Measured before the tick, so after the loop it holds the distance from which the
            // last frame began.
            lastDistance =
                Vector3::Distance(missile->transform()->position(), enemy->transform()->position());
            t.Tick();
        }
        if (c.hitsAt > 0) {
            EXPECT_FALSE(missile->gameObject()->activeSelf()) << Name(c.kind);
            EXPECT_EQ(Last(missile), HitObject::Target) << Name(c.kind);
            EXPECT_LT(lastDistance, c.hitsAt) << Name(c.kind);
            // At the top speed of 50 m/s a step is 1 m, so the first position inside the limit
            // lies at most 1 m within it; 0.1 m is slack.
            EXPECT_GT(lastDistance, c.hitsAt - 1.1F) << Name(c.kind) << ": in the first frame within it";
        } else {
            EXPECT_TRUE(missile->gameObject()->activeSelf()) << "an unavailable target is flown past";
            missile->Disactivate();
        }
    }
    enemy->SetIsAvailable(true);
}

TEST_F(SACLOSMissileTest, OwnFlaresDoNotDrawTheMissileOffAndOthersAreWeighedByTitle) {
    VehicleController* third = OfflineVehicle(3, false, Vector3(30, 0, 0), "Enemy");
    MiscTools::random->Seed(SeedDrawing(0, false));
    struct Case {
        const char* what;
        std::vector<std::pair<VehicleController*, float>> flares;
        HitObject base, rq, sl;
    };
    // A null releaser stands for the shooter. The middle case separates the titles: beside
    // another's useless flare, the shooter's own sure one draws off SACLOSMissileSL, while the
    // other two kinds still ignore it.
    const std::vector<Case> cases{
        {"the owner's flare alone", {{nullptr, 1}}, HitObject::None, HitObject::None, HitObject::None},
        {"the owner's sure flare and another's useless one",
         {{nullptr, 1}, {third, 0}},
         HitObject::None,
         HitObject::None,
         HitObject::Flare},
        {"another's sure flare", {{third, 1}}, HitObject::Flare, HitObject::Flare, HitObject::Flare},
    };
    for (const Case& c : cases)
        for (Kind kind : {Kind::Base, Kind::RQ, Kind::SL}) {
            // A draw of 0 decoys even at probability 0, so the seed rules it out; the useless
            // flare would otherwise count by luck.
            MiscTools::random->Seed(SeedDrawing(0, false));
            Shell* missile = Fire(kind, Vector3(), enemy);
            std::vector<engine::GameObject*> made;
            for (const auto& [releaser, probability] : c.flares)
                made.push_back(
                    FlareFor(kind, Vector3(0, 0, 0.5F), releaser ? releaser : shooter, probability));
            const HitObject expected = kind == Kind::Base ? c.base : kind == Kind::RQ ? c.rq : c.sl;
            EXPECT_EQ(Hitting(missile), expected) << c.what << ", " << Name(kind);
            // No frame runs between the cases, so the flares must go at once or they would still
            // be touched in the next one.
            for (engine::GameObject* object : made)
                engine::Object::DestroyImmediate(object);
            missile->Disactivate();
        }
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Rocket has intercepted!!!"))
        << "the base tells its draws";
}

TEST_F(SACLOSMissileTest, ADrawWithAProductOfOneAlwaysDecoysAndWithZeroOnlyOnADrawOfZero) {
    VehicleController* third = OfflineVehicle(3, false, Vector3(30, 0, 0), "Enemy");
    struct Case {
        float flare;
        int drawn;
        bool decoyed;
    };
    for (Kind kind : {Kind::Base, Kind::RQ, Kind::SL})
        for (const Case& c : {Case{1, 99, true}, Case{1, 0, true}, Case{0, 0, true}, Case{0, 1, false}}) {
            // The seed settles just the first draw after it, so nothing between here and
            // CheckHitting may take a random number.
            MiscTools::random->Seed(SeedDrawing(c.drawn));
            Shell* missile = Fire(kind, Vector3(), enemy);
            engine::GameObject* flare = FlareFor(kind, Vector3(0, 0, 0.5F), third, c.flare);
            EXPECT_EQ(Hitting(missile) == HitObject::Flare, c.decoyed)
                << Name(kind) << ": flare " << c.flare << ", draw " << c.drawn;
            engine::Object::DestroyImmediate(flare);
            missile->Disactivate();
        }
}

TEST_F(SACLOSMissileTest, AStepThatWouldCarryItPastAGuidedTargetLandsOnTheAimPoint) {
    MissileRecord(2000, 1);
    for (Kind kind : {Kind::Base, Kind::RQ, Kind::SL}) {
        // 16 m is just beyond the 15 m at which the base missile hits without contact, so the step
        // itself has to bring it onto the target.
        Put(*enemy, Vector3(0, 0, 16));
        Shell* missile = Fire(kind, Vector3(), enemy, R"("maxDistance": 1000, "speed": 2000)");
        // The base missile starts from its minSpeed of 20, so the owner's 1980 brings it to the
        // 2000 m/s of the others.
        missile->SetOwnerSpeed(kind == Kind::Base ? 1980 : 0);
        t.Tick();
        // A 2000 m/s step is 40 m, which would leave the missile 24 m behind the target if it were
        // not stopped at the aim point.
        EXPECT_LT(Vector3::Distance(missile->transform()->position(), Vector3(0, 0, 16)), 1e-3F)
            << Name(kind);
        missile->Disactivate();
    }
}

TEST_F(SACLOSMissileTest, TheHelicoptersMissileStrikesAnyVehicleButItsOwnerThatItTouches) {
    VehicleController* third = OfflineVehicle(3, false, Vector3(0, 0, 40), "Enemy");
    third->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4));
    // The missile starts inside the shooter's own box, so it would strike in the first frame if
    // its owner were not left out.
    shooter->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4));
    auto* missile = dynamic_cast<SACLOSMissileRQ*>(Fire(Kind::RQ, Vector3(), enemy, R"("speed": 100)"));
    missile->SetID(1223);
    ASSERT_TRUE(t.TickUntil([&] { return !missile->gameObject()->activeSelf(); }, 60));
    EXPECT_EQ(missile->LastHitObject(), HitObject::Target);
    EXPECT_EQ(missile->Target(), third);
    // The box is 4 m deep round z 40, so its near face is at 38; the tolerance covers the contact
    // radius and the 2 m step.
    EXPECT_NEAR(missile->transform()->position().z, 38, 1.5F);
    ASSERT_EQ(exploded.size(), 1u) << "the shooter tells the moment of the hit";
    EXPECT_EQ(exploded[0].int1, static_cast<int>(Type::Missile_SACLOS));
    EXPECT_EQ(exploded[0].int2, 1223);
}

TEST_F(SACLOSMissileTest, WithoutATargetItExplodesAtOnceAndTellsNoFlight) {
    std::vector<EventInfo_BIIII> states;
    Dispatcher::Subscribe<EventId::ShellStateChanged>(Dispatcher::Handler<EventId::ShellStateChanged>(
        [&](EventInfo_BIIII& info) { states.push_back(info); }));
    for (Kind kind : {Kind::Base, Kind::RQ, Kind::SL}) {
        states.clear();
        Shell* missile = Fire(kind, Vector3(), nullptr);
        // No frame has been ticked since Fire, so the explosion must have happened within
        // Activate.
        EXPECT_FALSE(missile->gameObject()->activeSelf()) << Name(kind) << ": back in its pool";
        // A launch may send no state at all; what is ruled out is one that announces a flight.
        for (const EventInfo_BIIII& state : states)
            EXPECT_FALSE(state.bool1) << Name(kind);
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cannot guide missile. Target is null!"));
}

}  // namespace
