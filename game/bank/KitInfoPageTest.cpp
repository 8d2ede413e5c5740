/*
 * Checks what the kit details pages write into their labels, sprites and rows once a kit reaches
 * them as window data. Each fixture starts a test engine, writes a small English text table, waits
 * for the Localizer and fills the static GameData catalogues. Pages are wired by hand from bare
 * game objects whose texts and sprites start out as a marker, so an element the page left alone
 * can be told from one it wrote. A test builds a kit from JSON through BankKits::Factory, passes
 * it in under PARAM_KIT, lets the page draw and compares the elements.
 */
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
#include "game/core/json/JsonPrefs.h"
#include "game/data/BankKit.h"
#include "game/data/BodykitData.h"
#include "game/data/CrewInfo.h"
#include "game/data/DecorationsData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataAppearance.h"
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

// Starting text of the labels and starting sprite name of the images. An element still equal to it
// was not written by the page; where the exact result is not fixed, a test checks only that the
// value differs from it.
constexpr char AS_DRAWN[] = "as drawn";

// A shown vehicle kit page with its header, its vehicle row and its pattern and decal rows, over a vehicle
// catalogue that holds ship 2 and empty pattern and decal catalogues.
class KitInfoPageTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempContent content;
    // Points at the component added in SetUp; the fixture does not own it and does not delete it.
    VehicleKitInfoPage* page = nullptr;

    void SetUp() override {
        // Written before the Localizer exists, so that the file is there when it loads. The price
        // takes the place of %%0 in the header.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblVehicleKitHeader=All this for %%0\n");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The texts arrive over engine ticks; a page drawn before Loaded() turns true could miss
        // them.
        t.TickUntil([] { return Localizer::Loaded(); });
        JsonNode ship = JsonNode::parse(R"({"id": 2, "tankName": "Harrier"})");
        // Kits refer to this entry by its id: "Vehicle": 2 in a kit's content yields the name
        // Harrier.
        GameData::vehicleInfos.live().emplace(2, VehicleInfo(JsonView(ship)));

        auto* object = engine::GameObject::Create("Newbie.vehicle_kit_details");
        // The object is inactive while the page is added and its fields are filled, and turns
        // active only after the last of them is set.
        object->SetActive(false);
        engine::GameObject::Create("Wrapper", object->transform());
        page = object->AddComponent<VehicleKitInfoPage>();
        page->lblVehicleKitHeader = Text(object, "header");
        // Each row element sits directly below its row object, because RowShown looks at the
        // parent. A label placed deeper would report on the wrong object.
        page->vehicleKitDetails_Vehicle = Text(Row(object, "VehicleRow"), "name");
        engine::GameObject* pattern = Row(object, "PatternRow");
        page->vehicleKitDetails_PatternImage =
            engine::GameObject::Create("image", pattern->transform())->AddComponent<engine::ui::Sprite>();
        page->vehicleKitDetails_PatternStats = Text(pattern, "stats");
        page->vehicleKitDetails_PatternTime = Text(pattern, "time");
        // The decal row gets no image, and spriteFromAssetBundle and the price labels are not set
        // either, so the page has to draw without them in these tests.
        engine::GameObject* decal = Row(object, "DecalRow");
        page->vehicleKitDetails_DecalStats = Text(decal, "stats");
        page->vehicleKitDetails_DecalTime = Text(decal, "time");
        object->SetActive(true);
        t.Tick();
        // The page has an active state of its own, set here after its game object has been
        // activated and has had a tick.
        page->SetActive(true);
    }
    // The dispatcher, localizer, profile and catalogues are reached through statics and outlive
    // the fixture object, so without these resets the next test would start with this one's
    // entries.
    void TearDown() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    static engine::GameObject* Row(engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->transform());
    }
    // Makes a label on a new child of the parent and gives it the marker text.
    static engine::Ref<engine::ui::Label> Text(engine::GameObject* parent, const char* name) {
        engine::Ref<engine::ui::Label> label =
            engine::GameObject::Create(name, parent->transform())->AddComponent<engine::ui::Label>();
        label->SetText(AS_DRAWN);
        return label;
    }
    // Builds a newbie vehicle kit. The id goes in between quotes, but the content goes in as raw
    // JSON and must be a complete value such as {"Vehicle": 2}. The factory's result is
    // dereferenced at once, so the JSON has to be one it makes a kit from.
    static BankKits::Kit Kit(const std::string& id, const std::string& content) {
        return *BankKits::Factory::Get(
            BankKits::Type::Newbie, "halvo.vehicle_kit",
            JsonNode::parse(R"({"itemId": ")" + id + R"(", "needToShow": true, "availableFrom": 0,
                "availableTo": 4000000000, "content": )" +
                            content + "}"));
    }
    // Takes std::any so that a test can also pass a value that is no kit. It calls UpdateElements
    // directly and not Show, unlike Open in the other two fixtures.
    void Open(const std::any& kit) {
        ParamDict windowData;
        windowData[KitInfoPage::PARAM_KIT] = kit;
        page->OnWindowDataChanged(windowData);
        page->UpdateElements();
    }
    // Reads the row's own active flag, whatever the state of the objects above it.
    static bool RowShown(const engine::Ref<engine::ui::Label>& element) {
        return element->transform()->parent()->gameObject()->activeSelf();
    }
};

