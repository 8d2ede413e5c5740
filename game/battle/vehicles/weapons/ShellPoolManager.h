#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/Shell.h"

namespace engine {
class Template;
}

// The reusable shells of one template. Nothing caps it: it makes a shell whenever its queue is empty and
// never destroys one; the shells belong to the scene.
class ShellPool {
public:
    // Gets a shell, or null when the template could not be loaded.
    using Done = std::function<void(Shell*)>;

    explicit ShellPool(std::string shellName);

    const std::string& ShellName() const { return shellName; }
    std::size_t IdleCount() const { return count; }
    // An idle shell, taken at once; null when the queue is empty. A placed request moves it there.
    Shell* TakeIdle(const engine::Vector3* position, const engine::Quaternion* rotation);
    // An idle shell (not moved) or a new one, made at the position and rotation when given.
    void FromPool(const engine::Vector3* position, const engine::Quaternion* rotation, Done done);
    // Queues the shell unless it is destroyed or queued already.
    void Return(Shell& shell);
    void AddShell(const engine::Vector3* position, const engine::Quaternion* rotation, Done done);
    // Starts the template's load; `loaded` runs when it is over, whether or not it succeeded.
    void LoadTemplate(std::function<void()> loaded);
    void PreloadTemplate();

private:
    Shell* MakeShell(const engine::Vector3* position, const engine::Quaternion* rotation);

    const engine::Template* prefab = nullptr;
    // A ring of idle shells, first in first out; it grows only when full, so a warm pool allocates nothing.
    std::vector<engine::Ref<Shell>> shells;
    std::size_t head = 0;
    std::size_t count = 0;
    std::string shellName;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Hands out shells by template name and takes them back, per client; knows which templates each title
// loads before its first shot.
class ShellPoolManager {
public:
    // This client's pools.
    struct State;

    // A shell of the template placed at the position and rotation; at once from a warm pool (no allocation),
    // else once a new shell is made, loading the template first when needed. `done` gets null when the
    // template cannot be loaded.
    template <class Done>
    static void GetShell(const std::string& shellName, engine::Vector3 position, engine::Quaternion rotation,
                         Done&& done) {
        if (Shell* shell = TakeIdle(shellName, &position, &rotation)) {
            done(shell);
            return;
        }
        Request(shellName, &position, &rotation, ShellPool::Done(std::forward<Done>(done)));
    }
    // The same, not placed.
    template <class Done>
    static void GetShell(const std::string& shellName, Done&& done) {
        if (Shell* shell = TakeIdle(shellName, nullptr, nullptr)) {
            done(shell);
            return;
        }
        Request(shellName, nullptr, nullptr, ShellPool::Done(std::forward<Done>(done)));
    }
    // Typed: `done` gets the shell as a T, or null when it is another kind.
    template <class T, class Done>
    static void GetShellAs(const std::string& shellName, engine::Vector3 position,
                           engine::Quaternion rotation, Done&& done) {
        GetShell(shellName, position, rotation,
                 [done = std::forward<Done>(done)](Shell* shell) mutable { done(dynamic_cast<T*>(shell)); });
    }

    static void ReturnToPool(Shell& shell);
    static void ClearAllPools();
    static void ReloadAllPools();
    static void PreloadShells();
    static bool ContainsShell(const std::string& examinedShellName);
    // Null when no pool has that name.
    static ShellPool* Pool(const std::string& shellName);

private:
    static Shell* TakeIdle(const std::string& shellName, const engine::Vector3* position,
                           const engine::Quaternion* rotation);
    static void Request(const std::string& shellName, const engine::Vector3* position,
                        const engine::Quaternion* rotation, ShellPool::Done done);
};
