/*
 * Runs contexts end to end from JSON templates and scenes written to temporary content. Loading a
 * scene wakes its SceneContext, which brings up the project context, runs the installers and
 * injects the scene's components. The installers note their runs in a list belonging to the
 * current test, so both their order and their number can be checked. The fixture supplies that
 * list, the content and the engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/Installer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine::di {
namespace {

// Points at the running test's list. The engine creates the installers from JSON, so a test cannot
// hand them the list directly; null means nothing is recorded.
std::vector<std::string>* installs = nullptr;

struct Channel {
    std::string name;
};

// Binds one channel per name it holds, and a sub-installer from its template.
class ChannelsInstaller : public Installer {
public:
    std::vector<std::string> channels;
    std::string subInstaller;
    void Fields(FieldVisitor& f) override {
        f("channels", channels);
        f("subInstaller", subInstaller);
    }
    void InstallBindings() override {
        if (installs)
            installs->push_back("channels");
        // The name doubles as the binding id, so names must differ within one container: a
        // repeated one is refused as a second binding.
        for (const auto& name : channels)
            container().BindInstance(std::make_unique<Channel>(Channel{name}), name);
        // The sub-installer is of this same class, so installing recurses until a template leaves
        // the field empty. With the templates below, "http" is bound first, then Chat binds "chat"
        // and stops.
        if (!subInstaller.empty())
            InstallFromResource<ChannelsInstaller>(subInstaller);
    }
};
ENGINE_REGISTER_COMPONENT(ChannelsInstaller, "DiTestChannelsInstaller");

struct SceneService {
    std::string scene;
};

class SceneInstaller : public Installer {
public:
    void InstallBindings() override {
        if (installs)
            installs->push_back("scene");
        container().BindInstance(std::make_unique<SceneService>(SceneService{gameObject()->scene()->name()}));
    }
};
ENGINE_REGISTER_COMPONENT(SceneInstaller, "DiTestSceneInstaller");

class ChannelUser : public Script, public Injectable {
public:
    Channel* http = nullptr;
    SceneService* service = nullptr;
    bool injectedBeforeAwake = false;
    void Inject(Container& c) override {
        http = c.Resolve<Channel>("http");
        service = c.Resolve<SceneService>();
    }
    // Remembers whether injection had already happened when the object woke, which cannot be told
    // afterwards.
    void Awake() override { injectedBeforeAwake = http != nullptr; }
};
ENGINE_REGISTER_COMPONENT(ChannelUser, "DiTestChannelUser");

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override { installs = &seen; }
    void TearDown() override { installs = nullptr; }

    // Members are destroyed in reverse order, so the engine goes first, while the content and this
    // list still exist. TearDown has cleared the global pointer by then.
    std::vector<std::string> seen;
    testing::TempContent content;
    testing::TestEngine t;
};

const char* kProject = R"({"name": "ProjectContext", "components": [
  {"type": "ProjectContext"},
  {"type": "DiTestChannelsInstaller", "fields": {"channels": ["http"], "subInstaller": "Installers/Chat"}}]})";
const char* kChatInstaller = R"({"name": "Chat", "components": [
  {"type": "DiTestChannelsInstaller", "fields": {"channels": ["chat"]}}]})";
// Context is listed first so that it wakes before the rest. Hidden starts inactive, which holds
// back its user's Awake until a test activates it.
const char* kScene = R"({"objects": [
  {"name": "Context", "components": [{"type": "SceneContext"}, {"type": "DiTestSceneInstaller"}]},
  {"name": "Ui", "children": [{"name": "Hidden", "active": false,
                               "components": [{"type": "DiTestChannelUser"}]}]}]})";

TEST_F(ContextTest, ProjectContextIsMadeOnceFromItsTemplateAndOutlivesScenes) {
    content.Write("resources/ProjectContext.json", kProject);
    content.Write("resources/Installers/Chat.json", kChatInstaller);
    content.Write("scenes/Hangar.json", kScene);
    content.Write("scenes/Battle.json", kScene);
    testing::LogCapture log;

    ProjectContext& project = ProjectContext::Instance();
    EXPECT_EQ(&ProjectContext::Instance(), &project);
    ASSERT_TRUE(project.started());
    EXPECT_EQ(project.container()->Resolve<Channel>("http")->name, "http");
    EXPECT_EQ(project.container()->Resolve<Channel>("chat")->name, "chat")
        << "installed from its own template";

    SceneManager::LoadScene("Hangar");
    t.Tick();
    SceneManager::LoadScene("Battle");
    t.Tick();
    // The first Instance call adds "channels" twice, once for the project's installer and once for
    // Chat. Hangar and Battle then add one "scene" each, and the repeated Instance call adds
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"channels", "channels", "scene", "scene"}))
        << "project bindings once per run, scene bindings per load";
    EXPECT_TRUE(ProjectContext::HasInstance());
    EXPECT_EQ(project.gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(ContextTest, SceneContextInjectsItsSceneWithProjectAsParent) {
    content.Write("resources/ProjectContext.json", kProject);
    content.Write("resources/Installers/Chat.json", kChatInstaller);
    content.Write("scenes/Hangar.json", kScene);
    SceneManager::LoadScene("Hangar", LoadSceneMode::Additive);
    t.Tick();
    ASSERT_TRUE(ProjectContext::HasInstance()) << "the first scene context makes the project context";

    // Hidden is inactive, so it is reached through its active parent.
    auto* hidden = GameObject::Find("Ui")->transform()->Find("Hidden")->gameObject();
    auto* user = hidden->GetComponent<ChannelUser>();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->http, nullptr) << "from the project container";
    EXPECT_EQ(user->http->name, "http");
    ASSERT_NE(user->service, nullptr) << "from the scene container";
    EXPECT_EQ(user->service->scene, "Hangar");

    // Activation brings on the Awake that was held back, well after the scene context injected the
    // component.
    hidden->SetActive(true);
    EXPECT_TRUE(user->injectedBeforeAwake);
}

TEST_F(ContextTest, WithoutTemplateProjectContextIsAnEmptyObject) {
    ProjectContext& project = ProjectContext::Instance();
    EXPECT_EQ(project.gameObject()->name(), "ProjectContext");
    ASSERT_NE(project.container(), nullptr);
    // Constructed after the context is made, so the single error counted is the one from the
    // failed resolve.
    testing::LogCapture log;
    EXPECT_EQ(project.container()->Resolve<Channel>("http"), nullptr);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(ContextTest, MissingInstallerTemplateIsAnErrorLine) {
    // This template has an installer but no ProjectContext component, so Instance adds the
    // component itself before running the installer.
    content.Write("resources/ProjectContext.json", R"({"name": "ProjectContext", "components": [
      {"type": "DiTestChannelsInstaller", "fields": {"channels": ["http"], "subInstaller": "Installers/None"}}]})");
    testing::LogCapture log;
    ProjectContext& project = ProjectContext::Instance();
    EXPECT_TRUE(log.Contains(LogType::Error, "no installer template at resources path 'Installers/None'"));
    // The installer binds its own channels before it turns to the sub-installer, so the missing
    // template costs nothing already bound.
    EXPECT_NE(project.container()->Resolve<Channel>("http"), nullptr) << "what was bound before stays";
}

TEST_F(ContextTest, SecondProjectContextDestroysItself) {
    // Made before the scene loads, so the place is already taken when the stray context wakes.
    ProjectContext& project = ProjectContext::Instance();
    content.Write("scenes/Stray.json",
                  R"({"objects": [{"name": "Stray", "components": [{"type": "ProjectContext"}]}]})");
    testing::LogCapture log;
    SceneManager::LoadScene("Stray");
    t.Tick(2);
    EXPECT_TRUE(log.Contains(LogType::Error, "more than one ProjectContext"));
    EXPECT_EQ(GameObject::Find("Stray"), nullptr);
    EXPECT_EQ(&ProjectContext::Instance(), &project);
}

}  // namespace
}  // namespace engine::di
