/*
 * Runs the flying bot controllers on two simulated clients that share a room, and checks what the
 * master and the other copy each do. A fixture template makes the same bot on both clients, has
 * the master bring it into play, and offers helpers that stop a brain, place the bot and pass the
 * master role on. Most tests first stop the brain, so that what they then see comes from the
 * controller and not from steering. Aircraft, spaceship and helicopter bots share the fixture, and
 * the helicopter adds the server catalogue to it.
 */
#include "game/battle/bots/AircraftBotController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/Map.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/DummyFlightBotAIs.h"
#include "game/battle/bots/HelicopterBotController.h"
#include "game/battle/bots/SpaceshipBotController.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tasks/CoroutineController.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr int BOT_VIEW = 5;
// The bot's player id, 905, by which each client looks it up. It keeps clear of 1 and 2, the ids
// of Ann and Bob.
constexpr int BOT_ID = BOT_VIEW + 900;
// Half the side of the playable box. The tests put the bot 50 to either side of its edge, at 850
// and 950.
constexpr float PLAYABLE_HALF = 900;

// The bot as the room's bot spawn makes it on the current client, its record on its view: a flying body with
// its hull, no gravity, a minimum speed of 0 and a brisk acceleration.
template <class Bot>
void InstantiateFlyingBot(Vector3 at, int vehicleId) {
    auto* object = GameObject::Create("FlyingBot");
    // The object stays inactive until its components, speeds and body transform are set, so they
    // are all in place when it is activated.
    object->SetActive(false);
    auto* view = object->AddComponent<engine::rooms::NetworkView>();
    object->transform()->SetPosition(at);
    object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 2, 8));
    auto* bot = object->AddComponent<Bot>();
    bot->minSpeed = 0;
    bot->acceleration = 100;
    bot->shipTransform = GameObject::Create("Body", object->transform())->transform();
    object->SetActive(true);
    auto record = battle::testing::Record("FlyingBot", 1);
    record->playerId = BOT_ID;
    record->attack = 100;
    record->rof = 600;
    record->speed = 400;
    record->takenDamageRatio = 1;
    view->SetInstantiationData(engine::rooms::Array{
        engine::rooms::Value::Custom(TankData::TYPE_CODE, *record),
        static_cast<std::int32_t>(BotBehaviours::Target), 1e12, std::int32_t{0}, std::int32_t{vehicleId}});
    view->SetViewID(BOT_VIEW);
    // The call is handed nothing but the view, so the instantiation data and the view id must
    // already be on it.
    engine::rooms::MessageInfo info;
    info.View = view;
    EXPECT_TRUE(bot->OnPhotonInstantiate(info));
}

// The map's warning and playable boxes, 800 and 900 from the centre at the origin.
void AddMapBoxes() {
    struct Box {
        const char* tag;
        float half;
    };
    // The size is twice the half extent: 900 gives a box 1800 wide that reaches from -900 to 900.
    // With a height of 1000 it spans -500 to 500, which takes in the bot's flying height of 150.
    for (const Box& box : {Box{Map::OUT_OF_MAP_WARNING_TAG, 800}, Box{Map::OUT_OF_MAP_TAG, PLAYABLE_HALF},
                           Box{Map::OUT_OF_MAP_RESPAWN_TAG, 1000}}) {
        GameObject* object = GameObject::Create(box.tag);
        object->SetTag(box.tag);
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetSize(Vector3(box.half * 2, 1000, box.half * 2));
    }
    // The map component is added last, when the three tagged boxes already exist.
    GameObject::Create("Map")->AddComponent<Map>();
}

// Ann (client 0) is the room's master and Bob (client 1) has joined; each client makes the flying bot from
// the room's announcement over a map with its boxes, and the master brings it into play at the centre, 150
// up, heading north.
template <class Bot>
class FlyingBotAcrossClients : public battle::testing::TwoClientsWithShips {
protected:
    const Vector3 at{0, 150, 0};
    // A derived fixture sets this before it calls SetUp here, which passes it on to both copies of
    // the bot.
    int vehicleId = 1;

