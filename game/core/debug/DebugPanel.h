#pragma once

#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"

namespace engine {
class GameObject;
}

// The on-screen panel of debug lines. Headless it keeps what it would draw: the lines, the scroll position
// and whether `wrapper` is shown; its two buttons are Toggle ("Show/Hide") and Clear ("Clear").
class DebugPanel : public engine::Script {
public:
    static DebugPanel* Instance() { return instance; }

    // Appends to the panel's lines; without a panel, an engine error.
    static void Log(const std::string& message);
    void Clear() { listLog.clear(); }
    void Toggle();
    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::GameObject> wrapper;
    engine::Vector2 scroolPos;
    std::vector<std::string> listLog;

private:
    static constexpr core::InstanceSlot<DebugPanel> instance{};
};
