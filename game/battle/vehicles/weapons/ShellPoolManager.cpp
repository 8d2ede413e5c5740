/*
 * Keeps one pool of shells per template name for a client and serves requests from it. A request
 * first takes an idle shell from the pool's ring; when there is none, the pool instantiates its
 * template, loading that from the shells bundle first if it has not arrived, and answers through
 * the `done` callback. A shell goes back to the pool named by its own shellName, which MakeShell
 * sets. A load can end after its pool is gone, so the callbacks test the `alive` token before they
 * touch the pool. Clearing the pools drops the queues and templates, not the shells.
 */
#include "game/battle/vehicles/weapons/ShellPoolManager.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "game/core/debug/DT.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/effects/QualityManager.h"
#include "game/net/bundles/AssetBundleManager.h"

struct ShellPoolManager::State {
    std::map<std::string, std::shared_ptr<ShellPool>> pools;
};

namespace {

ShellPoolManager::State& state() {
    return engine::Live<ShellPoolManager::State>();
}

constexpr const char* SHELLS_BUNDLE = "shells";
// Must not be zero: the ring takes indices modulo its size and grows by doubling.
constexpr std::size_t INITIAL_CAPACITY = 10;

// The names carry no quality suffix; LoadTemplate adds it. These lists last as long as the
// program, so PreloadList can return spans over them.
constexpr std::string_view GRIM_HAMMER[] = {"Shell_MachineGun", "Shell_1", "Shell_2", "Shell_3"};
constexpr std::string_view WITH_GUIDED_MISSILE[] = {"Shell_1", "Shell_SACLOSMissile"};
constexpr std::string_view HELICOPTERS[] = {"Shell_1", "Shell_SACLOSMissile", "Shell_Flare",
                                            "Shell_Missile_ATGW"};
constexpr std::string_view USUAL_ONLY[] = {"Shell_1"};

// The templates a title loads before its first shot; none for titles without an entry.
std::span<const std::string_view> PreloadList(Interface title) {
    switch (title) {
        case Interface::GrimHammer:
            return GRIM_HAMMER;
        case Interface::CloudDuelist:
        case Interface::SkyLancer:
            return WITH_GUIDED_MISSILE;
        case Interface::RotorQuarrel:
        case Interface::HoverLance:
            return HELICOPTERS;
        case Interface::Velmora:
        case Interface::NovaRidge:
        case Interface::DeepReign:
            return USUAL_ONLY;
        default:
            return {};
    }
}

// Makes an empty pool for an unknown name without starting a load; the first AddShell fetches the
// template.
std::shared_ptr<ShellPool> PoolFor(const std::string& shellName) {
    auto& pools = state().pools;
    auto found = pools.find(shellName);
    if (found != pools.end())
        return found->second;
    auto pool = std::make_shared<ShellPool>(shellName);
    pools.emplace(shellName, pool);
    return pool;
}

}  // namespace

ShellPool::ShellPool(std::string shellName) : shells(INITIAL_CAPACITY), shellName(std::move(shellName)) {}

// Takes from the head, stepping over slots whose shell was destroyed while it waited; these count
// towards IdleCount until they are reached here. With ten slots, head 9 moves on to (9 + 1) % 10 =
// 0. `rotation` is read only when `position` is given, and then must not be null.
Shell* ShellPool::TakeIdle(const engine::Vector3* position, const engine::Quaternion* rotation) {
    while (count > 0) {
        Shell* shell = shells[head].get();
        shells[head] = nullptr;
        head = (head + 1) % shells.size();
        --count;
        if (shell == nullptr)
            continue;
        shell->pooled = false;
        if (position != nullptr)
            shell->SetPositionAndRotation(*position, *rotation);
        return shell;
    }
    return nullptr;
}

// GetShell has tried TakeIdle before its request gets here, so such a request finds the queue
// empty and goes on to AddShell.
void ShellPool::FromPool(const engine::Vector3* position, const engine::Quaternion* rotation, Done done) {
    if (Shell* shell = TakeIdle(nullptr, nullptr)) {
        done(shell);
        return;
    }
    AddShell(position, rotation, std::move(done));
}

void ShellPool::Return(Shell& shell) {
    if (shell.pooled)
        return;
    // A full ring is unrolled into one twice its size, oldest first. With ten slots and head 3,
    // slots 3 to 9 become 0 to 6 and slots 0 to 2 become 7 to 9; head is then 0 and the returned
    // shell goes into slot 10.
    if (count == shells.size()) {
        std::vector<engine::Ref<Shell>> grown(shells.size() * 2);
        for (std::size_t i = 0; i < count; ++i)
            grown[i] = shells[(head + i) % shells.size()];
        shells = std::move(grown);
        head = 0;
    }
    shells[(head + count) % shells.size()] = &shell;
    ++count;
    shell.pooled = true;
}

