/*
 * Shows or hides a column of buttons as a whole, and lets the player slide it between a hidden and
 * a shown position by pulling or tapping a handle. RightPanel decides whether its object is
 * active, from the message box and a list of senders that want it hidden. RightPanelController
 * measures the active buttons to find the two positions; input handlers start moves, and Update
 * steps them, repeats the layout at intervals and corrects the column's place. Periodic layout and
 * correction wait for the first page change. Which object's press counts as a pull depends on
 * isShown, so ShowPanel and HidePanel must be the ones to change it.
 */
#include "game/hangar/RightPanel.h"

#include <algorithm>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/GameData.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(RightPanel, "RightPanel");
ENGINE_REGISTER_COMPONENT(RightPanelController, "RightPanelController");

namespace {
// After the ordinary handlers of a page change, so the pages have laid out their buttons.
constexpr int PAGE_CHANGE_PRIORITY = 4;
}  // namespace

void RightPanel::Fields(engine::FieldVisitor& f) {
    f("rightPanel", rightPanel);
}

// Subscriptions last from Awake to OnDestroy, not just while the object is active:
// UpdateVisibility switches this very object off, and it must still hear the event that brings it
// back.
void RightPanel::Awake() {
    instance.Take(this);
    Dispatcher::Subscribe<EventId::MessageBoxChangeVisibility, &RightPanel::OnMessageBoxChangeVisibility>(
        this);
    Dispatcher::Subscribe<EventId::ChangeElementStateRequest, &RightPanel::OnChangeElementStateRequest>(this);
}

void RightPanel::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MessageBoxChangeVisibility, &RightPanel::OnMessageBoxChangeVisibility>(
        this);
    Dispatcher::Unsubscribe<EventId::ChangeElementStateRequest, &RightPanel::OnChangeElementStateRequest>(
        this);
    instance.Release(this);
}

// Can be asked at any time: with no panel, no column or no scroll area, the answer is false.
bool RightPanel::IsSwipeScrolling() {
    const RightPanel* panel = Instance();
    const ScrollableVerticalPanel* column = panel ? panel->rightPanel.get() : nullptr;
    const engine::ui::ScrollArea* area = column ? column->scrollableArea.get() : nullptr;
    return area && area->IsSwipeScrollingInProgress();
}

// Recomputed from both conditions on each call, so closing a message box does not reveal the panel
// while a sender still wants it hidden. SetActive is skipped when nothing changes.
void RightPanel::UpdateVisibility() {
    state = !MessageBox::IsShown() && panelHiders.empty();
    if (gameObject()->activeSelf() != state)
        gameObject()->SetActive(state);
}

void RightPanel::OnMessageBoxChangeVisibility(EventInfo_B&) {
    UpdateVisibility();
}

// A request with state false adds its sender to the hiders, and one with state true removes it.
// Each sender is held at most once: if A hides twice, B hides and A then shows, only B is left and
// the panel stays hidden until B shows too.
void RightPanel::OnChangeElementStateRequest(EventInfo_U& info) {
    const ChangeElementStateRequestInfo* request = ChangeElementStateRequestInfo::From(info);
    // Requests meant for other element types arrive on the same event and are ignored.
    if (!request || !request->ForMe<RightPanel>())
        return;
    const auto found = std::find(panelHiders.begin(), panelHiders.end(), request->sender);
    if (!request->state && found == panelHiders.end())
        panelHiders.push_back(request->sender);
    else if (request->state && found != panelHiders.end())
        panelHiders.erase(found);
    UpdateVisibility();
}

void RightPanelController::Fields(engine::FieldVisitor& f) {
    f("btnPull", btnPull);
    f("scrollableArea", scrollableArea);
    f("VerticalPanel", VerticalPanel);
    f("arrowSprite", arrowSprite);
    f("indicator", indicator);
    f("btnSale", btnSale);
    f("bottomMask", bottomMask);
    f("indicatorUpdateRate", indicatorUpdateRate);
    f("salesActivatedHeight", salesActivatedHeight);
    f("pullButtonIndent", pullButtonIndent);
}

