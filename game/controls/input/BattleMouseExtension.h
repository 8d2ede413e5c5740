#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/input/fwd.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/controls/input/InputConfiguration.h"
#include "game/core/tools/Hook.h"
#include "game/data/fwd.h"

// Switches off the mouse's left-button binding of the title's mouse map when the battle scene starts, so
// a click on the battle screen does not also fire.
class BattleMouseExtension : public engine::Script {
public:
    // The element id of the mouse's left button among its elements.
    static constexpr int leftButtonElementId = 3;

    InputCategory category = InputCategory::Default;
    // What the last Apply found: the mouse map of `category` and the binding it disabled; none when missing.
    // They point into the player's maps, so they hold only until the player's maps are added or reloaded.
    engine::ControllerMap* controllerMap = nullptr;
    engine::ActionElementMap* aem = nullptr;

    // Only the naval and the animal-tank titles play with this binding off.
    void Apply(Game title);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};

// One battle-screen target that the mouse may operate: a plain transform or a consumable button, tied to
// a named input action.
struct BattleMouseExtensionItem {
    // BattleConsumableButton.IsDisabled of the button component. Absent: no button counts as disabled,
    // only an inactive button object does.
    static inline core::Hook<bool(const engine::Component&)> consumableButtonDisabled{
        "BattleMouseExtensionItem::consumableButtonDisabled"};

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Component> battleConsumableButton;
    std::string buttonName;
    int actionId = 0;
    bool isBCB = false;

    // Fills actionId from the action named buttonName; false without a target, for a disabled button or
    // an unknown name.
    bool Init();
    bool IsDisabled() const;
    engine::Vector3 Postion() const;
};

// Marks an object for the mouse; it holds nothing and does nothing.
class CursorVisible : public engine::Script {};
