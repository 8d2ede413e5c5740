#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/fwd.h"

namespace engine {

class Ray;

// Whether a query finds triggers: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction : int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

// SweepPassesClear for a run of many sweeps (the shells of a frame), with the box around the bodies read
// once for the run. It holds as long as no body came, went or was brought up to date by a query since; after
// anything that may have changed them (a hit handled), Refresh reads it again.
// A trigger sweeps take (Physics::queriesHitTriggers) has its own box: a sweep that starts within it never
// finds it, so the play area's trigger around the whole map does not make every sweep a full cast.
class SweepPass {
public:
    void Refresh();
    // Inlined into the caller's loop: a call would pass the ends through memory.
    [[gnu::always_inline]] bool PassesClear(Vector3 from, Vector3 to, float radius) const {
        if (!anyBody)
            return true;
        // Wide enough for the rounding of the cast's own end, which it takes from its normalised direction;
        // summed in pairs, so that the adds need not wait on one another.
        const float span = ((std::fabs(from.x) + std::fabs(to.x)) + (std::fabs(from.y) + std::fabs(to.y))) +
                           (std::fabs(from.z) + std::fabs(to.z));
        const float pad = (radius > 0 ? radius : 0.0F) + 1e-3F + span * 1e-5F;
        if (!Clear(lo, hi, from, to, pad)) {
            // Within the box around them all, a sweep may still pass between the bodies (shells fly
            // among aircraft spread over a map, high over its ground).
            if (solidCount < 0)
                return false;
            for (int i = 0; i < solidCount; ++i) {
                if (!Clear(solid[i].lo, solid[i].hi, from, to, pad))
                    return false;
            }
        }
        for (int i = 0; i < heldCount; ++i) {
            if (!Clear(held[i].lo, held[i].hi, from, to, pad) && !held[i].Holds(from))
                return false;
        }
        return true;
    }

private:
    friend class SweepPassBuilder;
    // A trigger's box, and its shape when it is a box, a ball or a capsule, to tell a start inside it.
    struct Held {
        Vector3 lo;
        Vector3 hi;
        Vector3 centre;
        // The shape's turn undone, and its half size each way (a ball: its radius in x; a capsule: its
        // radius in x and half its segment in y; y 0 for a shape that tells no start inside).
        Quaternion unturn;
        Vector3 half;
        bool ball = false;
        // A capsule's axis in its own space, -1 for another shape.
        int capsuleAxis = -1;
        // Most triggers (a map's bounds) lie along the world's axes: their turn need not be undone.
        bool turned = true;
        // A box along the world's axes within the shape by more than the test below can round off: a start
        // in it is held without the test (every shell starts within the map's bounds). None for a turned
        // shape.
        bool inner = false;
        Vector3 innerLo;
        Vector3 innerHi;
        // Well within, so that a start on its surface, which the cast does not skip, never counts.
        bool Holds(Vector3 at) const {
            if (inner && at.x > innerLo.x && at.x < innerHi.x && at.y > innerLo.y && at.y < innerHi.y &&
                at.z > innerLo.z && at.z < innerHi.z)
                return true;
            const Vector3 off = at - centre;
            if (ball)
                return half.x > 1e-3F && off.magnitude() < half.x - 1e-3F;
            Vector3 local = turned ? unturn * off : off;
            if (capsuleAxis >= 0) {
                float& along = capsuleAxis == 0 ? local.x : capsuleAxis == 1 ? local.y : local.z;
                along -= std::clamp(along, -half.y, half.y);
                return half.x > 1e-3F && local.magnitude() < half.x - 1e-3F;
            }
            return std::fabs(local.x) < half.x - 1e-3F && std::fabs(local.y) < half.y - 1e-3F &&
                   std::fabs(local.z) < half.z - 1e-3F;
        }
    };
    static constexpr int kHeld = 8;
    static constexpr int kSolid = 40;
    struct Solid {
        Vector3 lo;
        Vector3 hi;
    };

    // Written so that a coordinate that is not a number never counts as clear. Height first: most sweeps
    // that pass clear pass over everything.
    static bool Clear(Vector3 lo, Vector3 hi, Vector3 from, Vector3 to, float pad) {
        return std::min(from.y, to.y) - pad > hi.y || std::max(from.y, to.y) + pad < lo.y ||
               std::min(from.x, to.x) - pad > hi.x || std::max(from.x, to.x) + pad < lo.x ||
               std::min(from.z, to.z) - pad > hi.z || std::max(from.z, to.z) + pad < lo.z;
    }

    bool anyBody = false;
    // Around every body but the triggers held on their own.
    Vector3 lo;
    Vector3 hi;
    int heldCount = 0;
    std::array<Held, kHeld> held{};
    // Each body's box within it, -1 for more bodies than they hold.
    int solidCount = 0;
    std::array<Solid, kSolid> solid{};
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

// Queries of the physics worlds of the loaded scenes. The worlds take the objects' transforms at each
// fixed step, at the first query of a frame and after colliders come or go; a transform moved in
// between counts after SyncTransforms. Activity and layers count at once. A cast that starts inside a
// collider does not find it. Only enabled colliders of active objects on a layer of the mask are found.
// Hit distances hold to about a millionth of the span of the world from the cast's origin.
class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider on the ray within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider a ball of `radius` meets as it moves from `origin` along `direction`.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether a ball of `radius` moving from `from` to `to` stays clear of the box around every body a
    // query would look at now: a cast along it then meets nothing, whatever its mask, and need not be
    // made. Cheap, for a pass over many short casts of which few come near anything.
    static bool SweepPassesClear(Vector3 from, Vector3 to, float radius);
    // The same box for many sweeps in a row, read once (see SweepPass).
    static SweepPass BeginSweeps();
    // Every collider the capsule between the two cap centres meets as it moves, nearest first, written
    // into `results`; the count written, never more than the buffer holds.
    static int CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                   std::span<RaycastHit> results, float maxDistance = Infinity,
                                   int layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The colliders that overlap the ball or the turned box (half its size each way), in the order
    // they were made.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
        int layerMask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether queries that leave it to the default find triggers; true until set, per engine.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // The solver's iterations a step in every world of the current engine, those made later and, from
    // their next step, those there are; 10 until set, per engine.
    static int defaultSolverIterations();
    static void SetDefaultSolverIterations(int count);

    static void SyncTransforms();

    // The layer collision matrix of the current engine: bodies on ignored pairs pass through each other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
