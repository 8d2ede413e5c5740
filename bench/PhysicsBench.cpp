/*
 * Times downward ray casts and sphere casts over the same grid of boxes, once through the engine
 * and once straight against Bullet, and prints the engine's time as a multiple of Bullet's.
 * BoxPosition and CastOrigin serve both sides, so the geometry and the sequence of casts stay
 * identical and the ratio compares like with like. Each benchmark builds its scene before its
 * timing loop, which leaves the building out of the measured time.
 */
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestEngine.h"

namespace {

// A field of 20 by 20 boxes of different heights; the casts fall from above onto points across it.
constexpr int kSide = 20;
constexpr float kSpacing = 4;

// Centres lie 4 apart and heights run from 0 to 2 in steps of a half: box (1, 2) gives 13 % 5 = 3
// and stands at (4, 1.5, 8).
engine::Vector3 BoxPosition(int i, int j) {
    return {i * kSpacing, 0.5F * static_cast<float>((i * 7 + j * 3) % 5), j * kSpacing};
}

// Cycles through 1,200 origins, 61 to a row. For n = 1300, k is 100, so x = 39 * 1.3 = 50.7 and z
// = 1 * 4.3 = 4.3. The steps do not match the spacing of the boxes, so some casts hit and others
// fall through the gaps.
engine::Vector3 CastOrigin(long n) {
    const auto k = static_cast<int>(n % (kSide * kSide * 3));
    return {static_cast<float>(k % 61) * 1.3F, 50, static_cast<float>(k / 61) * 4.3F};
}

struct Field {
    engine::testing::TestEngine t;
    Field() {
        for (int i = 0; i < kSide; ++i) {
            for (int j = 0; j < kSide; ++j) {
                engine::GameObject* object =
                    engine::GameObject::Create("Box" + std::to_string(i * kSide + j));
                object->transform()->SetPosition(BoxPosition(i, j));
                object->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(2, 2, 2));
            }
        }
        t.Tick();
    }
};

// The same boxes in a Bullet collision world of their own, queried directly.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Bullet takes half extents, so this equals the size of 2 given to each BoxCollider. All the
    // objects share the one shape.
    btBoxShape shape{btVector3(1, 1, 1)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    BareWorld() {
        for (int i = 0; i < kSide; ++i) {
            for (int j = 0; j < kSide; ++j) {
                const engine::Vector3 p = BoxPosition(i, j);
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(&shape);
                object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                world.addCollisionObject(object.get());
                objects.push_back(std::move(object));
            }
        }
        world.updateAabbs();
    }
};

void RaycastPersistentWorld(benchmark::State& state) {
    Field field;
    long n = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            engine::Physics::Raycast(CastOrigin(n++), engine::Vector3::down(), hit, 100.0F));
    }
}

void RaycastBareBullet(benchmark::State& state) {
    BareWorld bare;
    long n = 0;
    for (auto _ : state) {
        const engine::Vector3 o = CastOrigin(n++);
        const btVector3 from(o.x, o.y, o.z);
        // Ends 100 below the origin, the counterpart of the maximum distance of 100 passed to the
        // engine.
        const btVector3 to(o.x, o.y - 100, o.z);
        btCollisionWorld::ClosestRayResultCallback closest(from, to);
        bare.world.rayTest(from, to, closest);
        benchmark::DoNotOptimize(closest.hasHit());
    }
}

void SphereCastPersistentWorld(benchmark::State& state) {
    Field field;
    long n = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            engine::Physics::SphereCast(CastOrigin(n++), 0.5F, engine::Vector3::down(), hit, 100.0F));
    }
}

void SphereCastBareBullet(benchmark::State& state) {
    BareWorld bare;
    const btSphereShape ball(0.5F);
    long n = 0;
    for (auto _ : state) {
        const engine::Vector3 o = CastOrigin(n++);
        const btTransform from(btQuaternion::getIdentity(), btVector3(o.x, o.y, o.z));
        const btTransform to(btQuaternion::getIdentity(), btVector3(o.x, o.y - 100, o.z));
        btCollisionWorld::ClosestConvexResultCallback closest(from.getOrigin(), to.getOrigin());
        bare.world.convexSweepTest(&ball, from, to, closest);
        benchmark::DoNotOptimize(closest.hasHit());
    }
}

}  // namespace

BENCHMARK(RaycastPersistentWorld);
BENCHMARK(RaycastBareBullet);
BENCHMARK(SphereCastPersistentWorld);
BENCHMARK(SphereCastBareBullet);

// The names must match the registered functions, as a pair without both results prints nothing. A
// ratio of 1.00 would mean that the engine costs no more than Bullet alone.
int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"RaycastPersistentWorld", "RaycastBareBullet"},
                                 {"SphereCastPersistentWorld", "SphereCastBareBullet"}});
}
