/*
 * Plays the side-sparing mine on two simulated clients and checks who sets it off, who is hurt,
 * how often the damage arrives and which circle each client shows. Start builds the room with Bob
 * on a chosen team, Lay makes the mine by hand under one view id on both clients, and the tests
 * then move ships and tick until the log or the armour shows the outcome. The two derived fixtures
 * differ just in Bob's team. Player ids follow the spawn order, so Ann is 1 and Bob is 2 in the
 * literals below.
 */
#include "game/battle/vehicles/weapons/LandmineBQ.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/HandMadeItemTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

// The consumable's id, which ties the catalogue entry made in Start to the mines made in Lay.
constexpr int MINE = 7;
constexpr int ATTACK = 40;
// The layer's attack times the catalogue's value: 40 * 2.5 = 100. It changes with either of them.
constexpr int POWER = 100;
// The armour a ship has before any hit, so one blast leaves 900 - 100 = 800.
constexpr int ARMOR = 900;
// Must equal the "radius" written in Start's catalogue text, from which the mine takes its own.
constexpr float RADIUS = 6;

// Ann (client 0, team 0) and Bob (client 1) in a team battle. Ann's mines are made on both clients as the
// room's spawn event makes the animal title's template: a 10 m trigger, a blast effect and a marking circle.
class LandmineBQTest : public TwoClientsWithShips {
protected:
    VehicleController* ann = nullptr;
    VehicleController* bob = nullptr;
    // Half the length of Ann's body, by which a mine settles behind the point it is laid at.
    float stern = 0;
    // How many damage events each client has received, indexed by client.
    std::vector<int> damageSeen = {0, 0};

    void PrepareClient(std::size_t i) override {
        TwoClientsWithShips::PrepareClient(i);
        // The mode matters for a mine whose layer is gone: its team is marked in a team battle but
        // not in a deathmatch.
        GameData::SetMode(GameData::GameMode::Team);
    }
    void Start(int bobsTeam) {
        // Assigned before the base SetUp, so that the entry is in place when the clients are
        // prepared.
        catalogue = [] {
            AddToCatalogue(Consumable(MINE, "None", false,
                                      R"("prefabName": "Landmine", "item": {"enabled": true, "radius": 6,
                                      "activationTime": 1, "activationRadius": 10, "context": "Owner",
                                      "modifier": "Product", "parameter": "Damage", "value": 2.5})"));
        };
        // A fatal failure inside a called function returns from that function alone; the wrapper
        // stops Start as well.
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(Join(1));
        ann = Spawn(0, "Ann", Vector3(0, 0, 0), 0);
        bob = Spawn(1, "Bob", Vector3(0, 0, 200), bobsTeam);
        ASSERT_TRUE(ann && bob);
        ASSERT_TRUE(AllInPlay(2));
        stern = ann->VehicleParameters()->boundsBody.extents().z;
        // The index is captured by value, because the handler outlives the loop and must keep
        // counting for its own client.
        for (std::size_t i : {0u, 1u})
            clients.As(i, [&, i] {
                Dispatcher::Subscribe<EventId::TankTakesDamage>(
                    Dispatcher::Handler<EventId::TankTakesDamage>(
                        [this, i](EventInfo_U&) { ++damageSeen[i]; }),
                    4);
            });
    }
    // Sends the spawn from client `i` and ticks until the ship is usable there, up to 600 ticks.
    // The result is null if the ship did not appear, which Start asserts against.
    VehicleController* Spawn(std::size_t i, const std::string& name, Vector3 at, int team) {
        const int playerId = SendSpawn(i, name, at, team, [](VehicleSpawnCall& call) {
            call.vehicleData->attack = ATTACK;
            call.vehicleData->takenDamageRatio = 1;
        });
        clients.TickUntil(
            [&] {
                VehicleController* own = Vehicle(i, playerId);
                return own != nullptr && own->IsInitialized() && own->IsAvailable();
            },
            600);
        VehicleController* own = Vehicle(i, playerId);
        if (own != nullptr)
            clients.As(i, [&] {
                // Kinematic, so that forces and collisions do not push the ship off the exact spot
                // the distance checks count on.
                own->CachedRigidbody()->SetIsKinematic(true);
                own->transform()->SetPosition(at);
            });
        return own;
    }

