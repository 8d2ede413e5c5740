// The leaderboard panel's frame: folding, visibility, placement and the weekly countdown.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/scores/ScoresController.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PanelSwitch.h"

namespace {
// Given to the base's countdown too, so the countdown and the frame handlers share one priority.
constexpr int EVENT_PRIORITY = 3;
}  // namespace

// Handlers are bound to the bare `this`, so each subscription added here needs its match in
// UnsubscribeFrame.
void ScoresController::SubscribeFrame() {
    SubscribeCountdown(EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MessageBoxChangeVisibility,
                          &ScoresController::OnMessageBoxChangeVisibility>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ChangeElementStateRequest, &ScoresController::OnChangeElementStateRequest>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::PageChanged, &ScoresController::OnPageChanged>(this, EVENT_PRIORITY);
}

void ScoresController::UnsubscribeFrame() {
    UnsubscribeCountdown();
    Dispatcher::Unsubscribe<EventId::MessageBoxChangeVisibility,
                            &ScoresController::OnMessageBoxChangeVisibility>(this);
    Dispatcher::Unsubscribe<EventId::ChangeElementStateRequest,
                            &ScoresController::OnChangeElementStateRequest>(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &ScoresController::OnPageChanged>(this);
}

// Sets up the buttons and the placement, then chooses between folded and open, and last hides the
// whole object for other games.
void ScoresController::StartFrame() {
    if (engine::GameObject* toggle = btnToggleArrow.get())
        if (auto* button = toggle->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &ScoresController::OnToggleClicked));
    if (engine::GameObject* info = btnWeeklyAwardsInfo.get())
        if (auto* button = info->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &ScoresController::OnWeeklyAwardsInfoClicked));
    VerticalAlign();
    // Must be read before SetActive below, which writes this key and would make every visit look
    // like a later one.
    const bool neverStored = !engine::PlayerPrefs::HasKey(REGKEY_SCORES_BOX_STATE);
    bool open = true;
    // The level counts only while nothing is stored. With a limit of 15, a first visit at level 15
    // starts folded and at 16 open, but a stored 1 opens the panel at level 15 as well.
    if (HangarController::FirstEnter && ProfileInfo::Level() <= GameDataOptions::hideScoresTillLevel &&
        neverStored)
        open = false;
    else if (!neverStored)
        open = engine::PlayerPrefs::GetInt(REGKEY_SCORES_BOX_STATE) != 0;
    SetActive(open);
    if (!GameData::IsGame(Game::DeepReign))
        gameObject()->SetActive(false);
}

// Asks for the state in the hierarchy, so a layout under a hidden parent counts as closed even
// when its own flag is on.
bool ScoresController::IsOpen() const {
    return mainLayout && mainLayout->activeInHierarchy();
}

// Folds the layout alone; hiding the controller's whole object is the work of UpdateVisibility.
void ScoresController::SetActive(bool open) {
    if (engine::GameObject* layout = mainLayout.get())
        layout->SetActive(open);
    Dispatcher::Send<EventId::TouchableAreaChanged>();
    if (arrow_ActiveWhenOpened || arrow_ActiveWhenClosed) {
        if (engine::GameObject* arrow = arrow_ActiveWhenOpened.get())
            arrow->SetActive(open);
        if (engine::GameObject* arrow = arrow_ActiveWhenClosed.get())
            arrow->SetActive(!open);
    }
    // Stored on every call, the one from StartFrame included, so a panel folded by the level rule
    // is found as 0 at the next start and stays folded.
    engine::PlayerPrefs::SetInt(REGKEY_SCORES_BOX_STATE, open ? 1 : 0);
}

void ScoresController::OnToggle() {
    // Read before SetActive changes it; the old state is also what the tutorial needs, since it
    // shows exactly when the panel was open and is now folding.
    const bool wasOpen = IsOpen();
    SetActive(!wasOpen);
    // The open panel covers the tutorial's character; folding it brings the tutorial back.
    if (TutorialsController* tutorials = TutorialsController::Instance())
        tutorials->gameObject()->SetActive(wasOpen);
}

// Scores must have arrived, no message box may be up and no sender may still be hiding the panel.
// Whatever changes one of these has to call this again.
void ScoresController::UpdateVisibility() {
    const bool visible = isScoresReceived_ && !MessageBox::IsShown() && panelHiders_.empty();
    if (gameObject()->activeSelf() != visible)
        gameObject()->SetActive(visible);
}

