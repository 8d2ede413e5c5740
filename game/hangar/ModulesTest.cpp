/*
 * Checks the visibility, outline and pulse of module parts against a small catalogue and profile
 * kept in static state, which the fixture resets on both sides of a test. Models are built from
 * part names or instantiated from a template, then driven through bus events and page changes as
 * in the game. The length of an upgrade list sets a type's maximum, so the cannon steps fall at
 * levels 3, 6, 9, 12 and 15. Time moves only by explicit ticks, which makes exact pulse values
 * predictable.
 */
#include "game/hangar/Modules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rooms/Value.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/ui/GUIPager.h"

namespace {

using engine::LogType;
using Levels = VehicleUpgrades::ModuleLevelMap;

// Builds a JSON array of equal upgrades, where only the count matters: it becomes the maximum
// level of the type. Gains(2) gives two objects with one comma between them.
std::string Gains(int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + R"({"primaryGain": 1})";
    return list + "]";
}

// Vehicle 4, installed, with module maxima Cannon 15, Armor 10, Reloader 3, Tracks 12; vehicle 5 is in the
// catalogue but not owned.
class ModulesTest : public ::testing::Test {
protected:
    // A tick of 0.25 is half the way to the pulse's peak at 0.5, so one tick after the start gives
    // an alpha of 0.5.
    engine::testing::TestEngine frames{0.25};
    engine::testing::LogCapture log;
    std::unique_ptr<engine::Texture2D> texture = engine::Texture2D::Create(2, 2);
    std::unique_ptr<engine::Material> paint = std::make_unique<engine::Material>("Mobile/Diffuse");
    engine::GameObject* model = nullptr;
    Modules* parts = nullptr;
    engine::Animation* pulse = nullptr;

    // The resets come first so that nothing from an earlier test remains, and the log is cleared
    // last so that tests count only their own messages.
    ModulesTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        GameData::vehicleInfos->emplace(
            4, VehicleInfo(JsonPrefs(R"({"id": 4, "cannonUpgrades": )" + Gains(15) +
                                     R"(, "armorUpgrades": )" + Gains(10) + R"(, "reloaderUpgrades": )" +
                                     Gains(3) + R"(, "tracksUpgrades": )" + Gains(12) + "}")));
        GameData::vehicleInfos->emplace(
            5, VehicleInfo(JsonPrefs(R"({"id": 5, "cannonUpgrades": )" + Gains(15) + "}")));
        // Level 6 is exactly the threshold of cannon step 2, so by default a B gun part is both
        // owned and a match for an arrival.
        Own(Levels{{ModuleType::Cannon, 6}});
        ProfileInfo::SetInstalledVehicle(4);
        paint->SetTexture("_MainTex", texture.get());
        log.Clear();
    }
    ~ModulesTest() override {
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Replaces the vehicle's whole upgrade record, so levels given by an earlier call do not carry
    // over.
    static void Own(Levels levels) {
        ProfileInfo::vehicleUpgrades[4] =
            std::make_shared<VehicleUpgrades>(4, 0, levels, ModuleType::None, 0, 0, 0);
    }
    // A model whose parts are named as given, each drawn with the test's material.
    void MakeModel(const std::vector<std::string>& names) {
        model = engine::GameObject::Create("04_DR_hangar");
        pulse = model->AddComponent<engine::Animation>();
        // The curve rises from 0 to 1 at 0.5 and falls back to 0 at 1, looping. It drives the
        // component's outlineAlpha field by name.
        pulse->clip = {"outline", 1, true, {{"outlineAlpha", {{0, 0}, {0.5F, 1}, {1, 0}}}}};
        parts = model->AddComponent<Modules>();
        parts->animation = pulse;
        for (const std::string& name : names) {
            engine::GameObject* part = engine::GameObject::Create(name, model->transform());
            // The material is set before any outline is made, so it is the one recorded as the
            // part's own and expected back later.
            part->AddComponent<engine::MeshRenderer>()->SetMaterial(paint.get());
            std::optional<Module> module = Module::Parse(part);
            ASSERT_TRUE(module) << name;
            // A module owns its outline material through a unique_ptr, so it can only be moved
            // into the list.
            parts->modules.push_back(std::move(*module));
        }
    }
    // The flags follow the order of the parts list, which for MakeModel is the order of the names.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const Module& module : parts->modules)
            shown.push_back(module.partObject->activeSelf());
        return shown;
    }
    static engine::Material* MaterialOf(const Module& module) {
        return module.partObject->GetComponent<engine::MeshRenderer>()->material();
    }
    // Packs the values in the order the handler reads them: vehicle id, then type.
    static void Arrive(int32_t vehicleId, ModuleType type) {
        EventInfo_U info({engine::rooms::Value(vehicleId), engine::rooms::Value(static_cast<int32_t>(type))});
        Dispatcher::Send<EventId::ModuleReceived>(info);
    }
    static void Select(int32_t vehicleId) {
        EventInfo_I info(vehicleId);
        Dispatcher::Send<EventId::VehicleSelected>(info);
    }
};

