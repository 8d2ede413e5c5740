/*
 * Builds action boxes with their widgets in code, sets an entry and a kind on them, and checks
 * what the widgets then show and which clicks go out over the dispatcher. The fixture starts the
 * engine first, then the dispatcher and the game data, and loads a small English text before a
 * test body runs. MakeBox wires the widgets into an inactive box and then activates it. Since a
 * refill of a rented kit asks it once for its remaining time, the tests count those queries to
 * tell whether an event caused a refill. The document tests at the end bind the same types from
 * JSON templates instead.
 */
#include "game/hangar/ActionBoxModule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BodykitData.h"
#include "game/data/DiscountInfo.h"
#include "game/data/GameData.h"
#include "game/ui/PriceRenderer.h"
#include "game/data/ShopItemType.h"
#include "game/hangar/ActionBoxWidgets.h"
#include "game/ui/ActivationScript.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Price = ProfileInfo::Price;
using enum ActionBoxType;

// The moment the fixture's clock is set to, in seconds; the sale test counts its discount's end
// from it.
constexpr double Now = 1'700'000'000;

class TestEntry final : public EntityData {
public:
    // The entry is built straight from its JSON, so a test states just the fields it needs and the
    // rest keep the defaults of EntityData.
    explicit TestEntry(const std::string& json) : EntityData(JsonPrefs(json)) {}
    ShopItemType Type() const override { return ShopItemType::Vehicle; }
};

// A rented camouflage whose share and remaining time the test sets; it counts how often it is asked the time.
class TestKit final : public PatternData {
public:
    // The armor gain gives the kit a bonus text that is not empty, which the renting test relies
    // on when it compares the stats label with it.
    TestKit() : PatternData(JsonPrefs(R"({"id": 4, "lifetime": 24, "armorGain": 0.1})")) {}
    float Progress() const override { return progress; }
    // The counter goes up and into the text in one step, so two queries never give the same label:
    // "left 1", then "left 2". It is mutable because the overridden method is const.
    std::string RemainingLifetimeString() const override { return "left " + std::to_string(++asked); }
    float progress = 0.5F;
    mutable int asked = 0;
};

// Counts how often its object is enabled, which reveals a hide and show that leaves the final
// state unchanged.
class EnableCounter : public engine::Script {
public:
    void OnEnable() override { ++enables; }
    int enables = 0;
};

// Creates a named object under the parent and returns its new component. The parent's hierarchy
// holds the object, so the pointer dangles once the parent is destroyed.
template <class T>
T* Child(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, parent->transform())->AddComponent<T>();
}

// The box's widgets as a hangar scene holds them: each under the box, with its parts as children.
struct Widgets {
    HangarBuyingBox* buy = nullptr;
    HangarSaleBuyingBox* sale = nullptr;
    HangarRentBox* rent = nullptr;
    HangarRentingBox* renting = nullptr;
    HangarInaccessibleBox* inaccessible = nullptr;
    ActionBoxBase* install = nullptr;
    ActionBoxBase* uninstall = nullptr;

    // The amount label is a child of the renderer's own object, so it is shown and hidden together
    // with the price.
    static PriceRenderer* MakePrice(GameObject* parent, const std::string& name) {
        auto* renderer = Child<PriceRenderer>(parent, name);
        renderer->amount = Child<engine::ui::Label>(renderer->gameObject(), "amount");
        return renderer;
    }
    template <class Box>
    static Box* MakeBuying(GameObject* parent, const std::string& name) {
        auto* box = Child<Box>(parent, name);
        box->btnBuy = Child<ActivatedUpDownButton>(box->gameObject(), "btnBuy");
        // The click comes from the Button, while ActivatedUpDownButton on the same object holds
        // the active or greyed state, so a test can press one and read the other. The word
        // template is needed because the type of box depends on the template parameter.
        box->btnBuy->gameObject()->template AddComponent<engine::ui::Button>();
        box->priceRenderer = MakePrice(box->gameObject(), "price");
        box->vipIcon = Child<engine::ui::Sprite>(box->gameObject(), "vip");
        return box;
    }
    // A rent widget is a buying widget with a background and a stats label added, so it reuses
    // MakeBuying for the button, the price and the VIP mark.
    template <class Box>
    static Box* MakeRent(GameObject* parent, const std::string& name) {
        auto* box = MakeBuying<Box>(parent, name);
        box->bg = Child<engine::ui::SlicedSprite>(box->gameObject(), "bg");
        box->lblStatsText = Child<engine::ui::Label>(box->gameObject(), "stats");
        // The offset is added to the scaled background height to place the VIP mark: with a height
        // of 140 and a scale of 1 the mark's y is 6 + 140 = 146.
        box->sprVipVerticalOffsetFromTopOfBg = 6;
        return box;
    }

