/*
 * Lines up widgets in a row or column against the world bounds of a reference widget. Each Align
 * adds up the sizes and paddings of the items that are shown, derives a starting edge from the
 * chosen position and moves the items one after another from there. HorizontalLayout and
 * VerticalLayout realign when started, enabled or on a language change. UniAligner handles both
 * directions and also follows its items, through StateEventSender and label signals, so it closes
 * the gap when one is hidden.
 */
#include "game/ui/Aligners.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(HorizontalLayout, "HorizontalLayout");
ENGINE_REGISTER_COMPONENT(VerticalLayout, "VerticalLayout");
ENGINE_REGISTER_COMPONENT(UniAligner, "UniAligner");

namespace {

// Counts hidden parents too: a widget that is itself active under an inactive parent takes no
// room.
bool IsShown(const engine::ui::Widget* renderer) {
    return renderer && renderer->gameObject()->activeInHierarchy();
}

// Moves the object's local position on one axis (0 x, 1 y) by the distance from `edge` to `target`.
// The edges are in world space: a line-up under a scaled parent (a marker shrunk with distance) moves its
// items by what they are off on the screen, not by that many of the parent's units.
void MoveEdgeTo(engine::Transform* transform, int axis, float edge, float target) {
    // The whole object moves by the gap, wherever its pivot lies. With position 50, edge 40 and
    // target 100, x changes by 60 to 110 and the edge lands on 100.
    engine::Vector3 world = transform->position();
    (axis == 0 ? world.x : world.y) -= edge - target;
    transform->SetPosition(world);
}

void LogMissingAlignOn(const engine::Component& component) {
    engine::Debug::LogError("Missing Reference 'alignOn' on object " +
                            MiscTools::GetFullTransformName(component.transform()));
}

}  // namespace

namespace Assets::Scripts::GUI::Layouts {

engine::GameObject* Layout::AlignItem::GetGameObject() const {
    engine::ui::Widget* renderer = objectToAlign.get();
    return renderer ? renderer->gameObject() : nullptr;
}

void Layout::AlignItem::Fields(engine::FieldVisitor& f) {
    f("objectToAlign", objectToAlign);
}

void Layout::Start() {
    Align();
}

void Layout::OnEnable() {
    // After the labels, which take their new texts at the normal priority.
    Dispatcher::Subscribe<EventId::OnLanguageChange>(engine::MakeDelegate(this, &Layout::OnLanguageChanged),
                                                     Dispatcher::NORMAL_PRIORITY + 1);
    // Aligns once more at the end of the frame, after size changes made during the frame.
    StartCoroutine(AlignAtEndOfFrame());
}

// The subscription lasts only while the layout is enabled; a language change missed meanwhile is
// made up for by the alignment on the next enable.
void Layout::OnDisable() {
    Dispatcher::Unsubscribe<EventId::OnLanguageChange>(
        engine::MakeDelegate(this, &Layout::OnLanguageChanged));
}

void Layout::OnLanguageChanged(EventInfo_SimpleEvent&) {
    Align();
}

engine::Routine Layout::AlignAtEndOfFrame() {
    co_yield engine::WaitForEndOfFrame{};
    Align();
}

// Align calls this before it touches any transform, so a layout without its reference logs an
// error and leaves everything in place.
bool Layout::CheckAlignOn() const {
    if (alignOn)
        return true;
    LogMissingAlignOn(*this);
    return false;
}

void Layout::Fields(engine::FieldVisitor& f) {
    f("alignOn", alignOn);
}

}  // namespace Assets::Scripts::GUI::Layouts

void HorizontalLayout::HorizontalAlignItem::Fields(engine::FieldVisitor& f) {
    AlignItem::Fields(f);
    f("paddingLeft", paddingLeft);
    f("paddingRight", paddingRight);
}

