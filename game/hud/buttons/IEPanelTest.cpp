/*
 * Exercises the panel through its public calls on a small hand-built object tree. The fixture
 * wires a template cell, a wrapper and the panel, and the tests then add, change and remove cells
 * and read back positions, labels and sprite names. The last test goes further and captures a
 * screenshot, then compares the list of drawn items stored with it.
 */
#include "game/hud/buttons/IEPanel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"
#include "game/core/json/Json.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

// Builds a fresh panel for each test, with cellWidth and useSpritesWithFrame left at their
// defaults of 100 and true, which the expected positions and sprite names depend on.
class IEPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* hud = GameObject::Create("Panel");
        // The tree stays inactive while its references are being assigned and is switched on as
        // the last step of SetUp.
        hud->SetActive(false);
        GameObject* cell = Child(hud, "Cell");
        // The template remains inactive even after the hud is switched on. AddCell activates the
        // clones, so the template itself is not one of the visible cells.
        cell->SetActive(false);
        auto* template_ = cell->AddComponent<IECell>();
        template_->sprite = Child(cell, "Icon")->AddComponent<engine::ui::Sprite>();
        template_->timerTextMesh = Child(cell, "Timer")->AddComponent<engine::ui::Label>();
        template_->countTextMesh = Child(cell, "Count")->AddComponent<engine::ui::Label>();
        panel = hud->AddComponent<IEPanel>();
        panel->ieCellPrefab = cell;
        panel->cellsWrapper = Child(hud, "Cells")->transform();
        hud->SetActive(true);
    }
    // Reads the x positions in the order of Cells(), which is the order of adding. It dereferences
    // each entry, so it needs all of them to be live.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (IECell* cell : panel->Cells())
            xs.push_back(cell->transform()->localPosition().x);
        return xs;
    }
    float WrapperX() const { return panel->cellsWrapper->localPosition().x; }

    engine::testing::TestEngine engine;
    IEPanel* panel = nullptr;
};

// With three cells the wrapper stands at 100 * 2 * 0.5 = 100; with two left it moves to 100 * 1 *
// 0.5 = 50, and the third cell steps from -200 to -100.
TEST_F(IEPanelTest, CellsLineUpFromTheRightAndARemovalClosesTheGap) {
    panel->AddCell(1, "Boost");
    IECell* middle = panel->AddCell(2, "Landmine");
    panel->AddCell(3, "Missile");
    EXPECT_EQ(Xs(), (std::vector<float>{0, -100, -200}));
    EXPECT_FLOAT_EQ(WrapperX(), 100);
    EXPECT_EQ(panel->GetCell(2), middle);

    panel->RemoveCell(2);
    EXPECT_EQ(Xs(), (std::vector<float>{0, -100}));
    EXPECT_FLOAT_EQ(WrapperX(), 50);
    EXPECT_EQ(panel->GetCell(2), nullptr);
    // Removing an id that is already gone must change nothing, so the count stays at 2.
    panel->RemoveCell(2);
    EXPECT_EQ(panel->Cells().size(), 2U);
}

TEST_F(IEPanelTest, ASecondCellForOneIdReplacesTheFirst) {
    // Held as a Ref so that the test can ask whether the cell still exists; a raw pointer could
    // not be checked after the cell is destroyed.
    const engine::Ref<IECell> first = panel->AddCell(7, "Boost");
    IECell* second = panel->AddCell(7, "Boost");
    engine.Tick();
    EXPECT_FALSE(first);
    EXPECT_EQ(panel->GetCell(7), second);
    ASSERT_EQ(panel->Cells().size(), 1U);
    // One removal has to empty the panel, which would fail if the replaced cell had stayed in the
    // vector.
    panel->RemoveCell(7);
    EXPECT_TRUE(panel->Cells().empty());
}

