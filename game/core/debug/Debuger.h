#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine::ui {
class Label;
}

namespace HV::Utils {

// Mirrors every line of the engine's log into a text for testers.
class Debuger : public engine::Script {
public:
    engine::Ref<engine::ui::Label> log;
    // The engine's log carries no stack traces, so this adds nothing to the lines.
    bool stackTrace = false;

    void ClearLog();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int sinkId = 0;
};

}  // namespace HV::Utils
