/*
 * Checks the searches by type on small trees built in a test engine: the order of the results, and
 * what inactivity and a queued destruction hide. Names turns the found markers into their objects'
 * names, so one comparison covers both content and order.
 */
#include "engine/object/Find.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// A search for Marker finds a SpecialMarker as well, while no object is given an Other, so that
// search must come back empty.
struct Marker : Script {};
struct SpecialMarker : Marker {};
struct Other : Script {};

class FindTest : public ::testing::Test {
protected:
    testing::TestEngine t;

    static std::vector<std::string> Names(const std::vector<Marker*>& found) {
        std::vector<std::string> names;
        for (Marker* m : found)
            names.push_back(m->gameObject()->name());
        return names;
    }
};

TEST_F(FindTest, WalksLoadedScenesInOrderThenTheKeptSceneDepthFirst) {
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Marker>();
    // Made first but expected last: the move to the kept scene puts it behind both loaded scenes.
    Object::DontDestroyOnLoad(kept);
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Marker>();
    GameObject* b = GameObject::Create("b", a->transform());
    b->AddComponent<SpecialMarker>();
    GameObject::Create("c")->AddComponent<Marker>();
    // New roots now land in the second scene, so d follows a, b and c.
    SceneManager::SetActiveScene(SceneManager::CreateScene("second"));
    GameObject::Create("d")->AddComponent<Marker>();

    EXPECT_EQ(Names(FindObjectsOfType<Marker>()), (std::vector<std::string>{"a", "b", "c", "d", "kept"}));
    EXPECT_EQ(FindObjectOfType<Marker>()->gameObject(), a);
    EXPECT_EQ(FindObjectOfType<SpecialMarker>()->gameObject(), b);
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Other>().empty());
}

TEST_F(FindTest, InactiveObjectsOnlyWhenAskedFor) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    off->AddComponent<Marker>();
    GameObject* parent = GameObject::Create("parent");
    // Never switched off itself; it goes inactive with its parent below.
    GameObject::Create("under inactive parent", parent->transform())->AddComponent<Marker>();
    parent->SetActive(false);
    GameObject* on = GameObject::Create("on");
    auto* disabled = on->AddComponent<Marker>();
    disabled->SetEnabled(false);

    EXPECT_EQ(Names(FindObjectsOfType<Marker>()), (std::vector<std::string>{"on"}));
    EXPECT_EQ(FindObjectOfType<Marker>(), disabled) << "a disabled component on an active object is found";
    EXPECT_EQ(Names(FindObjectsOfType<Marker>(true)),
              (std::vector<std::string>{"off", "under inactive parent", "on"}));
    EXPECT_EQ(FindObjectOfType<Marker>(true)->gameObject(), off);
}

TEST_F(FindTest, ObjectsQueuedForDestructionAreGone) {
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Marker>();
    GameObject::Create("child", doomed->transform())->AddComponent<Marker>();
    GameObject* other = GameObject::Create("component destroyed");
    Object::Destroy(other->AddComponent<Marker>());
    // Only the parent is named: its child is passed over because the walk does not go below a
    // queued object. The other object is still visited, but its queued marker must not be found.
    Object::Destroy(doomed);

    EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);
    t.Tick();
    EXPECT_TRUE(FindObjectsOfType<Marker>(true).empty());
}

}  // namespace
}  // namespace engine
