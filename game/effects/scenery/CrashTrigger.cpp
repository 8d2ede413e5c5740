/*
 * Turns a contact or a shot into crashes. Both trigger kinds end in CallCrash, which hands the
 * collider, or null for a shot, to the Crash of each linked object.
 */
#include "game/effects/scenery/CrashTrigger.h"

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/effects/scenery/Crashable.h"

ENGINE_REGISTER_COMPONENT(CrashTriggerCollision, "CrashTriggerCollision");
ENGINE_REGISTER_COMPONENT(CrashTriggerShot, "CrashTriggerShot");

void CrashTriggerBase::CallCrash(engine::Collider* collider) {
    // A copy: a crash may change what is linked.
    const std::vector<engine::Ref<CrashableObjectBase>> linked = crashableObjects;
    for (const engine::Ref<CrashableObjectBase>& entry : linked) {
        // An empty link is warned about and passed over, so the links after it still crash.
        if (CrashableObjectBase* crashable = entry.get())
            crashable->Crash(collider);
        else
            engine::Debug::LogWarning("Missed reference! CrashableObjectBase not found.");
    }
}

void CrashTriggerBase::Fields(engine::FieldVisitor& f) {
    f("crashableObjects", crashableObjects);
}

void CrashTriggerCollision::OnTriggerEnter(engine::Collider* other) {
    CallCrash(other);
}
