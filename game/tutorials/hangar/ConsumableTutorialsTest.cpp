/*
 * Checks the consumable steps against the real TutorialHolder template and a controller on which
 * buyConsumable is the current tutorial. The fixture builds the group, page and menu objects the
 * steps look for; each arrow test then makes a step, starts the hangar and searches the step's
 * object tree for the parts it made. The last test checks which steps the chooser puts into a
 * group for two different titles. The objects a step points at must exist before the hangar
 * starts, since the parts are made then.
 */
#include "game/tutorials/hangar/ConsumableTutorials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/bank/ConsumablesPage.h"
#include "game/bank/ConsumablesPageBQ.h"
#include "game/data/ConsumableInfo.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/net/bundles/AssetBundleLoadOperation.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/tutorials/hangar/HangarTutorialSteps.h"
#include "game/tutorials/hangar/HangarTutorialsBQ.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/tutorials/hangar/TutorialsForTests.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"

namespace {

using engine::GameObject;
using testing_support::HangarTutorialsTest;

// The consumable steps made from the title's real step template, as the chooser makes them, with the
// buyConsumable tutorial current.
class ConsumableTutorialsTest : public HangarTutorialsTest {
protected:
    // Loaded anew in each SetUp; the steps are instantiated from it.
    engine::Template* holderTemplate = nullptr;
    TutorialsController* controller = nullptr;

    void SetUp() override {
        HangarTutorialsTest::SetUp();
        // These static hooks stand in for the hangar controller and the page reporting, so pages
        // can be opened without either. TearDown has to clear them because they would outlive the
        // test.
        GUIPager::hangarControllerExists = [] { return true; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return true; };
        // The load is asynchronous, so the test ticks until it is done, within a bound of 30. The
        // assertions stop SetUp at the first failure, before a missing template is dereferenced by
        // a test.
        auto operation = AssetBundles::AssetBundleManager::LoadAssetAsync(
            HelpTools::GameBundle(Tutorial::BUNDLE_NAME), "TutorialHolder",
            engine::AssetType::Of<engine::Template>());
        ASSERT_NE(operation, nullptr);
        ASSERT_TRUE(t.TickUntil([&] { return operation->IsDone(); }, 30));
        holderTemplate = operation->GetAsset<engine::Template>();
        ASSERT_NE(holderTemplate, nullptr) << log.Text();
        controller = MakeController();
        // Needed for the first two steps, whose IsActive compares the profile's tutorial index
        // with buyConsumable.
        DoneUpTo(Tutorials::buyConsumable);
    }
    void TearDown() override {
        // Cleared before the base fixture goes down, so no later test finds hooks left over from
        // this one.
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        HangarPage::isHangarControllerInitialized = nullptr;
        HangarTutorialsTest::TearDown();
    }

