/*
 * Checks bindings that make a new instance for each injection, but only into one named requester
 * type. The container picks the binding by the type of the object being injected, so the same
 * Resolve<IMatchMaker> call gives different results in different classes. The first test binds in
 * a project container and injects a tree of objects through its child; the second shows that other
 * requesters get null and an error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine::di {
namespace {

struct Settings {
    int rooms = 4;
};

class IMatchMaker {
public:
    virtual ~IMatchMaker() = default;
    virtual std::string Kind() const = 0;
};

class MatchMaker : public IMatchMaker {
public:
    // Filled only if the container injects the new matchmaker as well as making it.
    Settings* settings = nullptr;
    void Inject(Container& c) { settings = c.Resolve<Settings>(); }
    std::string Kind() const override { return "random"; }
};

class HelpCallMatchMaker : public IMatchMaker {
public:
    std::string Kind() const override { return "help call"; }
};

// A card of the map selection, which takes its own matchmaker.
class MapSelector : public Script, public Injectable {
public:
    IMatchMaker* matchMaker = nullptr;
    void Inject(Container& c) override { matchMaker = c.Resolve<IMatchMaker>(); }
};

// Adds nothing but its type, which is all that sets its binding apart from that of its base.
class HelpCallMapSelector : public MapSelector {};

// Asks for the same interface as MapSelector but is the target of no binding.
struct Stranger {
    IMatchMaker* matchMaker = nullptr;
    void Inject(Container& c) { matchMaker = c.Resolve<IMatchMaker>(); }
};

TEST(Transient, EachInjectionIntoItsTargetGetsANewInstanceThroughTheSceneContainer) {
    testing::TestEngine t;
    testing::LogCapture log;
    auto project = std::make_shared<Container>();
    Settings settings;
    project->BindInstance(&settings);
    project->BindTransientWhenInjectedInto<IMatchMaker, MatchMaker, MapSelector>();
    project->BindTransientWhenInjectedInto<IMatchMaker, HelpCallMatchMaker, HelpCallMapSelector>();
    // The child has no bindings of its own, so whatever it injects below comes from the project
    // container.
    Container scene(project);

    GameObject* page = GameObject::Create("MapSelection");
    auto* first = GameObject::Create("Harbour", page->transform())->AddComponent<MapSelector>();
    auto* second = GameObject::Create("Straits", page->transform())->AddComponent<MapSelector>();
    GameObject* hidden = GameObject::Create("HelpCall", page->transform());
    auto* helpCall = hidden->AddComponent<HelpCallMapSelector>();
    // Inactive before the injection, so the walk over the page must reach inactive objects too.
    hidden->SetActive(false);
    scene.InjectGameObject(page);

    ASSERT_NE(first->matchMaker, nullptr);
    ASSERT_NE(second->matchMaker, nullptr);
    EXPECT_NE(first->matchMaker, second->matchMaker) << "a new one for every card";
    EXPECT_EQ(first->matchMaker->Kind(), "random");
    // The cast relies on the binding for MapSelector making a MatchMaker, which the Kind check
    // just above confirms.
    EXPECT_EQ(static_cast<MatchMaker*>(first->matchMaker)->settings, &settings) << "injected as it is made";
    ASSERT_NE(helpCall->matchMaker, nullptr);
    EXPECT_EQ(helpCall->matchMaker->Kind(), "help call") << "the binding of the exact type, not of its base";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(Transient, NoOtherRequesterGetsOne) {
    testing::LogCapture log;
    Container c;
    c.BindTransientWhenInjectedInto<IMatchMaker, MatchMaker, MapSelector>();
    Stranger stranger;
    c.Inject(stranger);
    EXPECT_EQ(stranger.matchMaker, nullptr);
    EXPECT_EQ(c.Resolve<IMatchMaker>(), nullptr) << "outside any injection";
    // One error from the injection into the stranger and one from the direct Resolve, where there
    // is no requester at all.
    EXPECT_EQ(log.Count(LogType::Error), 2) << log.Text();
    EXPECT_TRUE(log.Contains(LogType::Error, "no binding"));

    // The same interface and target again with another implementation: the pair counts as taken
    // and an error is logged. It comes after the count above, which it would otherwise raise.
    c.BindTransientWhenInjectedInto<IMatchMaker, HelpCallMatchMaker, MapSelector>();
    EXPECT_TRUE(log.Contains(LogType::Error, "is already bound for injection into")) << log.Text();
}

}  // namespace
}  // namespace engine::di