void HorizontalLayout::Align() {
    if (!CheckAlignOn())
        return;
    // The reset on the layout axis comes before any bounds are read, because world bounds of
    // widgets under this transform move along with it.
    engine::Vector3 own = transform()->localPosition();
    transform()->SetLocalPosition(engine::Vector3(0, own.y, own.z));
    float total = 0;
    for (const HorizontalAlignItem& item : objectsToAlign)
        if (const engine::ui::Widget* renderer = item.objectToAlign.get(); IsShown(renderer))
            total += item.paddingLeft + renderer->WorldBounds().size().x + item.paddingRight;
    // Take a reference from 0 to 400, widths 100 and 60 and a left padding of 10 each. The total
    // is 180, so Center starts at 110; the left edges land on 120 and 230, and the row ends at
    // 290.
    const engine::Bounds reference = alignOn->WorldBounds();
    float start = reference.min().x;
    if (position == HorizontalPositions::Center)
        start = reference.center().x - total / 2;
    else if (position == HorizontalPositions::Right)
        start = reference.max().x - total;
    for (const HorizontalAlignItem& item : objectsToAlign) {
        engine::ui::Widget* renderer = item.objectToAlign.get();
        // The same test as in the sum above. If the two differed, the row would no longer fit the
        // total that its start was derived from.
        if (!IsShown(renderer))
            continue;
        const float width = renderer->WorldBounds().size().x;
        SnapTo(start + item.paddingLeft, renderer);
        start += item.paddingLeft + width + item.paddingRight;
    }
}

void HorizontalLayout::SnapTo(float snapPos, engine::ui::Widget* renderer) {
    if (renderer)
        MoveEdgeTo(renderer->transform(), 0, renderer->WorldBounds().min().x, snapPos);
}

void HorizontalLayout::Fields(engine::FieldVisitor& f) {
    Layout::Fields(f);
    f("position", position);
    f("objectsToAlign", objectsToAlign);
}

void VerticalLayout::VerticalAlignItem::Fields(engine::FieldVisitor& f) {
    AlignItem::Fields(f);
    f("paddingTop", paddingTop);
    f("paddingBottom", paddingBottom);
}

void VerticalLayout::Align() {
    if (!CheckAlignOn())
        return;
    engine::Vector3 own = transform()->localPosition();
    transform()->SetLocalPosition(engine::Vector3(own.x, 0, own.z));
    float total = 0;
    for (const VerticalAlignItem& item : objectsToAlign)
        if (const engine::ui::Widget* renderer = item.objectToAlign.get(); IsShown(renderer))
            total += item.paddingTop + renderer->WorldBounds().size().y + item.paddingBottom;
    const engine::Bounds reference = alignOn->WorldBounds();
    // `start` is the bottom of the stack in each case, here for a stack whose top meets the top of
    // the reference.
    float start = reference.max().y - total;
    if (position == VerticalPositions::Middle)
        start = reference.center().y - total / 2;
    else if (position == VerticalPositions::Bottom)
        start = reference.min().y;
    // y grows upwards and the stack is built from the bottom, so the last item is placed first.
    // Without paddings, heights 50 and 30 under a top edge of 300 start at 220: the second item
    // stands at 220 and the first at 250, ending at 300.
    for (auto it = objectsToAlign.rbegin(); it != objectsToAlign.rend(); ++it) {
        engine::ui::Widget* renderer = it->objectToAlign.get();
        if (!IsShown(renderer))
            continue;
        const float height = renderer->WorldBounds().size().y;
        SnapTo(start + it->paddingTop, renderer);
        start += it->paddingTop + height + it->paddingBottom;
    }
}

void VerticalLayout::SnapTo(float snapPos, engine::ui::Widget* renderer) {
    if (renderer)
        MoveEdgeTo(renderer->transform(), 1, renderer->WorldBounds().min().y, snapPos);
}

void VerticalLayout::Fields(engine::FieldVisitor& f) {
    Layout::Fields(f);
    f("position", position);
    f("objectsToAlign", objectsToAlign);
}

// Gives the object a StateEventSender if it has none. Calling it twice for one object is harmless:
// the list is searched first, so Align is not subscribed to the same sender again.
void UniAlignerBase::AddPanelButtonSubscription(engine::GameObject* object) {
    if (!object)
        return;
    StateEventSender* sender = object->GetComponent<StateEventSender>();
    if (!sender)
        sender = object->AddComponent<StateEventSender>();
    const engine::Ref<StateEventSender> ref(sender);
    if (std::find(stateEventSenders.begin(), stateEventSenders.end(), ref) != stateEventSenders.end())
        return;
    stateEventSenders.push_back(ref);
    sender->StateChanged += engine::MakeDelegate(this, &UniAlignerBase::OnButtonStateChanged);
}