    void SetUp() override {
        scene = [] { AddMapBoxes(); };
        // A fatal assertion leaves only the function it stands in, so calls to helpers that assert
        // are wrapped to stop the caller too.
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(SpawnOwn(0, "Ann", Vector3(150, 0, 620)));
        ASSERT_TRUE(Join(1));
        ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, 400)));
        ASSERT_TRUE(AllInPlay(2));
        for (std::size_t i = 0; i < 2; ++i)
            clients.As(i, [&] {
                // Each client gets its own settings, with default values, before its bot is made,
                // because the brains read their tunables from the instance.
                GameObject::Create("BotSettings")->AddComponent<BotSettings>();
                InstantiateFlyingBot<Bot>(at, vehicleId);
            });
        ASSERT_TRUE(TickSeconds(battle::testing::SPAWN_SECONDS));
        // Only the master asks for the respawn. Waiting until both copies are available shows that
        // it has reached Bob's client as well.
        clients.As(0, [&] { Flyer(0)->MakeRespawn(at, Quaternion::identity(), true); });
        ASSERT_TRUE(clients.TickUntil([&] { return Flyer(0)->IsAvailable() && Flyer(1)->IsAvailable(); }, 60))
            << log.Text();
        ASSERT_NE(Brain(0), nullptr) << log.Text();
        ASSERT_NE(Brain(1), nullptr) << log.Text();
    }
    // Null when the vehicle is missing or of another type. The helpers below use the result
    // unchecked, so they need the bot to exist on that client.
    Bot* Flyer(std::size_t i) { return dynamic_cast<Bot*>(Vehicle(i, BOT_ID)); }
    BotAI* Brain(std::size_t i) { return Flyer(i)->BotAI(); }
    // Null when the brain is not an AircraftBotAI, which is why HoldStill tests it before it
    // touches the throttle.
    AircraftBotAI* Plane(std::size_t i) { return dynamic_cast<AircraftBotAI*>(Brain(i)); }
    bool Started(std::size_t i) {
        // The aiming routine stands for the whole brain. A brain that was never started has no
        // controller here, and one that was stopped has a controller that is not running; both
        // count as not started.
        const CoroutineController* aiming = Brain(i)->Controller(BotAI::RoutineSlot::Aiming);
        return aiming != nullptr && aiming->state() == CoroutineState::Running;
    }
    // The brain of client i steers no more; the test holds its outputs at zero and its throttle shut.
    void HoldStill(std::size_t i) {
        clients.As(i, [&] {
            BotAI* brain = Brain(i);
            // The routines are stopped before the outputs are cleared, or they could write new
            // values over the zeros. From then on an output changes only when a test sets it.
            brain->StopBotAICoroutines();
            brain->botXAxisControl = 0;
            brain->botYAxisControl = 0;
            if (AircraftBotAI* plane = Plane(i))
                plane->botThrottleLevelInputAxis = 0;
            Flyer(i)->currentSpeed = 0;
        });
    }
    // The bot on client i at `x` east of the centre, heading east (out) or west (in), then one check.
    void FlyAt(std::size_t i, float x, bool headingOut) {
        clients.As(i, [&] {
            Flyer(i)->transform()->SetPositionAndRotation(Vector3(x, 150, 0),
                                                          Quaternion::Euler(0, headingOut ? 90 : -90, 0));
        });
        // The wait is the controller's own delay between checks plus half a second of slack, so a
        // check falls within it.
        ASSERT_TRUE(TickSeconds(clients.As(i, [&] { return Flyer(i)->checkOutOfMapDelay; }) + 0.5));
    }
    float AngleToCentre(std::size_t i) {
        return clients.As(i, [&] {
            const engine::Transform* own = Flyer(i)->transform();
            // The height is dropped from the direction to the centre, so a level bot at 150 up is
            // measured in the plane. At x = 950 that direction is west: a bot heading east gives
            // 180 degrees and one heading west gives 0.
            const Vector3 toCentre = -own->position();
            return Vector3::Angle(own->forward(), Vector3(toCentre.x, 0, toCentre.z));
        });
    }
    void HandOverToBob() {
        // The room's master is changed to player 2, and the old master's own client is told by an
        // event. The helper then waits until Bob's client sees itself as master and lets one more
        // tick pass before the caller looks at the brains.
        clients.As(0, [&] {
            ASSERT_TRUE(Room(0).SetMasterClient(2));
            Dispatcher::Send<EventId::SwitchMasterFromMe>();
        });
        ASSERT_TRUE(
            clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
        ASSERT_TRUE(clients.Tick());
    }
};

