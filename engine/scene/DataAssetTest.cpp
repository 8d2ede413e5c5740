/*
 * Tests how data assets are loaded, shared and refused. Each test writes documents into the
 * fixture's content, loads them through DataAssets or through a scene whose components name them,
 * and checks the result together with the captured log. Tuning is the asset type under test, with
 * fields that point at its own type, at a template and at an object; TunedShip is a component that
 * holds one.
 */
#include "engine/scene/DataAsset.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// An entry of the `steps` list. A member that the document leaves out keeps the default given
// here.
struct Step {
    int32_t id = 0;
    Vector3 offset;
    void Fields(FieldVisitor& f) {
        f("id", id);
        f("offset", offset);
    }
};

class Tuning : public DataAsset {
public:
    using DataAsset::DataAsset;
    float speed = 1;
    std::vector<Step> steps;
    Ref<Tuning> fallback;
    Ref<Template> effect;
    // A data asset cannot be given an object, so this field stays empty and a document that sets
    // it gets an error.
    Ref<GameObject> owner;
    void Fields(FieldVisitor& f) override {
        f("speed", speed);
        f("steps", steps);
        f("fallback", fallback);
        f("effect", effect);
        f("owner", owner);
    }
};
// The name goes into a table for the whole process, where another type registered under it would
// replace this one.
ENGINE_REGISTER_DATA_ASSET(Tuning, "DataAssetTest.Tuning");

class TunedShip : public Script {
public:
    Ref<Tuning> tuning;
    void Fields(FieldVisitor& f) override { f("tuning", tuning); }
};
ENGINE_REGISTER_COMPONENT(TunedShip, "DataAssetTest.TunedShip");

class DataAssetTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it.
    testing::TempContent content;
    testing::TestEngine engine;
};

TEST_F(DataAssetTest, ADocumentFillsItsFieldsAndNamesOtherAssetsOnceLoaded) {
    // Frigate and Ship name each other. Reading Frigate's `fallback` loads Ship, whose own
    // `fallback` then finds Frigate in the cache while Frigate's fields are still being read.
    content.Write("resources/Tuning/Frigate.asset.json", R"({"type": "DataAssetTest.Tuning", "fields": {
        "speed": 12.5, "steps": [{"id": 3, "offset": [0, 1, 2]}, {"id": 4}],
        "fallback": "Tuning/Ship", "effect": "Effects/Splash"}})");
    content.Write(
        "resources/Tuning/Ship.asset.json",
        R"({"type": "DataAssetTest.Tuning", "fields": {"speed": 8, "fallback": "Tuning/Frigate"}})");
    content.Write("resources/Effects/Splash.json", R"({"name": "Splash"})");
    testing::LogCapture log;
    Tuning* frigate = DataAssets::Load<Tuning>("Tuning/Frigate");
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    // The name is the last part of the path, without its folder.
    EXPECT_EQ(frigate->name(), "Frigate");
    EXPECT_EQ(frigate->speed, 12.5f);
    ASSERT_EQ(frigate->steps.size(), 2U);
    EXPECT_EQ(frigate->steps[0].offset, Vector3(0, 1, 2));
    EXPECT_EQ(frigate->steps[1].id, 4);
    // The field holds the same template that a direct load gives, not a second one.
    EXPECT_EQ(frigate->effect.get(), Resources::LoadTemplate("Effects/Splash"));
    ASSERT_TRUE(frigate->fallback);
    EXPECT_EQ(frigate->fallback->speed, 8);
    EXPECT_EQ(frigate->fallback->fallback.get(), frigate) << "assets naming each other share one copy";
    // A later load returns the same pointer.
    EXPECT_EQ(DataAssets::Load("Tuning/Frigate"), frigate);
}

TEST_F(DataAssetTest, ComponentsOfADocumentShareTheLoadedAsset) {
    content.Write("resources/Tuning/Ship.asset.json",
                  R"({"type": "DataAssetTest.Tuning", "fields": {"speed": 8}})");
    content.Write("scenes/Harbour.json", R"({"objects": [
        {"name": "A", "components": [{"type": "DataAssetTest.TunedShip", "fields": {"tuning": "Tuning/Ship"}}]},
        {"name": "B", "components": [{"type": "DataAssetTest.TunedShip", "fields": {"tuning": "Tuning/Ship"}}]}]})");
    testing::LogCapture log;
    SceneManager::LoadScene("Harbour");
    engine.Tick();
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    auto* a = GameObject::Find("A")->GetComponent<TunedShip>();
    auto* b = GameObject::Find("B")->GetComponent<TunedShip>();
    ASSERT_TRUE(a->tuning);
    // Both components name one path, so they must point at one asset and not at two equal ones.
    EXPECT_EQ(a->tuning.get(), b->tuning.get());
    EXPECT_EQ(a->tuning->speed, 8);
}