void UniAlignerBase::RemovePanelButtonSubscription(engine::GameObject* object) {
    StateEventSender* sender = object ? object->GetComponent<StateEventSender>() : nullptr;
    if (!sender)
        return;
    const auto found = std::find(stateEventSenders.begin(), stateEventSenders.end(), engine::Ref(sender));
    // Only a sender that this aligner listed is unsubscribed. The component itself stays on the
    // object, as others may listen to it.
    if (found == stateEventSenders.end())
        return;
    stateEventSenders.erase(found);
    sender->StateChanged -= engine::MakeDelegate(this, &UniAlignerBase::OnButtonStateChanged);
}

void UniAlignerBase::OnButtonStateChanged(StateEventSender*, bool) {
    Align();
}

void UniAlignerBase::OnItemChanged() {
    Align();
}

void UniAlignerBase::OnEnable() {
    Align();
}

// These subscriptions last from here to OnDestroy, not just while the aligner is enabled. Items
// that are hidden now are included, so that showing one later makes room for it.
void UniAlignerBase::Start() {
    for (engine::GameObject* object : GetItemsList()) {
        AddPanelButtonSubscription(object);
        if (engine::ui::Label* label = object ? object->GetComponent<engine::ui::Label>() : nullptr) {
            // A label's width follows its text, font and scale, and each change shifts the items
            // after it. Align itself changes only positions.
            const auto realign = engine::MakeDelegate(this, &UniAlignerBase::OnItemChanged);
            label->textChanged() += realign;
            label->fontChanged() += realign;
            label->scaleChanged() += realign;
        }
    }
    Align();
}

void UniAlignerBase::OnDestroy() {
    // Walks the items as they are now and builds equal delegates, which is what removes the ones
    // added in Start.
    for (engine::GameObject* object : GetItemsList()) {
        RemovePanelButtonSubscription(object);
        if (engine::ui::Label* label = object ? object->GetComponent<engine::ui::Label>() : nullptr) {
            const auto realign = engine::MakeDelegate(this, &UniAlignerBase::OnItemChanged);
            label->textChanged() -= realign;
            label->fontChanged() -= realign;
            label->scaleChanged() -= realign;
        }
    }
}

void UniAlignerBase::Fields(engine::FieldVisitor& f) {
    f("stateEventSenders", stateEventSenders);
}

// The widget wins when both references are set. Size, MaxBounds and MinBounds choose in the same
// order, so all four describe the same object; with neither set the result is null here and zero
// there.
engine::GameObject* UniAligner::UniAlignerItem::GetGameObject() const {
    if (engine::ui::Widget* renderer = objectToAlign.get())
        return renderer->gameObject();
    if (engine::ui::Layout* l = layout.get())
        return l->gameObject();
    return nullptr;
}

engine::Vector3 UniAligner::UniAlignerItem::Size() const {
    if (const engine::ui::Widget* renderer = objectToAlign.get())
        return renderer->WorldBounds().size();
    if (const engine::ui::Layout* l = layout.get())
        return l->GetMaxBounds() - l->GetMinBounds();
    return engine::Vector3::zero();
}

engine::Vector3 UniAligner::UniAlignerItem::MaxBounds() const {
    if (const engine::ui::Widget* renderer = objectToAlign.get())
        return renderer->WorldBounds().max();
    if (const engine::ui::Layout* l = layout.get())
        return l->GetMaxBounds();
    return engine::Vector3::zero();
}

engine::Vector3 UniAligner::UniAlignerItem::MinBounds() const {
    if (const engine::ui::Widget* renderer = objectToAlign.get())
        return renderer->WorldBounds().min();
    if (const engine::ui::Layout* l = layout.get())
        return l->GetMinBounds();
    return engine::Vector3::zero();
}

void UniAligner::UniAlignerItem::Fields(engine::FieldVisitor& f) {
    f("objectToAlign", objectToAlign);
    f("layout", layout);
    f("paddingBefore", paddingBefore);
    f("paddingAfter", paddingAfter);
}

