/*
 * Checks the link page with real panels made from a small template, from the built-in table
 * through the factory to the addresses opened. The fixture registers the sprites the table names,
 * builds a page with made-up addresses and lists its panels as their concrete type. The tests then
 * follow taps, repeated showings and the player's level. A last test reads a promo alone, without
 * a page.
 */
#include "game/social/SocialNetworkPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/social/SocialPromo.h"
#include "game/ui/Aligners.h"
#include "game/ui/Factory.h"

namespace {

using engine::GameObject;

class SocialNetworkPageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // Owned here because the factory is given only the bare pointer; it must live as long as
    // panels are made from it.
    std::unique_ptr<engine::Template> panel;

    void SetUp() override {
        // The opened addresses are kept by the application and not by the page, so they are reset
        // around each test to keep the counts exact.
        engine::Application::ResetForTests();
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Links", {{"linkPanel_steam", {8, 8}},
                                                   {"linkPanel_vkontakte", {8, 8}},
                                                   {"linkPanel_facebook", {8, 8}},
                                                   {"linkPanel_odnoklassniki", {8, 8}}}));
        // The root's sliced sprite serves both as the pressed picture and as the size of the item,
        // while the normal picture and the name are children of their own.
        panel = engine::Template::Parse("Panel", R"({"name": "Panel", "components": [
            {"type": "SlicedSprite", "fields": {"dimensions": [200, 80], "collection": "Links"}},
            {"type": "Button"},
            {"type": "SocialPromoItem", "fields": {"spriteUp": "Panel/up", "spriteDown": "Panel", "sizeBg": "Panel",
                                                   "lblName": "Panel/name"}}],
            "children": [{"name": "up", "components": [{"type": "Sprite", "fields": {"collection": "Links"}}]},
                         {"name": "name", "components": [{"type": "Label"}]}]})");
    }
    void TearDown() override { engine::Application::ResetForTests(); }

    SocialNetworkPage* MakePage() {
        GameObject* object = GameObject::Create(SocialNetworkPage::PAGE_NAME);
        // The object stays inactive until its fields, factory and aligner are set, so the page is
        // not switched on half built.
        object->SetActive(false);
        auto* page = object->AddComponent<SocialNetworkPage>();
        page->steamUrl = "https://store.example.org/deepreign";
        page->vkUrl = "https://vk.example.org/deepreign";
        // Left empty on purpose: this is the panel without an address that the first test opens.
        page->facebookUrl = "";
        page->okUrl = "https://ok.example.org/deepreign";
        page->siteUrl = "https://maker.example.org";
        auto* panels = GameObject::Create("Panels", object->transform())->AddComponent<Factory>();
        panels->prefab = panel.get();
        panels->itemsParent = panels->transform();
        page->factory = panels;
        page->aligner = GameObject::Create("Aligner", object->transform())->AddComponent<UniAligner>();
        object->SetActive(true);
        return page;
    }
    static std::vector<SocialPromoItem*> Items(const SocialNetworkPage& page) {
        std::vector<SocialPromoItem*> items;
        for (IItem* item : page.factory->Items())
            items.push_back(dynamic_cast<SocialPromoItem*>(item));
        return items;
    }
};

TEST_F(SocialNetworkPageTest, ThePanelsComeFromTheTableOnceAndOpenTheirAddresses) {
    SocialNetworkPage* page = MakePage();
    page->Create();
    std::vector<SocialPromoItem*> items = Items(*page);
    ASSERT_EQ(items.size(), 4u);
    const char* names[] = {"Steam", "VK", "Facebook", "OK"};
    const char* sprites[] = {"linkPanel_steam", "linkPanel_vkontakte", "linkPanel_facebook",
                             "linkPanel_odnoklassniki"};
    // The table's order is the order of the panels, and both sprites of a panel carry the same
    // texture name.
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_NE(items[i], nullptr);
        EXPECT_EQ(items[i]->gameObject()->name(), names[i]);
        EXPECT_EQ(items[i]->GetUniqId(), names[i]);
        EXPECT_EQ(items[i]->spriteUp->spriteName(), sprites[i]);
        EXPECT_EQ(items[i]->spriteDown->spriteName(), sprites[i]);
        EXPECT_EQ(items[i]->lblName->text(), names[i]);
    }
    page->Show();
    // Compares pointers, so it would also notice panels that were destroyed and built again with
    // the same content.
    EXPECT_EQ(Items(*page), items) << "a second showing builds nothing again";

    // Goes through the button's click and so proves the handler is hooked; the next line calls the
    // method directly.
    ASSERT_TRUE(items[0]->gameObject()->GetComponent<engine::ui::Button>()->Click());
    items[2]->OpenLink();
    EXPECT_EQ(engine::Application::OpenedURLs(),
              std::vector<std::string>{"https://store.example.org/deepreign"})
        << "a panel without an address opens nothing";
    EXPECT_TRUE(log.Contains("Open link: https://store.example.org/deepreign"));
    EXPECT_TRUE(log.Contains("Open link: "));

    GameObject* other = GameObject::Create("btnBack");
    // A control with another name must open nothing, so two addresses are open in the end: the
    // Steam one and the site.
    page->OnClick(other);
    page->OnClick(GameObject::Create("btnSite"));
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://maker.example.org");
    EXPECT_EQ(engine::Application::OpenedURLs().size(), 2u);
}

TEST_F(SocialNetworkPageTest, TheSiteLinksShowFromTheServersLevel) {
    SocialNetworkPage* page = MakePage();
    const int32_t least = GameDataOptions::accountManagementMinLevel;
    const int32_t before = ProfileInfo::Level();
    page->Create();
    // One level below the minimum, the minimum itself and three above it: a minimum of 5 would
    // give 4 hidden, 5 shown and 8 shown.
    for (const auto& [level, shown] : {std::pair{least - 1, false}, {least, true}, {least + 3, true}}) {
        ProfileInfo::level = level;
        page->Show();
        EXPECT_EQ(page->aligner->gameObject()->activeSelf(), shown) << level;
    }
    // The level is static and would otherwise carry over into later tests.
    ProfileInfo::level = before;
}

TEST(SocialPromo, ReadsItsDictionaryWithEmptyDefaults) {
    const JsonPrefs full(
        R"({"name": "VK", "texture": "linkPanel_vkontakte", "url": "https://vk.example.org"})");
    const SocialPromo promo = SocialPromo::fromDictionary(&full);
    EXPECT_EQ(promo.Name, "VK");
    EXPECT_EQ(promo.Texture, "linkPanel_vkontakte");
    EXPECT_EQ(promo.Url, "https://vk.example.org");
    // The name here is a number and the other two keys are absent; the checks cover the absent
    // ones, which must read as empty.
    const JsonPrefs bare(R"({"name": 5})");
    const SocialPromo empty = SocialPromo::fromDictionary(&bare);
    EXPECT_EQ(empty.Url, "");
    EXPECT_EQ(empty.Texture, "");
    EXPECT_EQ(SocialPromo::fromDictionary(nullptr).Name, "");
}

}  // namespace