void RightPanelController::Awake() {
    instance.Take(this);
    Dispatcher::Subscribe<EventId::PageChanged, &RightPanelController::OnPageChanged>(this,
                                                                                      PAGE_CHANGE_PRIORITY);
    if (engine::Transform* handle = btnPull.get()) {
        btnPullItem = handle->gameObject()->GetComponent<engine::ui::UIItem>();
        if (auto* button = handle->gameObject()->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &RightPanelController::OnClick));
    }
    if (engine::ui::ScrollArea* area = scrollableArea.get()) {
        areaItem = area->gameObject()->GetComponent<engine::ui::UIItem>();
        // This content transform is what slides; the scroll area around it is placed separately by
        // the layout.
        if (engine::ui::LayoutContainer* content = area->contentLayoutContainer())
            containerTransform = content->transform();
    }
    // The column starts hidden, so at first only the handle's press begins a pull. Releases are
    // heard from both the handle and the list for good, as only the press handler is swapped
    // later.
    if (engine::ui::UIItem* handle = btnPullItem.get()) {
        handle->onDown().Add(engine::MakeDelegate(this, &RightPanelController::OnDown));
        handle->onUp().Add(engine::MakeDelegate(this, &RightPanelController::OnUp));
    }
    if (engine::ui::UIItem* list = areaItem.get())
        list->onUp().Add(engine::MakeDelegate(this, &RightPanelController::OnUp));
    indicatorCheckRoutine = CoroutineHelper::Play(IndicatorCheck(engine::Ref<RightPanelController>(this)));
}

