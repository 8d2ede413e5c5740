/*
 * Puts the saved layout on the battle screen's live controls and runs the editor that changes it
 * during a battle. Awake makes the hidden copy, then applies the records held in ProfileInfo to
 * the copy and the live controls. Opening the editor swaps the live controls for the copy and
 * OnBack swaps them back, while each save passes the copy's values on through AgentSaved. The
 * records are not read from the store here, so they have to be in ProfileInfo before this page
 * wakes.
 */
#include "game/hud/BattleInterfaceBattlePage.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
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
    EditorFields(f);
    f("btnBack", btnBack);
    f("controls", controls);
    f("btnOpenBattleInterfacePage", btnOpenBattleInterfacePage);
    f("agentsFromControls", agentsFromControls);
}

// Binding and unbinding share this list, so a button added here is also released in OnDestroy.
void BattleInterfaceBattlePage::BindButtons(bool bind) {
    BindEditorButtons(bind,
                      {{btnOpenBattleInterfacePage.get(),
                        engine::MakeDelegate(this, &BattleInterfaceBattlePage::OnBattleInterfaceBtnClick)},
                       {btnBack.get(), engine::MakeDelegate(this, &BattleInterfaceBattlePage::OnBack)}});
}

void BattleInterfaceBattlePage::Awake() {
    BindButtons(true);
    // The copy has to exist before the saved layout is applied, or it would miss the records and
    // could not decide which live controls are shown.
    MakeCopy();
    SetObjectActive(wrapper.get(), false);
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility,
                          &BattleInterfaceBattlePage::OnStatTableChangeVisibility>(this, EVENT_PRIORITY);
    // Before the battle screen's start, which moves the touch controls off a screen without touch.
    ApplySavedLayout();
}

// Several live controls may carry the same id, so all matches are returned; empty slots are
// skipped.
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
        // Without a copy, or without this id in it, the live controls still take the record but
        // keep their own visibility.
        BattleInterfaceAgent* copy = holder ? holder->AgentById(saved.id) : nullptr;
        if (copy)
            copy->ApplySaved(saved);
        for (BattleInterfaceAgent* live : LiveAgents(saved.id)) {
            // A value the record lacks falls back to the live one, so a record with only a
            // position leaves the scale as it was.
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
    // An empty list is normal and stays silent; the warning is for records of which none found a
    // live control.
    if (moved == 0 && !ProfileInfo::battleInterfaceAgents->empty())
        engine::Debug::LogWarning("[BattleInterface] No control of the battle screen carries a saved id.");
}

void BattleInterfaceBattlePage::OnDestroy() {
    BindButtons(false);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility,
                            &BattleInterfaceBattlePage::OnStatTableChangeVisibility>(this);
}

// MakeCopy switches the copy off by its own flag, so showing the wrapper alone would not bring it
// up.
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
    // This does not wait for the answer. The page closes at once, and the answer later works on
    // the hidden copy.
    AskToSaveChanges();
    BattleSettings::SetActive(true);
    SetObjectActive(controls.get(), true);
    ShowCopy(false);
}

void BattleInterfaceBattlePage::AgentSaved(const BattleInterfaceAgent& saved) {
    for (BattleInterfaceAgent* live : LiveAgents(saved.id)) {
        live->SetPositionV2(saved.PositionV2());
        live->SetScale(saved.Scale());
    }
}

// A true value means the score table is up. Only the page's own object is switched, so an editor
// that was open comes back as it was.
void BattleInterfaceBattlePage::OnStatTableChangeVisibility(EventInfo_B& info) {
    gameObject()->SetActive(!info.bool1);
}
