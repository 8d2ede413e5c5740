/*
 * Checks the promises that connections make, whatever kind of source registered the callback.
 * Small adapters give events, callback lists and engine frame hooks the same Add and Deliver
 * calls, and the typed tests run once for each adapter. The remaining tests cover what is
 * particular to one source or to ScopedConnection ownership. Handlers record into vectors or
 * counters, so a test reads both who ran and in what order.
 */
#include "engine/base/Connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/base/Event.h"
#include "engine/loop/Engine.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

// Every source of connections keeps the same contract; each test runs on each of them.
struct EventSource {
    Event<> event;
    Connection Add(std::function<void()> handler) {
        return event.Subscribe(Delegate<void()>(std::move(handler)));
    }
    void Deliver() { event.Invoke(); }
};

struct ListSource {
    CallbackList<> list;
    Connection Add(std::function<void()> handler) { return list.Add(std::move(handler)); }
    void Deliver() { list.Invoke(); }
};

// Delivery here is a whole engine frame of 0.02, since hooks have no invoke call of their own in
// this adapter.
struct FrameHookSource {
    Engine engine;
    Connection Add(std::function<void()> handler) { return engine.AddFrameHook(std::move(handler)); }
    void Deliver() { engine.Frame(0.02); }
};

template <class S>
class ConnectionContract : public ::testing::Test {
protected:
    // Held by pointer so that a test can destroy the source while its connections live on.
    std::unique_ptr<S> source = std::make_unique<S>();
    std::vector<std::string> calls;

    std::function<void()> Note(std::string name) {
        // The handler owns its copy of the name but writes into the fixture, so it must not run
        // after the fixture is gone.
        return [this, name] { calls.push_back(name); };
    }
};

using Sources = ::testing::Types<EventSource, ListSource, FrameHookSource>;
TYPED_TEST_SUITE(ConnectionContract, Sources);

TYPED_TEST(ConnectionContract, DisconnectingDuringDeliveryStopsTheHandlerAndAdditionsWait) {
    // Declared before the handler because it captures them by reference and uses them only once
    // delivery starts, when first and second are assigned.
    Connection first, second, added;
    first = this->source->Add([&] {
        this->calls.push_back("first");
        second.Disconnect();
        // The handler drops its own registration and then goes on using its captures, so the
        // source has to keep the running callable alive until it returns.
        first.Disconnect();
        added = this->source->Add(this->Note("added"));
    });
    second = this->source->Add(this->Note("second"));
    this->source->Deliver();
    EXPECT_EQ(this->calls, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(first.Connected());
    EXPECT_FALSE(second.Connected());
    EXPECT_TRUE(added.Connected());

    // The second round reaches only the handler added during the first, which gives "first",
    // "added".
    this->source->Deliver();
    EXPECT_EQ(this->calls, (std::vector<std::string>{"first", "added"}));
}

TYPED_TEST(ConnectionContract, DisconnectingAfterTheSourceIsGoneDoesNothing) {
    Connection plain = this->source->Add(this->Note("plain"));
    ScopedConnection scoped = this->source->Add(this->Note("scoped"));
    // Both objects hold the same id and weak pointer, so both must read as disconnected once the
    // source goes.
    Connection copy = plain;
    EXPECT_TRUE(copy.Connected());

    this->source.reset();

    EXPECT_FALSE(plain.Connected());
    EXPECT_FALSE(scoped.Connected());
    // The weak pointer no longer locks, so each of these calls only clears the connection's own
    // reference.
    plain.Disconnect();
    copy.Disconnect();
    scoped.Disconnect();
    EXPECT_TRUE(this->calls.empty());
}

TYPED_TEST(ConnectionContract, AScopedConnectionEndsWithItsOwner) {
    struct Owner {
        ScopedConnection connection;
    };
    auto owner = std::make_unique<Owner>();
    // Assigning first disconnects what the member held, which is nothing here, and then takes the
    // new registration.
    owner->connection = this->source->Add(this->Note("owned"));
    Connection other = this->source->Add(this->Note("other"));
    this->source->Deliver();

    // Destroying the owner runs the ScopedConnection destructor, so the second delivery adds one
    // call, not two.
    owner.reset();
    this->source->Deliver();

    EXPECT_EQ(this->calls, (std::vector<std::string>{"owned", "other", "other"}));
    EXPECT_TRUE(other.Connected());
}

TYPED_TEST(ConnectionContract, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    // The returned Connection is dropped at once, which leaves the handler registered.
    this->source->Add([] { throw std::runtime_error("handler failed"); });
    this->source->Add(this->Note("after"));
    // Created before the delivery so that it is listening when the exception is logged.
    testing::LogCapture log;
    this->source->Deliver();
    EXPECT_EQ(this->calls, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "handler failed"));
}

