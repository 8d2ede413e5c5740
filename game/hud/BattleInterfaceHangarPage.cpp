/*
 * Runs the layout editor as a hangar page, from reading the stored layout to saving it again.
 * Create makes the copy and hooks up the buttons, Start loads the records and applies them by id,
 * and Destroy undoes what Create set up. Start depends on the copy from Create, and the copy's
 * visibility follows the page's active state.
 */
#include "game/hud/BattleInterfaceHangarPage.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(BattleInterfaceHangarPage, "BattleInterfaceHangarPage");

void BattleInterfaceHangarPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    EditorFields(f);
    f("btnOK", btnOK);
}

void BattleInterfaceHangarPage::BindButtons(bool bind) {
    BindEditorButtons(bind, {{btnOK.get(), engine::MakeDelegate(this, &BattleInterfaceHangarPage::OnBack)}});
}

void BattleInterfaceHangarPage::Create() {
    HangarPage::Create();
    MakeCopy();
    // The copy has its own active flag, so it needs this notice to appear and vanish with the
    // page.
    if (StateActiveChangeNotifier* notifier = m_wrapper.get())
        notifier->OnActiveStateChanged.Add(engine::MakeDelegate(this, &BattleInterfaceHangarPage::OnActiveStateChanged));
    BindButtons(true);
}

void BattleInterfaceHangarPage::Destroy() {
    if (StateActiveChangeNotifier* notifier = m_wrapper.get())
        notifier->OnActiveStateChanged.Remove(
            engine::MakeDelegate(this, &BattleInterfaceHangarPage::OnActiveStateChanged));
    BindButtons(false);
    if (BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get())
        engine::Object::Destroy(holder->gameObject());
    // Comes last because the steps above still use the wrapper and the buttons.
    HangarPage::Destroy();
}

void BattleInterfaceHangarPage::OnActiveStateChanged(bool active) {
    if (BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get())
        holder->gameObject()->SetActive(active);
}

void BattleInterfaceHangarPage::Start() {
    HangarPage::Start();
    ProfileInfo::battleInterfaceAgents = BattleInterfaceAgent::Load();
    if (BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get())
        for (const BattleInterfaceRecord& saved : ProfileInfo::battleInterfaceAgents)
            for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
                if (BattleInterfaceAgent* a = agent.get(); a && a->id == saved.id)
                    a->ApplySaved(saved);
    // Brings the store and ProfileInfo in line with the copy: stored ids 9 and 2 over a copy with
    // ids 1 to 5 become five records, without 9. SilentlySave also avoids the log line of a save
    // by the player.
    SilentlySave();
}

void BattleInterfaceHangarPage::OnBack(engine::GameObject*) {
    // The question stays open while the hangar already goes back; the answer is handled when it
    // comes.
    AskToSaveChanges();
    hangarBack();
}

void BattleInterfaceHangarPage::OnSave(engine::GameObject* clicked) {
    // Saving rebuilds the list, so the count logged below is that of the new layout.
    BattleInterfaceEditorPage::OnSave(clicked);
    engine::Debug::Log(core::Format("[BattleInterface] The layout of {0} controls is saved.",
                                    ProfileInfo::battleInterfaceAgents->size()));
}
