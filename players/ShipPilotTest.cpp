#include "players/ShipPilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/TestEngine.h"
#include "players/HeadlessPlayer.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/Weapon.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/VariablesCollectionData.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"

namespace {

using deepreign::HeadlessPlayer;
using deepreign::ShipPilot;
using engine::Vector3;
using Halvo::Range::Range;

constexpr float STEP = 0.02F;

// The player's own ship, a hull of three forward gears at the origin with its bow to +z, the player's hands
// on its controls, and a pilot; enemies are plain vehicles the battle registers.
class ShipPilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [] {
            return static_cast<VehicleControls*>(&HeadlessPlayer::Controls());
        };
        tuning->floatsArray = {{VariablesCollectionFloatEnum::StepAccelY, 0.5F},
                               {VariablesCollectionFloatEnum::StepAccelX, 2},
                               {VariablesCollectionFloatEnum::RotationSpeedQualifier, 1.2F}};
        tuning->rangesArray = {{VariablesCollectionRangeEnum::CountGear, Range(-1, 3)},
                               {VariablesCollectionRangeEnum::RatioLimitSpeed, Range(-0.5F, 1)}};
        engine::GameObject* object = engine::GameObject::Create("Ship");
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(8, 6, 30));
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        engine::GameObject::Create("Body", object->transform());
        object->AddComponent<VehicleParameters>()->variablesCD = tuning.get();
        ship = object->AddComponent<ShipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = 1;
        battle::testing::MakeMainVehicle(ship);
        ship->SetMaxSpeedPure(10);
        ship->SetIsAvailable(true);
        BattleController::AllVehicles()->emplace(1, engine::Ref<VehicleController>(ship));
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        Dispatcher::ResetForTests();
    }

    VehicleController* Enemy(Vector3 position, int playerId = 2) {
        engine::GameObject* object = engine::GameObject::Create("Enemy");
        object->transform()->SetPosition(position);
        auto* enemy = object->AddComponent<VehicleController>();
        enemy->data = std::make_shared<TankData>();
        enemy->data->playerId = playerId;
        enemy->SetIsAvailable(true);
        BattleController::AllVehicles()->emplace(playerId, engine::Ref<VehicleController>(enemy));
        return enemy;
    }
    void StartPilot() { engine::GameObject::Create("Pilot")->AddComponent<ShipPilot>(); }
    float BearingTo(Vector3 goal) const {
        const Vector3 to = goal - ship->transform()->position();
        return Vector3::Angle(ship->transform()->forward(), Vector3(to.x, 0, to.z));
    }

    engine::testing::TestEngine t{STEP};
    std::unique_ptr<VariablesCollectionData> tuning = std::make_unique<VariablesCollectionData>("Ship");
    ShipController* ship = nullptr;

private:
    core::Hook<VehicleControls*()>::Function savedControls;
};

class ShipPilotBearingTest : public ShipPilotTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(ShipPilotBearingTest, ThePlayerShiftsUpAndBringsTheBowOntoTheNearestEnemy) {
    const Vector3 at = GetParam();
    Enemy(at);
    Enemy(at * 3.0F, 3);
    StartPilot();
    t.TickSeconds(25);
    EXPECT_EQ(ship->CurrentGear(), 3);
    EXPECT_LT(BearingTo(at), 2 * ShipPilot::HEADING_TOLERANCE);
}

// Ahead to starboard, ahead to port, astern to port.
INSTANTIATE_TEST_SUITE_P(Sides, ShipPilotBearingTest,
                         ::testing::Values(Vector3(300, 0, 300), Vector3(-300, 0, 300),
                                           Vector3(-100, 0, -400)));

// An enemy dead ahead whose bow points at the ship, at the given range: the closest the two come, and the
// largest bearing of the enemy from the bow, over the seconds given.
struct Meeting {
    float range;
    float seconds;
    float nearest;
    float widestBearing;
};
class ShipPilotMeetingTest : public ShipPilotTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(ShipPilotMeetingTest, AnEnemyComingAtTheShipIsMetAbeamAndLeftAsternBeforeItRams) {
    const Meeting& meeting = GetParam();
    const Vector3 at(0, 0, meeting.range);
    Enemy(at)->transform()->LookAt(ship->transform()->position());
    StartPilot();
    float nearest = meeting.range;
    float widest = 0;
    for (int frame = 0; frame < static_cast<int>(meeting.seconds / STEP); ++frame) {
        t.Tick();
        const Vector3 to = at - ship->transform()->position();
        nearest = std::min(nearest, Vector3(to.x, 0, to.z).magnitude());
        widest = std::max(widest, BearingTo(at));
    }
    EXPECT_GT(nearest, meeting.nearest);
    EXPECT_GT(widest, meeting.widestBearing);
}

// From afar the ship turns abeam rather than close bow to bow; about to be rammed, it turns its stern to the
// enemy.
INSTANTIATE_TEST_SUITE_P(Ranges, ShipPilotMeetingTest,
                         ::testing::Values(Meeting{250, 20, 220, 90 - ShipPilot::HEADING_TOLERANCE},
                                           Meeting{20, 10, 5, 135}));

