/*
 * Checks what subscribers of a ReactiveProperty hear, including when a handler changes the
 * property while it is being notified, and how CompositeDisposable ends subscriptions. Subscribe
 * calls its handler at once with the current value, so logs hold that entry unless a test clears
 * them, and handlers that act on the property test for a later value first. SetValue then notifies
 * from a snapshot of the entries. The disposed flag, the version and the alive flag decide after
 * each handler whether that snapshot is still to be followed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine::rx {
namespace {

TEST(ReactiveProperty, SubscriberGetsCurrentValueThenEachChange) {
    ReactiveProperty<int> level(300);
    std::vector<int> seen;
    // Kept because Subscribe is nodiscard; letting the handle go would not end the subscription.
    auto subscription = level.Subscribe([&](const int& v) { seen.push_back(v); });
    level.SetValue(100);
    level.SetValue(100);
    level.SetValue(999);
    EXPECT_EQ(seen, (std::vector<int>{300, 100, 999})) << "an equal value is not announced";
    EXPECT_EQ(level.Value(), 999);
}

TEST(ReactiveProperty, DisposedSubscriptionHearsNothingMore) {
    ReactiveProperty<std::string> name;
    std::vector<std::string> seen;
    auto subscription = name.Subscribe([&](const std::string& v) { seen.push_back(v); });
    name.SetValue("a");
    subscription.Dispose();
    // The first Dispose has moved the callback out of the handle, so a second one does nothing.
    subscription.Dispose();
    name.SetValue("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a"}));
    EXPECT_EQ(name.SubscriberCount(), 0u);
    EXPECT_TRUE(subscription.IsDisposed());
}

TEST(ReactiveProperty, SubscriptionOutlivingThePropertyDisposesSafely) {
    Disposable subscription;
    {
        ReactiveProperty<int> p(1);
        subscription = p.Subscribe([](const int&) {});
    }
    // The handle holds only weak pointers to the property's state and entry. Both are gone here,
    // so the callback returns early.
    subscription.Dispose();
    EXPECT_TRUE(subscription.IsDisposed());
}

TEST(ReactiveProperty, SubscriptionsMoveWithTheProperty) {
    std::vector<ReactiveProperty<int>> channels;
    channels.emplace_back(1);
    std::vector<int> seen;
    auto subscription = channels[0].Subscribe([&](const int& v) { seen.push_back(v); });
    // Growing from 1 to 17 elements makes the vector move its properties. The subscription follows
    // because the shared state moves along, which is why channels[0] is looked up afresh below.
    for (int i = 0; i < 16; ++i)
        channels.emplace_back(0);
    channels[0].SetValue(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// Re-entrancy contract: what a handler does to the property while it is being notified.
class ReentrancyTest : public ::testing::Test {
protected:
    // Starts at 0, so handlers that react to 1 stay idle while they are being subscribed.
    ReactiveProperty<int> p{0};
    std::vector<std::string> log;
    std::vector<Disposable> subs;

    // Logs name and value, beginning with the current value: Watch("a") on a fresh property logs
    // a0.
    void Watch(const std::string& name) {
        subs.push_back(p.Subscribe([this, name](const int& v) { log.push_back(name + std::to_string(v)); }));
    }
};

TEST_F(ReentrancyTest, HandlerSettingNewValueEndsTheOlderNotification) {
    Watch("a");
    subs.push_back(p.Subscribe([this](const int& v) {
        if (v == 1)
            p.SetValue(2);
    }));
    Watch("c");
    log.clear();
    // The outer pass (version 1) logs a1, then the second handler sets 2. The nested pass (version
    // 2) logs a2 and c2, and back in the outer one the version no longer matches, so it returns
    // before reaching c.
    p.SetValue(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "c2"})) << "c never sees the stale 1 after 2";
    EXPECT_EQ(p.Value(), 2);
}

TEST_F(ReentrancyTest, HandlerDisposingALaterOneSkipsIt) {
    // subs[1] does not exist yet when this handler gets its first call; the test for 1 keeps it
    // from being touched then.
    subs.push_back(p.Subscribe([this](const int& v) {
        if (v == 1)
            subs[1].Dispose();
    }));
    Watch("b");
    log.clear();
    // The snapshot still holds the second entry after it is erased from the list; its disposed
    // flag is what skips it.
    p.SetValue(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ReentrancyTest, HandlerSubscribingDuringNotificationGetsOnlyTheCurrentValueOnce) {
    subs.push_back(p.Subscribe([this](const int& v) {
        if (v == 1)
            Watch("late");
    }));
    // The new handler logs late1 from inside Subscribe. It is missing from the snapshot taken
    // earlier, so it does not hear 1 a second time.
    p.SetValue(1);
    p.SetValue(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late1", "late2"}));
}

TEST(ReactiveProperty, HandlerDestroyingThePropertyStopsSafely) {
    auto p = std::make_unique<ReactiveProperty<int>>(0);
    int laterCalls = 0;
    auto first = p->Subscribe([&](const int& v) {
        if (v == 1)
            p.reset();
    });
    auto second = p->Subscribe([&](const int& v) {
        if (v == 1)
            ++laterCalls;
    });
    // The first handler deletes the property while its own SetValue is running. Notify holds a
    // shared copy of the state, sees alive turned false and returns without touching the property
    // again.
    p->SetValue(1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(laterCalls, 0);
    first.Dispose();
    second.Dispose();
}

TEST(ReactiveProperty, ThrowingHandlerIsLoggedAndOthersRun) {
    testing::LogCapture log;
    ReactiveProperty<int> p(0);
    auto bad = p.Subscribe([](const int& v) {
        // Throws only for a nonzero value, so the call made by Subscribe with 0 passes and the one
        // exception comes from SetValue.
        if (v)
            throw std::runtime_error("bad handler");
    });
    int seen = -1;
    auto good = p.Subscribe([&](const int& v) { seen = v; });
    p.SetValue(5);
    EXPECT_EQ(seen, 5);
    EXPECT_TRUE(log.Contains(LogType::Exception, "bad handler"));
}

TEST(ReactiveProperty, HandlerOfDestroyedObjectIsSkipped) {
    testing::TestEngine t;
    struct Listener : Script {
        int* out = nullptr;
        void OnValue(const int& v) { *out = v; }
    };
    int seen = 0;
    auto* go = GameObject::Create("listener");
    auto* listener = go->AddComponent<Listener>();
    // Must be set before Subscribe, which calls OnValue at once and writes through this pointer.
    listener->out = &seen;
    ReactiveProperty<int> p(1);
    auto subscription = p.Subscribe(Delegate<void(const int&)>::Bind(listener, &Listener::OnValue));
    EXPECT_EQ(seen, 1);
    Object::Destroy(go);
    // Destroy is deferred, so a frame has to pass before the bound delegate tests empty and the
    // handler is skipped.
    t.Tick();
    p.SetValue(2);
    EXPECT_EQ(seen, 1);
}

TEST(CompositeDisposable, DisposesAllOnDisposeAndDestructionAndLateAdds) {
    ReactiveProperty<int> p(0);
    int calls = 0;
    {
        // The inner scope ends the bag's life while the property lives on, so the count can show
        // what its destructor did.
        CompositeDisposable bag;
        bag.Add(p.Subscribe([&](const int&) { ++calls; }));
        bag.Add(p.Subscribe([&](const int&) { ++calls; }));
        EXPECT_EQ(p.SubscriberCount(), 2u);
    }
    EXPECT_EQ(p.SubscriberCount(), 0u) << "destroying the set ends its subscriptions";

    CompositeDisposable bag;
    bag.Add(p.Subscribe([&](const int&) { ++calls; }));
    // Clear drops the held handles but leaves the bag open; only Dispose closes it for good.
    bag.Clear();
    EXPECT_FALSE(bag.IsDisposed());
    bag.Dispose();
    // Subscribe still makes its immediate call; the bag then disposes the handle instead of
    // storing it.
    bag.Add(p.Subscribe([&](const int&) { ++calls; }));
    EXPECT_EQ(p.SubscriberCount(), 0u) << "a handle added after Dispose is disposed at once";
    EXPECT_EQ(bag.Count(), 0u);
}

}  // namespace
}  // namespace engine::rx
