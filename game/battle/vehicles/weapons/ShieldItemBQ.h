#pragma once

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "game/battle/vehicles/weapons/ShieldItem.h"

// The animal title's shield: an enemy's shield hides while its user is invisible, and a shield whose user
// died goes.
class ShieldItemBQ : public ShieldItem {
public:
    // Editor-set: what shows the shield.
    engine::Ref<engine::GameObject> childGO;

    const char* ClassName() const override { return "ShieldItemBQ"; }
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
};
