/*
 * Drives the event bus through its static functions and checks which handlers ran, in which order,
 * and what was logged. Most tests let handlers append names to one shared list, send an event and
 * compare the whole list, so an extra, lost or misplaced call shows at once. The first fixture
 * wakes a bus on a test engine; the room fixture builds on it with several clients on one
 * in-process server. Local delivery finishes before a send returns, while room events arrive only
 * when the receiving client is serviced. Handlers outlive the bus object, so every test has to end
 * by forgetting them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::LogType;
using Target = Dispatcher::EventTargetType;
using Handler = Dispatcher::EventSubscribeHandler;

// The engine member is declared before the bus because members are initialised in declaration
// order, and the bus component is created while the fixture is being constructed. By the time a
// test body starts, the bus has therefore been added already.
class DispatcherTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // What the handlers report. They reach it through the fixture or by reference, so no
    // subscription that writes here may stay behind once the fixture is gone.
    std::vector<std::string> calls;

    // Gives a handler that ignores its event and notes its name. A test that wants to unsubscribe
    // it later keeps the returned delegate and passes that, because subscriptions are compared by
    // their delegate and not by the name.
    Handler Record(const std::string& name) {
        return Handler([this, name](EventId, EventInfo*) { calls.push_back(name); });
    }
    // Runs while the members of a derived fixture still exist. Detaching here matters for the room
    // tests: their clients are destroyed before this base class, and the bus must not keep a
    // pointer to one of them.
    void TearDown() override {
        Dispatcher::SetRoomClient(nullptr);
        Dispatcher::ResetForTests();
    }
};

TEST_F(DispatcherTest, PrioritiesRunInOrderAndTwiceSubscribedRunsTwice) {
    // One delegate is subscribed three times, twice at priority 1 and once at 4. Nothing merges
    // duplicates, so each subscription is a call of its own. Within a priority the order is that
    // of subscribing: "p4" was added to list 4 first and so runs before the third "twice".
    Handler twice = Record("twice");
    Dispatcher::Subscribe(EventId::TimerTick, Record("p4"), 4);
    Dispatcher::Subscribe(EventId::TimerTick, twice, 1);
    Dispatcher::Subscribe(EventId::TimerTick, Record("p0"), 0);
    Dispatcher::Subscribe(EventId::TimerTick, twice, 1);
    Dispatcher::Subscribe(EventId::TimerTick, twice, 4);
    Dispatcher::Send(EventId::TimerTick, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"p0", "twice", "twice", "p4", "twice"}));

    calls.clear();
    // Removal visits every priority but takes one copy from each list: list 1 goes from two copies
    // to one, list 4 from one to none. The next send therefore gives "p0", "twice", "p4".
    Dispatcher::Unsubscribe(EventId::TimerTick, twice);
    Dispatcher::SendLocalEvent(EventId::TimerTick, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"p0", "twice", "p4"})) << "one copy leaves each list";
}

TEST_F(DispatcherTest, BadPriorityIsRefused) {
    engine::testing::LogCapture log;
    // With PRIORITY_COUNT at 5 the valid priorities are 0 to 4, so 5 and -1 are the nearest values
    // outside on either side. Both are refused with a logged error and leave nothing subscribed.
    Dispatcher::Subscribe(EventId::TimerTick, Record("x"), 5);
    Dispatcher::Subscribe(EventId::TimerTick, Record("y"), -1);
    Dispatcher::Send(EventId::TimerTick, nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher: incorrect subscribe priority (5)!"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher: incorrect subscribe priority (-1)!"));
}

TEST_F(DispatcherTest, ChangesDuringDeliveryCallEveryPresentHandlerOnce) {
    // Declared before they are filled, because the lambdas capture them by reference and read them
    // when they run. `a` can name itself, and `b` can use `c`, `late` and `early`, although these
    // are assigned further down.
    Handler a, b, c, late, early;
    a = Handler([&](EventId, EventInfo*) {
        calls.push_back("a");
        Dispatcher::Unsubscribe(EventId::TimerTick, a);
    });
    b = Handler([&](EventId, EventInfo*) {
        calls.push_back("b");
        Dispatcher::Unsubscribe(EventId::TimerTick, c);  // later in the same list
        // Priority 3 is the list being delivered, so `late` joins its end and is still reached in
        // this pass. `early` goes to priority 1, which the pass has already left, and waits for
        // the next send.
        Dispatcher::Subscribe(EventId::TimerTick, late, 3);
        Dispatcher::Subscribe(EventId::TimerTick, early, 1);
    });
    c = Record("c");
    late = Record("late");
    early = Record("early");
    // Removes itself and then throws. The removal has to hold in spite of the exception, and the
    // exception must neither keep "last" from running nor reach the sender; its text ends up in
    // the log after the event's name.
    Handler throwsAfterLeaving([&](EventId, EventInfo*) {
        calls.push_back("thrower");
        Dispatcher::Unsubscribe(EventId::TimerTick, throwsAfterLeaving);
        throw std::runtime_error("after leaving");
    });
    Dispatcher::Subscribe(EventId::TimerTick, a);
    Dispatcher::Subscribe(EventId::TimerTick, b);
    Dispatcher::Subscribe(EventId::TimerTick, c);
    Dispatcher::Subscribe(EventId::TimerTick, throwsAfterLeaving);
    Dispatcher::Subscribe(EventId::TimerTick, Record("last"));
    engine::testing::LogCapture log;
    Dispatcher::SendLocalEvent(EventId::TimerTick, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "thrower", "last", "late"}));
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher event exception (TimerTick).\nafter leaving"));

    calls.clear();
    // The first pass left `early` at priority 1 and "b", "last", "late" at 3. Now `b` runs again
    // and adds a second `late` behind the first, hence two at the end. It also adds another
    // `early`, again too late for the running pass.
    Dispatcher::SendLocalEvent(EventId::TimerTick, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "b", "last", "late", "late"}));
}

TEST_F(DispatcherTest, CancelStopsTheRestAndExceptionsDoNot) {
    Dispatcher::Subscribe(EventId::TimerTick, Handler([&](EventId, EventInfo*) {
                              calls.push_back("thrower");
                              throw std::logic_error("handler bug");
                          }),
                          0);
    Dispatcher::Subscribe(EventId::TimerTick, Record("p0"), 0);
    // Despite the method's name, the effect does not wait for the next priority: the delivery loop
    // looks at the cancelled flag after each handler. "after cancel", at the same priority 1, is
    // skipped just like "p2".
    Dispatcher::Subscribe(EventId::TimerTick, Handler([&](EventId, EventInfo* info) {
                              calls.push_back("canceller");
                              info->CancelForNextPriority();
                          }),
                          1);
    Dispatcher::Subscribe(EventId::TimerTick, Record("after cancel"), 1);
    Dispatcher::Subscribe(EventId::TimerTick, Record("p2"), 2);
    engine::testing::LogCapture log;
    // A payload of the test's own, although a null one would do for this event: the handler sets
    // the cancelled flag on this very object.
    EventInfo_SimpleEvent tick;
    Dispatcher::Send(EventId::TimerTick, &tick);
    EXPECT_EQ(calls, (std::vector<std::string>{"thrower", "p0", "canceller"}));
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher event exception (TimerTick).\nhandler bug"));
}

TEST_F(DispatcherTest, NestedSendsAreDeliveredDepthFirst) {
    Dispatcher::Subscribe(EventId::TimerTick, Handler([&](EventId, EventInfo*) {
                              calls.push_back("tick");
                              EventInfo_I fuel(1);
                              // Sending is a plain nested call, so all handlers of the inner event
                              // finish before this line returns. That puts "fuel" between "tick"
                              // and "tick done" instead of after them.
                              Dispatcher::Send(EventId::FuelUpdated, &fuel);
                              calls.push_back("tick done");
                          }));
    Dispatcher::Subscribe(EventId::FuelUpdated, Record("fuel"));
    Dispatcher::Send(EventId::TimerTick, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "fuel", "tick done"}));
}

TEST_F(DispatcherTest, HandlerOfDestroyedComponentIsSkipped) {
    struct Listener : engine::Script {
        int hits = 0;
        void OnTick(EventId, EventInfo*) { ++hits; }
    };
    auto* listener = engine::GameObject::Create("l")->AddComponent<Listener>();
    Dispatcher::Subscribe(EventId::TimerTick, Handler::Bind(listener, &Listener::OnTick));
    Dispatcher::Send(EventId::TimerTick, nullptr);
    EXPECT_EQ(listener->hits, 1);
    engine::Object::Destroy(listener->gameObject());
    // Destroy only marks the object; the tick carries it out. The subscription is left in place on
    // purpose, so the next send meets an entry whose component no longer exists.
    t.Tick();
    // Nothing is compared after this send, because the listener and its counter are gone. The
    // point is that the delivery passes over the dead component without calling it.
    Dispatcher::Send(EventId::TimerTick, nullptr);
}

// Lives outside the test because onWake is a plain function pointer: a lambda converts to one only
// when it captures nothing, so it cannot count in a local variable.
int wakes = 0;

// Does not use the fixture, which would already have woken a bus before the first line of the
// test; here a handler must be subscribed while there is none.
TEST(DispatcherWakeTest, HandlersSubscribedBeforeTheBusWakesSurviveItAndASecondBusLeavesThemAlone) {
    engine::testing::TestEngine t;
    // The hook is a static shared by the whole program, so it is kept here and put back at the
    // end; otherwise later tests would wake their bus with this test's counter instead of the
    // usual start.
    const auto savedWake = Dispatcher::onWake;
    wakes = 0;
    Dispatcher::onWake = [] { ++wakes; };
    std::vector<std::string> calls;
    Dispatcher::Subscribe<EventId::TimerTick>(
        [&](EventInfo_SimpleEvent&) { calls.push_back("before the bus"); });
    auto* first = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    Dispatcher::Subscribe<EventId::TimerTick>(
        [&](EventInfo_SimpleEvent&) { calls.push_back("after the bus"); });
    engine::testing::LogCapture log;
    // Held through a Ref and not a raw pointer, because the second bus destroys itself and the Ref
    // then reads as null. The destruction is complete only after the tick below.
    engine::Ref<Dispatcher> second(engine::GameObject::Create("Dispatcher 2")->AddComponent<Dispatcher>());
    t.Tick();
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher: a second instance destroys itself."));
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(Dispatcher::Instance(), first);
    EXPECT_EQ(wakes, 1) << "only the first bus starts the game data";
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(calls, (std::vector<std::string>{"before the bus", "after the bus"}));
    Dispatcher::onWake = savedWake;
    // No fixture does this here, and the subscribed lambdas refer to the local `calls`, so they
    // must be forgotten before the function returns.
    Dispatcher::ResetForTests();
}

// The id names the payload class: a send or a handler of another class does not compile.
template <EventId id, class Payload>
concept Sendable = requires(Payload& payload) {
    // Only checked for whether it would compile, never run. That turns a compile error into a
    // false value, which the assertions below can test.
    Dispatcher::Send<id>(payload);
};
// Holds just for ids whose class is EventInfo_SimpleEvent, through the requires clause on the
// overload of Send that takes no payload. For another id no overload fits a call without
// arguments.
template <EventId id>
concept SendableWithoutPayload = requires {
    Dispatcher::Send<id>();
};
template <EventId id, class Function>
concept Subscribable = requires(Function handler) {
    Dispatcher::Subscribe<id>(handler);
};
static_assert(Sendable<EventId::FuelUpdated, EventInfo_I>);
static_assert(!Sendable<EventId::FuelUpdated, EventInfo_B>);
// The base class is refused as well: an EventInfo does not convert to the EventInfo_I& that the id
// asks for. Code that holds only a base pointer has to use the untyped send, which checks the
// class at run time.
static_assert(!Sendable<EventId::FuelUpdated, EventInfo>);
static_assert(SendableWithoutPayload<EventId::TimerTick>);
static_assert(!SendableWithoutPayload<EventId::FuelUpdated>);
static_assert(Subscribable<EventId::FuelUpdated, void (*)(EventInfo_I&)>);
// Works only while the delegate rejects a function with another parameter type in its
// constructor's signature. If it failed inside the constructor's body instead, the concept would
// still be true and this line would stop the build.
static_assert(!Subscribable<EventId::FuelUpdated, void (*)(EventInfo_II&)>);

TEST_F(DispatcherTest, TypedHandlersShareOrderPrioritiesAndRemovalWithUntypedOnes) {
    struct Listener : engine::Script {
        std::vector<std::string>* calls = nullptr;
        void OnFuel(EventInfo_I& info) { calls->push_back("bound " + std::to_string(info.int1)); }
    };
    auto* listener = engine::GameObject::Create("l")->AddComponent<Listener>();
    listener->calls = &calls;
    using FuelHandler = Dispatcher::Handler<EventId::FuelUpdated>;
    Dispatcher::Subscribe<EventId::FuelUpdated>(
        [&](EventInfo_I& info) { calls.push_back("typed " + std::to_string(info.int1)); });
    Dispatcher::Subscribe(EventId::FuelUpdated, Record("untyped"));
    // Subscribed after the two at priority 3 but at 0, so it runs first. At 3 the typed lambda and
    // the untyped handler share one list and keep the order in which they were added; at 4 the
    // typed canceller stops the untyped handler behind it.
    Dispatcher::Subscribe<EventId::FuelUpdated>(FuelHandler::Bind(listener, &Listener::OnFuel), 0);
    Dispatcher::Subscribe<EventId::FuelUpdated>([&](EventInfo_I& info) { info.CancelForNextPriority(); }, 4);
    Dispatcher::Subscribe(EventId::FuelUpdated, Record("after cancel"), 4);
    EventInfo_I fuel(7);
    Dispatcher::Send<EventId::FuelUpdated>(fuel);
    EXPECT_EQ(calls, (std::vector<std::string>{"bound 7", "typed 7", "untyped"}));

    calls.clear();
    // Binds the listener and its member anew instead of keeping the first delegate. Two bindings
    // of the same object and member compare equal, so this finds the subscription at priority 0.
    Dispatcher::Unsubscribe<EventId::FuelUpdated>(FuelHandler::Bind(listener, &Listener::OnFuel));
    // A fresh payload, because `fuel` was cancelled in the first send and delivery hands a payload
    // on as it gets it.
    EventInfo_I untyped(8);
    Dispatcher::SendLocalEvent(EventId::FuelUpdated, &untyped);
    EXPECT_EQ(calls, (std::vector<std::string>{"typed 8", "untyped"})) << "an equal binding removes it";
}

TEST_F(DispatcherTest, AMemberNamedAtCompileTimeIsTheSameSubscriptionAsItsBinding) {
    struct Listener : engine::Script {
        std::vector<std::string>* calls = nullptr;
        void OnFuel(EventInfo_I& info) {
            calls->push_back(gameObject()->name() + " " + std::to_string(info.int1));
        }
    };
    using FuelHandler = Dispatcher::Handler<EventId::FuelUpdated>;
    auto* first = engine::GameObject::Create("first")->AddComponent<Listener>();
    auto* second = engine::GameObject::Create("second")->AddComponent<Listener>();
    first->calls = second->calls = &calls;
    Dispatcher::Subscribe<EventId::FuelUpdated, &Listener::OnFuel>(first);
    Dispatcher::Subscribe<EventId::FuelUpdated>(FuelHandler::Bind(second, &Listener::OnFuel));
    // The same script on the same member is now subscribed twice, once as a binding at priority 3
    // and once as a named member at 0. Each counts on its own: "second" from 0, then "first" and
    // "second" from 3.
    Dispatcher::Subscribe<EventId::FuelUpdated, &Listener::OnFuel>(second, 0);
    EventInfo_I fuel(1);
    Dispatcher::Send<EventId::FuelUpdated>(fuel);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 1", "first 1", "second 1"}));

    calls.clear();
    Dispatcher::Unsubscribe<EventId::FuelUpdated>(FuelHandler::Bind(first, &Listener::OnFuel));
    // Both subscriptions of `second` go with this one call, since one match is taken from each
    // list: the member form at 0 and the binding at 3. The line above crosses the other way,
    // removing a member form by its binding.
    Dispatcher::Unsubscribe<EventId::FuelUpdated, &Listener::OnFuel>(second);
    Dispatcher::Send<EventId::FuelUpdated>(fuel);
    EXPECT_TRUE(calls.empty()) << "a binding removes the member form, and the member form a binding";

    Dispatcher::Subscribe<EventId::FuelUpdated, &Listener::OnFuel>(first);
    Dispatcher::Subscribe<EventId::FuelUpdated, &Listener::OnFuel>(second);
    // The subscription stays in the list, and its entry still holds the raw pointer. The call
    // checks the owner's object id before it uses that pointer, so the entry is passed over.
    engine::Object::Destroy(first->gameObject());
    t.Tick();
    Dispatcher::Send<EventId::FuelUpdated>(fuel);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 1"})) << "a destroyed component is skipped";
}

struct NamedListener : engine::Script {
    std::vector<std::string>* calls = nullptr;
    void OnFuel(EventInfo_I&) { calls->push_back(gameObject()->name()); }
};

TEST_F(DispatcherTest, ScriptsThatLeaveDuringDeliveryAreNotCalledAfterwards) {
    using FuelHandler = Dispatcher::Handler<EventId::FuelUpdated>;
    auto make = [&](const char* name) {
        auto* listener = engine::GameObject::Create(name)->AddComponent<NamedListener>();
        listener->calls = &calls;
        return listener;
    };
    NamedListener* unsubscribed = make("unsubscribed");
    NamedListener* destroyed = make("destroyed");
    NamedListener* bound = make("bound");
    NamedListener* kept = make("kept");
    NamedListener* endOfFrame = make("end of frame");
    bool leave = true;
    // A lambda and a binding stand among the named members here, so the entries of this list do
    // not share one call and each is run through its own. Lists of one member only are covered
    // further down.
    Dispatcher::Subscribe<EventId::FuelUpdated>([&](EventInfo_I&) {
        calls.push_back("first");
        // The exchange lets the leaving happen in the first send alone. In the second send the
        // scripts are already gone, and their pointers must not be used again.
        if (!std::exchange(leave, false))
            return;
        Dispatcher::Unsubscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(unsubscribed);
        // Four ways of leaving are tried in one pass: unsubscribing, destroying only the
        // component, destroying the whole object of a script subscribed through a delegate, and a
        // destruction put off to the end of the frame. The last one does not count yet, so that
        // script is still called.
        engine::Object::DestroyImmediate(destroyed);
        engine::Object::DestroyImmediate(bound->gameObject());
        engine::Object::Destroy(endOfFrame->gameObject());
    });
    Dispatcher::Subscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(unsubscribed);
    Dispatcher::Subscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(destroyed);
    Dispatcher::Subscribe<EventId::FuelUpdated>(FuelHandler::Bind(bound, &NamedListener::OnFuel));
    Dispatcher::Subscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(kept);
    Dispatcher::Subscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(endOfFrame);
    EventInfo_I fuel(1);
    Dispatcher::Send<EventId::FuelUpdated>(fuel);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "kept", "end of frame"}))
        << "a script destroyed at the end of the frame still lives in this pass";

    calls.clear();
    t.Tick();
    Dispatcher::Send<EventId::FuelUpdated>(fuel);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "kept"}));
}

// Scripts of one class on one member are delivered to one after another without going back to the
// list; what one of them does to the others must still count at once.
struct RunListener : engine::Script {
    std::vector<std::string>* calls = nullptr;
    // What the script does once, in its first call after this is set; empty for the scripts that
    // only report.
    std::function<void(EventInfo_I&)> act;
    void OnFuel(EventInfo_I& info) {
        calls->push_back(gameObject()->name());
        // The action is taken out of the script before it runs, so a nested delivery to the same
        // script finds it empty and does not recurse without end. When s1 sends the event again,
        // the inner pass runs s0 to s4 completely, then the outer one goes on with s2: s0 s1, s0
        // s1 s2 s3 s4, s2 s3 s4.
        if (act)
            std::exchange(act, nullptr)(info);
    }
};

TEST_F(DispatcherTest, ScriptsOfOneMemberSeeWhatTheOnesBeforeThemDid) {
    // Another kind of handler among the scripts, which leaves once it has run.
    Dispatcher::Handler<EventId::FuelUpdated> other;
    // Adding this behind the scripts means the list's entries no longer share one call, in the
    // middle of a pass that relied on it. The rest of the pass must call each entry's own
    // function. It removes itself when run, so the next send reaches the five scripts alone.
    other = Dispatcher::Handler<EventId::FuelUpdated>([&](EventInfo_I&) {
        calls.push_back("other");
        Dispatcher::Unsubscribe<EventId::FuelUpdated>(other);
    });
    using Scripts = std::vector<RunListener*>;
    struct Case {
        const char* what;
        // Given the five subscribed scripts and four more not subscribed, what the second one does.
        std::function<void(Scripts&, EventInfo_I&)> act;
        // The expected calls of the send in which the action runs.
        std::vector<std::string> calls;
        // In the next send, after the holes are swept.
        std::vector<std::string> after;
    };
    const std::vector<std::string> all = {"s0", "s1", "s2", "s3", "s4"};
    const Case cases[] = {
        {"destroys a later one",
         [](Scripts& s, EventInfo_I&) { engine::Object::DestroyImmediate(s[3]->gameObject()); },
         {"s0", "s1", "s2", "s4"},
         {"s0", "s1", "s2", "s4"}},
        {"unsubscribes a later one",
         [](Scripts& s, EventInfo_I&) {
             Dispatcher::Unsubscribe<EventId::FuelUpdated, &RunListener::OnFuel>(s[2]);
         },
         {"s0", "s1", "s3", "s4"},
         {"s0", "s1", "s3", "s4"}},
        {"unsubscribes itself and an earlier one",
         [](Scripts& s, EventInfo_I&) {
             // s1 is being called and s0 has run already, so the current pass still lists all
             // five. The removals show only in the next send.
             Dispatcher::Unsubscribe<EventId::FuelUpdated, &RunListener::OnFuel>(s[1]);
             Dispatcher::Unsubscribe<EventId::FuelUpdated, &RunListener::OnFuel>(s[0]);
         },
         all,
         {"s2", "s3", "s4"}},
        {"cancels", [](Scripts&, EventInfo_I& info) { info.CancelForNextPriority(); }, {"s0", "s1"}, all},
        {"throws", [](Scripts&, EventInfo_I&) { throw std::runtime_error("run"); }, all, all},
        {"subscribes more than the list holds",
         [](Scripts& s, EventInfo_I&) {
             // Four scripts join a list of five, which may move its storage. The run of s1 notices
             // the change and stops, the list is looked up again, and delivery goes on from s2
             // through to s8.
             for (size_t i = 5; i < s.size(); ++i)
                 Dispatcher::Subscribe<EventId::FuelUpdated, &RunListener::OnFuel>(s[i]);
         },
         {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"},
         {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}},
        {"sends the event again",
         [](Scripts&, EventInfo_I& info) { Dispatcher::Send<EventId::FuelUpdated>(info); },
         {"s0", "s1", "s0", "s1", "s2", "s3", "s4", "s2", "s3", "s4"},
         all},
        {"subscribes another kind of handler",
         [&](Scripts&, EventInfo_I&) { Dispatcher::Subscribe<EventId::FuelUpdated>(other); },
         {"s0", "s1", "s2", "s3", "s4", "other"},
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        Scripts scripts;
        for (int i = 0; i < 9; ++i) {
            auto* script = engine::GameObject::Create("s" + std::to_string(i))->AddComponent<RunListener>();
            script->calls = &calls;
            scripts.push_back(script);
        }
        for (int i = 0; i < 5; ++i)
            Dispatcher::Subscribe<EventId::FuelUpdated, &RunListener::OnFuel>(scripts[i]);
        // Always the second script, so that one script has run before the action and three are
        // still to come.
        scripts[1]->act = [&](EventInfo_I& info) { c.act(scripts, info); };
        engine::testing::LogCapture log;
        EventInfo_I fuel(1);
        Dispatcher::Send<EventId::FuelUpdated>(fuel);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(log.Contains(LogType::Error, "Dispatcher event exception (FuelUpdated).\nrun"),
                  std::string(c.what) == "throws");
        calls.clear();
        // A new payload, since the case that cancels has marked the first one and would stop this
        // send after s0.
        EventInfo_I again(1);
        Dispatcher::Send<EventId::FuelUpdated>(again);
        EXPECT_EQ(calls, c.after);
        Dispatcher::ResetForTests();
        for (engine::Ref<RunListener> script : scripts) {
            if (script)
                engine::Object::Destroy(script->gameObject());
        }
        // Carries out the destructions asked for above, so that the next case starts without the
        // scripts of this one.
        t.Tick();
    }
}

// The destruction happens two deliveries deep: the fuel event at priority 0 sends a tick, and the
// tick's handler destroys the victim. The victim's entry at priority 3 was never unsubscribed, so
// only the check of its owner's id, made at the moment of the call, keeps it from running.
TEST_F(DispatcherTest, AScriptDestroyedByANestedSendIsSkippedByTheOuterPass) {
    auto make = [&](const char* name) {
        auto* listener = engine::GameObject::Create(name)->AddComponent<NamedListener>();
        listener->calls = &calls;
        return listener;
    };
    NamedListener* sender = make("sender");
    NamedListener* victim = make("victim");
    NamedListener* kept = make("kept");
    Dispatcher::Subscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(sender, 0);
    Dispatcher::Subscribe<EventId::FuelUpdated>(
        [&](EventInfo_I& info) {
            if (info.int1 == 1)
                Dispatcher::Send<EventId::TimerTick>();
        },
        0);
    Dispatcher::Subscribe<EventId::TimerTick>([&](EventInfo_SimpleEvent&) {
        calls.push_back("tick");
        engine::Object::DestroyImmediate(victim);
    });
    Dispatcher::Subscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(victim);
    Dispatcher::Subscribe<EventId::FuelUpdated, &NamedListener::OnFuel>(kept);
    EventInfo_I fuel(1);
    Dispatcher::Send<EventId::FuelUpdated>(fuel);
    EXPECT_EQ(calls, (std::vector<std::string>{"sender", "tick", "kept"}));
}

TEST_F(DispatcherTest, HandlersAddedDuringDeliveryMayMoveTheListAndStillRunOnce) {
    struct Listener : engine::Script {
        std::vector<std::string>* calls = nullptr;
        void OnTick(EventInfo_SimpleEvent&) { calls->push_back("member"); }
    };
    auto* listener = engine::GameObject::Create("l")->AddComponent<Listener>();
    listener->calls = &calls;
    int added = 0;
    Handler adder([&](EventId, EventInfo*) {
        calls.push_back("adder");
        // Forty additions make the vector grow while one of its entries is running, so its storage
        // moves. Delivery must carry on by position in the new storage: a pointer kept into the
        // old one would be invalid by the time "member" is due.
        for (int i = 0; i < 40; ++i) {
            Dispatcher::Subscribe(EventId::TimerTick, Handler([&](EventId, EventInfo*) { ++added; }));
        }
        Dispatcher::Unsubscribe(EventId::TimerTick, adder);
    });
    Dispatcher::Subscribe(EventId::TimerTick, adder);
    Dispatcher::Subscribe<EventId::TimerTick, &Listener::OnTick>(listener);
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "member"}));
    EXPECT_EQ(added, 40) << "added behind the running position, so in the same pass";
    // `calls` is not cleared, so the list below covers both sends. `adder` has left, which is why
    // only one more "member" appears and the forty handlers run once more, making 80.
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "member", "member"}));
    EXPECT_EQ(added, 80);
}

TEST_F(DispatcherTest, AnEventWithoutPayloadIsDeliveredAsASimpleEvent) {
    Dispatcher::Subscribe<EventId::TimerTick>([&](EventInfo_SimpleEvent&) { calls.push_back("typed"); });
    Dispatcher::Subscribe(
        EventId::TimerTick, Handler([&](EventId, EventInfo* info) {
            // Typed handlers take a reference, so a send without a payload has to supply a real
            // object. This checks that the untyped handler gets the same class and not a null
            // pointer, whichever of the three sends below is used.
            calls.push_back(dynamic_cast<EventInfo_SimpleEvent*>(info) ? "simple" : "other");
        }));
    Dispatcher::Send<EventId::TimerTick>();
    Dispatcher::Send(EventId::TimerTick, nullptr);
    Dispatcher::SendLocalEvent(EventId::TimerTick, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"typed", "simple", "typed", "simple", "typed", "simple"}));
}

TEST_F(DispatcherTest, UntypedPayloadsOfAnotherClassThanTheirIdNamesAreRefused) {
    int typed = 0;
    Dispatcher::Subscribe<EventId::FuelUpdated>([&](EventInfo_I&) { ++typed; });
    Dispatcher::Subscribe<EventId::TimerTick>([&](EventInfo_SimpleEvent&) { ++typed; });
    Dispatcher::Subscribe(EventId::FuelUpdated, Record("untyped"));
    Dispatcher::Subscribe(EventId::TimerTick, Record("untyped"));
    EventInfo_B flag(true);
    EventInfo_I number(1);
    // The second case shows the limit of a null payload: it stands for an EventInfo_SimpleEvent
    // only, so an id that carries an EventInfo_I refuses it. Without the check a typed handler
    // would cast the payload to a class it does not have.
    const struct {
        EventId id;
        EventInfo* payload;
        const char* line;
    } cases[] = {
        {EventId::FuelUpdated, &flag, "Dispatcher: event (FuelUpdated) carries EventInfo_I; a payload of"},
        {EventId::FuelUpdated, nullptr, "Dispatcher: event (FuelUpdated) carries EventInfo_I; a payload of"},
        {EventId::TimerTick, &number,
         "Dispatcher: event (TimerTick) carries EventInfo_SimpleEvent; a payload"},
    };
    for (const auto& c : cases) {
        engine::testing::LogCapture log;
        Dispatcher::Send(c.id, c.payload);
        Dispatcher::SendLocalEvent(c.id, c.payload);
        // One error for each of the two sends. The capture is made anew in every round, so the
        // count starts from zero each time.
        EXPECT_EQ(log.Count(LogType::Error), 2) << c.line;
        EXPECT_TRUE(log.Contains(LogType::Error, c.line));
    }
    EXPECT_EQ(typed, 0);
    EXPECT_TRUE(calls.empty());
}

// Two room members on one server: this process's bus on `local`, a plain client as the peer.
class DispatcherRoomTest : public DispatcherTest {
protected:
    // Declared before the clients, so it is destroyed after them.
    engine::rooms::RoomServer server;
    engine::rooms::RoomClient local, peer, third;
    std::vector<std::pair<int32_t, std::string>> peerGot;

    void SetUp() override {
        // The order matters: `local` joins first and so becomes the room's master, which later
        // tests rely on.
        for (auto* c : {&local, &peer, &third}) {
            ASSERT_TRUE(c->Connect("DeepReign", "1", server));
            ASSERT_TRUE(c->JoinOrCreateRoom("battle"));
            c->Service();
        }
        // `local` is left out because SetRoomClient registers the wrapper type on the client it is
        // given. The other two have no bus and must be taught the type by hand.
        for (auto* c : {&peer, &third}) {
            c->RegisterType<Dispatcher::PhotonEventAdapter>(
                65, &Dispatcher::PhotonEventAdapter::SerializeAdapter,
                &Dispatcher::PhotonEventAdapter::DeserializeAdapter);
        }
        peer.OnEvent().Add([this](const engine::rooms::EventData& e) {
            const auto* adapter = e.Content.GetCustom<Dispatcher::PhotonEventAdapter>();
            if (adapter)
                peerGot.emplace_back(adapter->eventId, adapter->eventInfo->ToString());
        });
        Dispatcher::SetRoomClient(&local);
        ServiceAll();
    }
    // One round is enough for events raised before it, in either direction: an event from `peer`
    // reaches `local` although `local` is serviced first.
    void ServiceAll() {
        for (auto* c : {&local, &peer, &third})
            c->Service();
    }
};

TEST_F(DispatcherRoomTest, ToAllRunsLocalHandlersBeforeRaising) {
    Dispatcher::Subscribe(EventId::TankKilled, Handler([&](EventId, EventInfo*) {
                              calls.push_back(peerGot.empty() ? "local first" : "late");
                          }));
    EventInfo_III info(1, 2, 3);
    // The local handler has run when this returns, so `calls` can be checked before anyone is
    // serviced. The peer's copy arrives only with the servicing below.
    Dispatcher::Send(EventId::TankKilled, &info, Target::ToAll);
    EXPECT_EQ(calls, (std::vector<std::string>{"local first"}));
    ServiceAll();
    ASSERT_EQ(peerGot.size(), 1u);
    // The wire carries the id as its number; 504 is TankKilled.
    EXPECT_EQ(peerGot[0].first, 504);
    EXPECT_EQ(peerGot[0].second, "EventInfo_III: int1 = 1, int2 = 2, int3 = 3 ");
    EXPECT_EQ(calls.size(), 1u) << "the sender never gets its own copy";
}

// A battle's end leaves the room before its last events go out: outside a room they stay home, without a word.
TEST_F(DispatcherRoomTest, OutsideARoomEventsStayHomeQuietly) {
    engine::testing::LogCapture log;
    Dispatcher::Subscribe(EventId::VehicleExploded, Record("local"));
    EventInfo_I me(1);
    // The first round is connected but outside a room, the second not connected at all. In both,
    // ToAll still runs the local handler once and drops the part meant for the room.
    for (bool connected : {true, false}) {
        if (connected)
            local.LeaveRoom();
        else
            local.Disconnect();
        ServiceAll();
        calls.clear();
        Dispatcher::Send(EventId::VehicleExploded, &me, Target::ToAll);
        ServiceAll();
        EXPECT_EQ(calls, (std::vector<std::string>{"local"}));
    }
    EXPECT_TRUE(peerGot.empty());
    EXPECT_FALSE(log.Contains(LogType::Warning, "RaiseEvent"));
}

TEST_F(DispatcherRoomTest, SpecificAndMasterTargets) {
    ASSERT_TRUE(local.IsMasterClient());
    Dispatcher::Subscribe(EventId::TakeYourTeamId, Record("local"));
    EventInfo_I team(2);
    // Sending to one's own actor number, or to the master while being the master, is turned into a
    // local delivery. That the peer later holds exactly one event shows that neither of these two
    // went out.
    Dispatcher::Send(EventId::TakeYourTeamId, &team, Target::ToSpecific, local.LocalPlayer().ActorNumber());
    Dispatcher::Send(EventId::TakeYourTeamId, &team, Target::ToMaster);
    EXPECT_EQ(calls, (std::vector<std::string>{"local", "local"}))
        << "own actor and master-on-master stay local";
    Dispatcher::Send(EventId::TakeYourTeamId, &team, Target::ToSpecific, peer.LocalPlayer().ActorNumber());
    ServiceAll();
    ASSERT_EQ(peerGot.size(), 1u);
    EXPECT_EQ(peerGot[0].second, "EventInfo_I: int1 = 2");
}

TEST_F(DispatcherRoomTest, SpecificToTheMasterGoesToTheMasterGroup) {
    // The peer's bus view: make `peer` this process's bus client; the master is `local`.
    Dispatcher::SetRoomClient(&peer);
    std::vector<int32_t> localGot;
    local.RegisterType<Dispatcher::PhotonEventAdapter>(65, &Dispatcher::PhotonEventAdapter::SerializeAdapter,
                                                       &Dispatcher::PhotonEventAdapter::DeserializeAdapter);
    local.OnEvent().Add([&](const engine::rooms::EventData& e) {
        if (auto* a = e.Content.GetCustom<Dispatcher::PhotonEventAdapter>())
            localGot.push_back(a->eventId);
    });
    EventInfo_I info(1);
    // ToNoone does not reach the master, so `localGot` holds only the two sends that follow, in
    // the order they were made.
    Dispatcher::Send(EventId::FirstRequestToMaster, nullptr, Target::ToNoone);
    Dispatcher::Send(EventId::TankOutOfTime, &info, Target::ToSpecific, local.LocalPlayer().ActorNumber());
    Dispatcher::Send(EventId::PlayerKickout, &info, Target::ToMaster);
    ServiceAll();
    EXPECT_EQ(localGot, (std::vector<int32_t>{102, 103}));
}

TEST_F(DispatcherRoomTest, RemoteEventsReachLocalHandlersAndUnknownIdsAreDropped) {
    Dispatcher::Subscribe(EventId::ShellStateChanged, Handler([&](EventId, EventInfo* info) {
                              auto* s = dynamic_cast<EventInfo_BIIII*>(info);
                              // Looks at the first and the last field, so a decode that slips by a
                              // field is noticed.
                              calls.push_back(s && s->bool1 && s->int4 == 4 ? "decoded" : "wrong");
                          }));
    EventInfo_BIIII state(true, 1, 2, 3, 4);
    // Raised on the client directly, as a remote bus would do it: event code 1 and custom type 65.
    // The payload lives on the stack, so the shared pointer gets a deleter that does nothing.
    peer.RaiseEvent(1, engine::rooms::Value::Custom(
                           65, Dispatcher::PhotonEventAdapter{
                                   1400, std::shared_ptr<EventInfo>(&state, [](EventInfo*) {})}));
    EventInfo_I junk(1);
    engine::testing::LogCapture log;
    peer.RaiseEvent(1, engine::rooms::Value::Custom(
                           65, Dispatcher::PhotonEventAdapter{
                                   10002, std::shared_ptr<EventInfo>(&junk, [](EventInfo*) {})}));
    // Another event code with plain content, which the bus has to ignore without calling a
    // handler.
    peer.RaiseEvent(2, engine::rooms::Value(7));
    ServiceAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"decoded"}));
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher: unknown event id (10002)"));
}

TEST_F(DispatcherRoomTest, RemotePayloadsReachTypedHandlersOnlyInTheirIdsClass) {
    std::vector<std::string> got;
    Dispatcher::Subscribe<EventId::FuelUpdated>([&](EventInfo_I& info) { got.push_back(info.ToString()); });
    Dispatcher::Subscribe<EventId::DecalExpired>([&](EventInfo_II& info) { got.push_back(info.ToString()); });
    EventInfo_I fuel(5);
    EventInfo_II decal(1, 2);
    // Raises a wrapper with any id and payload, going around the class check that a send through
    // the bus would make.
    const auto raise = [&](EventId id, EventInfo& info) {
        peer.RaiseEvent(
            1, engine::rooms::Value::Custom(
                   65, Dispatcher::PhotonEventAdapter{static_cast<int32_t>(id),
                                                      std::shared_ptr<EventInfo>(&info, [](EventInfo*) {})}));
    };
    raise(EventId::FuelUpdated, fuel);
    raise(EventId::DecalExpired, decal);
    // Started after the raises, because the refusal is logged when `local` is serviced and not
    // when the peer raises the event. The DecalExpired payload is decoded as an EventInfo_I, which
    // is not the EventInfo_II its id names, so it is dropped before a typed handler sees it.
    engine::testing::LogCapture log;
    ServiceAll();
    EXPECT_EQ(got, (std::vector<std::string>{"EventInfo_I: int1 = 5"}));
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher: event (DecalExpired) carries EventInfo_II"))
        << "its range decodes an EventInfo_I";
}

TEST_F(DispatcherRoomTest, NumbersOutsideTheListCannotBeSubscribedAndReachNothing) {
    Dispatcher::Subscribe(EventId::SecondaryWeaponUsedHL, Record("listed"));
    engine::testing::LogCapture log;
    // Numbers with no place in the id list, including a negative one. A subscription to any of
    // them is refused with an error, as there is no list to hold it.
    for (int32_t number : {1650, 20000, -5}) {
        Dispatcher::Subscribe(static_cast<EventId>(number), Record("unlisted"));
        EXPECT_TRUE(
            log.Contains(LogType::Error, "Dispatcher: unknown event id (" + std::to_string(number) + ")"));
    }
    EventInfo_I number(1);
    EventInfo_U values(engine::rooms::Array{1});
    // The last of the four, 1516, is SecondaryWeaponUsedHL and the only one with a handler. It
    // comes after the bad ones, so it also shows that they do not stop later events.
    for (auto [id, info] :
         {std::pair<int32_t, EventInfo*>{-5, &number}, {1650, &values}, {20000, &values}, {1516, &values}}) {
        peer.RaiseEvent(1, engine::rooms::Value::Custom(
                               65, Dispatcher::PhotonEventAdapter{
                                       id, std::shared_ptr<EventInfo>(info, [](EventInfo*) {})}));
    }
    ServiceAll();
    // The local path meets the same numbers: no lists are found for them, so nothing is called and
    // "listed" stays the single entry.
    Dispatcher::SendLocalEvent(static_cast<EventId>(-5), &number);
    Dispatcher::SendLocalEvent(static_cast<EventId>(20000), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"listed"}));
}

TEST_F(DispatcherRoomTest, TypedSendsTravelAndMisfitsStayHome) {
    EventInfo_III kill(4, 5, 6);
    Dispatcher::Send<EventId::TankKilled>(kill, Target::ToOthers);
    EventInfo_I misfit(1);
    engine::testing::LogCapture log;
    // The class is checked before the target is considered, so a misfit is not raised either. The
    // peer ends up with the first event alone.
    Dispatcher::Send(EventId::TankKilled, &misfit, Target::ToOthers);
    ServiceAll();
    ASSERT_EQ(peerGot.size(), 1u);
    EXPECT_EQ(peerGot[0].second, "EventInfo_III: int1 = 4, int2 = 5, int3 = 6 ");
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher: event (TankKilled) carries EventInfo_III"));
}

TEST_F(DispatcherRoomTest, SimpleEventTravelsAsItsIdAlone) {
    EventInfo_SimpleEvent simple;
    auto bytes = Dispatcher::PhotonEventAdapter::SerializeAdapter(
        {70, std::shared_ptr<EventInfo>(&simple, [](EventInfo*) {})});
    // The id as four bytes with the lowest first, 70 then three zeros, and nothing after it for
    // the payload.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{70, 0, 0, 0}));
    // The peer's listener calls ToString on the decoded payload, so reading back those four bytes
    // has to give a payload object and not a null pointer.
    Dispatcher::Send(EventId::MasterDisconnectAnswer, &simple, Target::ToOthers);
    ServiceAll();
    ASSERT_EQ(peerGot.size(), 1u);
    EXPECT_EQ(peerGot[0].first, 70);
}

}  // namespace
