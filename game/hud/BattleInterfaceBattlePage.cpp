#include "game/hud/BattleInterfaceBattlePage.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/assets/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/hud/panels/BattleSettings.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(BattleInterfaceBattlePage, "BattleInterfaceBattlePage");

namespace {
constexpr int EVENT_PRIORITY = 3;

void SetObjectActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}
}  // namespace

void BattleInterfaceBattlePage::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("TransformInstance", TransformInstance);
    f("battleInterfacePrefab", battleInterfacePrefab);
    f("btnBack", btnBack);
    f("btnSave", btnSave);
    f("btnReset", btnReset);
    f("controls", controls);
    f("btnOpenBattleInterfacePage", btnOpenBattleInterfacePage);
    f("agentsFromControls", agentsFromControls);
}

void BattleInterfaceBattlePage::BindButtons(bool bind) {
    const std::pair<engine::ui::Button*, void (BattleInterfaceBattlePage::*)(engine::GameObject*)> buttons[] = {
        {btnOpenBattleInterfacePage.get(), &BattleInterfaceBattlePage::OnBattleInterfaceBtnClick},
        {btnBack.get(), &BattleInterfaceBattlePage::OnBack},
        {btnSave.get(), &BattleInterfaceBattlePage::OnSave},
        {btnReset.get(), &BattleInterfaceBattlePage::OnReset},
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

void BattleInterfaceBattlePage::Awake() {
    BindButtons(true);
    if (engine::GameObject* copy = engine::Instantiate(battleInterfacePrefab.get(), TransformInstance.get())) {
        battleInterfacePrefabHolder = copy->GetComponent<BattleInterfacePrefabHolder>();
        if (BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get())
            for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
                if (BattleInterfaceAgent* a = agent.get())
                    a->TakeDefaultState();
        copy->SetActive(false);
    }
    SetObjectActive(wrapper.get(), false);
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility,
                          &BattleInterfaceBattlePage::OnStatTableChangeVisibility>(this, EVENT_PRIORITY);
    // Before the battle screen's start, which moves the touch controls off a screen without touch.
    ApplySavedLayout();
}

std::vector<BattleInterfaceAgent*> BattleInterfaceBattlePage::LiveAgents(int32_t id) const {
    std::vector<BattleInterfaceAgent*> found;
    for (const engine::Ref<BattleInterfaceAgent>& agent : agentsFromControls)
        if (BattleInterfaceAgent* a = agent.get(); a && a->id == id)
            found.push_back(a);
    return found;
}

void BattleInterfaceBattlePage::ApplySavedLayout() {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    int moved = 0;
    for (const BattleInterfaceRecord& saved : ProfileInfo::battleInterfaceAgents) {
        BattleInterfaceAgent* copy = holder ? holder->AgentById(saved.id) : nullptr;
        if (copy)
            copy->ApplySaved(saved);
        for (BattleInterfaceAgent* live : LiveAgents(saved.id)) {
            live->SetScale(saved.ScaleOr(live->Scale()));
            live->SetPositionV2(saved.PositionOr(live->PositionV2()));
            // The copy's touch or non-touch filter decides for the live control too.
            if (copy)
                live->gameObject()->SetActive(copy->gameObject()->activeSelf());
            const engine::Vector2 at = live->PositionV2();
            engine::Debug::Log(core::Format("[BattleInterface] The saved layout puts {0} at ({1:F0}, {2:F0}), scale {3:F2}.",
                                            live->gameObject()->name(), at.x, at.y, live->Scale().x));
            ++moved;
        }
    }
    if (moved == 0 && !ProfileInfo::battleInterfaceAgents->empty())
        engine::Debug::LogWarning("[BattleInterface] No control of the battle screen carries a saved id.");
}

void BattleInterfaceBattlePage::OnDestroy() {
    BindButtons(false);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility,
                            &BattleInterfaceBattlePage::OnStatTableChangeVisibility>(this);
}

void BattleInterfaceBattlePage::ShowCopy(bool shown) {
    if (BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get())
        holder->gameObject()->SetActive(shown);
    SetObjectActive(wrapper.get(), shown);
}

void BattleInterfaceBattlePage::OnBattleInterfaceBtnClick(engine::GameObject*) {
    BattleSettings::SetActive(false);
    SetObjectActive(controls.get(), false);
    ShowCopy(true);
}

void BattleInterfaceBattlePage::OnBack(engine::GameObject*) {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (holder && holder->isParamsModified()) {
        holder->SetIsParamsModified(false);
        const engine::Ref<BattleInterfaceBattlePage> self(this);
        MessageBox::Show(MessageBox::Type::Question, Localizer::GetText("lblSave") + " ?",
                         [self](MessageBox::Answer answer) {
                             if (BattleInterfaceBattlePage* page = self.get())
                                 page->SaveChangesQuestion(answer);
                         });
    }
    BattleSettings::SetActive(true);
    SetObjectActive(controls.get(), true);
    ShowCopy(false);
}

void BattleInterfaceBattlePage::SaveChangesQuestion(MessageBox::Answer answer) {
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

void BattleInterfaceBattlePage::OnSave(engine::GameObject*) {
    SilentlySave();
}

void BattleInterfaceBattlePage::SilentlySave() {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (!holder)
        return;
    ProfileInfo::battleInterfaceAgents->clear();
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents) {
        BattleInterfaceAgent* a = agent.get();
        if (!a)
            continue;
        a->OnSave();
        ProfileInfo::battleInterfaceAgents->push_back(a->Record());
        for (BattleInterfaceAgent* live : LiveAgents(a->id)) {
            live->SetPositionV2(a->PositionV2());
            live->SetScale(a->Scale());
        }
    }
    BattleInterfaceAgent::Save(ProfileInfo::battleInterfaceAgents);
    holder->SetIsParamsModified(false);
}

void BattleInterfaceBattlePage::OnReset(engine::GameObject*) {
    SilentlyReset(MessageBox::Answer::Yes);
}

void BattleInterfaceBattlePage::SilentlyReset(MessageBox::Answer answer) {
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    if (answer != MessageBox::Answer::Yes || !holder)
        return;
    for (const engine::Ref<BattleInterfaceAgent>& agent : holder->battleInterfaceAgents)
        if (BattleInterfaceAgent* a = agent.get())
            a->OnReset();
    holder->SetIsParamsModified(true);
}

void BattleInterfaceBattlePage::OnStatTableChangeVisibility(EventInfo_B& info) {
    gameObject()->SetActive(!info.bool1);
}
