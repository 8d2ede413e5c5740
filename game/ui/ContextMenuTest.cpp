#include "game/ui/ContextMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A menu authored with its items in place: three items 75 units apart on a background of 240.
class ContextMenuTest : public ::testing::Test {
protected:
    HV::ContextMenu* MakeMenu(float bgScaleY = 1, float minHeight = 60) {
        GameObject* object = GameObject::Create("Menu");
        object->SetActive(false);
        wrapper = GameObject::Create("Wrapper");
        wrapper->transform()->SetParent(object->transform());
        GameObject* bgObject = GameObject::Create("Bg");
        bgObject->transform()->SetParent(wrapper->transform());
        bg = bgObject->AddComponent<engine::ui::SlicedSprite>();
        bg->SetScale(Vector3(1, bgScaleY, 1));
        bg->SetDimensions(Vector2(200, 15 + 3 * 75 / std::abs(bgScaleY)));
        hover = GameObject::Create("Hover");
        hover->transform()->SetParent(wrapper->transform());
        hover->transform()->SetLocalPosition(Vector3(0, 0, 1));
        hover->SetActive(false);
        auto* menu = object->AddComponent<HV::ContextMenu>();
        for (const char* name : {"AddToFriends", "ChatBan", "Blacklist"}) {
            GameObject* row = GameObject::Create("Row");
            row->transform()->SetParent(wrapper->transform());
            GameObject* itemObject = GameObject::Create(name);
            itemObject->transform()->SetParent(row->transform());
            itemObject->transform()->SetLocalPosition(
                Vector3(0, -75.0F * static_cast<float>(menu->menuItems.size()), 0));
            auto* item = itemObject->AddComponent<ContextMenuItem>();
            item->uiItem = itemObject->AddComponent<engine::ui::UIItem>();
            menu->menuItems.emplace_back(item);
        }
        menu->sprBg = bg;
        menu->sprHover = hover;
        menu->wrapper = wrapper;
        menu->minSprBgHeight = minHeight;
        object->SetActive(true);
        return menu;
    }
    static float Y(HV::ContextMenu* menu, size_t i) { return menu->menuItems[i]->transform()->position().y; }

    engine::testing::TestEngine engine;
    GameObject* wrapper = nullptr;
    GameObject* hover = nullptr;
    engine::ui::SlicedSprite* bg = nullptr;
};

TEST_F(ContextMenuTest, HidingAnItemClosesItsGapAndShrinksTheBackgroundAndShowingPutsBothBack) {
    HV::ContextMenu* menu = MakeMenu();
    EXPECT_FALSE(wrapper->activeSelf());
    wrapper->SetActive(true);
    menu->HideMenuItem("ChatBan");
    EXPECT_FLOAT_EQ(Y(menu, 2), -75);
    EXPECT_FLOAT_EQ(bg->dimensions().y, 165);
    EXPECT_EQ(menu->Count(), 2);
    menu->HideMenuItem("ChatBan");
    menu->HideMenuItem("ClanJoin");
    EXPECT_FLOAT_EQ(Y(menu, 2), -75);
    EXPECT_FLOAT_EQ(bg->dimensions().y, 165);
    menu->ShowMenuItem("ChatBan");
    EXPECT_FLOAT_EQ(Y(menu, 2), -150);
    EXPECT_FLOAT_EQ(bg->dimensions().y, 240);
    EXPECT_EQ(bg->dimensions().x, 200);
}

