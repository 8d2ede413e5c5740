/*
 * Runs the world: it owns scenes, systems, cached assets and the queues of work that Frame drains
 * in a fixed order. A script waits in the start queue, gets Start, and then joins the lists for
 * the callbacks it has, which RunList walks. Destruction is usually queued and carried out at the
 * frame's end by DestroyNow. Callbacks may destroy, disable or create objects at almost any point,
 * so much of the code holds ids and looks them up again after a call, and leaves null holes in
 * lists instead of erasing. Posted work is the part guarded by a mutex.
 */
#include "engine/loop/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Debug.h"
#include "engine/loop/EngineScenes.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/GameObject.h"
#include "engine/object/HierarchyClock.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"

namespace engine {
namespace {
// Live engines in the order they were made; the last one is current.
std::vector<Engine*>& Live() {
    static std::vector<Engine*> live;
    return live;
}

}  // namespace

Engine* Engine::Top() { return top_; }

// Moves the engine to the end of the live list, adding it if it is new. Erasing first keeps it
// from being listed twice: with A and B alive, raising A gives B, A.
void Engine::Raise(Engine* engine) {
    std::erase(Live(), engine);
    Live().push_back(engine);
    top_ = engine;
}

// Removes whichever engine is last, so the one to be dropped must have been raised before. The
// next most recent one becomes the top, or null when none is left.
void Engine::Drop() {
    Live().pop_back();
    top_ = Live().empty() ? nullptr : Live().back();
}

// Code below the loop that needs a world before any engine runs gets the fallback engine.
const bool Engine::fallbackRegistered_ = (SetFallback([]() -> ObjectWorld& { return Current(); }), true);

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings) : scenes_(std::make_unique<Scenes>()) {
    time_.fixedDeltaTime = settings.fixedDeltaTime;
    time_.maximumDeltaTime = settings.maximumDeltaTime;
    Raise(this);
    SetCurrent(this);
    auto untitled = std::make_unique<Scene>("Untitled", scenes_->nextHandle++);
    untitled->SetLoaded(true);
    scenes_->active = untitled.get();
    scenes_->loaded.push_back(std::move(untitled));
    // This scene is kept apart from the loaded ones, so code that walks all scenes has to visit it
    // separately.
    scenes_->dontDestroyOnLoad = std::make_unique<Scene>("DontDestroyOnLoad", scenes_->nextHandle++);
    scenes_->dontDestroyOnLoad->SetLoaded(true);
}

Engine::~Engine() {
    // What the objects do on their way out (OnDisable, OnDestroy) reaches this engine, even when
    // another one was made after it and is still alive.
    Raise(this);
    SetCurrent(this);
    Teardown();
    // Frame hooks may own background workers that post to the main-thread queue; they go
    // (and their threads stop) while the queue still exists.
    hooks_.Clear();
    Drop();
    SetCurrent(Top());
}

Engine& Engine::Fallback() {
    // Made once for code that runs without a program or test engine; never torn down,
    // so nothing runs during static destruction.
    static Engine* fallback = new Engine();
    return *fallback;
}

void Engine::MakeCurrent() {
    Raise(this);
    SetCurrent(this);
}

// Queries ask for their system at every call: the names' addresses match first, without comparing
// the names of the other systems' types, which type equality does on every mismatch.
Engine::System* Engine::FindSystem(std::type_index type, std::atomic<size_t>& slot) const {
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].first.name() == type.name()) {
            slot.store(i, std::memory_order_relaxed);
            return systems_[i].second.get();
        }
    }
    // Equal types can carry different name addresses, for example across shared libraries, so full
    // type equality decides when no address matched. Either pass records the position it found in
    // slot.
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].first == type) {
            slot.store(i, std::memory_order_relaxed);
            return systems_[i].second.get();
        }
    }
    return nullptr;
}

Scene* Engine::ActiveScene() { return scenes_->active; }

std::vector<Scene*> Engine::SearchScenes() {
    std::vector<Scene*> scenes;
    scenes.reserve(scenes_->loaded.size() + 1);
    for (auto& scene : scenes_->loaded) scenes.push_back(scene.get());
    if (scenes_->dontDestroyOnLoad) scenes.push_back(scenes_->dontDestroyOnLoad.get());
    return scenes;
}

