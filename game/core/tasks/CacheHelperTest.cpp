/*
 * Checks how CacheHelper fills the component references that a script lists through CachedFields.
 * Boat lists two fields and Tug, derived from it, adds a third; the fixture's object carries a
 * Body and a Radio but no Motor, so a fill can both find and miss. The second test counts requests
 * for a list with a global counter, which it resets together with the static type cache before
 * measuring.
 */
#include "game/core/tasks/CacheHelper.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

namespace {

struct Body : engine::Script {};
struct Motor : engine::Script {};
struct Radio : engine::Script {};

int declarations = 0;

class Boat : public engine::Script, public UnityCache::ICachedFields {
public:
    void CachedFields(std::vector<UnityCache::CachedAttribute>& fields) const override {
        ++declarations;
        fields.emplace_back("body", &Boat::body);
        fields.emplace_back("motor", &Boat::motor);
    }

    engine::Ref<Body> body;
    engine::Ref<Motor> motor;
    engine::Ref<Radio> radio;
};

class Tug : public Boat {
public:
    void CachedFields(std::vector<UnityCache::CachedAttribute>& fields) const override {
        // The base's fields go first: the last test expects the names in the order body, motor,
        // radio.
        Boat::CachedFields(fields);
        fields.emplace_back("radio", &Tug::radio);
    }
};

class CacheHelperTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::GameObject* object = engine::GameObject::Create("boat");
    Body* body = object->AddComponent<Body>();
    Radio* radio = object->AddComponent<Radio>();
};

TEST_F(CacheHelperTest, FillsTheListedFieldsFromTheSameObjectOrClearsThem) {
    auto* boat = object->AddComponent<Boat>();
    auto* elsewhere = engine::GameObject::Create("other")->AddComponent<Motor>();
    // Points at another object's Motor beforehand, so the null expected below shows that a failed
    // lookup overwrites the field and does not skip it.
    boat->motor = elsewhere;
    UnityCache::CacheHelper::CacheAll(boat, false);
    EXPECT_EQ(boat->body.get(), body);
    EXPECT_EQ(boat->motor.get(), nullptr) << "none on its own object";
    EXPECT_EQ(boat->radio.get(), nullptr) << "not listed";

    auto* tug = object->AddComponent<Tug>();
    UnityCache::CacheHelper::CacheAll(tug, false);
    EXPECT_EQ(tug->body.get(), body);
    EXPECT_EQ(tug->radio.get(), radio);
}

TEST_F(CacheHelperTest, TheInternalCacheAsksEachTypeOnce) {
    auto* first = object->AddComponent<Boat>();
    auto* second = engine::GameObject::Create("second")->AddComponent<Boat>();
    // A Body of its own for the second boat: the list is shared by type, but the lookup must still
    // run on each instance's object.
    auto* secondBody = second->gameObject()->AddComponent<Body>();
    auto* tug = object->AddComponent<Tug>();
    UnityCache::CacheHelper::cachedTypes.clear();
    declarations = 0;
    UnityCache::CacheHelper::CacheAll(first, true);
    UnityCache::CacheHelper::CacheAll(second, true);
    UnityCache::CacheHelper::CacheAll(first, true);
    EXPECT_EQ(declarations, 1);
    EXPECT_EQ(second->body.get(), secondBody);
    // Tug's override calls Boat's, which does the counting, so one request for Tug's list adds
    // one: 1 + 1 = 2.
    UnityCache::CacheHelper::CacheAll(tug, true);
    EXPECT_EQ(declarations, 2) << "a derived type has a list of its own";
    EXPECT_EQ(tug->radio.get(), radio);

    std::vector<std::string> names;
    for (const auto& field : UnityCache::CacheHelper::GetFieldsToCache(*tug))
        names.push_back(field.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"body", "motor", "radio"}));
}

}  // namespace
