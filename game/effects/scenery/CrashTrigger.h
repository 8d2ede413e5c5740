#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class Collider;
}  // namespace engine

class CrashableObjectBase;

// What breaks a piece of the map's scenery: it crashes every crashable object linked to it. Crashes are local
// to each client, from its own contacts and its own copies of the shells, so nothing is sent or stored.
class CrashTriggerBase : public engine::Script {
public:
    std::vector<engine::Ref<CrashableObjectBase>> crashableObjects;

    // The collider that broke the scenery, none for a shot.
    void CallCrash(engine::Collider* collider);
    void Fields(engine::FieldVisitor& f) override;
};

// Fires when a collider enters its trigger collider.
class CrashTriggerCollision : public CrashTriggerBase {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

// Fires when something calls it, as a shot does.
class CrashTriggerShot : public CrashTriggerBase {
public:
    void ReceiveShot() { CallCrash(nullptr); }
};