using AircraftBotAcrossClientsTest = FlyingBotAcrossClients<AircraftBotController>;
using SpaceshipBotAcrossClientsTest = FlyingBotAcrossClients<SpaceshipBotController>;

TEST_F(AircraftBotAcrossClientsTest, TheMasterFliesAFullBrainAndTheOtherCopyHoldsADummyAndFollowsItsSpeed) {
    EXPECT_EQ(dynamic_cast<DummyAircraftBotAi*>(Plane(0)), nullptr);
    EXPECT_TRUE(Started(0));
    EXPECT_NE(dynamic_cast<DummyAircraftBotAi*>(Plane(1)), nullptr);
    EXPECT_EQ(Brain(1)->Controller(BotAI::RoutineSlot::Aiming), nullptr) << "never started";
    clients.As(0, [&] {
        EXPECT_FLOAT_EQ(Flyer(0)->MissileAimingDuration(), BattleValues::MissileAimingDuration() * 3)
            << "a bot locks on three times slower than a player";
    });

    HoldStill(0);
    // With the routines stopped, the throttle stays open until the test shuts it again.
    clients.As(0, [&] { Plane(0)->botThrottleLevelInputAxis = 1; });
    const float top = clients.As(0, [&] { return Flyer(0)->MaxSpeed(); });
    ASSERT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return Flyer(1)->currentSpeed > top * 0.9F; }); }, 300))
        << "Bob's copy takes up the master's speed";
    // After 0.3 seconds the copy is still on its way down. Its direction is 1 even then, whereas
    // on the master slowing down gives -1, as the next test shows.
    clients.As(0, [&] { Plane(0)->botThrottleLevelInputAxis = 0; });
    ASSERT_TRUE(TickSeconds(0.3));
    clients.As(1, [&] {
        EXPECT_LT(Flyer(1)->currentSpeed, top * 0.9F);
        EXPECT_EQ(Flyer(1)->accelerationDirection, 1) << "slowing down, a copy still shows acceleration";
    });
    ASSERT_TRUE(TickSeconds(3));
    clients.As(1, [&] {
        // The aircraft's push along its nose keeps it a little above its minimum speed of 0.
        EXPECT_LT(Flyer(1)->currentSpeed, top * 0.05F);
        EXPECT_EQ(Flyer(1)->accelerationDirection, 0) << "matched";
    });
}

