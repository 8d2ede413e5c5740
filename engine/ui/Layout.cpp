/*
 * Keeps a rectangle in local units, announces its changes, and packs such rectangles into a row or
 * a column. Reshape and RefreshLayout both end in SetBounds, so a container's new extent reaches
 * listeners the same way as a direct change. Inserting and removing only edit the item list;
 * nothing moves until RefreshLayout is called.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine::ui {

void Layout::SetBounds(Vector2 min, Vector2 max) {
    if (min == min_ && max == max_)
        return;
    // Stored before the event, so a handler that reads the bounds sees the new corners.
    min_ = min;
    max_ = max;
    reshaped_.Invoke(min_, max_);
}

Vector3 Layout::GetMinBounds() const {
    return transform()->TransformPoint(Vector3(min_.x, min_.y, 0));
}

Vector3 Layout::GetMaxBounds() const {
    return transform()->TransformPoint(Vector3(max_.x, max_.y, 0));
}

void Layout::Reshape(Vector3 dMin, Vector3 dMax) {
    SetBounds(min_ + Vector2(dMin.x, dMin.y), max_ + Vector2(dMax.x, dMax.y));
}

void Layout::Fields(FieldVisitor& f) {
    f("boundsMin", min_);
    f("boundsMax", max_);
}

void LayoutContainer::InsertLayout(int index, Layout* layout, bool fixedSize) {
    if (!layout)
        return;
    const int at = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + at, Item{Ref<Layout>(layout), fixedSize});
}

bool LayoutContainer::RemoveLayout(Layout* layout) {
    // Only the first match is removed; a layout inserted twice stays in once.
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [&](const Item& item) { return item.layout.get() == layout; });
    if (found == items_.end())
        return false;
    items_.erase(found);
    return true;
}

// In a row with spacing 2, items of 10 by 4 and 20 by 6 start at 0 and 12, and the bounds become
// (0, -6) to (32, 0). An item's size is read as it stands, so a nested container must be refreshed
// before the one around it.
void LayoutContainer::RefreshLayout() {
    float along = 0;
    float across = 0;
    bool first = true;
    for (const Item& item : items_) {
        Layout* layout = item.layout.get();
        if (!layout || !layout->gameObject()->activeInHierarchy())
            continue;
        // Added ahead of each placed item but the first, so skipped items leave no gap.
        if (!first)
            along += spacing;
        first = false;
        const Vector2 size = layout->Size();
        Transform* t = layout->transform();
        const Vector3 at = t->localPosition();
        // The item's top left goes to the running offset.
        if (direction == Direction::Horizontal) {
            t->SetLocalPosition(Vector3(along - layout->boundsMin().x, -layout->boundsMax().y, at.z));
            along += size.x;
            across = std::max(across, size.y);
        } else {
            t->SetLocalPosition(Vector3(-layout->boundsMin().x, -along - layout->boundsMax().y, at.z));
            along += size.y;
            across = std::max(across, size.x);
        }
    }
    if (direction == Direction::Horizontal)
        SetBounds(Vector2(0, -across), Vector2(along, 0));
    else
        SetBounds(Vector2(0, -along), Vector2(across, 0));
}

void LayoutContainer::Fields(FieldVisitor& f) {
    Layout::Fields(f);
    f("direction", direction);
    f("spacing", spacing);
}

ENGINE_REGISTER_COMPONENT(Layout, "Layout");
ENGINE_REGISTER_COMPONENT(LayoutContainer, "LayoutContainer");

}  // namespace engine::ui
