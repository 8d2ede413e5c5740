#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Renderer.h"

namespace engine::ui {

// Where a widget's origin sits on its rectangle, and the screen point an Anchor holds to.
enum class AnchorPoint : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

constexpr auto EnumNameTable(AnchorPoint) {
    using enum AnchorPoint;
    return std::to_array<EnumEntry<AnchorPoint>>({
        {UpperLeft, "UpperLeft"},
        {UpperCenter, "UpperCenter"},
        {UpperRight, "UpperRight"},
        {MiddleLeft, "MiddleLeft"},
        {MiddleCenter, "MiddleCenter"},
        {MiddleRight, "MiddleRight"},
        {LowerLeft, "LowerLeft"},
        {LowerCenter, "LowerCenter"},
        {LowerRight, "LowerRight"},
    });
}

// The point's place on a unit rectangle: x 0 (left) to 1 (right), y 0 (bottom) to 1 (top); the middle for a
// point out of the table. Inline: the markers ask it of every widget of theirs at every frame.
inline Vector2 AnchorFraction(AnchorPoint point) {
    static constexpr float kX[] = {0.0F, 0.5F, 1.0F, 0.0F, 0.5F, 1.0F, 0.0F, 0.5F, 1.0F};
    static constexpr float kY[] = {1.0F, 1.0F, 1.0F, 0.5F, 0.5F, 0.5F, 0.0F, 0.0F, 0.0F};
    const auto index = static_cast<unsigned>(point);
    return index < 9 ? Vector2(kX[index], kY[index]) : Vector2(0.5F, 0.5F);
}

// Base of the visible interface elements: colour with alpha, depth, the pivot of its rectangle
// and a scale of its own (apart from the transform's). Nothing is drawn; the geometry is real.
class Widget : public Renderer {
public:
    Widget();
    // The current client's widgets that are not destroyed yet, in the order they were made: touches and
    // pictures look for widgets here rather than cast every component of the scenes.
    static std::vector<Widget*> AllWidgets();
    // The same widgets as handles, in place: for a walk that makes and destroys none as it goes, without the
    // copy (a touch's search reads every one of them).
    static const std::vector<Ref<Widget>>& LiveWidgets();

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float alpha() const { return color_.a; }
    // Keeps red, green and blue.
    void SetAlpha(float alpha) { color_.a = alpha; }

    // Higher is in front.
    int depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    // The renderer's place among others of its layer; drawn after lower orders.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    AnchorPoint pivot() const { return pivot_; }
    void SetPivot(AnchorPoint pivot) { pivot_ = pivot; }

    Vector3 scale() const { return scale_; }
    virtual void SetScale(Vector3 scale) { scale_ = scale; }

    // The rectangle's size in the widget's local units, its own scale applied.
    virtual Vector2 Size() const = 0;
    // The rectangle placed by the pivot around the transform's origin, in world space.
    Bounds WorldBounds() const override;

    void Fields(FieldVisitor& f) override;

private:
    Color color_ = Color::white();
    int depth_ = 0;
    int sortingOrder_ = 0;
    AnchorPoint pivot_ = AnchorPoint::MiddleCenter;
    Vector3 scale_ = Vector3::one();
    // The box last made, with the size and pivot it was made of and the pose clock's count then: every touch
    // measures the touchable widgets under it, which mostly stand where they stood at the last touch.
    struct KeptBounds {
        bool kept = false;
        std::uint64_t size = 0;
        AnchorPoint pivot = AnchorPoint::MiddleCenter;
        std::uint64_t at = 0;
        Bounds box;
    };
    mutable KeptBounds keptBounds_;
};

}  // namespace engine::ui
