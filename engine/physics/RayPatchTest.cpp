#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <bit>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/HierarchyClock.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Writes down the bodies a walk of the broadphase meets, in order.
class Recorder final : public btBroadphaseRayCallback {
public:
    Recorder(const btVector3& from, const btVector3& to) {
        const btVector3 along = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = along[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / along[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
        }
        m_lambda_max = along.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        met.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> met;
};

// Boxes strewn over a field, some of them moving from step to step (in the tree of moving bodies), the
// others still (passed to the tree of still ones), with a flat ground under them.
class Field {
public:
    Field() {
        std::uniform_real_distribution<float> place(-30, 30);
        std::uniform_real_distribution<float> size(0.3F, 4);
        ground = std::make_unique<btBoxShape>(btVector3(40, 1, 40));
        Add(*ground, btVector3(0, -1, 0));
        for (int i = 0; i < 120; ++i) {
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))));
            Add(*shapes.back(), btVector3(place(random), 0.5F * size(random), place(random)));
        }
        // A body at rest keeps its box, and passes into the tree of still leaves.
        world.world.setForceUpdateAllAabbs(false);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (i % 5 != 1)
                objects[i]->setActivationState(ISLAND_SLEEPING);
        }
        for (int i = 0; i < 4; ++i)
            world.world.performDiscreteCollisionDetection();
    }
    ~Field() {
        for (auto& object : objects)
            world.world.removeCollisionObject(object.get());
    }

    void Add(btCollisionShape& shape, const btVector3& at) {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&shape);
        objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.world.addCollisionObject(objects.back().get());
    }

    // Moves every fifth box a little, as a step moves the bodies.
    void Step() {
        std::uniform_real_distribution<float> nudge(-0.5F, 0.5F);
        for (std::size_t i = 1; i < objects.size(); i += 5) {
            btTransform& pose = objects[i]->getWorldTransform();
            pose.setOrigin(pose.getOrigin() + btVector3(nudge(random), 0, nudge(random)));
            world.world.updateSingleAabb(objects[i].get());
        }
        world.world.performDiscreteCollisionDetection();
        world.patch.known = false;
    }

    std::mt19937 random{11};
    SceneWorld world{0, nullptr};
    std::unique_ptr<btBoxShape> ground;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// Short casts about one place, as a vehicle's wheels make them, then about another, step after step: each
// meets through its patch the bodies Bullet's walk of the trees meets, in the same order.
TEST(RayPatchTest, ShortCastsMeetWhatTheTreeWalkMeetsInItsOrder) {
    Field field;
    std::uniform_real_distribution<float> place(-28, 28);
    std::uniform_real_distribution<float> wheel(-3.5F, 3.5F);
    std::uniform_real_distribution<float> tilt(-0.3F, 0.3F);
    std::size_t met = 0;
    for (int step = 0; step < 40; ++step) {
        for (int vehicle = 0; vehicle < 6; ++vehicle) {
            const btVector3 centre(place(field.random), 1.5F, place(field.random));
            for (int i = 0; i < 8; ++i) {
                const btVector3 from = centre + btVector3(wheel(field.random), 0, wheel(field.random));
                const btVector3 to = from + btVector3(tilt(field.random), -2.2F, tilt(field.random));
                Recorder tree(from, to);
                field.world.broadphase.rayTest(from, to, tree);
                Recorder patch(from, to);
                WalkRay(field.world, from, to, patch);
                ASSERT_EQ(patch.met, tree.met)
                    << "step " << step << ", vehicle " << vehicle << ", wheel " << i;
                met += tree.met.size();
            }
        }
        field.Step();
    }
    EXPECT_GT(met, 40U * 6 * 8) << "every cast meets the ground's box, some the boxes' too";
    EXPECT_GT(field.world.broadphase.m_sets[0].m_leaves, 0);
    EXPECT_GT(field.world.broadphase.m_sets[1].m_leaves, 0);
}

// A long cast walks the trees itself: the same bodies in the same order.
TEST(RayPatchTest, LongCastsWalkTheTrees) {
    Field field;
    const btVector3 from(-35, 2, -20);
    const btVector3 to(35, 0.5F, 25);
    Recorder tree(from, to);
    field.world.broadphase.rayTest(from, to, tree);
    Recorder walked(from, to);
    WalkRay(field.world, from, to, walked);
    EXPECT_EQ(walked.met, tree.met);
    EXPECT_FALSE(field.world.patch.known);
}

