#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/object/ObjectWorld.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/CoroutineRunner.h"

namespace engine {

// Runs frames: fixed steps, Start of new scripts, Update, routines, LateUpdate, end of
// frame, destruction, then the work other threads handed to the main thread.
// One engine is current at a time: the one made or made current last of those still alive. The program
// and each test make their own.
class Engine final : public ObjectWorld {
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

    // The current engine; one is made on first use when none exists. Asked many times a frame (time, the
    // world, the systems), so answered inline.
    static Engine& Current() { return top_ != nullptr ? *top_ : Fallback(); }
    static bool Exists() { return top_ != nullptr; }
    // Several clients of one process each run an engine; the one ticked is made current first.
    void MakeCurrent();

    // One frame of `realDeltaSeconds` of wall time (scaled by timeScale for game time).
    void Frame(double realDeltaSeconds);
    void Quit();
    void Pause(bool paused);
    // The program loses or regains the foreground (another application, the browser, took it).
    void Focus(bool focused);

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
    // Runs every frame before the Update phase (room services deliver their events here), as long as
    // the connection is connected and the engine lives.
    Connection AddFrameHook(std::function<void()> hook);
    // Disconnects a hook of this engine; a hook of another engine stays.
    void RemoveFrameHook(const Connection& hook);

    CoroutineRunner& Routines() override { return routines_; }

    // While the scripts' Update runs: whether this script's Update is the one running or still to come in
    // it. A pass that does the work of many scripts at the first one's turn does it for these alone, and
    // asks for each of them: answered inline.
    bool UpdateDue(const Script& script) const {
        const int index = script.listIndex_[0];
        const auto at = static_cast<size_t>(index);
        return updating_ && index >= 0 && at >= updateAt_ && at < updateEnd_ && lists_[0].items[at] == &script;
    }
    // Asks for the memory UpdateDue and TakeUpdate read of the script, ahead of a pass that reaches it.
    static void PrefetchTurn(const Script& script) { __builtin_prefetch(&script.listIndex_[0]); }
    // UpdateDue, and when the script's turn is still to come, the run skips it: its Update's work is done
    // by the caller's pass, and the script is not even touched for it.
    bool TakeUpdate(const Script& script) {
        if (!UpdateDue(script))
            return false;
        const auto index = static_cast<size_t>(script.listIndex_[0]);
        if (index > updateAt_)
            lists_[0].turns[index] |= kTaken;
        return true;
    }
    // A listed script whose Update has nothing to do until something gives it work: its turn keeps its
    // place among the others' but is passed over without a call. It wakes when told, and it is listed
    // awake again after it leaves the list.
    void SetUpdateAsleep(const Script& script, bool asleep) {
        const int index = script.listIndex_[0];
        if (index < 0 || lists_[0].items[static_cast<size_t>(index)] != &script)
            return;
        uint8_t& turn = lists_[0].turns[static_cast<size_t>(index)];
        turn = static_cast<uint8_t>(asleep ? turn | kAsleep : turn & ~kAsleep);
    }

    // The asset cache: loaded assets live until unloaded or the engine ends.
    Object* FindAsset(const std::string& key) const;
    Object* KeepAsset(const std::string& key, std::unique_ptr<Object> asset);
    // Drops the cached assets `unload` picks.
    void UnloadAssets(const std::function<bool(const Object&)>& unload);

    struct TimeState {
        double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
        // A running average of the frame's duration, below 0 before the first frame.
        double smoothDeltaTime = -1;
        double fixedTime = 0, fixedDeltaTime = 0.02, timeScale = 1, maximumDeltaTime = 1.0 / 3.0;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    TimeState& TimeNow() { return time_; }

    // The loaded scenes, the active one and the DontDestroyOnLoad scene; SceneManager keeps them.
    struct Scenes;
    Scenes& SceneState() { return *scenes_; }

