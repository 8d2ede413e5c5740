#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class DocumentBuild;

// The engine's scene state behind SceneManager.
struct Engine::Scenes {
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        bool async = false;
        int stage = 0;
        std::string document;
        std::unique_ptr<Scene> scene;
        std::unique_ptr<DocumentBuild> build;
        PendingLoad();
        ~PendingLoad();
        PendingLoad(PendingLoad&&) noexcept;
        PendingLoad& operator=(PendingLoad&&) noexcept;
    };
    struct PendingUnload {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };

    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> dontDestroyOnLoad;
    Scene* active = nullptr;
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    std::vector<std::pair<int, SceneManager::Source>> sources;
    int nextSourceId = 1;
    int nextHandle = 1;
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;
};

}  // namespace engine
