#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/di/fwd.h"
#include "engine/routine/fwd.h"
#include "engine/scene/SceneManager.h"

namespace engine::di {

// Loads a scene whose scene context gets extra bindings: they are installed into its container before its
// own installers, once, and then dropped.
class SceneLoader {
public:
    using ExtraBindings = std::function<void(Container&)>;
    struct State;

    // Null when the scene manager has no scene of that name (and then no bindings are kept).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& sceneName, LoadSceneMode mode,
                                                   ExtraBindings extraBindings = {});

    // The bindings waiting for the context of the scene of that name, taken out; empty when there are none.
    static ExtraBindings TakeExtraBindings(const std::string& sceneName);
};

}  // namespace engine::di
