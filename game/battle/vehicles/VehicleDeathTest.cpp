/*
 * Checks how a ship dies and comes back: exploding, being refused or granted a respawn, and the
 * sounds, effects and events that go with both. The tests drive the player's own ship and a clone
 * of another player's, either by direct calls or by handing over events and "Respawn" calls under
 * a chosen sender. What comes out is read from the ships, from the captured log and from the lists
 * that the fixture's bus subscriptions fill. Where a respawn has to travel through the room, the
 * test ticks the engine and services the second client until the respawn event shows up. Those
 * lists grow through a test, so a test clears them before the step it wants to observe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

namespace {

using battle::testing::FromActor;
using battle::testing::SpawnCall;
using engine::Quaternion;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;
using Type = GunShellInfo::ShellType;

// One client alone in an in-process room (actor 1, the master) with its own ship (player 1, team 0) and
// another player's ship (player 2, team 1), each subscribed to VehicleExploded by its spawn.
class VehicleDeathTest : public battle::testing::TwoShipsInRoom<> {
protected:
    battle::testing::VehicleLinksAnswerNone links;
    // Pairs of player id and hit points in order of arrival, so setting player 1 to 300 appends
    // {1, 300}.
    std::vector<std::pair<int, int>> health;
    // Player ids from TankRespawned, for own ship and clones alike, unlike the counter below.
    std::vector<int> respawned;
    int myRespawns = 0;

    void SetUp() override {
        // A respawn point is tested against the ships' layers.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        // A failed ASSERT inside SpawnBoth leaves only that helper, so SetUp has to stop by itself
        // before anything relies on the ships.
        if (HasFatalFailure())
            return;
        // Subscribing after the spawn keeps whatever is sent during SpawnBoth out of the records.
        Dispatcher::Subscribe<EventId::TankHealthChanged>(Dispatcher::Handler<EventId::TankHealthChanged>(
            [this](EventInfo_II& info) { health.emplace_back(info.int1, info.int2); }));
        Dispatcher::Subscribe<EventId::TankRespawned>(Dispatcher::Handler<EventId::TankRespawned>(
            [this](EventInfo_I& info) { respawned.push_back(info.int1); }));
        Dispatcher::Subscribe<EventId::MyTankRespawned>(
            Dispatcher::Handler<EventId::MyTankRespawned>([this](EventInfo_SimpleEvent&) { ++myRespawns; }));
    }
    void TearDown() override {
        TwoShipsInRoom::TearDown();
        // The game mode is static and AddSpawnPoints switches it to Team, so it is put back here
        // or the next test would inherit it.
        GameData::SetMode(GameData::DefaultGameMode());
    }

    // "Respawn" on `vehicle` as it arrives from `actor`.
    static void RespawnFrom(int actor, VehicleController& vehicle, Vector3 position, bool restoreLife) {
        // Runs the call straight on the view without passing the room, so the sender can be any
        // number, even an actor such as 3 who is not there. The arguments are position, rotation
        // and the restore-life flag, in that order.
        vehicle.PhotonView()->RunRpc(VehicleController::RESPAWN_METHOD,
                                     Array{BattleValues::FromVector3(position),
                                           BattleValues::FromQuaternion(Quaternion::identity()), restoreLife},
                                     {actor, 0, vehicle.PhotonView()});
    }

    // Team spawn lists "0" and "1", two points each, team 1's a kilometre further on.
    static void AddSpawnPoints() {
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
        engine::GameObject* root = engine::GameObject::Create("SpawnPoints_T");
        // The root stays inactive until both lists, their points and the component are in place,
        // so SpawnPoints comes to life over a finished tree.
        root->SetActive(false);
        for (int team = 0; team < 2; ++team) {
            engine::GameObject* list = engine::GameObject::Create(std::to_string(team), root->transform());
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* point =
                    engine::GameObject::Create("Point" + std::to_string(i), list->transform());
                // Gives (0, 0, 0) and (200, 0, 0) for team 0, and (0, 0, 1000) and (200, 0, 1000)
                // for team 1. The z coordinate alone therefore tells which team's list a respawn
                // used.
                point->transform()->SetPosition(
                    Vector3(200.0F * static_cast<float>(i), 0, 1000.0F * static_cast<float>(team)));
            }
        }
        root->AddComponent<SpawnPoints>();
        root->SetActive(true);
    }
};

TEST_F(VehicleDeathTest, TheOwnersCopyExplodesOnceDroppingItsEffectsAndReloading) {
    mine->weapons.emplace(Type::Usual, Weapon(*mine, Type::Usual));
    // The shot brings reloading below 1, so the full progress expected after the explosion can
    // only come from the explosion.
    mine->weapons.at(Type::Usual).RegisterShot();
    ASSERT_LT(mine->weapons.at(Type::Usual).ReloadingProgress(), 1);
    const VehicleEffect boost(0, VehicleEffect::ParameterType::RoF, VehicleEffect::ModifierType::Product,
                              1.5F, 10, 0, BonusItem::BonusType::Attack, IECellIcons::IEIcon::Bonus_ROF, 0);
    // The size is checked right after the call because the effect is announced to all and the
    // local delivery happens within it.
    mine->ApplyEffect(boost);
    ASSERT_EQ(mine->Effects().size(), 1u);

    mine->Explode();
    // A second explosion of a ship that is already out must do nothing; the count of log lines at
    // the end proves it.
    mine->Explode();
    EXPECT_FALSE(mine->IsAvailable());
    EXPECT_FALSE(mine->IsVisible());
    EXPECT_TRUE(mine->Effects().empty());
    EXPECT_FLOAT_EQ(mine->weapons.at(Type::Usual).ReloadingProgress(), 1);
    EXPECT_FALSE(mine->IsLockedAvailability()) << "only a clone is locked";
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& line) { return line.message == "Vehicle_1 exploded."; }),
              1);
}

TEST_F(VehicleDeathTest, ARespawnThatArrivesBeforeTheSpawnIsDoneIsDropped) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(3001, "Cy").ToArgs()));
    VehicleController* late = Vehicle(3);
    ASSERT_TRUE(late && late->data) << "the record is there from the first frame";
    ASSERT_FALSE(late->IsInitialized());
    // Drops whatever the third ship's spawn reported, so that an empty list below speaks for the
    // respawn alone.
    health.clear();
    RespawnFrom(3, *late, Vector3(50, 0, 50), true);
    EXPECT_TRUE(health.empty());
    EXPECT_TRUE(respawned.empty());

    // The same call is repeated once initialization has finished. That it is now obeyed shows the
    // first was dropped for its timing and not for its sender or arguments.
    ASSERT_TRUE(t.TickUntil([&] { return late->IsInitialized(); }, 600));
    RespawnFrom(3, *late, Vector3(50, 0, 50), true);
    EXPECT_EQ(respawned, std::vector<int>{3});
}

TEST_F(VehicleDeathTest, ADeadCloneIsLockedForASecondOfRealTime) {
    other->Explode();
    EXPECT_FALSE(other->IsAvailable());
    EXPECT_TRUE(other->IsLockedAvailability());
    // The two waits bracket the one-second lock: still held at 0.9 s, gone at 1.1 s.
    t.TickSeconds(0.9);
    EXPECT_TRUE(other->IsLockedAvailability());
    t.TickSeconds(0.2);
    EXPECT_FALSE(other->IsLockedAvailability());
}

TEST_F(VehicleDeathTest, VehicleExplodedIsObeyedOnlyFromTheVehiclesOwner) {
    // The event names ship 2 while the sender is actor 3, so ownership is judged by the sender and
    // not by the id inside the event.
    FromActor(3, EventId::VehicleExploded, std::make_shared<EventInfo_I>(2));
    EXPECT_TRUE(other->IsAvailable());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "from actor 3, who does not own it"));

    FromActor(2, EventId::VehicleExploded, std::make_shared<EventInfo_I>(2));
    EXPECT_FALSE(other->IsAvailable());
    EXPECT_TRUE(mine->IsAvailable()) << "another player's id leaves this ship alone";
}

TEST_F(VehicleDeathTest, TheOwnerRespawnsAtASpawnPointOfItsTeamOnEveryCopy) {
    AddSpawnPoints();
    // Hit points go to zero first, so that full armor afterwards can only come from the respawn.
    mine->SetArmor(0);
    mine->Explode();
    // Must come after the explosion and before MakeRespawn, because the check below looks at the
    // first entry in the list.
    health.clear();
    mine->MakeRespawn(true, true);
    // The respawn comes back through the room, so both the engine and the other client have to be
    // run until it is delivered.
    ASSERT_TRUE(t.TickUntil([&] {
        device->client.Service();
        return !respawned.empty();
    }));
    EXPECT_TRUE(mine->IsAvailable());
    EXPECT_EQ(mine->Armor(), mine->MaxArmor());
    ASSERT_FALSE(health.empty());
    EXPECT_EQ(health.front(), std::pair(1, mine->MaxArmor())) << "the published value may echo back after it";
    EXPECT_EQ(respawned, std::vector<int>{1});
    EXPECT_EQ(myRespawns, 1);
    const Vector3 at = mine->transform()->position();
    EXPECT_FLOAT_EQ(at.z, 0) << "a point of team 0";
    // Either point of the team will do, since the other ship's place is not set up in this test.
    EXPECT_TRUE(at.x == 0 || at.x == 200);
    EXPECT_TRUE(log.Contains("Vehicle_1 respawned."));
}

TEST_F(VehicleDeathTest, ThePlayersSunkShipComesBackWhenTheRespawnCountdownEnds) {
    AddSpawnPoints();
    std::vector<std::function<void()>> countdowns;
    const auto saved = BattleController::respawnCountdown.Get();
    // Stands in for the real countdown and merely keeps the callback, which lets the test choose
    // the moment the countdown ends.
    BattleController::respawnCountdown = [&](std::function<void()> ended) { countdowns.push_back(ended); };
    // The first number is the player who was sunk: 2 here, the other ship, and 1 in the event
    // further down.
    EventInfo_III otherSunk(2, 1, 0);
    Dispatcher::Send<EventId::TankKilled>(otherSunk);
    EXPECT_TRUE(countdowns.empty()) << "only the player's own death counts down";
    mine->SetArmor(0);
    EventInfo_III mineSunk(1, 2, 0);
    Dispatcher::Send<EventId::TankKilled>(mineSunk);
    ASSERT_EQ(countdowns.size(), 1u);
    EXPECT_FALSE(mine->IsAvailable());
    // Ending the countdown is the one trigger for the respawn here; the test does not call
    // MakeRespawn itself.
    countdowns.front()();
    ASSERT_TRUE(t.TickUntil([&] {
        device->client.Service();
        return !respawned.empty();
    }));
    EXPECT_TRUE(mine->IsAvailable());
    EXPECT_EQ(mine->Armor(), mine->MaxArmor());
    BattleController::respawnCountdown = saved;
}

TEST_F(VehicleDeathTest, RespawnIsObeyedOnlyFromTheOwnerAndMovesOnlyTheOwnersCopy) {
    // Being obeyed and being moved are separate outcomes: a clone obeys its owner by restoring
    // armor and reporting the respawn, yet it stays where it is and unavailable.
    struct Case {
        const char* name;
        int sender;
        VehicleController* vehicle;
        bool obeyed;
        bool moved;
    };
    for (const Case& c : {Case{"a clone, from another actor", 3, other, false, false},
                          Case{"a clone, from its owner", 2, other, true, false},
                          Case{"the own ship, from another actor", 2, mine, false, false},
                          Case{"the own ship, from this client", 1, mine, true, true}}) {
        SCOPED_TRACE(c.name);
        // The lists and the log are emptied for each case, but myRespawns is not, so the total of
        // 1 after the loop covers all four cases.
        health.clear();
        respawned.clear();
        log.Clear();
        // In the last case the own ship is still dead from the refused call before it, so this
        // explosion changes nothing there.
        c.vehicle->Explode();
        c.vehicle->SetArmor(0);
        // Read after the explosion, so the comparison covers what the respawn call does and
        // nothing earlier.
        const Vector3 before = c.vehicle->transform()->position();
        RespawnFrom(c.sender, *c.vehicle, Vector3(300, 0, 300), true);
        EXPECT_EQ(respawned.size(), c.obeyed ? 1u : 0u);
        EXPECT_EQ(c.vehicle->Armor(), c.obeyed ? c.vehicle->MaxArmor() : 0);
        EXPECT_EQ(c.vehicle->IsAvailable(), c.moved) << "a clone comes back through the stream";
        EXPECT_EQ(c.vehicle->transform()->position(), c.moved ? Vector3(300, 0, 300) : before);
        if (!c.obeyed) {
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, "who does not own it"));
        }
    }
    EXPECT_EQ(myRespawns, 1) << "only the own ship's respawn is this player's";
}

TEST_F(VehicleDeathTest, ARespawnWithoutLifeMovesALivingShipAndKeepsItsHitPoints) {
    mine->SetArmor(300);
    RespawnFrom(1, *mine, Vector3(50, 0, 60), false);
    EXPECT_EQ(mine->Armor(), 300);
    // The single entry comes from SetArmor(300); a respawn without life must add no health event
    // of its own.
    EXPECT_EQ(health, (std::vector<std::pair<int, int>>{{1, 300}}));
    EXPECT_EQ(respawned, std::vector<int>{1});
    EXPECT_EQ(mine->transform()->position(), Vector3(50, 0, 60));

    RespawnFrom(1, *mine, Vector3(50, 0, 60), false);
    // Taken after one more valid respawn, so the list is known to be growing for this sender just
    // before the malformed call.
    const std::size_t before = respawned.size();
    // One integer in place of position, rotation and flag. The sender is the owner, so the layout
    // is the only reason left to refuse it.
    mine->PhotonView()->RunRpc(VehicleController::RESPAWN_METHOD, Array{std::int32_t{1}},
                               {1, 0, mine->PhotonView()});
    EXPECT_EQ(respawned.size(), before);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped a Respawn call of another layout"));
}

TEST_F(VehicleDeathTest, ABotIsWeighedDownOnceHoweverOftenItsBrainStarts) {
    auto record = battle::testing::Record("Bot", 1);
    // The id under which the bot is looked up once the event has spawned it.
    record->playerId = 905;
    Array data{std::string("01_DR_battle"),
               Value::Custom(TankData::TYPE_CODE, *record),
               std::int32_t{0},
               0.0,
               std::int32_t{1},
               BattleValues::FromVector3(Vector3(5, 0, 5)),
               BattleValues::FromQuaternion(Quaternion::identity())};
    // The bot arrives as a room event carrying its spawn data, not through VehicleSpawn as the
    // third ship does above.
    RoomEvents::CallEvent(2, StringTable{{"botPhotonId", std::int32_t{5}}, {"data", data}}, 0);
    VehicleController* bot = Vehicle(905);
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(bot->CachedRigidbody(), nullptr);
    // The mass has to be read before the first ReanimateBot, since it is the base that the factor
    // is measured against.
    const float own = bot->CachedRigidbody()->mass();
    bot->ReanimateBot();
    EventInfo_B master(true);
    // Becoming master is another occasion on which a bot may be started, so it is placed between
    // the two direct calls. Weighing it down twice would give 10000 times the mass instead of 100.
    Dispatcher::Send<EventId::NowImMaster>(master);
    bot->ReanimateBot();
    EXPECT_FLOAT_EQ(bot->CachedRigidbody()->mass(), own * 100);
}

TEST_F(VehicleDeathTest, TheLocalPlayersDeathLeavesTheZoomedView) {
    std::vector<bool> zoom;
    Dispatcher::Subscribe<EventId::ZoomStateChanged>(Dispatcher::Handler<EventId::ZoomStateChanged>(
        [&](EventInfo_B& info) { zoom.push_back(info.bool1); }));
    // Player 2 is the one killed here, so the own ship's handler must leave the zoom alone.
    EventInfo_III otherKilled(2, 1, 0);
    mine->OnTankKilledForMain(otherKilled);
    EXPECT_TRUE(zoom.empty());
    EventInfo_III killed(1, 2, 0);
    mine->OnTankKilledForMain(killed);
    // Exactly one event, carrying false, which means the zoomed view is left once.
    EXPECT_EQ(zoom, std::vector<bool>{false});
}

// The explosion effect as a ship template carries it: an inactive child whose particles are out 1.5 s.
engine::GameObject* AddExplosion(VehicleController& vehicle) {
    engine::GameObject* effect = engine::GameObject::Create("Explosion", vehicle.transform());
    effect->SetActive(false);
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    // A looping system would never run out. Without the loop the last particle can appear at 1 s
    // and live 0.5 s, which gives the 1.5 s.
    particles->SetLoop(false);
    particles->SetDuration(1);
    particles->SetStartLifetime(0.5F);
    vehicle.explosionPrefab = effect;
    return effect;
}

// Play events of one clip in the order they were recorded. The record keeps growing until
// AudioRecord::Clear, so a test that wants a fresh count clears it first.
std::vector<engine::AudioEvent> PlaysOf(const std::string& clip) {
    std::vector<engine::AudioEvent> plays;
    for (const engine::AudioEvent& event : engine::AudioRecord::Events())
        if (event.kind == engine::AudioEvent::Kind::Play && event.clip == clip)
            plays.push_back(event);
    return plays;
}

TEST_F(VehicleDeathTest, AnExplosionShowsItsEffectTowardsTheCameraAndSoundsAtTheCameraForThePlayer) {
    audio::testing::MakeDispatcher();
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform()->SetPosition(Vector3(10, 50, -100));
    engine::AudioClip blast("Blast");
    blast.SetLength(2);
    for (VehicleController* vehicle : {mine, other}) {
        AddExplosion(*vehicle);
        vehicle->explosionSound = &blast;
        // The clip is what sounds, and the template what shows, without the collections.
        vehicle->VehicleParameters()->soundsCD = nullptr;
        vehicle->VehicleParameters()->prefabsCD = nullptr;
    }
    other->transform()->SetPosition(Vector3(300, 0, 0));
    mine->Explode();
    EXPECT_TRUE(PlaysOf("Blast").empty()) << "nothing is seen or heard without a camera";

    // The explosion without a camera still killed the ship, so it has to be made available again
    // or the next Explode would do nothing.
    mine->SetIsAvailable(true);
    VehicleLinks::battleCamera = [&] { return camera->transform(); };
    engine::AudioRecord::Clear();
    mine->Explode();
    other->Explode();
    // The ship is already dead at this point, so this call must add neither a sound nor an effect.
    mine->Explode();
    const auto plays = PlaysOf("Blast");
    ASSERT_EQ(plays.size(), 2u) << "once per life";
    std::vector<engine::AudioSource*> sources;
    for (engine::AudioSource* source : camera->GetComponentsInChildren<engine::AudioSource>())
        sources.push_back(source);
    // Two blasts were played but one source sits under the camera: the own ship's. The other is
    // found on the other ship just below.
    EXPECT_EQ(sources.size(), 1u) << "the player hears its own ship's blast where the camera is";
    const auto blasts = std::ranges::count_if(
        other->GetComponentsInChildren<engine::AudioSource>(),
        [&blast](const engine::AudioSource* source) { return source->clip() == &blast; });
    EXPECT_EQ(blasts, 1) << "beside the ship's own engine and waves";

    // Playing effects are searched under the object named EffectPool, which leaves out the
    // inactive templates still hanging on the ships.
    std::vector<engine::GameObject*> shown;
    for (engine::ParticleSystem* particles : engine::FindObjectsOfType<engine::ParticleSystem>()) {
        const engine::Transform* parent = particles->transform()->parent();
        if (parent != nullptr && parent->gameObject()->name() == "EffectPool" && particles->isPlaying())
            shown.push_back(particles->gameObject());
    }
    ASSERT_EQ(shown.size(), 2u) << "copies of the ships' effects, out of the ships";
    // The search promises no order between the two effects, so the one belonging to the other ship
    // is picked by its position.
    const engine::Transform* atOther = shown[0]->transform()->position() == Vector3(300, 0, 0)
                                           ? shown[0]->transform()
                                           : shown[1]->transform();
    // From (300, 0, 0) to the camera at (10, 50, -100) is (-290, 50, -100) before normalizing; the
    // effect's forward axis must match that direction.
    const Vector3 towardsCamera = (camera->transform()->position() - Vector3(300, 0, 0)).normalized();
    EXPECT_LT(Vector3::Distance(atOther->forward(), towardsCamera), 1e-4F);
    // Longer than both the 2 s clip and the 1.5 s effect.
    t.TickSeconds(3);
    for (const engine::AudioSource* source : camera->GetComponentsInChildren<engine::AudioSource>())
        EXPECT_FALSE(source->isPlaying()) << "the pooled source is free again";
}

TEST_F(VehicleDeathTest, OnlyThePlayersOwnRespawnSoundsItsRespawnClip) {
    audio::testing::MakeDispatcher();
    engine::AudioClip back("Back");
    back.SetLength(1);
    mine->respawnSound = &back;
    other->respawnSound = &back;
    mine->Explode();
    other->Explode();
    // Sent by the clone's owner, so the call is obeyed, and the silence is due to the ship not
    // being the player's.
    RespawnFrom(2, *other, Vector3(0, 0, 500), true);
    EXPECT_TRUE(PlaysOf("Back").empty());
    RespawnFrom(1, *mine, Vector3(0, 0, 100), true);
    ASSERT_EQ(PlaysOf("Back").size(), 1u);
    const auto sources = mine->GetComponentsInChildren<engine::AudioSource>();
    EXPECT_EQ(std::count_if(sources.begin(), sources.end(),
                            [&](const engine::AudioSource* source) { return source->clip() == &back; }),
              1)
        << "played on the ship, following it";
}

TEST_F(VehicleDeathTest, ARespawnPointIsOneWhoseSurroundingsHoldNoShipInPlay) {
    AddSpawnPoints();
    // Team 0's points are (0, 0, 0) and (200, 0, 0); the other ship floats by the first.
    other->transform()->SetPosition(Vector3(10, 0, 20));
    // The ship dies on the very point it must come back to, so a dead ship that blocked its point
    // would leave no point free.
    mine->transform()->SetPosition(Vector3(200, 0, 0));
    for (int round = 0; round < 4; ++round) {
        mine->Explode();
        respawned.clear();
        // Waits out the point's cooldown from the previous round, because the same point has to be
        // chosen again in all four rounds.
        t.TickSeconds(SpawnPoints::SPAWN_POINT_CD + 0.1);
        mine->MakeRespawn(true, false);
        ASSERT_TRUE(t.TickUntil([&] {
            device->client.Service();
            return !respawned.empty();
        }));
        EXPECT_EQ(mine->transform()->position(), Vector3(200, 0, 0)) << "round " << round;
    }
    EXPECT_FALSE(log.Contains("There are no available spawn points!")) << "the dead ship blocks no point";
}

}  // namespace
