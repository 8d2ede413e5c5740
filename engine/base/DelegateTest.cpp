/*
 * Checks when delegates count as equal, when a bound one goes empty, and how Event relies on both
 * to remove and call its handlers. Plain listeners and free functions count their hits, so a
 * wrong, missing or repeated call shows in the sum.
 */
#include <gtest/gtest.h>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Not derived from Object, so a delegate bound to it is not weak and the listener has to outlive
// it.
struct Listener {
    int hits = 0;
    void Hit(int n) { hits += n; }
    void Other(int n) { hits -= n; }
};

// A free function has no target to keep a count in, so the count is global and a test sets it to
// zero before use.
int freeHits = 0;
void FreeHit(int n) { freeHits += n; }
void OtherFree(int) {}

// Being an engine object makes Bind store its id, which is what lets the delegate notice the
// destruction.
struct ScriptListener : Script {
    int hits = 0;
    void Hit(int n) { hits += n; }
};

TEST(Delegate, EqualityByTargetAndMethod) {
    Listener a, b;
    using D = Delegate<void(int)>;
    EXPECT_EQ(D::Bind(&a, &Listener::Hit), D::Bind(&a, &Listener::Hit));
    EXPECT_NE(D::Bind(&a, &Listener::Hit), D::Bind(&b, &Listener::Hit));
    EXPECT_NE(D::Bind(&a, &Listener::Hit), D::Bind(&a, &Listener::Other));
    EXPECT_EQ(D(&FreeHit), D(&FreeHit));
    EXPECT_NE(D(&FreeHit), D(&OtherFree));
    D lambda([](int) {});
    D copy = lambda;
    // A copy shares the functor's pointer, and that pointer is what is compared; the next line's
    // lambda gets a functor of its own and so differs.
    EXPECT_EQ(lambda, copy);
    EXPECT_NE(lambda, D([](int) {}));
    EXPECT_EQ(D(), D(nullptr));

    int calls = 0;
    Event<> e;
    e += [] {};
    e += [&calls] { ++calls; };
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Delegate, BoundToEngineObjectGoesEmptyWhenItIsDestroyed) {
    testing::TestEngine t;
    auto* s = GameObject::Create("s")->AddComponent<ScriptListener>();
    auto d = Delegate<void(int)>::Bind(s, &ScriptListener::Hit);
    d(2);
    EXPECT_EQ(s->hits, 2);
    Object::Destroy(s->gameObject());
    // Destroy waits for the end of the frame, so the object is gone only after this tick. From
    // here on s dangles, and d reads only the object table.
    t.Tick();
    EXPECT_FALSE(d);
    d(5);  // must not touch the freed object
}

TEST(Event, RemovesWhatWasAddedAndSurvivesChangesDuringInvoke) {
    Listener a;
    Event<int> e;
    auto hit = Delegate<void(int)>::Bind(&a, &Listener::Hit);
    e += hit;
    e += hit;
    // A newly made binding equals the stored ones, and only the last match goes: of two, one is
    // left, hence one hit.
    e -= Delegate<void(int)>::Bind(&a, &Listener::Hit);
    e.Invoke(1);
    EXPECT_EQ(a.hits, 1);

    freeHits = 0;
    Event<int> chain;
    // The remover is added first, so FreeHit is already gone when its turn comes. In the second
    // Invoke there is nothing left to remove.
    chain += Delegate<void(int)>([&](int) { chain -= Delegate<void(int)>(&FreeHit); });
    chain += &FreeHit;
    chain.Invoke(3);
    EXPECT_EQ(freeHits, 0) << "a handler removed while the event runs is not called";
    chain.Invoke(3);
    EXPECT_EQ(freeHits, 0);
}

TEST(Event, ThrowingHandlerIsLoggedAndOthersRun) {
    testing::LogCapture log;
    Listener a;
    Event<int> e;
    // Added before the listener, so that the listener's 4 hits prove delivery went on after the
    // throw.
    e += Delegate<void(int)>([](int) { throw std::runtime_error("handler failed"); });
    e += Delegate<void(int)>::Bind(&a, &Listener::Hit);
    e.Invoke(4);
    EXPECT_EQ(a.hits, 4);
    EXPECT_TRUE(log.Contains(LogType::Exception, "handler failed"));
}

}  // namespace
}  // namespace engine
