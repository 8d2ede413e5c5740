#include "engine/input/Input.h"

#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

class InputSystem final : public Engine::System {
public:
    explicit InputSystem(Engine&) {}
    void BeginFrame() override {
        current = std::move(pending);
        pending.clear();
    }

    std::vector<Touch> current;
    std::vector<Touch> pending;
};

InputSystem& State() {
    return Engine::Current().GetSystem<InputSystem>();
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(State().current.size());
}

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& current = State().current;
    if (index < 0 || static_cast<size_t>(index) >= current.size()) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of bounds");
        return {};
    }
    return current[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return State().current;
}

void Input::InjectTouch(Touch touch) {
    State().pending.push_back(touch);
}

}  // namespace engine