    // The widgets are created active and stay so until a box that has registered them hides them.
    // The cell box test depends on this: widgets it never registered are still shown.
    explicit Widgets(GameObject* parent) {
        buy = MakeBuying<HangarBuyingBox>(parent, "Buy");
        sale = MakeBuying<HangarSaleBuyingBox>(parent, "Sale");
        sale->oldPriceRenderer = MakePrice(sale->gameObject(), "oldPrice");
        rent = MakeRent<HangarRentBox>(parent, "Rent");
        renting = MakeRent<HangarRentingBox>(parent, "Renting");
        renting->progressBar = Child<ProgressBar>(renting->gameObject(), "progress");
        renting->lblRemainingTime = Child<engine::ui::Label>(renting->gameObject(), "remaining");
        inaccessible = Child<HangarInaccessibleBox>(parent, "Inaccessible");
        inaccessible->lblLevel = Child<engine::ui::Label>(inaccessible->gameObject(), "level");
        install = Child<ActionBoxBase>(parent, "Install");
        // This button has no component that can show it inactive, so a press on it is announced
        // without lock and unlock actions. The click test later adds an ActivationScript to get
        // them.
        GameObject::Create("btnInstall", install->transform())->AddComponent<engine::ui::Button>();
        uninstall = Child<ActionBoxBase>(parent, "UnInstall");
    }
    // Names the active widgets in the fixed order of the list below, not in the order they were
    // shown, so expected lists must keep that order, such as Rent before Renting.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        // The element type is spelled out because the pointers have different classes and the list
        // could not deduce their common base.
        for (const ActionBoxBase* box : std::initializer_list<const ActionBoxBase*>{
                 buy, sale, rent, renting, inaccessible, install, uninstall})
            if (box->IsActive())
                shown.push_back(box->gameObject()->name());
        return shown;
    }
};

// Holds the engine and the static game services for one test, and records the click announcements
// in the order they arrive.
class ActionBoxTest : public ::testing::Test {
protected:
    ActionBoxTest() {
        Localizer::ResetForTests();
        // The text file must be in place before the Localizer is created, since that starts the
        // loading; %%0 is the slot the level number goes into.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblInaccessible=From level %%0\nlblBuy=Rent for\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // Loading finishes over later engine ticks, so the constructor waits here; otherwise a
        // test could read a label text before it exists.
        engine.TickUntil([] { return Localizer::Loaded(); });
        // The stored timestamp is Now less the game data's own offset, which puts the current time
        // on the same scale as Now and keeps a discount ending after Now running.
        gameData->currentTimeStamp = Now - GameData::TIME_BUGFIX_1970_SECONDS;
        Dispatcher::Subscribe<EventId::ActionBoxButtonClicked>(
            engine::MakeDelegate(this, &ActionBoxTest::OnActionBoxClicked));
    }
    // These services keep static state that would otherwise reach the next test. The body of a
    // destructor runs before the members are destroyed, so the engine is still alive during the
    // resets.
    ~ActionBoxTest() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        GameData::ResetForTests();
    }
    // Keeps the optional as it is, so a payload that cannot be read shows up as an empty element
    // and not as a lost click.
    void OnActionBoxClicked(EventInfo_U& info) { clicks.push_back(ActionBoxModule::ReadClick(info)); }

    // A box of the kind with every widget but the free-vehicle and coming-soon ones; Renting and Rented
    // share one widget.
    template <class Box>
    Box* MakeBox() {
        GameObject* object = GameObject::Create("ActionBox");
        // While the object is inactive the box does not wake, so its widgets can be assigned
        // first. Registration takes the widgets that are set at waking, so activating the object
        // before the assignments would leave the box with none.
        object->SetActive(false);
        auto* box = object->AddComponent<Box>();
        // A second MakeBox call replaces this set, so widgets then refers to the latest box; the
        // earlier box keeps its own widgets in the scene.
        widgets.emplace(object);
        box->buyingBox = widgets->buy;
        box->saleBuyingBox = widgets->sale;
        box->rentBox = widgets->rent;
        box->rentingBox = widgets->renting;
        box->rentedBox = widgets->renting;
        box->inaccessibleBox = widgets->inaccessible;
        box->installBox = widgets->install;
        // Compiled in just for box types that have an uninstallBox, such as the ship box and the
        // cell box; for the others the branch is discarded.
        if constexpr (requires { box->uninstallBox; })
            box->uninstallBox = widgets->uninstall;
        object->SetActive(true);
        return box;
    }
    static void SendPage(const std::string& entered) {
        // The payload is a pair whose second element is the page being entered, and that is the
        // element the box decides on.
        EventInfo_U info(engine::rooms::Array{engine::rooms::Value(""), engine::rooms::Value(entered)});
        Dispatcher::Send<EventId::PageChanged>(info);
    }
    // Empty until a price has been filled in, which lets a test tell an untouched widget from a
    // filled one.
    static std::optional<Price> Shown(const PriceRenderer* renderer) { return renderer->Price(); }

    // Must stay ahead of the members below: they are initialised in order of declaration, and the
    // dispatcher and the game data create objects in this engine.
    engine::testing::TestEngine engine;
    engine::testing::TempContent content;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    GameData* gameData = GameObject::Create("GameData")->AddComponent<GameData>();
    std::optional<Widgets> widgets;
    std::vector<std::optional<ActionBoxModule::Click>> clicks;
    TestEntry vipEntry{
        R"({"id": 2, "vip": 1, "availabilityLevel": 12, "price": {"currency": "Gold", "value": 150}})"};
};

