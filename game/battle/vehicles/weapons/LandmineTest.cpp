/*
 * Plays out a mine's life on two simulated clients in one room: laying, arming, blast, removal,
 * late joining, and the checks a damage event must pass. The fixture puts one test mine in the
 * catalogue, Lay uses it from client 0, and each fixture test then ticks the clients until the
 * shared log or the ships' armour shows the outcome. Armour is read per client, because a hit
 * decided on one client has to travel to the other. The last test needs no clients: it checks the
 * radii in the shipped options file.
 */
#include "game/battle/vehicles/weapons/Landmine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/Content.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

constexpr int MINE = 7;
// Tied to the mine's "Product" modifier with value 2.5: 40 * 2.5 = 100, the damage asserted
// throughout. Change one of the three and the others must follow.
constexpr int ATTACK = 40;
// The catalogue's product of the layer's attack.
constexpr int POWER = 100;
// Ships enter whole.
constexpr int ARMOR = 900;

class LandmineTest : public TwoClientsWithShips {
protected:
    void SetUp() override {
        // Assigned before the base SetUp so that the mine can be in the catalogue when the room is
        // built. Its trigger (10) is wider than its blast (6), so a victim has to be placed inside
        // both, and it arms after 2 seconds.
        catalogue = [] {
            AddToCatalogue(Consumable(MINE, "None", false,
                                      R"("prefabName": "Landmine", "item": {"enabled": true, "radius": 6,
                                      "activationTime": 2, "activationRadius": 10, "context": "Owner",
                                      "modifier": "Product", "parameter": "Damage", "value": 2.5})"));
        };
        TwoClientsWithShips::SetUp();
    }

    // Half the ship's body: a mine goes down that far behind it.
    static float Stern(VehicleController& ship) { return ship.VehicleParameters()->boundsBody.extents().z; }

    // Lays Ann's mine on client 0 and waits until both clients (or the one in the room) hold it set up.
    Landmine* Lay(VehicleController& ann, bool both = true) {
        // EXPECT rather than ASSERT, since the fatal gtest macros do not compile in a function
        // that returns a value. With `both` false the copy stands for the laid mine itself, so the
        // wait needs client 0 alone.
        EXPECT_TRUE(Use(0, ann, MINE));
        EXPECT_TRUE(clients.TickUntil([&] {
            Landmine* laid = FirstItem<Landmine>(0);
            Landmine* copy = both ? FirstItem<Landmine>(1) : laid;
            return laid && laid->IsSetUp() && copy && copy->IsSetUp();
        })) << log.Text();
        return FirstItem<Landmine>(0);
    }

    // The network view's id is what the log lines and the layer's consumable slot know the mine
    // by.
    static int ViewOf(const Landmine& mine) {
        return mine.gameObject()->GetComponent<engine::rooms::NetworkView>()->ViewID();
    }

    // Puts Ann 120 ahead of her start, far beyond the trigger of a mine left behind her stern.
    // Done on client 0, where her ship is owned.
    void MoveAway(VehicleController& ann) {
        clients.As(0, [&] { ann.transform()->SetPosition(Vector3(0, 0, 120)); });
    }

    // Clients count from 0 and players from 1: Armor(1, 2) is Bob as his own client sees him,
    // Armor(0, 1) is Ann on hers.
    int Armor(std::size_t i, int playerId) {
        return clients.As(i, [&] { return Vehicle(i, playerId)->Armor(); });
    }
};