// The order matters: routines stop first, objects go while the systems still exist, since
// DestroyNow calls BeforeDestroy on them, and the scenes go last.
void Engine::Teardown() {
    routines_.StopEverything();
    // The roots are copied out because DestroyNow detaches each from the very list it would
    // otherwise be walking.
    std::vector<GameObject*> roots;
    for (auto& scene : scenes_->loaded) {
        for (auto& root : scene->roots_) roots.push_back(root.get());
    }
    for (auto& root : scenes_->dontDestroyOnLoad->roots_) roots.push_back(root.get());
    for (GameObject* root : roots) DestroyNow(root);
    // Cached templates hold objects of their own (their prototypes), which leave the systems as they go.
    assets_.clear();
    systems_.clear();
    scenes_->loaded.clear();
    scenes_->dontDestroyOnLoad.reset();
    scenes_->active = nullptr;
}

Object* Engine::FindAsset(const std::string& key) const {
    auto it = assets_.find(key);
    return it == assets_.end() ? nullptr : it->second.get();
}

// Takes ownership of the asset. One already kept under the same key is destroyed, so pointers to
// it end here.
Object* Engine::KeepAsset(const std::string& key, std::unique_ptr<Object> asset) {
    auto& slot = assets_[key];
    slot = std::move(asset);
    return slot.get();
}

// Entries that hold no asset are dropped without asking the callback, which therefore always gets
// a real object.
void Engine::UnloadAssets(const std::function<bool(const Object&)>& unload) {
    std::erase_if(assets_, [&unload](const auto& entry) { return !entry.second || unload(*entry.second); });
}

// The cap and the time scale affect game time alone. With a maximum of 0.1 and a scale of 1, a
// real delta of 0.5 gives a deltaTime of 0.1 and an unscaledDeltaTime of 0.5. A negative delta
// counts as 0.
void Engine::Frame(double realDeltaSeconds) {
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    ++time_.frameCount;
    const double scaled = std::min(realDeltaSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    // A negative value means that no frame has been averaged yet, so the first delta is taken
    // whole. After that it moves a fifth of the way: from 0.02 towards 0.03 gives 0.022.
    time_.smoothDeltaTime =
        time_.smoothDeltaTime < 0 ? scaled : time_.smoothDeltaTime + (scaled - time_.smoothDeltaTime) * 0.2;
    time_.time += scaled;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.unscaledTime += realDeltaSeconds;
    time_.realtime += realDeltaSeconds;
    clock_.frame = time_.frameCount;
    clock_.time = time_.time;
    clock_.realtime = time_.realtime;

    // What finished in the background lands at the frame's start, never in the middle of the frame that
    // asked for it, so it arrives on the same frame however fast the worker was.
    RunPosted();
    // Walking by index and reading the size each time keeps the loop valid if a call adds a system
    // and the vector grows.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeginFrame();
    RunStarts();

    // Fixed time catches up with game time in whole steps. With a step of 0.02 and game time at
    // 0.05, it runs at 0.02 and 0.04 and leaves 0.01 for a later frame. The 1e-9 keeps rounding
    // from delaying a step that is just due. A step of 0 or less turns fixed updates off, where
    // the loop would otherwise not end.
    while (time_.fixedDeltaTime > 0 && time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunList(2, [](Script* s) { s->FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep();
        ++clock_.fixedSteps;
        routines_.ResumeFixedUpdateWaits();
        time_.inFixedStep = false;
    }

    hooks_.Invoke();
    // Scripts queued by the fixed steps or the frame hooks get their Start before this frame's
    // Update.
    RunStarts();
    RunList(0, [](Script* s) { s->Update(); });
    RunInvocations();
    routines_.ResumeFrameWaits();
    RunList(1, [](Script* s) { s->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->RenderFrame();

    clock_.inEndOfFrame = true;
    routines_.ResumeEndOfFrameWaits();
    clock_.inEndOfFrame = false;

    // Runs last, so objects queued for destruction now can still be reached by the callbacks and
    // routines above.
    RunDestroyQueue(false);
}

// Lists a parent's scripts before those of its children. It returns ids, not pointers, because
// callers run callbacks that may destroy scripts further down the list.
std::vector<ObjectId> Engine::AllScripts() const {
    std::vector<ObjectId> scripts;
    auto collect = [&](auto& self, GameObject* o) -> void {
        for (auto& c : o->components_) {
            if (ComponentCast<Script>(c.get())) scripts.push_back(c->Id());
        }
        for (auto& child : o->children_) self(self, child.get());
    };
    for (auto& scene : scenes_->loaded) {
        for (auto& root : scene->roots_) collect(collect, root.get());
    }
    for (auto& root : scenes_->dontDestroyOnLoad->roots_) collect(collect, root.get());
    return scripts;
}

void Engine::Quit() {
    if (quitting_) return;
    // Set before the scripts are told, so a script that calls Quit from OnApplicationQuit doesn't
    // start a second round.
    quitting_ = true;
    TellEnabledScripts([](Script& s) { s.OnApplicationQuit(); });
}

void Engine::Pause(bool paused) {
    TellEnabledScripts([paused](Script& s) { s.OnApplicationPause(paused); });
}

void Engine::Focus(bool focused) {
    TellEnabledScripts([focused](Script& s) { s.OnApplicationFocus(focused); });
}

void Engine::TellEnabledScripts(const std::function<void(Script&)>& tell) {
    for (ObjectId id : AllScripts()) {
        // An earlier callback in this loop may have destroyed or disabled the script, so both are
        // checked just before its turn.
        auto* s = static_cast<Script*>(ObjectTable::Find(id));
        if (s && s->enableCalled_)
            Debug::Guard([&] { tell(*s); });
    }
}

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void Engine::BeginBackgroundWork() {
    std::lock_guard lock(postedMutex_);
    ++background_;
}

// The work is queued and the count lowered under one lock, so a waiter that sees the count at zero
// finds the work already queued. Pairs with BeginBackgroundWork; an unpaired call leaves the count
// at 0.
void Engine::PostFinished(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
        if (background_ > 0)
            --background_;
    }
    postedChanged_.notify_all();
}

// Returns false if time runs out first. It doesn't run the finished work, which still waits for
// RunPosted at the start of the next frame.
bool Engine::WaitForBackgroundWork(double seconds) {
    std::unique_lock lock(postedMutex_);
    return postedChanged_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return background_ == 0; });
}

Connection Engine::AddFrameHook(std::function<void()> hook) { return hooks_.Add(std::move(hook)); }

void Engine::RemoveFrameHook(const Connection& hook) { hooks_.Remove(hook); }

// Swapping the queue out lets the work run without the lock held, so it can call Post itself. What
// it posts goes into the emptied queue and runs in the next frame.
void Engine::RunPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& w : work) Debug::Guard(w);
}

