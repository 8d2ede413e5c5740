/*
 * Runs the panel against a test engine, with its input mapping and a preferences file in a
 * temporary folder. A ClientRun stands for one start of the game, and two runs over the same
 * folder show what survives a restart. The tests cover loading, remapping, migration and the row
 * list, reading the live map, the stored text and the log to see which path was taken.
 */
#include "game/controls/settings/UserRemapKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/Input.h"

namespace {

using engine::ActionElementMap;
using engine::AxisContribution;
using engine::ControllerMap;
using engine::ControllerType;
using engine::InputMapping;
using engine::KeyCode;
using engine::LogType;
using engine::PlayerPrefs;

// Spelled out instead of built with ControllerMapKey, so a change to the key format, which would
// cut players off from their stored keys, fails here.
constexpr const char* shipMapKey =
    "DeepReign|playerName=Player0|dataType=ControllerMap|controllerMapType=KeyboardMap|categoryId=6|layoutId="
    "0|"
    "hardwareIdentifier=Keyboard";

// Takes the action's name with its spaces, as in "Steering Left", while row names have none. The
// action must exist, as the result is used unchecked.
int ActionId(std::string_view name) {
    return InputMapping::GetAction(name)->id;
}

// Keeps the map's order and includes emptied elements as None, so comparisons check first and
// second key as well as presence.
std::vector<KeyCode> Keys(const ControllerMap& map, std::string_view action,
                          AxisContribution pole = AxisContribution::Positive) {
    std::vector<KeyCode> keys;
    for (const ActionElementMap& elementMap : map.ElementMapsWithAction(ActionId(action), pole))
        keys.push_back(elementMap.keyCode);
    return keys;
}

// One run of the client: an engine, its input mapping and the panel, over the stored settings of a folder
// that outlives it.
class ClientRun {
public:
    explicit ClientRun(const engine::testing::TempFolder& folder) {
        // The preferences are shared by the whole process, so each run resets them and points them
        // at the folder's file before the panel exists.
        PlayerPrefs::ResetForTests();
        PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
        panel = engine::GameObject::Create("KeyRemap")->AddComponent<UserRemapKeyboard>();
        // Ship is the category with id 6 in the stored key above; it must be set before loading,
        // as the panel otherwise edits Tank.
        panel->category = UserRemapKeyboard::Category::Ship;
    }
    // Builds the rows afresh and returns a copy, so a row should be fetched again after each
    // remap. A missing name fails the test but does not stop it.
    KeyRemapItem::Data RowNamed(std::string_view name) const {
        for (const KeyRemapItem::Data& row : panel->Rows()) {
            if (row.Name == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name;
        return {};
    }
    // The initialiser runs before the constructor body, so the engine is up when the panel's
    // object is created there.
    std::unique_ptr<engine::testing::TestEngine> engine = std::make_unique<engine::testing::TestEngine>();
    UserRemapKeyboard* panel = nullptr;
};

// The test framework makes a new fixture for each test, so stored settings pass between the runs
// of one test but not between tests.
class UserRemapKeyboardTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
};

TEST_F(UserRemapKeyboardTest, WithNothingStoredTheDefaultsAreLoadedAndStoredAtOnce) {
    ClientRun run(folder);
    run.panel->LoadAllMaps();
    ASSERT_NE(run.panel->controllerMap(), nullptr);
    EXPECT_TRUE(run.panel->controllerMap()->enabled) << "the title's category stays on after a reset";
    EXPECT_EQ(Keys(*run.panel->controllerMap(), "Upshift"), std::vector<KeyCode>{KeyCode::W});
    // Reloading makes the checks below see what reached the file and not just what is held in
    // memory.
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey(shipMapKey)) << "written to disk";
    EXPECT_TRUE(PlayerPrefs::HasKey("DeepReign|playerName=Player0|dataType=InputBehavior|id=0"));
    EXPECT_TRUE(
        UserRemapKeyboard::KeyboardMapCategoryDataContainsInRegistry(*UserRemapKeyboard::Player(), 6, 0));
    EXPECT_FALSE(InputMapping::GetPlayer(0)->GetFirstMapInCategory(ControllerType::Joystick, 0, 0)->enabled);
}

TEST_F(UserRemapKeyboardTest, ARemappedKeyMovesFromItsOldActionAndSurvivesARestartWithTheSameData) {
    {
        ClientRun first(folder);
        first.panel->LoadAllMaps();
        // W is Upshift's default key, so this remap has to take it away from there.
        first.panel->Remap(first.RowNamed("SteeringLeft"), UserRemapKeyboard::ButtonType::General,
                           KeyCode::W);
        // The row is fetched anew because the first remap changed the map behind the earlier copy.
        first.panel->Remap(first.RowNamed("SteeringLeft"), UserRemapKeyboard::ButtonType::Alternative,
                           KeyCode::J);
        const ControllerMap& map = *first.panel->controllerMap();
        EXPECT_EQ(Keys(map, "Steering Left"), (std::vector<KeyCode>{KeyCode::W, KeyCode::J}));
        EXPECT_EQ(Keys(map, "Upshift"), std::vector<KeyCode>{KeyCode::None}) << "a key belongs to one action";
        first.panel->SaveAllMaps();
    }
    ClientRun second(folder);
    engine::testing::LogCapture log;
    second.panel->LoadAllMaps();
    // Upshift lost its key but kept its element, so its id still counts and the action sets
    // compare as equal.
    EXPECT_FALSE(log.Contains(LogType::Warning, "differ")) << "the same actions need no migration";
    const ControllerMap& map = *second.panel->controllerMap();
    EXPECT_EQ(Keys(map, "Steering Left"), (std::vector<KeyCode>{KeyCode::W, KeyCode::J}));
    EXPECT_EQ(Keys(map, "Upshift"), std::vector<KeyCode>{KeyCode::None});

    // Goes through real key input to show that the restored map is enabled and in use, not merely
    // loaded.
    engine::Keyboard::Press(KeyCode::W);
    second.engine->Tick();
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Steering Left"));
    EXPECT_FALSE(Halvo::Input::GetButton("Upshift"));
}

TEST_F(UserRemapKeyboardTest, AChangedActionSetKeepsThePlayersKeysGivesNewActionsTheirDefaultsAndIsStored) {
    {
        ClientRun first(folder);
        first.panel->LoadAllMaps();
        // A copy is edited and only its text is stored, which leaves the first run's live map
        // alone. Without Zoom and with the unknown action 99, the text looks like one saved under
        // a different action set.
        ControllerMap stored = *first.panel->controllerMap();
        std::erase_if(stored.elementMaps,
                      [](const ActionElementMap& m) { return m.actionId == ActionId("Zoom"); });
        for (ActionElementMap& elementMap : stored.elementMaps) {
            if (elementMap.actionId == ActionId("Upshift"))
                elementMap.keyCode = KeyCode::U;
        }
        // Adds a second key behind the default Space, which Migrate meets at position 1 and has to
        // create.
        stored.CreateElementMap(ActionId("Fire Primary"), AxisContribution::Positive, KeyCode::Return);
        stored.CreateElementMap(99, AxisContribution::Positive, KeyCode::K);
        PlayerPrefs::SetString(shipMapKey, stored.ToXmlString());
        PlayerPrefs::Save();
    }
    ClientRun second(folder);
    engine::testing::LogCapture log;
    second.panel->LoadAllMaps();
    EXPECT_TRUE(log.Contains(LogType::Warning, "the stored actions differ"));
    // The id in the message is that of the default element being given the stored key, and
    // position 0 is Upshift's only key.
    EXPECT_TRUE(log.Contains(
        LogType::Warning,
        "ReplaceElementMap actionId 12, id = 6, pole = Positive, btnIndex = 0, new keyCode = U"));
    EXPECT_TRUE(
        log.Contains(LogType::Warning,
                     "CreateElementMap actionId 1, pole = Positive, btnIndex = 1, new keyCode = Return"));
    const ControllerMap& map = *second.panel->controllerMap();
    EXPECT_EQ(Keys(map, "Zoom"), std::vector<KeyCode>{KeyCode::Z}) << "a new action gets its default key";
    EXPECT_EQ(Keys(map, "Upshift"), std::vector<KeyCode>{KeyCode::U});
    EXPECT_EQ(Keys(map, "Fire Primary"), (std::vector<KeyCode>{KeyCode::Space, KeyCode::Return}));
    EXPECT_TRUE(map.ElementMapsWithAction(99).empty()) << "an action gone from the game goes";

    // The reset inside the migration stores plain defaults first, so this shows that the merged
    // keys were saved over them.
    PlayerPrefs::Reload();
    const std::optional<ControllerMap> saved =
        ControllerMap::FromXmlString(PlayerPrefs::GetString(shipMapKey));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->elementMaps, map.elementMaps);
}

