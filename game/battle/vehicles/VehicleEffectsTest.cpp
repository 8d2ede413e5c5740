/*
 * Spawns two ships in an in-process room and checks which effects each ship records and what they
 * do to its values. Effects come in three ways: through ApplyEffect, through FixateEffect on the
 * vehicle, or as Dispatcher events like those a room member receives. The fixture's client owns
 * ship 1, so the same effect changes ship 1 but is at most recorded on ship 2. Start times are
 * taken from the room clock, so an effect can be made to have run out without waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using battle::testing::FromActor;
using battle::testing::SpawnCall;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;
using Parameter = VehicleEffect::ParameterType;
using Modifier = VehicleEffect::ModifierType;
using Bonus = BonusItem::BonusType;

// One client alone in an in-process room (actor 1, the master) with its own ship (player 1, armor 700 of
// 900), another player's ship (player 2) and, on demand, a bot (905) that the master runs.
class VehicleEffectsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    VehicleController* mine = nullptr;
    VehicleController* other = nullptr;

    void SetUp() override {
        battle::testing::PastTheTutorial();
        // The battle must be running before the spawn calls, and the spawns must be finished
        // before the vehicles are looked up by player id.
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
        ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob").ToArgs()));
        battle::testing::FinishSpawns(t);
        mine = Vehicle(1);
        other = Vehicle(2);
        ASSERT_TRUE(mine && other);
        // Both ships start at a rate of fire of 2, and the expected rates in the tests follow from
        // it: 2 + 1 and 2 * 1.5 both give 3.
        mine->SetROF(2.0F);
        other->SetROF(2.0F);
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
    }

    static VehicleController* Vehicle(int playerId) {
        const auto* vehicles = BattleController::AllVehicles();
        // Null both before there is a vehicle table and for an unknown player, so a test can
        // assert on the pointer instead of failing inside at().
        return vehicles && vehicles->contains(playerId) ? vehicles->at(playerId).get() : nullptr;
    }

    VehicleController* SpawnBot() {
        auto record = battle::testing::Record("Bot", 1);
        // The id is set on the record before the record is packed into the spawn data; the lookup
        // at the end uses the same 905.
        record->playerId = 905;
        Array data{std::string("01_DR_battle"),
                   Value::Custom(TankData::TYPE_CODE, *record),
                   std::int32_t{0},
                   0.0,
                   std::int32_t{1},
                   BattleValues::FromVector3(engine::Vector3(5, 0, 5)),
                   BattleValues::FromQuaternion(engine::Quaternion::identity())};
        RoomEvents::CallEvent(2, StringTable{{"botPhotonId", std::int32_t{5}}, {"data", data}}, 0);
        battle::testing::FinishSpawns(t);
        return Vehicle(905);
    }

    // The room time, the clock on which effects start and end.
    double Now() const { return device->client.ServiceTime(); }

    // An effect as its owner announces it.
    static VehicleEffect Announced(int id, Parameter type, Modifier modifier, float value, float duration,
                                   Bonus source, int consumableId, double start) {
        // The constructor takes the start before the source, while this helper takes it last. The
        // numeric arguments convert into each other silently, so a swapped order would still
        // compile.
        return VehicleEffect(id, type, modifier, value, duration, start, source, IECellIcons::IEIcon::None,
                             consumableId);
    }

    static void Announce(int playerId, const VehicleEffect& effect) {
        // The event gets its own copy of the effect, so the caller may pass a temporary. Send has
        // run the handlers when it returns, which is why the tests check the result without a
        // tick.
        EventInfo_IE apply(playerId, std::make_shared<VehicleEffect>(effect));
        Dispatcher::Send<EventId::TankEffectApply>(apply);
    }
};

TEST_F(VehicleEffectsTest, TheOwnerStartsACopyUnderANewIdAndTheCopyOfAnotherPlayerStartsNothing) {
    // Id 0 and start time 0 are placeholders: the copy that is started gets its own id and the
    // room time.
    const VehicleEffect bonus(0, Parameter::RoF, Modifier::Product, 1.5F, 10, 0, Bonus::Attack,
                              IECellIcons::IEIcon::Bonus_ROF, 0);
    mine->ApplyEffect(bonus);
    ASSERT_EQ(mine->Effects().size(), 1u);
    const VehicleEffect& started = mine->Effects().begin()->second;
    EXPECT_NE(started.Id(), bonus.Id());
    // The duration of 10 is counted from the new start time, not from the template's 0.
    EXPECT_DOUBLE_EQ(started.EndTime(), started.StartTime() + 10);
    EXPECT_FLOAT_EQ(mine->ROF(), 3.0F);
    EXPECT_FLOAT_EQ(bonus.ModValue(), 1.5F) << "the template stays as it was";

    // Ship 2 is run by another actor, so on this client the call neither records nor announces
    // anything.
    other->ApplyEffect(bonus);
    EXPECT_TRUE(other->Effects().empty());
}

TEST_F(VehicleEffectsTest, AnEffectIsRequestedOnlyByAnActorThatRunsAVehicle) {
    // Builds a fresh event for each call, so the refused request and the accepted one share no
    // object.
    const auto request = [] {
        return std::make_shared<EventInfo_IE>(
            1, std::make_shared<VehicleEffect>(
                   Announced(5, Parameter::RoF, Modifier::Sum, 1, 10, Bonus::Consumable, 4, 0)));
    };
    // Actor 3 has no ship in the room: the request is dropped with a warning and ship 1 keeps its
    // empty record.
    FromActor(3, EventId::TankEffectRequest, request());
    EXPECT_TRUE(mine->Effects().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "from actor 3, who runs no vehicle"));
    // The sender has to run some vehicle, not the one named in the event: actor 2 asks for an
    // effect on ship 1 and gets it, 2 + 1 = 3.
    FromActor(2, EventId::TankEffectRequest, request());
    ASSERT_EQ(mine->Effects().size(), 1u) << "actor 2 runs ship 2";
    EXPECT_FLOAT_EQ(mine->ROF(), 3.0F);
}

TEST_F(VehicleEffectsTest, ABonusOnAParameterCancelsTheWholeGroupOfAConsumableThatChangesIt) {
    const double now = Now();
    // Both effects come from consumable 5 and so form one group, though they change different
    // parameters.
    Announce(1, Announced(11, Parameter::Attack, Modifier::Sum, 50, 30, Bonus::Consumable, 5, now));
    Announce(1, Announced(12, Parameter::RoF, Modifier::Sum, 1, 30, Bonus::Consumable, 5, now));
    ASSERT_EQ(mine->Effects().size(), 2u);
    ASSERT_FLOAT_EQ(mine->ROF(), 3.0F);

    // The bonus meets the group only at the attack parameter, through effect 11. Effect 12 must go
    // as well, which takes the rate from 3 back to 2.
    EventInfo_IE bonus(1, std::make_shared<VehicleEffect>(Announced(13, Parameter::Attack, Modifier::Sum, 20,
                                                                    10, Bonus::Attack, 0, now)));
    Dispatcher::Send<EventId::TankEffectApply>(bonus);
    ASSERT_EQ(mine->Effects().size(), 1u);
    EXPECT_EQ(mine->Effects().begin()->first, 13);
    EXPECT_FLOAT_EQ(mine->ROF(), 2.0F) << "the consumable's other parameter went with its group";
    // 20 and not 70: the consumable's 50 is taken off before the bonus is added.
    EXPECT_EQ(mine->data->attack, 20);
}

TEST_F(VehicleEffectsTest, TheSameGroupAgainOnlyMovesItsEndTime) {
    const double now = Now();
    // True because the group is new and needs a HUD cell; the repeat below returns false because
    // the cell is already there.
    EXPECT_TRUE(
        mine->FixateEffect(Announced(21, Parameter::RoF, Modifier::Sum, 1, 10, Bonus::Consumable, 5, now)));
    EXPECT_FALSE(
        mine->FixateEffect(Announced(22, Parameter::RoF, Modifier::Sum, 1, 20, Bonus::Consumable, 5, now)));
    EXPECT_FLOAT_EQ(mine->ROF(), 3.0F) << "the parameter is not raised twice";
    ASSERT_EQ(mine->Effects().size(), 1u);
    // The record stays under the first id, 21, and takes over the later end time; id 22 is never
    // stored.
    EXPECT_DOUBLE_EQ(mine->Effects().at(21).EndTime(), now + 20);
}

TEST_F(VehicleEffectsTest, EachModifierIsRevertedToTheValueBeforeIt) {
    // The during field is the rate while the effect holds, starting from 2: 2 + 0.5, 2 * 1.5, 2 *
    // 0 and the fixed 7.
    struct Case {
        Modifier modifier;
        float value;
        float during;
    };
    // A product of 0 is divided out no more: the rate it cleared comes back.
    const Case cases[] = {{Modifier::Sum, 0.5F, 2.5F},
                          {Modifier::Product, 1.5F, 3.0F},
                          {Modifier::Product, 0.0F, 0.0F},
                          {Modifier::Fixed, 7.0F, 7.0F}};
    // Raised before each use, so the four cases run under ids 31 to 34.
    int id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.modifier));
        mine->FixateEffect(Announced(++id, Parameter::RoF, c.modifier, c.value, 10, Bonus::Attack, 0, Now()));
        EXPECT_FLOAT_EQ(mine->ROF(), c.during);
        mine->TakeEffectAway(id);
        // Each case must end at 2 again, since the next one starts from what this one leaves.
        EXPECT_FLOAT_EQ(mine->ROF(), 2.0F);
        EXPECT_TRUE(mine->Effects().empty());
    }
    mine->TakeEffectAway(999);
    EXPECT_FLOAT_EQ(mine->ROF(), 2.0F) << "an id the vehicle does not hold does nothing";
}

TEST_F(VehicleEffectsTest, AHealthKitGivesAShareOfTheMaximumOnceAndATimedOneTakesItsGainBack) {
    // Duration 0 makes the effect instant. The share is taken of the maximum, 0.3 * 900 = 270, not
    // of the current 700.
    mine->FixateEffect(Announced(41, Parameter::Armor, Modifier::Product, 0.3F, 0, Bonus::Health, 0, Now()));
    EXPECT_EQ(mine->Armor(), 900) << "700 + 270 stops at the maximum";
    EXPECT_TRUE(mine->Effects().empty()) << "an instant effect is not recorded";

    // From 100 the whole share fits under the maximum, so the next result shows the 270 without
    // the cut: 100 + 270 = 370.
    mine->SetArmor(100);
    mine->FixateEffect(Announced(42, Parameter::Armor, Modifier::Product, 0.3F, 0, Bonus::Health, 0, Now()));
    EXPECT_EQ(mine->Armor(), 370);

    // With a duration of 10 the effect is recorded and can be reverted: 0.5 * 900 = 450, and 370 +
    // 450 = 820 stays below the maximum.
    mine->FixateEffect(
        Announced(43, Parameter::Armor, Modifier::Product, 0.5F, 10, Bonus::Consumable, 3, Now()));
    EXPECT_EQ(mine->Armor(), 820);
    mine->TakeEffectAway(43);
    EXPECT_EQ(mine->Armor(), 370) << "the revert removes the 450 it gave, it does not add more";
}

TEST_F(VehicleEffectsTest, ABotsFixedRateSurvivesInTheRoomForANewMaster) {
    VehicleController* bot = SpawnBot();
    ASSERT_NE(bot, nullptr);
    // This is the rate the fixed effect displaces, and so the one that has to be kept for the
    // revert.
    bot->SetROF(4.0F);
    bot->FixateEffect(Announced(51, Parameter::RoF, Modifier::Fixed, 1.0F, 10, Bonus::Attack, 0, Now()));
    EXPECT_FLOAT_EQ(bot->ROF(), 1.0F);
    // The stored rate travels through the room, so the client is serviced until the property
    // arrives as a float.
    ASSERT_TRUE(t.TickUntil([&] {
        device->client.Service();
        const Value* stored = device->client.CurrentRoom()->CustomProperties().Find("stored_btrf905");
        return stored != nullptr && stored->IsFloat();
    }));
    // A new master's copy of the effect has no stored value; the room's is the one to restore.
    StringTable stored{{"stored_btrf905", 6.0F}};
    // The room now says 6 while this copy saw 4 before the effect, so the final rate tells which
    // of the two the revert used.
    device->client.SetRoomProperties(stored);
    ASSERT_TRUE(t.TickUntil([&] {
        device->client.Service();
        // The wait above has already seen the property, so Find returns a value here.
        return device->client.CurrentRoom()->CustomProperties().Find("stored_btrf905")->AsFloat() == 6.0F;
    }));
    bot->TakeEffectAway(51);
    EXPECT_FLOAT_EQ(bot->ROF(), 6.0F);
}

TEST_F(VehicleEffectsTest, ACloneRecordsAnEffectForTimingButKeepsItsParameters) {
    other->FixateEffect(Announced(61, Parameter::RoF, Modifier::Sum, 1, 10, Bonus::Attack, 0, Now()));
    EXPECT_EQ(other->Effects().count(61), 1u);
    // The rate stays at 2: a clone's values come from what the owner publishes, and adding the
    // effect here too would count it twice.
    EXPECT_FLOAT_EQ(other->ROF(), 2.0F);
    other->UpdateEffects();
    EXPECT_EQ(other->Effects().count(61), 1u) << "only the owner times effects out";
}

TEST_F(VehicleEffectsTest, TheOwnerCancelsWhatHasRunOutAndCancelsAllWhenAsked) {
    const double now = Now();
    // The three end at now - 10, now + 11 and now + 10, so only the first has run out when
    // UpdateEffects is called.
    mine->FixateEffect(Announced(71, Parameter::RoF, Modifier::Sum, 1, 10, Bonus::Attack, 0, now - 20));
    mine->FixateEffect(Announced(72, Parameter::Speed, Modifier::Sum, 1, 10, Bonus::Boost, 0, now + 1));
    mine->FixateEffect(Announced(73, Parameter::RocketAttack, Modifier::Sum, 1, 10, Bonus::Attack, 0, now));
    mine->UpdateEffects();
    EXPECT_EQ(mine->Effects().count(71), 0u) << "its end time has come";
    EXPECT_FLOAT_EQ(mine->ROF(), 2.0F);
    EXPECT_EQ(mine->Effects().size(), 2u) << "a rocket attack effect is recorded and timed";
    // Cancels the two effects that still have time left; the record is empty as soon as the call
    // returns.
    mine->CancelAllEffects();
    EXPECT_TRUE(mine->Effects().empty());
}

}  // namespace
