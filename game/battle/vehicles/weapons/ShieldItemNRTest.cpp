/*
 * Tests the sparkle on a shield in two stages. First a ShieldCollision on a hand-built sphere is
 * hit directly, and its wave is followed until it ends. Then a ShieldItemNR in a room with two
 * ships receives TankTakesDamage events, which must reach the sphere only when the victim is the
 * shield's owner and the attacker is still registered. Both stages use the same Sphere helper,
 * which owns the material the renderer starts with.
 */
#include "game/battle/vehicles/weapons/ShieldItemNR.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/HandMadeItemTestSupport.h"
#include "game/battle/vehicles/weapons/ShieldCollision.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"

namespace {

using namespace battle::testing;
using engine::Vector3;
using engine::Vector4;

constexpr int SHIELD = 6;

// A shield sphere of radius 2 whose wave runs at 4 a second, turned a quarter round the vertical.
struct Sphere {
    std::unique_ptr<engine::Material> material = std::make_unique<engine::Material>("Effects/ShieldNR");
    ShieldCollision* collision = nullptr;
    engine::ParticleSystem* sparkles = nullptr;

    explicit Sphere(engine::Transform* parent = nullptr) {
        engine::GameObject* shield = engine::GameObject::Create("Shield", parent);
        // Inactive while it is put together, so that the collision component becomes active only
        // with its renderer, speed, size and particles in place.
        shield->SetActive(false);
        shield->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        auto* renderer = shield->AddComponent<engine::MeshRenderer>();
        renderer->SetMaterial(material.get());
        sparkles = engine::GameObject::Create("Sparkles", shield->transform())
                       ->AddComponent<engine::ParticleSystem>();
        // Without this, the particles could play before a hit, and isPlaying would prove nothing.
        sparkles->SetPlayOnAwake(false);
        collision = shield->AddComponent<ShieldCollision>();
        collision->rend = renderer;
        collision->speed = 4;
        collision->shieldSize = 2;
        collision->sparkles = sparkles;
        shield->SetActive(true);
    }
    Vector4 Wave() const { return collision->mat->GetVector(ShieldCollision::VectorId()); }
};

TEST(ShieldCollisionTest, AHitSparklesOnTheSurfaceTowardsTheAttackerAndRunsAWaveUntilItIsOver) {
    engine::testing::TestEngine t;
    Sphere sphere;
    t.Tick();
    EXPECT_FALSE(sphere.collision->enabled()) << "idle until hit";
    EXPECT_FALSE(sphere.sparkles->isPlaying());
    ASSERT_NE(sphere.collision->mat.get(), sphere.material.get()) << "a material of its own";

    sphere.collision->OnTakeDamage(Vector3(10, 0, 0));
    // The attacker lies along the shield's own forward axis; the sparkle is lifted by half a radius.
    EXPECT_EQ(sphere.collision->hitPoint, Vector4(0, 0.5F, 1, 0));
    // The sparkle sits at the hit point scaled by the radius: (0, 0.5, 1) times 2 gives (0, 1, 2).
    EXPECT_NEAR((sphere.sparkles->transform()->localPosition() - Vector3(0, 1, 2)).magnitude(), 0, 1e-5F);
    EXPECT_TRUE(sphere.sparkles->isPlaying());
    t.Tick();
    const float dt = engine::Time::deltaTime();
    // The wave's progress is kept in w and grows by speed times frame time, so one tick after the
    // hit it is 4 * dt.
    EXPECT_NEAR(sphere.Wave().w, 4 * dt, 1e-6F);
    EXPECT_EQ(sphere.Wave().z, 1);
    // At speed 4 the progress reaches 1 after 0.25 s, so 0.3 s is enough to finish the wave.
    t.TickSeconds(0.3);
    EXPECT_FALSE(sphere.collision->enabled()) << "the wave is over after a quarter second";
    const Vector4 last = sphere.Wave();
    EXPECT_GE(last.w, 1);
    // The finished component is disabled, so a further tick must leave the material's vector as it
    // was.
    t.Tick();
    EXPECT_EQ(sphere.Wave(), last);
}

// Ann's own ship (player 1) and Bob's (player 2) in a room; Ann's shield of the nova title carries the
// sphere.
class ShieldItemNRTest : public TwoShipsInRoom<VehicleController> {
protected:
    // Stands in for the body kit and reports success, so these tests depend on the sphere alone.
    core::HookSwap<decltype(ShieldItem::bodykitShowShield)> bodykit{
        ShieldItem::bodykitShowShield, [](VehicleController&, bool, float) { return true; }};
    std::unique_ptr<Sphere> sphere;
    engine::Ref<ShieldItemNR> shield;

    void SetUp() override {
        AddToCatalogue(
            Consumable(SHIELD, "None", false, R"("prefabName": "Shield", "item": {"enabled": true})"));
        SpawnBoth(0, 1);
        shield = HandMadeItem<ShieldItemNR>("Shield", 1060, 1, SHIELD, 0, Vector3(),
                                            [this](engine::GameObject& object, ShieldItemNR&) {
                                                // The sphere has to hang under the item before
                                                // OnInstantiate runs, because that is when the item
                                                // searches its children for the collision.
                                                sphere = std::make_unique<Sphere>(object.transform());
                                            });
        t.Tick();
    }
    void Hit(int victim, int attacker) {
        // The handler reads the victim from the first place and the attacker from the third; the
        // 10 between them is the damage.
        EventInfo_U taken(engine::rooms::Array{victim, std::int32_t{10}, attacker, std::int32_t{0},
                                               std::int32_t{1}, BattleValues::FromVector3(Vector3())});
        Dispatcher::Send<EventId::TankTakesDamage>(taken);
    }
};

TEST_F(ShieldItemNRTest, AHitOnItsUserSparklesTowardsTheAttackersGunAndOnlyFromAnAttackerInTheBattle) {
    ASSERT_EQ(shield->shieldCollision.get(), sphere->collision);
    // The first hit has the wrong victim. The second has the right one, but no vehicle is
    // registered for player 9, so there is no gun to face.
    Hit(2, 1);
    Hit(1, 9);
    EXPECT_FALSE(sphere->collision->enabled())
        << "another's hit, and one from an attacker gone from the battle";
    EXPECT_FALSE(sphere->sparkles->isPlaying());

    // Without a gun on Bob's ship the handler would do nothing, and the checks below would fail
    // for the wrong reason.
    ASSERT_NE(other->ShotPoint(), nullptr);
    Hit(1, 2);
    EXPECT_TRUE(sphere->collision->enabled());
    EXPECT_TRUE(sphere->sparkles->isPlaying());
    const Vector3 centre = sphere->collision->transform()->position();
    const Vector3 towards = (other->ShotPoint()->position() - centre).normalized();
    const Vector4 hit = sphere->collision->hitPoint;
    // The half-radius lift is taken off again before the local hit point is turned into a world
    // direction; with it the direction would point above the gun.
    const Vector3 world =
        sphere->collision->transform()->TransformDirection(Vector3(hit.x, hit.y - 0.5F, hit.z));
    EXPECT_NEAR((world.normalized() - towards).magnitude(), 0, 1e-4F) << "towards Bob's gun";
}

}  // namespace
