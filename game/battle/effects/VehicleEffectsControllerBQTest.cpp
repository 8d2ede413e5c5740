/*
 * Drives the controller through real vehicles, cover triggers and bus events, then checks who is
 * hidden, marked or coloured. The fixture replaces the two indicator hooks with recorders and
 * gives all the animals one shared tuning collection. Animal builds a vehicle that is available
 * and has joined; Cover, Fire and Used then act on it as the zone and the room would, and time
 * moves only when a test ticks the engine. The dust test at the end needs no fixture, since it
 * calls a static function.
 */
#include "game/battle/effects/VehicleEffectsControllerBQ.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/props/TriggerByTag.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using engine::Vector3;

constexpr float REVEAL = 2;
constexpr float DETECTION = 6;

// The local player's animal (player 1, team 0) and animals of other players standing where a test puts
// them, each with its cover trigger, identification circle and effects; the reveal lasts two seconds and an
// enemy in cover is seen within six metres. The indicator hooks record what they are asked.
class VehicleEffectsControllerBQUnderBeastQuarrels : public ::testing::Test {
protected:
    // The tuning is filled before the first animal is made, because the controller reads the
    // reveal time when the sides become known. Team mode is in place before a test adds other
    // animals, which take their side on joining.
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        tuning.floatsArray.push_back({VariablesCollectionFloatEnum::TemporarilyTimeVisibility, REVEAL});
        tuning.floatsArray.push_back({VariablesCollectionFloatEnum::RadiusDetectInvisibleEnemy, DETECTION});
        // Kept so that TearDown can put the hooks back; the replacements capture this fixture and
        // must not outlive it.
        savedMark = VehicleLinks::showIndicatorInvisibleMark.Get();
        savedBody = VehicleLinks::setIndicatorBodyShown.Get();
        VehicleLinks::showIndicatorInvisibleMark = [this](int playerId, bool shown) {
            marks.emplace_back(playerId, shown);
            // True tells SetIsVisible that the mark is enough for an own-side vehicle; a test sets
            // ownIndicators to false to get the fallback.
            return ownIndicators;
        };
        VehicleLinks::setIndicatorBodyShown = [this](int playerId, bool shown) {
            bodies.emplace_back(playerId, shown);
        };
        mine = Animal("Mine", 1, 0, Vector3::zero(), "Player");
        battle::testing::MakeMainVehicle(mine->vehicle);
        battle::testing::PastTheTutorial();
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
    }
    void TearDown() override {
        VehicleLinks::showIndicatorInvisibleMark = savedMark;
        VehicleLinks::setIndicatorBodyShown = savedBody;
        GameData::SetMode(GameData::DefaultGameMode());
        Dispatcher::ResetForTests();
    }

    // Plain pointers into the scene, without ownership. The list holds each record through
    // unique_ptr, so the pointers returned by Animal stay valid when the list grows.
    struct Placed {
        TankControllerBQ* vehicle = nullptr;
        VehicleEffectsControllerBQ* effects = nullptr;
        TriggerByTag* cover = nullptr;
        engine::GameObject* circle = nullptr;
    };
    // An available animal that has joined the battle.
    Placed* Animal(const char* name, int playerId, int teamId, Vector3 at, const char* layer) {
        auto* object = engine::GameObject::Create(name);
        // Kept inactive while it is put together, so that the controller's Awake runs with its
        // vehicle, data, trigger and circle already set.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(at);
        // Gives the overlap search something to hit; its size counts towards the detection
        // distance.
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 1, 3));
        object->AddComponent<VehicleParameters>()->variablesCD = &tuning;
        auto& made = placed.emplace_back(std::make_unique<Placed>());
        made->vehicle = object->AddComponent<TankControllerBQ>();
        made->vehicle->data = std::make_shared<TankData>();
        made->vehicle->data->playerId = playerId;
        made->vehicle->data->teamId = teamId;
        made->cover = engine::GameObject::Create("Cover", object->transform())->AddComponent<TriggerByTag>();
        made->circle = engine::GameObject::Create("Circle", object->transform());
        made->circle->AddComponent<engine::ParticleSystem>();
        made->effects = object->AddComponent<VehicleEffectsControllerBQ>();
        made->effects->triggerVisibility = made->cover;
        made->effects->identifiCircle = made->circle;
        object->SetActive(true);
        // Comes before the join event, because InitTeamColors finishes only for an available
        // vehicle.
        made->vehicle->SetIsAvailable(true);
        // Team 0 looks for the Enemy layer and other teams for the Player layer, so the layer
        // given to an animal has to fit its team.
        made->vehicle->SetEnemyLayerMask(engine::LayerMask::GetMask({teamId == 0 ? "Enemy" : "Player"}));
        EventInfo_I joined(playerId);
        Dispatcher::Send<EventId::TankJoinedBattle>(joined);
        return made.get();
    }
    // Both conditions are needed: a friend in cover carries the invisibility flag as well but is
    // still drawn.
    static bool Hidden(const Placed& animal) {
        return animal.vehicle->InvisibilityEffect() && !animal.vehicle->IsVisible();
    }
    // Calls the trigger's delegate directly, with no physics contact. The null collider is fine
    // because the handler does not use it.
    static void Cover(const Placed& animal, bool isEnter) { animal.cover->action(nullptr, isEnter); }
    // The shot of a player's vehicle as the room brings it from an actor, by default its owner.
    static void Fire(int playerId, std::optional<int> actor = std::nullopt) {
        battle::testing::FromActor(actor.value_or(playerId), EventId::StartBurstFireCustom,
                                   std::make_shared<EventInfo_U>(engine::rooms::Array{
                                       engine::rooms::Value(playerId), engine::rooms::Value(0.0F)}));
    }
    static void Used(int playerId, int consumableId, std::optional<int> actor = std::nullopt) {
        battle::testing::FromActor(actor.value_or(playerId), EventId::ConsumableUsed,
                                   std::make_shared<EventInfo_II>(playerId, consumableId));
    }
    engine::Color CircleColour(const Placed& animal) const {
        return animal.circle->GetComponent<engine::ParticleSystem>()->startColor();
    }

    // Declared before the bus, which is built as a game object and so needs a running engine;
    // members are initialised in this order.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    VariablesCollectionData tuning{"Animal"};
    std::vector<std::unique_ptr<Placed>> placed;
    Placed* mine = nullptr;
    core::Hook<bool(int, bool)>::Function savedMark;
    core::Hook<void(int, bool)>::Function savedBody;
    std::vector<std::pair<int, bool>> marks;
    std::vector<std::pair<int, bool>> bodies;
    bool ownIndicators = true;
};