// Long casts of a mask meet, of the bodies a walk of the trees meets, those with a collider on the mask's
// layers, in the walk's order, step after step; a layer changed and a body gone count at once.
// The field's bodies, each with a collider on one of four layers, as the casts of a mask read them.
struct Layered {
    explicit Layered(Field& field) {
        for (std::size_t i = 0; i < field.objects.size(); ++i) {
            owners.push_back(GameObject::Create("Body"));
            owners.back()->SetLayer(static_cast<int>(i % 4));
            entries.push_back(std::make_unique<BodyEntry>());
            entries.back()->colliders.push_back(owners.back()->AddComponent<BoxCollider>());
            field.objects[i]->setUserPointer(entries.back().get());
        }
    }
    std::vector<std::unique_ptr<BodyEntry>> entries;
    std::vector<GameObject*> owners;
};

// Of the bodies met, those with their collider on one of the mask's layers.
std::vector<const btBroadphaseProxy*> OnMask(const std::vector<const btBroadphaseProxy*>& met, int mask) {
    std::vector<const btBroadphaseProxy*> kept;
    for (const btBroadphaseProxy* proxy : met) {
        const auto* entry = static_cast<const BodyEntry*>(
            static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        if ((mask >> entry->colliders.front()->gameObject()->layer() & 1) != 0)
            kept.push_back(proxy);
    }
    return kept;
}

struct Segment {
    btVector3 from;
    btVector3 to;
};

// Casts that end on the box from `lo` to `hi`, stop a hair short of it, or run along its faces and edges.
std::vector<Segment> EdgeCasts(const btVector3& lo, const btVector3& hi) {
    const btVector3 mid = (lo + hi) * 0.5F;
    const btScalar shy = std::nextafter(lo.x(), -BT_LARGE_FLOAT);
    return {
        {{lo.x() - 20, mid.y(), mid.z()}, {lo.x(), mid.y(), mid.z()}},
        {{lo.x() - 20, mid.y(), mid.z()}, {shy, mid.y(), mid.z()}},
        {{hi.x() + 20, mid.y(), mid.z()}, {hi.x(), mid.y(), mid.z()}},
        {{lo.x() - 20, hi.y(), mid.z()}, {hi.x() + 20, hi.y(), mid.z()}},
        {{mid.x(), hi.y(), lo.z() - 20}, {mid.x(), hi.y(), lo.z()}},
        {{lo.x() - 20, hi.y(), lo.z()}, {hi.x() + 20, hi.y(), lo.z()}},
        {{lo.x() - 20, hi.y() + 20, lo.z() - 20}, lo},
        {{lo.x() - 20, hi.y() + 20, lo.z() - 20}, {shy, lo.y(), lo.z()}},
    };
}

// Steps the field, with a third of the bodies moved to another layer after step 8 and a body gone after
// step 12: what the casts keep of a mask must follow both at once.
void StepWithChanges(Field& field, const std::vector<GameObject*>& owners, int step) {
    if (step == 8) {
        for (std::size_t i = 0; i < owners.size(); i += 3)
            owners[i]->SetLayer(5);
    }
    if (step == 12) {
        field.world.world.removeCollisionObject(field.objects[1].get());
        field.objects.erase(field.objects.begin() + 1);
        ++field.world.membership;
    }
    field.Step();
}

TEST(RayPatchTest, LongCastsOfAMaskMeetItsBodiesInTheWalksOrder) {
    testing::TestEngine engine;
    Field field;
    Layered layered(field);
    std::uniform_real_distribution<float> place(-35, 35);
    std::size_t met = 0;
    const auto castAll = [&](int step) {
        for (int cast = 0; cast < 30; ++cast) {
            const btVector3 from(place(field.random), 8, place(field.random));
            const btVector3 to = cast % 3 == 0 ? from - btVector3(0, 12, 0)
                                               : btVector3(place(field.random), 0.5F, place(field.random));
            for (const int mask : {1 << 1, 1 << 2 | 1 << 3, 1 << 0 | 1 << 2, 1 << 5}) {
                Recorder tree(from, to);
                field.world.broadphase.rayTest(from, to, tree);
                Recorder masked(from, to);
                WalkMaskedRay(field.world, from, to, masked, mask);
                ASSERT_EQ(masked.met, OnMask(tree.met, mask)) << "step " << step << ", cast " << cast;
                met += masked.met.size();
            }
        }
    };
    for (int step = 0; step < 20; ++step) {
        castAll(step);
        StepWithChanges(field, layered.owners, step);
    }
    EXPECT_GT(met, 20U * 30);
}

// Casts of more masks in turn than a world keeps the bodies of, each mask again after the others, meet
// their masks' bodies as the first casts of them did.
TEST(RayPatchTest, LongCastsOfManyMasksInTurnMeetTheirMasksBodies) {
    testing::TestEngine engine;
    Field field;
    Layered layered(field);
    layered.owners[7]->SetLayer(4);
    layered.owners[9]->SetLayer(5);
    std::uniform_real_distribution<float> place(-35, 35);
    std::size_t met = 0;
    std::size_t casts = 0;
    for (int round = 0; round < 3; ++round) {
        for (int mask = 1; mask < 64; ++mask) {
            // At most two of the four layers most bodies are on: few enough bodies to be met one by one.
            if (std::popcount(static_cast<unsigned>(mask & 0xF)) > 2)
                continue;
            ++casts;
            const btVector3 from(place(field.random), 8, place(field.random));
            const btVector3 to(place(field.random), 0.5F, place(field.random));
            Recorder tree(from, to);
            field.world.broadphase.rayTest(from, to, tree);
            Recorder masked(from, to);
            WalkMaskedRay(field.world, from, to, masked, mask);
            ASSERT_EQ(masked.met, OnMask(tree.met, mask)) << "round " << round << ", mask " << mask;
            const btVector3 extent(0.5F, 0.5F, 0.5F);
            Recorder grownTree(from, to);
            field.world.broadphase.rayTest(from, to, grownTree, -extent, extent);
            Recorder swept(from, to);
            WalkMaskedSweep(field.world, from, to, -extent, extent, swept, mask);
            ASSERT_EQ(swept.met, OnMask(grownTree.met, mask)) << "round " << round << ", mask " << mask;
            met += masked.met.size() + swept.met.size();
        }
    }
    EXPECT_GT(casts, 3U * 40) << "more masks than a world keeps";
    EXPECT_GT(met, casts);
}

// Casts that end on a body's box, stop a hair short of it, or run along its faces and edges, the segment's
// own box just touching the body's, meet what the walk of the trees meets.
TEST(RayPatchTest, LongCastsOfAMaskAtTheEdgesOfTheBoxesMeetWhatTheWalkMeets) {
    testing::TestEngine engine;
    Field field;
    Layered layered(field);
    std::size_t met = 0;
    for (std::size_t i = 1; i < field.objects.size(); i += 7) {
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(field.objects[i]->getBroadphaseHandle())->leaf->volume;
        const std::vector<Segment> casts = EdgeCasts(box.Mins(), box.Maxs());
        for (const auto& cast : casts) {
            Recorder tree(cast.from, cast.to);
            field.world.broadphase.rayTest(cast.from, cast.to, tree);
            Recorder masked(cast.from, cast.to);
            WalkMaskedRay(field.world, cast.from, cast.to, masked, 0xF);
            ASSERT_EQ(masked.met, tree.met) << "box " << i;
            met += masked.met.size();
        }
    }
    EXPECT_GT(met, 0U);
}

// A mask of one body, still or moving, is met by rays and swept boxes that end on its box, stop a hair short
// of it, run along its faces or pass beside it, as the walk of the trees meets it.
TEST(RayPatchTest, CastsOfAMaskOfOneBodyMeetItAsTheWalkDoes) {
    testing::TestEngine engine;
    Field field;
    Layered layered(field);
    constexpr int kAlone = 6;
    const btVector3 extents[] = {{0, 0, 0}, {0.5F, 0.5F, 0.5F}, {0.1F, 2, 0.1F}};
    std::size_t met = 0;
    std::size_t missed = 0;
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{16}, std::size_t{33}}) {
        layered.owners[i]->SetLayer(kAlone);
        const btDbvtVolume& box =
            static_cast<const btDbvtProxy*>(field.objects[i]->getBroadphaseHandle())->leaf->volume;
        for (const btVector3& extent : extents) {
            std::vector<Segment> casts = EdgeCasts(box.Mins() - extent, box.Maxs() + extent);
            const btVector3 mid = (box.Mins() + box.Maxs()) * 0.5F;
            const btScalar beside = box.Maxs().x() + extent.x() + 0.01F;
            casts.push_back({mid + btVector3(0, 20, 0), mid - btVector3(0, 20, 0)});
            casts.push_back({{beside, mid.y() + 20, mid.z()}, {beside, mid.y() - 20, mid.z()}});
            for (const auto& cast : casts) {
                Recorder tree(cast.from, cast.to);
                field.world.broadphase.rayTest(cast.from, cast.to, tree, -extent, extent);
                Recorder masked(cast.from, cast.to);
                if (extent.isZero())
                    WalkMaskedRay(field.world, cast.from, cast.to, masked, 1 << kAlone);
                else
                    WalkMaskedSweep(field.world, cast.from, cast.to, -extent, extent, masked, 1 << kAlone);
                const std::vector<const btBroadphaseProxy*> expected = OnMask(tree.met, 1 << kAlone);
                ASSERT_EQ(masked.met, expected) << "body " << i << ", extent " << extent.y();
                (expected.empty() ? missed : met) += 1;
            }
        }
        layered.owners[i]->SetLayer(static_cast<int>(i % 4));
        field.Step();
    }
    EXPECT_GT(met, 0U);
    EXPECT_GT(missed, 0U) << "some casts pass the body by";
}

