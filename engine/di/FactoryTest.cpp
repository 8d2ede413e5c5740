/*
 * Checks that a bound factory joins its caller's arguments with the container's bindings, and what
 * it does when building fails. Each test binds a lambda with BindFactory, resolves the factory as
 * RequestFactory and calls Create. Create runs the lambda under a guard, then injects the result,
 * which is how a Request gets its server without the lambda setting it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/di/Container.h"
#include "engine/di/Factory.h"
#include "engine/testing/LogCapture.h"

namespace engine::di {
namespace {

struct Server {
    std::string address = "http://127.0.0.1";
};

// Takes its path from its caller and its server from the container.
struct Request {
    explicit Request(std::string path) : path(std::move(path)) {}
    std::string path;
    Server* server = nullptr;
    void Inject(Container& c) { server = c.Resolve<Server>(); }
};

using RequestFactory = Factory<Request, std::string>;

TEST(Factory, BuildsFromTheCallersArgumentsAndInjectsEachBuiltObject) {
    Container c;
    Server server;
    // Bound by address, so an injected request must point at this very object.
    c.BindInstance(&server);
    int made = 0;
    BindFactory<Request, std::string>(c, [&made](Container&, std::string path) {
        ++made;
        return std::make_shared<Request>(std::move(path));
    });

    RequestFactory* factory = c.Resolve<RequestFactory>();
    ASSERT_NE(factory, nullptr);
    const auto first = factory->Create("/options/load");
    const auto second = factory->Create("/player/save");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "a new object for every call";
    EXPECT_EQ(first->path, "/options/load");
    EXPECT_EQ(second->path, "/player/save");
    EXPECT_EQ(first->server, &server);
    EXPECT_EQ(made, 2);
    // Resolving again must not build a second factory: the container holds the one instance that
    // BindFactory gave it.
    EXPECT_EQ(c.Resolve<RequestFactory>(), factory) << "one factory for the container";
}

TEST(Factory, ABuildThatFailsOrThrowsGivesNullWithAnErrorLine) {
    testing::LogCapture log;
    Container c;
    // An empty path takes the null route and any other path the throwing one, so one binding
    // covers both failures.
    BindFactory<Request, std::string>(c, [](Container&, std::string path) -> std::shared_ptr<Request> {
        if (path.empty())
            return nullptr;
        throw std::runtime_error("no such path");
    });
    RequestFactory* factory = c.Resolve<RequestFactory>();
    ASSERT_NE(factory, nullptr);

    EXPECT_EQ(factory->Create(""), nullptr);
    EXPECT_EQ(factory->Create("/x"), nullptr);
    // One error for each failed Create. The thrown exception is logged besides under its own log
    // type and does not add to this count.
    EXPECT_EQ(log.Count(LogType::Error), 2) << log.Text();
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "the factory of 'engine::di::(anonymous namespace)::Request' made nothing"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "no such path")) << log.Text();
}

TEST(Factory, AChildContainerReachesItsParentsFactory) {
    auto parent = std::make_shared<Container>();
    BindFactory<Request, std::string>(
        *parent, [](Container&, std::string path) { return std::make_shared<Request>(std::move(path)); },
        "http");
    // The binding lives in the parent alone. The factory keeps a reference to the container it was
    // bound in, so it injects from the parent even when resolved through the child.
    Container child(parent);
    ASSERT_NE(child.Resolve<RequestFactory>("http"), nullptr);
    EXPECT_EQ(child.Resolve<RequestFactory>("http")->Create("/a")->path, "/a");
}

}  // namespace
}  // namespace engine::di