TEST_F(AircraftBotAcrossClientsTest,
       TheThrottleAsksASpeedFromTheMinimumToTheMaximumAndTheSpeedMovesTowardsIt) {
    HoldStill(0);
    clients.As(0, [&] {
        AircraftBotController* bot = Flyer(0);
        bot->minSpeed = 20;
        const float top = bot->MaxSpeed();
        struct Case {
            float throttle;
            float required;
        };
        // Throttle 0 asks for the minimum and 1 for the maximum, with a straight line between
        // them: if the top were 100, half throttle would ask for (20 + 100) / 2 = 60. A throttle
        // of 2 is held to the top. Starting at the expected speed leaves nothing to change, so the
        // direction must be 0.
        for (const Case& c : {Case{0, 20}, Case{1, top}, Case{2, top}, Case{0.5F, (20 + top) / 2}}) {
            bot->currentSpeed = c.required;
            bot->SetMyAircraftSpeed(c.throttle);
            EXPECT_FLOAT_EQ(bot->requiredSpeed, c.required) << c.throttle;
            EXPECT_EQ(bot->accelerationDirection, 0) << "at the asked speed";
        }
        // From the top with the throttle shut, one call may take off no more than a frame's share:
        // with an acceleration of 100 and a frame of up to 0.03 seconds, that is 3.
        bot->currentSpeed = top;
        bot->SetMyAircraftSpeed(0);
        EXPECT_EQ(bot->accelerationDirection, -1);
        EXPECT_LT(bot->currentSpeed, top);
        EXPECT_GE(bot->currentSpeed, top - bot->acceleration * 0.03F) << "by at most one frame's change";
        EXPECT_FLOAT_EQ(bot->ThrottleLevelInputAxis(), 0) << "the brain's throttle";
        EXPECT_FLOAT_EQ(bot->StabilizationInputThreshold(), 0.2F);
    });
}

