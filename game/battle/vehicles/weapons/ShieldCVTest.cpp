/*
 * Follows the cinder title's shield through its whole life on two clients in one room: how it
 * attaches, which client hears it, and how time, a kill or a missing user ends it. Raise builds
 * one client's copy by hand, the room is then ticked forward, and the checks read the scene, the
 * shared log and the playing audio sources. Work that depends on one client's scene runs inside
 * clients.As, since both clients live in the same process.
 */
#include "game/battle/vehicles/weapons/ShieldCV.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/HandMadeItemTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/data/ConsumableInfo.h"

namespace {

using namespace battle::testing;
using Consumables::BattleItems::ShieldCV;
using engine::Vector3;

// The catalogue record, the raised items and the slot's lookup must all use this one id.
constexpr int SHIELD = 6;

// A tank of the cinder title, which marks the middle of its bottom.
class BottomMarkedTank : public TankController {
public:
    // Set by the test that builds the tank; the shield is expected to become a child of this
    // transform.
    engine::Ref<engine::Transform> bottom;
    engine::Transform* MiddleBottomPoint() const override { return bottom.get(); }
};

// Ann (client 0) and Bob (client 1) in one room; Ann's shields of the cinder title are made on both clients
// as the room's spawn event makes them, with their three sounds.
class ShieldCVTest : public TwoClientsWithShips {
protected:
    // Both clients' shields share these three clips, and Playing compares clips by pointer. What
    // tells the clients apart is the scene searched, not the clip. The fixture owns the clips, so
    // they outlast each shield a test raises.
    std::unique_ptr<engine::AudioClip> on = std::make_unique<engine::AudioClip>("ShieldOn");
    std::unique_ptr<engine::AudioClip> work = std::make_unique<engine::AudioClip>("ShieldWork");
    std::unique_ptr<engine::AudioClip> off = std::make_unique<engine::AudioClip>("ShieldOff");
    VehicleController* ann = nullptr;

    void SetUp() override {
        // The clips get a length of 1 s. The tests look for the start sound before any tick and
        // for the end sound as soon as both copies are gone.
        for (engine::AudioClip* clip : {on.get(), work.get(), off.get()})
            clip->SetLength(1);
        // The catalogue and scene callbacks are assigned before the base SetUp is called, so they
        // are in place when it runs.
        catalogue = [] {
            AddToCatalogue(
                Consumable(SHIELD, "None", false, R"("prefabName": "Shield", "item": {"enabled": true})"));
        };
        scene = [] { engine::GameObject::Create("Audio")->AddComponent<AudioDispatcher>(); };
        // A fatal assertion inside a called function only leaves that function. The wrapper also
        // stops this SetUp, so nothing is spawned into a half-built room.
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(Join(1));
        ann = SpawnOwn(0, "Ann", Vector3(0, 0, 0));
        ASSERT_TRUE(ann);
        ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, 200)));
        // A shield looks its user up on its own client, so both vehicles must be in play
        // everywhere before one is raised.
        ASSERT_TRUE(AllInPlay(2));
    }
    // Player `ownerId`'s shield on client i, the user's client giving it `viewId`.
    ShieldCV* Raise(std::size_t i, int viewId, int ownerId) {
        // Two calls with the same view id, one for each client, make the two copies of one
        // networked item. The callback hands the clips to the component, as the editor would.
        return clients.As(i, [&] {
            return HandMadeItem<ShieldCV>("Shield", viewId, ownerId, SHIELD, 0, Vector3(),
                                          [&](engine::GameObject&, ShieldCV& shield) {
                                              shield.shieldOnSound = on.get();
                                              shield.shieldWorkSound = work.get();
                                              shield.shieldOffSound = off.get();
                                          });
        });
    }
    int RaiseOnBoth() {
        // The id is allocated in Ann's room connection because she is the user, which makes her
        // client the one that may remove the item for the room. Bob's copy gets the same number.
        const int viewId = clients.As(0, [&] { return devices[0].room->views->AllocateViewId(); });
        Raise(0, viewId, 1);
        Raise(1, viewId, 1);
        return viewId;
    }
    // The clip's sources that play on client i, and whether they loop.
    std::vector<bool> Playing(std::size_t i, const engine::AudioClip* clip) {
        // One entry for each playing source: {false} means exactly one source that doesn't loop,
        // {true} exactly one that does, and an empty result means silence.
        return clients.As(i, [&] {
            std::vector<bool> loops;
            for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
                if (source->clip() == clip && source->isPlaying())
                    loops.push_back(source->loop());
            return loops;
        });
    }
    // True only once both clients have lost their copies; it stays false while either still has
    // one.
    bool NoShields() { return Items<ShieldCV>(0).empty() && Items<ShieldCV>(1).empty(); }
};