TEST_F(ActionBoxTest, SetupShowsExactlyTheWidgetOfTheKind) {
    ActionBoxModule* box = MakeBox<ActionBoxModuleDR>();
    struct Case {
        ActionBoxType type;
        std::vector<std::string> shown;
    };
    // FreeTank and None have no widget here, so the previous one is hidden and nothing replaces
    // it, yet CurType still reports the requested kind. Renting and Rented both give "Renting"
    // because they share a widget.
    for (const Case& c : {Case{Buy, {"Buy"}}, Case{Sale, {"Sale"}}, Case{Rent, {"Rent"}},
                          Case{Renting, {"Renting"}}, Case{Rented, {"Renting"}}, Case{Install, {"Install"}},
                          Case{UnInstall, {"UnInstall"}}, Case{FreeTank, {}}, Case{None, {}}}) {
        box->Setup(c.type, &vipEntry);
        EXPECT_EQ(widgets->Shown(), c.shown) << engine::EnumName(c.type);
        EXPECT_EQ(box->CurType(), c.type);
    }
    // The loop ended with None, so the widget is hidden when the counter is added. The first Setup
    // shows it for a count of 1; the second hides and shows it again though the kind is the same,
    // for a count of 2.
    auto* counter = widgets->buy->gameObject()->AddComponent<EnableCounter>();
    box->Setup(Buy, &vipEntry);
    box->Setup(Buy, &vipEntry);
    EXPECT_EQ(counter->enables, 2) << "every showing of the hidden widget runs its enable handling again";
}

TEST_F(ActionBoxTest, BuyShowsThePriceAndTheVipMark) {
    ActionBoxModule* box = MakeBox<ActionBoxModule>();
    EXPECT_EQ(ActionBoxModule::Instance(), box);
    box->Setup(Buy, &vipEntry);
    EXPECT_EQ(Shown(widgets->buy->priceRenderer.get()), Price::Gold(150));
    EXPECT_TRUE(widgets->buy->vipIcon->gameObject()->activeSelf());
    // This entry has no VIP field, and the mark was shown by the fill before, so the refill has to
    // hide it actively and not just leave it.
    TestEntry plain(R"({"id": 3, "price": {"currency": "Silver", "value": 900}})");
    box->Setup(Buy, &plain);
    EXPECT_EQ(Shown(widgets->buy->priceRenderer.get()), Price::Silver(900));
    EXPECT_FALSE(widgets->buy->vipIcon->gameObject()->activeSelf());
}

TEST_F(ActionBoxTest, SaleShowsTheDiscountedAndTheOldPrice) {
    ActionBoxModule* box = MakeBox<ActionBoxModule>();
    // The end lies 3600 seconds after the fixture's clock, so the discount is running. Twenty
    // percent off 150 leaves 120 as the price, while 150 stays as the old price.
    vipEntry.SetDiscount(
        Halvo::DiscountInfo(JsonPrefs(core::Format(R"({{"endTime": {0:R}, "discount": 20}})", Now + 3600))));
    box->Setup(Sale, &vipEntry);
    EXPECT_EQ(Shown(widgets->sale->priceRenderer.get()), Price::Gold(120));
    EXPECT_EQ(Shown(widgets->sale->oldPriceRenderer.get()), Price::Gold(150));
}