TEST_F(AircraftBotAcrossClientsTest, OnlyABotOutsideThePlayableBoxFlyingAwayFromTheCentreIsTurnedBack) {
    HoldStill(0);
    // The tutorial has to be both unfinished and at its fire lesson here. The bot is then put
    // where it would otherwise be turned, 50 outside and heading out, and its angle must stay at
    // 180.
    clients.As(0, [&] {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        GameObject::Create("Tutorial")
            ->AddComponent<BattleTutorial>()
            ->SetCurrentBattleLesson(BattleTutorial::BattleLessons::fire);
    });
    ASSERT_NO_FATAL_FAILURE(FlyAt(0, PLAYABLE_HALF + 50, true));
    EXPECT_NEAR(AngleToCentre(0), 180, 1) << "the tutorial's fire lesson holds it";
    // Without this the lesson would go on holding the bot, and the turning case below could not
    // pass.
    clients.As(0, [&] { battle::testing::PastTheTutorial(); });

    struct Case {
        float x;
        bool headingOut;
        bool turned;
    };
    // Each of the first two cases lacks one condition: at 850 the bot heads out but is still
    // inside, and at 950 it is outside but already on its way back. Only the last has both.
    for (const Case& c : {Case{PLAYABLE_HALF - 50, true, false}, Case{PLAYABLE_HALF + 50, false, false},
                          Case{PLAYABLE_HALF + 50, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << (c.headingOut ? " heading out" : " heading in"));
        ASSERT_NO_FATAL_FAILURE(FlyAt(0, c.x, c.headingOut));
        const float expected = c.headingOut ? 180.0F : 0.0F;
        // The turn takes time, so a turned bot need only have come 20 degrees round, from 180 to
        // under 160. The others must keep their heading to within a degree.
        if (c.turned)
            EXPECT_LT(AngleToCentre(0), expected - 20) << "turning towards the centre";
        else
            EXPECT_NEAR(AngleToCentre(0), expected, 1);
    }
}

TEST_F(AircraftBotAcrossClientsTest, ANewMasterMakesAFullBrainAndTurnsTheBotBackItselfWhileTheOldOneStops) {
    ASSERT_NO_FATAL_FAILURE(HandOverToBob());
    EXPECT_EQ(dynamic_cast<DummyAircraftBotAi*>(Plane(1)), nullptr) << "the dummy is replaced";
    EXPECT_TRUE(Started(1));
    EXPECT_FALSE(Started(0)) << "Ann no longer runs the bot";
    // The new brain is stopped as well, so the turn that follows comes from the controller's check
    // on Bob's client and not from the brain's steering.
    HoldStill(1);
    ASSERT_NO_FATAL_FAILURE(FlyAt(1, PLAYABLE_HALF + 50, true));
    EXPECT_LT(AngleToCentre(1), 160) << "Bob's own check";
}

TEST_F(AircraftBotAcrossClientsTest, ALethalHitOnTheBotIsToldAsItsKillCreditingItsAttacker) {
    HoldStill(0);
    std::vector<std::pair<int, int>> kills;
    clients.As(0, [&] {
        // The handler keeps the victim and the credited attacker of each kill, in that order, so a
        // repeated kill would show as a second entry.
        Dispatcher::Subscribe<EventId::TankKilled>(Dispatcher::Handler<EventId::TankKilled>(
            [&](EventInfo_III& info) { kills.emplace_back(info.int1, info.int2); }));
        const auto hit = [](int victim, int damage) {
            EventInfo_U info(engine::rooms::Array{std::int32_t{victim}, std::int32_t{damage}, std::int32_t{1},
                                                  std::int32_t{0}, std::int32_t{1},
                                                  BattleValues::FromVector3(Vector3())});
            Dispatcher::Send<EventId::TankTakesDamage>(info);
        };
        // The first hit would be lethal but names Bob's vehicle, and the second names the bot but
        // is too small. Both must leave the list empty before the lethal hit on the bot is sent.
        hit(2, 100000);
        hit(BOT_ID, 10);
        EXPECT_TRUE(kills.empty()) << "another vehicle's damage, and a hit the bot survives";
        hit(BOT_ID, 100000);
    });
    EXPECT_EQ(kills, (std::vector<std::pair<int, int>>{{BOT_ID, 1}}));
}

TEST_F(SpaceshipBotAcrossClientsTest, TheMasterFliesAFullBrainAndSendsTheShipOutsideTheBoxToTheCentre) {
    EXPECT_EQ(dynamic_cast<DummySpaceshipBotAI*>(Plane(0)), nullptr);
    EXPECT_NE(dynamic_cast<SpaceshipBotAI*>(Brain(0)), nullptr);
    EXPECT_TRUE(Started(0));
    EXPECT_NE(dynamic_cast<DummySpaceshipBotAI*>(Plane(1)), nullptr);

    // The brain's routines no longer choose a goal, so a change of positionToMove comes from the
    // check outside the box.
    HoldStill(0);
    const Vector3 elsewhere(300, 150, 300);
    for (const bool headingOut : {false, true}) {
        // The goal is set anew on each pass, so the result of one heading cannot pass for that of
        // the other.
        clients.As(0, [&] { Brain(0)->positionToMove = elsewhere; });
        ASSERT_NO_FATAL_FAILURE(FlyAt(0, PLAYABLE_HALF + 50, headingOut));
        EXPECT_EQ(clients.As(0, [&] { return Brain(0)->positionToMove; }),
                  headingOut ? clients.As(0, [] { return Map::MapCenterPos(); }) : elsewhere)
            << headingOut;
    }
    ASSERT_NO_FATAL_FAILURE(FlyAt(0, PLAYABLE_HALF + 50, true));
    EXPECT_NEAR(AngleToCentre(0), 180, 1) << "a ship is not turned, it is sent";

    // The speed is 0 and the throttle is opened, so it would rise if the controller were still
    // updating. An unchanged speed therefore shows that an unavailable bot does nothing.
    clients.As(0, [&] {
        Plane(0)->botThrottleLevelInputAxis = 1;
        Flyer(0)->SetIsAvailable(false);
    });
    const float before = clients.As(0, [&] { return Flyer(0)->currentSpeed; });
    ASSERT_TRUE(TickSeconds(0.5));
    EXPECT_EQ(clients.As(0, [&] { return Flyer(0)->currentSpeed; }), before) << "out of play, nothing runs";
}

// The server's options: the catalogue a bot's record is reset from.
void LoadOptions() {
    std::string text;
    ASSERT_TRUE(engine::Content::ReadFile("server/options.json", text));
    // The file's content is put under an "options" key, because the loader reads it from a group
    // of that name.
    auto reply = std::make_shared<core::JsonNode>(core::JsonNode::object());
    std::string error;
    ASSERT_TRUE(core::ParseJson(text, (*reply)["options"], error)) << error;
    JsonPrefs prefs{std::shared_ptr<const core::JsonNode>(reply)};
    prefs.BeginGroup("options");
    // Empty functions take the place of these two hooks before the options are loaded, so the load
    // has no effect through them.
    core::HookSwap rules(GameDataOptions::setMatchmakerRules, [](const core::JsonNode*) {});
    core::HookSwap pages(GameDataOptions::disableDynamicPage, [](std::string_view) {});
    ASSERT_TRUE(GameData::LoadServerOptions(prefs));
}

// The bot helicopter of catalogue vehicle 6 in a deathmatch; the master's brain is held still by the test.
class HelicopterBotAcrossClientsUnderRotorQuarrel : public FlyingBotAcrossClients<HelicopterBotController> {
protected:
    void SetUp() override {
        // The vehicle id and the catalogue hook are set before the base SetUp, which makes the
        // bots from them. The brain exists only after that call, so it is stopped last.
        vehicleId = 6;
        catalogue = [] {
            LoadOptions();
            GameData::SetMode(GameData::GameMode::Deathmatch);
        };
        ASSERT_NO_FATAL_FAILURE(FlyingBotAcrossClients::SetUp());
        HoldStill(0);
    }
    HelicopterBotAI* Rotor(std::size_t i) { return dynamic_cast<HelicopterBotAI*>(Brain(i)); }
};

TEST_F(HelicopterBotAcrossClientsUnderRotorQuarrel, ATargetBotHoldsItsGunOnAHumanUntilItHasThemAimed) {
    EXPECT_NE(Rotor(0), nullptr);
    EXPECT_NE(Rotor(1), nullptr);
    // This differs from the aircraft and the spaceship, whose other copy holds a dummy. Here only
    // the missing routine controllers tell the idle brain from the master's.
    EXPECT_EQ(dynamic_cast<DummyHelicopterBotAI*>(Rotor(1)), nullptr) << "a full brain on every client";
    EXPECT_EQ(Rotor(1)->Controller(BotAI::RoutineSlot::Aiming), nullptr) << "never started there";
    clients.As(0, [&] {
        HelicopterBotController* bot = Flyer(0);
        HelicopterBotAI* brain = Rotor(0);
        VehicleController* ann = Vehicle(0, 1);
        brain->botFireButtonPressed = true;
        brain->SetTarget(ann);
        // The target goes through the aiming controller where the bot has one and straight to the
        // bot otherwise. The brain's own target is set apart from it, and the check below makes
        // sure that the bot really has Ann before any firing is judged.
        if (AimingController* aiming = bot->GetAimingController())
            aiming->SetTarget(ann);
        else
            bot->SetTarget(ann);
        ASSERT_EQ(bot->Target(), ann);
        struct Case {
            BotBehaviour* personality;
            bool prefersHumans;
            bool primary;
            bool secondary;
        };
        // With the fire button held and a human as target, only the Target personality without a
        // preference for humans holds its fire. The preference lifts that, and a Fighter fires
        // without it.
        for (const Case& c : {Case{brain->TargetBehaviour(), false, false, false},
                              Case{brain->TargetBehaviour(), true, true, true},
                              Case{brain->FighterBehaviour(), false, true, true}}) {
            brain->SetBotBehaviour(c.personality);
            c.personality->HumanTargetPreference = c.prefersHumans;
            EXPECT_EQ(bot->IsRequirePrimaryFire(), c.primary) << c.prefersHumans;
            EXPECT_EQ(bot->IsRequireSecondaryFire(), c.secondary) << c.prefersHumans;
        }
        // The last case leaves a Fighter that would fire, so the released button alone must stop
        // both weapons.
        brain->botFireButtonPressed = false;
        EXPECT_FALSE(bot->IsRequirePrimaryFire());
        EXPECT_FALSE(bot->IsRequireSecondaryFire());
    });
}

TEST_F(HelicopterBotAcrossClientsUnderRotorQuarrel,
       AMasterSwitchDuringTheCrashEndsItWithTheLastAttackersKill) {
    std::vector<std::pair<int, int>> kills;
    // The kills are gathered on Bob's client, the one that takes over. If both the old and the new
    // master told the kill, the list would hold two entries.
    clients.As(1, [&] {
        Dispatcher::Subscribe<EventId::TankKilled>(Dispatcher::Handler<EventId::TankKilled>(
            [&](EventInfo_III& info) { kills.emplace_back(info.int1, info.int2); }));
    });
    clients.As(0, [&] {
        HelicopterBotController* bot = Flyer(0);
        HelicopterBotAI* brain = Rotor(0);
        // The outputs start away from zero, so that the crash can be seen to silence three of them
        // and leave the fourth.
        brain->botXAxisControl = 0.5F;
        brain->botYAxisControl = 0.5F;
        brain->botXAxisAltControl = 0.5F;
        brain->botYAxisAltControl = 0.5F;
        // The bot is given a consumable, so that the missing cooldown further down is due to the
        // fall and not to an empty stock. The last attacker is Bob, player 2, who must get the
        // kill.
        bot->consumables.consumablesDic = {{41, 1}};
        bot->lastAttackerId = 2;
        bot->SetIsCrashing(true);
    });
    ASSERT_TRUE(clients.Tick());
    clients.As(0, [&] {
        HelicopterBotAI* brain = Rotor(0);
        EXPECT_TRUE(Flyer(0)->IsCrashing());
        EXPECT_EQ(brain->XAxisControl(), 0);
        EXPECT_EQ(brain->YAxisControl(), 0);
        EXPECT_EQ(brain->YAxisAltControl(), 0);
        EXPECT_EQ(brain->XAxisAltControl(), 0.5F) << "the strafe is kept";
        Flyer(0)->consumables.TryToUseConsumable();
        EXPECT_FALSE(Flyer(0)->consumables.consumablesCooling) << "no attempt while it falls";
    });
    // The master role passes on while the bot is still falling. The short wait after it gives the
    // kill time to arrive.
    ASSERT_NO_FATAL_FAILURE(HandOverToBob());
    ASSERT_TRUE(TickSeconds(0.2));
    EXPECT_EQ(kills, (std::vector<std::pair<int, int>>{{BOT_ID, 2}})) << "one kill, from the old master";
    EXPECT_FALSE(clients.As(0, [&] { return Flyer(0)->isCrashing; }));
}

// A master gone mid-crash leaves the fall unfinished: the new master ends it with the bot's kill.
TEST_F(HelicopterBotAcrossClientsUnderRotorQuarrel,
       AMasterGoneDuringTheCrashLeavesTheNewMasterToEndItWithAKill) {
    std::vector<int> killed;
    clients.As(1, [&] {
        Dispatcher::Subscribe<EventId::TankKilled>(Dispatcher::Handler<EventId::TankKilled>(
            [&](EventInfo_III& info) { killed.push_back(info.int1); }));
    });
    // No attacker is set in this test, so only the victim's id is recorded and compared.
    clients.As(0, [&] {
        Flyer(0)->SetArmor(0);
        Flyer(0)->SetArmor();
        Flyer(0)->SetIsCrashing(true);
    });
    // Bob's copy must already be falling when Ann leaves, or there would be no unfinished crash
    // for him to take over.
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Flyer(1)->IsCrashing(); }); }, 30))
        << "Bob's copy falls at no hit points";
    // Ann leaves the room without the event that HandOverToBob sends, so her client is not told to
    // end the crash first.
    clients.As(0, [&] { Room(0).LeaveRoom(); });
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
    ASSERT_TRUE(TickSeconds(0.2));
    EXPECT_EQ(killed, (std::vector<int>{BOT_ID}));
    clients.As(1, [&] {
        EXPECT_FALSE(Flyer(1)->IsCrashing()) << "the crash is over";
        EXPECT_TRUE(Started(1));
    });
}

