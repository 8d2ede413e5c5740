/*
 * Tests the life of a shield item at two levels. Across two connected clients, Ann uses the
 * consumable, and the tests follow the spawned item on both sides: where it rides, when it shows,
 * what protection it brings and how time or death ends it. In a single room, an item is built by
 * hand with a chosen creation time, which checks the timing of a late spawn and a spawn whose user
 * is missing. Most waits poll for a logged line or a state with a limit on the ticks, since events
 * need time to cross between clients.
 */
#include "game/battle/vehicles/weapons/ShieldItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

constexpr int SHIELD = 6;

// A small record with one effect, a fixed Shield value of 600, which the first test looks for on
// the other client.
std::unique_ptr<ConsumableInfo> ShieldRecord() {
    return Consumable(SHIELD, "None", false,
                      R"("prefabName": "Shield", "item": {"enabled": true},
                      "effects": [{"parameter": "Shield", "modifier": "Fixed", "value": 600, "duration": 10}])");
}

class ShieldItemAcrossClientsTest : public TwoClientsWithShips {
protected:
    VehicleController* ann = nullptr;
    int shieldView = 0;

    void SetUp() override { StartWith(ShieldRecord); }

    // Ann and Bob in play 200 m apart, with the shield's record in each client's catalogue.
    void StartWith(std::unique_ptr<ConsumableInfo> (*record)()) {
        catalogue = [record] { AddToCatalogue(record()); };
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(Join(1));
        ann = SpawnOwn(0, "Ann", Vector3(0, 0, 0));
        ASSERT_TRUE(ann);
        ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, 200)));
        ASSERT_TRUE(AllInPlay(2));
    }

    // Ann raises her shield; both clients hold it on her ship's body.
    void Raise() {
        ASSERT_TRUE(Use(0, *ann, SHIELD));
        // The use is made on Ann's client and the copy appears on Bob's some ticks later, so both
        // must be set up before a test goes on.
        ASSERT_TRUE(clients.TickUntil([&] {
            ShieldItem* own = FirstItem<ShieldItem>(0);
            ShieldItem* copy = FirstItem<ShieldItem>(1);
            return own && own->IsSetUp() && copy && copy->IsSetUp();
        })) << log.Text();
        // Noted while the item exists: the first test asks Ann's slot about this view after the
        // shield is gone.
        shieldView =
            FirstItem<ShieldItem>(0)->gameObject()->GetComponent<engine::rooms::NetworkView>()->ViewID();
    }

    bool NoShields() { return Items<ShieldItem>(0).empty() && Items<ShieldItem>(1).empty(); }
};

TEST_F(ShieldItemAcrossClientsTest, RidesOnItsUserOnEveryClientAndEndsAfterItsDurationWithoutABodyKit) {
    Raise();
    for (std::size_t i : {0u, 1u}) {
        ShieldItem* shield = FirstItem<ShieldItem>(i);
        VehicleController* user = Vehicle(i, 1);
        clients.As(i, [&] {
            ASSERT_NE(user->Body(), nullptr) << i;
            EXPECT_EQ(shield->transform()->parent(), user->Body()) << i;
            EXPECT_EQ(user->Body()->parent()->gameObject()->name(), "Animator_Jiggle")
                << "the template's hull, rocking";
            EXPECT_EQ(shield->transform()->localPosition(), Vector3()) << i;
        });
        EXPECT_FALSE(shield->IsShown()) << "it shows after its 2 s";
    }
    // Each client logs its own line when the shield shows, so two lines mean that it is up on
    // both.
    ASSERT_TRUE(clients.TickUntil([&] { return LinesWith("[Shield] Up on player 1") == 2; }, 150))
        << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[ShieldItem][ShowShield] BodykitController is null."));
    ASSERT_TRUE(
        clients.TickUntil([&] { return clients.As(1, [&] { return Vehicle(1, 1)->Shield(); }) == 600; }, 60))
        << "the consumable's protection reaches the other client";

    // The shield showed about 2 s after the use, so another 2.5 s brings the clock to about 4.5 s,
    // shortly before the end.
    ASSERT_TRUE(TickSeconds(2.5));
    EXPECT_FALSE(NoShields()) << "still up 4.5 s after the use";
    ASSERT_TRUE(clients.TickUntil([&] { return NoShields(); }, 90))
        << "gone by about 5 s after the use, though nothing drew it";
    EXPECT_EQ(LinesWith("[Shield] Down on player 1."), 2);
    EXPECT_FALSE(clients.As(0, [&] { return ann->GetConsumable(SHIELD)->IsRegistered(shieldView); }))
        << "the user's slot dropped the cached spawn";
}

