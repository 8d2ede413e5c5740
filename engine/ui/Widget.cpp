#include "engine/ui/Widget.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Fields.h"

namespace engine::ui {
namespace {

struct MadeWidgets {
    std::vector<Ref<Widget>> widgets;
    std::size_t sweptTo = 0;
};

void Sweep(MadeWidgets& made) {
    std::erase_if(made.widgets, [](const Ref<Widget>& widget) { return !widget; });
    made.sweptTo = made.widgets.size();
}

}  // namespace

Widget::Widget() {
    isWidget_ = true;
    MadeWidgets& made = Live<MadeWidgets>();
    // Destroyed widgets leave empty handles behind; a sweep whenever the list has doubled keeps it within
    // twice the live ones.
    if (made.widgets.size() >= 2 * made.sweptTo + 64)
        Sweep(made);
    made.widgets.emplace_back(this);
}

std::vector<Widget*> Widget::AllWidgets() {
    MadeWidgets& made = Live<MadeWidgets>();
    Sweep(made);
    std::vector<Widget*> widgets;
    widgets.reserve(made.widgets.size());
    for (const Ref<Widget>& widget : made.widgets)
        widgets.push_back(widget.get());
    return widgets;
}

const std::vector<Ref<Widget>>& Widget::LiveWidgets() {
    MadeWidgets& made = Live<MadeWidgets>();
    Sweep(made);
    return made.widgets;
}

Bounds Widget::WorldBounds() const {
    const Vector2 size = Size();
    const auto sizeBits = std::bit_cast<std::uint64_t>(std::array<float, 2>{size.x, size.y});
    KeptBounds& kept = keptBounds_;
    // A transform is stamped at every change of its local pose or parent, so a chain stamped no later than
    // the box carries its corners to the same places.
    if (kept.kept && kept.size == sizeBits && kept.pivot == pivot_ && !transform()->ChangedSince(kept.at))
        return kept.box;
    kept.at = Transform::PoseClockNow();
    const Vector2 fraction = AnchorFraction(pivot_);
    const Vector2 min(-fraction.x * size.x, -fraction.y * size.y);
    const Vector2 max = min + size;
    // The four corners go up the chain together.
    std::array<Vector3, 4> corners = {Vector3(min.x, min.y, 0), Vector3(max.x, min.y, 0),
                                      Vector3(min.x, max.y, 0), Vector3(max.x, max.y, 0)};
    transform()->TransformPoints(corners);
    Vector3 low = corners[0];
    Vector3 high = low;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        low = Vector3::Min(low, corners[i]);
        high = Vector3::Max(high, corners[i]);
    }
    Bounds bounds;
    bounds.SetMinMax(low, high);
    kept = {true, sizeBits, pivot_, kept.at, bounds};
    return bounds;
}

void Widget::Fields(FieldVisitor& f) {
    f("color", color_);
    f("depth", depth_);
    f("sortingOrder", sortingOrder_);
    f("pivot", pivot_);
    f("scale", scale_);
}

}  // namespace engine::ui
