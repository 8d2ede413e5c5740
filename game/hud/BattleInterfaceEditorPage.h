#pragma once

#include <initializer_list>
#include <utility>

#include "engine/assets/fwd.h"
#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/ui/MessageBox.h"

class BattleInterfaceAgent;
class BattleInterfacePrefabHolder;

// What the hangar's and the battle's layout editors share: a hidden copy of the movable controls made from
// the template, its save and reset, and the question on leaving it with changes. `Base` is the page's own
// base; both kinds are instantiated in the .cpp.
template <class Base>
class BattleInterfaceEditorPage : public Base {
public:
    using Click = engine::Delegate<void(engine::GameObject*)>;

    engine::Ref<engine::Transform> TransformInstance;
    engine::Ref<engine::Template> battleInterfacePrefab;
    engine::Ref<BattleInterfacePrefabHolder> battleInterfacePrefabHolder;
    engine::Ref<engine::ui::Button> btnSave;
    engine::Ref<engine::ui::Button> btnReset;

    virtual void OnSave(engine::GameObject* = nullptr);
    void OnReset(engine::GameObject* = nullptr);
    void SaveChangesQuestion(MessageBox::Answer answer);
    void SilentlyReset(MessageBox::Answer answer);
    void SilentlySave();

protected:
    // Each control of the copy in its default state; the copy stays hidden.
    void MakeCopy();
    // With unsaved changes, asks whether to keep them; the answer reaches SaveChangesQuestion.
    void AskToSaveChanges();
    // Save and reset, and the page's own buttons with their handlers.
    void BindEditorButtons(bool bind, std::initializer_list<std::pair<engine::ui::Button*, Click>> own);
    void EditorFields(engine::FieldVisitor& f);
    // A control of the copy as it is saved.
    virtual void AgentSaved(const BattleInterfaceAgent&) {}
};
