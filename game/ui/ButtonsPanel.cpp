/*
 * Places buttons in a column by setting their local y, and adds a hangar menu variant that also
 * sorts them, passes its length to a scroll area and fits its layout to a bottom panel. Start and
 * AddButton subscribe to the buttons, so a state change arrives at OnButtonStateChanged and from
 * there at the virtual Align, which picks the placement by alignBy. Placement reads the stored
 * height of a button and does not measure it, so CalculateHeight or the scene data must have set
 * it before.
 */
#include "game/ui/ButtonsPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(Halvo::ButtonsPanel::PanelButton, "Halvo.ButtonsPanel.PanelButton");
ENGINE_REGISTER_COMPONENT(Halvo::ButtonsPanel::VerticalPanel, "Halvo.ButtonsPanel.VerticalPanel");
ENGINE_REGISTER_COMPONENT(ScrollableVerticalPanel, "ScrollableVerticalPanel");

namespace Halvo::ButtonsPanel {

void PanelButton::CalculateHeight() {
    // The extremes start inverted so that the first widget replaces both. Without a widget, top
    // stays below bottom and the height becomes 0.
    float top = -std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    for (const engine::ui::Widget* renderer : gameObject()->GetComponentsInChildren<engine::ui::Widget>()) {
        const engine::Bounds bounds = renderer->WorldBounds();
        top = std::max(top, bounds.max().y);
        bottom = std::min(bottom, bounds.min().y);
    }
    height = top >= bottom ? top - bottom : 0.0F;
}

void PanelButton::Fields(engine::FieldVisitor& f) {
    f("height", height);
    f("priority", priority);
}

void VerticalPanel::Start() {
    for (const engine::Ref<PanelButton>& ref : buttons)
        if (PanelButton* button = ref.get())
            button->StateChanged += engine::MakeDelegate(this, &VerticalPanel::OnButtonStateChanged);
    Align();
}

void VerticalPanel::OnEnable() {
    // Align leaves this flag behind when it is called on an inactive panel. Without a pending
    // request, enabling the panel moves nothing.
    if (doAlignOnEnable) {
        Align();
        doAlignOnEnable = false;
    }
}

std::vector<PanelButton*> VerticalPanel::ShownButtons() const {
    std::vector<PanelButton*> shown;
    for (const engine::Ref<PanelButton>& ref : buttons)
        if (PanelButton* button = ref.get(); button && button->isActiveAndEnabled())
            shown.push_back(button);
    return shown;
}

void VerticalPanel::Align() {
    if (!isActiveAndEnabled()) {
        doAlignOnEnable = true;
        return;
    }
    if (buttons.empty())
        return;
    switch (alignBy) {
        case AlignType::Top:
            AlignByTop();
            break;
        case AlignType::Center:
            AlignByCenter();
            break;
        case AlignType::Bottom:
            AlignByBottom();
            break;
    }
}

void VerticalPanel::AlignByTop() {
    AlignBySide(AlignType::Top);
}

void VerticalPanel::AlignByBottom() {
    AlignBySide(AlignType::Bottom);
}

void VerticalPanel::AlignBySide(AlignType alignType) {
    if (alignType == AlignType::Center)
        return;
    // Top walks down from startYPos and Bottom walks up. With startYPos 100, a gap of 10 and
    // heights 40, 60 and 20, Top gives 100, 50, -20 and Bottom gives 100, 150, 220.
    const float direction = alignType == AlignType::Top ? -1.0F : 1.0F;
    float y = startYPos;
    for (PanelButton* button : ShownButtons()) {
        engine::Transform* t = button->transform();
        t->SetLocalPosition(engine::Vector3(t->localPosition().x, y, 0));
        y += direction * (button->height + spaceBetweenButtons);
    }
}

void VerticalPanel::AlignByCenter() {
    const std::vector<PanelButton*> shown = ShownButtons();
    const auto n = static_cast<float>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::Transform* t = shown[i]->transform();
        const engine::Vector3 at = t->localPosition();
        // The offset from -startYPos is the distance to the middle index times this button's own
        // height plus the gap. With startYPos 100, a gap of 10 and heights 40, 60 and 20, the
        // results are -50, -100 and -130.
        const float y =
            -startYPos - (static_cast<float>(i) - (n - 1) / 2) * (shown[i]->height + spaceBetweenButtons);
        t->SetLocalPosition(engine::Vector3(at.x, y, at.z));
    }
}

int VerticalPanel::GetActiveButtonsCount() const {
    // This reads the object's own active flag, while ShownButtons asks whether the component is
    // active and enabled, so the two counts can differ.
    return static_cast<int>(std::count_if(
        buttons.begin(), buttons.end(),
        [](const engine::Ref<PanelButton>& ref) { return ref && ref->gameObject()->activeSelf(); }));
}

void VerticalPanel::OnButtonStateChanged(StateEventSender*, bool) {
    Align();
}

void VerticalPanel::AddButton(PanelButton* button, int index) {
    if (!button || std::find(buttons.begin(), buttons.end(), engine::Ref(button)) != buttons.end())
        return;
    button->transform()->SetParent(transform(), false);
    const auto count = static_cast<int>(buttons.size());
    // In a panel of three buttons, -1 and 99 both become 3, which appends, and 0 inserts in front.
    const int at = index < 0 || index > count ? count : index;
    buttons.insert(buttons.begin() + at, engine::Ref(button));
    button->StateChanged += engine::MakeDelegate(this, &VerticalPanel::OnButtonStateChanged);
    Align();
}