// A hangar model as its template brings it: the pulse clip and the parts' records with references to them.
const char* kModel = R"({"name": "04_DR_hangar", "components": [
  {"type": "Animation", "fields": {"clip": {"name": "outline", "length": 1, "loop": true, "curves": [
     {"property": "outlineAlpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}]}}},
  {"type": "Modules", "fields": {"animation": "04_DR_hangar", "modules": [
     {"type": 1, "id": 1, "partObject": "04_DR_hangar/p_gun_a_A"},
     {"type": 1, "id": 3, "partObject": "04_DR_hangar/p_gun_a_C"}]}}],
  "children": [{"name": "p_gun_a_A", "components": [{"type": "MeshRenderer"}]},
               {"name": "p_gun_a_C", "components": [{"type": "MeshRenderer"}]}]})";

// The template's two cannon parts are steps 1 and 3, with thresholds 3 and 9. At level 6 only the
// first shows and neither matches an arrival; lowering the owned level to 3 makes the first one
// match.
TEST_F(ModulesTest, AModelTemplateBringsItsPartsAndItsPulse) {
    std::unique_ptr<engine::Template> prefab = engine::Template::Parse("04_DR_hangar", kModel);
    ASSERT_TRUE(prefab);
    engine::GameObject* copy = engine::Instantiate(prefab.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Errors(), 0);
    parts = copy->GetComponent<Modules>();
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->modules.size(), 2u);
    EXPECT_EQ(parts->modules[1].partObject->name(), "p_gun_a_C");
    EXPECT_EQ(parts->animation.get(), copy->GetComponent<engine::Animation>());
    Select(4);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));

    Arrive(4, ModuleType::Cannon);
    ASSERT_EQ(parts->ActiveModule(), nullptr) << "no part comes with level 6";
    Own(Levels{{ModuleType::Cannon, 3}});
    Arrive(4, ModuleType::Cannon);
    ASSERT_EQ(parts->ActiveModule(), &parts->modules[0]);
    GUIPager::OnPageChange().Invoke("MainMenu", Modules::ModuleShopPage);
    frames.Tick();
    // One tick reaches 0.25, halfway between the keys 0 and 0.5, hence an alpha of 0.5. This shows
    // that the template's animation reference and the component's field are really connected.
    EXPECT_FLOAT_EQ(MaterialOf(parts->modules[0])->GetColor("_OutlineColor").a, 0.5F);
}