TEST_F(HelicopterBotAcrossClientsUnderRotorQuarrel,
       ABotTakenOverStartsFromItsCatalogueValuesWithoutItsEffects) {
    using Type = VehicleEffect::ParameterType;
    using Mod = VehicleEffect::ModifierType;
    const auto info = clients.As(1, [&] { return GameData::vehicleInfos->at(6); });
    float speed = 0;
    float damage = 0;
    // The expected speed and damage are picked from the catalogue entry's base parameters; a
    // parameter that is not listed would leave its value at 0.
    for (const auto& [parameter, value] : info.baseParams) {
        speed = parameter == VehicleInfo::VehicleParameter::Speed ? value : speed;
        damage = parameter == VehicleInfo::VehicleParameter::Damage ? value : damage;
    }
    // The attack is read before the effect is applied, so the sum effect can be checked as exactly
    // 50 more.
    const int attack = clients.As(0, [&] { return Flyer(0)->Attack(); });
    clients.As(0, [&] {
        Flyer(0)->ApplyEffect(VehicleEffect(7, Type::Attack, Mod::Sum, 50, 30, 0,
                                            BonusItem::BonusType::Attack, IECellIcons::IEIcon::None, 0));
    });
    // The effect must have reached Bob's copy before the handover, or finding no effects
    // afterwards would prove nothing.
    ASSERT_TRUE(
        clients.TickUntil([&] { return clients.As(1, [&] { return Flyer(1)->Effects().size() == 1; }); }, 30))
        << log.Text();
    EXPECT_EQ(clients.As(0, [&] { return Flyer(0)->Attack(); }), attack + 50)
        << "a pick-up's effect acts as a consumable's";
    // Bob's record is spoilt on purpose: the damage ratio goes from 1 to 0.5 and the speed to 1.
    // Only a reset during the takeover can bring back the values checked at the end.
    clients.As(1, [&] {
        Flyer(1)->data->takenDamageRatio = 0.5F;
        Flyer(1)->data->speed = 1;
    });
    ASSERT_NO_FATAL_FAILURE(HandOverToBob());
    EXPECT_TRUE(Started(1));
    clients.As(1, [&] {
        HelicopterBotController* copy = Flyer(1);
        EXPECT_TRUE(copy->Effects().empty());
        EXPECT_FLOAT_EQ(copy->data->takenDamageRatio, 1);
        EXPECT_FLOAT_EQ(copy->data->speed, speed);
        // The catalogue holds the damage as a float and the record as a whole number, so the
        // fraction is cut off: 12.7 would become 12.
        EXPECT_EQ(copy->data->attack, static_cast<int>(damage));
    });
}

// The bot templates of the flying titles name their controllers.
TEST(FlyingBotControllersTest, TemplatesNameEachControllerByItsOwnName) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    // Each controller is looked up by name and then by type, and both must lead to the same name.
    // Templates refer to a controller by this text, so renaming a registration would break them.
    for (const Case& c : {Case{"AircraftBotController", typeid(AircraftBotController)},
                          Case{"SpaceshipBotController", typeid(SpaceshipBotController)},
                          Case{"HelicopterBotController", typeid(HelicopterBotController)}}) {
        EXPECT_NE(engine::ComponentRegistry::Find(c.name), nullptr) << c.name;
        const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Find(c.type);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->name, c.name);
    }
}

}  // namespace