void Engine::QueueStart(Script* script) {
    if (script->startQueued_) return;
    script->startQueued_ = true;
    pendingStarts_.push_back(script);
}

// Repeats until the queue stays empty, so a script queued during another's Start is started in the
// same call. A script that is disabled when its turn comes is passed over with startQueued_
// cleared, so it can be queued again later.
void Engine::RunStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Script*> batch;
        batch.swap(pendingStarts_);
        for (Script* s : batch) {
            if (!s) continue;
            s->startQueued_ = false;
            if (s->started_ || !s->enableCalled_) continue;
            s->started_ = true;
            ObjectId id = s->Id();
            Debug::Guard([&] { s->Start(); });
            // Start may have destroyed or disabled its own script, so s is not touched until the
            // id has been found again.
            if (ObjectTable::Find(id) && s->enableCalled_) AddToLists(s);
        }
    }
}

// Bit i of callbacks_ stands for list i: 0 is Update, 1 is LateUpdate and 2 is FixedUpdate. An
// index of 0 or more means the script is already listed. The turns vector must grow in step with
// items.
void Engine::AddToLists(Script* script) {
    for (int i = 0; i < 3; ++i) {
        if (!(script->callbacks_ & (1 << i)) || script->listIndex_[i] >= 0) continue;
        script->listIndex_[i] = static_cast<int>(lists_[i].items.size());
        lists_[i].items.push_back(script);
        lists_[i].turns.push_back(0);
    }
}

// Leaves a null hole instead of erasing, so a RunList pass under way keeps its position and the
// stored indices of other scripts stay right.
void Engine::RemoveFromLists(Script* script) {
    for (int i = 0; i < 3; ++i) {
        int index = script->listIndex_[i];
        if (index < 0) continue;
        lists_[i].items[index] = nullptr;
        ++lists_[i].holes;
        script->listIndex_[i] = -1;
    }
}

