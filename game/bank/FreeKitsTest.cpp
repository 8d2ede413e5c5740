/*
 * Runs the free-vehicle item and the two free-offer pages inside a test engine. SetUp writes the
 * texts and sprites to temporary content and puts one decal in the catalogue. A page test makes
 * its page in an inactive object, assigns the fields, fills the shared bonus through Bonus and
 * then calls StartBankAndPager, which wakes the page, the bank and the pager. The pages point at
 * the fixture's bonus, so a later Bonus call changes what the next redraw shows. TearDown resets
 * the static state, so one test's data does not reach the next.
 */
#include "game/bank/FreeKits.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/BodykitData.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

namespace {

using core::JsonNode;

// Put into labels beforehand, so that a label the redraw left alone can be told from one it wrote.
constexpr char TEMPLATE_TEXT[] = "as drawn";

// An initialised bank behind a pager that knows the bank and the two free-offer pages, the decal catalogue
// holding decal 2 (+4 % damage for a day), and the texts the pages read.
class FreeKitsTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the other members and destroyed after them.
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    engine::testing::LogCapture log;
    engine::testing::TempContent content;
    BonusForPurchaseOptions bonus;

    void SetUp() override {
        // The %%0 is where the value goes: a bonus of 12 fuel turns the second text into "+12
        // fuel".
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblFreeVehicleDetails=Buy for %%0\nlbl2FreeFuel=+%%0 fuel\nlblBooster=Booster %%0\n");
        std::string sprites;
        // The names follow the ids in Bonus: crew 3 is crew_03, tank 2 is unit_02, decorations 5
        // and 6 are decor_05 and decor_06. Decorations 4 and 7 need no picture, as the kit test
        // has no slot for them.
        for (const char* name : {"2", "02", "crew_03", "unit_02", "decor_03", "decor_05", "decor_06"})
            sprites +=
                std::string(sprites.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "size": [8, 8]})";
        content.Write("resources/Test/Pictures.json", R"({"sprites": [)" + sprites + "]}");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        // Loading takes engine ticks, so SetUp waits here; the files above have to be written
        // before this point.
        t.TickUntil([] { return Localizer::Loaded(); });
        // The gain is a fraction: 0.04 is what the kit page shows as +4%.
        JsonNode decal = JsonNode::parse(R"({"id": 2, "lifetime": 24, "damageGain": 0.04})");
        GameData::decalInfos.live().insert_or_assign(2, DecalData(JsonView(decal)));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Both strings are pasted into the JSON unquoted, so they must be JSON arrays themselves:
    // `items` holds the ids of the packs that earn the bonus, and "[]" means none does. A
    // camouflage of 0 stands for no camouflage. Fuel, tank, decal and crew are fixed.
    void Bonus(const std::string& items, int32_t camouflage, const std::string& decorations) {
        bonus.ParseOptions(JsonNode::parse(R"({"BonusItems": {"fuel": 12, "items": )" + items +
                                           R"(, "tank": {"tankId": 2, "camouflageId": )" +
                                           std::to_string(camouflage) + R"(, "decalId": 2, "decorations": )" +
                                           decorations +
                                           R"(}, "crew": {"crewId": 3, "decorations": [3, 4]}}})"));
    }
    // The sprite branch is dropped at compile time for other types, so they need no SetCollection.
    // The collection's name is the path of the JSON file from SetUp without the resources folder
    // and the extension.
    template <class T>
    engine::Ref<T> Child(engine::GameObject* parent, const char* name) {
        engine::Ref<T> child = engine::GameObject::Create(name, parent->transform())->AddComponent<T>();
        if constexpr (std::is_same_v<T, engine::ui::Sprite>)
            child->SetCollection("Test/Pictures");
        return child;
    }
    engine::Ref<engine::ui::Label> Text(engine::GameObject* parent, const char* name) {
        engine::Ref<engine::ui::Label> label = Child<engine::ui::Label>(parent, name);
        label->SetText(TEMPLATE_TEXT);
        return label;
    }
    // The bank and the pages are made in an inactive object, so that they wake with their fields set.
    template <class Page>
    Page* MakePage(const char* name, engine::GameObject*& object) {
        // The object is handed back still inactive. The caller sets the page's fields before
        // StartBankAndPager turns it on.
        object = engine::GameObject::Create(name);
        object->SetActive(false);
        engine::GameObject::Create("Wrapper", object->transform());
        Page* page = object->AddComponent<Page>();
        page->brOptions = &bonus;
        return page;
    }
    // Expects a page from MakePage with its fields set and the bonus filled. The pager gets three
    // entries, of which MainMenu has no page behind it.
    void StartBankAndPager(HangarPage* page, const char* pageName) {
        auto* bankObject = engine::GameObject::Create("Bank");
        bankObject->SetActive(false);
        engine::GameObject::Create("Wrapper", bankObject->transform());
        Bank* bank = bankObject->AddComponent<Bank>();
        auto* pagerObject = engine::GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        for (const auto& [name, hangarPage] : {std::pair<const char*, HangarPage*>{"MainMenu", nullptr},
                                               {Bank::PAGE_NAME, bank},
                                               {pageName, page}}) {
            GUIPager::Page entry;
            entry.name = name;
            entry.hangarPage = hangarPage;
            pager->pages.push_back(std::move(entry));
        }
        // The page is turned on first, so it is already awake when the bank starts; the pager
        // follows once its list is complete.
        page->gameObject()->SetActive(true);
        bankObject->SetActive(true);
        pagerObject->SetActive(true);
        t.Tick(3);
        // ASSERT_TRUE leaves the function with a bare return, so this helper has to stay void.
        ASSERT_TRUE(Bank::IsInitialized());
    }
};