// The routine is stopped before the instance is released, so it does not go on polling for a
// controller that is going away.
void RightPanelController::OnDestroy() {
    if (indicatorCheckRoutine)
        CoroutineHelper::Stop(indicatorCheckRoutine);
    instance.Release(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &RightPanelController::OnPageChanged>(this);
}

engine::Transform* RightPanelController::Container() const {
    return containerTransform.get();
}

void RightPanelController::OnPageChanged(EventInfo_U&) {
    StartInitial();
}

// Runs on every page change, since pages may alter the buttons and the layout must follow.
void RightPanelController::StartInitial() {
    SetArrow();
    // The lift is added to the current position, so it may happen only once; without the flag each
    // page change would raise the panel by another UNSALED_LIFT.
    if (!setUp) {
        setUp = true;
        if (!btnSale) {
            const engine::Vector3 at = transform()->localPosition();
            transform()->SetLocalPosition(engine::Vector3(at.x, at.y + UNSALED_LIFT, at.z));
        }
    }
    if (engine::ui::ScrollArea* area = scrollableArea.get())
        area->SetVisibleAreaLength(VISIBLE_LIST_LENGTH);
    UpdateContainerPosition();
}

void RightPanelController::SetArrow() {
    if (engine::Transform* arrow = arrowSprite.get())
        arrow->SetLocalRotation(engine::Quaternion::Euler(0, 0, isShown ? 90.0F : -90.0F));
}

// Places the scroll area, then derives the hidden and shown positions and the handle's place from
// the current buttons. It does not move the column itself; CheckPosition does that on the next
// Update.
void RightPanelController::UpdateContainerPosition() {
    engine::ui::ScrollArea* area = scrollableArea.get();
    const engine::GameObject* sale = btnSale.get();
    // An active sale button takes room at the top, so the list moves down by salesActivatedHeight
    // and the bottom mask is left where it was.
    if (sale && sale->activeSelf()) {
        if (area)
            area->transform()->SetLocalPosition(
                engine::Vector3(0, -static_cast<float>(salesActivatedHeight), 0));
    } else {
        if (area)
            area->transform()->SetLocalPosition(engine::Vector3::zero());
        // Lines the mask up with the top edge of the hangar's bottom panel in world coordinates,
        // or with 0 when there is no such panel.
        if (engine::GameObject* mask = bottomMask.get()) {
            const engine::ui::Widget* panel = ScrollableVerticalPanel::hangarMainMenuBottomPanel();
            const float top = panel ? panel->WorldBounds().max().y : 0.0F;
            const float lowered = GameData::IsGame(Game::DeepReign) ? NAVAL_MASK_LOWERING : 0.0F;
            const engine::Vector3 at = mask->transform()->position();
            mask->transform()->SetPosition(engine::Vector3(at.x, top - lowered, at.z));
        }
    }
    // Each active button adds its height plus one gap, the last one included. Two buttons of 60
    // with a gap of 10 give 140: hidden is y = 140, shown is y = 0, and with an indent of 5 the
    // handle goes to y = -145. The handle is left out by name, or it would push itself down.
    height = 0;
    if (const Halvo::ButtonsPanel::VerticalPanel* column = VerticalPanel.get())
        for (const engine::Ref<Halvo::ButtonsPanel::PanelButton>& ref : column->buttons) {
            const Halvo::ButtonsPanel::PanelButton* button = ref.get();
            if (!button || !button->gameObject()->activeSelf() ||
                button->gameObject()->name() == PULL_BUTTON_NAME)
                continue;
            height += button->height + column->spaceBetweenButtons;
        }
    const float x = containerTransform ? containerTransform->localPosition().x : 0.0F;
    containerDefaultPosition = engine::Vector2(x, height);
    containerShowPosition = engine::Vector2(x, 0);
    if (engine::Transform* handle = btnPull.get()) {
        const engine::Vector3 at = handle->localPosition();
        handle->SetLocalPosition(engine::Vector3(at.x, -height - static_cast<float>(pullButtonIndent), at.z));
    }
}

// How far the column has come down from its hidden place: 0 when hidden, height when fully shown.
// With height 140 and y at 40 it is 100; it is negative when the column is above its hidden place.
float RightPanelController::PulledDistance() const {
    const float y = containerTransform ? containerTransform->localPosition().y : 0.0F;
    return containerDefaultPosition.y - y;
}

// Changes x and y only, so the container keeps its depth.
void RightPanelController::PutContainer(engine::Vector2 at) {
    if (engine::Transform* container = containerTransform.get())
        container->SetLocalPosition(engine::Vector3(at.x, at.y, container->localPosition().z));
}

void RightPanelController::Update() {
    // saleShown is empty until the first Update, which only records the state. Later changes
    // trigger a layout at once instead of waiting for the interval.
    if (const engine::GameObject* sale = btnSale.get()) {
        const bool shown = sale->activeSelf();
        if (saleShown && *saleShown != shown)
            UpdateContainerPosition();
        saleShown = shown;
    }
    StepMove();
    if (!setUp)
        return;
    // Buttons can be switched on or off without notice to this class, so the height is measured
    // again at intervals. This comes before CheckPosition, which then works with fresh positions.
    sinceRelayout += engine::Time::deltaTime();
    if (sinceRelayout >= RELAYOUT_INTERVAL) {
        sinceRelayout = 0;
        UpdateContainerPosition();
    }
    CheckPosition();
}

// Corrects the column each frame when it is neither held nor moving. A hidden column is pinned to
// its hidden place, which also returns a pull too short to open it. A shown one hides when less
// than SHOW_PULL is visible, for instance when its buttons have all gone and height is 0.
void RightPanelController::CheckPosition() {
    const bool idle = !isScrolling && !moving;
    if (!isShown && idle) {
        PutContainer(containerDefaultPosition);
    } else if (isShown && idle && PulledDistance() < SHOW_PULL) {
        HidePanel();
        PutContainer(containerDefaultPosition);
    }
    // Also while held: the column is never pulled past its top.
    if (isShown && PulledDistance() > height)
        PutContainer(containerShowPosition);
}

// While this is set, CheckPosition does not pin the column, so it can follow the finger.
void RightPanelController::OnDown() {
    isScrolling = true;
}

// On release, a shown column pulled back below HIDE_PULL slides away, and a hidden one pulled
// beyond SHOW_PULL slides open. One pushed above its hidden place is put back at once. In the
// remaining cases nothing starts here, and CheckPosition settles the column on the next Update.
void RightPanelController::OnUp() {
    isScrolling = false;
    const float pulled = PulledDistance();
    const float x = containerTransform ? containerTransform->localPosition().x : 0.0F;
    if (isShown) {
        if (pulled < HIDE_PULL)
            MoveContent(containerDefaultPosition, [this] { HidePanel(); });
    } else if (pulled > SHOW_PULL) {
        MoveContent(engine::Vector2(x, 0), [this] { ShowPanel(); });
    } else if (pulled < 0) {
        PutContainer(containerDefaultPosition);
    }
}

// isShown changes only when the move completes, so a second tap during a slide starts the same
// move again from where the column is, rather than reversing it.
void RightPanelController::OnClick(engine::GameObject*) {
    const float x = containerTransform ? containerTransform->localPosition().x : 0.0F;
    if (isShown)
        MoveContent(containerDefaultPosition, [this] { HidePanel(); });
    else
        MoveContent(engine::Vector2(x, 0), [this] { ShowPanel(); });
}

// Replaces any move in progress; the earlier move's callback is dropped without being called.
void RightPanelController::MoveContent(engine::Vector2 destination, std::function<void()> completed) {
    StopMove();
    progress = 0;
    moving = true;
    moveDestination = destination;
    moveCompleted = std::move(completed);
}

void RightPanelController::StopMove() {
    moving = false;
    moveCompleted = nullptr;
}

// Advances once per Update, so the length of a move is counted in frames. Each step interpolates
// from the current position, not from the start, so the move gathers speed: with 100 to go,
// progress 0.05 leaves 95 and progress 0.10 leaves 85.5. The last step, at 1, lands exactly on the
// destination.
void RightPanelController::StepMove() {
    if (!moving)
        return;
    progress += MOVE_STEP;
    // Twenty steps of 0.05 end the move, whatever the float sum of them comes to.
    if (progress > 1 - MOVE_STEP / 2)
        progress = 1;
    if (engine::Transform* container = containerTransform.get()) {
        const engine::Vector3 at = container->localPosition();
        PutContainer(engine::Vector2::Lerp(engine::Vector2(at.x, at.y), moveDestination, progress));
    }
    if (progress < 1)
        return;
    // The callback is taken out first because StopMove clears it, and because ShowPanel and
    // HidePanel call StopMove themselves; the local copy stays alive while it runs.
    std::function<void()> completed = std::move(moveCompleted);
    StopMove();
    if (completed)
        completed();
    if (engine::ui::ScrollArea* area = scrollableArea.get())
        area->SetEnabled(true);
}

void RightPanelController::ShowPanel() {
    // IndicatorCheck leaves the marker alone while the column is shown, so it has to be switched
    // off here.
    if (engine::GameObject* marker = indicator.get(); marker && marker->activeSelf())
        marker->SetActive(false);
    StopMove();
    // Moves the press handler from the handle to the list, so that dragging the open list counts
    // as holding it. The check keeps a repeated call from adding the handler twice.
    if (!isShown) {
        if (engine::ui::UIItem* handle = btnPullItem.get())
            handle->onDown().Remove(engine::MakeDelegate(this, &RightPanelController::OnDown));
        if (engine::ui::UIItem* list = areaItem.get())
            list->onDown().Add(engine::MakeDelegate(this, &RightPanelController::OnDown));
    }
    isShown = true;
    SetArrow();
    visibleToggled->Invoke();
}

// Reached both at the end of a slide and straight from CheckPosition, so it cancels any move and
// puts the column in its hidden place itself.
void RightPanelController::HidePanel() {
    StopMove();
    PutContainer(containerDefaultPosition);
    // The reverse of the swap in ShowPanel, done only if the column was shown; Awake has already
    // hooked the handle for the initial hidden state.
    if (isShown) {
        if (engine::ui::UIItem* list = areaItem.get())
            list->onDown().Remove(engine::MakeDelegate(this, &RightPanelController::OnDown));
        if (engine::ui::UIItem* handle = btnPullItem.get())
            handle->onDown().Add(engine::MakeDelegate(this, &RightPanelController::OnDown));
    }
    isShown = false;
    SetArrow();
    visibleToggled->Invoke();
}

// Holds the controller through a Ref and tests it after each wait, since the object may be
// destroyed while the routine sleeps.
engine::Routine RightPanelController::IndicatorCheck(engine::Ref<RightPanelController> controller) {
    if (!controller)
        co_return;
    co_yield engine::WaitForSeconds(controller->indicatorUpdateRate);
    // Until attentionWanted has an answer, the marker is left as the scene set it. After that it
    // is refreshed at every interval while the column is hidden, and a missing answer counts as
    // no.
    while (controller && !attentionWanted().has_value())
        co_yield engine::WaitForSeconds(controller->indicatorUpdateRate);
    while (controller) {
        if (!controller->isShown)
            if (engine::GameObject* marker = controller->indicator.get())
                marker->SetActive(attentionWanted().value_or(false));
        co_yield engine::WaitForSeconds(controller->indicatorUpdateRate);
    }
}
