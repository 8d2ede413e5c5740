/*
 * Checks CopyFields between two components that hold a number, a reference and a vector of records
 * with references inside, then between components of different types.
 */
#include "engine/scene/FieldCopy.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    Ref<GameObject> target;
    // Having this method makes Entry a Record to FieldVisitor, which lets a vector of them be
    // visited.
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("target", target);
    }
};

class Settings : public Component {
public:
    int32_t count = 0;
    std::vector<Entry> entries;
    Ref<GameObject> owner;
    void Fields(FieldVisitor& f) override {
        f("count", count);
        f("entries", entries);
        f("owner", owner);
    }
};

class Other : public Component {};

TEST(FieldCopyTest, ValuesArraysAndReferencesArriveAsTheyWere) {
    testing::TestEngine engine;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* from = a->AddComponent<Settings>();
    from->count = 3;
    from->owner = b;
    from->entries = {{"first", a}, {"second", nullptr}, {"third", b}};
    auto* to = b->AddComponent<Settings>();
    // Starts with one entry, so the copy has to resize a filled vector from 1 to 3.
    to->entries = {{"old", b}};
    ASSERT_TRUE(CopyFields(*from, *to));
    EXPECT_EQ(to->count, 3);
    EXPECT_EQ(to->owner.get(), b);
    ASSERT_EQ(to->entries.size(), 3U);
    // Still a, although the copy sits on b: references aren't redirected to the receiving object.
    EXPECT_EQ(to->entries[0].target.get(), a);
    EXPECT_EQ(to->entries[1].target.get(), nullptr);
    EXPECT_EQ(to->entries[2].name, "third");

    auto* other = b->AddComponent<Other>();
    EXPECT_FALSE(CopyFields(*from, *other));
}

}  // namespace
}  // namespace engine
