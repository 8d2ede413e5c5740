#include "game/bank/KitInfoPage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/PriceLocalizationAgent.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/json/Json.h"
#include "game/data/BankKit.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/HalvoProduct.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"

namespace {

using core::JsonNode;

constexpr char AS_DRAWN[] = "as drawn";

// A shown vehicle kit page with its header, its vehicle row and its pattern and decal rows, over a vehicle
// catalogue that holds ship 2 and empty pattern and decal catalogues.
class KitInfoPageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempContent content;
    VehicleKitInfoPage* page = nullptr;

    void SetUp() override {
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblVehicleKitHeader=All this for %%0\n");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        t.TickUntil([] { return Localizer::Loaded(); });
        JsonNode ship = JsonNode::parse(R"({"id": 2, "tankName": "Harrier"})");
        GameData::vehicleInfos.live().emplace(2, VehicleInfo(JsonView(ship)));

        auto* object = engine::GameObject::Create("Newbie.vehicle_kit_details");
        object->SetActive(false);
        engine::GameObject::Create("Wrapper", object->transform());
        page = object->AddComponent<VehicleKitInfoPage>();
        page->lblVehicleKitHeader = Text(object, "header");
        page->vehicleKitDetails_Vehicle = Text(Row(object, "VehicleRow"), "name");
        engine::GameObject* pattern = Row(object, "PatternRow");
        page->vehicleKitDetails_PatternImage =
            engine::GameObject::Create("image", pattern->transform())->AddComponent<engine::ui::Sprite>();
        page->vehicleKitDetails_PatternStats = Text(pattern, "stats");
        page->vehicleKitDetails_PatternTime = Text(pattern, "time");
        engine::GameObject* decal = Row(object, "DecalRow");
        page->vehicleKitDetails_DecalStats = Text(decal, "stats");
        page->vehicleKitDetails_DecalTime = Text(decal, "time");
        object->SetActive(true);
        t.Tick();
        page->SetActive(true);
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    static engine::GameObject* Row(engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->transform());
    }
    static engine::Ref<engine::ui::Label> Text(engine::GameObject* parent, const char* name) {
        engine::Ref<engine::ui::Label> label =
            engine::GameObject::Create(name, parent->transform())->AddComponent<engine::ui::Label>();
        label->SetText(AS_DRAWN);
        return label;
    }
    static BankKits::Kit Kit(const std::string& id, const std::string& content) {
        return *BankKits::Factory::Get(
            BankKits::Type::Newbie, "halvo.vehicle_kit",
            JsonNode::parse(R"({"itemId": ")" + id + R"(", "needToShow": true, "availableFrom": 0,
                "availableTo": 4000000000, "content": )" +
                            content + "}"));
    }
    void Open(const std::any& kit) {
        ParamDict windowData;
        windowData[KitInfoPage::PARAM_KIT] = kit;
        page->OnWindowDataChanged(windowData);
        page->UpdateElements();
    }
    static bool RowShown(const engine::Ref<engine::ui::Label>& element) {
        return element->transform()->parent()->gameObject()->activeSelf();
    }
};

TEST_F(KitInfoPageTest, AVehicleOnlyKitShowsItsVehicleRowAndHidesThePatternAndDecalRows) {
    Open(Kit("kit.a", R"({"Vehicle": 2})"));
    EXPECT_EQ(page->lblVehicleKitHeader->PlainText(), "All this for ") << "the store has not priced the kit";
    EXPECT_TRUE(RowShown(page->vehicleKitDetails_Vehicle));
    EXPECT_EQ(page->vehicleKitDetails_Vehicle->PlainText(), "Harrier");
    EXPECT_FALSE(RowShown(page->vehicleKitDetails_PatternStats));
    EXPECT_FALSE(RowShown(page->vehicleKitDetails_DecalStats));
}

TEST_F(KitInfoPageTest, APatternTheCatalogueLacksIsLoggedAndLeavesItsRowAsDrawn) {
    Open(Kit("kit.a", R"({"Vehicle": 2, "Pattern": 9})"));
    EXPECT_TRUE(RowShown(page->vehicleKitDetails_PatternStats));
    EXPECT_EQ(page->vehicleKitDetails_PatternStats->PlainText(), AS_DRAWN);
    EXPECT_EQ(page->vehicleKitDetails_PatternTime->PlainText(), AS_DRAWN);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't show vehicle_kit's camo!"));
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Can't show vehicle_kit's decal!"));
}

TEST_F(KitInfoPageTest, WindowDataWithoutAKitKeepsTheKitAndAnotherValueLeavesNone) {
    Open(Kit("kit.a", R"({"Vehicle": 2})"));
    page->OnWindowDataChanged(ParamDict());
    ASSERT_TRUE(page->kit);
    EXPECT_EQ(page->HalvoProductID(), "kit.a");
    Open(std::string("kit.b"));
    EXPECT_FALSE(page->kit);
    EXPECT_EQ(page->HalvoProductID(), "");
}

