/*
 * Exercises a ship's damage, respawn, tutorial immunity, speed ratios and sounds on two ships
 * spawned in an in-process room. The fixture spawns both ships first and then records the payloads
 * of two damage events, so a test sends a hit or calls a ship directly and reads the outcome from
 * the ships, those records or the audio record. Several tests replace global hooks or settings,
 * and the error log is checked at the end of those where a silent failure could hide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace {

using battle::testing::FromActor;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::Value;
using Type = GunShellInfo::ShellType;
using Lesson = BattleTutorial::BattleLessons;

// Maps an angle to the range -180 to 180, so that a heading read back as 359.9999 compares as
// -0.0001 and passes a check for nearly 0; 352 becomes -8.
float Signed(float degrees) {
    return std::remainder(degrees, 360.0F);
}

// One client alone in an in-process room (actor 1, the master) with its own ship (player 1) and another
// player's ship (player 2), both spawned from the title's template as a battle spawns them.
class ShipDamageRespawnTest : public battle::testing::TwoShipsInRoom<ShipController> {
protected:
    // Payloads in order of arrival, copied out of the events so that they can be read after the
    // dispatch has ended.
    std::vector<Array> taken;
    std::vector<Array> applied;

    void SetUp() override {
        // The layer names, so that the ships' layers count as vehicles' as in a battle.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth();
        // A fatal assertion inside SpawnBoth leaves only that function, so SetUp has to stop by
        // itself before it goes on with ships that may not exist.
        if (HasFatalFailure())
            return;
        // Subscribed after the spawn, so the records start empty of anything the spawning itself
        // might send.
        Dispatcher::Subscribe<EventId::TankTakesDamage>(Dispatcher::Handler<EventId::TankTakesDamage>(
            [this](EventInfo_U& info) { taken.push_back(info.objects); }));
        Dispatcher::Subscribe<EventId::TankDamageApplied>(Dispatcher::Handler<EventId::TankDamageApplied>(
            [this](EventInfo_U& info) { applied.push_back(info.objects); }));
    }
    void TearDown() override {
        // Runs before the base teardown, since a test here may have left the profile inside the
        // battle tutorial.
        battle::testing::PastTheTutorial();
        TwoShipsInRoom::TearDown();
    }
};

TEST_F(ShipDamageRespawnTest, ASpawnedShipsCameraHolderStandsWhereItsTuningPutsIt) {
    // Another player's copy: nothing moves its camera holder after the spawn.
    const VariablesCollectionData* tuning = other->VariablesCD();
    ASSERT_NE(tuning, nullptr);
    ASSERT_NE(other->ForCam(), nullptr);
    const Vector3 holder = other->ForCam()->localPosition();
    EXPECT_FLOAT_EQ(holder.z, tuning->Item(VariablesCollectionFloatEnum::LargeEllipseRadius, 0.0F));
    EXPECT_FLOAT_EQ(holder.y, tuning->Item(VariablesCollectionFloatEnum::HeightForCamera, 0.0F));
    // The strict comparison also rules out zero, the fallback passed to Item above, so a tuning
    // without this value cannot pass unnoticed.
    EXPECT_LT(holder.z, 0) << "behind the view turret";
}

TEST_F(ShipDamageRespawnTest, AUsualShellHitIsAppliedOnceAndItsSalvosShotIdTravelsOn) {
    // A ratio of 1 keeps the hit's 40 whole, so the armor must go from 700 to exactly 660.
    mine->SetTakenDamageRatio(1);
    mine->SetArmor(700);
    // The first number is the ship that is hit, 1 being this client's own, and the last, 17, is
    // the shot id to be followed through both events.
    ShellHitDispatcher::ShellHit hit{1, 40, 2, Type::Usual, 3, Vector3(0, 1, 5), 17};
    FromActor(2, EventId::ShellHit, std::make_shared<EventInfo_U>(ShellHitDispatcher::ToPayload(hit)));

    ASSERT_EQ(taken.size(), 1u);
    ASSERT_EQ(taken[0].size(), 7u);
    EXPECT_EQ(taken[0][1].AsInt(), 40);
    // The hit carries its point in the ship's own frame, and the expected value is that point
    // taken through the ship's transform, so a payload passed on unconverted would fail unless the
    // ship stood unrotated at the origin.
    EXPECT_EQ(BattleValues::ToVector3(taken[0][5]), mine->transform()->TransformPoint(Vector3(0, 1, 5)))
        << "the hit point in the world frame";
    EXPECT_EQ(taken[0][6].AsInt(), 17);
    EXPECT_EQ(mine->Armor(), 660);
    ASSERT_EQ(applied.size(), 1u);
    ASSERT_EQ(applied[0].size(), 6u);
    EXPECT_EQ(applied[0][1].AsInt(), 40);
    // The shot id moves from index 6 of the taken damage to index 5 of the applied one, whose
    // payload is one item shorter.
    EXPECT_EQ(applied[0][5].AsInt(), 17);

    // Same damage aimed at player 2: neither the armor nor the count of applied events may move
    // from where the first hit left them.
    ShellHitDispatcher::ShellHit forOther{2, 40, 1, Type::Usual, 1, Vector3(), 18};
    FromActor(1, EventId::ShellHit, std::make_shared<EventInfo_U>(ShellHitDispatcher::ToPayload(forOther)));
    EXPECT_EQ(mine->Armor(), 660) << "a hit on another ship";
    EXPECT_EQ(applied.size(), 1u) << "the other ship is not this client's to damage";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The applied payload has a sixth item only when the type is Usual and a shot id came in. The
// second case lacks the id and the third has the wrong type, so each condition is tested alone
// while the damage stays the same.
TEST_F(ShipDamageRespawnTest, OnlyAUsualDamageWithAShotIdAnnouncesIt) {
    struct Case {
        const char* name;
        Type type;
        std::optional<int> shotId;
        std::size_t items;
    };
    for (const Case& c :
         {Case{"a salvo's hit", Type::Usual, 4, 6}, Case{"the regeneration's drain", Type::Usual, {}, 5},
          Case{"a missile", Type::Missile_SACLOS, 4, 5}}) {
        SCOPED_TRACE(c.name);
        // Records and armor are reset for each case, so each starts from 700 and loses 30 * 0.5 =
        // 15, ending at 685.
        applied.clear();
        mine->SetTakenDamageRatio(0.5F);
        mine->SetArmor(700);
        Array payload{std::int32_t{1}, std::int32_t{30},
                      std::int32_t{2}, static_cast<std::int32_t>(c.type),
                      std::int32_t{1}, BattleValues::FromVector3(Vector3(1, 2, 3))};
        // The shot id is an optional seventh item at the end, so leaving it out does not shift the
        // six before it.
        if (c.shotId)
            payload.emplace_back(std::int32_t{*c.shotId});
        EventInfo_U damage(payload);
        Dispatcher::Send<EventId::TankTakesDamage>(damage);

        EXPECT_EQ(mine->Armor(), 685);
        ASSERT_EQ(applied.size(), 1u);
        ASSERT_EQ(applied[0].size(), c.items);
        EXPECT_EQ(applied[0][1].AsInt(), 15);
        // The hit point sits at index 5 of the taken damage but at index 4 of the applied one, and
        // passes through unchanged.
        EXPECT_EQ(BattleValues::ToVector3(applied[0][4]), Vector3(1, 2, 3));
        if (c.items == 6) {
            EXPECT_EQ(applied[0][5].AsInt(), *c.shotId);
        }
    }
}

// Brings the ship into motion with both turrets turned, respawns it at a height and a tilt, and
// checks that only x, z and the heading survive: (30, 5, -40) becomes (30, 0, -40), and Euler
// angles (12, 75, -8) become (0, 75, 0).
TEST_F(ShipDamageRespawnTest, ARespawnPlacesTheShipAtSeaLevelWithItsHeadingAloneAndEverythingAtRest) {
    ScriptedControls hands;
    VehicleController::controls = [&hands] { return &hands; };
    hands.Press("Upshift");
    hands.Press("Steering Right");
    t.Tick(10);
    // Only the gear key is let go. Steering stays pressed, so the sideways acceleration is still
    // there when the respawn has to clear it.
    hands.Release("Upshift");
    // These preconditions give the zero checks after the respawn their meaning; a ship that never
    // moved would pass them anyway.
    ASSERT_EQ(mine->CurrentGear(), 1);
    ASSERT_NE(mine->AccelerationX(), 0);
    const VehicleParameters* parameters = mine->VehicleParameters();
    ASSERT_NE(parameters, nullptr);
    engine::Transform* weaponTurret = (*parameters)[InnerTransformEnum::WeaponTurret];
    ASSERT_NE(weaponTurret, nullptr);
    weaponTurret->SetLocalEulerAngles(Vector3(0, 50, 0));
    mine->Turret()->SetLocalEulerAngles(Vector3(0, -35, 0));
    std::vector<std::pair<int, int>> gears;
    // Subscribed after the upshift, so the list holds only what the respawn sends, which must be a
    // single (0, 0).
    Dispatcher::Subscribe<EventId::GearSwitched>(Dispatcher::Handler<EventId::GearSwitched>(
        [&gears](EventInfo_II& info) { gears.emplace_back(info.int1, info.int2); }));

    mine->Respawn(Vector3(30, 5, -40), engine::Quaternion::Euler(12, 75, -8), true);

    const Vector3 position = mine->transform()->position();
    EXPECT_NEAR(position.x, 30, 1e-4);
    EXPECT_NEAR(position.y, 0, 1e-4);
    EXPECT_NEAR(position.z, -40, 1e-4);
    const Vector3 angles = mine->transform()->eulerAngles();
    EXPECT_NEAR(Signed(angles.x), 0, 1e-3);
    EXPECT_NEAR(Signed(angles.y), 75, 1e-3);
    EXPECT_NEAR(Signed(angles.z), 0, 1e-3);
    EXPECT_EQ(mine->CurrentGear(), 0);
    EXPECT_EQ(mine->AccelerationY(), 0);
    EXPECT_EQ(mine->AccelerationX(), 0);
    EXPECT_EQ(gears, (std::vector<std::pair<int, int>>{{0, 0}})) << "the gear indicator is told";
    EXPECT_NEAR(Signed(weaponTurret->localEulerAngles().y), 0, 1e-3);
    EXPECT_NEAR(Signed(mine->Turret()->localEulerAngles().y), 0, 1e-3);
    EXPECT_FLOAT_EQ(mine->ForCam()->localPosition().z,
                    mine->VariablesCD()->Item(VariablesCollectionFloatEnum::LargeEllipseRadius, 0.0F));
    EXPECT_EQ(mine->Armor(), mine->MaxArmor());
}

// Damage must vanish only when all three conditions meet: the tutorial is unfinished, its object
// exists, and the lesson is one of the two that spare ships. Each of the last three cases breaks
// one of them.
TEST_F(ShipDamageRespawnTest, HitsDealNothingInTheTutorialsLessonsOfFiringAndOfTheSuperWeapon) {
    auto* tutorial = engine::GameObject::Create("BattleTutorial")->AddComponent<BattleTutorial>();
    ASSERT_EQ(BattleTutorial::Instance(), tutorial);
    struct Case {
        const char* name;
        bool inTutorial;
        bool withTutorial;
        Lesson lesson;
        bool harmless;
    };
    // The case without a tutorial object has to stay last, because it destroys the object that the
    // loop sets the lesson on.
    for (const Case& c : {Case{"firing on a target", true, true, Lesson::fireOnTarget, true},
                          Case{"the super weapon", true, true, Lesson::useSuperWeapon, true},
                          Case{"another lesson", true, true, static_cast<Lesson>(12), false},
                          Case{"past the tutorial", false, true, Lesson::fireOnTarget, false},
                          Case{"no tutorial on the scene", true, false, Lesson::fireOnTarget, false}}) {
        SCOPED_TRACE(c.name);
        // The profile stores whether the tutorial is accomplished, the opposite of being in it,
        // hence the negation.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = !c.inTutorial;
        tutorial->SetCurrentBattleLesson(c.lesson);
        if (!c.withTutorial) {
            engine::Object::Destroy(tutorial->gameObject());
            // The instance is expected to be gone only after a tick has followed the destroy call.
            t.Tick();
            ASSERT_EQ(BattleTutorial::Instance(), nullptr);
        }
        const int damage = mine->CalcDamage(100, false);
        if (c.harmless)
            EXPECT_EQ(damage, 0);
        else
            EXPECT_GT(damage, 0);
    }
}

TEST_F(ShipDamageRespawnTest, WithoutTheOptionsRatiosAShipTakesItsOwn) {
    // The options are globals shared with other tests, so they are saved here and put back at the
    // end. The checks between are EXPECTs, which do not return early and so cannot skip the
    // restoring.
    const float speedRatio = GameDataOptions::speedRatio;
    const float odometerRatio = GameDataOptions::odometerRatio;
    GameDataOptions::speedRatio = 0;
    GameDataOptions::odometerRatio = 0;
    mine->SetMaxSpeedPure(30);
    // With the option at zero the ship's own ratio of 2 applies, and a pure top speed of 30 gives
    // 30 / 2 = 15.
    EXPECT_FLOAT_EQ(mine->SpeedRatio(), 2);
    EXPECT_FLOAT_EQ(mine->MaxSpeed(), 15);
    EXPECT_FLOAT_EQ(mine->OdometerRatio(), 1.5F);
    GameDataOptions::speedRatio = speedRatio;
    GameDataOptions::odometerRatio = odometerRatio;
}

}  // namespace

namespace {

TEST_F(ShipDamageRespawnTest, TheLocalShipsRespawnEmptiesItsItemsAndItsItemPanel) {
    int emptied = 0;
    core::HookSwap panel(VehicleLinks::removeAllItemsCells, [&emptied] { ++emptied; });
    mine->items = {{"Mine", 2}, {"Repair", 1}};
    other->items = {{"Mine", 1}};

    // The other ship goes first, while the counter is still 0, so a panel wrongly emptied by its
    // respawn cannot be mistaken for the local ship's.
    other->Respawn(Vector3(60, 0, 40), engine::Quaternion::identity(), true);
    EXPECT_EQ(other->items.size(), 1U) << "another player's copy keeps what it carries";
    EXPECT_EQ(emptied, 0);

    mine->Respawn(Vector3(30, 0, -40), engine::Quaternion::identity(), true);
    EXPECT_TRUE(mine->items.empty());
    EXPECT_EQ(emptied, 1);
}

// Searches everything recorded since the last Clear, so a test clears the record before each sound
// it wants to tell apart from earlier ones.
bool Sounded(const char* clip) {
    return std::ranges::any_of(engine::AudioRecord::Events(),
                               [clip](const engine::AudioEvent& event) { return event.clip == clip; });
}

// Every ship of the battle, the other player's copy too, loops its collection's engine and bow wave on
// copies of their audio template under its "Audio" node; the engine falls silent while the ship is out.
TEST_F(ShipDamageRespawnTest, EveryShipLoopsItsEngineAndItsWavesAndTheEngineStopsWhileItIsOut) {
    struct Case {
        SoundsCollectionEnum kind;
        const char* clip;
    };
    for (ShipController* ship : {mine, other}) {
        for (const Case c : {Case{SoundsCollectionEnum::Engine, "ShipEngine"},
                             Case{SoundsCollectionEnum::WaterWaves, "ShipWaves"}}) {
            const auto found = ship->audioSources.find(c.kind);
            ASSERT_NE(found, ship->audioSources.end()) << c.clip;
            const engine::AudioSource* source = found->second.source.get();
            ASSERT_NE(source, nullptr) << c.clip;
            ASSERT_NE(source->clip(), nullptr) << c.clip;
            EXPECT_EQ(source->clip()->name(), c.clip);
            EXPECT_TRUE(source->isPlaying() && source->loop()) << c.clip;
            EXPECT_EQ(source->transform()->parent()->gameObject()->name(), "Audio");
            EXPECT_EQ(source->transform()->parent()->parent(), ship->transform());
        }
    }
    // A reference into the ship's own map, read on both sides of the availability change, so the
    // same engine entry must fall silent and then play again. The waves are expected to keep
    // sounding meanwhile.
    const VehicleAudioSource& engineSound = mine->audioSources.at(SoundsCollectionEnum::Engine);
    mine->SetIsAvailable(false);
    EXPECT_FALSE(engineSound.IsPlaying());
    EXPECT_TRUE(mine->audioSources.at(SoundsCollectionEnum::WaterWaves).IsPlaying());
    mine->SetIsAvailable(true);
    EXPECT_TRUE(engineSound.IsPlaying());
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(ShipDamageRespawnTest, AShipSoundsItsSalvosAndItsExplosionFromItsCollectionWithinHearing) {
    audio::testing::MakeDispatcher(audio::testing::TitleSounds());
    engine::GameObject* ear = engine::GameObject::Create("Ear");
    // Camera and listener both follow the one ear object, so moving it changes the hearing
    // distance whichever of the two is consulted.
    core::HookSwap camera(VehicleLinks::battleCamera, [ear] { return ear->transform(); });
    core::HookSwap listener(AudioDispatcher::listener, [ear] { return ear->transform(); });
    struct Case {
        float earDistance;
        bool heard;
    };
    for (Case c : {Case{50, true}, Case{5000, false}}) {
        ear->transform()->SetPosition(other->transform()->position() + Vector3(0, 0, c.earDistance));
        engine::AudioRecord::Clear();
        other->DoPrimaryOneTimeFireAsync(true, -1, 0);
        EXPECT_EQ(Sounded("ShipShot"), c.heard) << c.earDistance;
    }
    // The last case left the ear 5000 away, where a shot goes unheard, so it is brought back to 50
    // before the explosion.
    ear->transform()->SetPosition(other->transform()->position() + Vector3(0, 0, 50));
    engine::AudioRecord::Clear();
    other->Explode();
    EXPECT_TRUE(Sounded("ShipExplosion"));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(ShipDamageRespawnTest, OfTwoShipsThatMeetTheOneOfTheLowerIdSoundsItOnceInItsCoolDown) {
    // Builds the collision as seen by one ship, with the partner as the object met and a single
    // contact at the partner's position.
    auto meeting = [](ShipController& with) {
        engine::Collision collision;
        collision.gameObject = with.gameObject();
        collision.contacts.push_back({with.transform()->position(), Vector3::up()});
        return collision;
    };
    audio::testing::MakeDispatcher(audio::testing::TitleSounds());
    engine::GameObject* ear = engine::GameObject::Create("Ear");
    core::HookSwap listener(AudioDispatcher::listener, [ear] { return ear->transform(); });
    engine::AudioRecord::Clear();
    // Both ships are told of the same meeting, as each side of a contact would be, and only player
    // 1 may answer.
    other->PlayCollisionSound(meeting(*mine));
    EXPECT_FALSE(Sounded("ShipCollision")) << "the same sound class: the ship of the higher id is silent";
    mine->PlayCollisionSound(meeting(*other));
    EXPECT_TRUE(Sounded("ShipCollision"));

    engine::AudioRecord::Clear();
    // One second after the sound the ship must still be silent; a further 1.1 makes 2.1, by when
    // it must sound again. The silent attempt between them must not start the wait anew.
    t.TickSeconds(1);
    mine->PlayCollisionSound(meeting(*other));
    EXPECT_FALSE(Sounded("ShipCollision")) << "within the cool-down";
    t.TickSeconds(1.1);
    mine->PlayCollisionSound(meeting(*other));
    EXPECT_TRUE(Sounded("ShipCollision"));
    // A collision with no object or contacts filled in must pass without logging an error.
    mine->PlayCollisionSound(engine::Collision{});
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
