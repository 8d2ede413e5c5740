/*
 * Small parts of the battle screen that mostly show or hide themselves when something happens in
 * the battle. They set up the base module first, then subscribe to bus events or bind a click, and
 * undo both in OnDestroy. Most handlers end in SetActive. Two modules do more: the command button
 * locks itself for a while after the player's own chat command, and the team count writes the
 * scores into its labels. Modules can depend on the finished battle tutorial and then leave their
 * setup out.
 */
#include "game/hud/SmallModules.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/cameras/BattleCamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudPeers.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(Module_BadInternetSign, "Module_BadInternetSign");
ENGINE_REGISTER_COMPONENT(Module_ButtonOpenBattleCommands, "Module_ButtonOpenBattleCommands");
ENGINE_REGISTER_COMPONENT(Module_ButtonOpenBattleSettings, "Module_ButtonOpenBattleSettings");
ENGINE_REGISTER_COMPONENT(Module_ButtonOpenBattleStats, "Module_ButtonOpenBattleStats");
ENGINE_REGISTER_COMPONENT(Module_TeamCount, "Module_TeamCount");
ENGINE_REGISTER_COMPONENT(ZoomScreen, "ZoomScreen");

namespace {

constexpr int EVENT_PRIORITY = 3;

// False also while no battle exists, so callers treat that like a battle without teams.
bool IsTeamBattle() {
    const BattleController* battle = BattleController::Instance();
    return battle && battle->BattleMode() == GameData::GameMode::Team;
}

void SetBar(ProgressBar* bar, float value) {
    if (bar)
        bar->SetPercentage(value);
}

}  // namespace

void Module_BadInternetSign::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("tweenScript", tweenScript);
}

void Module_BadInternetSign::Awake() {
    InterfaceModuleBase::Awake();
    using Self = Module_BadInternetSign;
    Dispatcher::Subscribe<EventId::HighPingAlarm, &Self::OnHighPingAlarm>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleEnd, &Self::OnBattleEnd>(this, EVENT_PRIORITY);
    // A tween set in the fields wins; otherwise one on the same object is used. There may be none,
    // which the handler allows for.
    if (!tweenScript)
        tweenScript = GetComponent<TweenBase>();
}

void Module_BadInternetSign::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    using Self = Module_BadInternetSign;
    Dispatcher::Unsubscribe<EventId::HighPingAlarm, &Self::OnHighPingAlarm>(this);
    Dispatcher::Unsubscribe<EventId::BattleEnd, &Self::OnBattleEnd>(this);
}

// Once the battle is finished an alarm can no longer bring the sign up; it just hides one that is
// still showing. Before that the sign follows the flag, and without a tween it simply appears and
// goes.
void Module_BadInternetSign::OnHighPingAlarm(EventInfo_B& info) {
    if (BattleController::IsBattleFinished()) {
        if (IsActive())
            SetActive(false);
        return;
    }
    if (TweenBase* tween = tweenScript.get()) {
        if (info.bool1)
            tween->Play();
        else
            tween->Stop();
    }
    SetActive(info.bool1);
}

void Module_BadInternetSign::OnBattleEnd(EventInfo_I&) {
    SetActive(false);
}

void Module_ButtonOpenBattleCommands::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("activationScript", activationScript);
    f("delayProgressBar", delayProgressBar);
}

void Module_ButtonOpenBattleCommands::Awake() {
    // Before the tutorial is done the button hides and leaves out the base setup and the
    // subscriptions. The flag subscribed stays false, which makes Update and OnDestroy return at
    // once.
    if (!ProfileInfo::IsBattleTutorialCompleted()) {
        SetActive(false);
        return;
    }
    InterfaceModuleBase::Awake();
    using Self = Module_ButtonOpenBattleCommands;
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleChatCommand, &Self::OnBattleChatCommand>(this, EVENT_PRIORITY);
    subscribed = true;
    SetBar(delayProgressBar.get(), 0);
    BindOpen(true);
}

// Binding and unbinding go through the same call with the same delegate, so that OnDestroy removes
// exactly what Awake added.
void Module_ButtonOpenBattleCommands::BindOpen(bool bind) {
    engine::ui::BindClick(activationScript.get(),
                          engine::MakeDelegate(this, &Module_ButtonOpenBattleCommands::OnOpenPress), bind);
}

