/*
 * Tests two behaviours of ShellBQ without a battle around it: the burst once the distance flown
 * passes the maximum, and the answer whether a victim is shown local damage. The tests set the
 * distance and the immortality timer by hand and call the shell's methods directly, so no frame
 * runs in between.
 */
#include "game/battle/vehicles/weapons/ShellBQ.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

// Makes protected parts reachable: ShowsLocalDamage becomes public, and FlyTo sets the distance
// flown without moving the shell.
class OpenShellBQ : public ShellBQ {
public:
    using ShellBQ::ShowsLocalDamage;
    void FlyTo(float distance) { flightDistance = distance; }
};

class ShellBQTest : public ::testing::Test {
protected:
    void TearDown() override { Dispatcher::ResetForTests(); }

    // Declared first, so it is built before the objects below.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    OpenShellBQ* shell = engine::GameObject::Create("Shell")->AddComponent<OpenShellBQ>();
};

TEST_F(ShellBQTest, AtTheEndOfItsRangeTheShellBurstsWhereItIsAndTellsOfNoMiss) {
    int missed = 0;
    Dispatcher::Subscribe<EventId::TankShotMissed>(
        Dispatcher::Handler<EventId::TankShotMissed>([&missed](EventInfo_II&) { ++missed; }));
    shell->maxDistance = 10;
    shell->transform()->SetPosition(engine::Vector3(3, 0, 4));
    // The limit itself is still in range: 10 is not past a maxDistance of 10, while 10.01 below
    // is.
    shell->FlyTo(10);
    shell->Update();
    EXPECT_TRUE(shell->gameObject()->activeSelf()) << "the range is reached, not passed";
    shell->FlyTo(10.01F);
    shell->Update();
    EXPECT_TRUE(shell->IsExploded());
    EXPECT_FALSE(shell->gameObject()->activeSelf()) << "withdrawn after the burst";
    EXPECT_EQ(missed, 0);
}

TEST_F(ShellBQTest, AnImmortalAnimalIsShownNoDamageByTheShootersCopy) {
    auto* animal = engine::GameObject::Create("Animal")->AddComponent<TankControllerBQ>();
    animal->data = std::make_shared<TankData>();
    EXPECT_TRUE(shell->ShowsLocalDamage(*animal));
    // No tick follows, so the timer is still running when the answer is read.
    animal->timerImmortal.Start(2);
    EXPECT_FALSE(shell->ShowsLocalDamage(*animal));
    auto* other = engine::GameObject::Create("Other")->AddComponent<VehicleController>();
    EXPECT_TRUE(shell->ShowsLocalDamage(*other));
}

}  // namespace
