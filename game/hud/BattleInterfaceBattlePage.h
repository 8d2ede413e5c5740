#pragma once

#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/MessageBox.h"

class BattleInterfaceAgent;
class BattleInterfacePrefabHolder;

// The layout editor inside a battle, opened from the in-battle settings window, and the place where the
// saved layout reaches the battle screen's live controls when the battle starts. Saved records reach the
// copy's and the live controls by id.
class BattleInterfaceBattlePage : public engine::Script {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::Transform> TransformInstance;
    engine::Ref<engine::Template> battleInterfacePrefab;
    engine::Ref<BattleInterfacePrefabHolder> battleInterfacePrefabHolder;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::ui::Button> btnSave;
    engine::Ref<engine::ui::Button> btnReset;
    engine::Ref<engine::GameObject> controls;
    engine::Ref<engine::ui::Button> btnOpenBattleInterfacePage;
    std::vector<engine::Ref<BattleInterfaceAgent>> agentsFromControls;

    void OnBattleInterfaceBtnClick(engine::GameObject* = nullptr);
    void OnBack(engine::GameObject* = nullptr);
    void OnSave(engine::GameObject* = nullptr);
    void OnReset(engine::GameObject* = nullptr);
    void SaveChangesQuestion(MessageBox::Answer answer);
    void SilentlyReset(MessageBox::Answer answer);
    void SilentlySave();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void BindButtons(bool bind);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void ShowCopy(bool shown);
    // The saved records reach the copy and the live controls of their ids.
    void ApplySavedLayout();
    // The live controls of that id.
    std::vector<BattleInterfaceAgent*> LiveAgents(int32_t id) const;
};