// A press during the wait is ignored. Opening the panel does not start a wait; that happens when
// the command itself arrives.
void Module_ButtonOpenBattleCommands::OnOpenPress(engine::GameObject* item) {
    const ActivatedUpDownButton* look = activationScript.get();
    if (look && !look->Activated())
        return;
    if (BattleChatCommands* panel = BattleChatCommands::Instance())
        panel->OpenChatCommands(item);
}

void Module_ButtonOpenBattleCommands::OnDestroy() {
    // Awake returned early, so there is nothing to undo, and the base was not set up either.
    if (!subscribed)
        return;
    InterfaceModuleBase::OnDestroy();
    BindOpen(false);
    using Self = Module_ButtonOpenBattleCommands;
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(this);
    Dispatcher::Unsubscribe<EventId::BattleChatCommand, &Self::OnBattleChatCommand>(this);
}

void Module_ButtonOpenBattleCommands::OnStatTableChangeVisibility(EventInfo_B& info) {
    SetActive(!info.bool1);
}

// Locks the button after the player's own command; those of other players, or a payload that holds
// no command, change nothing. The counter is left alone, so a second command during a wait does
// not lengthen it.
void Module_ButtonOpenBattleCommands::OnBattleChatCommand(EventInfo_U& info) {
    const std::optional<hud::ChatCommand> command = hud::ReadChatCommand(info);
    if (command && command->senderId == BattleController::MyPlayerId())
        if (ActivatedUpDownButton* button = activationScript.get())
            button->SetActivated(false);
}

// Counts just while the button is locked and fills the bar with the share of the wait that has
// passed: with an interval of 4 s, 1 s gives 0.25.
void Module_ButtonOpenBattleCommands::Update() {
    ActivatedUpDownButton* button = activationScript.get();
    if (!subscribed || !button || button->Activated())
        return;
    counter += engine::Time::deltaTime();
    const float interval = GameDataOptions::battleChatMessageSendInterval;
    // An interval of 0 would divide by zero. The bar is set to full instead, and the check below
    // frees the button in the same frame.
    SetBar(delayProgressBar.get(), interval > 0 ? counter / interval : 1.0F);
    if (counter >= interval) {
        button->SetActivated(true);
        // Back to 0 for the next wait; the time by which the last frame overshot is dropped.
        counter = 0;
        SetBar(delayProgressBar.get(), 0);
    }
}

void Module_ButtonOpenBattleSettings::Awake() {
    InterfaceModuleBase::Awake();
    using Self = Module_ButtonOpenBattleSettings;
    Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(
        this, EVENT_PRIORITY);
}

void Module_ButtonOpenBattleSettings::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    using Self = Module_ButtonOpenBattleSettings;
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(this);
}

// The button is shown once the player's vehicle is there.
void Module_ButtonOpenBattleSettings::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    SetActive(true);
}

// The button gives way to the score table and returns when the table closes.
void Module_ButtonOpenBattleSettings::OnStatTableChangeVisibility(EventInfo_B& info) {
    SetActive(!info.bool1);
}

// Starts hidden, with the click already bound.
void Module_ButtonOpenBattleStats::Awake() {
    InterfaceModuleBase::Awake();
    SetActive(false);
    BindPress(true);
}

void Module_ButtonOpenBattleStats::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    BindPress(false);
}

void Module_ButtonOpenBattleStats::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("btnOpenBattleStats", btnOpenBattleStats);
}

void Module_ButtonOpenBattleStats::BindPress(bool bind) {
    engine::ui::BindClick(btnOpenBattleStats.get(), engine::MakeDelegate(this, &Module_ButtonOpenBattleStats::OnPress),
                          bind);
}

// Without a battle the press does nothing.
void Module_ButtonOpenBattleStats::OnBtnOpenStatisticksInBattle() {
    if (BattleController* battle = BattleController::Instance())
        battle->ShowStatTable();
}

void Module_TeamCount::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("ourTeamCountLabels", ourTeamCountLabels);
    f("enemyTeamCountLabels", enemyTeamCountLabels);
    f("hideIfStatTableAppears", hideIfStatTableAppears);
}