TEST_F(ActionBoxTest, InaccessibleShowsTheLevelAndLeavesTheVipMark) {
    ActionBoxModule* box = MakeBox<ActionBoxModule>();
    // The entry is VIP, so hiding the buying widget's mark first makes any fill that touched it
    // visible: it would be shown again.
    widgets->buy->vipIcon->gameObject()->SetActive(false);
    box->Setup(Inaccessible, &vipEntry);
    EXPECT_EQ(widgets->inaccessible->lblLevel->text(), "From level 12");
    EXPECT_FALSE(widgets->buy->vipIcon->gameObject()->activeSelf());
}

TEST_F(ActionBoxTest, ARentingKitShowsAFullBarAndItsTimeMovesEverySecond) {
    ActionBoxModule* box = MakeBox<ActionBoxModule>();
    TestKit kit;
    // A share above 1 is possible input; the bar must stop at 1.0.
    kit.progress = 1.3F;
    box->Setup(Renting, &kit);
    EXPECT_EQ(widgets->renting->progressBar->Percentage(), 1.0F);
    EXPECT_EQ(widgets->renting->lblRemainingTime->text(), "left 1");
    EXPECT_EQ(widgets->renting->lblStatsText->text(), kit.GetBonusesText());
    EXPECT_FALSE(kit.GetBonusesText().empty());
    // Setup asked for the time once, and the tick refills the running rent, so the label moves
    // from "left 1" to "left 2".
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(widgets->renting->lblRemainingTime->text(), "left 2");
    EXPECT_EQ(Shown(widgets->renting->priceRenderer.get()), std::nullopt) << "a running rent has no price";

    box->Setup(Buy, &kit);
    // Taken after the switch to Buy, so that queries made by Setup itself do not count against the
    // tick.
    const int asked = kit.asked;
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(kit.asked, asked) << "only a running rent follows the timer";
}

TEST_F(ActionBoxTest, TheBoxRefillsOnTheShopPagesOnly) {
    ActionBoxModule* box = MakeBox<ActionBoxModule>();
    TestKit kit;
    // A rented kit is used because its fill asks for the remaining time exactly once, which turns
    // a refill into a step of one in the counter.
    box->Setup(Rented, &kit);
    struct Case {
        const char* page;
        bool refills;
    };
    for (const Case& c : {Case{"HullNumberShop", true}, Case{"Armory", true}, Case{"FlagShop", true},
                          Case{"VehicleShopWindow", true}, Case{"MainMenu", false}, Case{"Bank", false}}) {
        const int asked = kit.asked;
        SendPage(c.page);
        EXPECT_EQ(kit.asked, asked + (c.refills ? 1 : 0)) << c.page;
    }
    const int asked = kit.asked;
    EventInfo_I vehicle(5);
    Dispatcher::Send<EventId::VehicleSelected>(vehicle);
    Dispatcher::Send<EventId::DecalSelected>(vehicle);
    Dispatcher::Send<EventId::PatternSelected>(vehicle);
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    // The fifth refill: four events above and this direct call, with no merging of refills that
    // follow one another.
    box->OnModuleLevelUp(1, 2);
    EXPECT_EQ(kit.asked, asked + 5);
}

TEST_F(ActionBoxTest, AHiddenBoxFillsNothing) {
    ActionBoxModule* box = MakeBox<ActionBoxModule>();
    box->gameObject()->SetActive(false);
    // The kind and the entry are stored although nothing is filled, and enabling the object later
    // fills from them, so no second Setup is needed.
    box->Setup(Buy, &vipEntry);
    EXPECT_EQ(Shown(widgets->buy->priceRenderer.get()), std::nullopt);
    box->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(widgets->buy->priceRenderer.get()), Price::Gold(150)) << "showing it refills";
}

TEST_F(ActionBoxTest, TheShipBoxGreysTheBuyButtonForOneRefill) {
    auto* box = MakeBox<ActionBoxModuleDR>();
    EXPECT_EQ(ActionBoxModule::Instance(), box);
    // Has to come before Setup, because the flag is used by the next refill and is set back to
    // active by it.
    box->SetButtonsActive(false);
    box->Setup(Buy, &vipEntry);
    EXPECT_FALSE(widgets->buy->btnBuy->Activated());
    box->Setup(Buy, &vipEntry);
    EXPECT_TRUE(widgets->buy->btnBuy->Activated());

    box->wrapper = widgets->install->gameObject();
    box->SetActiveWrapper(false);
    EXPECT_FALSE(widgets->install->IsActive());
}