    // State that a layer above the loop keeps per engine (scene loads): made on first use from the
    // engine, told when each frame begins, destroyed with the engine once its objects are gone.
    class System {
    public:
        virtual ~System() = default;
        // Before the new scripts of the frame start.
        virtual void BeginFrame() {}
        // In each fixed step, after the scripts' FixedUpdate.
        virtual void FixedStep() {}
        // After the late updates, where the cameras render.
        virtual void RenderFrame() {}
        // An object (with its hierarchy) or a component about to go, after its scripts heard OnDestroy,
        // while everything of it is still whole.
        virtual void BeforeDestroy(Object& /*object*/) {}
    };
    template <class T>
    T& GetSystem() {
        // Asked for many times a frame (a cast per shell, the input at every button read), several kinds
        // in turn: each kind remembers where it was found, which is where it stands in every engine that
        // made its systems in the same order, and is looked for only where that place holds another.
        static std::atomic<size_t> slot{0};
        const size_t at = slot.load(std::memory_order_relaxed);
        if (at < systems_.size() && systems_[at].first.name() == typeid(T).name()) [[likely]]
            return static_cast<T&>(*systems_[at].second);
        return FindOrMakeSystem<T>(slot);
    }

    // The object world.
    Scene* ActiveScene() override;
    std::vector<Scene*> SearchScenes() override;
    void QueueDestroy(Object* object, float delay) override;
    void DestroyNow(Object* object) override;
    void DontDestroyOnLoad(GameObject* object) override;
    void QueueStart(Script* script) override;
    void AddToLists(Script* script) override;
    void RemoveFromLists(Script* script) override;
    void ForgetScript(Script* script) override;
    void Invoke(ObjectId host, std::string name, std::function<void()> call, float delay, float rate) override;
    void CancelInvoke(ObjectId host, const std::string* name) override;
    bool IsInvoking(ObjectId host, const std::string& name) const override;

private:
    static Engine& Fallback();
    // The live engines in the order they were made; the last one is current.
    static Engine* Top();
    static void Raise(Engine* engine);
    static void Drop();
    static inline constinit Engine* top_ = nullptr;

    struct Invocation {
        ObjectId host;
        std::string name;
        std::function<void()> call;
        double at;
        double rate;
        bool cancelled = false;
    };

    static const bool fallbackRegistered_;
    // Out of line, so that the ask that finds its kind in place is inlined where it is asked.
    template <class T>
    [[gnu::noinline]] T& FindOrMakeSystem(std::atomic<size_t>& slot) {
        if (System* found = FindSystem(typeid(T), slot)) return static_cast<T&>(*found);
        auto made = std::make_unique<T>(*this);
        T& system = *made;
        slot.store(systems_.size(), std::memory_order_relaxed);
        systems_.emplace_back(typeid(T), std::move(made));
        return system;
    }
    // The system of `type`, its place told to `slot`.
    System* FindSystem(std::type_index type, std::atomic<size_t>& slot) const;
    void RunStarts();
    void RunInvocations();
    void RunDestroyQueue(bool all);
    void RunPosted();
    void Teardown();
    std::vector<ObjectId> AllScripts() const;
    // Each script whose OnEnable has run, in AllScripts order; one that throws does not stop the others.
    void TellEnabledScripts(const std::function<void(Script&)>& tell);

    // A turn taken by a pass in this run (TakeUpdate), and a script asleep (SetUpdateAsleep).
    static constexpr uint8_t kTaken = 1;
    static constexpr uint8_t kAsleep = 2;
    struct ScriptList {
        std::vector<Script*> items;
        // Beside items: what passes the turn over, kTaken and kAsleep.
        std::vector<uint8_t> turns;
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
    // The Update list's run under way: whether one runs, the place it has reached and where it ends.
    bool updating_ = false;
    size_t updateAt_ = 0;
    size_t updateEnd_ = 0;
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
    CallbackList<> hooks_;
    std::unordered_map<std::string, std::unique_ptr<Object>> assets_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
    bool quitting_ = false;
};

}  // namespace engine