// Swept boxes' casts of a mask, short and long, meet of the bodies a walk of the trees with the boxes grown
// meets those with a collider on the mask's layers, in the walk's order, step after step; a layer changed and
// a body gone count at once.
TEST(RayPatchTest, SweptCastsOfAMaskMeetItsBodiesInTheWalksOrder) {
    testing::TestEngine engine;
    Field field;
    Layered layered(field);
    const struct {
        btVector3 min;
        btVector3 max;
    } boxes[] = {
        {{-0.1F, -0.1F, -0.1F}, {0.1F, 0.1F, 0.1F}},
        {{-1.5F, -1.5F, -1.5F}, {1.5F, 1.5F, 1.5F}},
        {{-4, -0.5F, -2}, {4, 0.5F, 2}},
    };
    std::uniform_real_distribution<float> place(-35, 35);
    std::uniform_real_distribution<float> hop(-2, 2);
    std::size_t met = 0;
    std::size_t grown = 0;
    for (int step = 0; step < 20; ++step) {
        for (int cast = 0; cast < 30; ++cast) {
            const btVector3 from(place(field.random), 3, place(field.random));
            const btVector3 to = cast % 3 == 0   ? from - btVector3(0, 6, 0)
                                 : cast % 3 == 1 ? from + btVector3(hop(field.random), 0, hop(field.random))
                                                 : btVector3(place(field.random), 0.5F, place(field.random));
            for (const auto& box : boxes) {
                for (const int mask : {1 << 1, 1 << 2 | 1 << 3, 1 << 0 | 1 << 2, 1 << 5}) {
                    Recorder tree(from, to);
                    field.world.broadphase.rayTest(from, to, tree, box.min, box.max);
                    Recorder masked(from, to);
                    WalkMaskedSweep(field.world, from, to, box.min, box.max, masked, mask);
                    ASSERT_EQ(masked.met, OnMask(tree.met, mask)) << "step " << step << ", cast " << cast;
                    met += masked.met.size();
                    Recorder line(from, to);
                    field.world.broadphase.rayTest(from, to, line);
                    grown += OnMask(tree.met, mask).size() - OnMask(line.met, mask).size();
                }
            }
        }
        StepWithChanges(field, layered.owners, step);
    }
    EXPECT_GT(met, 20U * 30);
    EXPECT_GT(grown, 0U) << "some bodies are met only through the grown boxes";
}