    // A mine on client i (all clients when none is named) of player `ownerId`, settling at `at`.
    void Lay(Vector3 at, int ownerId = 1, int teamId = 0, std::optional<std::size_t> only = std::nullopt) {
        // Allocated once and given to both copies, so that a removal sent by the owner's client
        // finds its counterpart on the other.
        const int viewId = clients.As(0, [&] { return devices[0].room->views->AllocateViewId(); });
        for (std::size_t i : {0u, 1u}) {
            if (only && *only != i)
                continue;
            clients.As(i, [&] {
                // The half-length is added in advance to cancel the settling: a mine wanted at z =
                // -100 is made at -100 + stern and comes to rest at -100.
                HandMadeItem<LandmineBQ>(
                    "Landmine", viewId, ownerId, MINE, teamId, at + Vector3(0, 0, stern),
                    [](engine::GameObject& object, LandmineBQ& mine) {
                        object.SetLayer(engine::LayerMask::NameToLayer("Trap"));
                        object.AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
                        auto* circle = engine::GameObject::Create("Circle", object.transform());
                        mine.identifiCircle = circle->AddComponent<engine::ParticleSystem>();
                        auto* blast = engine::GameObject::Create("Explosion", object.transform());
                        blast->AddComponent<engine::ParticleSystem>();
                        // The effect is a child of the mine, and being inactive it does not show
                        // before the blast.
                        blast->SetActive(false);
                        mine.explosionEffect = blast;
                    });
            });
        }
    }
    void Place(std::size_t i, VehicleController& ship, Vector3 at) {
        clients.As(i, [&] { ship.transform()->SetPosition(at); });
    }
    int Armor(std::size_t i, int playerId) {
        return clients.As(i, [&] { return Vehicle(i, playerId)->Armor(); });
    }
    // The circle's colour on client i, none while it is hidden.
    std::optional<engine::Color> Circle(std::size_t i) {
        // The return type is spelled out because the two returns, an empty value and a colour,
        // would not deduce to one type.
        return clients.As(i, [&]() -> std::optional<engine::Color> {
            const engine::ParticleSystem* circle = FirstItem<LandmineBQ>(i)->identifiCircle.get();
            if (!circle->gameObject()->activeSelf())
                return std::nullopt;
            return circle->startColor();
        });
    }
};

class LandmineBQAgainstAnEnemyTest : public LandmineBQTest {
protected:
    // Team 1 against Ann's team 0 makes Bob an enemy.
    void SetUp() override { Start(1); }
};

class LandmineBQAmongFriendsTest : public LandmineBQTest {
protected:
    // Team 0 is Ann's own, which makes Bob her friend.
    void SetUp() override { Start(0); }
};

TEST_F(LandmineBQAgainstAnEnemyTest, ItsLayerSetsNothingOffAndAnEnemysTouchHurtsAllButTheLayersSide) {
    const Vector3 mine(0, 0, -100);
    // Ann is put on the very centre before the mine exists, so she is inside its trigger from the
    // moment it arms.
    Place(0, *ann, mine);
    Lay(mine);
    EXPECT_EQ(Circle(0), engine::Color(0, 0.9F, 0, 1)) << "green for its layer";
    EXPECT_EQ(Circle(1), std::nullopt) << "an enemy's mine is not marked";
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("[Landmine] Armed mine"); }, 90));
    // Gives the armed trigger time to report Ann's touch, so that the missing blast means she was
    // spared and not that it was too early.
    ASSERT_TRUE(TickSeconds(0.5));
    EXPECT_FALSE(log.Contains("[LandmineBQ] Blast")) << "its layer stands on it armed";

    // Bob's centre is 4 m off, inside both the 10 m trigger and the 6 m blast, so he is the
    // toucher and a victim by distance at once.
    Place(1, *bob, mine + Vector3(4, 0, 0));
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("[LandmineBQ] Blast of mine"); }, 90))
        << log.Text();
    EXPECT_TRUE(log.Contains("radius 6.0 m: player 2 takes 100.")) << "its layer, 0 m off, is spared";
    ASSERT_TRUE(clients.TickUntil([&] { return Armor(1, 2) == ARMOR - POWER; }, 60)) << log.Text();
    // Both copies must go: the layer's client removes its own, and the removal has to reach the
    // other.
    ASSERT_TRUE(
        clients.TickUntil([&] { return Items<LandmineBQ>(0).empty() && Items<LandmineBQ>(1).empty(); }, 60));
    EXPECT_EQ(damageSeen[0], 1) << "the damage goes to every client, the layer's too";
    EXPECT_EQ(damageSeen[1], 1);
    ASSERT_TRUE(clients.TickUntil([&] { return Armor(0, 2) == ARMOR - POWER; }, 60)) << "the copy follows";
    // Leaves time for a second hit to show: had both clients applied the event, the armour would
    // drop to 700 instead of staying at 800.
    ASSERT_TRUE(TickSeconds(0.5));
    EXPECT_EQ(Armor(1, 2), ARMOR - POWER) << "applied once, by the victim's own client";
    EXPECT_EQ(Armor(0, 1), ARMOR);
    // The log is searched for both clients together, so one line proves that the copy on Bob's
    // client did not start a blast of its own.
    EXPECT_EQ(LinesWith("[LandmineBQ] Blast of mine"), 1);
    EXPECT_TRUE(log.Contains("blew up on its owner's client.")) << "the other client shows the blast";
}

