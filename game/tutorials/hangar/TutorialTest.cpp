#include "game/tutorials/hangar/Tutorial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Anchor.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/RightPanel.h"
#include "game/net/bundles/AssetBundleLoadOperation.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/tutorials/hangar/TutorialsForTests.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"

namespace {

using engine::GameObject;
using testing_support::HangarTutorialsTest;

// A step of the main menu at goToBattle with the usual character and message, hiding the right panel while
// it shows; or, asked for a part on an anchor the holder lacks, only that part.
class ProbeStep : public Tutorial {
public:
    bool badAnchor = false;
    // A message straight on the upper-left anchor, its x in the anchor's space or not.
    std::optional<bool> messageXInAnchor;
    engine::Ref<GameObject> character;
    engine::Ref<GameObject> message;
    int partsAnswered = 0;

    void Init(EventId id, EventInfo* info) override {
        Tutorial::Init(id, info);
        SetParams("MainMenu", static_cast<int32_t>(Tutorials::goToBattle));
    }
    void InstantiateTutorialParts() override {
        if (badAnchor) {
            InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                                     .anchor = static_cast<TutorialHolder::CamAnchors>(7),
                                     .position = {},
                                     .yPos = 0,
                                     .eulerAngles = {},
                                     .partName = "Arrow",
                                     .isLocalizationNeded = false,
                                     .parent = nullptr},
                                    [this](GameObject* part) {
                                        ++partsAnswered;
                                        message = part;
                                    });
            return;
        }
        if (messageXInAnchor) {
            InstantiateTutorialPart({.kind = TutorPrefab::TutorialMessage,
                                     .anchor = TutorialHolder::CamAnchors::upperLeft,
                                     .position = {1600, 0, 0},
                                     .yPos = -350,
                                     .eulerAngles = {},
                                     .partName = "tutorialMessage_1",
                                     .isLocalizationNeded = true,
                                     .parent = nullptr,
                                     .xInParent = *messageXInAnchor},
                                    [this](GameObject* part) { message = part; });
            return;
        }
        InstantiateCharacter([this](GameObject* made) {
            ++partsAnswered;
            character = made;
            InstantiateMessage(made, "tutorialMessage_1", [this](GameObject* part) {
                ++partsAnswered;
                message = part;
            });
        });
    }
    engine::Routine RefreshingRoutine() override {
        return RefreshWithPanelRequest({std::type_index(typeid(RightPanel))}, -1);
    }
};

class TutorialTest : public HangarTutorialsTest {
protected:
    engine::Template* holderTemplate = nullptr;
    TutorialsController* controller = nullptr;
    GameObject* pagerObject = nullptr;

    void SetUp() override {
        HangarTutorialsTest::SetUp();
        GUIPager::hangarControllerExists = [] { return true; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return true; };
        auto operation = AssetBundles::AssetBundleManager::LoadAssetAsync(
            HelpTools::GameBundle(Tutorial::BUNDLE_NAME), "TutorialHolder",
            engine::AssetType::Of<engine::Template>());
        ASSERT_NE(operation, nullptr);
        ASSERT_TRUE(t.TickUntil([&] { return operation->IsDone(); }, 30));
        holderTemplate = operation->GetAsset<engine::Template>();
        ASSERT_NE(holderTemplate, nullptr) << log.Text();
        controller = MakeController();
        MakePager({"MainMenu", "Armory"});
    }
    void TearDown() override {
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        HangarPage::isHangarControllerInitialized = nullptr;
        HangarTutorialsTest::TearDown();
    }

    void MakePager(const std::vector<std::string>& names) {
        pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        for (const std::string& name : names) {
            GUIPager::Page page;
            page.name = name;
            page.objects.emplace_back(GameObject::Create(name));
            pager->pages.push_back(std::move(page));
        }
        pagerObject->SetActive(true);
    }
    void Open(const std::string& page) {
        GUIPager::SetActivePage(page, true, -1);
        t.Tick(3);
    }

    // The step in its group, as the chooser makes it.
    ProbeStep* MakeStep(bool badAnchor = false) {
        GameObject* group = GameObject::Create("goToBattle");
        controller->tutorialGroups[static_cast<int32_t>(Tutorials::goToBattle)] = group;
        ProbeStep* step = TutorialsController::InstantiateTutorial<ProbeStep>(*holderTemplate, group);
        if (step)
            step->badAnchor = badAnchor;
        t.Tick();
        return step;
    }
    static bool Shown(const ProbeStep& step) {
        return step.Holder() && step.Holder()->Wrapper() && step.Holder()->Wrapper()->activeSelf();
    }
};