// This fixture adds nothing to the product catalogue, so kit.a has no price, %%0 becomes empty and
// the header ends after its blank. The kit names neither a pattern nor a decal, which is what
// hides those two rows.
TEST_F(KitInfoPageTest, AVehicleOnlyKitShowsItsVehicleRowAndHidesThePatternAndDecalRows) {
    Open(Kit("kit.a", R"({"Vehicle": 2})"));
    EXPECT_EQ(page->lblVehicleKitHeader->PlainText(), "All this for ") << "the store has not priced the kit";
    EXPECT_TRUE(RowShown(page->vehicleKitDetails_Vehicle));
    EXPECT_EQ(page->vehicleKitDetails_Vehicle->PlainText(), "Harrier");
    EXPECT_FALSE(RowShown(page->vehicleKitDetails_PatternStats));
    EXPECT_FALSE(RowShown(page->vehicleKitDetails_DecalStats));
}

// A pattern the kit names but the catalogue lacks differs from one the kit does not name: id 9
// keeps the row visible, its texts stay untouched and an error is logged.
TEST_F(KitInfoPageTest, APatternTheCatalogueLacksIsLoggedAndLeavesItsRowAsDrawn) {
    Open(Kit("kit.a", R"({"Vehicle": 2, "Pattern": 9})"));
    EXPECT_TRUE(RowShown(page->vehicleKitDetails_PatternStats));
    EXPECT_EQ(page->vehicleKitDetails_PatternStats->PlainText(), AS_DRAWN);
    EXPECT_EQ(page->vehicleKitDetails_PatternTime->PlainText(), AS_DRAWN);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't show vehicle_kit's camo!"));
    // The kit names no decal, so its absence is a normal case and must not be logged as an error.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Can't show vehicle_kit's decal!"));
}

