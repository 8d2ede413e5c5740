// The leaderboard panel's frame: folding, visibility, placement and the weekly countdown.
#include <algorithm>
#include <cmath>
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
#include "game/core/json/Json.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/scores/ScoresController.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PanelSwitch.h"

namespace {
constexpr int EVENT_PRIORITY = 3;
}  // namespace

void ScoresController::SubscribeFrame() {
    Dispatcher::Subscribe<EventId::AfterHangarInit, &ScoresController::OnAfterHangarInit>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MessageBoxChangeVisibility,
                          &ScoresController::OnMessageBoxChangeVisibility>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ChangeElementStateRequest, &ScoresController::OnChangeElementStateRequest>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &ScoresController::OnLanguageChange>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::PageChanged, &ScoresController::OnPageChanged>(this, EVENT_PRIORITY);
}

void ScoresController::UnsubscribeFrame() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &ScoresController::OnAfterHangarInit>(this);
    Dispatcher::Unsubscribe<EventId::MessageBoxChangeVisibility,
                            &ScoresController::OnMessageBoxChangeVisibility>(this);
    Dispatcher::Unsubscribe<EventId::ChangeElementStateRequest,
                            &ScoresController::OnChangeElementStateRequest>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ScoresController::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &ScoresController::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::TimerTick, &ScoresController::OnTimerTick>(this);
}

void ScoresController::StartFrame() {
    if (engine::GameObject* toggle = btnToggleArrow.get())
        if (auto* button = toggle->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &ScoresController::OnToggleClicked));
    if (engine::GameObject* info = btnWeeklyAwardsInfo.get())
        if (auto* button = info->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &ScoresController::OnWeeklyAwardsInfoClicked));
    VerticalAlign();
    const bool neverStored = !engine::PlayerPrefs::HasKey(REGKEY_SCORES_BOX_STATE);
    bool open = true;
    if (HangarController::FirstEnter && ProfileInfo::Level() <= GameDataOptions::hideScoresTillLevel &&
        neverStored)
        open = false;
    else if (!neverStored)
        open = engine::PlayerPrefs::GetInt(REGKEY_SCORES_BOX_STATE) != 0;
    SetActive(open);
    if (!GameData::IsGame(Game::DeepReign))
        gameObject()->SetActive(false);
}

bool ScoresController::IsOpen() const {
    return mainLayout && mainLayout->activeInHierarchy();
}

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
    engine::PlayerPrefs::SetInt(REGKEY_SCORES_BOX_STATE, open ? 1 : 0);
}

void ScoresController::OnToggle() {
    const bool wasOpen = IsOpen();
    SetActive(!wasOpen);
    // The open panel covers the tutorial's character; folding it brings the tutorial back.
    if (TutorialsController* tutorials = TutorialsController::Instance())
        tutorials->gameObject()->SetActive(wasOpen);
}

void ScoresController::UpdateVisibility() {
    const bool visible = isScoresReceived_ && !MessageBox::IsShown() && panelHiders_.empty();
    if (gameObject()->activeSelf() != visible)
        gameObject()->SetActive(visible);
}

void ScoresController::VerticalAlign() {
    engine::ui::Layout* layout = MainUILayout();
    const HangarController* hangar = HangarController::Instance();
    const engine::ui::UICamera* camera = hangar != nullptr ? hangar->Tk2dGuiCamera() : nullptr;
    if (layout == nullptr || camera == nullptr)
        return;
    float height = overrideBottomPanelHeight;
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
    const auto edge = static_cast<int32_t>(camera->ScreenExtents().yMin());
    if (m_lastCamHeight == edge)
        return;
    m_lastCamHeight = edge;
    VerticalAlign();
}

