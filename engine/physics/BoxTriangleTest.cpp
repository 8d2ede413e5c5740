/*
 * Checks the separating-axis shortcut for a box over a triangle in two ways. The first test puts
 * hand-placed poses to the predicate alone. The second draws random pairs and runs Bullet's convex
 * search and the shortcut algorithm on each, taking Bullet's contacts as the expected ones. Both
 * runs share one fixture's shapes and manifold, which is emptied before each run, so a difference
 * can come only from the algorithm.
 */
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include <random>
#include <vector>

#include "engine/physics/BulletWorld.h"

namespace engine {
namespace {

struct Contact {
    btVector3 onA;
    btVector3 onB;
    btScalar distance;
};

// A box over a ground triangle, met by Bullet's own search or by the algorithm that first looks for an axis
// between them, on a manifold of their own, as a mesh's triangle meets a body's box.
class BoxOverTriangle {
public:
    BoxOverTriangle() {
        boxObject.setCollisionShape(&box);
        triangleObject.setCollisionShape(&triangle);
        triangle.setMargin(0);
        // Bullet takes the manifold's breaking threshold from both objects' shapes, so the shapes
        // must be set first.
        manifold = dispatcher.getNewManifold(&boxObject, &triangleObject);
    }
    // An algorithm handed a manifold does not own it, so the fixture gives it back while the
    // dispatcher still lives.
    ~BoxOverTriangle() { dispatcher.releaseManifold(manifold); }

    template <class Algorithm>
    std::vector<Contact> Contacts(const btTransform& pose) {
        boxObject.setWorldTransform(pose);
        // Points left by the previous run would otherwise persist and be counted as this one's.
        manifold->clearManifold();
        const btCollisionObjectWrapper a(nullptr, &box, &boxObject, pose, -1, -1);
        const btCollisionObjectWrapper b(nullptr, &triangle, &triangleObject,
                                         triangleObject.getWorldTransform(), 0, 7);
        btCollisionAlgorithmConstructionInfo info(&dispatcher, 0);
        info.m_manifold = manifold;
        Algorithm algorithm(manifold, info, &a, &b, &depth, 0, 3);
        btManifoldResult result(&a, &b);
        result.setPersistentManifold(manifold);
        algorithm.processCollision(&a, &b, btDispatcherInfo(), &result);
        std::vector<Contact> contacts;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            contacts.push_back({point.m_localPointA, point.m_localPointB, point.getDistance()});
        }
        return contacts;
    }

