/*
 * Tests sprite collections and the widgets that draw from them: reading JSON atlases, lookup by
 * name and id, sizes, world bounds and loading from resources. Collections stay registered after a
 * test ends, so tests keep apart by using names of their own, while the fixture registers its
 * two-sprite collection afresh before each of its tests. The bounds tests work out the expected
 * box from the transformed corners and compare it with the widget's answer bit by bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"

namespace engine::ui {
namespace {

// Ids follow the order of the array: btnOk 0, icoGold 1, the second btnOk 2, icoRepair 3, icoPlain
// 4. The tests below rely on these places, so a new sprite belongs at the end, and the
// out-of-range check on id 5 then has to move too.
const char* kAtlas = R"({"sprites": [
  {"name": "btnOk", "size": [128, 64]}, {"name": "icoGold", "size": [32, 32]}, {"name": "btnOk", "size": [1, 1]},
  {"name": "icoRepair", "size": [64, 64], "art": {"fill": [0.2, 0.7, 0.3], "mark": "REP"}},
  {"name": "icoPlain", "size": [64, 64], "art": {}}]})";

TEST(SpriteCollections, JsonCollectionFindsSpritesByName) {
    const SpriteCollection* atlas = SpriteCollections::LoadFromText("SpriteTest/Atlas", kAtlas);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(SpriteCollections::Find("SpriteTest/Atlas"), atlas);
    EXPECT_EQ(atlas->GetSpriteIdByName("icoGold"), 1);
    EXPECT_EQ(atlas->GetSpriteIdByName("btnOk"), 0) << "the first of a repeated name";
    EXPECT_EQ(atlas->GetSpriteIdByName("none"), -1);
    EXPECT_EQ(atlas->Definition(1)->size, Vector2(32, 32));
    // Five sprites take ids 0 to 4, so 5 is the first one past the end; -1 is what a failed name
    // lookup returns, and passing it straight on must give null.
    EXPECT_EQ(atlas->Definition(5), nullptr);
    EXPECT_EQ(atlas->Definition(-1), nullptr);
}

TEST(SpriteCollections, ASpriteMayCarryAStandInForItsPicture) {
    const SpriteCollection* atlas = SpriteCollections::LoadFromText("SpriteTest/Art", kAtlas);
    ASSERT_NE(atlas, nullptr);
    EXPECT_FALSE(atlas->Definition(1)->art.has_value()) << "no art: drawn as a plain rectangle";
    const std::optional<SpriteArt>& repair = atlas->Definition(3)->art;
    ASSERT_TRUE(repair.has_value());
    EXPECT_EQ(repair->fill, Color(0.2F, 0.7F, 0.3F, 1)) << "three channels are opaque";
    EXPECT_EQ(repair->mark, "REP");
    const std::optional<SpriteArt>& plain = atlas->Definition(4)->art;
    // An empty art object still counts as art and takes the defaults, unlike icoGold, which has no
    // art key and so no value at all.
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->fill, Color::white());
    EXPECT_EQ(plain->mark, "");
}

TEST(SpriteCollections, MalformedTextsAreRefusedWithAnError) {
    // Each text breaks one rule: not JSON, a root that is no object, sprites that are no array, a
    // missing name, a size with one number, a string or a negative number, an empty name, art that
    // is no object, a fill of two or five channels, a channel above 1, below 0 or given as a
    // string, a mark that is a number, and a mark of 17 bytes where kMaxMark allows 16.
    const char* bad[] = {
        "not json",
        "[]",
        R"({"sprites": {}})",
        R"({"sprites": [{"size": [1, 1]}]})",
        R"({"sprites": [{"name": "a", "size": [1]}]})",
        R"({"sprites": [{"name": "a", "size": ["1", 1]}]})",
        R"({"sprites": [{"name": "a", "size": [-1, 1]}]})",
        R"({"sprites": [{"name": "", "size": [1, 1]}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": []}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": {"fill": [1, 1]}}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": {"fill": [1, 1, 1, 1, 1]}}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": {"fill": [1, 2, 1]}}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": {"fill": [1, -0.5, 1]}}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": {"fill": [1, "1", 1]}}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": {"mark": 3}}]})",
        R"({"sprites": [{"name": "a", "size": [1, 1], "art": {"mark": "seventeen letters"}}]})",
    };
    for (const char* text : bad) {
        // A new capture for each text, so that the error logged for one cannot satisfy the check
        // of the next.
        testing::LogCapture log;
        EXPECT_EQ(SpriteCollections::LoadFromText("SpriteTest/Bad", text), nullptr) << text;
        EXPECT_TRUE(log.Contains(LogType::Error, "SpriteTest/Bad")) << text;
    }
    // All the texts were loaded under the same name, so a single lookup shows that none of them
    // left a collection behind.
    EXPECT_EQ(SpriteCollections::Find("SpriteTest/Bad"), nullptr);
}

// Gives each test an engine and one sprite widget on "SpriteTest/Gui", with no sprite chosen yet;
// a test picks one with SetSprite.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registering replaces the collection in place, which also undoes what an earlier test put
        // under this name.
        SpriteCollections::Register(
            SpriteCollection("SpriteTest/Gui", {{"btnOk", {128, 64}}, {"icoGold", {32, 32}}}));
        sprite = GameObject::Create("spr")->AddComponent<Sprite>();
        sprite->SetCollection("SpriteTest/Gui");
    }

    // A member, so it is constructed before SetUp creates the game object.
    testing::TestEngine t;
    Sprite* sprite = nullptr;
};

TEST_F(SpriteTest, SwitchesSpritesByNameAndId) {
    EXPECT_TRUE(sprite->SetSprite("btnOk"));
    EXPECT_EQ(sprite->spriteId(), 0);
    EXPECT_EQ(sprite->Size(), Vector2(128, 64));
    EXPECT_TRUE(sprite->SetSprite(1));
    EXPECT_EQ(sprite->spriteName(), "icoGold");
    // The scale multiplies the texture's size on each axis: 32 * 2 = 64 and 32 * 0.5 = 16.
    sprite->SetScale(Vector3(2, 0.5F, 1));
    EXPECT_EQ(sprite->Size(), Vector2(64, 16));
}

TEST_F(SpriteTest, ASpritesSizeFollowsItsCollectionRegisteredAgainAndAnotherCollection) {
    sprite->SetSprite("icoGold");
    EXPECT_EQ(sprite->Size(), Vector2(32, 32));
    // The sprites to register, then the id and size the widget should report for icoGold
    // afterwards.
    struct Case {
        const char* what;
        std::vector<SpriteDefinition> sprites;
        int id;
        Vector2 size;
    };
    // The widget follows icoGold by name, not by id: it goes from 1 to 2, then to -1 with a zero
    // size while the collection lacks it, then to 0. The cases run in order on one widget, and the
    // last shows that the name is kept while it cannot be found, since nothing sets the sprite
    // again.
    const Case cases[] = {
        {"moved and grown", {{"btnOk", {128, 64}}, {"bg", {8, 8}}, {"icoGold", {48, 40}}}, 2, {48, 40}},
        {"left out", {{"btnOk", {128, 64}}}, -1, {0, 0}},
        {"back first", {{"icoGold", {16, 16}}}, 0, {16, 16}},
    };
    for (const Case& c : cases) {
        SpriteCollections::Register(SpriteCollection("SpriteTest/Gui", c.sprites));
        EXPECT_EQ(sprite->spriteId(), c.id) << c.what;
        EXPECT_EQ(sprite->Size(), c.size) << c.what;
    }
    // Here icoGold lies at 1, while the last case left it at 0, so the id has to be looked up anew
    // when the collection changes; the chosen name carries over.
    SpriteCollections::Register(SpriteCollection("SpriteTest/Other", {{"bg", {1, 1}}, {"icoGold", {4, 2}}}));
    sprite->SetCollection("SpriteTest/Other");
    EXPECT_EQ(sprite->spriteId(), 1);
    EXPECT_EQ(sprite->Size(), Vector2(4, 2));
    EXPECT_TRUE(sprite->SetSprite("bg"));
    EXPECT_EQ(sprite->Size(), Vector2(1, 1));
}

TEST_F(SpriteTest, UnknownSpriteIsAnErrorAndChangesNothing) {
    sprite->SetSprite("btnOk");
    testing::LogCapture log;
    EXPECT_FALSE(sprite->SetSprite("btnNone"));
    // The collection has only ids 0 and 1. Each refused call logs one error, which makes the two
    // counted below.
    EXPECT_FALSE(sprite->SetSprite(7));
    EXPECT_EQ(sprite->spriteName(), "btnOk");
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "'btnNone' not found in collection 'SpriteTest/Gui'"));
}

TEST_F(SpriteTest, WorldBoundsFollowPivotAndTransform) {
    struct Case {
        AnchorPoint pivot;
        Vector3 min, max;
    };
    // The pivot is the point of the sprite that sits at the object's origin, with y growing
    // upwards. For btnOk, 128 by 64, UpperLeft puts the box to the right and below: x from 0 to
    // 128, y from -64 to 0.
    const Case cases[] = {
        {AnchorPoint::MiddleCenter, {-64, -32, 0}, {64, 32, 0}},
        {AnchorPoint::UpperLeft, {0, -64, 0}, {128, 0, 0}},
        {AnchorPoint::LowerRight, {-128, 0, 0}, {0, 64, 0}},
        {AnchorPoint::MiddleLeft, {0, -32, 0}, {128, 32, 0}},
    };
    sprite->SetSprite("btnOk");
    for (const Case& c : cases) {
        sprite->SetPivot(c.pivot);
        EXPECT_EQ(sprite->WorldBounds().min(), c.min) << EnumName(c.pivot);
        EXPECT_EQ(sprite->WorldBounds().max(), c.max) << EnumName(c.pivot);
    }
    sprite->SetPivot(AnchorPoint::LowerLeft);
    sprite->transform()->SetPosition(Vector3(10, 20, 5));
    sprite->transform()->SetLocalScale(Vector3(0.5F, 0.5F, 1));
    // With the lower-left pivot the box starts at the position itself; its far corner is 10 + 128
    // * 0.5 = 74 and 20 + 64 * 0.5 = 52, and z stays 5 as the sprite is flat.
    EXPECT_EQ(sprite->WorldBounds().min(), Vector3(10, 20, 5));
    EXPECT_EQ(sprite->WorldBounds().max(), Vector3(74, 52, 5));
}

TEST_F(SpriteTest, WorldBoundsUnderTurnedParentsAreTheBoxOfTheCornersCarriedUp) {
    struct Level {
        Vector3 position, euler, scale;
    };
    // Values on which a shortcut in the arithmetic would show: a negative zero, a mirroring scale,
    // large and tiny positions, turns about several axes, and a zero scale that flattens the box.
    const Level levels[] = {
        {{3.1F, -7.7F, 0.3F}, {0, 0, 33.3F}, {0.37F, 0.37F, 1}},
        {{-0.0F, 12.5F, -1}, {10, -20, 0}, {-1, 2.5F, 0.5F}},
        {{1e4F, 1e-3F, 7}, {0, 90, 0}, {1, 1, 1}},
        {{0.001F, 0, 0}, {-45, 0, 180}, {3, 0, 1}},
    };
    sprite->SetSprite("btnOk");
    sprite->SetPivot(AnchorPoint::UpperRight);
    Transform* below = sprite->transform();
    for (const Level& level : levels) {
        Transform* parent = GameObject::Create("parent")->transform();
        // Each pass puts one more parent on top of the chain, so the box is checked under one,
        // two, three and four levels.
        below->SetParent(parent, false);
        parent->SetLocalPosition(level.position);
        parent->SetLocalRotation(Quaternion::Euler(level.euler));
        parent->SetLocalScale(level.scale);
        below = parent;
        const Bounds box = sprite->WorldBounds();
        // The upper-right pivot puts the sprite at x from -128 to 0 and y from -64 to 0. The first
        // corner starts both low and high, so that a box which does not hold the origin is not
        // stretched to it.
        Vector3 low = sprite->transform()->TransformPoint({-128, -64, 0});
        Vector3 high = low;
        for (const Vector3& corner : {Vector3(0, -64, 0), Vector3(-128, 0, 0), Vector3(0, 0, 0)}) {
            low = Vector3::Min(low, sprite->transform()->TransformPoint(corner));
            high = Vector3::Max(high, sprite->transform()->TransformPoint(corner));
        }
        Bounds expected;
        expected.SetMinMax(low, high);
        for (int axis = 0; axis < 3; ++axis) {
            // Bits are compared because the result must be exactly the same; == would also take
            // 0.0 and -0.0 as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(box.center()[axis]),
                      std::bit_cast<std::uint32_t>(expected.center()[axis]));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(box.extents()[axis]),
                      std::bit_cast<std::uint32_t>(expected.extents()[axis]));
        }
    }
}

// A box asked again after any change up the widget's chain, of its size or of its pivot is the box made anew.
TEST_F(SpriteTest, WorldBoundsAskedAgainFollowEveryChangeOfTheWidgetAndItsChain) {
    Transform* grand = GameObject::Create("grand")->transform();
    Transform* parent = GameObject::Create("parent")->transform();
    // Outside the widget's chain until a late step puts the parent under it; its own position
    // makes that step move the box.
    Transform* other = GameObject::Create("other")->transform();
    other->SetLocalPosition({-40, 7, 2});
    parent->SetParent(grand, false);
    sprite->transform()->SetParent(parent, false);
    sprite->SetSprite("btnOk");
    // Works the box out from the current size, pivot and transforms without asking WorldBounds, so
    // it cannot repeat a box the widget has kept. For LowerRight and a 128 by 64 sprite, min is
    // (-128, 0) and max is (0, 64).
    const auto made = [this] {
        const Vector2 size = sprite->Size();
        const Vector2 fraction = AnchorFraction(sprite->pivot());
        const Vector2 min(-fraction.x * size.x, -fraction.y * size.y);
        const Vector2 max = min + size;
        Vector3 low = sprite->transform()->TransformPoint({min.x, min.y, 0});
        Vector3 high = low;
        for (const Vector3& corner :
             {Vector3(max.x, min.y, 0), Vector3(min.x, max.y, 0), Vector3(max.x, max.y, 0)}) {
            low = Vector3::Min(low, sprite->transform()->TransformPoint(corner));
            high = Vector3::Max(high, sprite->transform()->TransformPoint(corner));
        }
        Bounds box;
        box.SetMinMax(low, high);
        return box;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up from step to step, and their order matters: moving `other` changes the
    // box only after the parent has gone under it, and from then on `grand` is out of the chain.
    const std::vector<Step> steps{
        {"nothing", [] {}},
        {"the grandparent moves", [&] { grand->SetLocalPosition(Vector3(3.5F, -1.25F, 0)); }},
        {"the parent turns", [&] { parent->SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
        {"the grandparent scales", [&] { grand->SetLocalScale(Vector3(0.37F, 0.37F, 1)); }},
        {"the widget's node moves", [&] { sprite->transform()->SetLocalPosition(Vector3(11, 0, 0)); }},
        {"the pivot", [this] { sprite->SetPivot(AnchorPoint::LowerRight); }},
        {"the sprite and its size", [this] { sprite->SetSprite("icoGold"); }},
        {"the widget's own scale", [this] { sprite->SetScale(Vector3(2, 0.5F, 1)); }},
        {"the parent goes under another", [&] { parent->SetParent(other, false); }},
        {"the other moves", [&] { other->SetLocalPosition(Vector3(90, -3, 0)); }},
    };
    for (const Step& step : steps) {
        // The result is dropped on purpose: asking before the change gives the widget a box to
        // keep, which would be out of date in the next call if the change went unnoticed.
        sprite->WorldBounds();
        step.change();
        const Bounds box = sprite->WorldBounds();
        const Bounds expected = made();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(box.center()[axis]),
                      std::bit_cast<std::uint32_t>(expected.center()[axis]))
                << step.what;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(box.extents()[axis]),
                      std::bit_cast<std::uint32_t>(expected.extents()[axis]))
                << step.what;
        }
    }
}

TEST_F(SpriteTest, SlicedSpriteTakesItsDimensions) {
    auto* sliced = GameObject::Create("sliced")->AddComponent<SlicedSprite>();
    sliced->SetCollection("SpriteTest/Gui");
    sliced->SetSprite("icoGold");
    sliced->SetDimensions(Vector2(200, 100));
    // The order is left, bottom, right, top, as the four checks below show.
    sliced->SetBorder(1, 2, 3, 4);
    // The widget's size comes from the dimensions alone; icoGold's 32 by 32 plays no part in it.
    EXPECT_EQ(sliced->Size(), Vector2(200, 100));
    EXPECT_EQ(sliced->CurrentSprite()->size, Vector2(32, 32)) << "the texture's size stays readable";
    EXPECT_FLOAT_EQ(sliced->borderLeft(), 1);
    EXPECT_FLOAT_EQ(sliced->borderBottom(), 2);
    EXPECT_FLOAT_EQ(sliced->borderRight(), 3);
    EXPECT_FLOAT_EQ(sliced->borderTop(), 4);
}

TEST(SpriteResources, UnregisteredCollectionIsLoadedFromResources) {
    testing::TempContent content;
    testing::TestEngine t;
    // A resource is named by its path below resources and without the extension, which is the name
    // SetCollection gets below.
    content.Write("resources/SpriteResourcesTest/Hangar.json", kAtlas);
    auto* sprite = GameObject::Create("spr")->AddComponent<Sprite>();
    sprite->SetCollection("SpriteResourcesTest/Hangar");
    // Nothing has registered this name, so a collection here can only have come from the file.
    ASSERT_NE(sprite->Collection(), nullptr);
    EXPECT_TRUE(sprite->SetSprite("icoGold"));
}

// A parent's enable handling may set a child's sprite before the child has woken and loaded its collection.
TEST(SpriteResources, ASpriteNotYetAwakeLoadsItsCollectionWhenASpriteIsSet) {
    testing::TempContent content;
    testing::TestEngine t;
    content.Write("resources/SpriteResourcesTest/Late.json", kAtlas);
    // The arrow is inactive in the template, so instantiating the cell sets its collection field
    // without waking it.
    content.Write("resources/SpriteResourcesTest/Cell.json",
                  R"({"name": "cell", "children": [{"name": "arrow",
        "active": false, "components": [{"type": "Sprite", "fields": {"collection": "SpriteResourcesTest/Late"}}]}]})");
    GameObject* cell = Instantiate(Resources::LoadTemplate("SpriteResourcesTest/Cell"));
    ASSERT_NE(cell, nullptr);
    // The arrow is inactive, so the search has to take in inactive objects as well.
    auto* arrow = cell->GetComponentInChildren<Sprite>(true);
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->Collection(), nullptr) << "not awake yet";
    // Setting the sprite has to load the collection itself, since the check above found none and
    // nothing in between wakes the arrow.
    EXPECT_TRUE(arrow->SetSprite("icoGold"));
    EXPECT_EQ(arrow->spriteName(), "icoGold");
}

}  // namespace
}  // namespace engine::ui
