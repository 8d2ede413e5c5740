#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

// An object with a whole and a broken version.
class CrashObject : public engine::Script {
public:
    engine::Ref<engine::GameObject> defaultVersion;
    engine::Ref<engine::GameObject> crashVersion;

    // Shows the broken version instead of the whole one.
    void Crash();

    void Fields(engine::FieldVisitor& f) override;
};