// Takes one page through three states: a kit is set, window data without the key keeps it, and a
// value of another type clears it.
TEST_F(KitInfoPageTest, WindowDataWithoutAKitKeepsTheKitAndAnotherValueLeavesNone) {
    Open(Kit("kit.a", R"({"Vehicle": 2})"));
    page->OnWindowDataChanged(ParamDict());
    ASSERT_TRUE(page->kit);
    EXPECT_EQ(page->HalvoProductID(), "kit.a");
    // The string looks like a product id, yet it is the type of the value that counts: anything
    // but a Kit leaves the optional empty, and the product id with it.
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
        // One key=text pair per line. The header and the VIP details take the price for %%0; the
        // other two take amounts.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblCurrencyKitHeader=Gold kit for %%0\nlblCurrencyKitDetails_1=%%0 now\n"
                      "lblCurrencyKitDetails_2=%%0 a day\nlblOneTimeOfferVIP30DaysDetails=30 days for %%0\n");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        t.TickUntil([] { return Localizer::Loaded(); });
        // The gold product itself carries 1000 Gold, which the page reads apart from the kit's own
        // figures. The VIP product's 2592000 seconds are 30 days of 86400.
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
    // Returns the page with its object still inactive, so a test can set the fields it needs
    // before Open activates it.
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
    // The agent shares its object with a label, added first, and Shown reads the text back from
    // that label. The key selects the line of the text table and doubles as the object's name.
    static engine::Ref<LabelLocalizationAgent> Agent(engine::GameObject* parent, const char* key) {
        auto* object = engine::GameObject::Create(key, parent->transform());
        object->AddComponent<engine::ui::Label>();
        engine::Ref<LabelLocalizationAgent> agent = object->AddComponent<LabelLocalizationAgent>();
        agent->key = key;
        return agent;
    }
    // The fields are pasted in after a trailing comma, so they must be at least one JSON member,
    // without braces. The entity decides whether the result is a gold or a VIP kit.
    static BankKits::Kit Kit(const char* entity, const std::string& fields) {
        return *BankKits::Factory::Get(BankKits::Type::Newbie, entity,
                                       JsonNode::parse(R"({"needToShow": true, "availableFrom": 0,
                                           "availableTo": 4000000000, )" +
                                                       fields + "}"));
    }
    // The figures fit together: 1000 at once from the product plus 200 a day for 10 days makes the
    // displayed 3000. As all three differ, a label showing the wrong one fails the test.
    static BankKits::Kit GoldKit() {
        return Kit("halvo.gold_kit",
                   R"("itemId": "kit.gold", "displayedAmount": 3000, "dailyReward": 200, "duration": 10)");
    }
    static BankKits::Kit VipKit() { return Kit("halvo.vip_kit", R"("itemId": "kit.vip")"); }
    // The kit is handed over before Show, so that Show finds it when it picks the page's own kind
    // of kit. A test may call this again on the same page with another kit.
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

// The same page is opened twice: the VIP kit must leave CurrencyKit() null and the labels
// unwritten, then the gold kit must fill them all.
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
    // The expected price comes from the agent, so the test does not fix its format. The check that
    // it is not empty keeps the comparisons below from passing with nothing shown.
    const std::string price = PriceLocalizationAgent::GetLocalizedString("kit.gold");
    ASSERT_FALSE(price.empty());
    for (const engine::Ref<engine::ui::Label>& label : page->priceLabels)
        EXPECT_EQ(label->PlainText(), price);
    EXPECT_EQ(Shown(page->lblCurrencyKitHeader), "Gold kit for " + price);
    EXPECT_EQ(Shown(page->lblCurrencyKitDetails_1), "1000 now") << "the product's own amount";
    EXPECT_EQ(Shown(page->lblCurrencyKitDetails_2), "200 a day");
    ASSERT_TRUE(page->award->Price());
    // The award shows the kit's displayedAmount, while the first details line shows the product's
    // 1000.
    EXPECT_EQ(page->award->Price()->value, 3000);
    EXPECT_EQ(page->award->Price()->currency, ProfileInfo::PriceCurrency::Gold);
    EXPECT_NE(page->lblTime->PlainText(), AS_DRAWN);
}

// lblTime and vipDescriptions are not set here, so the page is also drawn without them.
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
    // The 30 is part of the text table's line and is not worked out from the product's seconds;
    // the price is the only part filled in.
    EXPECT_EQ(page->lblOneTimeOfferVIP30DaysDetails->PlainText(), "30 days for " + price);
}