// 12.9 must give +12%, where rounding would give +13%, and 0.4 must give +0% rather than an empty
// label.
TEST_F(FreeKitsTest, TheItemShowsTheCamouflageGainCutToAWholePercent) {
    for (const auto& [gain, shown] :
         {std::pair{12.9F, "+12%"}, std::pair{3.0F, "+3%"}, std::pair{0.4F, "+0%"}}) {
        GameData::SetFreeVehicleCamoGain(gain);
        auto* object = engine::GameObject::Create("FreeVehicle");
        object->SetActive(false);
        auto* item = object->AddComponent<FreeVehicleItem>();
        item->lblGain = Child<engine::ui::Label>(object, "gain");
        object->SetActive(true);
        // The parameters can be empty because the gain comes from GameData, set at the top of the
        // loop.
        item->Initialize({});
        EXPECT_EQ(item->lblGain->PlainText(), shown) << gain;
        EXPECT_EQ(item->GetUniqId(), "FreeVehicle");
    }
}

// Goes through three states of one page: no pack earns the bonus, then a pack does and the bank's
// event redraws the page, then the receive button is clicked.
TEST_F(FreeKitsTest, TheVehiclePageDrawsTheBonusOnlyWhilePacksEarnItAndItsButtonOpensTheGoldTab) {
    engine::GameObject* object = nullptr;
    auto* page = MakePage<FreeVehicleDetailsPage>(FreeVehicleItem::DETAILS_PAGE, object);
    page->lblFreeVehicleDetails = Text(object, "details");
    page->lblExtraFuel = Text(object, "fuel");
    page->lblVehicleName = Text(object, "name");
    auto* camoRow = engine::GameObject::Create("Camo", object->transform());
    page->sprCamo = Child<engine::ui::Sprite>(camoRow, "spr");
    page->lblFreeCamoBonus = Text(camoRow, "bonus");
    page->lblFreeCamoTime = Text(camoRow, "time");
    auto* decalRow = engine::GameObject::Create("Decal", object->transform());
    page->sprDecal = Child<engine::ui::Sprite>(decalRow, "spr");
    page->lblFreeDecalBonus = Text(decalRow, "bonus");
    page->lblFreeDecalTime = Text(decalRow, "time");
    page->btnRecieveFreeVehicle = Child<engine::ui::Button>(object, "receive");
    Bonus("[]", 0, "[]");
    StartBankAndPager(page, FreeVehicleItem::DETAILS_PAGE);

    // The bank is known to be ready here, so only the empty pack list can hold the redraw back.
    page->UpdateElements();
    for (const auto& label : {page->lblFreeVehicleDetails, page->lblExtraFuel, page->lblFreeDecalBonus})
        EXPECT_EQ(label->PlainText(), TEMPLATE_TEXT) << "no pack earns the bonus: the page stays as drawn";
    // The bonus has no camouflage, so a redraw would have hidden this sprite; its being active
    // shows that none ran.
    EXPECT_TRUE(page->sprCamo->gameObject()->activeSelf());

    Bonus(R"(["com.deepreign.gold.medium"])", 0, "[]");
    // Reaches the redraw through the page's subscription instead of calling UpdateElements
    // directly.
    Dispatcher::Send<EventId::BankInitialized>();
    EXPECT_EQ(page->lblFreeVehicleDetails->PlainText(), "Buy for ") << "the store has not priced the pack";
    EXPECT_EQ(page->lblExtraFuel->PlainText(), "+12 fuel");
    // Checks activeSelf, so it is the sprite's own object that must be off, not just a parent. The
    // two labels beside it must keep their text.
    EXPECT_FALSE(page->sprCamo->gameObject()->activeSelf()) << "no camouflage in the bonus";
    EXPECT_EQ(page->lblFreeCamoBonus->PlainText(), TEMPLATE_TEXT);
    EXPECT_EQ(page->lblFreeCamoTime->PlainText(), TEMPLATE_TEXT);
    EXPECT_EQ(page->sprDecal->spriteName(), "2");
    // Compared with the catalogue's own strings, so the test does not depend on how a gain or a
    // lifetime is worded.
    EXPECT_EQ(page->lblFreeDecalBonus->PlainText(), GameData::decalInfos->at(2).GetBonusesText());
    EXPECT_EQ(page->lblFreeDecalTime->PlainText(), GameData::decalInfos->at(2).FullLifetimeString());

    GUIPager::SetActivePage(FreeVehicleItem::DETAILS_PAGE, false, -1);
    t.Tick(2);
    // Made after the details page was opened and just before the click, so the exact one-record
    // comparison below is about the click. The level set next is the 10 that ends the record.
    analytics::testing::AnalyticsListener listener;
    analytics::testing::SetPlayerLevel(10);
    // Calls the button's handler directly, passing the button's own object as the argument.
    page->btnRecieveFreeVehicle->clicked()(page->btnRecieveFreeVehicle->gameObject());
    t.Tick(2);
    EXPECT_EQ(GUIPager::ActivePageName(), Bank::PAGE_NAME);
    EXPECT_EQ(Bank::Instance()->CurrentTab(), Bank::Tab::Gold);
    EXPECT_EQ(analytics::testing::AnalyticsListener::Records(),
              std::vector<std::string>{"Special Offer |Free Vehicle|Accepted |10"})
        << "the offer taken, once";
}