TEST(Connection, AHandlerThatDestroysItsListStopsTheDelivery) {
    auto list = std::make_unique<CallbackList<int>>();
    std::vector<int> seen;
    Connection destroyer = list->Add([&](int n) {
        seen.push_back(n);
        // Destroys the list while its Invoke is still on the stack; had delivery gone on, later
        // would have appended -1 to seen.
        list.reset();
    });
    Connection later = list->Add([&](int n) { seen.push_back(-n); });
    list->Invoke(1);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(destroyer.Connected());
    EXPECT_FALSE(later.Connected());
}

TEST(Connection, AnEmptyHandlerIsNotAdded) {
    CallbackList<> list;
    Event<> event;
    EXPECT_FALSE(list.Add(nullptr).Connected());
    EXPECT_FALSE(event.Subscribe(nullptr).Connected());
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Connection, MovingAScopedConnectionMovesTheRegistrationAndAssigningEndsTheOldOne) {
    CallbackList<> list;
    int calls = 0;
    ScopedConnection moved;
    {
        ScopedConnection original = list.Add([&] { ++calls; });
        // Moving goes through Release, which leaves original empty, so its destructor at the end
        // of the block has nothing to disconnect.
        moved = std::move(original);
    }
    list.Invoke();
    EXPECT_EQ(calls, 1) << "the moved-from connection ending disconnects nothing";

    // The old callback is disconnected before the new one is stored: calls goes from 1 to 11,
    // where both running would give 12.
    moved = list.Add([&] { calls += 10; });
    list.Invoke();
    EXPECT_EQ(calls, 11) << "the replaced registration is disconnected";

    // Release empties moved, so the object built from it in the next block ends without touching
    // the registration.
    Connection released = moved.Release();
    { ScopedConnection gone = std::move(moved); }
    EXPECT_TRUE(released.Connected());
    EXPECT_EQ(list.Count(), 1u);
}

TEST(Connection, AFrameHookIsRemovedOnlyThroughItsOwnEngine) {
    Engine first;
    int runs = 0;
    Connection hook = first.AddFrameHook([&] { ++runs; });
    Engine second;
    // Gives second a hook of its own, so a removal that went by id without checking the source
    // could show up here.
    Connection secondHook = second.AddFrameHook([] {});

    second.RemoveFrameHook(hook);
    EXPECT_TRUE(hook.Connected());
    EXPECT_TRUE(secondHook.Connected());
    first.Frame(0.02);
    EXPECT_EQ(runs, 1);

    first.RemoveFrameHook(hook);
    EXPECT_FALSE(hook.Connected());
    first.Frame(0.02);
    EXPECT_EQ(runs, 1);
}

TEST(Connection, EventsStillRemoveEqualDelegatesBesideConnections) {
    struct Listener {
        int hits = 0;
        void Hit(int n) { hits += n; }
    } listener;
    Event<int> event;
    Connection subscribed = event.Subscribe(Delegate<void(int)>::Bind(&listener, &Listener::Hit));
    // Registers an equal delegate a second time; the removal below takes this one, so Invoke(2)
    // gives 2 hits, not 4.
    event += Delegate<void(int)>::Bind(&listener, &Listener::Hit);
    event -= Delegate<void(int)>::Bind(&listener, &Listener::Hit);
    EXPECT_TRUE(subscribed.Connected()) << "removal takes the last equal handler";
    event.Invoke(2);
    EXPECT_EQ(listener.hits, 2);
    // With the later twin gone, the last equal handler is the subscribed one, so removal by value
    // ends its connection too.
    event -= Delegate<void(int)>::Bind(&listener, &Listener::Hit);
    EXPECT_FALSE(subscribed.Connected());
    EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace engine