TEST_F(ShieldItemAcrossClientsTest, LogsTheHitsItsUserTakesWhileUp) {
    Raise();
    ASSERT_TRUE(clients.TickUntil([&] { return LinesWith("[Shield] Up on player 1") == 2; }, 150));
    // Sent from Bob's client to player 1 alone, so only Ann's client handles the hit and just one
    // line may be logged.
    clients.As(1, [&] {
        EventInfo_U payload(engine::rooms::Array{std::int32_t{1}, std::int32_t{50}, std::int32_t{2},
                                                 std::int32_t{0}, std::int32_t{1},
                                                 BattleValues::FromVector3(Vector3())});
        Dispatcher::Send(EventId::TankTakesDamage, &payload, Dispatcher::EventTargetType::ToSpecific, 1);
    });
    ASSERT_TRUE(clients.TickUntil(
        [&] { return log.Contains("[Shield] Absorbed a hit on player 1 from player 2"); }, 30));
    EXPECT_EQ(LinesWith("[Shield] Absorbed"), 1) << "only where the user's hits are applied";
}

TEST_F(ShieldItemAcrossClientsTest, AKilledUserEndsItsShieldAtOnceOnEveryClient) {
    Raise();
    ASSERT_TRUE(clients.TickUntil([&] { return LinesWith("[Shield] Up on player 1") == 2; }, 150));
    clients.As(1, [&] {
        // Player 1 is the one killed and player 2 the killer. The event goes to all, so each
        // client can end its own copy without waiting for the duration.
        EventInfo_III killed(1, 2, 0);
        Dispatcher::Send<EventId::TankKilled>(killed, Dispatcher::EventTargetType::ToAll);
    });
    ASSERT_TRUE(clients.TickUntil([&] { return NoShields(); }, 20));
}

// The shipped catalogue's shield record, as the game server's options give it.
std::unique_ptr<ConsumableInfo> ShippedShieldRecord() {
    std::ifstream file(std::filesystem::path(engine::Content::Root()) / "server" / "options.json");
    std::stringstream text;
    text << file.rdbuf();
    core::JsonNode options;
    std::string error;
    // An unreadable or missing file gives text that does not parse, so the failure shows here with
    // the parser's message.
    EXPECT_TRUE(core::ParseJson(text.str(), options, error)) << error;
    for (const core::JsonNode& record : options["TanksData"]["consumables"])
        if (record.value("id", 0) == SHIELD)
            return std::make_unique<ConsumableInfo>(record);
    // The failure is recorded, but a plain record is still returned so that the set-up does not go
    // on with a null pointer.
    ADD_FAILURE() << "no shield record in the options";
    return Consumable(SHIELD);
}

class ShieldProtectionTest : public ShieldItemAcrossClientsTest {
protected:
    void SetUp() override { StartWith(ShippedShieldRecord); }

    // Bob's item hits Ann for `damage` from Bob's client; the hit points Ann's own client then holds.
    int HitAnn(int damage) {
        clients.As(1, [&] {
            EventInfo_U payload(engine::rooms::Array{std::int32_t{1}, std::int32_t{damage}, std::int32_t{2},
                                                     std::int32_t{5}, std::int32_t{1},
                                                     BattleValues::FromVector3(Vector3())});
            Dispatcher::Send(EventId::TankTakesDamage, &payload, Dispatcher::EventTargetType::ToSpecific, 1);
        });
        // Read after the send but before the next tick, while the hit is still on its way. If the
        // armour does not change within 30 ticks, the wait gives up and the unchanged value is
        // returned, so the caller's comparison fails.
        const int before = clients.As(0, [&] { return ann->Armor(); });
        clients.TickUntil([&] { return clients.As(0, [&] { return ann->Armor(); }) != before; }, 30);
        return clients.As(0, [&] { return ann->Armor(); });
    }
};

TEST_F(ShieldProtectionTest, AHitUnderTheShippedShieldDoesLessDamageOnTheVictimsClientUntilItsEffectEnds) {
    const int full = clients.As(0, [&] { return ann->Armor(); });
    // Leaves room for both hits of this test, 50 and then 100 points, without killing the ship.
    ASSERT_GT(full, 300);
    clients.As(0, [&] {
        // Gives Ann one shield to use; the reload then takes away the delay a new consumable
        // starts with.
        ann->InitConsumables({{SHIELD, 1}});
        ann->GetConsumable(SHIELD)->Reload();
    });
    ASSERT_TRUE(Use(0, *ann, SHIELD, 1)) << "ready once its first delay is skipped";
    // The protection comes from the record's effects and is awaited by itself, before the shield
    // is seen to be up.
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(0, [&] { return ann->TakenDamageRatio(); }) < 1; },
                                  30))
        << "the record's effects lower the damage its user takes";
    ASSERT_TRUE(clients.TickUntil([&] { return LinesWith("[Shield] Up on player 1") == 2; }, 150));
    const int shielded = HitAnn(100);
    // A hit of 100 must cost 50 points, which is the amount the log line names as having got
    // through.
    EXPECT_EQ(full - shielded, 50) << "half of the hit gets through";
    EXPECT_TRUE(log.Contains("[Shield] Absorbed a hit on player 1 from player 2: 50 damage got through"));

    // Looks for the effect that lowers the damage taken; an empty result, when there is none, also
    // fails the comparison below.
    const std::optional<float> lasts = clients.As(0, [&]() -> std::optional<float> {
        for (const auto& [id, effect] : ann->Effects())
            if (effect.Type() == VehicleEffect::ParameterType::TakenDamageRatio)
                return effect.Duration();
        return std::nullopt;
    });
    EXPECT_EQ(lasts, 8.0F) << "the protection lasts the consumable's duration";

    // Its end (by time or at the ship's death) takes the protection away again.
    clients.As(0, [&] { ann->CancelAllEffects(); });
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(0, [&] { return ann->TakenDamageRatio(); }) == 1; },
                                  30));
    // Measured from the armour left after the first hit, so only the second hit counts.
    EXPECT_EQ(shielded - HitAnn(100), 100) << "a hit after the shield does full damage";
}