void Engine::ForgetScript(Script* script) {
    RemoveFromLists(script);
    // Nulled in place, which keeps the order of the rest; RunStarts skips nulls.
    if (script->startQueued_) std::replace(pendingStarts_.begin(), pendingStarts_.end(), script, (Script*)nullptr);
    if (script->startedRoutine_)
        routines_.StopAll(script->Id());
}

// The count is fixed at the start, so scripts added during the pass wait for the next one. An
// exception from one script is logged and the pass goes on.
template <class Call>
void Engine::RunList(int which, Call call) {
    auto& list = lists_[which];
    const size_t count = list.items.size();
    const bool update = which == 0;
    if (update) {
        updating_ = true;
        updateEnd_ = count;
    }
    for (size_t i = 0; i < count; ++i) {
        // A nonzero turn skips the script for this pass. Masking then clears all but the kAsleep
        // bits, so other marks cost one pass while sleep lasts until something else clears it.
        if (const uint8_t turn = list.turns[i]) {
            list.turns[i] = turn & kAsleep;
            continue;
        }
        Script* s = list.items[i];
        if (!s) continue;
        if (update) updateAt_ = i;
        try {
            call(s);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    if (update) updating_ = false;
    // Holes are skipped at no cost: the list closes them once they are a quarter of it, not after every
    // frame in which a script left (shells leave most frames).
    if (list.holes * 4 > list.items.size()) Compact(which);
}

// Closes the holes in place and keeps the scripts' order. Among 100 entries, 25 holes are left
// alone and 26 bring it here. Each moved script gets its new listIndex_, which RemoveFromLists
// relies on.
void Engine::Compact(int which) {
    auto& list = lists_[which];
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Script* s = list.items[i];
        if (!s) continue;
        s->listIndex_[which] = static_cast<int>(out);
        list.turns[out] = list.turns[i] & kAsleep;
        list.items[out++] = s;
    }
    list.items.resize(out);
    list.turns.resize(out);
    list.holes = 0;
}

// The delay counts in scaled game time. A rate of 0 or less means a single call.
void Engine::Invoke(ObjectId host, std::string name, std::function<void()> call, float delay, float rate) {
    invocations_.push_back({host, std::move(name), std::move(call), time_.time + delay, rate});
}

// Marks entries without erasing them, since it may be called from inside RunInvocations, which
// sweeps them up after its loop. A null name cancels everything of that host.
void Engine::CancelInvoke(ObjectId host, const std::string* name) {
    for (auto& inv : invocations_) {
        if (inv.host == host && (!name || inv.name == *name)) inv.cancelled = true;
    }
}

bool Engine::IsInvoking(ObjectId host, const std::string& name) const {
    for (const auto& inv : invocations_) {
        if (inv.host == host && inv.name == name && !inv.cancelled) return true;
    }
    return false;
}

void Engine::RunInvocations() {
    // Calls added during the loop lie past this count and wait for the next frame, even with no
    // delay.
    const size_t count = invocations_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invocations_[i].cancelled) continue;
        if (!ObjectTable::Find(invocations_[i].host)) {
            invocations_[i].cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < invocations_[i].at) continue;
        // Copied, because the call may add invocations and move the vector's storage while it
        // runs.
        auto call = invocations_[i].call;
        if (invocations_[i].rate > 0) {
            // The next time is counted from the last due time, not from now, so a late frame
            // causes no drift. Due at 1.0 with a rate of 0.5 and run at 1.2, it is next due at
            // 1.5. A call far behind catches up by one run per frame.
            invocations_[i].at += invocations_[i].rate;
        } else {
            invocations_[i].cancelled = true;
        }
        Debug::Guard(call);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

void Engine::QueueDestroy(Object* object, float delay) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (delay <= 0) go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying a transform is not permitted; destroy its game object instead ('" +
                            c->gameObject()->name() + "').");
            return;
        }
        if (delay <= 0) {
            c->destroyQueued_ = true;
            c->gameObject()->ForgetFound();
            HierarchyClock::Tick();
            c->gameObject()->TreeChanged();
        }
    }
    // Queued by id, so an object queued twice, or destroyed in the meantime, is simply not found
    // later. A negative delay counts as 0.
    destroyQueue_.push_back({object->Id(), time_.time + std::max(0.0f, delay)});
}