// Before the hangar has started the step waits for AfterHangarInit; then it names itself, gives its anchors
// the interface camera and makes the character on the character anchor with the message under it, whose
// height in this title is the character's height less 180.
TEST_F(TutorialTest, AStepInitialisesOnTheHangarsStartAndPlacesTheMessageUnderTheCharacter) {
    ProbeStep* step = MakeStep();
    ASSERT_NE(step, nullptr);
    t.Tick(5);
    EXPECT_FALSE(step->IsInitialized()) << "the hangar has not started";
    EXPECT_EQ(step->gameObject()->name(), "TutorialHolder(Clone)");
    EXPECT_EQ(step->transform()->parent()->gameObject()->name(), "goToBattle");
    EXPECT_EQ(Tutorial::Instance(), step);

    HangarStarts(20);
    ASSERT_TRUE(step->IsInitialized());
    EXPECT_EQ(step->gameObject()->name(), "ProbeStep");
    for (const auto& anchor : step->Holder()->Anchors())
        EXPECT_EQ(anchor->camera(), camera);
    ASSERT_TRUE(step->character) << log.Text();
    ASSERT_TRUE(step->message) << log.Text();
    EXPECT_EQ(step->character->name(), "Character");
    EXPECT_EQ(step->character->transform()->parent(), step->Holder()->Anchors()[2]->transform())
        << "upperLeft in this title";
    EXPECT_EQ(step->MainCharacterTexture(), step->character->GetComponent<SpriteFromRes>());
    EXPECT_EQ(step->MainCharacterTexture()->TexName(), "tutorCharacterMan");
    EXPECT_FLOAT_EQ(step->character->transform()->localPosition().y, -440);
    EXPECT_EQ(step->message->name(), "tutorialMessage_1");
    EXPECT_EQ(step->message->transform()->parent(), step->character->transform());
    EXPECT_FLOAT_EQ(step->message->transform()->localPosition().y, 200 - 180);
    EXPECT_FLOAT_EQ(step->message->transform()->localPosition().z, 5);
    EXPECT_NE(step->message->GetComponent<LabelLocalizationAgent>(), nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// A part's x is a world point unless it is measured in its anchor's space; there the anchor's scale reaches
// it as it reaches the height, and the part keeps its own size.
TEST_F(TutorialTest, APartsXInItsAnchorsSpaceFollowsTheAnchorsScale) {
    constexpr float kScale = 0.25F;
    for (const bool inAnchor : {false, true}) {
        SCOPED_TRACE(inAnchor ? "in the anchor's space" : "a world point");
        ProbeStep* step = MakeStep();
        ASSERT_NE(step, nullptr);
        step->messageXInAnchor = inAnchor;
        engine::Transform* anchor = step->Holder()->Anchors()[2]->transform();
        anchor->SetLocalScale({kScale, kScale, 1});
        HangarStarts(20);
        ASSERT_TRUE(step->message) << log.Text();
        const engine::Vector3 at = step->message->transform()->position();
        EXPECT_FLOAT_EQ(at.x, inAnchor ? anchor->position().x + 1600 * kScale : 1600);
        EXPECT_FLOAT_EQ(at.y, anchor->position().y - 350 * kScale);
        EXPECT_FLOAT_EQ(step->message->transform()->lossyScale().x, 1);
        engine::Object::Destroy(step->gameObject());
        t.Tick(2);
    }
}

// The step that woke last is the instance; an earlier step that goes leaves it in place, and the instance
// reads as none only once the step it names has gone.
TEST_F(TutorialTest, OnlyTheStepHeldAsTheInstanceClearsItWhenItGoes) {
    ProbeStep* first = MakeStep();
    ProbeStep* second = MakeStep();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Tutorial::Instance(), second);

    engine::Object::Destroy(first->gameObject());
    t.Tick(2);
    EXPECT_EQ(Tutorial::Instance(), second) << "an earlier step leaving must not clear the later one";

    engine::Object::Destroy(second->gameObject());
    t.Tick(2);
    EXPECT_EQ(Tutorial::Instance(), nullptr);
}

// A part whose anchor the holder does not have is reported, left inactive and answered with none.
TEST_F(TutorialTest, APartOnAMissingAnchorIsReportedAndNotShown) {
    ProbeStep* step = MakeStep(true);
    HangarStarts(20);
    EXPECT_EQ(step->partsAnswered, 1);
    EXPECT_FALSE(step->message);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't set tutorial's parent: ArrowPointer"));
}

// The step shows exactly while its tutorial is current and its page open, and the right panel is hidden
// exactly then; refreshes that repeat a request change nothing.
TEST_F(TutorialTest, TheStepShowsOnlyOnItsPageAtItsTutorialAndHidesTheRightPanelMeanwhile) {
    auto* panel = GameObject::Create("RightPanel")->AddComponent<RightPanel>();
    ProbeStep* step = MakeStep();
    HangarStarts(20);
    struct Case {
        Tutorials current;
        const char* page;
        bool shown;
    };
    for (const Case& c :
         {Case{Tutorials::enterName, "MainMenu", false}, Case{Tutorials::goToBattle, "Armory", false},
          Case{Tutorials::goToBattle, "MainMenu", true}, Case{Tutorials::vehicleUpgrade, "MainMenu", false},
          Case{Tutorials::goToBattle, "MainMenu", true}}) {
        SCOPED_TRACE(std::string(engine::EnumName(c.current)) + " on " + c.page);
        DoneUpTo(c.current);
        Open(c.page);
        Dispatcher::Send<EventId::TutorialsInitialized>();
        Dispatcher::Send<EventId::TutorialsInitialized>();
        t.Tick(2);
        EXPECT_EQ(step->IsActive(), c.shown);
        EXPECT_EQ(Shown(*step), c.shown);
        EXPECT_EQ(panel->PanelHiders().size(), c.shown ? 1u : 0u);
        EXPECT_EQ(panel->gameObject()->activeSelf(), !c.shown);
    }
}

// Closing: nothing while the tutorial is not the current one; else the group and the step go, the
// completion is sent while the tutorial still reads as not done, and then the tutorial is marked and saved.
TEST_F(TutorialTest, ClosingTheCurrentTutorialSendsTheCompletionBeforeItMarksAndSaves) {
    ProbeStep* step = MakeStep();
    HangarStarts(20);
    ASSERT_EQ(step->Index(), 2) << log.Text();
    events.clear();
    DoneUpTo(Tutorials::enterName);
    step->CloseTutorial(EventId::WentToBattle, nullptr);
    t.Tick();
    ASSERT_TRUE(engine::Ref<ProbeStep>(step));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(saves, 0);

    DoneUpTo(Tutorials::goToBattle);
    std::vector<int32_t> indexSeen;
    Dispatcher::Subscribe<EventId::TutorialCompleted>(Dispatcher::Handler<EventId::TutorialCompleted>(
        [&](EventInfo_I&) { indexSeen.push_back(ProfileInfo::TutorialIndex()); }));
    const engine::Ref<GameObject> group = controller->tutorialGroups.begin()->second;
    const engine::Ref<ProbeStep> closing(step);
    step->CloseTutorial(EventId::WentToBattle, nullptr);
    EXPECT_EQ(indexSeen, std::vector<int32_t>{2}) << "the handlers see the old index";
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::goToBattle));
    EXPECT_EQ(saves, 1);
    t.Tick();
    EXPECT_FALSE(group);
    EXPECT_FALSE(closing);
}

// Without the controller (it destroyed itself) or without a group the step still closes and marks its own
// tutorial.
TEST_F(TutorialTest, ClosingWithoutControllerOrGroupMarksTheStepsOwnTutorial) {
    ProbeStep* step = MakeStep();
    HangarStarts(20);
    // The run hung the group under the controller; the step outlives it here.
    step->transform()->parent()->SetParent(nullptr);
    engine::Object::Destroy(controller->gameObject());
    t.Tick();
    ASSERT_EQ(TutorialsController::Instance(), nullptr);
    ASSERT_TRUE(engine::Ref<ProbeStep>(step));
    events.clear();
    DoneUpTo(Tutorials::goToBattle);
    const engine::Ref<ProbeStep> closing(step);
    step->CloseTutorial(EventId::WentToBattle, nullptr);
    t.Tick();
    EXPECT_FALSE(closing);
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::goToBattle));
    EXPECT_EQ(events, std::vector<std::string>{"Completed:2"});
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
