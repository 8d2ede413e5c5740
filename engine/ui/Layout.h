#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine::ui {

// A box that other boxes are laid out by: its rectangle in the object's local units, the top left at
// (min.x, max.y). A change of the rectangle is announced with the new corners.
class Layout : public Script {
public:
    Vector2 boundsMin() const { return min_; }
    Vector2 boundsMax() const { return max_; }
    Vector2 Size() const { return max_ - min_; }
    // Raises reshaped when a corner changes.
    void SetBounds(Vector2 min, Vector2 max);
    Event<Vector2, Vector2>& reshaped() { return reshaped_; }
    // The corners in world space.
    Vector3 GetMinBounds() const;
    Vector3 GetMaxBounds() const;
    // Moves the corners by the changes (in local units); the parts laid out by it follow through
    // reshaped.
    void Reshape(Vector3 dMin, Vector3 dMax);

    void Fields(FieldVisitor& f) override;

private:
    Vector2 min_;
    Vector2 max_;
    Event<Vector2, Vector2> reshaped_;
};

// Lays its items one after another, in a row from the left or a column from the top, starting at its own
// origin, and takes the size they fill. Items inactive in the hierarchy take no space.
class LayoutContainer : public Layout {
public:
    enum class Direction : int { Horizontal = 0, Vertical = 1 };
    struct Item {
        Ref<Layout> layout;
        // Keeps its own size; the container does not stretch it.
        bool fixedSize = true;
    };

    Direction direction = Direction::Horizontal;
    float spacing = 0;

    const std::vector<Item>& items() const { return items_; }
    // An index past the end appends; a negative one inserts first.
    void InsertLayout(int index, Layout* layout, bool fixedSize);
    void AddLayout(Layout* layout, bool fixedSize) {
        InsertLayout(static_cast<int>(items_.size()), layout, fixedSize);
    }
    // False when the layout is not an item.
    bool RemoveLayout(Layout* layout);
    // Places the items and takes their extent as the container's bounds.
    void RefreshLayout();

    void Fields(FieldVisitor& f) override;

private:
    std::vector<Item> items_;
};

}  // namespace engine::ui