TEST_F(LandmineBQAmongFriendsTest, AFriendSetsNothingOffAndSeesTheMineMarked) {
    const Vector3 mine(0, 0, -100);
    Lay(mine);
    EXPECT_EQ(Circle(0), engine::Color(0, 0.9F, 0, 1));
    EXPECT_EQ(Circle(1), engine::Color(0, 0.7F, 1, 1)) << "blue for a friend's";
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("[Landmine] Armed mine"); }, 90));
    // On the centre of an armed mine, where an enemy would set it off at once.
    Place(1, *bob, mine);
    ASSERT_TRUE(TickSeconds(1));
    EXPECT_FALSE(log.Contains("[LandmineBQ] Blast"));
    EXPECT_EQ(Armor(1, 2), ARMOR);
    EXPECT_EQ(damageSeen[0] + damageSeen[1], 0);
}

// Each case lays a mine for player 7, who has no vehicle here, so the choice falls to the mine's
// `teamId`. Ann's team is 0: team 0 matches and gives blue, 1 does not match, -1 is refused
// outright, and in a deathmatch even the matching 0 gives nothing.
TEST_F(LandmineBQAmongFriendsTest, AMineWhoseLayerLeftIsMarkedOnlyForItsTeamInATeamBattle) {
    struct Case {
        const char* what;
        int team;
        GameData::GameMode mode;
        std::optional<engine::Color> circle;
    };
    const engine::Color blue(0, 0.7F, 1, 1);
    for (const Case& c : {Case{"the local player's team", 0, GameData::GameMode::Team, blue},
                          Case{"the other team", 1, GameData::GameMode::Team, std::nullopt},
                          Case{"no team", -1, GameData::GameMode::Team, std::nullopt},
                          Case{"a deathmatch", 0, GameData::GameMode::Deathmatch, std::nullopt}}) {
        // The mode must be set before the mine is laid, because the circle is decided once, at
        // instantiation.
        clients.As(0, [&] { GameData::SetMode(c.mode); });
        Lay(Vector3(0, 0, -300), 7, c.team, 0);
        EXPECT_EQ(Circle(0), c.circle) << c.what;
        // Destroyed at once and not at the end of a frame, so that FirstItem finds the next case's
        // mine and not this one.
        clients.As(0, [&] { engine::Object::DestroyImmediate(FirstItem<LandmineBQ>(0)->gameObject()); });
    }
}

// A vehicle of the animal title on client 0 of player `id` standing at `at`, of another team.
TankControllerBQ* AnimalAt(int id, Vector3 at) {
    auto* object = engine::GameObject::Create("Animal_" + std::to_string(id));
    object->transform()->SetPosition(at);
    auto* animal = object->AddComponent<TankControllerBQ>();
    animal->data = std::make_shared<TankData>();
    animal->data->playerId = id;
    animal->data->teamId = 1;
    // CollectVictims walks this registry, so an animal missing from it would not be considered at
    // all.
    BattleController::AllVehicles()->insert_or_assign(id, engine::Ref<VehicleController>(animal));
    return animal;
}

TEST_F(LandmineBQAgainstAnEnemyTest, VehiclesStillImmuneAfterTheirRespawnAreSpared) {
    const Vector3 mine(0, 0, -100);
    // Laid on client 0 alone, where the victims are asked for directly; no tick runs, so the mine
    // neither arms nor blasts meanwhile.
    Lay(mine, 1, 0, 0);
    clients.As(0, [&] {
        LandmineBQ* laid = FirstItem<LandmineBQ>(0);
        // 5.5 m off, whose square 30.25 is below 36; the next animal, exactly 6 m off, gives 36
        // and falls outside.
        TankControllerBQ* near = AnimalAt(5, mine + Vector3(RADIUS - 0.5F, 0, 0));
        AnimalAt(6, mine + Vector3(RADIUS, 0, 0));
        const auto ids = [&](const VehicleController* touching) {
            std::vector<int> found;
            for (const VehicleController* victim : laid->CollectVictims(touching))
                found.push_back(victim->PlayerId());
            return found;
        };
        EXPECT_EQ(ids(nullptr), std::vector<int>{5}) << "by the centre, strictly within the radius";
        // From here on the near animal is immune, so the checks below differ from the one above by
        // this alone.
        near->timerImmortal.Start(3);
        EXPECT_TRUE(ids(nullptr).empty()) << "immune";
        // Bob stands 300 m from the mine and is there purely as the toucher, while the near animal
        // is still left out.
        EXPECT_EQ(ids(Vehicle(0, 2)), std::vector<int>{2}) << "the touching enemy however far";
        // Immunity is no part of ExcludeVehicle: the near animal is immune here and still not
        // excluded, since CollectVictims tests that separately.
        EXPECT_TRUE(laid->ExcludeVehicle(ann) && laid->ExcludeVehicle(nullptr) &&
                    !laid->ExcludeVehicle(near));
    });
}

}  // namespace