// The animal title's vehicle and crew kit pages over catalogues that hold vehicle 2, crew 3, booster 3 (a
// 25 % damage gain for a day) and decorations 4 and 12, and sell both kits.
class KitInfoPageBQTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::TempContent content;

    void SetUp() override {
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblVehicleKitHeader=All this for %%0\nlblBooster=Booster %%0\n");
        std::string sprites;
        // Every sprite name the pages may ask for, with the marker among them as the starting
        // picture. Vehicle and crew ids are padded to two digits, decoration ids are not: 2 gives
        // unit_02, 4 gives decor_4.
        for (const char* name : {AS_DRAWN, "03", "unit_02", "crew_03", "decor_4", "decor_12"})
            sprites +=
                std::string(sprites.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "size": [8, 8]})";
        // The path below resources, without its extension, is the collection name that Image sets.
        content.Write("resources/Test/KitPictures.json", R"({"sprites": [)" + sprites + "]}");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        t.TickUntil([] { return Localizer::Loaded(); });
        JsonNode ship = JsonNode::parse(R"({"id": 2, "tankName": "Badger"})");
        GameData::vehicleInfos.live().emplace(2, VehicleInfo(JsonView(ship)));
        // The gain is a fraction: 0.25 is shown as +25%.
        JsonNode decal = JsonNode::parse(R"({"id": 3, "lifetime": 24, "damageGain": 0.25})");
        GameData::decalInfos.live().insert_or_assign(3, DecalData(JsonView(decal)));
        GameData::crewInfos.live().emplace();
        GameData::crewInfos->emplace(3, CrewInfo(JsonPrefs(R"({"id": 3, "name": "Pack"})")));
        for (int id : {4, 12}) {
            bool failed = false;
            GameDataAppearance::decorationInfos->emplace(
                id, DecorationsData(JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "position": 0,
                    "price": {"currency": "Silver", "value": 100}, "target": "Tank", "type": "Camouflage",
                    "rarity": "Usual", "special": false, "targetId": ""})"),
                                    failed));
            // The constructor reports a refused record through the flag. A fatal failure in SetUp
            // also keeps gtest from running the test body.
            ASSERT_FALSE(failed);
        }
        // Both kits get a cost, so their price text is not empty.
        for (const char* id : {"kit.beast", "kit.crew"}) {
            const JsonNode node =
                JsonNode::parse(std::string(R"({"id": ")") + id +
                                R"(", "type": "Kit", "isActive": true, "costForPlayer": 1.99,
                                                      "currency": "USD"})");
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
    static engine::GameObject* Row(KitInfoPage* page, const char* name) {
        return engine::GameObject::Create(name, page->transform());
    }
    static engine::Ref<engine::ui::Label> Text(engine::GameObject* parent, const char* name) {
        engine::Ref<engine::ui::Label> label =
            engine::GameObject::Create(name, parent->transform())->AddComponent<engine::ui::Label>();
        label->SetText(AS_DRAWN);
        return label;
    }
    // Sets the collection first and then the marker, which is one of that collection's sprites.
    static engine::Ref<engine::ui::Sprite> Image(engine::GameObject* parent, const char* name) {
        engine::Ref<engine::ui::Sprite> image =
            engine::GameObject::Create(name, parent->transform())->AddComponent<engine::ui::Sprite>();
        image->SetCollection("Test/KitPictures");
        image->SetSprite(AS_DRAWN);
        return image;
    }
    // The content is pasted in as raw JSON, so the text null is a valid argument and stands for a
    // kit without content.
    static BankKits::Kit Kit(const char* entity, const char* id, const std::string& kitContent) {
        return *BankKits::Factory::Get(BankKits::Type::Newbie, entity,
                                       JsonNode::parse(std::string(R"({"itemId": ")") + id +
                                                       R"(", "needToShow": true, "availableFrom": 0,
                                           "availableTo": 4000000000, "content": )" +
                                                       kitContent + "}"));
    }
    static BankKits::Kit VehicleKit(const std::string& kitContent) {
        return Kit("halvo.vehicle_kit", "kit.beast", kitContent);
    }
    static BankKits::Kit CrewKit(const std::string& kitContent) {
        return Kit("halvo.crew_kit", "kit.crew", kitContent);
    }
    // The vehicle kit page with its vehicle and booster rows and four decoration images.
    VehicleKitInfoPageBQ* VehiclePage() {
        auto* page = MakePage<VehicleKitInfoPageBQ>("Newbie.vehicle_kit_details");
        page->vehicleKitPriceLabels = {Text(page->gameObject(), "price")};
        page->lblVehicleKitHeader = Text(page->gameObject(), "header");
        page->lblTime = Text(page->gameObject(), "time");
        engine::GameObject* vehicle = Row(page, "VehicleRow");
        page->sprVehicleKit = Image(vehicle, "image");
        page->lblVehicleKitDetails = Text(vehicle, "name");
        engine::GameObject* booster = Row(page, "BoosterRow");
        page->sprBooster = Image(booster, "image");
        page->lblBoosterDetails = Text(booster, "details");
        page->lblBoosterTime = Text(booster, "time");
        // One image more than the three decoration ids a test passes, to show what happens to an
        // image without an id.
        for (const char* name : {"decor1", "decor2", "decor3", "decor4"})
            page->decorationsImages.push_back(Image(page->gameObject(), name));
        return page;
    }
    void Open(KitInfoPage* page, const BankKits::Kit& kit) {
        page->gameObject()->SetActive(true);
        t.Tick();
        page->SetActive(true);
        ParamDict windowData;
        windowData[KitInfoPage::PARAM_KIT] = kit;
        page->OnWindowDataChanged(windowData);
        page->Show();
    }
    // Takes a plain component, so labels and sprites can both be asked about.
    static bool RowShown(const engine::Component* element) {
        return element->transform()->parent()->gameObject()->activeSelf();
    }
    // Gives one entry per image, with "hidden" for an inactive one, so that visibility and picture
    // are compared together and in order.
    static std::vector<std::string> Images(const std::vector<engine::Ref<engine::ui::Sprite>>& images) {
        std::vector<std::string> shown;
        for (const engine::Ref<engine::ui::Sprite>& image : images)
            shown.push_back(image->gameObject()->activeSelf() ? image->spriteName() : "hidden");
        return shown;
    }
};