void VerticalPanel::Fields(engine::FieldVisitor& f) {
    f("startYPos", startYPos);
    f("endOffset", endOffset);
    f("spaceBetweenButtons", spaceBetweenButtons);
    f("alignBy", alignBy);
    f("buttons", buttons);
    f("doAlignOnEnable", doAlignOnEnable);
}

}  // namespace Halvo::ButtonsPanel

using Halvo::ButtonsPanel::PanelButton;

namespace {

// An unset hook gives the same empty result as a missing hangar, so callers have one case to test.
std::optional<GameData::SceneGui> HangarGui() {
    return GameData::hangarGui ? GameData::hangarGui() : std::nullopt;
}

}  // namespace

void ScrollableVerticalPanel::Awake() {
    // Both events lead to the same refit. OnDestroy must drop the same two subscriptions, or the
    // bus would keep delegates to a destroyed panel.
    Dispatcher::Subscribe<EventId::AfterHangarInit>(
        engine::MakeDelegate(this, &ScrollableVerticalPanel::OnHangarEvent));
    Dispatcher::Subscribe<EventId::OnExitToHangar>(
        engine::MakeDelegate(this, &ScrollableVerticalPanel::OnHangarEvent));
}

void ScrollableVerticalPanel::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit>(
        engine::MakeDelegate(this, &ScrollableVerticalPanel::OnHangarEvent));
    Dispatcher::Unsubscribe<EventId::OnExitToHangar>(
        engine::MakeDelegate(this, &ScrollableVerticalPanel::OnHangarEvent));
}

void ScrollableVerticalPanel::OnHangarEvent(EventInfo_SimpleEvent&) {
    VerticalAlign();
}

void ScrollableVerticalPanel::Start() {
    // The base call subscribes to the buttons and stacks them through the overridden Align; the
    // layout is fitted afterwards.
    VerticalPanel::Start();
    VerticalAlign();
}

void ScrollableVerticalPanel::Align() {
    if (!isActiveAndEnabled()) {
        doAlignOnEnable = true;
        return;
    }
    if (buttons.empty())
        return;
    // Placement follows list order, so the sort has to come before it.
    SortButtons();
    if (alignBy == AlignType::Top)
        AlignByTop();
    else if (alignBy == AlignType::Center)
        AlignByCenter();
    if (engine::ui::ScrollArea* area = scrollableArea.get())
        area->SetContentLength(contentLength);
}

void ScrollableVerticalPanel::SortButtons() {
    MiscTools::Shuffle(buttons);
    // The stable sort keeps the shuffled order among equal priorities, which is what makes their
    // order random. A null reference counts as -1 and so goes ahead of priorities from 0 up.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const engine::Ref<PanelButton>& a, const engine::Ref<PanelButton>& b) {
                         return (a ? a->priority : -1) < (b ? b->priority : -1);
                     });
}

void ScrollableVerticalPanel::AlignByTop() {
    const std::vector<PanelButton*> shown = ShownButtons();
    // The column starts at -startYPos, unlike in the base class. With startYPos 100, a gap of 5,
    // endOffset 15 and heights 10, 20 and 30, the buttons stand at -100, -115 and -140. No gap
    // follows the last one, so y ends at -170 and contentLength is 185.
    float y = -startYPos;
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::Transform* t = shown[i]->transform();
        const engine::Vector3 at = t->localPosition();
        t->SetLocalPosition(engine::Vector3(at.x, y, at.z));
        y -= shown[i]->height + (i + 1 < shown.size() ? spaceBetweenButtons : 0.0F);
    }
    contentLength = std::abs(y - endOffset);
}

void ScrollableVerticalPanel::VerticalAlign() {
    mainLayout = GetComponentInParent<engine::ui::Layout>();
    engine::ui::Layout* layout = mainLayout.get();
    const std::optional<GameData::SceneGui> hangar = HangarGui();
    const engine::ui::Widget* panel = hangarMainMenuBottomPanel ? hangarMainMenuBottomPanel() : nullptr;
    if (!layout || !hangar || !hangar->tk2dGuiCamera || !panel)
        return;
    const engine::Bounds bounds = panel->WorldBounds();
    const float bottom = hangar->tk2dGuiCamera->ScreenExtents().yMin();
    // Reshape takes changes to the corners, not positions. With the screen bottom at -320, a panel
    // 90 high and a layout minimum of -100, the change is 90 - 320 + 100 = -130, which brings the
    // minimum to -230.
    layout->Reshape(engine::Vector3(0, bounds.size().y + bottom - layout->GetMinBounds().y, 0),
                    engine::Vector3::zero());
    if (engine::GameObject* mask = bottomMask.get()) {
        const engine::Vector3 at = mask->transform()->position();
        const float lowered = GameData::IsGame(Game::DeepReign) ? 23.0F : 0.0F;
        mask->transform()->SetPosition(engine::Vector3(at.x, bounds.max().y - lowered, at.z));
    }
}

void ScrollableVerticalPanel::LateUpdate() {
    const std::optional<GameData::SceneGui> hangar = HangarGui();
    if (!hangar || !hangar->tk2dGuiCamera)
        return;
    // The edge is cut to a whole number, so a shift from -320.2 to -320.6 causes no refit.
    // lastCamHeight starts at 0, so an edge of -320 triggers a fit on the first frame that has a
    // hangar camera.
    const auto edge = static_cast<int32_t>(hangar->tk2dGuiCamera->ScreenExtents().yMin());
    if (edge == lastCamHeight)
        return;
    lastCamHeight = edge;
    VerticalAlign();
}

void ScrollableVerticalPanel::Fields(engine::FieldVisitor& f) {
    VerticalPanel::Fields(f);
    f("scrollableArea", scrollableArea);
    f("mainLayout", mainLayout);
    f("bottomMask", bottomMask);
    f("contentLength", contentLength);
}