TEST_F(ContextMenuTest, HidingEveryItemClosesTheMenuAndHideThenShowGivesBackTheSameBackground) {
    HV::ContextMenu* menu = MakeMenu(1, 100);
    wrapper->SetActive(true);
    std::vector<float> heights;
    for (const char* name : {"AddToFriends", "ChatBan", "Blacklist"}) {
        menu->HideMenuItem(name);
        heights.push_back(bg->dimensions().y);
    }
    EXPECT_EQ(heights, (std::vector<float>{165, 100, 100}));
    EXPECT_FALSE(wrapper->activeSelf());
    menu->ShowMenuItem("Blacklist");
    EXPECT_FALSE(wrapper->activeSelf());
    EXPECT_FLOAT_EQ(bg->dimensions().y, 100);
    menu->ShowMenuItem("ChatBan");
    menu->ShowMenuItem("AddToFriends");
    EXPECT_FLOAT_EQ(bg->dimensions().y, 240);
    EXPECT_FLOAT_EQ(Y(menu, 2), -150);
}

TEST_F(ContextMenuTest, TheBackgroundStepIsThePitchOverItsScale) {
    HV::ContextMenu* menu = MakeMenu(-2, 0);
    const float before = bg->dimensions().y;
    menu->HideMenuItem("Blacklist");
    EXPECT_FLOAT_EQ(before - bg->dimensions().y, 37.5F);
    menu->AddToBgSize(10);
    EXPECT_FLOAT_EQ(before - bg->dimensions().y, 27.5F);
}

TEST_F(ContextMenuTest, TheHighlightFollowsThePointerOverTheItems) {
    GameObject::Create("GuiCamera")->AddComponent<engine::ui::UICamera>();
    HV::ContextMenu* menu = MakeMenu();
    EXPECT_FALSE(engine::ui::UICamera::multiTouchEnabled());
    wrapper->SetActive(true);
    ContextMenuItem* item = menu->menuItems[1].get();
    item->uiItem->HoverOver();
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_EQ(hover->transform()->parent(), item->transform()->parent());
    EXPECT_EQ(hover->transform()->localPosition(), Vector3(0, 0, 1));
    item->uiItem->HoverOut();
    EXPECT_FALSE(hover->activeSelf());
}

TEST_F(ContextMenuTest, AMenuLogsItsEntriesWhenItWakesClosed) {
    engine::testing::LogCapture log;
    MakeMenu();
    EXPECT_FALSE(wrapper->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::Log,
                             "[ContextMenu] Menu holds the entries AddToFriends, ChatBan, "
                             "Blacklist and stays closed until a list opens it."))
        << log.Text();
}

TEST_F(ContextMenuTest, AddedItemsStackDownFromTheBackgroundAndKeepTheirTemplateTextWithoutAKey) {
    HV::ContextMenu* menu = MakeMenu();
    menu->menuItems.clear();
    bg->transform()->SetLocalPosition(Vector3(10, 20, 5));
    auto prefab = engine::Template::Parse("MenuItem", R"({"name": "Item", "components": [
        {"type": "ContextMenuItem", "fields": {"textMesh": "Item/lbl"}}],
      "children": [{"name": "lbl", "components": [{"type": "Label", "fields": {"text": "template"}}]}]})");
    ASSERT_TRUE(prefab);
    menu->menuItemPrefab = prefab.get();
    engine::testing::LogCapture log;
    menu->AddMenuItem("ClanJoin", "lblJoin");
    menu->AddMenuItem("Blacklist", "lblBlack");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "localization key ClanJoin not found"));
    ASSERT_EQ(menu->menuItems.size(), 2u);
    ContextMenuItem* second = menu->menuItems[1].get();
    EXPECT_EQ(second->gameObject()->name(), "Blacklist");
    EXPECT_EQ(second->transform()->parent(), wrapper->transform());
    EXPECT_EQ(second->transform()->localPosition(), Vector3(10, -55, 0));
    ASSERT_TRUE(second->textMesh);
    EXPECT_EQ(second->textMesh->gameObject()->name(), "lblBlack");
    EXPECT_EQ(second->textMesh->text(), "template");
    EXPECT_EQ(menu->firstMenuItemPos, Vector2(10, 20));
    EXPECT_FLOAT_EQ(bg->dimensions().y, 150);
}

}  // namespace