TEST_F(ShieldCVTest, ItSoundsOnItsUsersClientAndItsOwnerRemovesItRoomWideAtItsEnd) {
    const int viewId = RaiseOnBoth();
    for (std::size_t i : {0u, 1u})
        clients.As(i, [&] {
            // Ann's vehicle is a plain ship here, so both copies have to fall back to its body as
            // their parent.
            ShieldCV* shield = FirstItem<ShieldCV>(i);
            EXPECT_EQ(shield->transform()->parent(), Vehicle(i, 1)->Body()) << "a ship has no bottom mark";
            EXPECT_TRUE(shield->gameObject()->activeSelf());
        });
    EXPECT_EQ(Playing(0, on.get()), std::vector<bool>{false});
    EXPECT_EQ(Playing(0, work.get()), std::vector<bool>{true}) << "the work sound loops";
    EXPECT_TRUE(Playing(1, on.get()).empty() && Playing(1, work.get()).empty())
        << "only its user's client sounds";

    // The optional lets the slot be built while client 0 is current and still be read after that
    // lambda has returned.
    std::optional<BattleConsumable> slot;
    clients.As(0, [&] {
        slot.emplace(*ann, *ConsumableInfo::GetInfo(SHIELD));
        // Ties the slot to the shield's view id. The id is dropped again when the shield announces
        // its end, which is what IsRegistered shows below.
        slot->PrepareToHandleConsumableDestroyed(true, viewId);
    });
    // At 4.5 s half a second is left of the 5 s; the 60 ticks that follow are an upper limit for
    // the rest and for the removal to reach Bob's client.
    ASSERT_TRUE(TickSeconds(4.5));
    EXPECT_FALSE(NoShields()) << "up for its 5 s";
    ASSERT_TRUE(clients.TickUntil([&] { return NoShields(); }, 60)) << log.Text();
    // The log collects the lines of both clients, so two lines mean one from each copy.
    EXPECT_EQ(LinesWith("[ShieldCV] Down on player 1."), 2) << "each client hides its own copy";
    EXPECT_FALSE(clients.As(0, [&] { return slot->IsRegistered(viewId); })) << "announced as gone";
    EXPECT_FALSE(log.Contains("who does not run it")) << log.Text();
    // The shield is already gone at this point, so the end sound has to come from a source that
    // outlives it.
    EXPECT_EQ(Playing(0, off.get()).size(), 1U);
    EXPECT_TRUE(Playing(0, work.get()).empty()) << "the work sound ends with it";
    EXPECT_TRUE(Playing(1, off.get()).empty());
}

TEST_F(ShieldCVTest, AKilledUserEndsItAtOnceOnEveryClient) {
    // Ann's user id is 1, and the kill comes one second in, long before the shield's 5 s are over.
    RaiseOnBoth();
    ASSERT_TRUE(TickSeconds(1));
    clients.As(1, [&] {
        // The first number is the killed player, Ann. The event is sent from Bob's client to all,
        // so Ann's own client has to learn of it through the room.
        EventInfo_III killed(1, 2, 0);
        Dispatcher::Send<EventId::TankKilled>(killed, Dispatcher::EventTargetType::ToAll);
    });
    ASSERT_TRUE(clients.TickUntil([&] { return NoShields(); }, 20));
}

TEST_F(ShieldCVTest, ItRidesUnderATankThatMarksItsBottomAndGoesAtOnceWithoutAUser) {
    clients.As(0, [&] {
        auto* object = engine::GameObject::Create("Tank_5");
        auto* tank = object->AddComponent<BottomMarkedTank>();
        tank->bottom = engine::GameObject::Create("MiddleBottomPoint", object->transform())->transform();
        tank->data = std::make_shared<TankData>();
        tank->data->playerId = 5;
        // This tank is not spawned through the room. Entering it in client 0's vehicle table under
        // player id 5 is enough for the shield to find it as its user.
        BattleController::AllVehicles()->insert_or_assign(5, engine::Ref<VehicleController>(tank));
    });
    ShieldCV* shield = Raise(0, 5100, 5);
    clients.As(0, [&] {
        EXPECT_EQ(shield->ownerAsControllerCV->PlayerId(), 5);
        EXPECT_EQ(shield->transform()->parent()->gameObject()->name(), "MiddleBottomPoint");
    });

    // No vehicle has player id 7, so the shield ends while it is being instantiated and IsEnded
    // holds before any tick. A Ref is kept instead of a raw pointer because it can still be tested
    // after the object is destroyed.
    engine::Ref<ShieldCV> orphan = Raise(0, 1900, 7);
    EXPECT_TRUE(clients.As(0, [&] { return orphan->IsEnded(); }));
    ASSERT_TRUE(clients.Tick(2));
    EXPECT_FALSE(orphan) << "removed at once by its owning client";
}

}  // namespace
