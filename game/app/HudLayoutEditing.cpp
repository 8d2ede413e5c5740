/*
 * Edits the battle screen's layout as a player would, by clicking through the hangar's pages and
 * moving simulated fingers. EditHudLayout is a coroutine that goes from the main menu to the
 * settings, the editor, a drag, a pinch and the save, yielding frames in between so the interface
 * can react. If a page or control is not there, it writes the reason into refusal and ends early.
 * Because objects may disappear during any yield, it holds the page, the control and the fingers
 * in Refs and tests them again before later use.
 */
#include "game/app/HudLayoutEditing.h"

#include <optional>

#include "engine/app/Screen.h"
#include "engine/base/Debug.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/app/Fingers.h"
#include "game/app/Road.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/BattleInterfaceRecord.h"
#include "game/hangar/HangarController.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/hud/BattleInterfaceHangarPage.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Settings.h"

namespace deepreign {
namespace {

// The longest wait for a page, in frames. The drag and the pinch are each spread over DRAG_STEPS
// moves, one a frame, so they arrive as movement and not as one jump.
constexpr int PAGE_FRAMES = 30;
constexpr int DRAG_STEPS = 10;
const engine::Vector2 DRAG{-60, 40};
constexpr float PINCH_FROM = 100;
// Only the ratio to PINCH_FROM matters for the size: 130 / 100 = 1.3. The log text in
// EditHudLayout spells out this factor and the drag's 60 and 40 pixels, so it must change along
// with these constants.
constexpr float PINCH_TO = 130;

// Ends when the page is active or the frames run out, without telling which, so callers check the
// active page themselves. The name is taken by value because a coroutine may outlive the caller's
// temporary string.
engine::Routine Opened(std::string name) {
    for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() != name; ++frame)
        co_yield nullptr;
}

std::string PlaceText(engine::Vector2 at, float scale) {
    return core::Format("({0:F0}, {1:F0}), scale {2:F2}", at.x, at.y, scale);
}

// Accepts a null root and gives false if the name is not found, has no button or the button does
// not take the click.
bool Click(engine::Transform* root, const char* name) {
    engine::Transform* found = root ? TransformExtensions::FindInHierarchy(*root, name) : nullptr;
    engine::ui::Button* button = found ? found->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->Click();
}

BattleInterfaceAgent* AgentNamed(const BattleInterfacePrefabHolder& holder, const std::string& name) {
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder.battleInterfaceAgents)
        if (BattleInterfaceAgent* a = agent.get(); a && a->gameObject()->name() == name)
            return a;
    return nullptr;
}

}  // namespace

// The caller's refusal string is held by reference across every yield, so it must live until the
// routine has ended. It is written only on failure and never cleared here.
engine::Routine EditHudLayout(std::string control, std::string& refusal) {
    HangarController* hangar = HangarController::Instance();
    engine::Ref<engine::ui::Button> settings = hangar ? hangar->btnSettings.get() : nullptr;
    // The settings button is in the main menu: from another page the player goes back first.
    for (int back = 0; back < 3 && settings && !settings->gameObject()->activeInHierarchy(); ++back) {
        // At most three steps back are tried. If the button is still hidden then, it is clicked
        // all the same, and the page check below decides whether that worked.
        hangar->OnBackClick();
        co_yield nullptr;
    }
    if (settings)
        settings->Click();
    co_yield Opened("Settings");
    Settings* settingsPage = Settings::Instance();
    if (!settingsPage || GUIPager::ActivePageName() != "Settings") {
        refusal = "the hangar's settings button opens no settings page";
        co_return;
    }
    if (engine::ui::ToggleButtonGroup* tabs = settingsPage->tabs.get()) {
        const size_t configuration = static_cast<size_t>(Settings::Tab::Configuration);
        // A settings page with fewer tabs, or with an empty entry at this index, is passed over;
        // whether the editor can be reached shows in the page check further down.
        if (configuration < tabs->toggleButtons().size())
            if (engine::ui::ToggleButton* tab = tabs->toggleButtons()[configuration].get())
                tab->SetIsOn(true);
    }
    co_yield nullptr;
    Click(settingsPage->transform(), "btnOpenBattleInterfacePage");
    co_yield Opened(BattleInterfaceHangarPage::PAGE_NAME);
    engine::Ref<BattleInterfaceHangarPage> page = engine::FindObjectOfType<BattleInterfaceHangarPage>();
    BattleInterfacePrefabHolder* holder = page ? page->battleInterfacePrefabHolder.get() : nullptr;
    if (!holder || GUIPager::ActivePageName() != BattleInterfaceHangarPage::PAGE_NAME) {
        refusal = "the settings page opens no layout editor of the battle screen";
        co_return;
    }
    engine::Ref<BattleInterfaceAgent> agent = AgentNamed(*holder, control);
    // The finger needs a point on the screen, not the control's layout position. The value is
    // empty if the control was not found or has no such point, and one refusal covers both cases.
    const std::optional<engine::Vector2> start = agent ? Fingers::ScreenPointOf(*agent->gameObject()) : std::nullopt;
    if (!start) {
        refusal = "the layout editor shows no control " + control;
        // Here the editor is already open, unlike at the earlier refusals, so it is left before
        // the routine ends.
        page->OnBack();
        co_return;
    }
    Road.Log("The layout editor shows " + control + " at " +
             PlaceText(agent->PositionV2(), agent->Scale().x) +
             "; the player drags it 60 px left and 40 px up and spreads two fingers to make it 1.3 times"
             " its size.");
    // The fingers live on an object of their own, made for this edit and destroyed once they have
    // lifted.
    engine::GameObject* hands = engine::GameObject::Create("LayoutEditorFingers");
    engine::Ref<Fingers> fingers = hands->AddComponent<Fingers>();
    // The finger presses the control (which selects it), moves with it and lifts.
    fingers->Touch(0, *start);
    co_yield nullptr;
    co_yield nullptr;
    for (int step = 1; step <= DRAG_STEPS && fingers; ++step) {
        // Each point is counted from the start, so no rounding builds up: step 5 is at (-30, 20)
        // and step 10 at (-60, 40). The cast matters, as whole-number division would give 0 until
        // the last step.
        fingers->Touch(0, *start + DRAG * (static_cast<float>(step) / DRAG_STEPS));
        co_yield nullptr;
    }
    if (fingers)
        fingers->Lift(0);
    co_yield nullptr;
    // Two fingers away from the controls, spread apart.
    const engine::Vector2 middle{engine::Screen::width() * 0.5F, engine::Screen::height() * 0.5F};
    // Starts at step 0, unlike the drag, because the fingers must first touch down at the starting
    // distance. Half the distance grows from 50 through 57.5 at step 5 to 65 pixels, the same on
    // both sides, so the middle stays put.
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
    if (!page || !agent) {
        refusal = "the layout editor went away under the player's fingers";
        co_return;
    }
    Click(page->transform(), "btnSave");
    // Read back from the store and not from the control, so the log reports what was really saved.
    // If no record has the control's id, nothing is logged.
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