// Gives the page more decorations than slots on both sides: three for two on the vehicle, two for
// one on the crew.
TEST_F(FreeKitsTest, TheKitPageDrawsADecorationPerSlotAndLogsTheOnesWithout) {
    engine::GameObject* object = nullptr;
    auto* page = MakePage<FreeKitDetailsPage>("FreeKitDetails", object);
    // The header, the crew and vehicle details and the booster time stay unset, so the redraw also
    // has to get through null labels.
    page->sprCrew = Child<engine::ui::Sprite>(object, "crew");
    page->sprVehicle = Child<engine::ui::Sprite>(object, "vehicle");
    page->sprBooster = Child<engine::ui::Sprite>(object, "booster");
    page->lblBoosterDetails = Text(object, "boosterDetails");
    for (const char* name : {"decor1", "decor2"})
        page->vehicleDecorations.push_back(Child<engine::ui::Sprite>(object, name));
    page->crewDecorations.push_back(Child<engine::ui::Sprite>(object, "crewDecor1"));
    Bonus(R"(["com.deepreign.gold.medium"])", 1, "[5, 6, 7]");
    StartBankAndPager(page, "FreeKitDetails");
    // Drops whatever was logged while starting up, so the count below covers the redraw alone.
    log.Clear();

    page->UpdateElements();
    EXPECT_EQ(page->sprCrew->spriteName(), "crew_03");
    EXPECT_EQ(page->sprVehicle->spriteName(), "unit_02");
    EXPECT_EQ(page->sprBooster->spriteName(), GameData::decalInfos->at(2).IdString());
    EXPECT_EQ(page->lblBoosterDetails->PlainText(), "Booster +4%");
    EXPECT_EQ(page->vehicleDecorations[0]->spriteName(), "decor_05");
    EXPECT_EQ(page->vehicleDecorations[1]->spriteName(), "decor_06");
    EXPECT_EQ(page->crewDecorations[0]->spriteName(), "decor_03") << "the crew's second has no slot";
    size_t errors = 0;
    for (const auto& line : log.Lines())
        errors += line.type == engine::LogType::Error;
    // One error for two decorations without a slot: the vehicle's 7 is logged as an error, the
    // crew's 4 is not.
    EXPECT_EQ(errors, 1U) << log.Text();
    // The message counts from zero: 7 is the third entry of [5, 6, 7] and so has number 2.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Некуда впихнуть 2-й камуфляж 7 для танка"))
        << log.Text();
}

}  // namespace