// The three paths have a data asset, only a text, and nothing at all. The field accepts none but
// the first, yet the text in the second case is looked for and kept.
TEST_F(DataAssetTest, AFieldOfADataAssetTypeLooksForATextOnlyWhereNoDataAssetIs) {
    struct Case {
        const char* path;
        const char* file;
        bool filled;
        bool textKept;
    };
    // Numbers the documents, so that each round loads a new one and not the asset cached by the
    // round before.
    int n = 0;
    for (Case c : {Case{"Tuning/Ship", "resources/Tuning/Ship.asset.json", true, false},
                   Case{"Notes/Ship", "resources/Notes/Ship.txt", false, true},
                   Case{"Tuning/Nowhere", nullptr, false, false}}) {
        if (c.file)
            content.Write(c.file, R"({"type": "DataAssetTest.Tuning", "fields": {"speed": 8}})");
        const std::string frigate = "Tuning/Frigate" + std::to_string(n++);
        content.Write(
            "resources/" + frigate + ".asset.json",
            std::string(R"({"type": "DataAssetTest.Tuning", "fields": {"fallback": ")") + c.path + R"("}})");
        testing::LogCapture log;
        Tuning* loaded = DataAssets::Load<Tuning>(frigate);
        ASSERT_NE(loaded, nullptr) << c.path;
        // A text does not fit the field, so the second case logs one "not found" error just as the
        // third does.
        EXPECT_EQ(log.Errors(), c.filled ? 0 : 1) << c.path << "\n" << log.Text();
        EXPECT_EQ(static_cast<bool>(loaded->fallback), c.filled) << c.path;
        if (c.filled) {
            EXPECT_EQ(loaded->fallback->speed, 8) << c.path;
        }
        // The cache shows whether a text was found on the way. For the first path there must be
        // none, as the search ends at the data asset.
        EXPECT_EQ(Engine::Current().FindAsset(std::string("resources-text:") + c.path) != nullptr, c.textKept)
            << c.path;
    }
}

TEST_F(DataAssetTest, MissingMalformedAndForeignDocumentsGiveNoAsset) {
    testing::LogCapture log;
    EXPECT_EQ(DataAssets::Load("Tuning/Nowhere"), nullptr);
    // A missing file is a plain null without a message; reporting it is left to whoever needed the
    // asset.
    EXPECT_EQ(log.Errors(), 0);
    struct Case {
        const char* text;
        const char* error;
    };
    int n = 0;
    // In turn: an empty text, a document without a type, a type that is a number, and a type that
    // nobody registered. The first three share one message.
    for (Case c : {Case{"", "needs a \"type\""}, Case{R"({"fields": {}})", "needs a \"type\""},
                   Case{R"({"type": 3})", "needs a \"type\""},
                   Case{R"({"type": "Lava"})", "is of the unknown type 'Lava'"}}) {
        const std::string path = "Tuning/Bad" + std::to_string(n++);
        content.Write("resources/" + path + ".asset.json", c.text);
        // Otherwise an error from an earlier case could satisfy the check for this one.
        log.Clear();
        EXPECT_EQ(DataAssets::Load(path), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << c.text << "\n" << log.Text();
    }
}

TEST_F(DataAssetTest, FieldsOfTheWrongShapeAndObjectPathsAreReportedAndLeftAtTheirDefaults) {
    // Each of the three fields fails in its own way: wrong kind of value, an object path, and an
    // asset that does not exist.
    content.Write("resources/Tuning/Odd.asset.json", R"({"type": "DataAssetTest.Tuning", "fields": {
        "speed": "fast", "owner": "Harbour/Crane", "fallback": "Tuning/Nowhere"}})");
    content.Write("resources/Tuning/Flat.asset.json", R"({"type": "DataAssetTest.Tuning", "fields": [1]})");
    testing::LogCapture log;
    Tuning* odd = DataAssets::Load<Tuning>("Tuning/Odd");
    ASSERT_NE(odd, nullptr);
    // The default from the class, as the text "fast" was reported and not converted.
    EXPECT_EQ(odd->speed, 1);
    EXPECT_FALSE(odd->owner);
    EXPECT_FALSE(odd->fallback);
    EXPECT_TRUE(log.Contains(LogType::Error, "Data asset 'Tuning/Odd': field 'speed' expects"));
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "Data asset 'Tuning/Odd': field 'owner': a data asset names no objects ('Harbour/Crane')."));
    EXPECT_TRUE(log.Contains(LogType::Error, "asset 'Tuning/Nowhere' not found"));
    log.Clear();
    // Fields that are no record cost the asset its values, not its existence.
    ASSERT_NE(DataAssets::Load<Tuning>("Tuning/Flat"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Data asset 'Tuning/Flat': \"fields\" expects a record."));
}

}  // namespace
}  // namespace engine