TEST_F(KitInfoPageBQTest, AVehicleKitShowsItsPriceVehicleBoosterAndTheDecorationsTheCatalogueHolds) {
    VehicleKitInfoPageBQ* page = VehiclePage();
    // Ids go to images by position: 4 to the first, 99 to the second and 12 to the third. The
    // unknown 99 hides its own image and does not let 12 move up.
    Open(page, VehicleKit(R"({"Vehicle": 2, "Decal": 3, "Decorations": [4, 99, 12]})"));
    const std::string price = PriceLocalizationAgent::GetLocalizedString("kit.beast");
    ASSERT_FALSE(price.empty());
    EXPECT_EQ(page->vehicleKitPriceLabels[0]->PlainText(), price);
    EXPECT_EQ(page->lblVehicleKitHeader->PlainText(), "All this for " + price);
    EXPECT_EQ(page->sprVehicleKit->spriteName(), "unit_02");
    EXPECT_EQ(page->lblVehicleKitDetails->PlainText(), "Badger");
    EXPECT_EQ(page->sprBooster->spriteName(), GameData::decalInfos->at(3).IdString());
    EXPECT_EQ(page->lblBoosterDetails->PlainText(), "Booster +25%");
    EXPECT_EQ(page->lblBoosterTime->PlainText(), GameData::decalInfos->at(3).FullLifetimeString());
    EXPECT_EQ(Images(page->decorationsImages),
              (std::vector<std::string>{"decor_4", "hidden", "decor_12", AS_DRAWN}))
        << "an id outside the catalogue hides its image; an image past the list stays as drawn";
    EXPECT_NE(page->lblTime->PlainText(), AS_DRAWN);
}

