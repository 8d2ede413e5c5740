/*
 * Checks both gear displays by building small scenes in a test engine and sending GearSwitched
 * through the real dispatcher. The fixture wires a SwitchGear with a mark template and round
 * offsets, so that positions, lit states and group membership can be compared with exact values.
 * Platform hooks select the touch layout for the fixture and the pointer layout for the last test,
 * and they must be in place before the objects are activated, because Awake reads the platform.
 * Ticks let delayed calls and object destruction take effect.
 */
#include "game/hud/buttons/SwitchGear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

class SwitchGearTest : public ::testing::Test {
protected:
    // The parent stays inactive until each reference is wired, so Awake does not run on a
    // half-built display.
    void SetUp() override {
        groups = GameObject::Create("Groups")->AddComponent<GUIControlSpriteGroups>();
        GameObject* hud = GameObject::Create("Gears");
        hud->SetActive(false);
        prefab = Child(hud, "Mark");
        // The template stays inactive even when its parent is switched on, so it never adds its
        // own sprite to the joystick group. MakeMark activates the copies.
        prefab->SetActive(false);
        auto* mark = prefab->AddComponent<IndicatorGear>();
        mark->activeIndicatorGear = Child(prefab, "Lit");
        // This is the mark's one sprite, so the size of the group equals the number of marks that
        // joined it.
        mark->activeIndicatorGear->AddComponent<engine::ui::SlicedSprite>();
        mark->isAddInGuiControl = true;
        gear = hud->AddComponent<SwitchGear>();
        gear->prefabIndicatorGear = prefab;
        gear->parentPositive = Child(hud, "Forward")->transform();
        gear->parentNegative = Child(hud, "Reverse")->transform();
        gear->offset = 30;
        gear->offsetCenter = 10;
        gear->strokePositive = Child(hud, "StrokeForward");
        gear->strokeNegative = Child(hud, "StrokeReverse");
        hud->SetActive(true);
    }
    // The gear travels in the first integer; the displays do not read the second.
    static void SendGear(int current) {
        EventInfo_II info(current, 0);
        Dispatcher::Send<EventId::GearSwitched>(info);
    }
    static std::vector<float> Ys(const std::vector<engine::Ref<IndicatorGear>>& marks) {
        std::vector<float> ys;
        for (IndicatorGear* mark : marks)
            ys.push_back(mark->transform()->localPosition().y);
        return ys;
    }
    static std::vector<bool> Lit(const std::vector<engine::Ref<IndicatorGear>>& marks) {
        std::vector<bool> lit;
        for (IndicatorGear* mark : marks)
            lit.push_back(mark->IsLit());
        return lit;
    }

    // Declared before the hooks and pointers, so the engine is constructed first and destroyed
    // last.
    engine::testing::TestEngine engine;
    core::HookSwap<decltype(BattleGUI::touchSupported)> touch{BattleGUI::touchSupported, [] { return true; }};
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> web{BattleGUI::isWebPlatform, [] { return false; }};
    GUIControlSpriteGroups* groups = nullptr;
    GameObject* prefab = nullptr;
    SwitchGear* gear = nullptr;
};

TEST_F(SwitchGearTest, BuildsOneMarkPerGearAroundTheCentreWithTheReverseMarksMirrored) {
    EXPECT_EQ(SwitchGear::Instance(), gear);
    gear->Init(Halvo::Range::Range(-2, 3));
    // The column is centred on offsetCenter 10, and three marks spaced 30 apart start one step
    // below it.
    EXPECT_EQ(Ys(gear->PositiveGears()), (std::vector<float>{-20, 10, 40}));
    // Each list runs in increasing gear order: -2, then -1.
    EXPECT_EQ(Ys(gear->NegativeGears()), (std::vector<float>{-15, -45}));
    for (IndicatorGear* mark : gear->NegativeGears())
        EXPECT_EQ(mark->transform()->localScale().y, -1);
    EXPECT_EQ(gear->NegativeGears()[1]->Index(), -1);
    EXPECT_EQ(Lit(gear->PositiveGears()), (std::vector<bool>{false, false, false}));

    // A range holding only gear 0 is valid but yields no marks, and the earlier ones leave the
    // lists at once.
    gear->Init(Halvo::Range::Range(0, 0));
    EXPECT_TRUE(gear->PositiveGears().empty());
    EXPECT_TRUE(gear->NegativeGears().empty());
}

