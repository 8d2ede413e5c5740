/*
 * Makes the editable copy of the controls and carries its changes to the stored layout, or takes
 * them back. MakeCopy comes first, since saving, resetting and asking all work through the holder
 * it finds and do nothing without one. A save rebuilds the record list in ProfileInfo from the
 * copy and writes it out, a reset changes only the copy, and leaving with changes raises a
 * question whose answer arrives later.
 */
#include "game/hud/BattleInterfaceEditorPage.h"

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/ui/HangarPage.h"
#include "game/ui/Localizer.h"

template <class Base>
void BattleInterfaceEditorPage<Base>::EditorFields(engine::FieldVisitor& f) {
    f("TransformInstance", TransformInstance);
    f("battleInterfacePrefab", battleInterfacePrefab);
    f("btnSave", btnSave);
    f("btnReset", btnReset);
}

template <class Base>
void BattleInterfaceEditorPage<Base>::BindEditorButtons(bool bind,
                                                  std::initializer_list<std::pair<engine::ui::Button*, Click>> own) {
    // A page may leave out a button; an empty one is skipped.
    const auto apply = [bind](engine::ui::Button* button, const Click& handler) {
        if (!button)
            return;
        if (bind)
            button->clicked().Add(handler);
        else
            button->clicked().Remove(handler);
    };
    apply(btnSave.get(), engine::MakeDelegate(this, &BattleInterfaceEditorPage::OnSave));
    apply(btnReset.get(), engine::MakeDelegate(this, &BattleInterfaceEditorPage::OnReset));
    for (const auto& [button, handler] : own)
        apply(button, handler);
}

template <class Base>
void BattleInterfaceEditorPage<Base>::MakeCopy() {
    engine::GameObject* copy = engine::Instantiate(battleInterfacePrefab.get(), TransformInstance.get());
    if (!copy)
        return;
    battleInterfacePrefabHolder = copy->GetComponent<BattleInterfacePrefabHolder>();
    // The defaults are taken while the copy still stands as in the template. Taken after saved
    // records were applied, they would make a reset return to the saved layout.
    if (BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get())
        for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
            if (BattleInterfaceAgent* a = agent.get())
                a->TakeDefaultState();
    copy->SetActive(false);
}

template <class Base>
void BattleInterfaceEditorPage<Base>::AskToSaveChanges() {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (!holder || !holder->isParamsModified())
        return;
    // Cleared before the question is shown, so leaving again does not ask twice. Neither answer
    // needs the flag: yes saves every control and no restores every control.
    holder->SetIsParamsModified(false);
    // The page can be destroyed while the question is open. The reference then gives null, where a
    // captured this would dangle.
    const engine::Ref<BattleInterfaceEditorPage> self(this);
    MessageBox::Show(MessageBox::Type::Question, Localizer::GetText("lblSave") + " ?",
                     [self](MessageBox::Answer answer) {
                         if (BattleInterfaceEditorPage* page = self.get())
                             page->SaveChangesQuestion(answer);
                     });
}

template <class Base>
void BattleInterfaceEditorPage<Base>::SaveChangesQuestion(MessageBox::Answer answer) {
    // Any answer but yes counts as a refusal and returns each control to its last saved state.
    if (answer == MessageBox::Answer::Yes) {
        SilentlySave();
        return;
    }
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (!holder)
        return;
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
        if (BattleInterfaceAgent* a = agent.get())
            a->OnExitDontSave();
    holder->SetIsParamsModified(false);
}

template <class Base>
void BattleInterfaceEditorPage<Base>::OnSave(engine::GameObject*) {
    SilentlySave();
}

template <class Base>
void BattleInterfaceEditorPage<Base>::SilentlySave() {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (!holder)
        return;
    // The list is rebuilt from the copy alone, so a record whose id the copy does not have drops
    // out of the stored layout.
    ProfileInfo::battleInterfaceAgents->clear();
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents) {
        BattleInterfaceAgent* a = agent.get();
        if (!a)
            continue;
        // Has to come before Record, which reads the saved state and not the live transform.
        a->OnSave();
        ProfileInfo::battleInterfaceAgents->push_back(a->Record());
        AgentSaved(*a);
    }
    BattleInterfaceAgent::Save(ProfileInfo::battleInterfaceAgents);
    holder->SetIsParamsModified(false);
}

template <class Base>
void BattleInterfaceEditorPage<Base>::OnReset(engine::GameObject*) {
    SilentlyReset(MessageBox::Answer::Yes);
}

template <class Base>
void BattleInterfaceEditorPage<Base>::SilentlyReset(MessageBox::Answer answer) {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (answer != MessageBox::Answer::Yes || !holder)
        return;
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
        if (BattleInterfaceAgent* a = agent.get())
            a->OnReset();
    // The reset is not stored yet, so it counts as a change and leaving the page asks about it.
    holder->SetIsParamsModified(true);
}

// The member definitions live in this file, so a page with another base needs its own line here or
// it will not link.
template class BattleInterfaceEditorPage<engine::Script>;
template class BattleInterfaceEditorPage<HangarPage>;