Shell* ShellPool::MakeShell(const engine::Vector3* position, const engine::Quaternion* rotation) {
    engine::GameObject* object =
        position != nullptr ? engine::Instantiate(prefab, *position, *rotation) : engine::Instantiate(prefab);
    Shell* shell = object ? object->GetComponent<Shell>() : nullptr;
    // An instance without a Shell is destroyed, so that such a template leaves nothing in the
    // scene.
    if (shell == nullptr) {
        engine::Debug::LogError(core::Format("[ShellPool] The template '{0}' holds no shell.", shellName));
        if (object != nullptr)
            engine::Object::Destroy(object);
        return nullptr;
    }
    // Handed out inactive, for the caller to activate; the name is what ReturnToPool looks the
    // pool up by.
    object->SetActive(false);
    shell->shellName = shellName;
    return shell;
}

void ShellPool::AddShell(const engine::Vector3* position, const engine::Quaternion* rotation, Done done) {
    // With the template at hand `done` runs before AddShell returns; otherwise it runs from the
    // load's callback.
    if (prefab != nullptr) {
        done(MakeShell(position, rotation));
        return;
    }
    // Also reached while a preload is still under way: each request made before the template
    // arrives warns and starts a load of its own.
    engine::Debug::LogWarning("ShellPool.AddShell(): shellPrefab == null, shellName = " + shellName +
                              ", did you foget add shell to caching");
    // Copied because the pointers may lead to GetShell's parameters, which do not outlast that
    // call, while the load can.
    const bool placed = position != nullptr;
    const engine::Vector3 at = placed ? *position : engine::Vector3();
    const engine::Quaternion turned = placed ? *rotation : engine::Quaternion::identity();
    LoadTemplate([this, alive = std::weak_ptr<bool>(alive), placed, at, turned, done = std::move(done)] {
        // `alive` is tested first, since reading prefab goes through `this`. The caller gets null
        // in both cases, so a request is still answered.
        if (alive.expired() || prefab == nullptr) {
            done(nullptr);
            return;
        }
        done(placed ? MakeShell(&at, &turned) : MakeShell(nullptr, nullptr));
    });
}

void ShellPool::LoadTemplate(std::function<void()> loaded) {
    // The suffix is that of the moment of the call; a later quality change does not touch a
    // template already held.
    const std::string assetName = shellName + std::string(QualityManager::QualitySuffix());
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Template>(
        SHELLS_BUNDLE, assetName, nullptr,
        [this, alive = std::weak_ptr<bool>(alive), assetName,
         loaded = std::move(loaded)](engine::Template* found) {
            // prefab is set before `loaded` runs, because AddShell's callback reads it. `loaded`
            // runs even when the pool is gone or the load failed, and is empty for a preload.
            if (!alive.expired()) {
                if (found != nullptr)
                    prefab = found;
                else
                    engine::Debug::LogError(
                        core::Format("[ShellPool] The shell template '{0}' could not be loaded.", assetName));
            }
            if (loaded)
                loaded();
        });
}

void ShellPool::PreloadTemplate() {
    LoadTemplate(nullptr);
}

Shell* ShellPoolManager::TakeIdle(const std::string& shellName, const engine::Vector3* position,
                                  const engine::Quaternion* rotation) {
    auto found = state().pools.find(shellName);
    return found == state().pools.end() ? nullptr : found->second->TakeIdle(position, rotation);
}

void ShellPoolManager::Request(const std::string& shellName, const engine::Vector3* position,
                               const engine::Quaternion* rotation, ShellPool::Done done) {
    // The pool is kept alive by the request, so a shell made after the pools were cleared still arrives.
    std::shared_ptr<ShellPool> pool = PoolFor(shellName);
    pool->FromPool(position, rotation, [pool, done = std::move(done)](Shell* shell) { done(shell); });
}

// A shell whose pool was cleared and not made again is left as it is, in no queue.
void ShellPoolManager::ReturnToPool(Shell& shell) {
    auto found = state().pools.find(shell.shellName);
    if (found == state().pools.end()) {
        DT::LogError("Pool ({0}) doesn't exist", shell.shellName);
        return;
    }
    found->second->Return(shell);
}

void ShellPoolManager::ClearAllPools() {
    state().pools.clear();
}

void ShellPoolManager::ReloadAllPools() {
    // PreloadShells skips names that already have a pool, so without clearing first the old
    // templates would stay.
    ClearAllPools();
    PreloadShells();
}

void ShellPoolManager::PreloadShells() {
    for (std::string_view listed : PreloadList(GameData::CurInterface())) {
        std::string name(listed);
        if (state().pools.contains(name))
            continue;
        // The pool takes its copy of `name` before emplace moves the string into the map.
        auto pool = std::make_shared<ShellPool>(name);
        state().pools.emplace(std::move(name), pool);
        pool->PreloadTemplate();
    }
}

// Asks the title's list, not the pools: a name pooled on demand but not listed gives false. The
// match is exact, case included.
bool ShellPoolManager::ContainsShell(const std::string& examinedShellName) {
    const std::span<const std::string_view> names = PreloadList(GameData::CurInterface());
    return std::find(names.begin(), names.end(), examinedShellName) != names.end();
}

// The pointer is borrowed; ClearAllPools can end the pool behind it.
ShellPool* ShellPoolManager::Pool(const std::string& shellName) {
    auto found = state().pools.find(shellName);
    return found == state().pools.end() ? nullptr : found->second.get();
}
