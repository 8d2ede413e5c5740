/*
 * Loads small scenes from temporary content and checks what an installer's bindings make, where
 * they put it and when. The scene's context runs the installer, which binds a Shop, a component
 * found in the scene and a component copied from a template. Content is written before the scene
 * is loaded, since the scene and the template are read from it. The log capture starts before the
 * load as well, because eager bindings can log errors while the context starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/Installer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine::di {
namespace {

struct Shop {
    int items = 3;
};

// Found in the scene, where it sits on an inactive object.
class MenuButtons : public Script, public Injectable {
public:
    Shop* shop = nullptr;
    // Counts the injections, so that a second one by the binding would show.
    int injections = 0;
    void Inject(Container& c) override {
        shop = c.Resolve<Shop>();
        ++injections;
    }
};
ENGINE_REGISTER_COMPONENT(MenuButtons, "DiTestMenuButtons");

// Made from the installer's template under the installer's parent.
class ActionBox : public Script, public Injectable {
public:
    Shop* shop = nullptr;
    void Inject(Container& c) override { shop = c.Resolve<Shop>(); }
};
ENGINE_REGISTER_COMPONENT(ActionBox, "DiTestActionBox");

// Placed in no scene, so its binding finds nothing and resolves to null.
class Nowhere : public Script {};

// Binds one component in each way under test. The names in Fields are the keys that the scene's
// JSON uses to set the template and the parent.
class ShopInstaller : public Installer {
public:
    Ref<Template> actionBox;
    Ref<Transform> actionBoxTransform;
    void Fields(FieldVisitor& f) override {
        f("actionBox", actionBox);
        f("actionBoxTransform", actionBoxTransform);
    }
    void InstallBindings() override {
        container().BindInstance(std::make_unique<Shop>());
        BindComponentFromScene<MenuButtons>(false);
        // Eager, so the box must exist without anyone resolving it; the two scene bindings wait
        // until they are asked.
        BindComponentFromTemplate<ActionBox>(actionBox.get(), actionBoxTransform.get(), true);
        BindComponentFromScene<Nowhere>(false);
    }
};
ENGINE_REGISTER_COMPONENT(ShopInstaller, "DiTestShopInstaller");

// The same box, made only when asked for.
class LazyShopInstaller : public ShopInstaller {
public:
    void InstallBindings() override {
        container().BindInstance(std::make_unique<Shop>());
        BindComponentFromTemplate<ActionBox>(actionBox.get(), actionBoxTransform.get(), false);
    }
};
ENGINE_REGISTER_COMPONENT(LazyShopInstaller, "DiTestLazyShopInstaller");

// The template is named by its resources path and the parent by its path in the scene. Menu is
// inactive, so finding its buttons shows that the search includes inactive objects.
const char* kShopScene = R"({"objects": [
  {"name": "Context", "components": [{"type": "SceneContext"},
     {"type": "DiTestShopInstaller", "fields": {"actionBox": "ShopPrefabs/ActionBox",
                                                 "actionBoxTransform": "Hangar/Shop"}}]},
  {"name": "Hangar", "children": [{"name": "Shop"},
     {"name": "Menu", "active": false, "components": [{"type": "DiTestMenuButtons"}]}]}]})";

TEST(Installer, BindsTheScenesOwnComponentAndACopyOfItsTemplateUnderItsParent) {
    testing::TempContent content;
    testing::TestEngine t;
    content.Write("resources/ShopPrefabs/ActionBox.json",
                  R"({"name": "ActionBox", "components": [{"type": "DiTestActionBox"}]})");
    content.Write("scenes/Hangar.json", kShopScene);
    testing::LogCapture log;
    SceneManager::LoadScene("Hangar");
    t.Tick();

    auto* context = GameObject::Find("Context")->GetComponent<SceneContext>();
    ASSERT_NE(context, nullptr);
    Container& c = *context->container();
    Transform* shop = GameObject::Find("Hangar")->transform()->Find("Shop");
    // Checked before the first Resolve of ActionBox, which would otherwise make the box itself and
    // hide a binding that was not eager.
    ASSERT_EQ(shop->childCount(), 1) << "eager: made when the context starts\n" << log.Text();
    auto* box = c.Resolve<ActionBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform()->parent(), shop);
    EXPECT_EQ(box->shop, c.Resolve<Shop>());

    auto* menu = c.Resolve<MenuButtons>();
    ASSERT_NE(menu, nullptr) << log.Text();
    EXPECT_EQ(menu->gameObject()->name(), "Menu") << "inactive objects count";
    EXPECT_EQ(menu->shop, c.Resolve<Shop>());
    // BindComponentFromScene returns the component without calling Inject, so the single injection
    // is the one from the context.
    EXPECT_EQ(menu->injections, 1) << "the scene's context injects it, the binding does not again";
    // Has to come before Nowhere is resolved, since that logs an error on purpose.
    EXPECT_EQ(log.Errors(), 0) << log.Text();

    EXPECT_EQ(c.Resolve<Nowhere>(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "made nothing")) << log.Text();
}

TEST(Installer, AnUnsetTemplateIsAnErrorLine) {
    testing::TempContent content;
    testing::TestEngine t;
    // Neither field is set. The null parent is taken as the scene's root, not as a destroyed one,
    // so the binding gets as far as the missing template. Being eager, it logs the error without a
    // Resolve.
    content.Write("scenes/Hangar.json",
                  R"({"objects": [{"name": "Context", "components": [{"type": "SceneContext"},
                       {"type": "DiTestShopInstaller"}]}]})");
    testing::LogCapture log;
    SceneManager::LoadScene("Hangar");
    t.Tick();
    EXPECT_TRUE(log.Contains(LogType::Error, "no template is set")) << log.Text();
}

TEST(Installer, NothingIsMadeUnderAParentThatIsGone) {
    testing::TempContent content;
    testing::TestEngine t;
    content.Write("resources/ShopPrefabs/ActionBox.json",
                  R"({"name": "ActionBox", "components": [{"type": "DiTestActionBox"}]})");
    std::string scene = kShopScene;
    // Swaps in the lazy installer, which takes the same fields. The eager one would have made the
    // box at start, before the test can destroy the parent.
    scene.replace(scene.find("DiTestShopInstaller"), std::string("DiTestShopInstaller").size(),
                  "DiTestLazyShopInstaller");
    content.Write("scenes/Hangar.json", scene);
    testing::LogCapture log;
    SceneManager::LoadScene("Hangar");
    t.Tick();
    Container& c = *GameObject::Find("Context")->GetComponent<SceneContext>()->container();
    // Destroyed at once, so that the binding's reference to the parent is already empty at the
    // Resolve below. The binding also remembers that a parent was wanted, which tells this case
    // from one with no parent given.
    Object::DestroyImmediate(GameObject::Find("Hangar")->transform()->Find("Shop")->gameObject());

    EXPECT_EQ(c.Resolve<ActionBox>(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "the parent of the copy of 'ShopPrefabs/ActionBox' is destroyed"))
        << log.Text();
    // The parent is checked before the template is copied, so no copy may turn up elsewhere, such
    // as at the scene's root.
    EXPECT_EQ(GameObject::Find("ActionBox(Clone)"), nullptr);
}

}  // namespace
}  // namespace engine::di