TEST_F(ActionBoxTest, AClickIsAnnouncedWithLocksOnlyForAButtonThatCanBeShownInactive) {
    auto* box = MakeBox<ActionBoxModuleDR>();
    // Stands for an open hangar: the lock and unlock actions take effect while this hook yields a
    // value.
    GameData::hangarGui = [] { return std::optional<GameData::SceneGui>(GameData::SceneGui{}); };
    box->Setup(Install, &vipEntry);
    ASSERT_TRUE(widgets->install->gameObject()->GetComponentInChildren<engine::ui::Button>()->Click());
    ASSERT_EQ(clicks.size(), 1U);
    ASSERT_TRUE(clicks[0]);
    EXPECT_EQ(clicks[0]->type, Install);
    EXPECT_FALSE(clicks[0]->lockAction);
    EXPECT_FALSE(clicks[0]->unlockAction);
    EXPECT_FALSE(clicks[0]->targetId);

    box->Setup(Buy, &vipEntry);
    ASSERT_TRUE(widgets->buy->btnBuy->GetComponent<engine::ui::Button>()->Click());
    ASSERT_EQ(clicks.size(), 2U);
    EXPECT_EQ(clicks[1]->type, Buy);
    // The buy button can be shown greyed, so both actions come with the click. The announcement
    // itself leaves the button's state alone until a listener calls one.
    ASSERT_TRUE(clicks[1]->lockAction && clicks[1]->unlockAction);
    clicks[1]->lockAction();
    EXPECT_FALSE(widgets->buy->btnBuy->Activated());
    clicks[1]->unlockAction();
    EXPECT_TRUE(widgets->buy->btnBuy->Activated());

    // The actions look for the hangar when they are called, not when the click was made, so a pair
    // kept from an earlier click turns harmless once the hangar is gone.
    GameData::hangarGui = nullptr;
    clicks[1]->lockAction();
    EXPECT_TRUE(widgets->buy->btnBuy->Activated()) << "outside the hangar the actions do nothing";

    // The install widget is hidden while Buy is the kind, so the search must include inactive
    // children, hence the true argument.
    auto* switchable = widgets->install->gameObject()
                           ->GetComponentInChildren<engine::ui::Button>(true)
                           ->gameObject()
                           ->AddComponent<ActivationScript>();
    GameData::hangarGui = [] { return std::optional<GameData::SceneGui>(GameData::SceneGui{}); };
    // Called directly, so the hidden button does not have to accept a press. The new
    // ActivationScript is enough for the click to carry a lock.
    box->OnClick(switchable->gameObject());
    ASSERT_TRUE(clicks.back()->lockAction);
    clicks.back()->lockAction();
    EXPECT_FALSE(switchable->Activated());
}

TEST_F(ActionBoxTest, ADestroyedBoxIsGoneAndHearsNothing) {
    auto* box = MakeBox<ActionBoxModuleDR>();
    HangarBuyingBox* buy = widgets->buy;
    // The widgets are children of the box and are destroyed with it.
    engine::Object::DestroyImmediate(box->gameObject());
    EXPECT_EQ(ActionBoxModule::Instance(), nullptr);
    // Nothing is asserted after these sends: a subscription left behind would call into the
    // destroyed box, and the test passes by getting through them.
    Dispatcher::Send<EventId::TimerTick>();
    SendPage("Armory");
    (void)buy;
}

TEST_F(ActionBoxTest, RentStatsJoinTheLinesOrSplitThreeOverTheTimeLabel) {
    ActionBoxModule* box = MakeBox<ActionBoxModule>();
    HangarRentBox* rent = widgets->rent;
    // Without a time label the lines are joined with a line break. The background grows from its
    // base of 100 by the text height, and the VIP mark follows its top edge.
    rent->SetStatsText({"one", "two"});
    EXPECT_EQ(rent->lblStatsText->text(), "one\ntwo");
    EXPECT_FLOAT_EQ(rent->BgDimmensions().y, 100 + 40) << "two lines of 20";
    EXPECT_FLOAT_EQ(rent->LocalPosVipIcon().y, 6 + 140);

    rent->lblStatsTime = Child<engine::ui::Label>(rent->gameObject(), "time");
    rent->lblStatsTime->SetText("unchanged");
    // A single line has no time part to split off, so the time label must keep its old text.
    rent->SetStatsText({"only"});
    EXPECT_EQ(rent->lblStatsTime->text(), "unchanged");
    // Of three lines the second goes to the time label and the third to the stats label. The text
    // height of 20 is divided by the vertical scale of 2, giving 100 + 10 = 110; the mark then
    // sits at 6 + 110 * 2 = 226.
    rent->bg->SetScale(Vector3(1, 2, 1));
    rent->SetStatsText({"Rent for", "1d 0h", "+10% Armor"});
    EXPECT_EQ(rent->lblStatsText->text(), "+10% Armor");
    EXPECT_EQ(rent->lblStatsTime->text(), "1d 0h");
    EXPECT_FLOAT_EQ(rent->BgDimmensions().y, 100 + 20 / 2.0F);
    EXPECT_FLOAT_EQ(rent->LocalPosVipIcon().y, 6 + 110 * 2);

    TestKit kit;
    box->Setup(Rent, &kit);
    EXPECT_EQ(rent->lblStatsTime->text(), kit.FullLifetimeString());
}

