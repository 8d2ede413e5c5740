#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/BattleInterfaceEditorPage.h"

// The layout editor inside a battle, opened from the in-battle settings window, and the place where the
// saved layout reaches the battle screen's live controls when the battle starts. Saved records reach the
// copy's and the live controls by id.
class BattleInterfaceBattlePage : public BattleInterfaceEditorPage<engine::Script> {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::GameObject> controls;
    engine::Ref<engine::ui::Button> btnOpenBattleInterfacePage;
    std::vector<engine::Ref<BattleInterfaceAgent>> agentsFromControls;

    void OnBattleInterfaceBtnClick(engine::GameObject* = nullptr);
    void OnBack(engine::GameObject* = nullptr);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The saved control's live twins take its place and scale.
    void AgentSaved(const BattleInterfaceAgent& saved) override;

private:
    void BindButtons(bool bind);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void ShowCopy(bool shown);
    // The saved records reach the copy and the live controls of their ids.
    void ApplySavedLayout();
    // The live controls of that id.
    std::vector<BattleInterfaceAgent*> LiveAgents(int32_t id) const;
};
