#pragma once

#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/hud/BattleInterfaceEditorPage.h"
#include "game/ui/HangarPage.h"

// The hangar's page of the battle screen's layout: a copy of the movable controls to select, drag and
// pinch, saved to the stored settings; its start also reads the stored layout into the copy.
class BattleInterfaceHangarPage : public BattleInterfaceEditorPage<HangarPage> {
public:
    static constexpr const char* PAGE_NAME = "BattleInterfacePage";

    // The hangar's back button. Absent: no hangar, the page stays.
    static inline core::Hook<void()> hangarBack{"BattleInterfaceHangarPage::hangarBack"};

    engine::Ref<engine::ui::Button> btnOK;

    void OnBack(engine::GameObject* = nullptr);
    void OnSave(engine::GameObject* = nullptr) override;
    void OnActiveStateChanged(bool active);

    void Create() override;
    void Destroy() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void BindButtons(bool bind);
};