TEST_F(UserRemapKeyboardTest, AnUnreadableStoredMapIsSkippedAndTheDefaultsTakeItsPlace) {
    {
        ClientRun first(folder);
        // The cut-off text is not empty, so loading does not take the nothing-stored path: it
        // fails to parse the map, finds the category absent and then resets.
        PlayerPrefs::SetString(shipMapKey, "<ControllerMap categoryId=\"6\"");
        PlayerPrefs::Save();
    }
    ClientRun second(folder);
    engine::testing::LogCapture log;
    second.panel->LoadAllMaps();
    EXPECT_TRUE(log.Contains(LogType::Warning, "unreadable"));
    ASSERT_NE(second.panel->controllerMap(), nullptr);
    EXPECT_EQ(Keys(*second.panel->controllerMap(), "Upshift"), std::vector<KeyCode>{KeyCode::W});
    // The reset has overwritten the broken entry, so the next start can read it.
    EXPECT_TRUE(ControllerMap::FromXmlString(PlayerPrefs::GetString(shipMapKey)).has_value());
}

TEST_F(UserRemapKeyboardTest, TheNavalListLeavesOutTheTurretTurnRowsAndNamesRowsForTheirLocalisation) {
    ClientRun run(folder);
    run.panel->LoadAllMaps();
    const std::vector<KeyRemapItem::Data> rows = run.panel->Rows();
    ASSERT_FALSE(rows.empty());
    for (const KeyRemapItem::Data& row : rows)
        EXPECT_EQ(row.Name.find("TurnTurret"), std::string::npos) << row.Name;
    const KeyRemapItem::Data fire = run.RowNamed("FirePrimary");
    EXPECT_EQ(fire.LocKey, "InputAction_FirePrimary");
    // Fire Primary is the first action in the default map, hence Index 0.
    EXPECT_EQ(fire.Index, 0);
    EXPECT_EQ(fire.GetButtonActionElementMap(UserRemapKeyboard::ButtonType::General)->keyCode,
              KeyCode::Space);
    EXPECT_FALSE(fire.GetButtonActionElementMap(UserRemapKeyboard::ButtonType::Alternative).has_value());

    // The row has no alternative key, so Remap creates a second element and leaves Space in first
    // place.
    run.panel->Remap(fire, UserRemapKeyboard::ButtonType::Alternative, KeyCode::Return);
    EXPECT_EQ(Keys(*run.panel->controllerMap(), "Fire Primary"),
              (std::vector<KeyCode>{KeyCode::Space, KeyCode::Return}));
}

// What a command line may name is known before any engine runs: the rows the fresh list shows.
TEST_F(UserRemapKeyboardTest, TheDefaultRowNamesAreTheRowsOfAFreshList) {
    ClientRun run(folder);
    run.panel->LoadAllMaps();
    std::vector<std::string> shown;
    for (const KeyRemapItem::Data& row : run.panel->Rows())
        shown.push_back(row.Name);
    // Compared as whole lists, so order counts as well as names.
    EXPECT_EQ(UserRemapKeyboard::DefaultRowNames(UserRemapKeyboard::Category::Ship), shown);
    // Two empty lists would also be equal, so one known row is looked for.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Upshift"), shown.end());
}

}  // namespace
