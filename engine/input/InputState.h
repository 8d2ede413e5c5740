#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Engine.h"

namespace engine {

// What one engine's input holds: the devices' latched state, and the input mapping evaluated from it.
class InputState final : public Engine::System {
public:
    explicit InputState(Engine&);
    void BeginFrame() override;

    // Asked at every button read and touch look: inline, as the engine's own ask for a system is.
    static InputState& Current() { return Engine::Current().GetSystem<InputState>(); }

    std::vector<Touch> touches;
    std::vector<Touch> pendingTouches;
    static constexpr int mouseButtons = 3;
    std::array<bool, mouseButtons> mouseHeld{};
    std::array<bool, mouseButtons> mouseWasHeld{};
    std::array<bool, mouseButtons> pendingMouseHeld{};
    Vector2 mouse;
    Vector2 pendingMouse;
    Vector3 acceleration{0, 0, -1};
    Vector3 pendingAcceleration{0, 0, -1};
    bool touchSupported = true;

    InputConfiguration configuration;
    bool configured = false;
    // Action ids are small numbers, looked up for every element of every map each frame: a table by id,
    // with a hash for any id beyond it.
    struct ActionIndex {
        static constexpr int kTableIds = 4096;
        std::vector<int> byId;
        std::unordered_map<int, size_t> beyond;

        void Clear() {
            byId.clear();
            beyond.clear();
        }
        void Add(int id, size_t index) {
            if (id >= 0 && id < kTableIds) {
                if (static_cast<size_t>(id) >= byId.size())
                    byId.resize(static_cast<size_t>(id) + 1, -1);
                if (byId[static_cast<size_t>(id)] < 0)
                    byId[static_cast<size_t>(id)] = static_cast<int>(index);
            } else {
                beyond.emplace(id, index);
            }
        }
        // The action's index, or -1.
        int Find(int id) const {
            if (id >= 0 && static_cast<size_t>(id) < byId.size())
                return byId[static_cast<size_t>(id)];
            if (id >= 0 && id < kTableIds)
                return -1;
            auto it = beyond.find(id);
            return it == beyond.end() ? -1 : static_cast<int>(it->second);
        }
    };
    ActionIndex actionIndexById;
    // Every button read looks its action up by name: hashed, and found by a view of the name.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> actionIndexByName;
    std::vector<std::unique_ptr<InputPlayer>> players;
    CallbackList<> sourceUpdates;
    std::optional<ControllerType> lastActive;
    CallbackList<ControllerType> lastActiveChanged;

private:
    void NoteActiveDevice(bool mouseMoved);
};

}  // namespace engine