TEST_F(VehicleEffectsControllerBQUnderBeastQuarrels, TheCircleTakesTheTeamsColourOnceTheSidesAreKnown) {
    Placed* enemy = Animal("Enemy", 2, 1, Vector3(10, 0, 0), "Enemy");
    Placed* teammate = Animal("Friend", 3, 0, Vector3(-10, 0, 0), "Friend");
    // The local vehicle is already registered by SetUp, so the join event alone settles the
    // colour, with no tick needed.
    EXPECT_EQ(CircleColour(*enemy), VehicleEffectsControllerBQ::ENEMY_CIRCLE);
    EXPECT_EQ(CircleColour(*teammate), VehicleEffectsControllerBQ::FRIEND_CIRCLE);
    EXPECT_TRUE(enemy->circle->activeSelf());
    EXPECT_TRUE(teammate->cover->isOtherReaction) << "the own side passes its contacts on to the zone";
    EXPECT_FALSE(enemy->cover->isOtherReaction);
    EXPECT_TRUE(enemy->effects->IsInitTeamColors());
}

// In cover an enemy is hidden; its shot shows it for the reveal time, a hit likewise, and leaving the cover
// for good. Another player's shot reveals nobody else.
TEST_F(VehicleEffectsControllerBQUnderBeastQuarrels, AnEnemyInCoverShowsForTheRevealTimeWhenItFiresOrIsHit) {
    Placed* enemy = Animal("Enemy", 2, 1, Vector3(30, 0, 0), "Enemy");
    Cover(*enemy, true);
    ASSERT_TRUE(Hidden(*enemy));
    EXPECT_FALSE(enemy->circle->activeSelf());
    EXPECT_EQ(bodies.back(), std::make_pair(2, false)) << "its indicator hides with it";
    EXPECT_TRUE(marks.empty()) << "an enemy's indicator is no mark of the own side";
    // Three shots that must not reveal: another player's id, the right id from the wrong actor,
    // and id 0, which TemporarilyVisible would accept for anyone if the handler let it through.
    Fire(5);
    EXPECT_TRUE(Hidden(*enemy));
    Fire(2, 5);
    EXPECT_TRUE(Hidden(*enemy)) << "told by another actor than its owner";
    Fire(0, 5);
    EXPECT_TRUE(Hidden(*enemy));
    Fire(2);
    EXPECT_FALSE(Hidden(*enemy));
    // 1.9 of the 2 seconds have passed here; the next 0.2 bring it to 2.1, past the end.
    t.TickSeconds(REVEAL - 0.1F);
    EXPECT_FALSE(Hidden(*enemy)) << "within the reveal time";
    t.TickSeconds(0.2F);
    EXPECT_TRUE(Hidden(*enemy)) << "still in cover";
    // Raised directly on the vehicle's delegate as old value, new value and maximum: a loss of 10.
    enemy->vehicle->ArmorChanges(100, 90, 100);
    EXPECT_FALSE(Hidden(*enemy)) << "hit";
    t.TickSeconds(REVEAL + 0.1F);
    EXPECT_TRUE(Hidden(*enemy));
    Cover(*enemy, false);
    EXPECT_FALSE(Hidden(*enemy));
    EXPECT_FALSE(enemy->vehicle->InZoneInvisible());
    // Waits longer than a whole reveal to prove that no countdown hides the vehicle once it is in
    // the open.
    t.TickSeconds(REVEAL + 0.1F);
    EXPECT_FALSE(Hidden(*enemy)) << "out of cover for good";
}

