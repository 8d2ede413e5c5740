/*
 * Taps rows of the key list, presses keys on the test keyboard and compares what the rows show
 * with what the panel's map and the store hold. A Factory makes the rows from the title's own
 * template, so the tests depend on that template's object names, size and activators. A row reads
 * the keyboard only when the loop ticks, so a remap is a Tap followed by a Press, which does the
 * ticking. Remapping changes the map in memory only; here it reaches the store through the panel's
 * SaveAllMaps.
 */
#include "game/controls/settings/KeyRemapItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/ui/Factory.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::ActionElementMap;
using engine::ControllerMap;
using engine::KeyCode;
using engine::PlayerPrefs;
using ButtonType = KeyRemapItem::ButtonType;

// The store key of the ship's keyboard map; the literals join into one string with nothing between
// them. With a wrong key the check that nothing is stored early would compare two missing values
// and prove nothing.
constexpr const char* shipMapKey =
    "DeepReign|playerName=Player0|dataType=ControllerMap|controllerMapType=KeyboardMap|categoryId=6|layoutId="
    "0|hardwareIdentifier=Keyboard";

// An action that has lost its key still has its entry, so it gives {None} and not an empty list.
// The name is the action's own, "Steering Left", where Row takes the object's, "SteeringLeft".
std::vector<KeyCode> Keys(const ControllerMap& map, std::string_view action) {
    std::vector<KeyCode> keys;
    for (const ActionElementMap& elementMap :
         map.ElementMapsWithAction(engine::InputMapping::GetAction(action)->id))
        keys.push_back(elementMap.keyCode);
    return keys;
}

// The Keyboard tab's panel over its list, built from the title's row template, with the stored maps loaded.
class KeyRemapItemTest : public ::testing::Test {
protected:
    // The Localizer exists before the rows, which ask it for their texts when they are drawn. The
    // root stays inactive until the factory is set up, the buttons exist and the maps are loaded,
    // so the list is first built from a filled map.
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
        Localizer::ResetForTests();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        engine::GameObject* root = engine::GameObject::Create("pageKeyRemap");
        root->SetActive(false);
        panel = root->AddComponent<UserRemapKeyboard>();
        panel->category = UserRemapKeyboard::Category::Ship;
        engine::GameObject* list = engine::GameObject::Create("List", root->transform());
        factory = list->AddComponent<Factory>();
        panel->factory = factory;
        factory->prefab =
            engine::Resources::Load<engine::Template>("DeepReign/GUIPrefabs/Hangar/KeyRemapItem");
        factory->itemsParent = list->transform();
        // Six rows to a column: the eleven rows of the ship's map make columns of six and five.
        factory->rows = 6;
        factory->addItemHalfSizeXOffset = true;
        factory->addItemHalfSizeYOffset = true;
        for (const char* name : {"btnCancel", "btnReset"})
            engine::GameObject::Create(name, root->transform())->AddComponent<engine::ui::Button>();
        panel->LoadAllMaps();
        root->SetActive(true);
    }
    void TearDown() override {
        Localizer::ResetForTests();
        PlayerPrefs::ResetForTests();
    }

    std::vector<KeyRemapItem*> Rows() const {
        std::vector<KeyRemapItem*> rows;
        for (IItem* item : factory->Items())
            rows.push_back(dynamic_cast<KeyRemapItem*>(item));
        return rows;
    }
    // Looks the row up by its object's name, which Initialize sets from the data; null when there
    // is none.
    KeyRemapItem* Row(const std::string& name) const {
        engine::Transform* found = TransformExtensions::FindInHierarchy(*panel->transform(), name);
        return found ? found->gameObject()->GetComponent<KeyRemapItem>() : nullptr;
    }
    static bool Tap(KeyRemapItem* row, ButtonType type) {
        const char* name = type == ButtonType::General ? "btnGeneral" : "btnAlternative";
        engine::Transform* button = TransformExtensions::FindInHierarchy(*row->transform(), name);
        return button->gameObject()->GetComponent<engine::ui::Button>()->Click();
    }
    // The first tick lets a waiting row see the held key. The release and the second tick matter
    // as much: a key still down would be taken by the next row that is tapped.
    void Press(KeyCode key) {
        engine::Keyboard::Press(key);
        loop.Tick();
        engine::Keyboard::Release(key);
        loop.Tick();
    }
    static std::string Shown(const KeyRemapItem* row, ButtonType type) {
        const auto& label = type == ButtonType::General ? row->lblGeneralText : row->lblAlternativeText;
        return label->text();
    }
    static bool Activated(const engine::Ref<ActivatedUpDownButton>& activator) {
        return activator->Activated();
    }

    engine::testing::TempFolder folder;
    engine::testing::TestEngine loop;
    UserRemapKeyboard* panel = nullptr;
    Factory* factory = nullptr;
};