TEST_F(LandmineTest, ArmsAfterItsActivationTimeAndBlastsOnlyTheVehiclesInItsRadius) {
    ASSERT_TRUE(Join(1));
    VehicleController* ann = SpawnOwn(0, "Ann", Vector3(0, 0, 0), ATTACK);
    ASSERT_TRUE(ann);
    const float stern = Stern(*ann);
    // With no hull length the position checks below could not tell a mine behind the stern from
    // one at the ship's centre.
    ASSERT_GT(stern, 1) << "the ship's body has a length";
    // Bob's bow ends 5 m behind Ann's stern: inside the trigger from the start, and inside the blast.
    ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, -stern - 20)));
    ASSERT_TRUE(AllInPlay(2));

    Landmine* laid = Lay(*ann);
    // Read while the mine exists; the removal line and the slot are checked by this id after both
    // copies are gone.
    const int mineView = ViewOf(*laid);
    MoveAway(*ann);
    for (std::size_t i : {0u, 1u}) {
        Landmine* mine = FirstItem<Landmine>(i);
        const Vector3 at = clients.As(i, [&] { return mine->transform()->position(); });
        EXPECT_NEAR(at.z, -stern, 0.01F) << "behind the stern on client " << i;
        EXPECT_NEAR(at.x, 0, 0.01F);
        EXPECT_NEAR(at.y, 0, 0.01F) << "on the sea";
        EXPECT_FLOAT_EQ(mine->sphereCollider->radius(), 10) << "the consumable's activation radius";
        EXPECT_EQ(mine->IsOwnedHere(), i == 0);
    }

    // 1.5 s stays short of the 2 s activation time although Bob has been in the trigger all along.
    ASSERT_TRUE(TickSeconds(1.5));
    EXPECT_FALSE(laid->activated);
    EXPECT_EQ(Armor(1, 2), ARMOR) << "a touch before arming sets nothing off";
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("[Landmine] Armed mine"); }, 60));
    EXPECT_FALSE(FirstItem<Landmine>(1)->activated) << "only the layer's client arms it";

    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("[Landmine] Blast of mine"); }, 30))
        << "the vehicle still in the trigger sets it off once armed";
    EXPECT_TRUE(log.Contains("player 2 takes 100."));
    EXPECT_FALSE(log.Contains("player 1 takes")) << "the layer had left the blast";
    // The blast is worked out on client 0, so Bob's own client needs some ticks before it shows
    // 900 - 100 = 800.
    ASSERT_TRUE(clients.TickUntil([&] { return Armor(1, 2) == ARMOR - POWER; }, 60)) << log.Text();
    EXPECT_EQ(Armor(0, 1), ARMOR);
    ASSERT_TRUE(
        clients.TickUntil([&] { return Items<Landmine>(0).empty() && Items<Landmine>(1).empty(); }, 60));
    EXPECT_TRUE(log.Contains(
        core::Format("[Landmine] Mine {0} of player 1 blew up on its owner's client.", mineView)))
        << log.Text();
    // Both clients write to this log, so a single line also shows that client 1's copy set off no
    // blast of its own.
    EXPECT_EQ(LinesWith("[Landmine] Blast of mine"), 1);
    EXPECT_FALSE(clients.As(0, [&] { return ann->GetConsumable(MINE)->IsRegistered(mineView); }))
        << "the layer's slot dropped the cached spawn";
}

TEST_F(LandmineTest, TheLayerIsNotSparedByItsOwnMine) {
    VehicleController* ann = SpawnOwn(0, "Ann", Vector3(0, 0, 0), ATTACK);
    ASSERT_TRUE(ann);
    // Client 1 has not joined, so there is no second copy to wait for. Ann stays where she is,
    // within reach of the mine at her own stern.
    Lay(*ann, false);
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("[Landmine] Blast of mine"); }, 200));
    EXPECT_TRUE(log.Contains("player 1 takes 100.")) << log.Text();
    // Checked without further ticks, unlike Bob's armour above: victim and mine are on the same
    // client.
    EXPECT_EQ(Armor(0, 1), ARMOR - POWER);
}

TEST_F(LandmineTest, ALateJoinerBuildsTheCachedMineWhichOnlyItsLayerRemoves) {
    VehicleController* ann = SpawnOwn(0, "Ann", Vector3(0, 0, 0), ATTACK);
    ASSERT_TRUE(ann);
    Landmine* laid = Lay(*ann, false);
    const int mineView = ViewOf(*laid);
    MoveAway(*ann);
    const Vector3 at = laid->transform()->position();
    // 3 s outlasts the 2 s activation time, and with Ann gone nobody trips the mine, so client 1
    // joins while an armed mine is still lying there.
    ASSERT_TRUE(TickSeconds(3));
    ASSERT_TRUE(laid->activated);

    ASSERT_TRUE(Join(1));
    ASSERT_TRUE(clients.TickUntil([&] {
        Landmine* copy = FirstItem<Landmine>(1);
        return copy && copy->IsSetUp();
    })) << log.Text();
    Landmine* copy = FirstItem<Landmine>(1);
    EXPECT_NEAR(Vector3::Distance(clients.As(1, [&] { return copy->transform()->position(); }), at), 0,
                0.01F);
    // The owner must resolve to client 1's own copy of Ann's ship, not to the object on client 0.
    EXPECT_EQ(copy->owner.get(), Vehicle(1, 1));

    // Sending the removal succeeds; it is the receivers that refuse it by the sender's actor
    // number. The mine therefore has to survive on both clients, the sender's included.
    clients.As(1, [&] {
        EXPECT_TRUE(copy->gameObject()->GetComponent<engine::rooms::NetworkView>()->RPC(
            Landmine::DESTROY_METHOD, engine::rooms::RpcTarget::All, {}));
    });
    // Gives the call time to arrive; otherwise the mines would still be there merely because
    // nothing had been delivered yet.
    ASSERT_TRUE(TickSeconds(0.5));
    EXPECT_TRUE(log.Contains(
        engine::LogType::Warning,
        core::Format("[Landmine] Dropped a removal of mine {0} from actor 2, who did not lay it.",
                     mineView)));
    EXPECT_EQ(Items<Landmine>(0).size(), 1u);
    EXPECT_EQ(Items<Landmine>(1).size(), 1u);
}

