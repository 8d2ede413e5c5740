/*
 * Checks that the extension switches the ship category's left-click binding off in some titles and
 * leaves it on in others, and that an item finds its action id from a button name. The fixture
 * builds an engine and an input player for each test, and its helpers look the binding up afresh,
 * so a check reads its current state. Scene loading, direct Apply calls and direct Init calls are
 * tested separately. The item tests steer the shared static hook that says whether a button is
 * disabled.
 */
#include "game/controls/input/BattleMouseExtension.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/Input.h"
#include "game/data/Titles.h"

namespace {

using engine::ActionElementMap;
using engine::ControllerMap;
using engine::ControllerType;
using engine::GameObject;
using engine::InputMapping;

constexpr int shipCategory = static_cast<int>(InputCategory::Ship);

class BattleMouseExtensionTest : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, so the input player is asked for
    // while an engine is alive.
    BattleMouseExtensionTest() { Halvo::Input::InputPlayer(); }
    // The hook is static, and the lambda a test puts there captures that test's locals by
    // reference, so it must not outlive the test.
    ~BattleMouseExtensionTest() override { BattleMouseExtensionItem::consumableButtonDisabled = nullptr; }

    static ControllerMap* ShipMouseMap() {
        return Halvo::Input::InputPlayer()->GetFirstMapInCategory(ControllerType::Mouse,
                                                                  InputMapping::mouseId, shipCategory);
    }
    // Reads the front element without checks, so the ship category needs a mouse map with at least
    // one element. The reference points into the map itself.
    static const ActionElementMap& LeftClick() { return ShipMouseMap()->elementMaps.front(); }

    engine::testing::TestEngine engine;
};

TEST_F(BattleMouseExtensionTest, TheBattleSceneSwitchesTheShipMapsLeftClickOffInTheNavalTitle) {
    ASSERT_NE(ShipMouseMap(), nullptr);
    ASSERT_TRUE(LeftClick().enabled);
    // The source answers for one scene name only and declines every other by returning false.
    const int source = engine::SceneManager::AddSource([](const std::string& name, std::string& document) {
        if (name != "mouse_battle")
            return false;
        document = R"({"objects": [{"name": "BattleMouseExtension", "components": [
            {"type": "BattleMouseExtension", "fields": {"category": 6}}]}]})";
        return true;
    });
    // The capture starts before the scene loads, so a message written during the load or the first
    // tick is caught.
    engine::testing::LogCapture log;
    engine::SceneManager::LoadScene("mouse_battle");
    engine.Tick();
    engine::SceneManager::RemoveSource(source);

    EXPECT_FALSE(LeftClick().enabled);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Log,
                     "[BattleMouseExtension] The mouse binding of element 3 in the Ship map is off."));
    // With the whole map switched on, a silent click can only come from the single element being
    // off.
    ShipMouseMap()->enabled = true;
    engine::Input::PressMouseButton(0);
    engine.Tick();
    EXPECT_FALSE(Halvo::Input::GetButton("Fire Primary")) << "a click no longer fires";
    engine::Input::ReleaseMouseButton(0);
}

TEST_F(BattleMouseExtensionTest, OtherTitlesAndCategoriesWithoutAMouseMapLeaveTheBindingsAlone) {
    auto* object = GameObject::Create("BattleMouseExtension");
    auto* extension = object->AddComponent<BattleMouseExtension>();
    extension->category = InputCategory::Default;
    extension->Apply(Game::DeepReign);
    EXPECT_EQ(extension->controllerMap, nullptr) << "no mouse map in Default";
    extension->category = InputCategory::Ship;
    // These titles run before BeastQuarrels, which switches the binding off and would make the
    // enabled check fail.
    for (Game title : {Game::CinderVale, Game::SkyLancer, Game::GrimHammer}) {
        extension->Apply(title);
        EXPECT_EQ(extension->aem, nullptr);
        EXPECT_TRUE(LeftClick().enabled) << static_cast<int>(title);
    }
    extension->Apply(Game::BeastQuarrels);
    // Compares addresses: the extension must hold the map's own element, not a copy of it.
    EXPECT_EQ(extension->aem, &LeftClick());
    EXPECT_FALSE(LeftClick().enabled);
}

TEST_F(BattleMouseExtensionTest, AnItemTakesItsActionsIdOnlyForALiveTargetAndAKnownName) {
    auto* buttonObject = GameObject::Create("BattleConsumableButton");
    auto* button = buttonObject->AddComponent<engine::Script>();
    buttonObject->transform()->SetPosition({4, 5, 6});
    bool buttonDisabled = false;
    // Answers true only for this button, and only while the local flag is set, so the test can
    // change the state between Init calls.
    BattleMouseExtensionItem::consumableButtonDisabled = [&](const engine::Component& component) {
        return &component == button && buttonDisabled;
    };
    const auto init = [&](BattleMouseExtensionItem& item, bool active, bool disabled) {
        buttonObject->SetActive(active);
        buttonDisabled = disabled;
        return item.Init();
    };

    // The action name is a known one, so this Init can only fail for want of a target or button.
    BattleMouseExtensionItem empty;
    empty.buttonName = "Use Consumable 1";
    EXPECT_FALSE(empty.Init());

    BattleMouseExtensionItem item;
    item.battleConsumableButton = button;
    item.buttonName = "Use Consumable 1";
    EXPECT_FALSE(init(item, false, false)) << "inactive button";
    // The item is marked as a button item even though Init failed, while the action id stays 0.
    EXPECT_TRUE(item.isBCB);
    EXPECT_EQ(item.actionId, 0);
    EXPECT_FALSE(init(item, true, true)) << "button in its disabled state";
    EXPECT_EQ(item.actionId, 0);
    // The same item succeeds after two refusals: a failed Init does not bar a later one.
    ASSERT_TRUE(init(item, true, false));
    EXPECT_EQ(item.actionId, InputMapping::GetAction("Use Consumable 1")->id);
    EXPECT_EQ(item.Postion(), engine::Vector3(4, 5, 6));

    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({1, 2, 3});
    BattleMouseExtensionItem plain;
    plain.target = target->transform();
    plain.buttonName = "Zoom";
    // The button goes inactive to show that an item with a plain target does not depend on it.
    buttonObject->SetActive(false);
    ASSERT_TRUE(plain.Init()) << "a plain target is never disabled";
    EXPECT_FALSE(plain.isBCB);
    EXPECT_EQ(plain.Postion(), engine::Vector3(1, 2, 3));
}

TEST_F(BattleMouseExtensionTest, AnUnknownActionNameIsReportedInYellowWithTheNameQuoted) {
    auto* target = GameObject::Create("Target");
    BattleMouseExtensionItem item;
    // A live target leaves the unknown name as the only reason for Init to fail.
    item.target = target->transform();
    item.buttonName = "Fire Everything";
    engine::testing::LogCapture log;
    EXPECT_FALSE(item.Init());
    EXPECT_EQ(item.actionId, 0);
    EXPECT_TRUE(log.Contains(
        engine::LogType::Error,
        "<color=yellow>[BattleMouseExtension] ButtonName \"Fire Everything\" not found!</color>"));
}

}  // namespace
