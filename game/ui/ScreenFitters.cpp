/*
 * Three components fit interface objects to a position or to the screen. Centerer works only when
 * called, VerticalExpander compares the camera's bottom edge in every LateUpdate, and
 * ResolutionAwareUILayoutResizer reacts to the ResolutionChanged event. The last two take the
 * current camera from GameData, do nothing without one, and remember the last whole-number edge or
 * height so that an unchanged screen causes no reshaping.
 */
#include "game/ui/ScreenFitters.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(Centerer, "Centerer");
ENGINE_REGISTER_COMPONENT(VerticalExpander, "VerticalExpander");
ENGINE_REGISTER_COMPONENT(ResolutionAwareUILayoutResizer, "ResolutionAwareUILayoutResizer");

namespace {

// Halves go to the even neighbour: 10.5 gives 10 and 11.5 gives 12.
int32_t RoundedToEven(float value) {
    return static_cast<int32_t>(core::RoundHalfToEven(value));
}

}  // namespace

// The box starts inside out, so the first live renderer sets both corners. If there is none it
// stays inside out, which the comparison of low.x with high.x detects, and the centre becomes
// zero.
void Centerer::CalcCenter() {
    constexpr float far = std::numeric_limits<float>::max();
    engine::Vector2 low(far, far);
    engine::Vector2 high(-far, -far);
    for (const engine::Ref<engine::ui::Widget>& ref : renderers) {
        const engine::ui::Widget* renderer = ref.get();
        if (!renderer)
            continue;
        const engine::Bounds bounds = renderer->WorldBounds();
        low = engine::Vector2(std::min(low.x, bounds.min().x), std::min(low.y, bounds.min().y));
        high = engine::Vector2(std::max(high.x, bounds.max().x), std::max(high.y, bounds.max().y));
    }
    const bool any = low.x <= high.x;
    // The centre takes this object's own z, so the shift in AlignObjects leaves the renderers'
    // depth alone.
    center = any ? engine::Vector3((low.x + high.x) / 2, (low.y + high.y) / 2, transform()->position().z)
                 : engine::Vector3::zero();
}

// One shift is worked out before anything moves and applied to the whole group, which keeps the
// renderers' spacing. Afterwards center still holds the centre from before the move.
void Centerer::AlignObjects() {
    CalcCenter();
    const engine::Vector3 shift = transform()->position() - center;
    for (const engine::Ref<engine::ui::Widget>& ref : renderers)
        if (engine::ui::Widget* renderer = ref.get())
            renderer->transform()->SetPosition(renderer->transform()->position() + shift);
}

void Centerer::Fields(engine::FieldVisitor& f) {
    f("renderers", renderers);
    f("center", center);
}

void VerticalExpander::VerticalAlign() {
    const engine::ui::UICamera* camera = GameData::CurSceneTk2dGuiCamera();
    if (!camera)
        return;
    float offset = manualBottomOffset;
    // A manual offset other than 0 wins over the bar; with neither, the layout reaches the screen
    // edge itself.
    if (offset == 0)
        if (const engine::ui::Widget* bar = bottomSpriteRenderer.get())
            offset = bar->WorldBounds().size().y;
    if (engine::ui::Layout* layout = mainLayout.get()) {
        const float bottom = camera->ScreenExtents().yMin();
        // Reshape receives the distance still missing, not a target. With a bottom of -320, a bar
        // of 80 and a lower edge at -100 it is 80 - 320 + 100 = -140, which brings the edge to
        // -240.
        layout->Reshape(engine::Vector3(0, offset + bottom - layout->GetMinBounds().y, 0),
                        engine::Vector3::zero());
    }
    for (const engine::Ref<engine::ui::SlicedSprite>& ref : spritesToExpand) {
        if (engine::ui::SlicedSprite* sprite = ref.get()) {
            const engine::Vector2 dimensions = sprite->dimensions();
            sprite->SetDimensions(
                engine::Vector2(dimensions.x, static_cast<float>(RoundedToEven(dimensions.y))));
        }
    }
}

// While the object is hidden the edge is not recorded, so a change made meanwhile is caught up on
// the first late update after it is shown.
void VerticalExpander::LateUpdate() {
    const engine::ui::UICamera* camera = GameData::CurSceneTk2dGuiCamera();
    if (!camera || !gameObject()->activeInHierarchy())
        return;
    // Truncated to whole units, so a move from -320.2 to -320.7 does not count as a change.
    const auto edge = static_cast<int32_t>(camera->ScreenExtents().yMin());
    if (edge == m_lastCamHeight)
        return;
    m_lastCamHeight = edge;
    VerticalAlign();
}

void VerticalExpander::Fields(engine::FieldVisitor& f) {
    f("mainLayout", mainLayout);
    f("bottomSpriteRenderer", bottomSpriteRenderer);
    f("manualBottomOffset", manualBottomOffset);
    f("spritesToExpand", spritesToExpand);
}

void ResolutionAwareUILayoutResizer::Awake() {
    Dispatcher::Subscribe(
        EventId::ResolutionChanged,
        engine::MakeDelegate(this, &ResolutionAwareUILayoutResizer::ResolutionChangedEventHandler));
}

void ResolutionAwareUILayoutResizer::OnDestroy() {
    // The delegate must name the same object and method as the one in Awake for the subscription
    // to be found.
    Dispatcher::Unsubscribe(
        EventId::ResolutionChanged,
        engine::MakeDelegate(this, &ResolutionAwareUILayoutResizer::ResolutionChangedEventHandler));
}

void ResolutionAwareUILayoutResizer::Start() {
    // The native height is taken as the starting point, so the direct call below applies the whole
    // difference between the design and the present screen.
    if (const engine::ui::UICamera* camera = GameData::CurSceneTk2dGuiCamera())
        lastCamHeight = RoundedToEven(camera->NativeScreenExtents().height);
    ResolutionChangedEventHandler(EventId::ResolutionChanged, nullptr);
}

void ResolutionAwareUILayoutResizer::ResolutionChangedEventHandler(EventId, EventInfo*) {
    const engine::ui::UICamera* camera = GameData::CurSceneTk2dGuiCamera();
    if (!camera)
        return;
    const std::string self = gameObject()->name() + " (ResolutionAwareUILayoutResizer)";
    if (debug)
        engine::Debug::LogError(core::Format("{0}, ResolutionChangedEventHandler", self));
    const int32_t height = RoundedToEven(camera->ScreenExtents().height);
    if (height == lastCamHeight)
        return;
    // Negative when the screen grew: from 640 to 680 it is -40, which lowers the bottom edges by
    // 40. Going on to 600 gives 80 and raises them.
    const int32_t delta = lastCamHeight - height;
    if (debug)
        engine::Debug::LogError(
            core::Format("{0}, ResolutionChangedEventHandler, reshaping with delta {1}", self, delta));
    for (const engine::Ref<engine::ui::Layout>& ref : layoutsToReshape) {
        if (engine::ui::Layout* layout = ref.get())
            layout->Reshape(engine::Vector3(0, static_cast<float>(delta), 0), engine::Vector3::zero());
        else
            engine::Debug::LogError(core::Format("{0}, ResolutionChangedEventHandler, layout == null", self));
    }
    // The next change is measured from here, so successive deltas add up instead of starting again
    // from the design height.
    lastCamHeight = height;
}

void ResolutionAwareUILayoutResizer::Fields(engine::FieldVisitor& f) {
    f("layoutsToReshape", layoutsToReshape);
    f("debug", debug);
}
