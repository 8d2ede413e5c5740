/*
 * Collects debug shapes into a list instead of rendering them. DrawScene points one shared pass at
 * its own list and visits the scene objects; the drawers' callbacks reach DrawSphere and DrawLine,
 * which append with the pass's current colour. The shared pass has no lock, so these calls belong
 * on one thread.
 */
#include "engine/object/Gizmos.h"

#include <algorithm>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/Find.h"

namespace engine {
namespace {

struct Pass {
    Color color = Color::white();
    std::vector<Gizmos::Drawn>* drawn = nullptr;
};

Pass& Current() {
    static Pass pass;
    return pass;
}

template <class Draw>
void Guarded(Draw&& draw) {
    // Resets before each callback, so a colour set in OnDrawGizmos does not carry into
    // OnDrawGizmosSelected or the next drawer.
    Current().color = Color::white();
    try {
        draw();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

Color Gizmos::color() { return Current().color; }

void Gizmos::SetColor(Color color) { Current().color = color; }

void Gizmos::DrawSphere(Vector3 center, float radius) {
    if (auto* drawn = Current().drawn) drawn->push_back({Shape::Sphere, center, center, radius, Current().color});
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    if (auto* drawn = Current().drawn) drawn->push_back({Shape::Line, from, to, 0.0F, Current().color});
}

std::vector<Gizmos::Drawn> Gizmos::DrawScene(std::span<GameObject* const> selection) {
    std::vector<Drawn> drawn;
    Pass& pass = Current();
    // Remembers the enclosing pass's list, so a DrawScene called from within a drawer fills its
    // own list and then hands back.
    std::vector<Drawn>* outer = std::exchange(pass.drawn, &drawn);
    VisitSceneObjects(false, [&](GameObject* object) {
        const bool selected = std::find(selection.begin(), selection.end(), object) != selection.end();
        for (GizmoDrawer* drawer : object->GetComponents<GizmoDrawer>()) {
            const auto* behaviour = dynamic_cast<const Behaviour*>(drawer);
            if (behaviour && !behaviour->enabled()) continue;
            Guarded([&] { drawer->OnDrawGizmos(); });
            if (selected) Guarded([&] { drawer->OnDrawGizmosSelected(); });
        }
        return false;
    });
    pass.drawn = outer;
    pass.color = Color::white();
    return drawn;
}

}  // namespace engine
