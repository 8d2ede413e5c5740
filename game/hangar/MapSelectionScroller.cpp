/*
 * Eases the hangar's card list along until the selected card stands in the middle of the view. A
 * change of selection, a change of game mode or the component being enabled restarts one
 * coroutine, which turns the card's position into a scroll value and approaches it frame by frame.
 * If the selected toggle has no usable card in the list, the coroutine raises a waiting flag and
 * ends, and the page's list-ready event starts it again. Awake subscribes to the page, its toggle
 * group and the dispatcher, and OnDestroy undoes these.
 */
#include "game/hangar/MapSelectionScroller.h"

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"

ENGINE_REGISTER_COMPONENT(MapSelectionScroller, "MapSelectionScroller");

namespace {

constexpr int EVENT_PRIORITY = 3;

// The card whose toggle is the group's selected one; null when there is none.
MapSelectorItem* CardOf(const MapSelection& selection, const engine::ui::ToggleButton* toggle) {
    for (const engine::Ref<MapSelectorItem>& card : selection.MapSelectors())
        if (card && card->UiToggleButton() == toggle)
            return card.get();
    return nullptr;
}

}  // namespace

void MapSelectionScroller::Awake() {
    scrollableArea = GetComponent<engine::ui::ScrollArea>();
    if (MapSelection* selection = mapSelection.get()) {
        selection->MapsListReady() += engine::MakeDelegate(this, &MapSelectionScroller::OnMapsListReady);
        listenedGroup = selection->MapSelectorsToggleButtonGroup();
        if (engine::ui::ToggleButtonGroup* group = listenedGroup.get())
            group->onChange() += engine::MakeDelegate(this, &MapSelectionScroller::OnSelectionChanged);
    }
    Dispatcher::Subscribe<EventId::GameModeChanged, &MapSelectionScroller::OnGameModeChanged>(this,
                                                                                              EVENT_PRIORITY);
}

void MapSelectionScroller::OnDestroy() {
    if (MapSelection* selection = mapSelection.get())
        selection->MapsListReady() -= engine::MakeDelegate(this, &MapSelectionScroller::OnMapsListReady);
    if (engine::ui::ToggleButtonGroup* group = listenedGroup.get())
        group->onChange() -= engine::MakeDelegate(this, &MapSelectionScroller::OnSelectionChanged);
    Dispatcher::Unsubscribe<EventId::GameModeChanged, &MapSelectionScroller::OnGameModeChanged>(this);
}

void MapSelectionScroller::OnEnable() {
    StartScrolling();
}

void MapSelectionScroller::OnDisable() {
    StopAllCoroutines();
}

void MapSelectionScroller::StartScrolling() {
    // The subscriptions last from Awake to OnDestroy, so events also arrive while this component
    // is off; OnEnable then starts the scroll.
    if (!gameObject()->activeInHierarchy() || !enabled())
        return;
    // Two running coroutines would both write the area's value, so the former one is stopped
    // first.
    StopAllCoroutines();
    StartCoroutine(ScrollToSelected());
}

void MapSelectionScroller::OnSelectionChanged(engine::ui::ToggleButtonGroup*) {
    const engine::ui::ScrollArea* area = scrollableArea.get();
    // A selection made while the list is hidden makes no sound.
    if (!area || !area->gameObject()->activeInHierarchy())
        return;
    // The clip set on the component plays only when the first call returns false.
    if (!AudioDispatcher::PlayClip(UIHangarSoundEnum::SelectMap, false) && clickSelectMapSound)
        AudioDispatcher::PlayClip(clickSelectMapSound.get());
    StartScrolling();
}

void MapSelectionScroller::OnGameModeChanged(EventInfo_SimpleEvent&) {
    StartScrolling();
}

void MapSelectionScroller::OnMapsListReady() {
    // A rebuild nobody waited for leaves the scroll position as it is.
    if (!waitingForMapsUpdate)
        return;
    waitingForMapsUpdate = false;
    StartScrolling();
}

engine::Routine MapSelectionScroller::ScrollToSelected() {
    MapSelection* selection = mapSelection.get();
    engine::ui::ToggleButtonGroup* group = selection ? selection->MapSelectorsToggleButtonGroup() : nullptr;
    engine::ui::ToggleButton* selected = group ? group->selectedToggleButton() : nullptr;
    engine::ui::ScrollArea* area = scrollableArea.get();
    if (!selected || !area)
        co_return;
    engine::Ref<MapSelectorItem> card = CardOf(*selection, selected);
    if (!card || !card->UiItem()) {
        waitingForMapsUpdate = true;
        co_return;
    }
    const float hidden = area->ContentLength() - area->VisibleAreaLength();
    // The value is the share of the hidden length that lies before the view. With 2000 of content,
    // a view of 1000 and a card at 1100 it is (1100 - 500) / 1000 = 0.6. Content that fits the
    // view gives 0 instead of a division by zero.
    const float target =
        hidden > 0 ? (card->transform()->localPosition().x - 0.5f * area->VisibleAreaLength()) / hidden : 0;
    const float start = area->Value();
    float t = 0;
    // The player's swipe ends the scroll for good; it does not resume when the finger lifts.
    while (t < scrollingDuration && !area->IsSwipeScrollingInProgress()) {
        // Frames pass between the steps and the card can leave the list meanwhile, so it is
        // checked before each write.
        if (!card || !card->UiItem()) {
            waitingForMapsUpdate = true;
            co_return;
        }
        area->SetValue(start + (target - start) * engine::Mathf::SmoothStep(
                                                      0, 1, engine::Mathf::Clamp01(t / scrollingDuration)));
        co_yield nullptr;
        t += engine::Time::deltaTime();
    }
}

void MapSelectionScroller::Fields(engine::FieldVisitor& f) {
    f("scrollingDuration", scrollingDuration);
    f("clickSelectMapSound", clickSelectMapSound);
    f("mapSelection", mapSelection);
}
