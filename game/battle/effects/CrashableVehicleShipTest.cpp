/*
 * Checks a ship's wreck from the kill to the bottom, on respawn and when its player leaves, and
 * then the look it borrows from the hull. The first fixture plays a room with two ships: kills,
 * respawns and departures go in as events, time is ticked on, and the wreck's transform, the log
 * and the count of finished deaths are read back. The second builds a bare ship by hand, so that
 * its materials are known objects whose addresses can be compared. Sinking is slow, so the waits
 * follow from the ship's speed and depth constants and have to change with them.
 */
#include "game/battle/effects/CrashableVehicleShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BodyMain.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/Layer.h"

namespace {

using battle::testing::FromActor;
using engine::Vector3;

// The own ship (player 1) and another's (player 2) from the title's templates, in a room.
class CrashableVehicleShipTest : public battle::testing::TwoShipsInRoom<ShipController> {
protected:
    // Counts DeathAnimationDone events. The sinking test sets it back to 0 for each victim, so
    // that one case does not add to the next.
    int deathsDone = 0;

    void SetUp() override {
        SpawnBoth(0, 1);
        Dispatcher::Subscribe<EventId::DeathAnimationDone>(
            engine::MakeDelegate(this, &CrashableVehicleShipTest::OnDeathAnimationDone));
    }
    void OnDeathAnimationDone(EventInfo_SimpleEvent&) { ++deathsDone; }