// Row i is compared with row i % 6 for its height and with row i - 1 for the step down: row 7 is
// level with row 1 and below row 6. Row 6 has remainder 0 and has to stand to the right of row 0
// instead.
TEST_F(KeyRemapItemTest, TheListShowsEachActionInTheMapsOrderWithItsNameAndKeysInColumnsOfSix) {
    struct Expected {
        const char* object;
        const char* text;
        const char* general;
    };
    const Expected expected[] = {
        {"FirePrimary", "Fire", "Space"},
        {"Upshift", "Speed up", "W"},
        {"Downshift", "Slow down", "S"},
        {"SteeringLeft", "Turn left", "A"},
        {"SteeringRight", "Turn right", "D"},
        {"UseConsumable1", "Consumable 1", "Alpha1"},
        {"UseConsumable2", "Consumable 2", "Alpha2"},
        {"UseConsumable3", "Consumable 3", "Alpha3"},
        {"UseSuperWeapon", "Super weapon", "Alpha4"},
        {"CenterTurret", "Centre turret", "C"},
        {"Zoom", "Zoom", "Z"},
    };
    const std::vector<KeyRemapItem*> rows = Rows();
    // Stops the test on a wrong count, because the loop below indexes expected by the row's
    // number.
    ASSERT_EQ(rows.size(), std::size(expected)) << "the turret turns are not listed";
    const std::string empty = Localizer::GetText("lblEmpty");
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].object);
        EXPECT_EQ(rows[i]->gameObject()->name(), expected[i].object);
        EXPECT_EQ(rows[i]->actionName->text(), expected[i].text);
        EXPECT_EQ(Shown(rows[i], ButtonType::General), expected[i].general);
        EXPECT_EQ(Shown(rows[i], ButtonType::Alternative), empty);
        EXPECT_FALSE(Activated(rows[i]->commonActivator));
        const engine::Vector3 at = rows[i]->transform()->localPosition();
        const engine::Vector3 first = rows[i % 6]->transform()->localPosition();
        EXPECT_EQ(at.y, first.y) << "the rows of one line side by side";
        if (i % 6) {
            EXPECT_LT(at.y, rows[i - 1]->transform()->localPosition().y) << "each column goes down";
        } else if (i) {
            EXPECT_GT(at.x, rows[0]->transform()->localPosition().x) << "the seventh row starts a column";
        }
    }
    // Zoom is the last of eleven rows, place 10 from zero; the two unlisted turret turns make it
    // 12.
    EXPECT_EQ(Row("Zoom")->GetUniqId(), "12")
        << "its action's place among the map's, the turret turns counted";
    EXPECT_EQ(Row("Upshift")->GetSize(), (engine::Vector2{430, 40}));
}

TEST_F(KeyRemapItemTest, ATappedRowWaitsAloneAndTheKeyPressedMovesToItFromTheActionThatHeldIt) {
    const std::string stored = PlayerPrefs::GetString(shipMapKey);
    KeyRemapItem* steering = Row("SteeringLeft");
    ASSERT_TRUE(Tap(steering, ButtonType::General));
    EXPECT_TRUE(steering->IsRemapInProcess());
    EXPECT_TRUE(panel->IsAnyItemRemapInProcess());
    EXPECT_EQ(Shown(steering, ButtonType::General), "_");
    EXPECT_EQ(Shown(steering, ButtonType::Alternative), Localizer::GetText("lblEmpty"));
    EXPECT_TRUE(Activated(steering->commonActivator));
    EXPECT_TRUE(Activated(steering->itemsActivators[0]));
    EXPECT_FALSE(Activated(steering->itemsActivators[1]));
    EXPECT_TRUE(steering->tweener->IsTweenInProgress()) << "the waiting key blinks";

    Tap(Row("Zoom"), ButtonType::Alternative);
    EXPECT_FALSE(Row("Zoom")->IsRemapInProcess()) << "one row waits at a time";

    loop.Tick(60);
    EXPECT_TRUE(steering->IsRemapInProcess()) << "no key yet";
    // W is Upshift's key, so the press has to move it: SteeringLeft's entry goes from A to W and
    // Upshift's to None.
    Press(KeyCode::W);
    EXPECT_FALSE(steering->IsRemapInProcess());
    // The list is refreshed in place, so the same row object takes the new data and the pointer
    // stays good for the checks that follow.
    EXPECT_EQ(Row("SteeringLeft"), steering) << "the row keeps its place";
    EXPECT_EQ(Shown(steering, ButtonType::General), "W");
    EXPECT_EQ(Shown(Row("Upshift"), ButtonType::General), Localizer::GetText("lblEmpty"));
    EXPECT_FALSE(steering->tweener->IsTweenInProgress());
    EXPECT_TRUE(steering->transform()->Find("btnGeneral")->gameObject()->activeSelf())
        << "the blink leaves the button shown";
    EXPECT_FALSE(Activated(steering->commonActivator));
    EXPECT_FALSE(Activated(steering->itemsActivators[0]));
    EXPECT_EQ(Keys(*panel->controllerMap(), "Steering Left"), std::vector<KeyCode>{KeyCode::W});
    EXPECT_EQ(Keys(*panel->controllerMap(), "Upshift"), std::vector<KeyCode>{KeyCode::None});
    EXPECT_EQ(PlayerPrefs::GetString(shipMapKey), stored) << "nothing is stored before the player saves";

    // The alternative key is entry 1, so Space in entry 0 has to stay and Return comes second.
    KeyRemapItem* fire = Row("FirePrimary");
    ASSERT_TRUE(Tap(fire, ButtonType::Alternative));
    EXPECT_EQ(Shown(fire, ButtonType::Alternative), "_");
    EXPECT_EQ(Shown(fire, ButtonType::General), "Space");
    EXPECT_TRUE(Activated(fire->itemsActivators[1]));
    Press(KeyCode::Return);
    EXPECT_EQ(Shown(fire, ButtonType::General), "Space");
    EXPECT_EQ(Shown(fire, ButtonType::Alternative), "Return");
    EXPECT_EQ(Keys(*panel->controllerMap(), "Fire Primary"),
              (std::vector<KeyCode>{KeyCode::Space, KeyCode::Return}));
}

