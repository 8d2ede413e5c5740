#pragma once

#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/object/fwd.h"
#include "engine/routine/fwd.h"

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Loads scene documents by name (content/scenes/<name>.json or a registered source), over
// frames, and keeps the list of loaded scenes and the active one.
class SceneManager {
public:
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneAt(int index);
    static int sceneCount();

    // Completes at the start of the next frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Reads, builds and activates over the next frames; holds before activation while
    // allowSceneActivation is false.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Makes an empty scene at once.
    static Scene* CreateScene(const std::string& name);

    // Replaces where scene documents come from (asset bundles register themselves here).
    // The source returns false when it has no scene of that name.
    using Source = std::function<bool(const std::string& name, std::string& document)>;
    static int AddSource(Source source);
    static void RemoveSource(int id);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
    static Event<Scene*, Scene*>& activeSceneChanged();

    struct Loads;

private:
    static std::shared_ptr<AsyncOperation> QueueLoad(const std::string& name, LoadSceneMode mode, bool async);
};

}  // namespace engine