// One client's copy, set up by hand with the record and the room time it is given.
class ShieldItemTest : public TwoShipsInRoom<VehicleController> {
protected:
    ConsumableInfo* info = nullptr;
    // Kept from before any test replaces the hook. The hook is static, so without putting it back
    // in TearDown a lambda holding a dead fixture would stay behind for later tests.
    std::remove_cvref_t<decltype(ShieldItem::bodykitShowShield.Get())> saved =
        ShieldItem::bodykitShowShield.Get();
    std::vector<std::pair<bool, float>> shown;

    void SetUp() override {
        auto record = ShieldRecord();
        // The timings below are reckoned from a duration of 10 s, so it is set here and not left
        // to the helper's own value.
        record->duration = 10;
        info = record.get();
        AddToCatalogue(std::move(record));
        SpawnBoth(0, 1);
    }
    void TearDown() override {
        ShieldItem::bodykitShowShield = saved;
        TwoShipsInRoom::TearDown();
    }

    void BodyKit(bool present) {
        // Calls are recorded only when a body kit is said to be present; otherwise the hook just
        // reports failure, as for a ship without one.
        ShieldItem::bodykitShowShield = [this, present](VehicleController&, bool active, float duration) {
            if (present)
                shown.emplace_back(active, duration);
            return present;
        };
    }

    engine::Ref<ShieldItem> MakeItem(engine::rooms::Array data, int viewId = 1050) {
        auto* object = engine::GameObject::Create("Shield");
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        auto* item = object->AddComponent<ShieldItem>();
        // The view needs its id and data before OnNetworkInstantiate, where the item reads them.
        // The 4000 is the spawn's room time in milliseconds, so a creation time of 3.7 in the data
        // means the item is 0.3 s old.
        view->SetInstantiationData(std::move(data));
        item->OnNetworkInstantiate({0, 4000, view});
        return engine::Ref<ShieldItem>(item);
    }
};

TEST_F(ShieldItemTest, ASpawnThatCameLateShowsFromTwoSecondsToTheUsersEndWithOrWithoutABodyKit) {
    for (bool bodyKit : {true, false}) {
        BodyKit(bodyKit);
        shown.clear();
        // Made 0.3 s of room time before this client set it up, for 10 s.
        engine::Ref<ShieldItem> shield = MakeItem({1, SHIELD, 0, 3.7}, bodyKit ? 1050 : 1051);
        // The two limits run from different moments. Showing waits 2 s from the set-up here: not
        // yet at 1.9 s, done at 2.1 s. The end counts from the creation time: 10 s less the 0.3 s
        // already gone is 9.7 s, so the shield is up at 9.6 s and gone at 9.8 s.
        t.TickSeconds(1.9);
        EXPECT_FALSE(shield->IsShown()) << bodyKit;
        t.TickSeconds(0.2);
        EXPECT_TRUE(shield->IsShown()) << bodyKit;
        t.TickSeconds(7.5);
        EXPECT_TRUE(shield) << "still up at 9.6 s; " << bodyKit;
        t.TickSeconds(0.2);
        EXPECT_FALSE(shield) << "gone by 9.8 s; " << bodyKit;
        if (bodyKit) {
            // The kit is told once to show, with the full 10 s and not the time left, and once to
            // hide. A repeated call would add an entry and fail the comparison.
            EXPECT_EQ(shown, (std::vector<std::pair<bool, float>>{{true, 10.0F}, {false, 0.0F}}));
        }
    }
}

TEST_F(ShieldItemTest, AShieldWhoseUserIsNotFoundRemovesItselfAtOnceAndAnnouncesIt) {
    BodyKit(false);
    BattleConsumable slot(*mine, *info);
    // Ties the slot to the view beforehand, so that losing the registration shows that the item's
    // end was announced.
    slot.PrepareToHandleConsumableDestroyed(true, 1052);
    // The room holds only players 1 and 2, so user 7 cannot be found. The announcement comes
    // during the set-up itself, while the object is gone after the next tick.
    engine::Ref<ShieldItem> shield = MakeItem({7, SHIELD, 0, 3.7}, 1052);
    EXPECT_FALSE(slot.IsRegistered(1052)) << "announced as gone";
    t.Tick();
    EXPECT_FALSE(shield);
}

}  // namespace
