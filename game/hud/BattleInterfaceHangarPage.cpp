#include "game/hud/BattleInterfaceHangarPage.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/assets/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(BattleInterfaceHangarPage, "BattleInterfaceHangarPage");

void BattleInterfaceHangarPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("TransformInstance", TransformInstance);
    f("battleInterfacePrefab", battleInterfacePrefab);
    f("btnOK", btnOK);
    f("btnSave", btnSave);
    f("btnReset", btnReset);
}

void BattleInterfaceHangarPage::BindButtons(bool bind) {
    const std::pair<engine::ui::Button*, void (BattleInterfaceHangarPage::*)(engine::GameObject*)> buttons[] = {
        {btnOK.get(), &BattleInterfaceHangarPage::OnBack},
        {btnReset.get(), &BattleInterfaceHangarPage::OnReset},
        {btnSave.get(), &BattleInterfaceHangarPage::OnSave},
    };
    for (const auto& [button, handler] : buttons) {
        if (!button)
            continue;
        if (bind)
            button->clicked().Add(engine::MakeDelegate(this, handler));
        else
            button->clicked().Remove(engine::MakeDelegate(this, handler));
    }
}

void BattleInterfaceHangarPage::Create() {
    HangarPage::Create();
    if (engine::GameObject* copy = engine::Instantiate(battleInterfacePrefab.get(), TransformInstance.get())) {
        battleInterfacePrefabHolder = copy->GetComponent<BattleInterfacePrefabHolder>();
        if (BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get())
            for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
                if (BattleInterfaceAgent* a = agent.get())
                    a->TakeDefaultState();
        copy->SetActive(false);
    }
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
    SilentlySave();
}

void BattleInterfaceHangarPage::OnBack(engine::GameObject*) {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (holder && holder->isParamsModified()) {
        holder->SetIsParamsModified(false);
        const engine::Ref<BattleInterfaceHangarPage> self(this);
        MessageBox::Show(MessageBox::Type::Question, Localizer::GetText("lblSave") + " ?",
                         [self](MessageBox::Answer answer) {
                             if (BattleInterfaceHangarPage* page = self.get())
                                 page->SaveChangesQuestion(answer);
                         });
    }
    hangarBack();
}

void BattleInterfaceHangarPage::SaveChangesQuestion(MessageBox::Answer answer) {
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

void BattleInterfaceHangarPage::OnSave(engine::GameObject*) {
    SilentlySave();
    engine::Debug::Log(core::Format("[BattleInterface] The layout of {0} controls is saved.",
                                    ProfileInfo::battleInterfaceAgents->size()));
}

void BattleInterfaceHangarPage::SilentlySave() {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (!holder)
        return;
    ProfileInfo::battleInterfaceAgents->clear();
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents) {
        if (BattleInterfaceAgent* a = agent.get()) {
            a->OnSave();
            ProfileInfo::battleInterfaceAgents->push_back(a->Record());
        }
    }
    BattleInterfaceAgent::Save(ProfileInfo::battleInterfaceAgents);
    holder->SetIsParamsModified(false);
}

void BattleInterfaceHangarPage::OnReset(engine::GameObject*) {
    SilentlyReset(MessageBox::Answer::Yes);
}

void BattleInterfaceHangarPage::SilentlyReset(MessageBox::Answer answer) {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (answer != MessageBox::Answer::Yes || !holder)
        return;
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
        if (BattleInterfaceAgent* a = agent.get())
            a->OnReset();
    holder->SetIsParamsModified(true);
}
