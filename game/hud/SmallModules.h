#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/InterfaceModuleBase.h"

class ActivatedUpDownButton;
class ProgressBar;
class TweenBase;

// The bad-connection sign, shown while the room link is judged bad.
class Module_BadInternetSign : public InterfaceModuleBase {
public:
    engine::Ref<TweenBase> tweenScript;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnHighPingAlarm(EventInfo_B& info);
    void OnBattleEnd(EventInfo_I& info);
};

// The button that opens the quick-chat commands; after each command the player sends it rests for the
// options' send interval, its bar filling meanwhile.
class Module_ButtonOpenBattleCommands : public InterfaceModuleBase {
public:
    engine::Ref<ActivatedUpDownButton> activationScript;
    engine::Ref<ProgressBar> delayProgressBar;

    float Counter() const { return counter; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnBattleChatCommand(EventInfo_U& info);
    // The button's press opens the commands while it is usable.
    void BindOpen(bool bind);
    void OnOpenPress(engine::GameObject* item);

    float counter = 0;
    bool subscribed = false;
};

// The button that opens the in-battle settings window.
class Module_ButtonOpenBattleSettings : public InterfaceModuleBase {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnStatTableChangeVisibility(EventInfo_B& info);
};

// The button that opens the score table; no platform of this build shows it.
class Module_ButtonOpenBattleStats : public InterfaceModuleBase {
public:
    // The button whose press opens the table.
    engine::Ref<engine::ui::Button> btnOpenBattleStats;

    static bool IsNeededPlatformForShowingButton() { return false; }
    void OnBtnOpenStatisticksInBattle();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void BindPress(bool bind);
    void OnPress(engine::GameObject*) { OnBtnOpenStatisticksInBattle(); }
};

// The two team scores of a team battle.
class Module_TeamCount : public InterfaceModuleBase {
public:
    std::vector<engine::Ref<engine::ui::Label>> ourTeamCountLabels;
    std::vector<engine::Ref<engine::ui::Label>> enemyTeamCountLabels;
    bool hideIfStatTableAppears = false;

    void Refresh();

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTeamScoreChanged(EventInfo_SimpleEvent& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnStatTableChangeVisibility(EventInfo_B& info);
};

// The overlay over the battle while the camera is zoomed.
class ZoomScreen : public InterfaceModuleBase {
public:
    void HideScreen(EventId id, EventInfo* info);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnZoomStateChanged(EventInfo_B& info);
    void OnTankKilled(EventInfo_III& info);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnBattleEnd(EventInfo_I& info);
};
