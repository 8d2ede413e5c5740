/*
 * Changes one control's place and size through simulated touches instead of setting its values.
 * EditHudLayout opens the editor page, finds the control's agent, asks FreeDrag for an offset that
 * keeps the enlarged control clear of the others, plays the fingers over several frames, then
 * clicks save before OK. FreeDrag works in screen pixels, the unit the fingers move in, on
 * rectangles from ScreenRectOf and Grown. The page, the agent and the fingers are held by handle
 * and tested again after waits, and an early stop leaves its reason in `refusal`.
 */
#include "players/HudLayoutEditing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/BattleInterfaceRecord.h"
#include "game/hangar/HangarController.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/hud/BattleInterfaceHangarPage.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Settings.h"
#include "players/Fingers.h"
#include "players/Road.h"
#include "players/SettingsRoad.h"

namespace deepreign {
namespace {

constexpr int PAGE_FRAMES = 30;
// The drag and the pinch are both split into this many moves: 60 px left becomes 6 px a frame.
constexpr int DRAG_STEPS = 10;
// A person drags a control 60 px left and 40 px up, or, when that leaves it, grown by the pinch, over
// another control or near the screen's edge, to the nearest free place on a grid of such steps.
const engine::Vector2 DRAG{-60, 40};
// Steps to either side of the control's place: with steps of 60 by 40 px the search reaches 300 px
// sideways and 200 px up or down, 120 places once staying put is left out.
constexpr int GRID_STEPS = 5;
// The gap a person leaves between two controls, and between a control and the screen's edge, where the
// battle draws more of a control (the fire button's reload bar) than the editor's copy shows.
constexpr float CLEARANCE = 8;
constexpr float EDGE = 40;
// The fingers' distance at the start and the end of the pinch. FreeDrag takes their ratio, 1.3, as
// the control's growth, and the log line in EditHudLayout spells it out, so these change together.
constexpr float PINCH_FROM = 100;
constexpr float PINCH_TO = 130;

// Returns when the page is active or the frames have run out, without telling which, so the caller
// has to check the active page itself.
engine::Routine Opened(std::string name) {
    for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() != name; ++frame)
        co_yield nullptr;
}

std::string PlaceText(engine::Vector2 at, float scale) {
    return core::Format("({0:F0}, {1:F0}), scale {2:F2}", at.x, at.y, scale);
}

// A null root, a missing child and a child without a button all give false, as does a click the
// button does not take.
bool Click(engine::Transform* root, const char* name) {
    engine::Transform* found = root ? TransformExtensions::FindInHierarchy(*root, name) : nullptr;
    engine::ui::Button* button = found ? found->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->Click();
}

// The control as the screen shows it: every widget drawn under it, through the camera of its layer.
std::optional<engine::Rect> ScreenRectOf(const engine::GameObject& object) {
    // Stays empty until a widget is found that is enabled and has a camera, so a control that
    // draws nothing has no rectangle rather than one of zero size.
    std::optional<engine::Rect> rect;
    for (const engine::ui::Widget* widget : object.GetComponentsInChildren<engine::ui::Widget>()) {
        const int layer = widget->gameObject()->layer();
        const engine::ui::UICamera* camera =
            widget->enabled() ? engine::ui::UICamera::FindCameraForLayer(layer) : nullptr;
        if (camera == nullptr)
            continue;
        const engine::Vector3 a = camera->WorldToScreenPoint(widget->WorldBounds().min());
        const engine::Vector3 b = camera->WorldToScreenPoint(widget->WorldBounds().max());
        // The projected corners are sorted for each axis, since the world minimum need not land at
        // the screen minimum. From the second widget on, the rectangle found so far is merged in.
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        float x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
        if (rect) {
            x0 = std::min(x0, rect->xMin());
            y0 = std::min(y0, rect->yMin());
            x1 = std::max(x1, rect->xMax());
            y1 = std::max(y1, rect->yMax());
        }
        rect = engine::Rect::MinMaxRect(x0, y0, x1, y1);
    }
    return rect;
}

// The control keeps its middle while a pinch scales it.
engine::Rect Grown(const engine::Rect& rect, float factor, float margin) {
    // The margin is added after scaling, so it stays in plain pixels: a 100 by 50 rectangle with
    // factor 1.3 and margin 8 gets half sizes of 73 and 40.5, that is 146 by 81 around the same
    // middle.
    const engine::Vector2 half = rect.size() * (0.5F * factor) + engine::Vector2{margin, margin};
    return {rect.center() - half, half * 2.0F};
}

// Tries the grid's offsets from the nearest to DRAG outwards and returns the first that fits. When
// the control draws nothing or no place is free it falls back to DRAG, so the caller gets an
// offset other than zero in either case.
engine::Vector2 FreeDrag(const BattleInterfacePrefabHolder& holder, const BattleInterfaceAgent& dragged) {
    const std::optional<engine::Rect> own = ScreenRectOf(*dragged.gameObject());
    if (!own)
        return DRAG;
    std::vector<engine::Rect> others;
    // The dragged control is left out, or its old place would block every short move; hidden
    // controls take no room.
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder.battleInterfaceAgents)
        if (const BattleInterfaceAgent* a = agent.get();
            a && a != &dragged && a->gameObject()->activeInHierarchy())
            if (const std::optional<engine::Rect> rect = ScreenRectOf(*a->gameObject()))
                others.push_back(*rect);
    const engine::Rect screen(0, 0, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    std::vector<engine::Vector2> drags;
    for (int x = -GRID_STEPS; x <= GRID_STEPS; ++x)
        for (int y = -GRID_STEPS; y <= GRID_STEPS; ++y)
            if (x != 0 || y != 0)
                drags.emplace_back(std::fabs(DRAG.x) * x, std::fabs(DRAG.y) * y);
    // DRAG itself is on the grid and comes first with distance 0. The stable sort settles ties by
    // the order of the loops above: (-60, 0) and (-60, 80) are both 40 px from DRAG, and the first
    // is tried first.
    std::stable_sort(drags.begin(), drags.end(), [](engine::Vector2 a, engine::Vector2 b) {
        return (a - DRAG).sqrMagnitude() < (b - DRAG).sqrMagnitude();
    });
    for (const engine::Vector2 drag : drags) {
        engine::Rect moved = *own;
        moved.x += drag.x;
        moved.y += drag.y;
        // Two sizes are tested: the bare enlarged control against the screen's edge, which has its
        // own gap, and the one with CLEARANCE around it against the other controls.
        const engine::Rect grown = Grown(moved, PINCH_TO / PINCH_FROM, 0);
        const engine::Rect spaced = Grown(moved, PINCH_TO / PINCH_FROM, CLEARANCE);
        bool free = grown.xMin() >= screen.xMin() + EDGE && grown.yMin() >= screen.yMin() + EDGE &&
                    grown.xMax() <= screen.xMax() - EDGE && grown.yMax() <= screen.yMax() - EDGE;
        for (const engine::Rect& other : others)
            free = free && !spaced.Overlaps(other);
        if (free)
            return drag;
    }
    return DRAG;
}

// Positive y is up: (-60, 40) reads "60 px left and 40 px up", and (0, -80) reads "80 px down"
// with no sideways part.
std::string DragText(engine::Vector2 drag) {
    std::string text;
    if (drag.x != 0)
        text = core::Format("{0:F0} px {1}", std::fabs(drag.x), drag.x < 0 ? "left" : "right");
    if (drag.y != 0)
        text += (text.empty() ? "" : " and ") +
                core::Format("{0:F0} px {1}", std::fabs(drag.y), drag.y > 0 ? "up" : "down");
    return text;
}

BattleInterfaceAgent* AgentNamed(const BattleInterfacePrefabHolder& holder, const std::string& name) {
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder.battleInterfaceAgents)
        if (BattleInterfaceAgent* a = agent.get(); a && a->gameObject()->name() == name)
            return a;
    return nullptr;
}

}  // namespace