TEST_F(SwitchGearTest, TheMarksAndStrokesFollowTheShipsGear) {
    gear->Init(Halvo::Range::Range(-2, 3));
    SendGear(2);
    EXPECT_EQ(Lit(gear->PositiveGears()), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(gear->strokePositive->activeSelf());
    // Going from 3 straight to -1 shows that the forward marks are darkened by the same event that
    // lights a reverse one.
    SendGear(3);
    SendGear(-1);
    EXPECT_EQ(Lit(gear->PositiveGears()), (std::vector<bool>{false, false, false}));
    // The list holds -2 and then -1, so only its second mark is reached by gear -1.
    EXPECT_EQ(Lit(gear->NegativeGears()), (std::vector<bool>{false, true}));
    EXPECT_FALSE(gear->strokePositive->activeSelf());
    EXPECT_TRUE(gear->strokeNegative->activeSelf());
    SendGear(0);
    EXPECT_EQ(Lit(gear->NegativeGears()), (std::vector<bool>{false, false}));
    EXPECT_FALSE(gear->strokeNegative->activeSelf());

    // A rebuild keeps the gear and leaves the new marks dark until the next change.
    SendGear(1);
    gear->Init(std::nullopt);
    EXPECT_EQ(Lit(gear->PositiveGears()), (std::vector<bool>{false, false, false}));
    gear->UpdateActivity();
    EXPECT_EQ(Lit(gear->PositiveGears()), (std::vector<bool>{true, false, false}));
}

TEST_F(SwitchGearTest, MarksRebuiltWithinTheDelayNeverJoinTheStickGroup) {
    gear->Init(Halvo::Range::Range(-1, 2));
    engine.Tick();
    // The first build's marks are still waiting out their delay here, so their pending calls must
    // be cancelled on destruction.
    gear->Init(std::nullopt);
    // Twice the delay gives the second build's marks ample time to join.
    engine.TickSeconds(IndicatorGear::ADD_TO_GROUP_DELAY * 2);
    // Only the second build's three marks, each with its one sprite, are in the group.
    ASSERT_EQ(GUIControlSpriteGroups::MoveJoystickSprites()->size(), 3U);
    // A reference to a destroyed sprite would show up here as null.
    for (engine::ui::Sprite* sprite : *GUIControlSpriteGroups::MoveJoystickSprites())
        EXPECT_NE(sprite, nullptr);

    gear->Init(std::nullopt);
    // The tick carries out the destruction of the second build, whose sprites then leave the
    // group. The third build is still inside its delay, so the group is empty.
    engine.Tick();
    EXPECT_TRUE(GUIControlSpriteGroups::MoveJoystickSprites()->empty());
}

TEST(SwitchGearPCTest, MovesThePointerToTheGearsPlaceOrSaysTheGearIsMissing) {
    engine::testing::TestEngine engine;
    core::HookSwap<decltype(BattleGUI::touchSupported)> touch{BattleGUI::touchSupported,
                                                              [] { return false; }};
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> web{BattleGUI::isWebPlatform, [] { return false; }};
    GameObject* scale = GameObject::Create("Scale");
    scale->SetActive(false);
    auto* pc = scale->AddComponent<SwitchGearPC>();
    GameObject* second = Child(scale, "Second");
    second->transform()->SetLocalPosition({0, 60, 0});
    // The scale has a single entry, for gear 2, so any other gear takes the error path.
    pc->gears = {{second->transform(), 2}};
    pc->indicator = Child(scale, "Pointer")->transform();
    scale->SetActive(true);
    EXPECT_EQ(SwitchGearPC::Instance(), pc);
    EXPECT_EQ(SwitchGear::Instance(), nullptr);

    // The second integer is 3, a gear missing from the scale, so reading the wrong field would
    // leave the pointer unmoved.
    EventInfo_II info(2, 3);
    Dispatcher::Send<EventId::GearSwitched>(info);
    EXPECT_FLOAT_EQ(pc->indicator->localPosition().y, 60);
    engine::testing::LogCapture log;
    pc->Switch(5);
    EXPECT_TRUE(log.Contains("[SwitchGearPC][Switch] gear \"5\" not found!"));
    // A failed lookup must leave the pointer where the last valid gear put it.
    EXPECT_FLOAT_EQ(pc->indicator->localPosition().y, 60);
}

}  // namespace