void UniAligner::Align() {
    if (!alignOn) {
        LogMissingAlignOn(*this);
        return;
    }
    engine::Vector3 own = transform()->localPosition();
    transform()->SetLocalPosition(isVertical ? engine::Vector3(own.x, 0, own.z)
                                             : engine::Vector3(0, own.y, own.z));
    // Points into objectsToAlign, which must not change during this call. Measuring and placing
    // both use this one list, so they agree on which items are shown.
    std::vector<const UniAlignerItem*> valid;
    float total = 0;
    for (const UniAlignerItem& item : objectsToAlign) {
        const engine::GameObject* object = item.GetGameObject();
        if (!object || !object->activeInHierarchy())
            continue;
        valid.push_back(&item);
        const engine::Vector3 size = item.Size();
        total += item.paddingBefore + (isVertical ? size.y : size.x) + item.paddingAfter;
    }
    const engine::Bounds reference = alignOn->WorldBounds();
    float start = 0;
    if (isVertical) {
        // In a column Left means top and Right means bottom, and `start` is the top edge of the
        // stack. For a reference from 0 to 100 and heights 20 and 30 without paddings, the total
        // is 50 and the start is 100, 75 or 50.
        if (position == Positions::Left)
            start = reference.max().y;
        else if (position == Positions::Center)
            start = reference.center().y + total / 2;
        else if (position == Positions::Right)
            start = reference.min().y + total;
        // Goes down from the top, so the list order is the order on screen and no reversal is
        // needed as in VerticalLayout. Each item is therefore snapped by its upper edge.
        for (const UniAlignerItem* item : valid) {
            const float height = item->Size().y;
            SnapTo(start - item->paddingBefore, item->MaxBounds(), item->GetGameObject());
            start -= item->paddingBefore + height + item->paddingAfter;
        }
    } else {
        if (position == Positions::Left)
            start = reference.min().x;
        else if (position == Positions::Center)
            start = reference.center().x - total / 2;
        else if (position == Positions::Right)
            start = reference.max().x - total;
        for (const UniAlignerItem* item : valid) {
            const float width = item->Size().x;
            // A row grows to the right, so the left edge is the one to snap.
            SnapTo(start + item->paddingBefore, item->MinBounds(), item->GetGameObject());
            start += item->paddingBefore + width + item->paddingAfter;
        }
    }
}

// The caller picks the corner, upper for a column and lower for a row; only the coordinate on the
// layout axis is used.
void UniAligner::SnapTo(float snapPos, engine::Vector3 corner, engine::GameObject* object) const {
    if (object)
        MoveEdgeTo(object->transform(), isVertical ? 1 : 0, isVertical ? corner.y : corner.x, snapPos);
}

void UniAligner::Insert(UniAlignerItem item, int position) {
    // Read before the item is moved into the list, since the moved-from item should not be asked
    // for its object afterwards.
    engine::GameObject* object = item.GetGameObject();
    const auto count = static_cast<int>(objectsToAlign.size());
    // Positions out of range append. With three items, -1 and 5 both become 3, while 0 puts the
    // item first.
    const int at = position < 0 || position > count ? count : position;
    objectsToAlign.insert(objectsToAlign.begin() + at, std::move(item));
    // Covers items added after Start has run. For one added earlier, Start finds the sender
    // already listed. The new item is not placed here but at the next Align.
    AddPanelButtonSubscription(object);
}

void UniAligner::AddItem(engine::ui::Widget* renderer, float paddingBefore, float paddingAfter,
                         int position) {
    // A null widget is refused, so it cannot become an entry that has no object.
    if (!renderer) {
        engine::Debug::LogError("Cant add item to UniAligner! Renderer is NULL.");
        return;
    }
    UniAlignerItem item;
    item.objectToAlign = renderer;
    item.paddingBefore = paddingBefore;
    item.paddingAfter = paddingAfter;
    Insert(std::move(item), position);
}

void UniAligner::AddItem(engine::ui::Layout* layout, float paddingBefore, float paddingAfter, int position) {
    if (!layout) {
        engine::Debug::LogError("Cant add item to UniAligner! _layout is NULL.");
        return;
    }
    UniAlignerItem item;
    // Only the layout reference is set, so the item is measured by the layout's bounds instead of
    // a widget's.
    item.layout = layout;
    item.paddingBefore = paddingBefore;
    item.paddingAfter = paddingAfter;
    Insert(std::move(item), position);
}

// Leaves out items that have neither a widget nor a layout, but keeps hidden ones: their
// subscriptions are what reports that they are shown again.
std::vector<engine::GameObject*> UniAligner::GetItemsList() const {
    std::vector<engine::GameObject*> objects;
    for (const UniAlignerItem& item : objectsToAlign)
        if (engine::GameObject* object = item.GetGameObject())
            objects.push_back(object);
    return objects;
}

void UniAligner::Fields(engine::FieldVisitor& f) {
    UniAlignerBase::Fields(f);
    f("alignOn", alignOn);
    f("position", position);
    f("isVertical", isVertical);
    f("objectsToAlign", objectsToAlign);
}