TEST_F(VehicleEffectsControllerBQUnderBeastQuarrels, CoverEnteredWhileTheRevealRunsHidesOnlyAtItsEnd) {
    Placed* enemy = Animal("Enemy", 2, 1, Vector3(30, 0, 0), "Enemy");
    // Fired in the open, where the animal is visible anyway; the shot still starts the countdown.
    // Cover comes after 1 second, and 1.1 more make 2.1, just over the 2-second reveal.
    Fire(2);
    t.TickSeconds(1);
    Cover(*enemy, true);
    EXPECT_FALSE(Hidden(*enemy));
    t.TickSeconds(1.1F);
    EXPECT_TRUE(Hidden(*enemy));
}

// The own side is never hidden on this client: its indicator only gets the mark. Without the title's own
// indicator the friend hides as an enemy would.
TEST_F(VehicleEffectsControllerBQUnderBeastQuarrels, AFriendInCoverStaysDrawnAndOnlyItsIndicatorIsMarked) {
    Placed* teammate = Animal("Friend", 3, 0, Vector3(-30, 0, 0), "Friend");
    Cover(*teammate, true);
    EXPECT_TRUE(teammate->vehicle->InvisibilityEffect());
    EXPECT_TRUE(teammate->vehicle->IsVisible());
    EXPECT_EQ(marks, (std::vector<std::pair<int, bool>>{{3, true}}));
    // SetIsVisible returned after the mark, so the indicator body was never asked to hide.
    EXPECT_TRUE(bodies.empty());
    Cover(*teammate, false);
    EXPECT_EQ(marks.back(), std::make_pair(3, false));
    // The mark hook now reports that it did nothing, and the friend takes the enemy's path: not
    // drawn, with its indicator body hidden.
    ownIndicators = false;
    Cover(*teammate, true);
    EXPECT_FALSE(teammate->vehicle->IsVisible());
    EXPECT_EQ(bodies.back(), std::make_pair(3, false));
}

