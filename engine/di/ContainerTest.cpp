/*
 * Exercises the container through its public templates: binding, resolving, falling back to a
 * parent, making on demand, injecting and tearing down. The tests read failures from a LogCapture,
 * because the container answers them with null and a log line instead of throwing to the caller.
 * The capture has to exist before the step whose lines it is to see. Tests that create game
 * objects construct a TestEngine first, so that those objects have an engine to live in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine::di {
namespace {

class ILogger {
public:
    // Must be virtual: an instance bound as ILogger is owned and deleted through an ILogger
    // pointer, whatever its real type is.
    virtual ~ILogger() = default;
    virtual std::string Channel() const = 0;
};

class ChannelLogger : public ILogger {
public:
    explicit ChannelLogger(std::string channel) : channel_(std::move(channel)) {}
    std::string Channel() const override { return channel_; }

private:
    std::string channel_;
};

struct Settings {
    int level = 300;
};

// Takes its settings by injection when the container builds it.
class Service : public ILogger {
public:
    Settings* settings = nullptr;
    // Service does not derive from Injectable; having a callable Inject(Container&) is enough for
    // the HasInject check. That check looks at the static type, so passing the same object as an
    // ILogger& would compile and inject nothing.
    void Inject(Container& c) { settings = c.Resolve<Settings>(); }
    std::string Channel() const override { return "service"; }
};

TEST(Container, ResolvesByTypeAndIdentifier) {
    Container c;
    Settings settings;
    c.BindInstance(&settings);
    // Naming ILogger makes the interface the key. Left to deduction, the key would be
    // ChannelLogger and Resolve<ILogger>("http") would find nothing.
    c.BindInstance<ILogger>(std::make_unique<ChannelLogger>("http"), "http");
    c.BindInstance<ILogger>(std::make_unique<ChannelLogger>("chat"), "chat");

    EXPECT_EQ(c.Resolve<Settings>(), &settings);
    ASSERT_NE(c.Resolve<ILogger>("http"), nullptr);
    EXPECT_EQ(c.Resolve<ILogger>("http")->Channel(), "http");
    EXPECT_EQ(c.Resolve<ILogger>("chat")->Channel(), "chat");
    EXPECT_TRUE(c.HasBinding<ILogger>("chat"));
    EXPECT_FALSE(c.HasBinding<ILogger>()) << "an identified binding does not answer for the plain type";
}

TEST(Container, UnboundTypeIsAnErrorLineAndNull) {
    testing::LogCapture log;
    Container c;
    c.BindInstance<ILogger>(std::make_unique<ChannelLogger>("http"), "http");
    // The same type is bound under "http", which must not answer for another id.
    EXPECT_EQ(c.Resolve<ILogger>("tasks"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "unable to resolve 'engine::di::(anonymous namespace)::ILogger' "
                             "with id 'tasks'"))
        << log.Text();
    // Drops the line from the failed Resolve, so that the count of zero below speaks for
    // TryResolve alone.
    log.Clear();
    EXPECT_EQ(c.TryResolve<Settings>(), nullptr);
    EXPECT_EQ(log.Errors(), 0);
}

TEST(Container, SecondBindingOfSameTypeAndIdIsRefused) {
    testing::LogCapture log;
    Container c;
    c.BindInstance<ILogger>(std::make_unique<ChannelLogger>("first"), "http");
    c.BindInstance<ILogger>(std::make_unique<ChannelLogger>("second"), "http");
    EXPECT_EQ(c.Resolve<ILogger>("http")->Channel(), "first");
    EXPECT_TRUE(log.Contains(LogType::Error, "already bound"));
}

TEST(Container, SingleIsMadeOnFirstResolveAndKept) {
    Container c;
    int made = 0;
    // The counter is captured by reference, which shows when the factory runs: 0 after binding, 1
    // after two resolves.
    c.BindSingle<ILogger>("http", [&](Container&) {
        ++made;
        return std::make_unique<ChannelLogger>("http");
    });
    EXPECT_EQ(made, 0);
    ILogger* first = c.Resolve<ILogger>("http");
    ILogger* second = c.Resolve<ILogger>("http");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first, second);
}

TEST(Container, SingleOfImplementationIsInjectedAndResolvedThroughItsInterface) {
    Container c;
    Settings settings;
    c.BindInstance(&settings);
    c.BindSingle<ILogger, Service>();
    // Resolve hands back an ILogger pointer, so the cast is needed to reach the injected field. It
    // also proves that the instance behind the interface is a Service.
    auto* service = dynamic_cast<Service*>(c.Resolve<ILogger>());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->settings, &settings);
}

TEST(Container, ChildAsksItsParentForWhatItLacks) {
    // Held by a shared_ptr because a child keeps its parent through a weak_ptr. This variable is
    // the one lasting owner, which is what lets the reset below end the parent's life.
    auto project = std::make_shared<Container>();
    Settings projectSettings, sceneSettings;
    project->BindInstance(&projectSettings);
    project->BindInstance<ILogger>(std::make_unique<ChannelLogger>("http"), "http");
    Container scene(project);
    scene.BindInstance(&sceneSettings);

    EXPECT_EQ(scene.Resolve<Settings>(), &sceneSettings) << "its own binding first";
    EXPECT_EQ(scene.Resolve<ILogger>("http")->Channel(), "http");
    EXPECT_TRUE(scene.HasBinding<ILogger>("http"));

    project.reset();
    testing::LogCapture log;
    EXPECT_EQ(scene.Resolve<ILogger>("http"), nullptr) << "a parent that is gone answers nothing";
    EXPECT_EQ(scene.parent(), nullptr);
}

TEST(Container, BoundEngineObjectResolvesNullOnceDestroyed) {
    testing::TestEngine t;
    Container c;
    GameObject* object = GameObject::Create("HTTP Manager");
    // A Transform is an engine object, so the binding records its id and is marked weak. A plain
    // struct such as Settings would be kept as a bare pointer, with no way to notice its end.
    c.BindInstance(object->transform());
    EXPECT_EQ(c.Resolve<Transform>(), object->transform());
    Object::Destroy(object);
    // Lets the requested destruction go through before the binding is resolved again.
    t.Tick();
    testing::LogCapture log;
    EXPECT_EQ(c.Resolve<Transform>(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "destroyed"));
}

TEST(Container, OwnedInstancesAreReleasedInReverseOrderOfMaking) {
    std::vector<std::string> released;
    struct Tracked {
        std::vector<std::string>* out;
        std::string name;
        // Also runs for the temporaries passed to make_unique. Declaring a destructor suppresses
        // the implicit move, so the temporaries are copied and still push their full names.
        ~Tracked() { out->push_back(name); }
    };
    {
        Container c;
        c.BindInstance(std::make_unique<Tracked>(Tracked{&released, "manager"}), "manager");
        c.BindSingle<Tracked>("late", [&](Container&) {
            return std::make_unique<Tracked>(Tracked{&released, "late"});
        });
        c.BindSingle<Tracked>("early", [&](Container&) {
            return std::make_unique<Tracked>(Tracked{&released, "early"});
        });
        // Resolved in the opposite order to binding, to tell making order from binding order. The
        // instances come to be as manager (on binding), early, late, so release must give late,
        // early, manager; going by binding order would give early, late, manager.
        c.Resolve<Tracked>("early");
        c.Resolve<Tracked>("late");
        // Throws away the names pushed by the three temporaries, leaving those pushed when the
        // container is destroyed at the end of this block. The list is declared outside the block
        // so that it outlives the container.
        released.clear();
    }
    EXPECT_EQ(released, (std::vector<std::string>{"late", "early", "manager"}));
}

TEST(Container, CircularSingleIsAnErrorNotAnEndlessLoop) {
    testing::LogCapture log;
    Container c;
    c.BindSingle<Settings>({}, [](Container& self) {
        // Asks for the very binding that is being made. The inner call reports the circle and
        // gives null, which this factory ignores, so it can still return an instance to the outer
        // call.
        self.Resolve<Settings>();
        return std::make_unique<Settings>();
    });
    EXPECT_NE(c.Resolve<Settings>(), nullptr) << "the outer making goes on";
    EXPECT_TRUE(log.Contains(LogType::Error, "circular dependency"));
}

TEST(Container, ThrowingOrEmptyFactoryGivesNullAndCanBeRetried) {
    testing::LogCapture log;
    Container c;
    int calls = 0;
    // Call 1 throws, call 2 returns null and call 3 succeeds, so a failed making must neither be
    // remembered nor leave the binding marked as in progress. The return type is spelled out
    // because nullptr and a unique_ptr would not deduce to one type.
    c.BindSingle<Settings>({}, [&](Container&) -> std::unique_ptr<Settings> {
        if (++calls == 1)
            throw std::runtime_error("no settings yet");
        if (calls == 2)
            return nullptr;
        return std::make_unique<Settings>();
    });
    EXPECT_EQ(c.Resolve<Settings>(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Exception, "no settings yet"));
    EXPECT_EQ(c.Resolve<Settings>(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "made nothing"));
    EXPECT_NE(c.Resolve<Settings>(), nullptr);
}

TEST(Container, NullInstanceIsRefused) {
    testing::LogCapture log;
    Container c;
    // A null is reported before anything is added, so the key stays free.
    c.BindInstance<Settings>(static_cast<Settings*>(nullptr));
    EXPECT_FALSE(c.HasBinding<Settings>());
    EXPECT_TRUE(log.Contains(LogType::Error, "is null"));
}

class Consumer : public Script, public Injectable {
public:
    Settings* settings = nullptr;
    // Counted to show that a component below the root is injected once, not again for each level
    // of the hierarchy.
    int injections = 0;
    void Inject(Container& c) override {
        ++injections;
        settings = c.Resolve<Settings>();
    }
};

TEST(Container, InjectGameObjectReachesInactiveDescendants) {
    testing::TestEngine t;
    Container c;
    Settings settings;
    c.BindInstance(&settings);
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root->transform());
    // Switched off before its component is added, so the component belongs to an inactive object
    // when injection walks the tree.
    child->SetActive(false);
    auto* a = root->AddComponent<Consumer>();
    auto* b = child->AddComponent<Consumer>();
    c.InjectGameObject(root);
    EXPECT_EQ(a->settings, &settings);
    EXPECT_EQ(b->settings, &settings);
    EXPECT_EQ(b->injections, 1);

    // Neither a component nor an Injectable: this goes through the compile-time check in
    // Container::Inject rather than the walk over game objects.
    Service plain;
    c.Inject(plain);
    EXPECT_EQ(plain.settings, &settings);
}

TEST(Container, NonLazyBindingsAreMadeInTheOrderMarkedAndComponentsAreHeldWeakly) {
    testing::TestEngine t;
    Container c;
    std::vector<std::string> made;
    c.BindComponent<Consumer>("first", [&](Container&) {
        made.push_back("first");
        return GameObject::Create("First")->AddComponent<Consumer>();
    });
    c.BindComponent<Consumer>("lazy", [&](Container&) {
        made.push_back("lazy");
        return GameObject::Create("Lazy")->AddComponent<Consumer>();
    });
    c.BindComponent<Consumer>("second", [&](Container&) {
        made.push_back("second");
        return GameObject::Create("Second")->AddComponent<Consumer>();
    });
    // Marked in the reverse of the binding order, so the expected list can come from the marks
    // alone. "lazy" is left unmarked and must not be made.
    c.NonLazy<Consumer>("second");
    c.NonLazy<Consumer>("first");
    c.MakeEager();
    EXPECT_EQ(made, (std::vector<std::string>{"second", "first"}));

    Consumer* first = c.Resolve<Consumer>("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "First");
    EXPECT_EQ(made.size(), 2u) << "made once";

    testing::LogCapture log;
    // Destroying the game object takes its component along. The binding then gives null and does
    // not run its factory again for a replacement.
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(c.Resolve<Consumer>("first"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "is destroyed"));
}

}  // namespace
}  // namespace engine::di