// The gold and VIP kit pages over a catalogue that sells both kits, each page shown with its own kind of kit
// and with the other's.
class CurrencyAndVipKitPagesTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::TempContent content;

    void SetUp() override {
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblCurrencyKitHeader=Gold kit for %%0\nlblCurrencyKitDetails_1=%%0 now\n"
                      "lblCurrencyKitDetails_2=%%0 a day\nlblOneTimeOfferVIP30DaysDetails=30 days for %%0\n");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        t.TickUntil([] { return Localizer::Loaded(); });
        for (const char* product :
             {R"({"id": "kit.gold", "type": "Kit", "isActive": true, "costForPlayer": 4.99,
                                        "currency": "USD", "price": {"currency": "Gold", "value": 1000}})",
              R"({"id": "kit.vip", "type": "Kit", "isActive": true, "costForPlayer": 2.99,
                                        "currency": "USD", "vipSeconds": 2592000})"}) {
            const JsonNode node = JsonNode::parse(product);
            HalvoProduct record(JsonView(node));
            GameData::productCatalog->try_emplace(record.ID, record);
        }
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    template <class Page>
    Page* MakePage(const char* name) {
        auto* object = engine::GameObject::Create(name);
        object->SetActive(false);
        engine::GameObject::Create("Wrapper", object->transform());
        return object->AddComponent<Page>();
    }
    static engine::Ref<engine::ui::Label> Text(engine::GameObject* parent, const char* name) {
        engine::Ref<engine::ui::Label> label =
            engine::GameObject::Create(name, parent->transform())->AddComponent<engine::ui::Label>();
        label->SetText(AS_DRAWN);
        return label;
    }
    static engine::Ref<LabelLocalizationAgent> Agent(engine::GameObject* parent, const char* key) {
        auto* object = engine::GameObject::Create(key, parent->transform());
        object->AddComponent<engine::ui::Label>();
        engine::Ref<LabelLocalizationAgent> agent = object->AddComponent<LabelLocalizationAgent>();
        agent->key = key;
        return agent;
    }
    static BankKits::Kit Kit(const char* entity, const std::string& fields) {
        return *BankKits::Factory::Get(BankKits::Type::Newbie, entity,
                                       JsonNode::parse(R"({"needToShow": true, "availableFrom": 0,
                                           "availableTo": 4000000000, )" +
                                                       fields + "}"));
    }
    static BankKits::Kit GoldKit() {
        return Kit("halvo.gold_kit",
                   R"("itemId": "kit.gold", "displayedAmount": 3000, "dailyReward": 200, "duration": 10)");
    }
    static BankKits::Kit VipKit() { return Kit("halvo.vip_kit", R"("itemId": "kit.vip")"); }
    void Open(KitInfoPage* page, const BankKits::Kit& kit) {
        page->gameObject()->SetActive(true);
        t.Tick();
        page->SetActive(true);
        ParamDict windowData;
        windowData[KitInfoPage::PARAM_KIT] = kit;
        page->OnWindowDataChanged(windowData);
        page->Show();
    }
    static std::string Shown(const engine::Ref<LabelLocalizationAgent>& agent) {
        return agent->GetComponent<engine::ui::Label>()->PlainText();
    }
};

TEST_F(CurrencyAndVipKitPagesTest, TheGoldKitPageShowsItsPriceItsAmountsAndWhatItPaysEachDay) {
    auto* page = MakePage<CurrencyKitInfoPage>("Newbie.gold_kit_details");
    engine::GameObject* wrapper = page->gameObject();
    page->priceLabels = {Text(wrapper, "price1"), Text(wrapper, "price2")};
    page->lblCurrencyKitHeader = Agent(wrapper, "lblCurrencyKitHeader");
    page->lblCurrencyKitDetails_1 = Agent(wrapper, "lblCurrencyKitDetails_1");
    page->lblCurrencyKitDetails_2 = Agent(wrapper, "lblCurrencyKitDetails_2");
    page->lblTime = Text(wrapper, "time");
    page->award = engine::GameObject::Create("award", wrapper->transform())->AddComponent<PriceRenderer>();
    Open(page, VipKit());
    EXPECT_EQ(page->CurrencyKit(), nullptr);
    EXPECT_EQ(page->priceLabels[0]->PlainText(), AS_DRAWN) << "a VIP kit is none of this page's";

    Open(page, GoldKit());
    ASSERT_NE(page->CurrencyKit(), nullptr);
    const std::string price = PriceLocalizationAgent::GetLocalizedString("kit.gold");
    ASSERT_FALSE(price.empty());
    for (const engine::Ref<engine::ui::Label>& label : page->priceLabels)
        EXPECT_EQ(label->PlainText(), price);
    EXPECT_EQ(Shown(page->lblCurrencyKitHeader), "Gold kit for " + price);
    EXPECT_EQ(Shown(page->lblCurrencyKitDetails_1), "1000 now") << "the product's own amount";
    EXPECT_EQ(Shown(page->lblCurrencyKitDetails_2), "200 a day");
    ASSERT_TRUE(page->award->Price());
    EXPECT_EQ(page->award->Price()->value, 3000);
    EXPECT_EQ(page->award->Price()->currency, ProfileInfo::PriceCurrency::Gold);
    EXPECT_NE(page->lblTime->PlainText(), AS_DRAWN);
}

TEST_F(CurrencyAndVipKitPagesTest, TheVipKitPageShowsItsPriceInEveryLabelAndItsDetails) {
    auto* page = MakePage<NewbieVIPKitInfoPage>("Newbie.vip_kit_details");
    engine::GameObject* wrapper = page->gameObject();
    page->vipKitPriceLabels = {Text(wrapper, "price")};
    page->lblOneTimeOfferVIP30DaysDetails = Text(wrapper, "details");
    Open(page, GoldKit());
    EXPECT_EQ(page->VIPKit(), nullptr);
    EXPECT_EQ(page->lblOneTimeOfferVIP30DaysDetails->PlainText(), AS_DRAWN);

    Open(page, VipKit());
    ASSERT_NE(page->VIPKit(), nullptr);
    const std::string price = PriceLocalizationAgent::GetLocalizedString("kit.vip");
    ASSERT_FALSE(price.empty());
    EXPECT_EQ(page->vipKitPriceLabels[0]->PlainText(), price);
    EXPECT_EQ(page->lblOneTimeOfferVIP30DaysDetails->PlainText(), "30 days for " + price);
}

}  // namespace