    // The dispatcher keeps a pointer to the configuration, which must therefore be declared before
    // it and outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btGjkEpaPenetrationDepthSolver depth;
    btBoxShape box{btVector3(1.6F, 0.6F, 3.2F)};
    btTriangleShape triangle{btVector3(-4, 0, -4), btVector3(4, 0.5F, -3), btVector3(0, -0.3F, 5)};
    btCollisionObject boxObject;
    btCollisionObject triangleObject;
    btPersistentManifold* manifold = nullptr;
};

TEST(BoxTriangleTest, ApartOnlyBeyondReachAlongAnAxis) {
    const btVector3 half(1, 0.5F, 2);
    const btVector3 flat[3] = {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
    const btTransform identity = btTransform::getIdentity();
    const auto above = [](btScalar height, btScalar roll = 0) {
        return btTransform(btQuaternion(btVector3(0, 0, 1), roll), btVector3(0, height, 0));
    };
    struct Case {
        const char* name;
        btTransform box;
        btScalar reach;
        bool apart;
    };
    // The box is 0.5 from centre to face, so a height of 0.58 leaves a gap of 0.08, within the
    // reach of 0.1, and 0.62 leaves 0.12, beyond it. Rolled by 0.6, its lowest edge lies about
    // 0.98 below the centre. Beside the triangle the box straddles its plane, so only the box's
    // own x axis tells them apart.
    const Case cases[] = {
        {"resting on it", above(0.5F), 0.1F, false},
        {"within reach above it", above(0.58F), 0.1F, false},
        {"beyond reach above it", above(0.62F), 0.1F, true},
        {"far above it", above(3), 0.1F, true},
        {"sunk into it", above(0.2F), 0.1F, false},
        // Tilted, the box's lowest edge reaches further down than its face would.
        {"tilted, its edge within reach", above(0.9F, 0.6F), 0.1F, false},
        {"tilted, its edge beyond reach", above(1.4F, 0.6F), 0.1F, true},
        {"beside it", btTransform(btQuaternion::getIdentity(), btVector3(20, 0, 0)), 0.1F, true},
        {"below it", above(-0.62F), 0.1F, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxTriangleApart(half, c.box, flat, identity, c.reach), c.apart) << c.name;
    // Corners in a line have a zero cross product and so give no normal. The gap is 0.05, within
    // reach, and the missing normal must not count as a separation.
    const btVector3 line[3] = {{-5, 0, 0}, {5, 0, 0}, {0, 0, 0}};
    EXPECT_FALSE(BoxTriangleApart(half, above(0.55F), line, identity, 0.1F)) << "a triangle without area";
}

// The algorithm leaves out only triangles that Bullet's search would find no contact with: over boxes at
// random turns and heights about the contact distance, above a large triangle or by small ones about the
// box's corners and edges, both keep the same points to the bit.
TEST(BoxTriangleTest, KeepsEveryContactOfBulletsSearch) {
    BoxOverTriangle pair;
    // The fixed seed repeats the same cases from run to run, so a reported case number can be
    // found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    // Copied before the loop overwrites the shape's corners.
    const btVector3 large[3] = {pair.triangle.m_vertices1[0], pair.triangle.m_vertices1[1],
                                pair.triangle.m_vertices1[2]};
    int touching = 0;
    int apart = 0;
    for (int i = 0; i < 40000; ++i) {
        for (int k = 0; k < 3; ++k) {
            const btVector3 near(2.2F * unit(random), 0.3F * unit(random), 4 * unit(random));
            // Even cases take the large triangle, odd ones a small one whose corners are spread
            // along x by 0, 1.6 and 3.2.
            pair.triangle.m_vertices1[k] = i % 2 == 0 ? large[k] : near + btVector3(1.6F * k, 0, 0);
        }
        // The small z offset keeps an all-zero draw from being normalized.
        const btVector3 axis = btVector3(unit(random), unit(random), unit(random)) + btVector3(0, 0, 1e-3F);
        const btQuaternion turn(axis.normalized(), 0.4F * unit(random));
        const btVector3 half = pair.box.getHalfExtentsWithMargin();
        // World up, seen in the box's frame, gives how far the lowest corner lies below the
        // centre: 0.6 when unturned. The height drawn next puts that corner within 0.3 of y = 0,
        // above or below.
        const btScalar lowest = half.dot(quatRotate(turn.inverse(), btVector3(0, 1, 0)).absolute());
        const btVector3 at(3 * unit(random), lowest + 0.3F * unit(random), 3 * unit(random));
        const btTransform pose(turn, at);
        const std::vector<Contact> expected = pair.Contacts<btConvexConvexAlgorithm>(pose);
        const std::vector<Contact> found = pair.Contacts<BoxTriangleAlgorithm>(pose);
        // Stops the test on a mismatch, since the loop below indexes both lists by one count.
        ASSERT_EQ(found.size(), expected.size()) << "case " << i;
        for (std::size_t k = 0; k < found.size(); ++k) {
            EXPECT_EQ(found[k].onA, expected[k].onA) << "case " << i;
            EXPECT_EQ(found[k].onB, expected[k].onB) << "case " << i;
            EXPECT_EQ(found[k].distance, expected[k].distance) << "case " << i;
        }
        (expected.empty() ? apart : touching) += 1;
    }
    // Guards against a hollow pass: the draws must give over a tenth of the cases to each outcome.
    EXPECT_GT(touching, 4000);
    EXPECT_GT(apart, 4000);
}

}  // namespace
}  // namespace engine