// An enemy within the duelling range, its stern to the ship, making the given way from it: the widest bearing
// of it from the bow over twenty seconds.
class ShipPilotChaseTest : public ShipPilotTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(ShipPilotChaseTest, AnEnemyRunningFromTheShipIsChasedInItsWakeAndOneLyingStillIsHeldAbeam) {
    const auto [speed, chased] = GetParam();
    VehicleController* enemy = Enemy({0, 0, 100});
    enemy->correctVelocity = Vector3(0, 0, speed);
    StartPilot();
    float widest = 0;
    for (int frame = 0; frame < static_cast<int>(20 / STEP); ++frame) {
        t.Tick();
        enemy->transform()->SetPosition(enemy->transform()->position() + enemy->correctVelocity * STEP);
        widest = std::max(widest, BearingTo(enemy->transform()->position()));
    }
    if (chased)
        EXPECT_LT(widest, 2 * ShipPilot::HEADING_TOLERANCE);
    else
        EXPECT_GT(widest, 90 - ShipPilot::HEADING_TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Ways, ShipPilotChaseTest,
                         ::testing::Values(std::pair(8.0F, true), std::pair(0.0F, false)));

// An enemy a degree off the bow 300 m away: a degree there is five metres of track, more than half a naval
// mine's trigger (8 m), which is all a lead leaves the chaser's helm; the ship brings its bow finer on it.
TEST_F(ShipPilotTest, AFarEnemyIsHeldFineOnTheBow) {
    const Vector3 at = engine::Quaternion::Euler(0, 1, 0) * Vector3(0, 0, 300);
    Enemy(at);
    StartPilot();
    t.TickSeconds(10);
    const float range = (at - ship->transform()->position()).magnitude();
    EXPECT_LT(BearingTo(at) * engine::Mathf::Deg2Rad * range, ShipPilot::CHASE_TRACK_TOLERANCE + 0.5F);
}

TEST_F(ShipPilotTest, AloneTheShipHeadsAcrossTheMapsMiddle) {
    ship->transform()->SetPosition({200, 0, 0});
    StartPilot();
    t.TickSeconds(25);
    EXPECT_LT(BearingTo({-200, 0, 0}), 2 * ShipPilot::HEADING_TOLERANCE);
}

// The view turret carries the camera holder behind and above the ship and the look point ahead of it.
TEST_F(ShipPilotTest, ThePlayerDragsTheViewOntoTheEnemyAndHoldsItAbeamWithinRange) {
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::TurretRotationSpeedQualifier, 3});
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::RatioSpeedAimVertical, 1});
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::RatioMinAimApproach, 0.5F});
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::LargeEllipseRadius, 14});
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::SmallEllipseRadius, 9});
    auto* parameters = ship->GetComponent<VehicleParameters>();
    engine::Transform* view = engine::GameObject::Create("Review", ship->transform())->transform();
    engine::Transform* holder = engine::GameObject::Create("ForCam", view)->transform();
    holder->SetLocalPosition(Vector3(0, 25, -14));
    engine::Transform* look = engine::GameObject::Create("LookPoint", view)->transform();
    look->SetLocalPosition(Vector3(0, 10, 50));
    parameters->Set(InnerTransformEnum::Review, view);
    parameters->Set(InnerTransformEnum::ForCam, holder);
    parameters->Set(InnerTransformEnum::LookPoint, look);
    // Off the starboard bow, out of range, and still, near the map's middle.
    ship->transform()->SetPosition({-150, 0, -150});
    const Vector3 at(0, 0, 60);
    Enemy(at);
    StartPilot();
    // The fixture's ship has no spawn, so the frame's view step, which the spawned main ship runs in its
    // update, is run here after each frame.
    const auto sail = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / STEP); ++frame) {
            t.Tick();
            ship->TurretRotation();
        }
    };
    sail(15);
    const Vector3 eye = holder->position();
    const Vector3 sight = look->position() - eye;
    const Vector3 mark = at + Vector3::up() * ShipPilot::AIM_HEIGHT - eye;
    EXPECT_LT(Vector3::Angle(Vector3(sight.x, 0, sight.z), Vector3(mark.x, 0, mark.z)), 2.0F);
    const float range = Vector3(mark.x, 0, mark.z).magnitude();
    const float dropThere = sight.y * range / Vector3(sight.x, 0, sight.z).magnitude();
    EXPECT_NEAR(dropThere, mark.y, 3.0F) << "the line of sight meets the enemy's hull";

    // In range the ship circles the enemy with it abeam, neither closing nor running off.
    sail(30);
    int abeam = 0;
    float nearest = 1e9F;
    constexpr int frames = static_cast<int>(20 / STEP);
    for (int frame = 0; frame < frames; ++frame) {
        sail(STEP);
        const Vector3 to = at - ship->transform()->position();
        nearest = std::min(nearest, Vector3(to.x, 0, to.z).magnitude());
        abeam += std::abs(BearingTo(at) - 90) < 3 * ShipPilot::HEADING_TOLERANCE ? 1 : 0;
    }
    EXPECT_GT(nearest, ShipPilot::ENGAGE_RANGE / 2);
    EXPECT_GT(abeam, frames * 3 / 4);
}