// The local player's look around shows the enemies in cover within the detection radius for a quarter of a
// second each time; those farther stay hidden.
TEST_F(VehicleEffectsControllerBQUnderBeastQuarrels, ALookAroundShowsTheEnemiesInCoverWithinTheRadius) {
    Placed* near = Animal("Near", 2, 1, Vector3(4, 0, 0), "Enemy");
    // The box is 3 long, so its nearest face is at 9 - 1.5 = 7.5, beyond the radius of 6. The near
    // one, 2 wide and centred at 4, begins at 3.
    Placed* far = Animal("Far", 4, 1, Vector3(0, 0, 9), "Enemy");
    Cover(*near, true);
    Cover(*far, true);
    // A frame passes while the local player is outside cover, so Update makes no look and both
    // enemies must still be hidden.
    t.Tick();
    ASSERT_TRUE(Hidden(*near) && Hidden(*far));
    EXPECT_EQ(mine->effects->OverlapSphere(), std::vector<TankControllerBQ*>{near->vehicle});
    EXPECT_FALSE(Hidden(*near));
    EXPECT_TRUE(Hidden(*far));
    // Longer than the 0.25-second reveal, which a look replaces the configured 2 seconds with.
    t.TickSeconds(0.3F);
    EXPECT_TRUE(Hidden(*near)) << "no second look";
}

TEST_F(VehicleEffectsControllerBQUnderBeastQuarrels, TheFlyingConsumablesRevealTheirUserAndTheOthersDoNot) {
    // Number 61 flies 20 and so reveals its user; 62 is added without any flight data and must
    // not.
    battle::testing::AddToCatalogue(battle::testing::Consumable(
        61, "Enemy", false, R"("item": {"enabled": true, "flightDistance": 20, "flightSpeed": 1})"));
    battle::testing::AddToCatalogue(battle::testing::Consumable(62, "None"));
    Placed* enemy = Animal("Enemy", 2, 1, Vector3(30, 0, 0), "Enemy");
    Cover(*enemy, true);
    Used(2, 62);
    EXPECT_TRUE(Hidden(*enemy));
    // The flying one, but sent by actor 5 for player 2: the sender check has to stop it before the
    // valid use that follows.
    Used(2, 61, 5);
    EXPECT_TRUE(Hidden(*enemy)) << "told by another actor than its owner";
    Used(2, 61);
    EXPECT_FALSE(Hidden(*enemy));
}

TEST(VehicleEffectsControllerBQTest, TheDustFollowsTheScenesNumberAndTime) {
    using enum PrefabsCollectionEnum;
    // Covers mixed case, a name holding all three numbers, where 01 wins because it is tried
    // first, and names without a number, where "night" alone still gives the tutorial dust.
    const std::vector<std::pair<const char*, PrefabsCollectionEnum>> cases{
        {"scnb_bq_01", DustEffect1Day},
        {"scnb_bq_01_Night", DustEffect1Night},
        {"SCNB_BQ_02_NIGHT", DustEffect2Night},
        {"scnb_bq_03", DustEffect3Day},
        {"map_03_02_01", DustEffect1Day},
        {"scnb_bq_tutorial", DustEffectTutor},
        {"night", DustEffectTutor}};
    for (const auto& [scene, dust] : cases)
        EXPECT_EQ(VehicleEffectsControllerBQ::DustTemplateFor(scene), dust) << scene;
}

}  // namespace