TEST_F(ActionBoxTest, OnlySlicedOrTiledBackgroundsHaveDimensions) {
    MakeBox<ActionBoxModule>();
    HangarRentBox* rent = widgets->rent;
    // Dimensions belong to the sliced sprite and not to the type bg is held as, hence the cast.
    dynamic_cast<engine::ui::SlicedSprite*>(rent->bg.get())->SetDimensions(Vector2(300, 90));
    EXPECT_EQ(rent->BgDimmensions(), Vector2(300, 90));
    engine::testing::LogCapture log;
    rent->bg = Child<engine::ui::Sprite>(rent->gameObject(), "plainBg");
    EXPECT_EQ(rent->BgDimmensions(), Vector2::zero());
    rent->SetBgDimmensions(Vector2(1, 1));
    // One error from reading the dimensions of a plain sprite and one from setting them; neither
    // call changes anything or throws.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_EQ(widgets->buy->BgDimmensions(), Vector2::zero()) << "no background";
    EXPECT_EQ(widgets->install->LocalPosVipIcon(), Vector3::zero()) << "no icon";
}

TEST_F(ActionBoxTest, ProgressIsClampedToAWholeBar) {
    MakeBox<ActionBoxModule>();
    for (const auto& [given, shown] :
         std::vector<std::pair<float, float>>{{-0.5F, 0}, {0.25F, 0.25F}, {1.3F, 1}}) {
        widgets->renting->SetProgressVal(given);
        EXPECT_EQ(widgets->renting->progressBar->Percentage(), shown) << given;
    }
}

TEST_F(ActionBoxTest, AnimalRentWidgetsShowOnlyTheRentTime) {
    GameObject* parent = GameObject::Create("Boxes");
    auto* rent = Child<HangarRentBoxBQ>(parent, "RentBQ");
    auto* sale = Child<HangarSaleRentBoxBQ>(parent, "SaleRentBQ");
    auto* renting = Child<HangarRentingBoxBQ>(parent, "RentingBQ");
    for (HangarRentBox* box : std::initializer_list<HangarRentBox*>{rent, sale, renting}) {
        box->lblStatsTime = Child<engine::ui::Label>(box->gameObject(), "time");
        box->lblStatsTime->SetText("before");
    }
    // The plain rent widget takes the second line as the time and drops the minutes of "1d 0h 0m";
    // an empty time leaves the label as it was.
    rent->SetStatsText({"Rent for", "1d 0h 0m", "bonus"});
    EXPECT_EQ(rent->lblStatsTime->text(), "1d 0h");
    rent->SetStatsText({"Rent for", ""});
    EXPECT_EQ(rent->lblStatsTime->text(), "1d 0h");
    // A running rent shows its time elsewhere, so this widget ignores the text.
    renting->SetStatsText({"Rent for", "5h"});
    EXPECT_EQ(renting->lblStatsTime->text(), "before");
    sale->SetStatsText({"Rent for", "2h 0m"});
    EXPECT_EQ(sale->lblStatsTime->text(), "2h 0m");

    engine::testing::LogCapture log;
    // With one line there is no second line to use as the time, so the sale widget logs the lines
    // it was given and keeps its label.
    sale->SetStatsText({"bonus"});
    EXPECT_EQ(sale->lblStatsTime->text(), "2h 0m");
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Что-то не так в HangarSaleRentBoxBQ.SetStatsText, параметры: bonus"));
}