TEST_F(LandmineTest, RemoteMineDamageIsTakenOnlyFromTheLayersClientAndOnlyWhenItHurts) {
    ASSERT_TRUE(Join(1));
    ASSERT_TRUE(SpawnOwn(0, "Ann", Vector3(0, 0, 0), ATTACK));
    const auto landmine = static_cast<std::int32_t>(GunShellInfo::ShellType::Landmine);
    struct Case {
        const char* what;
        std::int32_t attacker;
        std::int32_t damage;
        const char* dropped;
    };
    // Each case breaks one condition. The last two name the sender's own player 2 as attacker, so
    // the damage value alone can be the reason for the drop.
    for (const Case& c : {Case{"another player's mine", 1, 50, "actor 2 does not run attacker 1"},
                          Case{"a bot's mine from a client that is not the master", 905, 50,
                               "actor 2 does not run attacker 905"},
                          Case{"a blast that does not hurt", 2, 0, "damage 0 from actor 2"},
                          Case{"a blast that heals", 2, -30, "damage -30 from actor 2"}}) {
        clients.As(1, [&] {
            EventInfo_U payload(engine::rooms::Array{std::int32_t{1}, c.damage, c.attacker, landmine,
                                                     std::int32_t{1}, BattleValues::FromVector3(Vector3())});
            Dispatcher::Send(EventId::TankTakesDamage, &payload, Dispatcher::EventTargetType::ToSpecific, 1);
        });
        // Waits for the refusal itself, so unchanged armour means the event was dropped and not
        // that it is still on its way.
        ASSERT_TRUE(clients.TickUntil([&] { return log.Contains(c.dropped); }, 30)) << c.what;
        EXPECT_EQ(Armor(0, 1), ARMOR) << c.what;
    }
    // The same payload with a matching attacker and positive damage goes through, 900 - 50 = 850,
    // which shows that the cases above failed on their values and not on the payload's shape.
    clients.As(1, [&] {
        EventInfo_U payload(engine::rooms::Array{std::int32_t{1}, std::int32_t{50}, std::int32_t{2}, landmine,
                                                 std::int32_t{1}, BattleValues::FromVector3(Vector3())});
        Dispatcher::Send(EventId::TankTakesDamage, &payload, Dispatcher::EventTargetType::ToSpecific, 1);
    });
    ASSERT_TRUE(clients.TickUntil([&] { return Armor(0, 1) == ARMOR - 50; }, 30))
        << "the layer's own client's blast";
}

// A ship that trips the shipped mine's trigger lies within its blast: a blast narrower than the trigger
// goes off beside a ship and hurts nobody.
TEST(LandmineContentTest, TheShippedMinesBlastReachesAsFarAsItsTrigger) {
    std::ifstream file(std::filesystem::path(engine::Content::Root()) / "server" / "options.json");
    std::stringstream text;
    // A file that could not be opened leaves the text empty, which is not valid JSON, so it
    // surfaces at the parse check.
    text << file.rdbuf();
    core::JsonNode options;
    std::string error;
    ASSERT_TRUE(core::ParseJson(text.str(), options, error)) << error;
    int mines = 0;
    for (const core::JsonNode& record : options["TanksData"]["consumables"]) {
        // The empty default lets records without a prefab name be skipped like those of other
        // consumables.
        if (record.value("prefabName", std::string()) != "Landmine")
            continue;
        ++mines;
        const ConsumableInfo info(record);
        EXPECT_GT(info.activationRadius, 0) << info.name;
        EXPECT_GE(info.radius, info.activationRadius) << info.name;
    }
    // Without this the test would pass on a catalogue in which the loop found no mine at all.
    EXPECT_GT(mines, 0);
}

}  // namespace