// A decal the catalogue lacks hides the row just like a missing one, whereas VehicleKitInfoPage
// keeps the row of an unknown pattern visible. The header is written in every case, even for a kit
// without content.
TEST_F(KitInfoPageBQTest, AVehicleKitHidesTheRowsOfWhatItLacksOrTheCatalogueDoesNotHold) {
    struct Case {
        const char* content;
        bool vehicleRow;
        bool boosterRow;
    };
    for (const Case& c :
         {Case{R"({"Vehicle": 2})", true, false}, Case{R"({"Vehicle": 2, "Decal": 9})", true, false},
          Case{R"({"Decal": 3})", false, true}, Case{"null", false, false}}) {
        // A new page for each case, so a row hidden by one case cannot affect the next.
        VehicleKitInfoPageBQ* page = VehiclePage();
        Open(page, VehicleKit(c.content));
        EXPECT_EQ(RowShown(page->lblVehicleKitDetails.get()), c.vehicleRow) << c.content;
        EXPECT_EQ(RowShown(page->sprBooster.get()), c.boosterRow) << c.content;
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix test that leaves the price open.
        EXPECT_EQ(page->lblVehicleKitHeader->PlainText().rfind("All this for ", 0), 0u) << c.content;
    }
}

TEST_F(KitInfoPageBQTest, ACrewKitShowsItsCrewAndDecorationsUpToTheFirstMissingImage) {
    auto* page = MakePage<CrewKitInfoPageBQ>("Newbie.crew_kit_details");
    page->priceLabels = {Text(page->gameObject(), "price1"), Text(page->gameObject(), "price2")};
    page->lblCrewKitHeader = Text(page->gameObject(), "header");
    page->lblTime = Text(page->gameObject(), "time");
    engine::GameObject* crew = Row(page, "CrewRow");
    page->sprCrewKit = Image(crew, "image");
    page->lblCrewKitDetails = Text(crew, "name");
    // The null in the middle is deliberate: the page stops filling images there, although a usable
    // one follows.
    page->decorationsImages = {Image(page->gameObject(), "decor1"), nullptr,
                               Image(page->gameObject(), "decor3")};
    Open(page, VehicleKit(R"({"Vehicle": 2})"));
    EXPECT_EQ(page->CrewKit(), nullptr);
    EXPECT_EQ(page->lblCrewKitHeader->PlainText(), AS_DRAWN) << "a vehicle kit is none of this page's";

    // Decoration 12 goes to the first image, the first 4 meets the null and ends the run, and the
    // last 4 is not drawn, so the third image keeps its marker.
    Open(page, CrewKit(R"({"Crew": 3, "Decorations": [12, 4, 4]})"));
    const std::string price = PriceLocalizationAgent::GetLocalizedString("kit.crew");
    for (const engine::Ref<engine::ui::Label>& label : page->priceLabels)
        EXPECT_EQ(label->PlainText(), price);
    EXPECT_EQ(page->lblCrewKitHeader->PlainText(), "All this for " + price) << "the vehicle kit's header key";
    EXPECT_TRUE(RowShown(page->lblCrewKitDetails.get()));
    EXPECT_EQ(page->sprCrewKit->spriteName(), "crew_03");
    EXPECT_EQ(page->lblCrewKitDetails->PlainText(), "Pack");
    EXPECT_NE(page->lblTime->PlainText(), AS_DRAWN);
    EXPECT_EQ(page->decorationsImages[0]->spriteName(), "decor_12");
    EXPECT_EQ(page->decorationsImages[2]->spriteName(), AS_DRAWN) << "past the missing second image";

    // The previous opening wrote the time, so the marker is put back; otherwise an old time could
    // not be told from a newly written one.
    page->lblTime->SetText(AS_DRAWN);
    // Without "Crew" the crew row hides and the time is not written, although the kit is still a
    // crew kit.
    Open(page, CrewKit(R"({"Decorations": []})"));
    EXPECT_FALSE(RowShown(page->lblCrewKitDetails.get()));
    EXPECT_EQ(page->lblTime->PlainText(), AS_DRAWN) << "the time belongs to the crew row";
}

}  // namespace
