/*
 * Drives scripts through a test engine and checks which callbacks run and in what order. Recorder
 * scripts append "name.callback" entries to a shared journal; each LifecycleCase plays a scenario
 * on a fresh engine, and CallsInEngineOrder compares the journal with the expected list. The
 * standalone tests cover references after destruction, remembered component lookups, delayed
 * destruction, exceptions, objects kept across loads, callback detection and application events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

std::vector<std::string>* journal = nullptr;

class Recorder : public Script {
public:
    std::string tagName = "r";
    std::function<void(Recorder&)> onUpdate;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(tagName + "." + what);
    }
};

class Silent : public Script {};

struct LifecycleCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits or
    // underscores.
    const char* name;
    std::function<void(testing::TestEngine&)> run;
    std::vector<std::string> expected;
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

// To record Awake and OnEnable under the given name, a case deactivates the object, adds the
// script and activates it again.
Recorder* AddRecorder(GameObject* go, const char* tagName) {
    auto* r = go->AddComponent<Recorder>();
    r->tagName = tagName;
    return r;
}

// AddComponent names the script only after Awake/OnEnable have run, so those cases
// record under the default name "r".
const LifecycleCase kCases[] = {
    {"AddedToActiveObject",
     [](testing::TestEngine& t) {
         AddRecorder(GameObject::Create("a"), "a");
         // Start runs in the first of the two frames only; the second repeats just the per-frame
         // calls.
         t.Tick(2);
     },
     {"r.Awake", "r.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
      "a.LateUpdate"}},
    {"AwakeWaitsForActivation",
     [](testing::TestEngine& t) {
         auto* go = GameObject::Create("a");
         go->SetActive(false);
         AddRecorder(go, "a");
         t.Tick();
         journal->push_back("activate");
         go->SetActive(true);
         t.Tick();
     },
     {"activate", "a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"DisabledScriptAwakesButDoesNotStart",
     [](testing::TestEngine& t) {
         auto* go = GameObject::Create("a");
         go->SetActive(false);
         auto* r = AddRecorder(go, "a");
         // Switched off before the object wakes: activation still runs Awake, but OnEnable and
         // Start wait for SetEnabled(true).
         r->SetEnabled(false);
         go->SetActive(true);
         t.Tick();
         journal->push_back("enable");
         r->SetEnabled(true);
         t.Tick();
     },
     {"a.Awake", "enable", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"DeactivatingParentDisablesChildrenOnce",
     [](testing::TestEngine& t) {
         auto* parent = GameObject::Create("p");
         auto* child = GameObject::Create("c", parent->transform());
         parent->SetActive(false);
         AddRecorder(parent, "p");
         AddRecorder(child, "c");
         parent->SetActive(true);
         t.Tick();
         journal->push_back("off");
         parent->SetActive(false);
         // The child is already inactive through its parent, so this adds no second OnDisable.
         // Switching it back on under the inactive parent records nothing either, until the parent
         // returns; Start is not repeated then.
         child->SetActive(false);
         journal->push_back("on");
         child->SetActive(true);
         parent->SetActive(true);
         t.Tick();
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.FixedUpdate", "c.FixedUpdate",
      "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "off", "p.OnDisable", "c.OnDisable", "on",
      "p.OnEnable", "c.OnEnable", "p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
      "c.LateUpdate"}},
    {"DestroyTakesEffectAtEndOfFrame",
     [](testing::TestEngine& t) {
         auto* go = GameObject::Create("a");
         go->SetActive(false);
         auto* r = AddRecorder(go, "a");
         go->SetActive(true);
         t.Tick();
         // Destroy only queues the object: LateUpdate of the same frame still runs, then OnDisable
         // and OnDestroy, and the second frame has nothing left to call.
         r->onUpdate = [go](Recorder&) {
             Object::Destroy(go);
             journal->push_back("destroy asked");
         };
         t.Tick(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
      "destroy asked", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
    {"ScriptAddedDuringUpdateStartsNextFrame",
     [](testing::TestEngine& t) {
         auto* go = GameObject::Create("a");
         go->SetActive(false);
         auto* r = AddRecorder(go, "a");
         go->SetActive(true);
         r->onUpdate = [](Recorder& self) {
             self.onUpdate = nullptr;
             // The new script wakes at once, inside a's Update, but misses that frame's
             // LateUpdate; its Start opens the second frame, ahead of every FixedUpdate.
             auto* other = GameObject::Create("b");
             other->SetActive(false);
             AddRecorder(other, "b");
             other->SetActive(true);
         };
         t.Tick(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate",
      "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"DisablingInOnEnableSkipsStart",
     [](testing::TestEngine& t) {
         auto* go = GameObject::Create("a");
         go->SetActive(false);
         AddRecorder(go, "a");
         go->SetActive(true);
         // Goes inactive before any frame has run, so the tick below calls neither Start nor
         // Update.
         go->SetActive(false);
         t.Tick();
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable"}},
};

TEST_P(LifecycleTest, CallsInEngineOrder) {
    std::vector<std::string> seen;
    journal = &seen;
    {
        // Frames of 0.02 seconds give one FixedUpdate each, which the expected lists count on.
        testing::TestEngine t(0.02);
        GetParam().run(t);
        // Cleared while the engine still lives, so callbacks from its teardown stay out of the
        // comparison.
        journal = nullptr;
    }
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Order, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, RefReadsNullAfterDestroy) {
    testing::TestEngine t;
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("child", go->transform());
    Ref<GameObject> ref(go);
    Ref<Transform> childTransform(child->transform());
    Ref<Silent> script(go->AddComponent<Silent>());
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    t.Tick();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childTransform);
    EXPECT_FALSE(script);
    EXPECT_EQ(ref.get(), nullptr);
    // A reference whose object has died reads null, yet still differs from one that was never
    // given an object.
    EXPECT_FALSE(ref.IsUnset());
}

TEST(Lifecycle, DestroyedComponentLeavesItsObject) {
    testing::TestEngine t;
    auto* go = GameObject::Create("a");
    Ref<Silent> script(go->AddComponent<Silent>());
    Object::Destroy(script.get());
    EXPECT_EQ(go->GetComponent<Silent>(), nullptr) << "a component queued for destruction is not found";
    t.Tick();
    EXPECT_FALSE(script);
    EXPECT_NE(go->transform(), nullptr);

    testing::LogCapture log;
    Object::Destroy(go->transform());
    EXPECT_TRUE(log.Contains(LogType::Error, "transform"));
}

// Lookups are remembered per object; each answer must still be the one a fresh scan gives.
TEST(Lifecycle, GetComponentFollowsComponentsThatComeAndGo) {
    testing::TestEngine t;
    auto* go = GameObject::Create("a");
    // Misses are remembered as null answers too, so adding a component has to clear them or the
    // lookups after it would still return null.
    EXPECT_EQ(go->GetComponent<Silent>(), nullptr);
    EXPECT_EQ(go->GetComponent<Script>(), nullptr);
    auto* first = go->AddComponent<Silent>();
    EXPECT_EQ(go->GetComponent<Silent>(), first) << "a component added after a miss is found";
    EXPECT_EQ(go->GetComponent<Script>(), first);
    auto* second = go->AddComponent<Recorder>();
    EXPECT_EQ(go->GetComponent<Script>(), first) << "the first of a kind stays the answer";
    // More kinds asked than are remembered at once.
    EXPECT_EQ(go->GetComponent<Recorder>(), second);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    // The transform comes first in the component list but is no Behaviour, so the answer here is
    // the first script.
    EXPECT_EQ(go->GetComponent<Behaviour>(), first);
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
    // The four slots are reused in turn: Script, Recorder, Transform and Behaviour fill them,
    // Component overwrites the oldest, and Silent, not asked since the Recorder came, needs a new
    // scan.
    EXPECT_EQ(go->GetComponent<Silent>(), first);

    // The component stays in the list until the tick. Remembered answers must go already now,
    // because a remembered hit is returned without looking at destroyQueued_.
    Object::Destroy(first);
    EXPECT_EQ(go->GetComponent<Script>(), second) << "a component queued for destruction is passed over";
    t.Tick();
    EXPECT_EQ(go->GetComponent<Silent>(), nullptr);
    EXPECT_EQ(go->GetComponent<Script>(), second);
    // Frees the component without waiting for a tick, so a remembered pointer to it would dangle
    // in the lookups below.
    Object::DestroyImmediate(second);
    EXPECT_EQ(go->GetComponent<Script>(), nullptr) << "a component destroyed at once is gone at once";
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, DelayedDestroyUsesGameTime) {
    testing::TestEngine t(0.1);
    Ref<GameObject> go(GameObject::Create("a"));
    // At 0.1 seconds a frame, three ticks reach 0.3, short of 0.35; the fourth reaches 0.4 and the
    // object goes.
    Object::Destroy(go.get(), 0.35f);
    t.Tick(3);
    EXPECT_TRUE(go);
    t.Tick();
    EXPECT_FALSE(go);
}

TEST(Lifecycle, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    testing::TestEngine t;
    struct Thrower : Script {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counter : Script {
        int updates = 0;
        void Update() override { ++updates; }
    };
    testing::LogCapture log;
    GameObject::Create("a")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("b")->AddComponent<Counter>();
    t.Tick(2);
    EXPECT_EQ(counter->updates, 2);
    // The throwing script is not switched off: it is called again in the second frame, hence two
    // entries.
    EXPECT_EQ(log.Count(LogType::Exception), 2);
    EXPECT_TRUE(log.Contains(LogType::Exception, "runtime_error: boom"));
}

TEST(Lifecycle, DontDestroyOnLoadKeepsOnlyRoots) {
    testing::TestEngine t;
    auto* keep = GameObject::Create("keep");
    auto* child = GameObject::Create("child", keep->transform());
    testing::LogCapture log;
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains(LogType::Warning, "not a root"));
    Object::DontDestroyOnLoad(keep);
    EXPECT_EQ(keep->scene()->name(), "DontDestroyOnLoad");
    // The child follows its root into the other scene.
    EXPECT_EQ(child->scene(), keep->scene());
}

TEST(Lifecycle, ScriptsWithoutFrameMethodsAreNotCalledPerFrame) {
    EXPECT_EQ(Script::CallbacksOf<Silent>(), 0);
    // Recorder also overrides Awake, OnEnable, Start, OnDisable and OnDestroy, but these add no
    // bits to the mask.
    EXPECT_EQ(Script::CallbacksOf<Recorder>(), Script::kUpdate | Script::kLateUpdate | Script::kFixedUpdate);
    // Any one of the three trigger or contact calls makes a script hear that kind.
    struct Held : Script {
        void OnTriggerStay(Collider*) override {}
    };
    struct Touched : Script {
        void OnCollisionExit(const Collision&) override {}
    };
    EXPECT_EQ(Script::CallbacksOf<Held>(), Script::kTriggerEvents);
    EXPECT_EQ(Script::CallbacksOf<Touched>(), Script::kCollisionEvents);
}

TEST(Lifecycle, QuitAndPauseReachActiveScripts) {
    testing::TestEngine t;
    struct AppListener : Script {
        std::vector<std::string> calls;
        void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { calls.push_back("quit"); }
    };
    auto* a = GameObject::Create("a")->AddComponent<AppListener>();
    auto* inactive = GameObject::Create("b");
    // Inactive before the script is added, so none of the application calls reaches it.
    inactive->SetActive(false);
    auto* b = inactive->AddComponent<AppListener>();
    t.engine().Pause(true);
    t.engine().Pause(false);
    t.engine().Quit();
    // A repeated Quit is not announced again: the list below holds a single "quit".
    t.engine().Quit();
    EXPECT_EQ(a->calls, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(b->calls.empty());
}

}  // namespace
}  // namespace engine