void Engine::RunDestroyQueue(bool all) {
    // Destroying may queue more (OnDestroy destroying others); those go in the same pass.
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        const auto due = [&](const PendingDestroy& p) { return all || p.at <= time_.time + 1e-9; };
        // Most frames only wait on delayed destructions: nothing to split, so no copy of the queue.
        if (std::none_of(destroyQueue_.begin(), destroyQueue_.end(), due)) break;
        std::vector<PendingDestroy> ready;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue_) {
            (due(p) ? ready : later).push_back(p);
        }
        // The waiting entries go back before anything is destroyed, so what OnDestroy adds is
        // appended to the live queue and not lost.
        destroyQueue_.swap(later);
        if (ready.empty()) break;
        for (auto& p : ready) {
            if (Object* o = ObjectTable::Find(p.id)) DestroyNow(o);
        }
    }
}

// Destroys at once. Scripts are disabled and told first, then the systems hear BeforeDestroy, and
// then the object is detached and freed. Any of these callbacks may destroy the object itself, so
// it is looked up by id again after them.
void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        ObjectId id = go->Id();
        go->destroyQueued_ = true;
        // Every script hears OnDisable before any hears OnDestroy, as when a scene unloads.
        std::vector<ObjectId> scripts;
        auto collect = [&](auto& self, GameObject* o) -> void {
            for (auto& c : o->components_) {
                if (ComponentCast<Script>(c.get())) scripts.push_back(c->Id());
            }
            for (auto& child : o->children_) self(self, child.get());
        };
        collect(collect, go);
        for (ObjectId sid : scripts) {
            auto* s = static_cast<Script*>(ObjectTable::Find(sid));
            if (s && s->enableCalled_) s->gameObject()->DisableScript(s);
        }
        for (ObjectId sid : scripts) {
            auto* s = static_cast<Script*>(ObjectTable::Find(sid));
            if (!s) continue;
            ForgetScript(s);
            if (s->awoken_) {
                // Cleared before the call, so a nested destruction can't send OnDestroy twice. A
                // script that was not awoken doesn't hear it.
                s->awoken_ = false;
                Debug::Guard([&] { s->OnDestroy(); });
            }
        }
        go = static_cast<GameObject*>(ObjectTable::Find(id));
        if (!go) return;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeforeDestroy(*go);
        go = static_cast<GameObject*>(ObjectTable::Find(id));
        if (!go) return;
        std::unique_ptr<GameObject> owned;
        if (GameObject* parent = go->Parent()) {
            owned = parent->DetachChild(go);
        } else if (go->scene_) {
            owned = go->scene_->DetachRoot(go);
        }
        // Frees the object and its subtree after it has left its parent or scene, so neither still
        // lists it.
        owned.reset();
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    // A transform is ignored here; it goes with its game object.
    if (!component || dynamic_cast<Transform*>(component)) return;
    GameObject* owner = component->gameObject();
    if (auto* s = dynamic_cast<Script*>(component)) {
        ObjectId id = s->Id();
        if (s->enableCalled_) owner->DisableScript(s);
        if (!ObjectTable::Find(id)) return;
        ForgetScript(s);
        if (s->awoken_) {
            s->awoken_ = false;
            Debug::Guard([&] { s->OnDestroy(); });
        }
        if (!ObjectTable::Find(id)) return;
    }
    const ObjectId id = component->Id();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeforeDestroy(*component);
    if (!ObjectTable::Find(id)) return;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it != list.end()) {
        // Moved out of the list before erasing, so the component's destructor runs at the end of
        // this block, when the owner no longer lists it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
        owner->ForgetFound();
        HierarchyClock::Tick();
        owner->TreeChanged();
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->Parent()) {
        Debug::LogWarning("DontDestroyOnLoad: '" + object->name() +
                          "' is not a root object; only root objects are kept across scene loads.");
        return;
    }
    Scene* target = scenes_->dontDestroyOnLoad.get();
    if (object->scene_ == target || !object->scene_) return;
    // Ownership passes through this local: the object leaves its old scene, its whole tree is
    // given the new scene, and then the target adopts it. An object already in the target scene
    // has returned above.
    auto owned = object->scene_->DetachRoot(object);
    object->SetSceneRecursive(target);
    target->AdoptRoot(std::move(owned));
}

}  // namespace engine