// An enemy that never chases is fought once the lead over a ready mine is given up; the ship's next life
// leads it again, stern first, rather than keep the last life's verdict.
TEST_F(ShipPilotTest, ALifeAfterAGivenUpLeadLeadsTheEnemyAgain) {
    constexpr int32_t MINE = 7;
    battle::testing::AddToCatalogue(battle::testing::Consumable(
        MINE, "None", false,
        R"("name": "naval_landmine", "item": {"enabled": true, "activationRadius": 8})"));
    ship->consumables.emplace(MINE,
                              std::make_unique<BattleConsumable>(*ship, *ConsumableInfo::GetInfo(MINE)));
    const core::HookSwap ready(BattleConsumableButton::myVehicleConsumable, [](int32_t) {
        return std::optional(BattleConsumableButton::ConsumableData{1});
    });
    engine::GameObject* row = engine::GameObject::Create("Row");
    auto* button =
        engine::GameObject::Create("btn", row->transform())->AddComponent<BattleConsumableButton>();
    auto* buttons = row->AddComponent<Module_ConsumableButtons>();
    buttons->buttonsForTouchInterface = {button};
    buttons->buttonsForPCInterface = {button};
    button->Init(MINE, 0);
    const Vector3 at(0, 0, 300);
    Enemy(at)->transform()->LookAt(Vector3(1000, 0, 300));
    StartPilot();
    t.TickSeconds(15);
    EXPECT_GT(BearingTo(at), 150) << "the ship leads with its stern to the enemy";
    t.TickSeconds(ShipPilot::LURE_LEAD_SECONDS + 15);
    EXPECT_LT(BearingTo(at), 2 * ShipPilot::HEADING_TOLERANCE) << "the lead given up, the ship closes";

    ship->SetIsAvailable(false);
    t.Tick();
    ship->transform()->SetPosition(Vector3::zero());
    ship->transform()->SetRotation(engine::Quaternion::identity());
    ship->SetIsAvailable(true);
    t.TickSeconds(15);
    EXPECT_GT(BearingTo(at), 150) << "a new life leads afresh";
}

TEST_F(ShipPilotTest, ThePlayerFiresOnlyWhenTheGunsAreReady) {
    ship->weapons.emplace(GunShellInfo::ShellType::Usual, Weapon(*ship, GunShellInfo::ShellType::Usual));
    StartPilot();
    int presses = 0;
    for (int frame = 0; frame < 20; ++frame) {
        t.Tick();
        presses += HeadlessPlayer::Controls().GetButtonDown("Fire Primary") ? 1 : 0;
    }
    EXPECT_EQ(presses, 0) << "not reloaded";
    ship->weapons.at(GunShellInfo::ShellType::Usual).InstantReload();
    ship->weapons.at(GunShellInfo::ShellType::Usual).UpdateReloadingProgress();
    for (int frame = 0; frame < 4; ++frame) {
        t.Tick();
        presses += HeadlessPlayer::Controls().GetButtonDown("Fire Primary") ? 1 : 0;
    }
    EXPECT_GE(presses, 1) << "ready";
}

}  // namespace

// About as near two pick-ups, the pilot keeps to the one it chose, even when the other comes a little
// nearer, until that one is taken.
TEST(ChosenBonusTest, ThePilotKeepsToThePickUpItChoseUntilItIsTaken) {
    engine::testing::TestEngine t{STEP};
    ASSERT_TRUE(engine::ProjectLayers::Load());
    engine::GameObject::Create("BonusDispatcher")->AddComponent<BonusDispatcher>();
    t.Tick();
    const auto bonus = [](Vector3 at) {
        engine::GameObject* item = engine::GameObject::Create("Bonus");
        item->SetLayer(engine::LayerMask::NameToLayer("Bonus"));
        item->transform()->SetPosition(at);
        auto* component = item->AddComponent<BonusItem::BonusItem>();
        BonusDispatcher::RegisterBonusItem(component);
        return component;
    };
    BonusItem::BonusItem* left = bonus({-20, 0, 0});
    bonus({20, 0, 0});

    const std::optional<Vector3> chosen = deepreign::ChosenBonus({-0.5F, 0, 0}, std::nullopt);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->x, -20) << "the nearest at first";
    EXPECT_EQ(deepreign::NearestBonus({0.5F, 0, 0})->x, 20);
    EXPECT_EQ(deepreign::ChosenBonus({0.5F, 0, 0}, chosen)->x, -20) << "kept, the other a little nearer";
    left->SetIsTaken(true);
    EXPECT_EQ(deepreign::ChosenBonus({0.5F, 0, 0}, chosen)->x, 20) << "the other once it is taken";
}
