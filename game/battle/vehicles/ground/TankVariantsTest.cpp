/*
 * Compares the three tank variants where they differ from each other or share a rule: standing on
 * ground, the respawn effect, aim bounds, a copy's turn and the replay of shots. The first fixture
 * works offline and skips the spawn, setting by hand the static layers, the data and whatever else
 * a test needs. The second joins two clients to one in-process room and counts a log message to
 * see who fired. In both, a test ticks the engine to let frames and messages go by.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankControllerCV.h"
#include "game/battle/vehicles/ground/TankControllerJG.h"
#include "game/battle/vehicles/ground/TankControllerNR.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Tanks of the battle without a spawn, offline: one on a view of its own is the owner's copy.
class TankVariantsUnderCinderVale : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    GameObject* ground = nullptr;
    GameObject* rock = nullptr;
    GameObject* wreck = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        BattleRegistry::Open(GameObject::Create("Battle"), nullptr, 0);
        // The mask and the layer below are looked up by name, so the project's layers have to be
        // loaded before this.
        BattleRegistry::Current().terrainMask = engine::LayerMask::GetMask({"Terrain"});
        TankController::terrainLayer = engine::LayerMask::NameToLayer("Terrain");
        ground = Other("Ground", "Terrain");
        rock = Other("Rock", "Terrain");
        wreck = Other("Wreck", "Enemy");
    }

    static GameObject* Other(const char* name, const char* layer) {
        auto* object = GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        return object;
    }
    template <class Tank>
    static Tank* Make(bool own) {
        auto* object = GameObject::Create("Tank");
        // Without a view the tank counts as another player's copy, which is how the tests get a
        // clone offline.
        if (own)
            object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        auto* tank = object->AddComponent<Tank>();
        tank->data = std::make_shared<TankData>();
        tank->data->playerId = 1;
        return tank;
    }
    static engine::Collision With(GameObject* other) {
        engine::Collision collision;
        collision.gameObject = other;
        return collision;
    }
    // Contacts begin and end one after another; after each the tank tells whether it stands.
    template <class Tank>
    std::vector<bool> Standing(Tank& tank) {
        std::vector<bool> seen;
        const auto step = [&](GameObject* other, bool enter) {
            if (enter)
                tank.OnCollisionEnter(With(other));
            else
                tank.OnCollisionExit(With(other));
            t.Tick();
            seen.push_back(tank.IsOnGround());
        };
        // The wreck is not terrain and changes nothing by coming or going. Ground and rock
        // overlap, so leaving the rock still leaves one contact, and only leaving the ground
        // leaves none; the last touch shows that the tank can stand again.
        step(wreck, true);
        step(ground, true);
        step(rock, true);
        step(rock, false);
        step(wreck, false);
        step(ground, false);
        step(rock, true);
        return seen;
    }
};

TEST_F(TankVariantsUnderCinderVale, EachVariantStandsWhileItTouchesAnyTerrainAndOnlyTerrain) {
    // One entry a step: wreck on, ground on, rock on, rock off, wreck off, ground off, rock on.
    const std::vector<bool> expected = {false, true, true, true, true, false, true};
    EXPECT_EQ(Standing(*Make<TankControllerCV>(true)), expected) << "cinder";
    EXPECT_EQ(Standing(*Make<TankControllerNR>(true)), expected) << "ridge";
    EXPECT_EQ(Standing(*Make<TankControllerJG>(true)), expected) << "grove";
    EXPECT_TRUE(Make<TankControllerCV>(false)->IsOnGround()) << "a cinder clone always stands";
}

TEST_F(TankVariantsUnderCinderVale, ACinderTankShowsItsRespawnEffectOnceARespawnInItsFirstFrameInPlay) {
    auto* pool = GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
    GameObject* effect = GameObject::Create("RespawnEffect");
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    // A single run of 30 s keeps a shown copy busy through the few frames of this test, so the
    // count of busy copies is the count of effects shown.
    particles->SetLoop(false);
    particles->SetDuration(30);
    effect->SetActive(false);
    auto* tank = Make<TankControllerCV>(true);
    tank->respawnEffect = effect;
    tank->MiddleBottomPoint = GameObject::Create("MiddleBottomPoint", tank->transform())->transform();
    const auto shown = [&] {
        const EffectPoolDispatcher::EffectPool* copies = pool->PoolOf(*effect);
        int busy = 0;
        // Until the first showing there may be no pool for this effect, which counts as 0.
        if (copies != nullptr)
            for (const EffectPoolDispatcher::Effect& copy : copies->Effects())
                busy += copy.isFree() ? 0 : 1;
        return busy;
    };
    // Frames out of play must neither show the effect nor use up its one showing.
    tank->SetIsAvailable(false);
    t.Tick(3);
    EXPECT_EQ(shown(), 0) << "out of play";
    tank->SetIsAvailable(true);
    t.Tick();
    EXPECT_EQ(shown(), 1) << "in the first frame in play";
    t.Tick(5);
    EXPECT_EQ(shown(), 1) << "once";
    // The respawn makes the effect due again; the first copy is still playing, so the total goes
    // to 2.
    tank->Respawn(Vector3::zero(), engine::Quaternion::identity(), true);
    t.Tick(5);
    EXPECT_EQ(shown(), 2) << "again after a respawn";
}

TEST_F(TankVariantsUnderCinderVale, ACinderTanksLiveSuspensionCollidersCountForItsAimBounds) {
    auto* tank = Make<TankControllerCV>(true);
    auto* body = GameObject::Create("Body", tank->transform())->AddComponent<engine::BoxCollider>();
    GameObject* suspension = GameObject::Create("Suspension", tank->transform());
    auto* live = GameObject::Create("Live", suspension->transform())->AddComponent<engine::BoxCollider>();
    // Two ways to be left out: a collider switched off on a live object, and one left on whose
    // object is inactive.
    GameObject::Create("Off", suspension->transform())
        ->AddComponent<engine::BoxCollider>()
        ->SetEnabled(false);
    GameObject* hidden = GameObject::Create("Hidden", suspension->transform());
    hidden->AddComponent<engine::BoxCollider>();
    hidden->SetActive(false);
    tank->CollectBoundColliders();
    // Four colliders exist; the body's and the live one remain, in that order.
    ASSERT_EQ(tank->boundColliders.size(), 2U);
    EXPECT_EQ(tank->boundColliders[0].get(), body);
    EXPECT_EQ(tank->boundColliders[1].get(), live);
}

TEST_F(TankVariantsUnderCinderVale, AGroveClonesTurnIsTheChangeOfItsAnglesSinceTheLastRead) {
    auto* clone = Make<TankControllerJG>(false);
    clone->transform()->SetRotation(engine::Quaternion::Euler(0, 350, 0));
    // The first read has nothing before it and is measured from 0, hence 350.
    EXPECT_NEAR(clone->AngularVelocity().y, 350, 1e-3F);
    clone->transform()->SetRotation(engine::Quaternion::Euler(0, 10, 0));
    // 10 - 350 = -340, though the shorter turn is 20 degrees; each read stores the angles, so a
    // third without a change gives 0.
    EXPECT_NEAR(clone->AngularVelocity().y, -340, 1e-3F) << "degrees per read, not unwrapped";
    EXPECT_NEAR(clone->AngularVelocity().y, 0, 1e-3F);
}

// Ann's client (actor 1, owner of ridge tank 1) and Bob's, with his copy of it. Neither copy has a shot
// point, so that each shot it fires or replays tells of itself as a cancelled one.
class TankBurstAcrossClientsUnderCinderVale : public ::testing::Test {
protected:
    battle::testing::ShipHooksAnswerNone hooks;
    // One log for both clients, so Cancelled() adds up the shots of the owner and of the copy.
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients{1.0 / 50};
    std::vector<std::unique_ptr<battle::testing::RoomDevice>> rooms;
    std::vector<TankControllerNR*> tanks;

    void SetUp() override {
        for (std::size_t i = 0; i < 2; ++i) {
            clients.Add();
            rooms.push_back(std::make_unique<battle::testing::RoomDevice>(server));
            rooms.back()->client.ServiceEveryFrame();
        }
        clients.As(0, [&] { ASSERT_TRUE(rooms[0]->client.CreateRoom("battle")); });
        ASSERT_TRUE(
            clients.TickUntil([&] { return clients.As(0, [&] { return rooms[0]->client.InRoom(); }); }));
        clients.As(1, [&] { ASSERT_TRUE(rooms[1]->client.JoinRoom("battle")); });
        ASSERT_TRUE(
            clients.TickUntil([&] { return clients.As(1, [&] { return rooms[1]->client.InRoom(); }); }));
        for (std::size_t i = 0; i < 2; ++i)
            clients.As(i, [&] {
                auto* object = GameObject::Create("Tank_1");
                object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1001);
                auto* tank = object->AddComponent<TankControllerNR>();
                tank->data = std::make_shared<TankData>();
                tank->data->playerId = 1;
                tank->weapons.insert_or_assign(GunShellInfo::ShellType::Usual,
                                               Weapon(*tank, GunShellInfo::ShellType::Usual));
                // The gun starts loaded, so the first PrimaryFire need not wait for a reload.
                tank->weapons.at(GunShellInfo::ShellType::Usual).InstantReload();
                tank->weapons.at(GunShellInfo::ShellType::Usual).UpdateReloadingProgress();
                // Each client's tank listens for itself, within its own client's context; this is
                // how a shot sent by the owner reaches the copy.
                Dispatcher::Subscribe<EventId::StartBurstFire, &TankControllerNR::OnStartBurstFire>(tank, 3);
                tanks.push_back(tank);
            });
    }
    void TearDown() override {
        // Last client first, each in its own context; the subscriptions go before the room
        // connection does.
        for (std::size_t i = rooms.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                rooms[i].reset();
            });
    }
    int Cancelled() const {
        int count = 0;
        for (const engine::testing::LogCapture::Line& line : log.Lines())
            count += line.type == engine::LogType::Warning &&
                     line.message == "shotPoint destroyed, fire cancelled.";
        return count;
    }
};

TEST_F(TankBurstAcrossClientsUnderCinderVale, OnlyTheOtherClientsReplayAShotAndOnlyAboveTheLowestGraphics) {
    clients.As(1, [] { Settings::SetGraphicsLevel(1); });
    ASSERT_TRUE(clients.As(0, [&] { return tanks[0]->PrimaryFire(); }));
    EXPECT_EQ(Cancelled(), 1) << "the owner's own shot";
    ASSERT_TRUE(clients.TickUntil([&] { return Cancelled() == 2; }, 30)) << "Bob's copy replays it";
    // A replay of its own by the owner would need time to come back; 20 more frames give it that.
    clients.Tick(20);
    EXPECT_EQ(Cancelled(), 2) << "the owner does not replay its own";

    clients.As(1, [] { Settings::SetGraphicsLevel(0); });
    clients.As(0, [&] {
        // The first shot used the load, so the gun is filled again for the second PrimaryFire to
        // succeed.
        Weapon& gun = tanks[0]->weapons.at(GunShellInfo::ShellType::Usual);
        gun.InstantReload();
        gun.UpdateReloadingProgress();
    });
    clients.Tick();
    ASSERT_TRUE(clients.As(0, [&] { return tanks[0]->PrimaryFire(); }));
    clients.Tick(30);
    // The two from before plus the owner's own second shot.
    EXPECT_EQ(Cancelled(), 3) << "no replay at the lowest graphics";

    clients.As(1, [] {
        // The level goes back up first, so that the graphics setting can't be the reason why
        // nothing is replayed. The event names player 1, the tank's owner, but comes from the
        // other client.
        Settings::SetGraphicsLevel(1);
        EventInfo_II forged(1, 0);
        Dispatcher::Send<EventId::StartBurstFire>(forged, Dispatcher::EventTargetType::ToAll);
    });
    clients.Tick(30);
    EXPECT_EQ(Cancelled(), 3) << "a shot told by another than the tank's owner";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not its owner")) << log.Text();
}

}  // namespace
