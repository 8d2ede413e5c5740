/*
 * Keeps the extra bindings given with a scene load, by scene name, until they are taken out. Both
 * methods reach the same map through Live<State>(), so taking needs no loader object.
 */
#include "engine/di/SceneLoader.h"

#include <map>

#include "engine/base/ClientState.h"

namespace engine::di {

struct SceneLoader::State {
    std::map<std::string, ExtraBindings> pending;
};

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& sceneName, LoadSceneMode mode,
                                                            ExtraBindings extraBindings) {
    auto operation = SceneManager::LoadSceneAsync(sceneName, mode);
    auto& pending = Live<State>().pending;
    if (operation && extraBindings)
        pending[sceneName] = std::move(extraBindings);
    else
        pending.erase(sceneName);
    return operation;
}

SceneLoader::ExtraBindings SceneLoader::TakeExtraBindings(const std::string& sceneName) {
    auto& pending = Live<State>().pending;
    auto it = pending.find(sceneName);
    if (it == pending.end())
        return {};
    ExtraBindings bindings = std::move(it->second);
    // Erased as it is handed out, so a second take gets an empty function.
    pending.erase(it);
    return bindings;
}

}  // namespace engine::di