    // A kill as the victim's owner announces it.
    static void Kill(int victim, int attacker) {
        auto killed = std::make_shared<EventInfo_III>(victim, attacker, 0);
        // The own player's kill is sent straight to the local bus, while player 2's has to arrive
        // from actor 2, since a kill from a player who does not own the victim is dropped.
        if (victim == 1)
            Dispatcher::Send<EventId::TankKilled>(*killed);
        else
            FromActor(2, EventId::TankKilled, killed);
    }
    // Game time with the own player at the helm, so that the battle does not end for inactivity.
    void Wait(int seconds) {
        // Waiting goes in steps of one second with activity marked before each, so the player is
        // not idle for longer than a second however long the wait.
        for (int i = 0; i < seconds; ++i) {
            mine->MarkActivity("test");
            t.TickSeconds(1);
        }
    }
    static CrashableVehicleShip* Crashable(ShipController* ship) {
        return ship->GetComponent<CrashableVehicleShip>();
    }
    // Asks for the wreck through the component and not through the ship's children, so it is found
    // after the kill too, when it no longer hangs under the ship.
    static engine::Transform* Wreck(ShipController* ship) {
        return Crashable(ship)->CrashObject()->transform();
    }
};

TEST_F(CrashableVehicleShipTest,
       AKilledShipsWreckSinksTenUnitsInAboutThirtySecondsAndOnlyTheOwnEndsItsDeath) {
    struct Case {
        int victim;
        int deathsDone;
    };
    // The other's ship dies first and must leave the count at 0; the own ship's death then brings
    // it to 1.
    for (Case c : {Case{2, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.victim);
        deathsDone = 0;
        ShipController* ship = c.victim == 1 ? mine : other;
        engine::Transform* wreck = Wreck(ship);
        ASSERT_FALSE(wreck->gameObject()->activeSelf()) << "hidden under the ship until the kill";
        ASSERT_EQ(wreck->parent(), ship->transform());
        // Copied before the kill. The later checks measure the wreck against the ship's position,
        // so they also expect the wreck to start at the ship's height and x.
        const Vector3 start = ship->transform()->position();

        // 3 - victim names the other player of the two: victim 2 gives attacker 1, victim 1 gives
        // attacker 2.
        Kill(c.victim, 3 - c.victim);
        EXPECT_EQ(deathsDone, c.deathsDone) << "the own ship's death is over at once, the sinking goes on";
        EXPECT_TRUE(wreck->gameObject()->activeInHierarchy());
        EXPECT_EQ(wreck->parent(), nullptr);
        EXPECT_EQ(wreck->gameObject()->layer(),
                  engine::LayerMask::NameToLayer(Halvo::Constants::Layer::IGNORE_SHOOT));
        EXPECT_TRUE(wreck->GetComponent<engine::MeshRenderer>()->enabled());
        EXPECT_TRUE(Crashable(ship)->IsDescending());
        EXPECT_TRUE(log.Contains("[Wreck] Vehicle_" + std::to_string(c.victim) + " sinks at"));

        // Ten units at 0.33 a second take about 30.3 seconds. After 15 the wreck is some 5 units
        // down and still moving; the 16 more make 31, just past the end.
        Wait(15);
        EXPECT_TRUE(Crashable(ship)->IsDescending());
        EXPECT_TRUE(wreck->GetComponent<engine::MeshRenderer>()->enabled())
            << "the sunk ship hides, not its wreck";
        Wait(16);
        EXPECT_FALSE(Crashable(ship)->IsDescending());
        // The tolerance is wider than DISTANCE_COMPARISON_ACCURACY, since the descent may stop up
        // to 0.01 short of the destination.
        EXPECT_NEAR(wreck->position().y, start.y - CrashableVehicleShip::DESCENDING_DEPTH, 0.02F);
        EXPECT_NEAR(wreck->position().x, start.x, 1e-3F);
        // At 3 degrees a second the roll comes to about 90 degrees in 30 seconds, so 45 leaves
        // ample room. It ends with the descent, because Update does nothing afterwards.
        EXPECT_GT(std::abs(wreck->eulerAngles().z), 45.0F) << "it rolls as it sinks";
        EXPECT_EQ(deathsDone, c.deathsDone);
    }
}

TEST_F(CrashableVehicleShipTest, ARespawnPutsTheSinkingWreckBackHiddenUnderTheShip) {
    std::vector<bool> specialObjectsShown;
    // The hook is shared by all sinking vehicles and is handed the vehicle's object, so the
    // recorder keeps only the calls made for the other's ship.
    core::HookSwap<decltype(CrashableVehicleShip::setSpecialObjectsActive)> special{
        CrashableVehicleShip::setSpecialObjectsActive, [&](engine::GameObject& vehicle, bool active) {
            if (&vehicle == other->gameObject())
                specialObjectsShown.push_back(active);
        }};
    engine::Transform* wreck = Wreck(other);
    // The wreck's place under the ship, taken before the kill detaches it; the respawn has to
    // bring back exactly this.
    const Vector3 local = wreck->localPosition();
    Kill(2, 1);
    // Five seconds sink it about 1.65 of its 10 units, so the respawn interrupts a wreck that is
    // still moving.
    t.TickSeconds(5);
    ASSERT_TRUE(Crashable(other)->IsDescending());
    auto respawned = std::make_shared<EventInfo_I>(2);
    FromActor(2, EventId::TankRespawned, respawned);
    EXPECT_FALSE(Crashable(other)->IsDescending());
    EXPECT_EQ(wreck->parent(), other->transform());
    EXPECT_EQ(wreck->localPosition(), local);
    EXPECT_FALSE(wreck->gameObject()->activeSelf());
    // The kill put the wreck on the IGNORE_SHOOT layer. The ship's settings have restoresLayers
    // on, so Restore gives it the ship's layer again; a tank's wreck keeps the one it got.
    EXPECT_EQ(wreck->gameObject()->layer(), other->gameObject()->layer());
    EXPECT_TRUE(log.Contains("[Wreck] Vehicle_2 raised"));
    // The list also proves the number of calls: one false from Crash and one true from Restore.
    EXPECT_EQ(specialObjectsShown, (std::vector<bool>{false, true})) << "hidden with the wreck shown";
}

TEST_F(CrashableVehicleShipTest, ARepeatedKillSinksOnFromWhereTheWreckIs) {
    Kill(2, 1);
    t.TickSeconds(6);
    // About 2 units down after 6 seconds, in spite of the name.
    const float halfway = Wreck(other)->position().y;
    Kill(2, 1);
    // Crash reckons the destination from where the wreck is now, so the second kill sends it to
    // about 12 units below the start, not 10.
    EXPECT_NEAR(Crashable(other)->Destination().y, halfway - CrashableVehicleShip::DESCENDING_DEPTH, 1e-3F);
    EXPECT_TRUE(Crashable(other)->IsDescending());
}

TEST_F(CrashableVehicleShipTest, APeerCanNotSinkAShipItDoesNotOwn) {
    // The event names player 1 as the victim but comes from actor 2, who owns only the other ship.
    auto killed = std::make_shared<EventInfo_III>(1, 2, 0);
    FromActor(2, EventId::TankKilled, killed);
    EXPECT_FALSE(Wreck(mine)->gameObject()->activeSelf());
    EXPECT_EQ(deathsDone, 0);
}

TEST_F(CrashableVehicleShipTest, AForgedKillIsToldOnce) {
    auto killed = std::make_shared<EventInfo_III>(1, 2, 0);
    FromActor(2, EventId::TankKilled, killed);
    int told = 0;
    // Each matching warning adds 1, so both a silent drop and a doubled message fail the test.
    for (const auto& line : log.Lines())
        told += line.type == engine::LogType::Warning &&
                line.message.find("who does not own it") != std::string::npos;
    EXPECT_EQ(told, 1) << log.Text();
}

// The battle drops a kill of a ship it does not know, or by one it does not know: no wreck sinks for it.
TEST_F(CrashableVehicleShipTest, AKillTheBattleDropsSinksNoWreck) {
    struct Case {
        const char* name;
        int attacker;
        bool victimKnown;
    };
    // The unknown attacker has to come first: the second case takes player 2 out of the battle's
    // record for the rest of the test.
    for (Case c : {Case{"unknown attacker", 99, true}, Case{"unknown victim", 1, false}}) {
        SCOPED_TRACE(c.name);
        if (!c.victimKnown) {
            // Only the record goes. The ship object stays, so its wreck can still be looked at
            // below.
            ASSERT_TRUE(BattleController::AllVehicles()->erase(2));
        }
        Kill(2, c.attacker);
        t.Tick();
        EXPECT_FALSE(Wreck(other)->gameObject()->activeSelf());
        EXPECT_FALSE(Crashable(other)->IsDescending());
    }
}

TEST_F(CrashableVehicleShipTest, AWreckOnTheBottomGoesWithItsPlayer) {
    // Longer than INIT_CRASH_OBJECT_DELAY, which is 1 second; the wreck knows its player by then.
    t.TickSeconds(1.5);
    ASSERT_EQ(Crashable(other)->CrashObject()->PlayerId(), 2) << "learnt from the battle record";
    Kill(2, 1);
    // Past the 30.3 seconds of sinking, so the wreck lies still, outside the ship's hierarchy, and
    // does not go merely because its parent does.
    Wait(31);
    // A Ref turns empty when its object is destroyed, where a plain pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> wreck(Wreck(other)->gameObject());
    auto left = std::make_shared<EventInfo_I>(2);
    FromActor(2, EventId::TankLeftTheGame, left);
    t.Tick();
    EXPECT_FALSE(wreck);
}

// A ship object as a template carries it, with a hull body part and its wreck model.
class CrashableVehicleShipMaterialTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    // The materials are declared after the engine, so they are destroyed before it. Hull and wreck
    // point at them without owning them.
    engine::Material hullLook{"Opaque/Camouflage Damaged (BumpSpec)"};
    engine::Material deckLook{"Opaque/Hull"};
    engine::Material wreckLook{"Opaque/Camouflage Damaged (BumpSpec)"};
    engine::GameObject* ship = nullptr;
    engine::MeshRenderer* hull = nullptr;
    engine::MeshRenderer* wreck = nullptr;

    void SetUp() override {
        ship = engine::GameObject::Create("Ship");
        // Inactive while it is put together, so that a test can still change the materials before
        // SetActive(true) sets the components going.
        ship->SetActive(false);
        auto* vehicle = ship->AddComponent<VehicleController>();
        vehicle->data = std::make_shared<TankData>();
        auto* parameters = ship->AddComponent<VehicleParameters>();
        engine::GameObject* body = engine::GameObject::Create("Mesh_Body", ship->transform());
        hull = body->AddComponent<engine::MeshRenderer>();
        // Two slots on the hull against one on the wreck: the wreck must take over the number of
        // slots as well as the looks.
        hull->SetSharedMaterials({&hullLook, &deckLook});
        auto* part = body->AddComponent<BodyMain>();
        part->renderer = hull;
        parameters->bodyMains = {engine::Ref<BodyMain>(part)};
        engine::GameObject* wreckObject = engine::GameObject::Create("Wreck", ship->transform());
        wreckObject->AddComponent<CrashTransformVehicle>();
        wreck = wreckObject->AddComponent<engine::MeshRenderer>();
        wreck->SetMaterial(&wreckLook);
        wreckObject->SetActive(false);
        ship->AddComponent<CrashableVehicleShip>();
    }
};

TEST_F(CrashableVehicleShipMaterialTest, TheWreckShowsTheHullsLookDamagedOnCopiesOfItsOwn) {
    ship->SetActive(true);
    // Just over INIT_MATERIAL_DELAY, which is 0.5 seconds.
    t.TickSeconds(0.6);
    const std::vector<engine::Material*> drawn = wreck->materials();
    ASSERT_EQ(drawn.size(), 2U);
    for (engine::Material* material : drawn) {
        EXPECT_NE(material, &hullLook);
        EXPECT_NE(material, &deckLook);
        EXPECT_FLOAT_EQ(material->GetFloat(CrashableVehicleShip::DAMAGE_PROPERTY), 0.9F);
    }
    EXPECT_EQ(drawn[1]->shaderName(), "Opaque/Hull") << "slot by slot";
    EXPECT_FALSE(hullLook.HasProperty(CrashableVehicleShip::DAMAGE_PROPERTY)) << "other ships share it";
    EXPECT_FALSE(deckLook.HasProperty(CrashableVehicleShip::DAMAGE_PROPERTY));
    // A hull that had been given a copy would return another address here.
    EXPECT_EQ(hull->material(), &hullLook) << "the hull made no copy of its own";
}

// A painted hull draws copies of its own in every slot: the wreck wears the paint of each, not the plain
// look.
TEST_F(CrashableVehicleShipMaterialTest, EverySlotOfTheWreckTakesWhatTheHullDrawsThere) {
    const engine::Color paint(0.2F, 0.4F, 0.6F, 1);
    // Unlike the shared materials set above, these are the hull's own copies, so the paint does
    // not reach hullLook or deckLook.
    std::vector<engine::Material*> painted = hull->materials();
    ASSERT_EQ(painted.size(), 2U);
    for (engine::Material* material : painted)
        material->SetColor("_Color", paint);
    // The paint is on before the ship wakes, so it is there when the wreck takes its look.
    ship->SetActive(true);
    t.TickSeconds(0.6);
    const std::vector<engine::Material*> drawn = wreck->materials();
    ASSERT_EQ(drawn.size(), 2U);
    for (size_t slot = 0; slot < drawn.size(); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_NE(drawn[slot], painted[slot]) << "a copy of its own";
        EXPECT_EQ(drawn[slot]->GetColor("_Color").b, paint.b);
        EXPECT_FALSE(painted[slot]->HasProperty(CrashableVehicleShip::DAMAGE_PROPERTY));
    }
}

}  // namespace