// Swept casts whose grown box ends on a body's box, stops a hair short of it, or runs along its faces, meet
// what the walk of the trees meets.
TEST(RayPatchTest, SweptCastsOfAMaskAtTheEdgesOfTheBoxesMeetWhatTheWalkMeets) {
    testing::TestEngine engine;
    Field field;
    Layered layered(field);
    const btVector3 extent(0.5F, 0.5F, 0.5F);
    std::size_t met = 0;
    for (std::size_t i = 1; i < field.objects.size(); i += 7) {
        const btDbvtVolume& box =
            static_cast<const btDbvtProxy*>(field.objects[i]->getBroadphaseHandle())->leaf->volume;
        const std::vector<Segment> casts = EdgeCasts(box.Mins() - extent, box.Maxs() + extent);
        for (const auto& cast : casts) {
            // One layer's bodies, few enough to be met one by one rather than by the walk.
            const int mask = 1 << (i % 4);
            Recorder tree(cast.from, cast.to);
            field.world.broadphase.rayTest(cast.from, cast.to, tree, -extent, extent);
            Recorder masked(cast.from, cast.to);
            WalkMaskedSweep(field.world, cast.from, cast.to, -extent, extent, masked, mask);
            ASSERT_EQ(masked.met, OnMask(tree.met, mask)) << "box " << i;
            met += masked.met.size();
        }
    }
    EXPECT_GT(met, 0U);
}

