/*
 * Exercises the helicopter's pooled flare and the warplane's flare item with its heat traps in an
 * offline battle. The fixture sets up two vehicles, records the shot and state events, and has
 * helpers that fill the catalogues and release or spawn a flare. Time moves through ticks of 0.02
 * s, so speeds, falls and lifetimes can be worked out by hand and checked just before and just
 * after they are due. Catalogue records have to be added before the flare that should find them is
 * made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/FlareRegular.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/battle/vehicles/weapons/WarmTrap_Unit.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"

namespace {

using namespace battle::testing;
using Type = GunShellInfo::ShellType;
using engine::Vector3;

// The consumable id that AddHeatFlare registers and SpawnFlareSL passes on. It is above 0, so
// InitByConsumableID looks it up.
constexpr int HEAT_FLARE = 9;
// Drives the test engine and also the sums the tests do by hand, so both use the same step.
constexpr float FRAME = 0.02F;

// A released flare's visual falls at 20 m/s at most; without records it lives 5 s and decoys with 0.4.
constexpr char FLARE_TEMPLATE[] = R"({"name": "Shell_Flare",
    "components": [
      {"type": "FlareRegular", "fields": {"speed": 20, "timer": 5, "interceptionProbability": 0.4,
                                          "effectTransform": "Shell_Flare/Effect"}},
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 2}}],
    "children": [{"name": "Effect", "components": [{"type": "ParticleSystem"}]}]})";

// A heat trap that burns for `burn` seconds, drifting along its own forward.
std::string TrapTemplate(float burn) {
    // The text is split around the duration so that the number can be put in; 4 is written as
    // 4.000000, which JSON accepts.
    return R"({"name": "WarmTrap", "components": [
        {"type": "WarmTrap_Unit", "fields": {"timeToLife": "WarmTrap/Burn", "direction": [0, 0, 1]}}],
      "children": [{"name": "Burn", "components": [{"type": "ParticleSystem", "fields": {"duration": )" +
           std::to_string(burn) + "}}]}]}";
}

// An offline battle in which the local player (id 1) flies a helicopter at the origin and player 2 another
// 50 m ahead, in frames of 0.02 s.
class FlaresTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the hooks and templates below.
    engine::testing::TestEngine t{FRAME};
    engine::testing::LogCapture log;
    engine::di::Container container;
    ShipHooksAnswerNone hooks;
    VehicleController* helicopter = nullptr;
    VehicleController* other = nullptr;
    std::unique_ptr<engine::Template> flareTemplate;
    std::unique_ptr<engine::Template> trapTemplate;
    std::vector<int> shots;
    std::vector<EventInfo_BIIII> states;

    // The bundles have to be ready and the controller added before BattleController::Instance is
    // used. The two handlers capture the fixture and collect what the flares send.
    void SetUp() override {
        auto bundles = StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
        AddController();
        helicopter = OfflineVehicle(1, true, Vector3());
        BattleController::Instance()->SetMainVehicle(helicopter);
        other = OfflineVehicle(2, false, Vector3(0, 0, 50));
        flareTemplate = engine::Template::Parse("Shell_Flare", FLARE_TEMPLATE);
        Dispatcher::Subscribe<EventId::MyTankShots>(Dispatcher::Handler<EventId::MyTankShots>(
            [this](EventInfo_I& info) { shots.push_back(info.int1); }));
        Dispatcher::Subscribe<EventId::ShellStateChanged>(Dispatcher::Handler<EventId::ShellStateChanged>(
            [this](EventInfo_BIIII& info) { states.push_back(info); }));
    }
    // The handlers hold a pointer to this fixture, so they must be gone before the next test gets
    // its own.
    void TearDown() override { Dispatcher::ResetForTests(); }

    // The name has to equal the flare's flareName, or its lookup in Awake finds nothing. Call this
    // before NewFlare, as that lookup happens once.
    static void AddFlareRecord(float duration, float probability) {
        core::JsonNode record;
        std::string error;
        ASSERT_TRUE(core::ParseJson(
            R"({"id": 4, "name": "flare_regular", "prefabName": "Shell_Flare", "interceptionProbability": )" +
                std::to_string(probability) +
                R"(, "flightDistance": -1, "flightSpeed": -1, "captureTime": -1, "reloadTime": 3, "duration": )" +
                std::to_string(duration) + "}",
            record, error))
            << error;
        if (!GameData::nonConsumableInfos)
            GameData::nonConsumableInfos.live().emplace();
        // An entry that already has id 4 is kept, so new values take effect only after the
        // catalogue has been reset.
        GameData::nonConsumableInfos->try_emplace(4, NonConsumableInfo(record));
    }

    // The count and the rate go into flightDistance and flightSpeed, the fields that FlareSL's
    // throwing loop reads. The defaults make three traps, about 2 s apart.
    static void AddHeatFlare(float duration, float probability, float count = 2.5F, float perMinute = 30) {
        auto info =
            Consumable(HEAT_FLARE, "Friend", false,
                       R"("prefabName": "Flare", "item": {"enabled": true, "interceptionProbability": )" +
                           std::to_string(probability) + R"(, "flightDistance": )" + std::to_string(count) +
                           R"(, "flightSpeed": )" + std::to_string(perMinute) + "}");
        // Set on the finished record, since the JSON above does not contain a duration.
        info->duration = duration;
        AddToCatalogue(std::move(info));
    }

    // A flare as its pool makes one: from the template, placed and put away until released.
    FlareRegular* NewFlare(Vector3 at = Vector3(0, -1, 0)) {
        engine::GameObject* object =
            engine::Instantiate(flareTemplate.get(), at, engine::Quaternion::identity());
        object->SetActive(false);
        return object->GetComponent<FlareRegular>();
    }

    // Keeps the order a release needs: Activate first, then InitByConsumableID to start the timer.
    // Passing a flare in reuses it as a pool would; otherwise a new one is made.
    FlareRegular* Release(VehicleController& owner, int consumableId, FlareRegular* flare = nullptr) {
        if (flare == nullptr)
            flare = NewFlare();
        flare->Activate(owner, 40, BattleController::HitMask(), other->PlayerId(), Type::Flare);
        flare->InitByConsumableID(consumableId);
        return flare;
    }

    static bool Out(const FlareRegular* flare) { return flare->gameObject()->activeSelf(); }

    // Returns a Ref, which turns empty when the flare is destroyed, so tests can check its end. A
    // second flare in the same test needs its own view id.
    engine::Ref<FlareSL> SpawnFlareSL(int ownerId, int viewId = 1050) {
        auto* object = engine::GameObject::Create("Flare");
        object->transform()->SetPosition(Vector3(3, 0, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        auto* flare = object->AddComponent<FlareSL>();
        // Has to be set before OnNetworkInstantiate, as the first trap is thrown without a wait.
        flare->WarmTrap = trapTemplate.get();
        view->SetInstantiationData(engine::rooms::Array{ownerId, HEAT_FLARE, 0, 0.0});
        flare->OnNetworkInstantiate({0, 4000, view});
        return engine::Ref<FlareSL>(flare);
    }

    // Counts the traps still alive, so tests that count throws give them a burn of 100 s to keep
    // earlier ones from dropping out.
    static std::size_t Traps() { return engine::FindObjectsOfType<WarmTrap_Unit>().size(); }
};

// Covers one release from the events it sends to the fall of its visual, then moves the owner to
// show that the flare follows and the visual does not.
TEST_F(FlaresTest, AReleasedFlareRidesOnItsOwnerWhileItsVisualFallsFasterEachFrame) {
    FlareRegular* flare = Release(*helicopter, 0);
    EXPECT_EQ(flare->transform()->parent(), helicopter->transform());
    EXPECT_EQ(flare->transform()->position(), Vector3(0, -1, 0)) << "attached where it was placed";
    engine::Transform* effect = flare->effectTransform.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), nullptr) << "the visual is out in the world";
    // 3 is the number of Type::Flare, which Activate sends as the shot's value.
    EXPECT_EQ(shots, std::vector<int>{3});
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].bool1);
    EXPECT_EQ(states[0].int1, 2) << "victim";
    EXPECT_EQ(states[0].int2, 1) << "owner";
    EXPECT_EQ(states[0].int3, 3) << "shell kind";
    EXPECT_EQ(flare->Owner(), helicopter);

    // Repeats the steps of FlareRegular::Update: the speed goes 5, 8.75, 11.5625 and the fall adds
    // 0.1, 0.175, 0.23125 m. After 20 frames the speed is about 19.94, still below the limit of
    // 20.
    float speed = 0;
    float fallen = 0;
    for (int frame = 0; frame < 20; ++frame) {
        t.Tick();
        speed += (20 - speed) * 0.25F;
        fallen += speed * FRAME;
    }
    EXPECT_NEAR(flare->currentSpeed, speed, 1e-3);
    // The fall starts at y = -1, where NewFlare places the flare.
    EXPECT_NEAR(effect->position().y, -1 - fallen, 1e-3);
    EXPECT_NEAR(flare->FlightDistance(), fallen, 1e-3);

    helicopter->transform()->SetPosition(Vector3(10, 30, 0));
    // The flare hangs 1 m below its owner, so 30 becomes 29.
    EXPECT_EQ(flare->transform()->position(), Vector3(10, 29, 0)) << "the flare moves with its owner";
    EXPECT_NEAR(effect->position().y, -1 - fallen, 1e-3) << "the visual does not";
}

TEST_F(FlaresTest, AFlaresLifeAndProbabilityComeFromItsConsumableElseItsRecordElseItsTemplate) {
    AddHeatFlare(3, 0.75F);
    struct Case {
        const char* what;
        bool record;
        int consumableId;
        float life, probability;
    };
    // The consumable has 3 s and 0.75, the record 2 s and 0.6, the template 5 s and 0.4. No two
    // sources share a value, so a wrong choice shows at once.
    for (const Case& c : {Case{"the consumable", true, HEAT_FLARE, 3, 0.75F},
                          Case{"id 0: the flare's record", true, 0, 2, 0.6F},
                          Case{"an id the catalogue lacks: the record", true, 77, 2, 0.6F},
                          Case{"no record: the template", false, 0, 5, 0.4F}}) {
        // Cleared before each flare is made, so that the last case really finds no record.
        GameData::nonConsumableInfos.live().reset();
        if (c.record)
            AddFlareRecord(2, 0.6F);
        FlareRegular* flare = Release(*helicopter, c.consumableId);
        EXPECT_FLOAT_EQ(flare->timer, c.life) << c.what;
        EXPECT_FLOAT_EQ(flare->InterceptionProbability(), c.probability) << c.what;
        // Looks 0.1 s before and 0.1 s after the end, at 2.9 s and 3.1 s for a life of 3 s; the
        // margin is wider than a frame.
        t.TickSeconds(c.life - 0.1);
        EXPECT_TRUE(Out(flare)) << c.what;
        t.TickSeconds(0.2);
        EXPECT_FALSE(Out(flare)) << c.what;
    }
}

// The first release writes 3 s and 0.75 into the flare's fields. The second has neither consumable
// nor record, so it passes only if the template's values were kept aside.
TEST_F(FlaresTest, AFlareWithoutItsRecordGoesBackToItsTemplatesValuesAfterAConsumablesRelease) {
    AddHeatFlare(3, 0.75F);
    FlareRegular* flare = Release(*helicopter, HEAT_FLARE);
    flare->Disactivate();
    Release(*helicopter, 0, flare);
    EXPECT_FLOAT_EQ(flare->timer, 5);
    EXPECT_FLOAT_EQ(flare->InterceptionProbability(), 0.4F);
}

// The first timer would fire at 3 s. The second release starts at 1 s and ends at 4 s, so the
// flare must be out at 3.5 s and gone at 4.1 s.
TEST_F(FlaresTest, AnEarlierReleasesTimerCannotEndALaterRelease) {
    AddHeatFlare(3, 0.75F);
    FlareRegular* flare = Release(*helicopter, HEAT_FLARE);
    t.TickSeconds(1);
    flare->Disactivate();
    Release(*helicopter, HEAT_FLARE, flare);
    t.TickSeconds(2.5);
    EXPECT_TRUE(Out(flare)) << "past the first release's end";
    t.TickSeconds(0.6);
    EXPECT_FALSE(Out(flare)) << "its own life is over";
}

// Thirty frames bring the speed close to 20. After the second release one frame must give a
// quarter of 20, that is 5, as it does for a new flare.
TEST_F(FlaresTest, EachReleaseStartsItsFallFromRest) {
    FlareRegular* flare = Release(*helicopter, 0);
    t.Tick(30);
    flare->Disactivate();
    Release(*helicopter, 0, flare);
    EXPECT_FLOAT_EQ(flare->currentSpeed, 0);
    t.Tick();
    EXPECT_FLOAT_EQ(flare->currentSpeed, 5);
}

TEST_F(FlaresTest, AnEndedFlareLeavesItsOwnerTakesItsVisualBackAndReportsNoOwner) {
    FlareRegular* flare = Release(*helicopter, 0);
    t.Tick(10);
    engine::Transform* effect = flare->effectTransform.get();
    // Read before the flare ends, to show that going back under the flare does not move the
    // visual.
    const Vector3 fallenTo = effect->position();
    flare->Disactivate();
    EXPECT_FALSE(Out(flare));
    EXPECT_EQ(flare->transform()->parent(), nullptr);
    EXPECT_EQ(effect->parent(), flare->transform());
    EXPECT_EQ(effect->position(), fallenTo) << "it keeps its world pose";
    EXPECT_EQ(flare->OwnerId(), -1);
    // One notice from the release and one from the end.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states[1].bool1);
    EXPECT_EQ(states[1].int2, -1) << "the deactivated notice carries no owner";
}

TEST_F(FlaresTest, AKilledHelicoptersFlaresEndAndOthersStayOut) {
    FlareRegular* own = Release(*helicopter, 0);
    FlareRegular* others = Release(*other, 0);
    EXPECT_EQ(shots, std::vector<int>{3}) << "only the local player's release is a shot of its own";
    // The first number is the killed helicopter, here player 2, so the flare of player 1 has to
    // stay out.
    EventInfo_IIV killed(2, 1, Vector3(0, 0, 50));
    Dispatcher::Send<EventId::HelicopterKilled>(killed);
    EXPECT_TRUE(Out(own));
    EXPECT_FALSE(Out(others));
}

// The same crash notice arrives twice, first from an actor that does not run helicopter 2 and then
// from the one that does, so the sender alone decides.
TEST_F(FlaresTest, AHelicoptersCrashIsTakenOnlyFromTheClientThatRunsIt) {
    FlareRegular* flare = Release(*other, 0);
    FromActor(3, EventId::HelicopterKilled, std::make_shared<EventInfo_IIV>(2, 3, Vector3()));
    EXPECT_TRUE(Out(flare)) << "actor 3 does not run helicopter 2";
    FromActor(2, EventId::HelicopterKilled, std::make_shared<EventInfo_IIV>(2, 3, Vector3()));
    EXPECT_FALSE(Out(flare));
}

TEST_F(FlaresTest, AFlareGoneWithItsOwnerTakesItsFallingVisualAlong) {
    FlareRegular* flare = Release(*other, 0);
    // While falling, the visual has no parent, so destroying the owner does not reach it; the
    // flare's OnDestroy has to. The Ref shows whether the object is gone.
    engine::Ref<engine::GameObject> effect(flare->effectTransform->gameObject());
    engine::Object::Destroy(other->gameObject());
    t.Tick(2);
    EXPECT_FALSE(effect);
}

// At 30 a minute the traps come about 2 s apart, at roughly 0, 2 and 4 s, and the flare itself
// ends at 5 s.
TEST_F(FlaresTest, TheWarplanesFlareRidesOnItsOwnerAndThrowsItsCountOfTrapsAtItsRate) {
    trapTemplate = engine::Template::Parse("WarmTrap", TrapTemplate(100));
    AddHeatFlare(5, 0.75F, 2.5F, 30);
    engine::Ref<FlareSL> flare = SpawnFlareSL(1);
    ASSERT_TRUE(flare);
    EXPECT_EQ(flare->transform()->parent(), helicopter->transform());
    EXPECT_EQ(flare->transform()->position(), Vector3(3, 0, 0)) << "attached where it was spawned";
    EXPECT_FLOAT_EQ(flare->InterceptionProbability(), 0.75F);
    EXPECT_EQ(flare->Owner(), helicopter);
    flare->SetInterceptionProbability(0);
    EXPECT_FLOAT_EQ(flare->InterceptionProbability(), 0.75F) << "writing does nothing";

    struct Mark {
        double at;
        std::size_t traps;
    };
    double now = 0;
    // The marks are absolute times on either side of a throw, so the loop ticks by the difference
    // to the previous mark.
    for (Mark m : {Mark{0.1, 1}, Mark{1.9, 1}, Mark{2.1, 2}, Mark{4.1, 3}}) {
        t.TickSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(Traps(), m.traps) << m.at << " s";
    }
    // Reaches 5.1 s, just past the duration of 5 s.
    t.TickSeconds(1);
    EXPECT_FALSE(flare) << "each client ends its own copy after the duration";
    // At 8.1 s, well past the 6 s at which a fourth trap would have been due.
    t.TickSeconds(3);
    EXPECT_EQ(Traps(), 3u) << "2.5 traps are three";
}

TEST_F(FlaresTest, TheWarplanesFlareThrowsNoTrapsForACountOfNothingOrWithoutAnOwner) {
    trapTemplate = engine::Template::Parse("WarmTrap", TrapTemplate(100));
    // With a count of 0 the loop's first test, 0 > 0, already fails. The flare still lives at 3 s
    // because its duration is 5 s.
    AddHeatFlare(5, 0.75F, 0, 30);
    engine::Ref<FlareSL> none = SpawnFlareSL(1);
    t.TickSeconds(3);
    EXPECT_TRUE(none);
    EXPECT_EQ(Traps(), 0u);

    AddHeatFlare(5, 0.75F, 4, 30);
    // No vehicle has id 7, so the flare has no owner.
    engine::Ref<FlareSL> orphan = SpawnFlareSL(7, 1051);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->transform()->parent(), nullptr) << "it stays where it was spawned";
    // An owned flare with this count and rate would have thrown two traps by now.
    t.TickSeconds(3);
    EXPECT_EQ(Traps(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't find owner '7' for FlareSL"));
    // Brings the orphan to 5.5 s, past its 5 s: its end does not depend on an owner.
    t.TickSeconds(2.5);
    EXPECT_FALSE(orphan) << "it still ends after the duration";
}

TEST_F(FlaresTest, AWarplanesFlareReadBeforeItHasItsRecordDecoysWithCertainty) {
    // Added without OnNetworkInstantiate, so consumableInfo is still null.
    auto* flare = engine::GameObject::Create("Flare")->AddComponent<FlareSL>();
    EXPECT_FLOAT_EQ(flare->InterceptionProbability(), 1);
}

TEST_F(FlaresTest, AHeatTrapDriftsForASecondLosingSpeedEachStepThenBurnsOutOnItsOwn) {
    trapTemplate = engine::Template::Parse("WarmTrap", TrapTemplate(4));
    // A quarter turn about the up axis points the trap's forward along world x, which tells a
    // drift along its own axes from one along the world's z.
    engine::GameObject* object = engine::Instantiate(trapTemplate.get(), Vector3(0, 100, 0),
                                                     engine::Quaternion::AngleAxis(90, Vector3::up()));
    engine::Ref<WarmTrap_Unit> trap(object->GetComponent<WarmTrap_Unit>());
    t.TickSeconds(1.5);
    ASSERT_TRUE(trap);
    // Recovers the number of steps from the speed lost, at 0.5 per step from 55. A second of 0.02
    // s frames has 50 steps, leaving a speed of 30; one more is allowed at the boundary.
    const int steps = static_cast<int>(std::lround((55 - trap->speed) / 0.5F));
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 51);
    // Adds up the distance step by step, each at the speed before its loss: 50 steps come to
    // 2137.5 * 0.02 = 42.75 m.
    float drift = 0;
    for (int i = 0; i < steps; ++i)
        drift += (55 - 0.5F * static_cast<float>(i)) * FRAME;
    const Vector3 at = trap->transform()->position();
    EXPECT_NEAR(at.x, drift, 1e-2) << "along its own forward, turned to world x";
    EXPECT_NEAR(at.z, 0, 1e-3);
    t.TickSeconds(1);
    EXPECT_EQ(trap->transform()->position(), at) << "it has stopped";

    // Now 3.9 s after the start, and 4.1 s after the next wait, either side of the 4 s burn.
    t.TickSeconds(1.4);
    EXPECT_TRUE(trap);
    t.TickSeconds(0.2);
    EXPECT_FALSE(trap) << "gone 4 s after it started";
    int terminated = 0;
    // The end must be logged as an error exactly once, so the lines are counted and not merely
    // searched.
    for (const auto& line : log.Lines())
        terminated += line.type == engine::LogType::Error &&
                      line.message.find("effect was terminated") != std::string::npos;
    EXPECT_EQ(terminated, 1);
}

}  // namespace
