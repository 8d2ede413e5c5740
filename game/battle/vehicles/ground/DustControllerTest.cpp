/*
 * Drives the dust controller on a spawned tank by calling its collision handler directly and
 * setting the body's angular velocity, then ticking the engine so that its update runs. Results
 * are read from the effect pool, where busy copies are counted, and from the isDusting latch. A
 * test has to make the tank first, since the touch and spin helpers go through the pointers it
 * fills.
 */
#include "game/battle/vehicles/ground/DustController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/vehicles/ground/GroundTestSupport.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/MapAmbience.h"

namespace {

using engine::Vector3;

// The master's own vehicle on a map whose ground dust lasts long enough that each burst keeps its pooled
// copy busy: the pool's size counts the bursts.
class DustControllerTest : public battle::testing::OwnTankInRoom {
protected:
    engine::GameObject* dust = nullptr;
    VehicleController* tank = nullptr;
    DustController* dusting = nullptr;

    void SetUp() override {
        OwnTankInRoom::SetUp();
        dust = engine::GameObject::Create("GroundDust");
        auto* particles = dust->AddComponent<engine::ParticleSystem>();
        particles->SetLoop(false);
        particles->SetDuration(60);
        dust->SetActive(false);
        auto* map = engine::GameObject::Create("MapParticles")->AddComponent<MapParticles>();
        map->groundDust = dust;
    }
    void MakeTank(int maxParticleSystems = 1) {
        // OwnTank runs this callback while the object is still inactive and already has its
        // VehicleController, so the limit is in place before Awake looks up the vehicle.
        tank = OwnTank(901, [&](engine::GameObject& object) {
            dusting = object.AddComponent<DustController>();
            dusting->maxParticleSystems = maxParticleSystems;
        });
    }
    void Touch(const std::vector<Vector3>& points) {
        engine::Collision collision;
        for (const Vector3& point : points)
            collision.contacts.push_back({point, Vector3(0, 1, 0)});
        dusting->OnCollisionEnter(collision);
    }
    // Local angular velocity about the sideways (x) and forward (z) axes.
    void Spin(float pitch, float roll) {
        // The rigidbody takes a world-space velocity, so the local pitch and roll are turned by
        // the tank's rotation first; the controller compares the local values.
        tank->CachedRigidbody()->SetAngularVelocity(
            tank->transform()->TransformDirection(Vector3(pitch, 0, roll)));
    }
    int Bursts() const {
        const EffectPoolDispatcher::EffectPool* pool = EffectPoolDispatcher::GetEffectsParent()
                                                           ->gameObject()
                                                           ->GetComponent<EffectPoolDispatcher>()
                                                           ->PoolOf(*dust);
        // A missing pool counts as zero, which lets a test ask before any dust has been raised.
        if (pool == nullptr)
            return 0;
        int busy = 0;
        // Counts busy copies, not episodes: one episode with two contact points and a limit of two
        // adds two.
        for (const auto& effect : pool->Effects())
            busy += effect.isFree() ? 0 : 1;
        return busy;
    }
};

TEST_F(DustControllerTest, FastPitchingOrRollingRaisesOneBurstPerEpisodeAtTheLastTouch) {
    MakeTank();
    Spin(0.8F, 0);
    t.Tick(3);
    EXPECT_EQ(Bursts(), 0) << "nothing before the first collision";

    Touch({Vector3(1, 0, 2), Vector3(-1, 0, 2)});
    t.Tick();
    ASSERT_EQ(Bursts(), 1);
    EXPECT_TRUE(dusting->isDusting);
    t.Tick(10);
    EXPECT_EQ(Bursts(), 1) << "one burst while the pitching lasts";

    // The sign does not matter, as the controller compares absolute values: 0.7 is above the
    // default threshold of 0.5, so the latch stays set.
    Spin(0, -0.7F);
    t.Tick();
    EXPECT_EQ(Bursts(), 1) << "rolling straight after pitching is the same episode";

    // Each axis is compared on its own. Both are 0.4 and under 0.5, so this is calm, although the
    // combined length of about 0.57 would exceed the threshold.
    Spin(0.4F, 0.4F);
    t.Tick();
    EXPECT_FALSE(dusting->isDusting) << "calm below the threshold on both axes";
    Touch({Vector3(5, 0, 5)});
    Spin(0, 0.6F);
    t.Tick();
    ASSERT_EQ(Bursts(), 2) << "a new episode, a new burst";
    const auto& effects = EffectPoolDispatcher::GetEffectsParent()
                              ->gameObject()
                              ->GetComponent<EffectPoolDispatcher>()
                              ->PoolOf(*dust)
                              ->Effects();
    EXPECT_EQ(effects[0].transform()->position(), Vector3(1, 0, 2)) << "at the first touching point";
    EXPECT_EQ(effects[1].transform()->position(), Vector3(5, 0, 5)) << "of the latest collision";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Covers both sides of the minimum: three contacts with a limit of two raise two effects, then one
// contact with a limit of three raises one more, making three. The calm tick between them is
// needed to clear the latch, or the second touch would raise nothing.
TEST_F(DustControllerTest, ABurstRisesAtNoMoreContactPointsThanTheVehicleHasDustFor) {
    MakeTank(2);
    Touch({Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)});
    Spin(1, 0);
    t.Tick();
    EXPECT_EQ(Bursts(), 2);

    Spin(0, 0);
    t.Tick();
    dusting->maxParticleSystems = 3;
    Touch({Vector3(4, 0, 0)});
    Spin(1, 0);
    t.Tick();
    EXPECT_EQ(Bursts(), 3) << "a collision of one point raises one puff";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(DustControllerTest, AnUnavailableVehicleAndAMapWithoutGroundDustRaiseNone) {
    MakeTank();
    Touch({Vector3(1, 0, 0)});
    Spin(1, 0);
    tank->SetIsAvailable(false);
    t.Tick();
    EXPECT_EQ(Bursts(), 0) << "out of play";

    // Without dust the update returns before it sets the latch. The stored contact and the spin
    // are still there, so restoring the dust is enough for the next tick to raise the burst.
    MapParticles::Instance()->groundDust = nullptr;
    tank->SetIsAvailable(true);
    Spin(1, 0);
    t.Tick();
    EXPECT_FALSE(dusting->isDusting) << "the map has no dust";
    MapParticles::Instance()->groundDust = dust;
    t.Tick();
    EXPECT_EQ(Bursts(), 1);
}

}  // namespace