// Ground of triangles over a grid of 4 m cells with hills, turned and moved a little, as a map's terrain.
class Terrain {
public:
    Terrain() {
        constexpr int kCells = 40;
        for (int z = 0; z <= kCells; ++z) {
            for (int x = 0; x <= kCells; ++x)
                corners.emplace_back(4.0F * x - 80, 3 * std::sin(0.3F * x) * std::cos(0.2F * z),
                                     4.0F * z - 80);
        }
        for (int z = 0; z < kCells; ++z) {
            for (int x = 0; x < kCells; ++x) {
                const int a = z * (kCells + 1) + x;
                for (const int i : {a, a + kCells + 1, a + 1, a + 1, a + kCells + 1, a + kCells + 2})
                    indices.push_back(i);
            }
        }
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(corners.size()), &corners[0][0], static_cast<int>(sizeof(btVector3)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        object.setCollisionShape(shape.get());
        object.setWorldTransform(
            btTransform(btQuaternion(btVector3(0, 1, 0), 0.1F), btVector3(1.5F, -0.5F, 2)));
        world.world.addCollisionObject(&object);
    }
    ~Terrain() { world.world.removeCollisionObject(&object); }

    SceneWorld world{0, nullptr};
    std::vector<btVector3> corners;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject object;
};

struct Hit {
    btScalar fraction;
    btVector3 normal;
    int triangle;
    bool operator==(const Hit&) const = default;
};

// Every hit told, in the order told.
class AllHits final : public btCollisionWorld::RayResultCallback {
public:
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool) override {
        hits.push_back({hit.m_hitFraction, hit.m_hitNormalLocal, hit.m_localShapeInfo->m_triangleIndex});
        return m_closestHitFraction;
    }
    std::vector<Hit> hits;
};