    // The group is entered in the controller's map under the tutorial's number, the key by which
    // the battle step's CloseTutorial looks it up.
    GameObject* Group() {
        GameObject* group = GameObject::Create("buyConsumable");
        controller->tutorialGroups[static_cast<int32_t>(Tutorials::buyConsumable)] = group;
        return group;
    }
    // A consumables page of the given class with its three tabs.
    template <class Page>
    void MakePage() {
        GameObject* object = GameObject::Create("AmmunitionPage");
        // The object stays inactive while it is put together and is activated last, so the page
        // does not come alive before its tabs are assigned.
        object->SetActive(false);
        GameObject::Create("Wrapper", object->transform());
        GameObject* group = GameObject::Create("Tabs", object->transform());
        // With the arrow's offsets of -170 and -370 this position asks for an arrow at x 230 and
        // yPos -70.
        group->transform()->SetPosition({400, 300, 0});
        auto* tabs = group->AddComponent<engine::ui::ToggleButtonGroup>();
        std::vector<engine::ui::ToggleButton*> buttons;
        // The buttons are children of the group and are also handed to it as a list.
        for (const char* name : {"consumables", "kits", "superWeapons"})
            buttons.push_back(
                GameObject::Create(name, group->transform())->AddComponent<engine::ui::ToggleButton>());
        tabs->SetToggleButtons(buttons);
        object->AddComponent<Page>()->tabs = tabs;
        object->SetActive(true);
    }
    // Searches the step's whole tree, itself included, with an explicit stack instead of
    // recursion. The name is the partName both pointing steps give their arrow; the result is null
    // when no object bears it.
    static GameObject* Arrow(const Tutorial& step) {
        std::vector<engine::Transform*> open{step.transform()};
        while (!open.empty()) {
            engine::Transform* at = open.back();
            open.pop_back();
            if (at->gameObject()->name() == "ArrowPointerWrapper")
                return at->gameObject();
            for (int i = 0; i < at->childCount(); ++i)
                open.push_back(at->GetChild(i));
        }
        return nullptr;
    }
};

// The step on the consumables page points beside the tabs of the animal title's page; another class of
// page has no tabs it knows, so the step makes no arrow.
class TabArrowTest : public ConsumableTutorialsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TabArrowTest, OnlyTheAnimalTitlesPageGetsTheArrowBesideItsTabs) {
    // The two page classes get the same tabs, so the class is the one difference between the runs.
    const bool animalPage = GetParam();
    if (animalPage)
        MakePage<ConsumablesPageBQ>();
    else
        MakePage<ConsumablesPage>();
    BuyAmmunitionTutorial* step =
        TutorialsController::InstantiateTutorial<BuyAmmunitionTutorial>(*holderTemplate, Group());
    ASSERT_NE(step, nullptr);
    t.Tick();
    HangarStarts(20);
    // Asserted before looking for the arrow: otherwise a step that never started would pass the
    // case in which no arrow is expected.
    ASSERT_TRUE(step->IsInitialized());
    GameObject* arrow = Arrow(*step);
    // One comparison serves both runs: an arrow must exist for the animal title's page and must be
    // absent for the other.
    EXPECT_EQ(arrow != nullptr, animalPage) << log.Text();
    if (arrow) {
        EXPECT_FLOAT_EQ(arrow->transform()->localEulerAngles().z, 90);
        EXPECT_FLOAT_EQ(arrow->transform()->localPosition().z, 5);
    }
    // Also holds in the run without an arrow, so passing over an unknown page must not log an
    // error.
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Bool supplies false and true, so the test runs once with each page class.
INSTANTIATE_TEST_SUITE_P(AnimalOrOther, TabArrowTest, ::testing::Bool());

// On the main menu the first step points at the consumables page's button from its right, under its own
// wrapper, and shows its localised message on the title's message anchor.
TEST_F(ConsumableTutorialsTest, TheMainMenuStepPointsAtThePagesButtonAndShowsItsMessage) {
    GameObject* menu = GameObject::Create("MainMenuButtons");
    auto* buttons = menu->AddComponent<MainMenuButtons>();
    GameObject* opener = GameObject::Create("btnConsumables", menu->transform());
    // The step adds 150 to x and keeps y, which asks for an arrow at x 450, y 100.
    opener->transform()->SetPosition({300, 100, 0});
    buttons->consumablePageBtn = opener->AddComponent<engine::ui::Button>();
    // The step gets its menu through the container, so the binding has to come before the step is
    // instantiated. The MenuButtons assertion below confirms that it arrived; without it the step
    // would show its message and no arrow.
    context->container()->BindInstance(buttons);
    GoToAmmunitionTutorial* step =
        TutorialsController::InstantiateTutorial<GoToAmmunitionTutorial>(*holderTemplate, Group());
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->MenuButtons(), buttons);
    t.Tick();
    HangarStarts(20);
    GameObject* arrow = Arrow(*step);
    ASSERT_NE(arrow, nullptr) << log.Text();
    // The arrow has to hang under the holder's wrapper, the object that the step passes as its
    // parent.
    EXPECT_EQ(arrow->transform()->parent(), step->Holder()->Wrapper()->transform());
    EXPECT_FLOAT_EQ(arrow->transform()->localEulerAngles().z, 270) << "turned by -90";
    // The search covers all anchors, so a message on a wrong anchor is still found and then fails
    // the parent check, which tells more than a plain missing message.
    engine::Transform* message = nullptr;
    for (const auto& anchor : step->Holder()->Anchors())
        if (engine::Transform* found = anchor->transform()->Find("tutorialMessage_1_2"))
            message = found;
    ASSERT_NE(message, nullptr) << log.Text();
    // The anchor's enum value serves as the index into the holder's list of anchors.
    EXPECT_EQ(message->parent(),
              step->Holder()->Anchors()[static_cast<int>(step->TutorialMessageAnchor())]->transform());
    // The label agent is the visible sign that the part was made with localisation asked for.
    EXPECT_NE(message->gameObject()->GetComponent<LabelLocalizationAgent>(), nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The animal title's group holds the four consumable steps in their order, the way back set to the
// consumables page of buyConsumable; every other title's group stays without steps.
TEST_F(ConsumableTutorialsTest, TheAnimalTitleMakesTheConsumableChainAndOtherTitlesNone) {
    GameObject* group = Group();
    MakeHangarTutorialStepsOf(Game::BeastQuarrels, Tutorials::buyConsumable, *holderTemplate, *group);
    // Asserted, not just expected, because the lines below index the children from 0 to 3.
    ASSERT_EQ(group->transform()->childCount(), 4);
    const auto step = [&](int i) { return group->transform()->GetChild(i)->gameObject(); };
    EXPECT_NE(step(0)->GetComponent<GoToAmmunitionTutorial>(), nullptr);
    EXPECT_NE(step(1)->GetComponent<BuyAmmunitionTutorial>(), nullptr);
    const GoBackTutorialBQ* back = step(2)->GetComponent<GoBackTutorialBQ>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Page(), "AmmunitionPage");
    EXPECT_EQ(back->Index(), 8);
    EXPECT_NE(step(3)->GetComponent<GoToBattleAfterBuyAmmunition>(), nullptr);

    // A second object of its own, outside the controller's map, so steps made for the first title
    // cannot be counted here.
    GameObject* naval = GameObject::Create("buyConsumable");
    MakeHangarTutorialStepsOf(Game::DeepReign, Tutorials::buyConsumable, *holderTemplate, *naval);
    EXPECT_EQ(naval->transform()->childCount(), 0);
}

}  // namespace