// Without the finished tutorial nothing is subscribed and the labels keep the text they have.
void Module_TeamCount::Start() {
    InterfaceModuleBase::Start();
    if (!ProfileInfo::IsBattleTutorialCompleted())
        return;
    using Self = Module_TeamCount;
    Dispatcher::Subscribe<EventId::TeamScoreChanged, &Self::OnTeamScoreChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, EVENT_PRIORITY);
    // The mode is read once, here, so the battle must exist by now for the table event to be
    // heard. Outside team battles it stays unsubscribed, because closing the table would otherwise
    // show the counters there.
    if (IsTeamBattle() && hideIfStatTableAppears)
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(
            this, EVENT_PRIORITY);
    // Writes the current score at once, as the event reports just later changes.
    Refresh();
}

// All three events are withdrawn, whether or not Start subscribed to them.
void Module_TeamCount::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    using Self = Module_TeamCount;
    Dispatcher::Unsubscribe<EventId::TeamScoreChanged, &Self::OnTeamScoreChanged>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(this);
}

// The numbers are turned into text once and copied to each label of a side; empty references are
// skipped.
void Module_TeamCount::Refresh() {
    const std::string ours = std::to_string(ScoreCounter::FriendTeamScore());
    const std::string theirs = std::to_string(ScoreCounter::EnemyTeamScore());
    for (const engine::Ref<engine::ui::Label>& label : ourTeamCountLabels)
        if (label)
            label->SetText(ours);
    for (const engine::Ref<engine::ui::Label>& label : enemyTeamCountLabels)
        if (label)
            label->SetText(theirs);
}

void Module_TeamCount::OnTeamScoreChanged(EventInfo_SimpleEvent&) {
    Refresh();
}

// Decides when the player's vehicle appears: shown in a team battle, hidden in other modes.
void Module_TeamCount::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    SetActive(IsTeamBattle());
}

void Module_TeamCount::OnStatTableChangeVisibility(EventInfo_B& info) {
    SetActive(!info.bool1);
}

// Hidden first, so that the screen stays away until the camera reports a zoom.
void ZoomScreen::Awake() {
    InterfaceModuleBase::Awake();
    SetActive(false);
    Dispatcher::Subscribe<EventId::ZoomStateChanged, &ZoomScreen::OnZoomStateChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &ZoomScreen::OnTankKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &ZoomScreen::OnStatTableChangeVisibility>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleEnd, &ZoomScreen::OnBattleEnd>(this, EVENT_PRIORITY);
}

void ZoomScreen::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    Dispatcher::Unsubscribe<EventId::ZoomStateChanged, &ZoomScreen::OnZoomStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &ZoomScreen::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &ZoomScreen::OnStatTableChangeVisibility>(
        this);
    Dispatcher::Unsubscribe<EventId::BattleEnd, &ZoomScreen::OnBattleEnd>(this);
}

// The event's own flag is ignored and the camera is asked instead. Without a camera or an own
// vehicle the screen keeps its state.
void ZoomScreen::OnZoomStateChanged(EventInfo_B&) {
    const BattleCamera* camera = BattleCamera::Instance();
    if (camera && BattleController::MyVehicle())
        SetActive(camera->IsZoomed());
}

void ZoomScreen::OnTankKilled(EventInfo_III& info) {
    // Other players' losses leave the screen as it is.
    if (info.int1 == BattleController::MyPlayerId())
        SetActive(false);
}

// After the battle any change of the table hides the screen. During it, a table that opens over a
// zoomed view asks for a change of zoom and leaves the screen itself to OnZoomStateChanged.
// Closing the table does not ask for the zoom again.
void ZoomScreen::OnStatTableChangeVisibility(EventInfo_B& info) {
    if (BattleController::BattleAccomplished()) {
        SetActive(false);
        return;
    }
    const BattleCamera* camera = BattleCamera::Instance();
    // The request carries no wanted state, so it is sent just when the camera is zoomed.
    if (info.bool1 && camera && camera->IsZoomed())
        Dispatcher::Send<EventId::ChangeZoomState>();
}

void ZoomScreen::OnBattleEnd(EventInfo_I&) {
    SetActive(false);
}

// Has the form of a general bus handler: it hides the screen whatever the event and its payload.
void ZoomScreen::HideScreen(EventId, EventInfo*) {
    SetActive(false);
}