// Short casts down onto the ground, some straight through its grid's corners and edges where two triangles
// meet the ray at once: through the patch they hit the same triangles, in the same order, at the same
// fractions and normals as Bullet's cast against the mesh; a cast beyond the patch is Bullet's own.
TEST(RayPatchTest, ShortCastsMeetTheMeshsTrianglesAsBulletsCastDoes) {
    Terrain terrain;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-60, 60);
    std::uniform_real_distribution<float> wheel(-3.5F, 3.5F);
    std::uniform_int_distribution<int> grid(-14, 14);
    const btTransform& pose = terrain.object.getWorldTransform();
    int hit = 0;
    for (int vehicle = 0; vehicle < 200; ++vehicle) {
        const bool onGrid = vehicle % 4 == 0;
        const btVector3 centre(place(random), 2.6F, place(random));
        terrain.world.patch.known = false;
        for (int i = 0; i < 8; ++i) {
            btVector3 from = centre + btVector3(wheel(random), 0, wheel(random));
            if (onGrid)
                from = pose * btVector3(4.0F * grid(random), 3.1F, 4.0F * grid(random));
            const btVector3 to = from + btVector3(0, -3.9F, 0);
            Recorder walk(from, to);
            WalkRay(terrain.world, from, to, walk);
            ASSERT_TRUE(terrain.world.patch.known);
            AllHits expected;
            btTransform fromPose = btTransform::getIdentity();
            fromPose.setOrigin(from);
            btTransform toPose = btTransform::getIdentity();
            toPose.setOrigin(to);
            btCollisionWorld::rayTestSingle(fromPose, toPose, &terrain.object, terrain.shape.get(), pose,
                                            expected);
            AllHits found;
            CastThroughMesh(terrain.world, from, to, terrain.object, found);
            ASSERT_EQ(found.hits, expected.hits) << "vehicle " << vehicle << ", wheel " << i;
            hit += expected.hits.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(hit, 800);
}

// Long casts over the ground, beyond any patch, slanting down across its hills or skimming them along its
// grid's lines: they hit the same triangles, in the same order, at the same fractions and normals as Bullet's
// cast against the mesh.
TEST(RayPatchTest, LongCastsMeetTheMeshsTrianglesAsBulletsCastDoes) {
    Terrain terrain;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(-75, 75);
    std::uniform_real_distribution<float> height(-2, 6);
    std::uniform_int_distribution<int> grid(-19, 19);
    const btTransform& pose = terrain.object.getWorldTransform();
    int hit = 0;
    int many = 0;
    for (int cast = 0; cast < 300; ++cast) {
        btVector3 from(place(random), height(random), place(random));
        btVector3 to(place(random), height(random), place(random));
        if (cast % 3 == 0) {
            const float line = 4.0F * grid(random);
            from = pose * btVector3(line, 0.5F, -78);
            to = pose * btVector3(line, 0.5F, 78);
        }
        terrain.world.patch.known = false;
        AllHits expected;
        btTransform fromPose = btTransform::getIdentity();
        fromPose.setOrigin(from);
        btTransform toPose = btTransform::getIdentity();
        toPose.setOrigin(to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, &terrain.object, terrain.shape.get(), pose, expected);
        AllHits found;
        CastThroughMesh(terrain.world, from, to, terrain.object, found);
        ASSERT_EQ(found.hits, expected.hits) << "cast " << cast;
        hit += expected.hits.empty() ? 0 : 1;
        many += expected.hits.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(hit, 100);
    EXPECT_GT(many, 50) << "long casts cross the hills more than once";
}

struct SweepHit {
    btScalar fraction;
    btVector3 normal;
    btVector3 point;
    int triangle;
    bool operator==(const SweepHit&) const = default;
};

// Every hit of a sweep told, in the order told; the closest so far bounds the later ones, as for a caller
// that keeps the nearest.
class AllSweepHits final : public btCollisionWorld::ConvexResultCallback {
public:
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool) override {
        hits.push_back({hit.m_hitFraction, hit.m_hitNormalLocal, hit.m_hitPointLocal,
                        hit.m_localShapeInfo->m_triangleIndex});
        m_closestHitFraction = hit.m_hitFraction;
        return hit.m_hitFraction;
    }
    std::vector<SweepHit> hits;
};

// Balls swept over the hills, down into them, along them just clear of them and through their grid's
// corners: they meet the same triangles, in the same order, at the same fractions, points and normals as
// Bullet's own sweep against the mesh.
TEST(RayPatchTest, SweepsMeetTheMeshsTrianglesAsBulletsSweepDoes) {
    Terrain terrain;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-60, 60);
    std::uniform_real_distribution<float> height(-1, 8);
    std::uniform_real_distribution<float> step(-12, 12);
    std::uniform_real_distribution<float> size(0.05F, 1.5F);
    const btTransform& pose = terrain.object.getWorldTransform();
    int hit = 0;
    for (int shot = 0; shot < 600; ++shot) {
        btSphereShape ball(size(random));
        btVector3 from(place(random), height(random), place(random));
        if (shot % 5 == 0)
            from = pose * btVector3(4.0F * std::round(from.x() / 4), from.y(), 4.0F * std::round(from.z() / 4));
        const btVector3 to = from + btVector3(step(random), step(random) * 0.5F, step(random));
        const btTransform fromPose(btQuaternion::getIdentity(), from);
        const btTransform toPose(btQuaternion::getIdentity(), to);
        AllSweepHits expected;
        btCollisionWorld::objectQuerySingle(&ball, fromPose, toPose, &terrain.object, terrain.shape.get(), pose,
                                            expected, 0);
        AllSweepHits found;
        SweepThroughMesh(ball, fromPose, toPose, terrain.object, found, 0);
        ASSERT_EQ(found.hits, expected.hits) << "shot " << shot;
        hit += expected.hits.empty() ? 0 : 1;
    }
    EXPECT_GT(hit, 150);
}

}  // namespace
}  // namespace engine
