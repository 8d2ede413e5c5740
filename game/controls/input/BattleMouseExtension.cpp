/*
 * Disables one mouse binding for certain titles, and resolves the targets that the mouse may
 * operate. Awake hands the current title to Apply, which goes from player to mouse map to binding
 * and stops quietly at the first one missing. BattleMouseExtensionItem works apart from that: its
 * Init settles which kind of target it has and looks up the action id, and IsDisabled and Postion
 * depend on that choice.
 */
#include "game/controls/input/BattleMouseExtension.h"

#include <vector>

#include "engine/base/Debug.h"
#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/controls/input/Input.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(BattleMouseExtension, "BattleMouseExtension");
ENGINE_REGISTER_COMPONENT(CursorVisible, "CursorVisible");

void BattleMouseExtension::Awake() {
    Apply(GameData::CurrentGame());
}

void BattleMouseExtension::Apply(Game title) {
    // Cleared before any check, so an early return leaves no pointers from a previous call.
    controllerMap = nullptr;
    aem = nullptr;
    if (!GameData::IsGame(title, static_cast<Game>(static_cast<int32_t>(Game::DeepReign) |
                                                   static_cast<int32_t>(Game::BeastQuarrels))))
        return;
    // The facade sets the mapping up and switches the title's maps first, so what is disabled here is
    // not reloaded under us.
    Halvo::Input::InputPlayer();
    const std::vector<engine::InputPlayer*> players = engine::InputMapping::GetPlayers(true);
    // The map is taken from index 1, so at least two players are needed.
    if (players.size() < 2)
        return;
    const int categoryId = static_cast<int>(category);
    controllerMap = players[1]->GetFirstMapInCategory(engine::ControllerType::Mouse,
                                                      engine::InputMapping::mouseId, categoryId);
    if (!controllerMap)
        return;
    aem = controllerMap->FirstButtonMapWithElementIdentifierId(leftButtonElementId);
    if (!aem)
        return;
    // Only this binding goes off; the rest of the map stays as it was.
    aem->enabled = false;
    const engine::InputMapCategory* mapCategory = engine::InputMapping::GetMapCategory(categoryId);
    engine::Debug::Log(
        core::Format("[BattleMouseExtension] The mouse binding of element {0} in the {1} map is off.",
                     leftButtonElementId, mapCategory ? mapCategory->name : std::to_string(categoryId)));
}

void BattleMouseExtension::Fields(engine::FieldVisitor& f) {
    f("category", category);
}

bool BattleMouseExtensionItem::Init() {
    if (!target.get() && !battleConsumableButton.get())
        return false;
    // Must be set before IsDisabled is asked, because that answers false at once for anything not
    // marked as a button.
    isBCB = battleConsumableButton.get() != nullptr;
    if (IsDisabled())
        return false;
    if (const engine::InputAction* action = engine::InputMapping::GetAction(buttonName)) {
        actionId = action->id;
        return true;
    }
    engine::Debug::LogError(core::Format(
        "<color=yellow>[BattleMouseExtension] ButtonName \"{0}\" not found!</color>", buttonName));
    return false;
}

// A plain transform never counts as disabled. A button that is gone or inactive does, and the hook
// is asked only about one that is present and active.
bool BattleMouseExtensionItem::IsDisabled() const {
    if (!isBCB)
        return false;
    const engine::Component* button = battleConsumableButton.get();
    if (!button || !button->gameObject()->activeInHierarchy())
        return true;
    return consumableButtonDisabled.Connected() && consumableButtonDisabled(*button);
}

// The button wins when both references are set, but only after Init has set isBCB; with neither,
// the result is the default vector.
engine::Vector3 BattleMouseExtensionItem::Postion() const {
    const engine::Component* button = battleConsumableButton.get();
    if (isBCB && button)
        return button->transform()->position();
    const engine::Transform* transform = target.get();
    return transform ? transform->position() : engine::Vector3();
}