void ScoresController::ScoresWeeklyBonus() {
    auto remaining = GameDataOptions::weeklyTournamentEndTime.live() -
                     static_cast<int64_t>(std::floor(GameData::CorrectedCurrentTimeStamp()));
    if (remaining <= 0) {
        remaining = 0;
        // The countdown refreshes every second; one question at a time is enough.
        if (!tournamentRequestInFlight_) {
            tournamentRequestInFlight_ = true;
            const engine::Ref<ScoresController> self(this);
            Http::Manager::StartAsyncRequest(
                Http::Manager::CreateRequest("/tournament/info"),
                [self](Http::Response& response) {
                    if (ScoresController* controller = self.get())
                        controller->tournamentRequestInFlight_ = false;
                    const core::JsonNode* data = response.Data();
                    int64_t end = 0;
                    if (data != nullptr && data->is_object())
                        if (const auto found = data->find("endTime");
                            found != data->end() && found->is_number_integer())
                            end = found->get<int64_t>();
                    GameDataOptions::weeklyTournamentEndTime.live() = end;
                    engine::Debug::Log("The weekly tournament ends at " + std::to_string(end));
                },
                [self](Http::Response&) {
                    if (ScoresController* controller = self.get())
                        controller->tournamentRequestInFlight_ = false;
                    engine::Debug::LogError("Failed to get weeklyTournamentEndTime");
                });
        }
    }
    const std::string text = Clock::GetTimerString(remaining, false);
    if (engine::ui::Label* label = timer.get(); label != nullptr && !text.empty()) {
        const HV::Models::League league = HV::Models::Leagues::CurrentPlayerOrClanLeague();
        if (HV::Models::Leagues::Enabled() && league != HV::Models::League::None)
            label->SetText(Localizer::GetText("lbl" + std::string(engine::EnumName(league)) + "League") +
                           ": " + text);
        else
            label->SetText(Localizer::GetText("lblWeeklyAwardTimer", text));
    }
    if (GUIPager::ActivePageName() == "WeeklyAwardsInfo" && weeklyAwardsInfoTimer)
        weeklyAwardsInfoTimer(text);
}

void ScoresController::ShowWeeklyAwardsInfoPage() {
    if (HV::Models::Leagues::Enabled())
        ShowWeeklyAwardsInfoPage(HV::Models::Leagues::CurrentPlayerOrClanLeague());
    else
        ShowWeeklyAwardsInfoPage(std::nullopt);
}

void ScoresController::ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League> league) {
    const PanelSwitch::PanelOpts* period = leftSwitcher ? leftSwitcher->CurrentPanel() : nullptr;
    if (period == nullptr || period->key != "week")
        return;
    std::optional<int32_t> place = MyPlace();
    if (HV::Models::Leagues::Enabled() &&
        (!league || *league != HV::Models::Leagues::CurrentPlayerOrClanLeague()))
        place.reset();
    const PanelSwitch::PanelOpts* area = topSwitcher ? topSwitcher->CurrentPanel() : nullptr;
    showWeeklyAwardsInfo(place, area != nullptr ? area->key : std::string(),
                         area != nullptr ? area->secondLabel : std::string(), league);
    ScoresWeeklyBonus();
}

void ScoresController::OnAfterHangarInit(EventInfo_SimpleEvent&) {
    if (hangarInitialised_)
        return;
    hangarInitialised_ = true;
    Dispatcher::Subscribe<EventId::TimerTick, &ScoresController::OnTimerTick>(this, EVENT_PRIORITY);
}

void ScoresController::OnTimerTick(EventInfo_SimpleEvent&) {
    if (hangarInitialised_)
        ScoresWeeklyBonus();
}

void ScoresController::OnLanguageChange(EventInfo_SimpleEvent&) {
    ScoresWeeklyBonus();
}

void ScoresController::OnMessageBoxChangeVisibility(EventInfo_B&) {
    UpdateVisibility();
}

void ScoresController::OnChangeElementStateRequest(EventInfo_U& info) {
    const ChangeElementStateRequestInfo* request = ChangeElementStateRequestInfo::From(info);
    if (request == nullptr || !request->ForMe<ScoresController>())
        return;
    const auto found = std::find(panelHiders_.begin(), panelHiders_.end(), request->sender);
    if (!request->state && found == panelHiders_.end())
        panelHiders_.push_back(request->sender);
    else if (request->state && found != panelHiders_.end())
        panelHiders_.erase(found);
    else
        return;
    UpdateVisibility();
}

void ScoresController::OnPageChanged(EventInfo_U&) {
    if (TutorialsController* tutorials = TutorialsController::Instance())
        tutorials->gameObject()->SetActive(true);
}