// Moves the layout's lower edge to `height` above the screen's bottom and leaves the upper edge
// alone. With height 100, bottom -360 and a lower edge at -300, the shift is 100 - 360 + 300 = 40,
// which puts the edge at -260. A second call then shifts by 0.
void ScoresController::VerticalAlign() {
    engine::ui::Layout* layout = MainUILayout();
    const HangarController* hangar = HangarController::Instance();
    const engine::ui::UICamera* camera = hangar != nullptr ? hangar->Tk2dGuiCamera() : nullptr;
    if (layout == nullptr || camera == nullptr)
        return;
    float height = overrideBottomPanelHeight;
    // Zero means no override: the height is measured from the assigned panel, or else from the
    // hangar's own bottom panel.
    if (height == 0) {
        const engine::ui::Widget* panel =
            bottomPanel ? bottomPanel.get() : hangar->mainMenuBottomPanelRenderer.get();
        if (panel == nullptr)
            return;
        height = panel->WorldBounds().size().y;
    }
    const float bottom = camera->ScreenExtents().yMin();
    layout->Reshape(engine::Vector3(0, height + bottom - layout->GetMinBounds().y, 0),
                    engine::Vector3::zero());
}

void ScoresController::LateUpdate() {
    const HangarController* hangar = HangarController::Instance();
    const engine::ui::UICamera* camera = hangar != nullptr ? hangar->Tk2dGuiCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Cut to whole units, so a drift from -360.2 to -360.9 stays at -360 and causes no new layout.
    const auto edge = static_cast<int32_t>(camera->ScreenExtents().yMin());
    if (m_lastCamHeight == edge)
        return;
    m_lastCamHeight = edge;
    VerticalAlign();
}

void ScoresController::ScoresWeeklyBonus() {
    // Called before the label is checked, because it also asks the server for the next end; that
    // must happen without a label too.
    const std::string text = WeeklyCountdown();
    if (engine::ui::Label* label = timer.get(); label != nullptr && !text.empty()) {
        const HV::Models::League league = HV::Models::Leagues::CurrentPlayerOrClanLeague();
        // The league's enum name becomes part of the text key, so the name Silver looks up
        // lblSilverLeague.
        if (HV::Models::Leagues::Enabled() && league != HV::Models::League::None)
            label->SetText(Localizer::GetText("lbl" + std::string(engine::EnumName(league)) + "League") +
                           ": " + text);
        else
            label->SetText(Localizer::GetText("lblWeeklyAwardTimer", text));
    }
}

void ScoresController::ShowWeeklyAwardsInfoPage() {
    ShowWeeklyAwardsInfoPage(scores::OwnLeagueIfEnabled());
}

void ScoresController::ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League> league) {
    // A missing switcher counts as no week chosen, and nothing opens. A missing area switcher
    // further down only leaves the area strings empty.
    const PanelSwitch::PanelOpts* period = leftSwitcher ? leftSwitcher->CurrentPanel() : nullptr;
    if (period == nullptr || period->key != "week")
        return;
    const PanelSwitch::PanelOpts* area = topSwitcher ? topSwitcher->CurrentPanel() : nullptr;
    scores::OpenWeeklyAwardsInfo(MyPlace(), area != nullptr ? area->key : std::string(),
                                 area != nullptr ? area->secondLabel : std::string(), league);
    ScoresWeeklyBonus();
}

void ScoresController::OnMessageBoxChangeVisibility(EventInfo_B&) {
    UpdateVisibility();
}

void ScoresController::OnChangeElementStateRequest(EventInfo_U& info) {
    const ChangeElementStateRequestInfo* request = ChangeElementStateRequestInfo::From(info);
    if (request == nullptr || !request->ForMe<ScoresController>())
        return;
    // Each sender is listed at most once. A repeated hide, or a show from a sender that hides
    // nothing, falls through to the return. If two senders hide the panel and one lets go, it
    // stays hidden until the other does.
    const auto found = std::find(panelHiders_.begin(), panelHiders_.end(), request->sender);
    if (!request->state && found == panelHiders_.end())
        panelHiders_.push_back(request->sender);
    else if (request->state && found != panelHiders_.end())
        panelHiders_.erase(found);
    else
        return;
    UpdateVisibility();
}

// Opening the panel switches the tutorial off in OnToggle; a page change switches it on again
// whatever the fold state.
void ScoresController::OnPageChanged(EventInfo_U&) {
    if (TutorialsController* tutorials = TutorialsController::Instance())
        tutorials->gameObject()->SetActive(true);
}
