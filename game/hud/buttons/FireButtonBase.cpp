#include "game/hud/buttons/FireButtonBase.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(FireButtonBase, "FireButtonBase");

void FireButtonBase::Fields(engine::FieldVisitor& f) {
    f("shellType", shellType);
}
