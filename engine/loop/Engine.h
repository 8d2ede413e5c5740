#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/CoroutineRunner.h"

namespace engine {

class Script;
class Scene;
class GameObject;
class Component;
class AsyncOperation;
enum class LoadSceneMode;

// Runs frames: fixed steps, Start of new scripts, Update, routines, LateUpdate, end of
// frame, destruction, then the work other threads handed to the main thread.
// One engine is current at a time; the program and each test make their own. A new engine becomes
// current; when the current one ends, the most recently made other one takes over.
class Engine {
public:
    struct Settings {
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
    };

    Engine();
    explicit Engine(Settings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; one is made on first use when none exists.
    static Engine& Current();
    static bool Exists();
    // Several clients of one process each run an engine; the one ticked is made current first.
    void MakeCurrent();

    // One frame of `realDeltaSeconds` of wall time (scaled by timeScale for game time).
    void Frame(double realDeltaSeconds);
    void Quit();
    void Pause(bool paused);

    // Thread-safe: runs `work` on the main thread during the next frame.
    void Post(std::function<void()> work);
    // Work handed to another thread that will post its result is counted from its start to its post, so
    // that a test can wait for every answer before the next frame instead of guessing a number of frames.
    void BeginBackgroundWork();
    // Thread-safe: Post, ending one background work.
    void PostFinished(std::function<void()> work);
    // Blocks until every background work has posted its result, at most `seconds` of wall time; false
    // when the time ran out first.
    bool WaitForBackgroundWork(double seconds);
    // Runs every frame before the Update phase (room services deliver their events here).
    int AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(int id);

    CoroutineRunner& Routines() { return routines_; }

    // The asset cache: loaded assets live until unloaded or the engine ends.
    Object* FindAsset(const std::string& key) const;
    Object* KeepAsset(const std::string& key, std::unique_ptr<Object> asset);
    void UnloadAssets();

    struct TimeState {
        double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
        double fixedTime = 0, fixedDeltaTime = 0.02, timeScale = 1, maximumDeltaTime = 1.0 / 3.0;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    TimeState& TimeNow() { return time_; }

    // Scene bookkeeping used by SceneManager.
    struct Scenes;
    Scenes& SceneState() { return *scenes_; }

    // Object lifetime, used by Object and GameObject.
    void QueueDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // Script bookkeeping, used by GameObject and Script.
    void QueueStart(Script* script);
    void AddToLists(Script* script);
    void RemoveFromLists(Script* script);
    void ForgetScript(Script* script);

    struct Invocation {
        ObjectId host;
        std::string name;
        std::function<void()> call;
        double at;
        double rate;
        bool cancelled = false;
    };
    std::vector<Invocation>& Invocations() { return invocations_; }

private:
    void RunStarts();
    void RunInvocations();
    void RunDestroyQueue(bool all);
    void RunPosted();
    void RunSceneLoads();
    void UnloadScene(Scene* scene);
    void Teardown();
    std::vector<ObjectId> AllScripts() const;

    struct ScriptList {
        std::vector<Script*> items;
        size_t holes = 0;
    };
    template <class Call>
    void RunList(int which, Call call);
    void Compact(int which);

    TimeState time_;
    CoroutineRunner::Clock clock_;
    CoroutineRunner routines_{clock_};
    std::unique_ptr<Scenes> scenes_;
    ScriptList lists_[3];
    std::vector<Script*> pendingStarts_;
    std::vector<Invocation> invocations_;
    struct PendingDestroy {
        ObjectId id;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::mutex postedMutex_;
    std::condition_variable postedChanged_;
    std::vector<std::function<void()>> posted_;
    int background_ = 0;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHookId_ = 1;
    std::unordered_map<std::string, std::unique_ptr<Object>> assets_;
    bool quitting_ = false;
};

}  // namespace engine
