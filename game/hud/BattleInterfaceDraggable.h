#pragma once

#include <optional>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

// A control of the layout editor's copy that a finger selects by pressing it and then drags in its
// parent's plane.
class BattleInterfaceDraggable : public engine::Script {
public:
    engine::Ref<engine::ui::ToggleButton> btnToggleable;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    std::optional<engine::Vector2> lastTouch;
};
