/*
 * Checks the three switcher kinds through the material their renderer ends up with. The fixture
 * supplies named materials, renderers and a helper that changes the level the way the self-driven
 * kinds expect, by setting first and event second. Those kinds are built on inactive objects, so
 * that their lists are filled before activation triggers the first switch.
 */
#include "game/effects/MaterialSwitcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using Setting = MaterialSwitcher::Setting;

class MaterialSwitcherTest : public ::testing::Test {
protected:
    Material* Make(const std::string& name) {
        // The vector owns the materials through pointers, so addresses handed out earlier stay
        // valid when it grows.
        auto& material = owned.emplace_back(std::make_unique<Material>("Opaque/Hull"));
        material->SetName(name);
        return material.get();
    }
    Setting At(int level, Material* material) {
        return {static_cast<GraphicsLevel>(level), engine::Ref<Material>(material)};
    }
    MeshRenderer* Renderer() {
        auto* renderer = GameObject::Create("Mesh_Body")->AddComponent<MeshRenderer>();
        renderer->SetMaterial(original);
        return renderer;
    }
    // Starts inactive so that a test can add components and fill their lists before
    // SetActive(true) sets them going.
    static GameObject* Inactive() {
        GameObject* object = GameObject::Create("Mesh_Body");
        object->SetActive(false);
        return object;
    }
    static void LevelChanged(int level) {
        // Stored before sending, because the handlers ignore the event's value and read the
        // setting.
        Settings::SetGraphicsLevel(level);
        EventInfo_I info(level);
        Dispatcher::Send<EventId::QualityLevelChanged>(info);
    }

    // Declared first, so it is built before the materials and destroyed after them.
    engine::testing::TestEngine t;
    // Must stand above the material pointers, whose initialisers call Make and add to this vector.
    std::vector<std::unique_ptr<Material>> owned;
    Material* original = Make("Original");
    Material* low = Make("Low");
    Material* midFirst = Make("MidFirst");
    Material* midSecond = Make("MidSecond");
};

TEST_F(MaterialSwitcherTest, TheHighestMinimumAtMostTheLevelWinsAndTiesKeepTheirOrder) {
    MeshRenderer* renderer = Renderer();
    auto* switcher = renderer->gameObject()->AddComponent<MaterialSwitcher>();
    switcher->settings = {At(2, midFirst), At(0, low), At(2, midSecond)};
    struct Case {
        int level;
        Material* chosen;
    };
    // The levels alternate so that each step has to change the material: 3 takes the first entry
    // with minimum 2, 1 falls back to minimum 0, then the same again with 2 and 0, where the
    // minimums match exactly.
    for (const Case& c : std::vector<Case>{{3, midFirst}, {1, low}, {2, midFirst}, {0, low}}) {
        switcher->Switch(static_cast<GraphicsLevel>(c.level));
        EXPECT_EQ(renderer->sharedMaterial(), c.chosen) << c.level;
    }

    // The only minimum is 2 and the level below is 1, so no entry fits and the original must stay.
    switcher->settings = {At(2, midSecond)};
    renderer->SetMaterial(original);
    switcher->Switch(GraphicsLevel::mediumQuality);
    EXPECT_EQ(renderer->sharedMaterial(), original);
    switcher->settings.clear();
    switcher->Switch(GraphicsLevel::ultraQuality);
    EXPECT_EQ(renderer->sharedMaterial(), original);
}

TEST_F(MaterialSwitcherTest, TheAutoKindSwitchesWhenEnabledAndOnlyOnARealChange) {
    Settings::SetGraphicsLevel(3);
    GameObject* object = Inactive();
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterial(original);
    auto* switcher = object->AddComponent<MaterialSwitcherAuto>();
    switcher->settings = {At(0, low), At(3, midFirst)};
    object->SetActive(true);
    EXPECT_EQ(renderer->sharedMaterial(), midFirst);

    // Nothing changed: a material set meanwhile stays.
    renderer->SetMaterial(original);
    // The level handled on enabling was also 3, so Switch returns before it reaches Apply.
    LevelChanged(3);
    EXPECT_EQ(renderer->sharedMaterial(), original);
    LevelChanged(1);
    EXPECT_EQ(renderer->sharedMaterial(), low);
    EXPECT_EQ(switcher->currentGraphicsLevel, GraphicsLevel::mediumQuality);
}

TEST_F(MaterialSwitcherTest, ThePlatformKindTakesItsPlatformsListElseTheDefault) {
    Settings::SetGraphicsLevel(2);
    const engine::RuntimePlatform was = engine::Application::platform();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    GameObject* object = Inactive();
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterial(original);
    auto* switcher = object->AddComponent<MaterialSwitcherPlatform>();
    switcher->defaultSettings = {At(0, low)};
    switcher->androidSettings = {At(0, low), At(2, midFirst), At(2, midSecond)};
    object->SetActive(true);
    // The default list would give the low material at level 2, so this result can only come from
    // the Android list, with its tie settled by order.
    EXPECT_EQ(renderer->sharedMaterial(), midFirst);
    LevelChanged(0);
    EXPECT_EQ(renderer->sharedMaterial(), low);

    // Set before activation, since the platform is read in Awake. The iOS list stays empty, which
    // forces the fallback to the default list.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    GameObject* other = Inactive();
    auto* plain = other->AddComponent<MeshRenderer>();
    other->AddComponent<MaterialSwitcherPlatform>()->defaultSettings = {At(0, midSecond)};
    other->SetActive(true);
    EXPECT_EQ(plain->sharedMaterial(), midSecond);
    // The platform outlives the test object, so it is put back for later tests. A failed EXPECT
    // does not end the test, so this line still runs after one.
    engine::Application::SetPlatform(was);
}

}  // namespace
