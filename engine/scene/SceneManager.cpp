/*
 * Queues scene loads and unloads by name and carries them out at the start of a frame, in
 * BeginFrame, unloads first. QueueLoad reads the document text during the call, so an unknown name
 * fails there, while building and activating the scene wait for the frame. The list of loaded
 * scenes and the active one belong to the engine's scene state, reached through S(). The queues,
 * document sources and events belong to the Loads system, reached through L().
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/loop/EngineScenes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Document.h"

namespace engine {

// The scene loads of one engine, run at the start of its frames.
struct SceneManager::Loads final : Engine::System {
    explicit Loads(Engine& owner) : engine(owner) {}

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        bool async = false;
        // 0 holds only the document text, 1 holds a built scene that waits for activation, and 2
        // marks an activated load that BeginFrame erases after its loop.
        int stage = 0;
        std::string document;
        std::unique_ptr<Scene> scene;
        std::unique_ptr<DocumentBuild> build;
    };
    struct PendingUnload {
        // A name rather than a pointer: the scene is looked up again when the frame runs, as it
        // may have been unloaded since the request.
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };

    Engine& engine;
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    // Kept in the order of registration, each with the id that RemoveSource takes.
    std::vector<std::pair<int, SceneManager::Source>> sources;
    int nextSourceId = 1;
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

    void BeginFrame() override;
    void Unload(Scene* scene);
};

namespace {
Engine::Scenes& S() { return Engine::Current().SceneState(); }
SceneManager::Loads& L() { return Engine::Current().GetSystem<SceneManager::Loads>(); }

// The first place that knows the name wins: sources from newest to oldest, then bundles, then the
// content files. If sources 1 and 2 both have "Menu", the text comes from source 2.
bool ReadSceneDocument(const std::string& name, std::string& document) {
    auto& sources = L().sources;
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        if (it->second(name, document)) return true;
    }
    if (AssetBundle::FindScene(name, document)) return true;
    return Content::ReadFile("scenes/" + name + ".json", document);
}

void SetActive(Scene* scene) {
    auto& s = S();
    if (s.active == scene) return;
    Scene* previous = s.active;
    // Set before the event, so a handler that asks for the active scene gets the new one.
    s.active = scene;
    L().activeSceneChanged.Invoke(previous, scene);
}
}  // namespace

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& s = S();
    // Compares addresses without reading through the argument, so null or a pointer to a scene
    // already unloaded just gives false.
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& p) { return p.get() == scene; });
    if (it == s.loaded.end()) return false;
    SetActive(scene);
    return true;
}

// Names need not be unique. The scene that was loaded first is returned, which is also the one
// UnloadSceneAsync takes down.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& scene : S().loaded) {
        if (scene->name() == name) return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& loaded = S().loaded;
    return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[index].get() : nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

std::shared_ptr<AsyncOperation> SceneManager::QueueLoad(const std::string& name, LoadSceneMode mode, bool async) {
    Loads::PendingLoad load;
    if (!ReadSceneDocument(name, load.document)) {
        Debug::LogError("Scene '" + name + "' could not be loaded: no scene of that name in content or loaded bundles.");
        return nullptr;
    }
    load.name = name;
    load.mode = mode;
    load.async = async;
    load.operation = std::make_shared<AsyncOperation>();
    // Copied before the move below, which leaves load.operation empty.
    auto operation = load.operation;
    L().loads.push_back(std::move(load));
    return operation;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { QueueLoad(name, mode, false); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return QueueLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name)) {
        Debug::LogError("Scene '" + name + "' cannot be unloaded: it is not loaded.");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    L().unloads.push_back({name, operation});
    return operation;
}

// The scene counts as loaded straight away, but it does not become active and sceneLoaded is not
// invoked.
Scene* SceneManager::CreateScene(const std::string& name) {
    auto& s = S();
    auto scene = std::make_unique<Scene>(name, s.nextHandle++);
    scene->SetLoaded(true);
    Scene* raw = scene.get();
    s.loaded.push_back(std::move(scene));
    return raw;
}

int SceneManager::AddSource(Source source) {
    auto& l = L();
    // Ids count up from 1 and are not handed out again after a removal, so removing an old id
    // cannot hit a newer source.
    int id = l.nextSourceId++;
    l.sources.emplace_back(id, std::move(source));
    return id;
}

void SceneManager::RemoveSource(int id) {
    std::erase_if(L().sources, [id](const auto& p) { return p.first == id; });
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return L().sceneLoaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return L().sceneUnloaded; }
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return L().activeSceneChanged; }

void SceneManager::Loads::Unload(Scene* scene) {
    auto& s = engine.SceneState();
    // Its objects see the scene as unloaded while they are destroyed, so they can tell a teardown from a
    // removal in play.
    scene->SetLoaded(false);
    std::vector<GameObject*> roots = scene->GetRootGameObjects();
    for (GameObject* root : roots) engine.DestroyNow(root);
    // Looked up only after the objects are destroyed, so no iterator is held across that work.
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& p) { return p.get() == scene; });
    if (it == s.loaded.end()) return;
    // Taking ownership here keeps the scene alive for the sceneUnloaded handlers, though it can no
    // longer be found in the list. It is freed on return.
    std::unique_ptr<Scene> owned = std::move(*it);
    s.loaded.erase(it);
    owned->SetLoaded(false);
    // No activeSceneChanged here: BeginFrame picks the next active scene and reports the change
    // once.
    if (s.active == scene) s.active = nullptr;
    sceneUnloaded.Invoke(owned.get());
}

void SceneManager::Loads::BeginFrame() {
    auto& s = engine.SceneState();
    // Works on a private copy of the queue, so an unload requested by a handler waits for the next
    // frame.
    auto pendingUnloads = std::move(unloads);
    unloads.clear();
    for (auto& unload : pendingUnloads) {
        Scene* scene = SceneManager::GetSceneByName(unload.name);
        Scene* previous = s.active;
        if (scene) Unload(scene);
        // With A and B loaded and A active, unloading A makes B active, as the front of the list.
        if (!s.active && !s.loaded.empty()) {
            s.active = s.loaded.front().get();
            activeSceneChanged.Invoke(previous, s.active);
        }
        // Completes even when the name was no longer found, so nobody waits forever.
        unload.operation->Complete();
    }

    // Loads queued while these run (a sceneLoaded handler loading the next scene) wait a frame.
    const size_t count = loads.size();
    size_t done = 0;
    for (size_t i = 0; i < count; ++i) {
        auto& load = loads[i];
        if (load.stage == 0) {
            load.scene = std::make_unique<Scene>(load.name, s.nextHandle++);
            load.build = DocumentBuilder::BeginScene(load.name, load.document, load.scene.get());
            load.document.clear();
            load.stage = 1;
            load.operation->SetProgress(0.9f);
            // An async load is built in one frame and activated in a later one at the earliest. A
            // plain load falls through and does both now.
            if (load.async) continue;
        }
        // A held load stays at stage 1 and is asked again next frame. Loads queued behind it go
        // ahead.
        if (!load.operation->allowSceneActivation) continue;
        load.stage = 2;
        ++done;
        // Awake and the callbacks may queue loads, which moves `load`; take what is needed first.
        auto operation = load.operation;
        auto build = std::move(load.build);
        std::unique_ptr<Scene> owned = std::move(load.scene);
        const LoadSceneMode mode = load.mode;
        if (mode == LoadSceneMode::Single) {
            // Unload erases from s.loaded, so the loop runs over a list of its own.
            std::vector<Scene*> old;
            for (auto& scene : s.loaded) old.push_back(scene.get());
            for (Scene* scene : old) Unload(scene);
        }
        Scene* previous = s.active;
        Scene* scene = owned.get();
        scene->SetLoaded(true);
        s.loaded.push_back(std::move(owned));
        // Objects that wake make objects of their own, which go to the active scene: the new one
        // must be active before anything in it wakes.
        const bool activate = mode == LoadSceneMode::Single || !s.active;
        // An additive load also takes over when no scene is active.
        if (activate) {
            s.active = scene;
            if (previous != scene) activeSceneChanged.Invoke(previous, scene);
        }
        // The order matters to callers: objects wake first, then sceneLoaded runs, and the
        // operation completes last, so code waiting on it finds the scene ready.
        DocumentBuilder::Finish(*build);
        build.reset();
        sceneLoaded.Invoke(scene, mode);
        operation->Complete();
    }
    if (done) {
        // Erased only after the loop, because the loop finds its entries by index.
        std::erase_if(loads, [](const PendingLoad& l) { return l.stage == 2; });
    }
}

}  // namespace engine
