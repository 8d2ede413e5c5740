/*
 * Swaps an object from its whole model to its broken one by toggling two referenced objects,
 * either of which may be unset.
 */
#include "game/battle/effects/CrashObject.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(CrashObject, "CrashObject");

void CrashObject::Crash() {
    if (crashVersion)
        crashVersion->SetActive(true);
    if (defaultVersion)
        defaultVersion->SetActive(false);
}

void CrashObject::Fields(engine::FieldVisitor& f) {
    f("defaultVersion", defaultVersion);
    f("crashVersion", crashVersion);
}
