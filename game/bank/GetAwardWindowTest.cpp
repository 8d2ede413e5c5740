/*
 * Opens the award page through a real pager and reads back its picture and text. SetUp loads two
 * small sprite collections, wires the page and the pager by hand and ends on the main menu; Open
 * then switches to the award page with the given data. The two tests cover a price, an award
 * record for both VIP states, and data with neither key. GameData and ProfileInfo are static, so
 * they are reset on both sides of a test.
 */
#include "game/bank/GetAwardWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/Entity.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/ui/GUIPager.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

// The hangar's pager with the main menu and the award page, over the money and consumable atlases.
class GetAwardWindowTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    // The ids tie each test collection to the atlas the window asks for: 1 leads to the bank
    // pictures, 200 to the consumables.
    std::unique_ptr<engine::Template> atlases = engine::Template::Parse("Atlases", R"({"name": "Atlases",
        "components": [{"type": "AtlasesManager", "fields": {"atlasesList": [
            {"id": 1, "locations": [0], "spriteCollectionData": "AwardTest/Bank"},
            {"id": 200, "locations": [0], "spriteCollectionData": "AwardTest/Consumables"}]}}]})");
    GetAwardWindow* page = nullptr;
    engine::ui::Sprite* sprite = nullptr;
    engine::ui::Label* value = nullptr;
    engine::ui::Button* ok = nullptr;

    void SetUp() override {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::ui::SpriteCollections::LoadFromText(
            "AwardTest/Bank", R"({"sprites": [{"name": "gold_0", "size": [8, 8]}, {"name": "gold_5",
                "size": [8, 8]}, {"name": "silver_2", "size": [8, 8]}]})");
        engine::ui::SpriteCollections::LoadFromText(
            "AwardTest/Consumables", R"({"sprites": [{"name": "cons_repair_square", "size": [8, 8]}]})");
        engine::Instantiate(atlases.get());
        GameObject* object = GameObject::Create(GetAwardWindow::PAGE_NAME);
        // The page object stays inactive until its wrapper, sprite, label and button are assigned
        // and the pager knows the page.
        object->SetActive(false);
        GameObject* wrapper = GameObject::Create("Wrapper", object->transform());
        page = object->AddComponent<GetAwardWindow>();
        page->m_wrapper = wrapper->AddComponent<StateActiveChangeNotifier>();
        sprite = GameObject::Create("sprite", wrapper->transform())->AddComponent<engine::ui::Sprite>();
        // Starting on gold_0 makes the later gold_5 a proof that the window set the picture
        // itself.
        sprite->SetCollection("AwardTest/Bank");
        sprite->SetSprite("gold_0");
        value = GameObject::Create("value", wrapper->transform())->AddComponent<engine::ui::Label>();
        ok = GameObject::Create("ok", wrapper->transform())->AddComponent<engine::ui::Button>();
        page->sprite = sprite;
        page->awardValue = value;
        page->okBtn = ok;

        GameObject* pagerObject = GameObject::Create("Pager");
        // The pager, too, is switched on only after both pages are in its list.
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        GUIPager::Page menu;
        menu.name = "MainMenu";
        menu.objects.emplace_back(GameObject::Create("MainMenu"));
        pager->pages.push_back(std::move(menu));
        GUIPager::Page award;
        award.name = GetAwardWindow::PAGE_NAME;
        award.hangarPage = page;
        pager->pages.push_back(std::move(award));
        pagerObject->SetActive(true);
        object->SetActive(true);
        t.Tick(2);
        // Visiting the main menu first gives the award page something to go back to, which the OK
        // check relies on.
        GUIPager::SetActivePage("MainMenu", false, -1);
        t.Tick(2);
    }
    void TearDown() override {
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Takes the data over, so a caller passes it with std::move and builds a new one for the next
    // opening. The two ticks let the page change finish before anything is checked.
    void Open(ParamDict data) {
        GUIPager::SetActivePage(GetAwardWindow::PAGE_NAME, true, -1, std::move(data));
        t.Tick(2);
    }
    static Halvo::EntityVip Award(const char* json) {
        core::JsonNode record;
        std::string error;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so can't
        // stand in a function that returns one.
        EXPECT_TRUE(core::ParseJson(json, record, error)) << error;
        return Halvo::EntityVip(record);
    }
};

TEST_F(GetAwardWindowTest, APriceShowsTheBankPictureOfItsRangeAndItsAmount) {
    ParamDict data;
    // 150 gold falls in the range pictured by gold_5, one of the names loaded for the bank
    // collection in SetUp.
    data[GetAwardWindow::PARAM_Price] = ProfileInfo::Price::Gold(150);
    Open(std::move(data));
    ASSERT_EQ(GUIPager::ActivePageName(), GetAwardWindow::PAGE_NAME);
    EXPECT_EQ(sprite->collectionName(), "AwardTest/Bank");
    EXPECT_EQ(sprite->spriteName(), "gold_5");
    EXPECT_EQ(value->text(), "150") << "plain decimal, no group separators";

    // Raises the button's own event, so the handler attached in the page's Create is tested along
    // with the way back.
    ok->clicked()(ok->gameObject());
    t.Tick(2);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "OK goes back";
}

// An award record shows its picture from the atlas of its kind and the amount for the player's VIP state;
// a page opened without either key keeps what it showed.
TEST_F(GetAwardWindowTest, AnAwardRecordShowsItsPictureAndTheAmountForThePlayersVipState) {
    const Halvo::EntityVip repair = Award(R"({"type": "consumable",
        "consumable": {"id": 1, "amount": 2, "vipAmount": 5}})");
    // The table has to be created before an entry can go in. Its entry's id 1 matches the
    // consumable in the award, and its icon "cons_repair" becomes the expected
    // "cons_repair_square".
    GameData::consumableInfos.live().emplace();
    core::JsonNode record;
    std::string error;
    ASSERT_TRUE(core::ParseJson(R"({"id": 1, "icon": "cons_repair", "type": 1})", record, error)) << error;
    GameData::consumableInfos->emplace(1, std::make_unique<ConsumableInfo>(record));
    for (const bool vip : {false, true}) {
        ProfileInfo::SetIsPlayerVIP(vip);
        ParamDict data;
        data[GetAwardWindow::PARAM_Entity] = repair;
        Open(std::move(data));
        EXPECT_EQ(sprite->collectionName(), "AwardTest/Consumables");
        EXPECT_EQ(sprite->spriteName(), "cons_repair_square");
        EXPECT_EQ(value->text(), vip ? repair.VipText() : repair.Text()) << "VIP " << vip;
        // Going back each time makes the second pass a new opening, so Show runs again with the
        // changed VIP state.
        GUIPager::Back();
        t.Tick(2);
    }
    // Were the two texts equal, the loop above could not tell which of them the window had picked.
    EXPECT_NE(repair.Text(), repair.VipText());

    const std::string shown = value->text();
    ParamDict other;
    // An unknown key still gives the page data, so Show passes its first check and stops only when
    // neither an entity nor a price is found.
    other["Unknown"] = 1;
    Open(std::move(other));
    EXPECT_EQ(value->text(), shown);
}

}  // namespace