// The routine keeps `refusal` by reference across its waits, so the caller's string has to outlive
// it, while `control` is its own copy.
engine::Routine EditHudLayout(std::string control, std::string& refusal) {
    co_yield OpenSettingsTab(Settings::Tab::Configuration, refusal);
    if (!refusal.empty())
        co_return;
    Settings* settingsPage = Settings::Instance();
    // The result of this click is not looked at: if it opened nothing, the test of the active page
    // below refuses.
    Click(settingsPage->transform(), "btnOpenBattleInterfacePage");
    co_yield Opened(BattleInterfaceHangarPage::PAGE_NAME);
    engine::Ref<BattleInterfaceHangarPage> page = engine::FindObjectOfType<BattleInterfaceHangarPage>();
    BattleInterfacePrefabHolder* holder = page ? page->battleInterfacePrefabHolder.get() : nullptr;
    if (!holder || GUIPager::ActivePageName() != BattleInterfaceHangarPage::PAGE_NAME) {
        refusal = "the settings page opens no layout editor of the battle screen";
        co_return;
    }
    engine::Ref<BattleInterfaceAgent> agent = AgentNamed(*holder, control);
    const std::optional<engine::Vector2> start =
        agent ? Fingers::ScreenPointOf(*agent->gameObject()) : std::nullopt;
    // Covers both an unknown name and a control without a point on the screen. The editor is open
    // by now, so it is left through OnBack before giving up.
    if (!start) {
        refusal = "the layout editor shows no control " + control;
        page->OnBack();
        co_return;
    }
    const engine::Vector2 drag = FreeDrag(*holder, *agent);
    Road.Log("The layout editor shows " + control + " at " +
             PlaceText(agent->PositionV2(), agent->Scale().x) + "; the player drags it " + DragText(drag) +
             " and spreads two fingers to make it 1.3 times its size.");
    engine::GameObject* hands = engine::GameObject::Create("LayoutEditorFingers");
    engine::Ref<Fingers> fingers = hands->AddComponent<Fingers>();
    // The finger presses the control (which selects it), moves with it and lifts.
    fingers->Touch(0, *start);
    co_yield nullptr;
    co_yield nullptr;
    for (int step = 1; step <= DRAG_STEPS && fingers; ++step) {
        // Each position is counted from the start point, not from the last one, so rounding does
        // not add up and the tenth step ends exactly on the full drag.
        fingers->Touch(0, *start + drag * (static_cast<float>(step) / DRAG_STEPS));
        co_yield nullptr;
    }
    if (fingers)
        fingers->Lift(0);
    co_yield nullptr;
    // Two fingers away from the controls, spread apart.
    const engine::Vector2 middle{engine::Screen::width() * 0.5F, engine::Screen::height() * 0.5F};
    // Starts at step 0 so that the fingers first touch 100 px apart, the distance the spread
    // begins from; step 5 puts each 57.5 px from the middle and step 10 puts each 65 px.
    for (int step = 0; step <= DRAG_STEPS && fingers; ++step) {
        const float half = (PINCH_FROM + (PINCH_TO - PINCH_FROM) * step / DRAG_STEPS) * 0.5F;
        fingers->Touch(1, middle - engine::Vector2{half, 0});
        fingers->Touch(2, middle + engine::Vector2{half, 0});
        co_yield nullptr;
    }
    if (fingers) {
        fingers->Lift(1);
        fingers->Lift(2);
    }
    co_yield nullptr;
    co_yield nullptr;
    engine::Object::Destroy(hands);
    // Frames have passed since the handles were filled, so both are tested before the page and the
    // agent's id are used.
    if (!page || !agent) {
        refusal = "the layout editor went away under the player's fingers";
        co_return;
    }
    Click(page->transform(), "btnSave");
    // The layout is read back from storage, so the log tells what was saved and not what the
    // editor shows. Without a record of this agent's id nothing is logged.
    const std::vector<BattleInterfaceRecord> stored = BattleInterfaceAgent::Load();
    for (const BattleInterfaceRecord& record : stored)
        if (record.id == agent->id)
            Road.Log("The player saves the layout; the stored settings put " + control + " at " +
                     PlaceText(record.PositionOr({}), record.ScaleOr({}).x) + ".");
    co_yield nullptr;
    Click(page->transform(), "btnOK");
    co_yield nullptr;
}

}  // namespace deepreign