TEST_F(ActionBoxTest, TheAnimalBoxIsNoInstanceAndIgnoresVehicleChoices) {
    auto* box = MakeBox<ActionBoxModuleBQ>();
    EXPECT_EQ(ActionBoxModule::Instance(), nullptr);
    bool boosterShown = false;
    ActionBoxModuleBQ::isBoosterShopShown = [&] { return boosterShown; };
    TestKit kit;
    box->Setup(Renting, &kit);
    // Counts on from the query Setup made. The vehicle and decal events must leave it unchanged,
    // while the pattern event and the tick add one each.
    int asked = kit.asked;
    EventInfo_I vehicle(5);
    Dispatcher::Send<EventId::VehicleSelected>(vehicle);
    Dispatcher::Send<EventId::DecalSelected>(vehicle);
    EXPECT_EQ(kit.asked, asked);
    Dispatcher::Send<EventId::PatternSelected>(vehicle);
    EXPECT_EQ(kit.asked, ++asked);
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(kit.asked, ++asked);
    boosterShown = true;
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(kit.asked, asked) << "the booster shop's own box follows the timer";
    // The hook is static and its lambda refers to a local variable, so it must be cleared before
    // the test ends.
    ActionBoxModuleBQ::isBoosterShopShown = nullptr;

    box->SetButtonsActive(false);
    box->Setup(Buy, &vipEntry);
    EXPECT_FALSE(widgets->buy->btnBuy->Activated());
}

TEST_F(ActionBoxTest, TheCellBoxNamesItsTargetAndGreysTheBuyButtonWhileTeasing) {
    MakeBox<ActionBoxModuleDR>();
    ActionBoxModule* live = ActionBoxModule::Instance();
    auto* cell = MakeBox<ActionBoxItemBQ>();
    EXPECT_EQ(ActionBoxModule::Instance(), live) << "a cell's box never becomes the live one";
    // The cell box writes the sale price through this renderer too, besides the widgets it
    // registers.
    cell->discountRenderer = Child<DiscountRenderer>(cell->gameObject(), "discount");
    cell->discountRenderer->curPrice = Widgets::MakePrice(cell->gameObject(), "cur");

    cell->Setup(Buy, &vipEntry, 31, true);
    EXPECT_EQ(Shown(widgets->buy->priceRenderer.get()), Price::Gold(150));
    EXPECT_FALSE(widgets->buy->btnBuy->Activated());
    EXPECT_TRUE(widgets->buy->vipIcon->gameObject()->activeSelf()) << "the cell box leaves the VIP mark";
    // The teasing flag was used up by the refill inside Setup, so this refill makes the button
    // active.
    cell->UpdateActionBox();
    EXPECT_TRUE(widgets->buy->btnBuy->Activated()) << "teasing lasts one refill";

    cell->Setup(Sale, &vipEntry, 31, false);
    EXPECT_EQ(Shown(cell->discountRenderer->curPrice.get()), Price::Gold(150));
    ASSERT_TRUE(widgets->sale->btnBuy->GetComponent<engine::ui::Button>()->Click());
    ASSERT_EQ(clicks.size(), 1U) << "only the cell's box listens to its own widgets";
    EXPECT_EQ(clicks[0]->type, Sale);
    EXPECT_EQ(clicks[0]->targetId, 31);

    TestKit kit;
    // The sale widget shown before is hidden because the cell box registered it. Rent and Renting
    // are not registered, so they keep the active state they were created with.
    cell->Setup(Rent, &kit, 31, false);
    EXPECT_EQ(widgets->Shown(), (std::vector<std::string>{"Rent", "Renting"}))
        << "the cell box has no rent widgets: it leaves them as they are";
    // Even a running rent is left alone by the tick here, since the cell box subscribes to no
    // events.
    cell->Setup(Renting, &kit, 31, false);
    const int asked = kit.asked;
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(kit.asked, asked);
}

}  // namespace