// Covers the refused empty name, the labels of an effect cell, the clamp from -3 to 0, and the
// split between effects and items when items are cleared.
TEST_F(IEPanelTest, AnEffectCellShowsItsTimerNeverBelowZeroAndItemCellsGoTogether) {
    EXPECT_EQ(panel->AddCell(1, ""), nullptr);
    IECell* effect = panel->AddCell(1, "Boost");
    EXPECT_TRUE(effect->IsEffect());
    EXPECT_TRUE(effect->timerTextMesh->gameObject()->activeSelf());
    EXPECT_FALSE(effect->countTextMesh->gameObject()->activeSelf());
    effect->SetTimer(-3);
    EXPECT_EQ(effect->Timer(), 0);
    EXPECT_EQ(effect->timerTextMesh->text(), "0");

    // The only cell is an effect, so clearing the items must leave it in place.
    panel->RemoveAllItemsCells();
    EXPECT_EQ(panel->Cells().size(), 1U);
    // AddCell makes every cell an effect, so this one has to be turned into an item before the
    // next clearing can take it.
    panel->AddCell(2, "Landmine")->SetIsEffect(false);
    panel->RemoveAllItemsCells();
    EXPECT_EQ(panel->GetCell(2), nullptr);
    EXPECT_EQ(panel->GetCell(1), effect);
}

TEST_F(IEPanelTest, AnIconWithoutALookOfItsOwnTakesTheFramedSpriteAtItsScale) {
    engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
        "BattleIcons", {{.name = "Boost", .size = {64, 64}}, {.name = "Boost_square", .size = {64, 64}}}));
    IECell* cell = panel->AddCell(1, "Boost");
    EXPECT_EQ(cell->sprite->spriteName(), "");
    cell->sprite->SetCollection("BattleIcons");
    // A scale other than one shows that SetIconName keeps the icon's current scale when the name
    // has no look.
    cell->sprite->SetScale({2, 2, 1});
    cell->SetIconName("Boost");
    EXPECT_EQ(cell->sprite->spriteName(), "Boost_square");
    EXPECT_EQ(cell->sprite->scale(), engine::Vector3(2, 2, 1));
    // The flag is read on each SetIconName call, so the same name now resolves without the suffix.
    panel->useSpritesWithFrame = false;
    cell->SetIconName("Boost");
    EXPECT_EQ(cell->sprite->spriteName(), "Boost");
}

// A picture of the panel shows each cell's framed icon as its picture, with the seconds left under it.
TEST_F(IEPanelTest, APictureShowsACellsFramedIconAndItsTimer) {
    engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
        "BattleIcons",
        {{.name = "Boost_square", .size = {64, 64}, .art = engine::ui::SpriteArt{{}, "BST"}}}));
    engine::Screen::SetResolution(400, 200, true);
    engine::GameObject::Create("HudCamera")->AddComponent<engine::ui::UICamera>()->SetOrthographicSize(100);
    engine::testing::TempFolder folder("effect-panel");
    engine::draw::ScreenCapture::SetFolder(folder.path().string());
    // These changes go to the template before AddCell, so that the clone starts with them.
    IECell* template_ = panel->ieCellPrefab->GetComponent<IECell>();
    template_->sprite->SetCollection("BattleIcons");
    // Gives the count label something to draw. If it were wrongly visible, an extra "label 0"
    // would appear in the list below.
    template_->countTextMesh->SetText("0");
    IECell* cell = panel->AddCell(1, "Boost");
    cell->SetTimer(7);
    ASSERT_TRUE(engine::draw::ScreenCapture::CaptureScreenshot("panel.png"));

    std::ifstream file(engine::draw::ScreenCapture::ItemsPathOf((folder.path() / "panel.png").string()));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    core::JsonNode items;
    std::string error;
    ASSERT_TRUE(core::ParseJson(text, items, error)) << error;
    std::vector<std::string> drawn;
    // Reduces each item to its kind plus its sprite name, or its text when it has no sprite, as in
    // "label 7".
    for (const core::JsonNode& item : items["items"])
        drawn.push_back(item.value("kind", "") + " " + item.value("sprite", item.value("text", "")));
    // Compares the whole list, so an extra item or a different drawing order fails as well.
    EXPECT_EQ(drawn, (std::vector<std::string>{"sprite Boost_square", "label 7"}))
        << "the count label of an effect cell stays hidden";
}

}  // namespace
