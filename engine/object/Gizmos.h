#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"

namespace engine {

// A component that draws debug shapes in the scene view: OnDrawGizmos on every pass, OnDrawGizmosSelected
// while its object is selected.
class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void OnDrawGizmos() {}
    virtual void OnDrawGizmosSelected() {}
};

// The scene view's debug drawing, headless: a pass asks the drawers of the loaded scenes to draw and keeps
// what they drew, so that a test or a tool can read it. Each drawer starts in white.
class Gizmos {
public:
    Gizmos() = delete;

    enum class Shape { Sphere, Line };
    struct Drawn {
        Shape shape;
        Vector3 from;
        // The line's end; the sphere's centre again.
        Vector3 to;
        float radius = 0.0F;
        Color color;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };

    static Color color();
    static void SetColor(Color color);
    // Outside a pass they draw nothing.
    static void DrawSphere(Vector3 center, float radius);
    static void DrawLine(Vector3 from, Vector3 to);

    // One pass over the active objects of the loaded scenes, their enabled drawers in scene order; the
    // selected objects' drawers also draw their selected shapes. What was drawn, in order.
    static std::vector<Drawn> DrawScene(std::span<GameObject* const> selection = {});
};

}  // namespace engine