namespace {

TEST(ActionBoxDocumentTest, ATemplateBindsTheBoxToItsWidgetsByPath) {
    engine::testing::TestEngine t;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // Object fields are given as paths from the template's root and are bound to the copy's own
    // objects, so wrapper resolves to the copy itself. Numbers such as baseBgHeight are written as
    // plain values.
    auto prefab = engine::Template::Parse("ActionBox", R"({"name": "ActionBox",
      "components": [{"type": "ActionBoxModuleDR", "fields": {
        "buyingBox": "ActionBox/Buy", "rentingBox": "ActionBox/Renting", "uninstallBox": "ActionBox/UnInstall",
        "wrapper": "ActionBox"}}],
      "children": [
        {"name": "Buy", "components": [{"type": "HangarBuyingBox", "fields": {
            "btnBuy": "ActionBox/Buy/btnBuy", "priceRenderer": "ActionBox/Buy/price", "vipIcon": "ActionBox/Buy/vip"}}],
         "children": [{"name": "btnBuy", "components": [{"type": "ActivatedUpDownButton"}, {"type": "Button"}]},
                      {"name": "price", "components": [{"type": "PriceRenderer"}]},
                      {"name": "vip", "components": [{"type": "Sprite"}]}]},
        {"name": "Renting", "components": [{"type": "HangarRentingBox", "fields": {
            "bg": "ActionBox/Renting/bg", "lblStatsText": "ActionBox/Renting/stats", "baseBgHeight": 80,
            "sprVipVerticalOffsetFromTopOfBg": 4, "progressBar": "ActionBox/Renting/bar",
            "lblRemainingTime": "ActionBox/Renting/left"}}],
         "children": [{"name": "bg", "components": [{"type": "SlicedSprite"}]},
                      {"name": "stats", "components": [{"type": "Label"}]},
                      {"name": "bar", "components": [{"type": "ProgressBar"}]},
                      {"name": "left", "components": [{"type": "Label"}]}]},
        {"name": "UnInstall", "components": [{"type": "ActionBoxBase"}]}]})");
    ASSERT_TRUE(prefab);
    engine::GameObject* copy = engine::Instantiate(prefab.get());
    ASSERT_TRUE(copy);
    auto* box = copy->GetComponent<ActionBoxModuleDR>();
    ASSERT_TRUE(box);
    EXPECT_EQ(ActionBoxModule::Instance(), box);
    ASSERT_TRUE(box->BuyingBox());
    EXPECT_TRUE(box->BuyingBox()->BtnBuy());
    EXPECT_TRUE(box->BuyingBox()->priceRenderer);
    EXPECT_TRUE(box->BuyingBox()->VipIcon());
    EXPECT_EQ(box->Wrapper(), copy);
    auto* renting = dynamic_cast<HangarRentingBox*>(box->Box(ActionBoxType::Renting));
    ASSERT_TRUE(renting);
    EXPECT_EQ(renting->baseBgHeight, 80);
    EXPECT_EQ(renting->sprVipVerticalOffsetFromTopOfBg, 4);
    EXPECT_TRUE(renting->Bg() && renting->lblStatsText && renting->progressBar && renting->lblRemainingTime);
    EXPECT_TRUE(box->Box(ActionBoxType::UnInstall));
    // The template sets rentingBox but not rentedBox, and one does not stand in for the other.
    EXPECT_EQ(box->Box(ActionBoxType::Rented), nullptr);

    struct Recorder {
        std::vector<ActionBoxType> clicked;
        void OnClicked(EventInfo_U& info) { clicked.push_back(ActionBoxModule::ReadClick(info)->type); }
    } recorder;
    // The recorder is a local, so its subscription must not outlive the test; the reset at the end
    // sees to that.
    Dispatcher::Subscribe<EventId::ActionBoxButtonClicked>(
        engine::MakeDelegate(&recorder, &Recorder::OnClicked));
    // A null entry is accepted: the kind alone decides which widget is shown and what type the
    // click reports.
    box->Setup(ActionBoxType::Buy, nullptr);
    EXPECT_TRUE(box->BuyingBox()->BtnBuy()->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(recorder.clicked, std::vector<ActionBoxType>{ActionBoxType::Buy})
        << "the box listens to its widgets' buttons";
    Dispatcher::ResetForTests();
    (void)bus;
}

// The hangar scenes mark a VIP offer with a label ("VIP") where a test box has a sprite: it is bound all the
// same, so a box hides it for an offer that is not VIP only.
TEST(ActionBoxDocumentTest, AVipMarkThatIsALabelIsBoundAndHidden) {
    engine::testing::TestEngine t;
    auto prefab = engine::Template::Parse("Buy", R"({"name": "Buy",
      "components": [{"type": "HangarBuyingBox", "fields": {"vipIcon": "Buy/vip"}}],
      "children": [{"name": "vip", "components": [{"type": "Label"}]}]})");
    ASSERT_TRUE(prefab);
    engine::GameObject* copy = engine::Instantiate(prefab.get());
    ASSERT_TRUE(copy);
    auto* box = copy->GetComponent<HangarBuyingBox>();
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->VipIcon());
    // The mark starts out shown, so hiding comes first and showing second; in this order both
    // calls have to change its state.
    box->SetActiveVipIcon(false);
    EXPECT_FALSE(box->VipIcon()->gameObject()->activeSelf());
    box->SetActiveVipIcon(true);
    EXPECT_TRUE(box->VipIcon()->gameObject()->activeSelf());
}

}  // namespace