// Only the second word and the first letter of the fourth matter: "C2" is step 3, further words
// are ignored, and an unknown type still parses, as None.
TEST_F(ModulesTest, APartsNameGivesItsTypeAndStep) {
    struct Case {
        const char* name;
        ModuleType type;
        int32_t step;
    };
    for (Case c :
         {Case{"part_gun_left_B", ModuleType::Cannon, 2}, Case{"x_shield_y_E", ModuleType::Tracks, 5},
          Case{"m_armour_a_a", ModuleType::Armor, 1}, Case{"m_armor_a_C2", ModuleType::Armor, 3},
          Case{"m_engine_a_D_extra", ModuleType::Engine, 4}, Case{"m_recharge_a_A", ModuleType::Reloader, 1},
          Case{"m_laser_a_C", ModuleType::None, 3}}) {
        engine::GameObject* part = engine::GameObject::Create(c.name);
        std::optional<Module> module = Module::Parse(part);
        ASSERT_TRUE(module) << c.name;
        EXPECT_EQ(module->type, c.type) << c.name;
        EXPECT_EQ(module->id, c.step) << c.name;
        EXPECT_EQ(module->partObject.get(), part);
    }
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    // The first three names have fewer than four words; the last has four, but the fourth is
    // empty. Clearing the log in each round ties the single warning to one name.
    for (const char* name : {"part_gun_B", "part", "", "part_gun_left_"}) {
        log.Clear();
        EXPECT_FALSE(Module::Parse(engine::GameObject::Create(name))) << name;
        EXPECT_EQ(log.Count(LogType::Warning), 1) << name;
    }
    EXPECT_FALSE(Module::Parse(nullptr));
}

// For tracks, 12 / 5 gives 2.4, 4.8, 7.2, 9.6 and 12, rounded down to the expected row. The
// reloader maximum of 3 starts at 0.6, so its first step is 0, and the engine has no upgrades
// here, so all its steps are 0.
TEST_F(ModulesTest, FiveStepsDivideTheInstalledVehiclesMaximumRoundingDown) {
    struct Case {
        ModuleType type;
        std::vector<int32_t> thresholds;
    };
    for (const Case& c :
         {Case{ModuleType::Cannon, {3, 6, 9, 12, 15}}, Case{ModuleType::Armor, {2, 4, 6, 8, 10}},
          Case{ModuleType::Reloader, {0, 1, 1, 2, 3}}, Case{ModuleType::Tracks, {2, 4, 7, 9, 12}},
          Case{ModuleType::Engine, {0, 0, 0, 0, 0}}}) {
        std::vector<int32_t> thresholds;
        for (int32_t step = 1; step <= Module::VISUAL_MODULES_AMOUNT; ++step) {
            Module module;
            module.type = c.type;
            module.id = step;
            thresholds.push_back(module.Level());
        }
        EXPECT_EQ(thresholds, c.thresholds) << engine::EnumName(c.type);
    }
}

// With cannon level 6, the gun thresholds 3 and 6 are met but 9 is not. The recharge part needs 0
// and shows without an upgrade, while the armour part needs 2 and stays hidden.
TEST_F(ModulesTest, PartsShowByTheOwnedLevelAndNoneOnAVehicleNotOwned) {
    MakeModel({"p_gun_a_A", "p_gun_a_B", "p_gun_a_C", "p_recharge_a_A", "p_armor_a_A"});
    Select(4);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, true, false}))
        << "a threshold of 0 shows without any upgrade";
    // Vehicle 5 has no upgrade record, and that hides even the part with threshold 0.
    Select(5);
    EXPECT_EQ(Shown(), (std::vector<bool>(5, false)));
    EventInfo_I loaded(4);
    Dispatcher::Send<EventId::HangarVehicleGeometryLoaded>(loaded);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, true, false}));
}