TEST_F(KeyRemapItemTest, TheWaitingEndsWithNoChangeAfterFiveSecondsOrWhenTheListIsHidden) {
    KeyRemapItem* upshift = Row("Upshift");
    ASSERT_TRUE(Tap(upshift, ButtonType::General));
    // 4.9 seconds leave the row waiting and 0.2 more make 5.1, past the limit of 5.
    loop.TickSeconds(KeyRemapItem::ASSIGMENT_TIMEOUT - 0.1);
    EXPECT_TRUE(upshift->IsRemapInProcess());
    loop.TickSeconds(0.2);
    EXPECT_FALSE(upshift->IsRemapInProcess());
    EXPECT_EQ(Shown(upshift, ButtonType::General), "W");
    Press(KeyCode::U);
    EXPECT_EQ(Keys(*panel->controllerMap(), "Upshift"), std::vector<KeyCode>{KeyCode::W});

    ASSERT_TRUE(Tap(upshift, ButtonType::General));
    // Hiding the panel disables the row, and OnDisable ends the wait; showing it again doesn't
    // resume it.
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(upshift->IsRemapInProcess());
    panel->gameObject()->SetActive(true);
    Press(KeyCode::U);
    EXPECT_EQ(Shown(upshift, ButtonType::General), "W");
    EXPECT_EQ(Keys(*panel->controllerMap(), "Upshift"), std::vector<KeyCode>{KeyCode::W});
}

// Three keys keep the sources apart: U is stored, J is an unsaved edit and W is the default.
TEST_F(KeyRemapItemTest, CancelBringsBackTheStoredKeysAndAConfirmedResetTheDefaults) {
    const auto click = [&](const char* name) {
        TransformExtensions::FindInHierarchy(*panel->transform(), name)
            ->gameObject()
            ->GetComponent<engine::ui::Button>()
            ->Click();
    };
    Tap(Row("Upshift"), ButtonType::General);
    Press(KeyCode::U);
    panel->SaveAllMaps();

    Tap(Row("Upshift"), ButtonType::General);
    Press(KeyCode::J);
    ASSERT_EQ(Shown(Row("Upshift"), ButtonType::General), "J");
    click("btnCancel");
    EXPECT_EQ(Keys(*panel->controllerMap(), "Upshift"), std::vector<KeyCode>{KeyCode::U}) << "as saved";
    // The row's text is read only after hiding and showing the panel; right after the click the
    // map alone is checked.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(Row("Upshift"), ButtonType::General), "U");

    // The reset asks first, so the box has to exist before the click, and the row changes only on
    // yes.
    MessageBox* box = testing_support::MakeMessageBox();
    loop.Tick();
    click("btnReset");
    loop.Tick();
    EXPECT_EQ(Shown(Row("Upshift"), ButtonType::General), "U") << "not before the player says yes";
    box->yesButton->GetComponent<engine::ui::Button>()->Click();
    loop.Tick();
    EXPECT_EQ(Shown(Row("Upshift"), ButtonType::General), "W");
    EXPECT_EQ(Keys(*panel->controllerMap(), "Upshift"), std::vector<KeyCode>{KeyCode::W});
}

// The entries of Zoom are taken out of the live map and the list is built again: eleven rows
// become ten, and the spare row object must not linger under its old name.
TEST_F(KeyRemapItemTest, AListThatGrowsShorterLeavesNoRowOfAnActionThatIsGone) {
    ControllerMap* map = panel->controllerMap();
    const int zoom = engine::InputMapping::GetAction("Zoom")->id;
    std::erase_if(map->elementMaps,
                  [&](const ActionElementMap& elementMap) { return elementMap.actionId == zoom; });
    panel->Initialize(false);
    loop.Tick();
    EXPECT_EQ(Rows().size(), 10u);
    EXPECT_EQ(Row("Zoom"), nullptr);
    EXPECT_EQ(Shown(Row("Upshift"), ButtonType::General), "W");
}

}  // namespace