// The three B parts have the threshold that arrives. Index 1 matches, index 2 is passed over
// because it follows a match, and index 4 matches again after the C part, so it ends up active.
// Index 2 is still shown, since its level is owned.
TEST_F(ModulesTest, TheArrivedPartIsOutlinedAndPulsesOnlyOnTheModuleShopPage) {
    MakeModel({"p_gun_a_A", "p_gun_a_B", "p_gun_b_B", "p_gun_a_C", "p_gun_c_B"});
    Own(Levels{{ModuleType::Cannon, 6}});
    Arrive(4, ModuleType::Cannon);

    ASSERT_EQ(parts->ActiveModule(), &parts->modules[4]) << "the last arrival part";
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, true}));
    engine::Material* outline = MaterialOf(parts->modules[4]);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->shaderName(), Module::OUTLINE_SHADER);
    EXPECT_EQ(outline->GetTexture("_MainTex"), texture.get());
    EXPECT_FLOAT_EQ(outline->GetFloat("_Outline"), 0.025F);
    EXPECT_EQ(outline->GetColor("_OutlineColor"), Module::OUTLINE_COLOR);
    EXPECT_EQ(MaterialOf(parts->modules[0]), paint.get());
    EXPECT_NE(MaterialOf(parts->modules[1]), paint.get());
    EXPECT_EQ(MaterialOf(parts->modules[2]), paint.get()) << "the part right after an arrival is not one";

    // The animation has not been started yet, so Update leaves the outline at the constant's full
    // alpha.
    frames.Tick(2);
    EXPECT_EQ(outline->GetColor("_OutlineColor").a, 1) << "no pulse off the module shop";
    GUIPager::OnPageChange().Invoke("MainMenu", Modules::ModuleShopPage);
    EXPECT_TRUE(pulse->isPlaying());
    frames.Tick();
    EXPECT_FLOAT_EQ(parts->outlineAlpha, 0.5F);
    EXPECT_FLOAT_EQ(outline->GetColor("_OutlineColor").a, 0.5F);

    GUIPager::OnPageChange().Invoke(Modules::ModuleShopPage, "MainMenu");
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_EQ(parts->ActiveModule(), nullptr);
    EXPECT_EQ(MaterialOf(parts->modules[4]), outline) << "leaving the page leaves the outline on";

    // Level 9 matches only the C part at index 3, so the parts at 1 and 4 must get their own
    // material back.
    Own(Levels{{ModuleType::Cannon, 9}});
    Arrive(4, ModuleType::Cannon);
    EXPECT_EQ(parts->ActiveModule(), &parts->modules[3]);
    EXPECT_EQ(MaterialOf(parts->modules[1]), paint.get()) << "the earlier outlines are taken off";
    EXPECT_EQ(MaterialOf(parts->modules[4]), paint.get());
}

// Each event stops at a different check: vehicle 5 is owned but not installed, vehicle 7 has no
// record, one payload is too short and one has text for its type.
TEST_F(ModulesTest, ArrivalsOnAnotherVehicleOrUnreadableOnesChangeNothing) {
    MakeModel({"p_gun_a_B"});
    // Level 6 would match the B part, so only the comparison with the installed vehicle keeps this
    // arrival from outlining it.
    ProfileInfo::vehicleUpgrades[5] =
        std::make_shared<VehicleUpgrades>(5, 0, Levels{{ModuleType::Cannon, 6}}, ModuleType::None, 0, 0, 0);
    Arrive(5, ModuleType::Cannon);
    Arrive(7, ModuleType::Cannon);
    EventInfo_U shortInfo({engine::rooms::Value(4)});
    Dispatcher::Send<EventId::ModuleReceived>(shortInfo);
    EventInfo_U textInfo({engine::rooms::Value(4), engine::rooms::Value(std::string("Cannon"))});
    Dispatcher::Send<EventId::ModuleReceived>(textInfo);
    EXPECT_EQ(parts->ActiveModule(), nullptr);
    EXPECT_EQ(MaterialOf(parts->modules[0]), paint.get());
}

TEST_F(ModulesTest, PageChangesWaitForTheInstalledVehiclesCatalogueEntry) {
    MakeModel({"p_gun_a_B"});
    // The arrival must come before the catalogue is cleared, because the threshold is worked out
    // from it. The test then has an active part that the ignored page changes must leave alone.
    Arrive(4, ModuleType::Cannon);
    GameData::vehicleInfos->clear();
    GUIPager::OnPageChange().Invoke("MainMenu", Modules::ModuleShopPage);
    EXPECT_FALSE(pulse->isPlaying());
    GUIPager::OnPageChange().Invoke(Modules::ModuleShopPage, "MainMenu");
    EXPECT_NE(parts->ActiveModule(), nullptr);
}

}  // namespace
