#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Context.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Label.h"
#include "game/app/ClientOptions.h"
#include "game/app/ClientRoot.h"
#include "game/app/TestClients.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/tutorials/hangar/Tutorial.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/Localizer.h"

namespace {

using engine::testing::LogCapture;

constexpr int kRoadFrames = 3000;

// A main-menu step of the go-to-battle tutorial with the character and the message under it.
class MenuProbeStep : public Tutorial {
public:
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::GameObject> message;

    void Init(EventId id, EventInfo* info) override {
        Tutorial::Init(id, info);
        SetParams("MainMenu", static_cast<int32_t>(Tutorials::goToBattle));
        Refresh(id, info);
    }
    void InstantiateTutorialParts() override {
        InstantiateCharacter([this](engine::GameObject* made) {
            character = made;
            InstantiateMessage(made, "tutorialMessage_1",
                               [this](engine::GameObject* part) { message = part; });
        });
    }
};

int Occurrences(const std::string& text, std::string_view line) {
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

// A new player's first start: the profile load runs the chooser at the battle tutorial, which waits for the
// licence and takes the player onto the tutorial map itself; the headless player only follows it there and,
// back in the hangar, presses no battle button to get into the training battle again.
TEST(HangarTutorialsClientTest, TheTutorialsAloneTakeANewPlayerIntoTheTrainingBattle) {
    LogCapture log;
    deepreign::testing::TestClients clients({}, true);
    deepreign::ClientOptions options;
    options.script.goToBattle = true;
    options.script.battleSeconds = 1;
    options.script.battleSecondsAsked = true;
    clients.Add(options);
    auto& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    const std::string tutorialMap = lockstep.As(
        0, [] { return std::string(engine::EnumName(static_cast<MapId>(GameData::GetTutorialMapId()))); });

    const std::string text = log.Text();
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    const std::size_t chooser = text.find(
        "TutorialsController.InitEventHandler: Starting Init coroutine on ProfileInfoLoadedFromServer event");
    const std::size_t accepted = text.find("The player accepts the licence agreement.");
    const std::size_t sent = text.find("TutorialsController: a new player goes into the training battle.");
    ASSERT_NE(chooser, std::string::npos) << text;
    ASSERT_NE(sent, std::string::npos) << text;
    EXPECT_LT(chooser, accepted);
    EXPECT_LT(accepted, sent) << "the chooser waits for the licence";
    EXPECT_TRUE(log.Contains("TutorialsController.Init currentTutorial: battleTutorial"));
    EXPECT_EQ(Occurrences(text, "a new player goes into the training battle"), 1);
    const std::size_t followed = text.find("The tutorials take the new player into the training battle.");
    const std::size_t inBattle =
        text.find("The player's ship Vehicle_1001 is in the battle on '" + tutorialMap + "'.");
    const std::size_t inHangar = text.find("The player is in the hangar 'scnh_dr_standart'.");
    EXPECT_LT(sent, followed);
    EXPECT_LT(followed, inBattle);
    EXPECT_LT(inBattle, inHangar) << "the training battle comes before the hangar";
    EXPECT_EQ(text.find("The player goes into battle on"),
              text.find("The player goes into battle on", inHangar))
        << "the player pressed no battle button on the way";
    EXPECT_NE(
        text.find("TutorialsController.InitEventHandler: Starting Init coroutine on AfterHangarInit event",
                  sent),
        std::string::npos)
        << "the hangar's start runs the chooser again";
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << text;
}

// Past the training battle the hangar asks a new player, as the server starts every one, for a name: the
// player enters the one it was given; a name the server will not take is reported with the page's message
// and the road stops there.
TEST(HangarTutorialsClientTest, TheNewPlayerEntersItsGivenNameAndARefusalIsReported) {
    struct Case {
        std::string name;
        bool taken;
    };
    for (const Case& c : {Case{"Sea Wolf", true}, Case{"Sea\x01Wolf", false}}) {
        LogCapture log;
        deepreign::testing::TestClients clients;
        deepreign::ClientOptions options;
        options.script.name = c.name;
        clients.Add(options);
        auto& lockstep = clients.Clients();
        ASSERT_TRUE(lockstep.TickUntil(
            [&] { return lockstep.As(0, [] { return engine::Application::IsQuitRequested(); }); },
            kRoadFrames))
            << log.Text();
        const std::string shown = engine::Debug::Escape(c.name);
        EXPECT_TRUE(log.Contains("[Tutorial] EnterNameTutorial shows on the page 'EnterName'."))
            << log.Text();
        EXPECT_TRUE(log.Contains("the player enters the name '" + shown + "'.")) << log.Text();
        lockstep.As(0, [&] {
            EXPECT_EQ(engine::Application::QuitExitCode(), c.taken ? 0 : 1) << log.Text();
            EXPECT_EQ(ProfileInfo::PlayerName() == c.name, c.taken);
            if (c.taken)
                EXPECT_TRUE(log.Contains("The server takes the name '" + shown + "'.")) << log.Text();
            else
                EXPECT_TRUE(
                    log.Contains(engine::LogType::Error, "The server does not take the name '" + shown +
                                                             "': " + Localizer::GetText("lblBadNickName")))
                    << log.Text();
        });
    }
}

// In the real hangar a step made by the chooser through the hangar's container gets the main menu's buttons,
// stands its character over the vehicle shop's button and shows the localised message while its page is open.
TEST(HangarTutorialsClientTest, AStepInTheHangarPlacesItsCharacterAndMessageOverTheMainMenu) {
    LogCapture log;
    engine::Ref<MenuProbeStep> step;
    // Past the name step, so the go-to-battle step is the first one made.
    deepreign::testing::TestClients clients(R"({"NickEntered": true})");
    clients.Add();
    auto& lockstep = clients.Clients();
    // Connected once the project context has connected the root's own.
    ASSERT_TRUE(lockstep.TickUntil(
        [&] { return lockstep.As(0, [] { return engine::di::ProjectContext::HasInstance(); }); },
        kRoadFrames));
    const auto saved = TutorialsController::makeSteps.Get();
    TutorialsController::makeSteps = [&](Tutorials tutorial, const engine::Template& holder,
                                         engine::GameObject& group) {
        if (tutorial == Tutorials::goToBattle)
            step = TutorialsController::InstantiateTutorial<MenuProbeStep>(holder, &group);
    };
    const bool done = lockstep.TickUntil([&] { return step && step->message; }, kRoadFrames);
    lockstep.Tick(5);
    TutorialsController::makeSteps = saved;
    ASSERT_TRUE(done) << log.Text();
    ASSERT_TRUE(step) << log.Text();
    lockstep.As(0, [&] {
        ASSERT_NE(step->MenuButtons(), nullptr) << "injected from the hangar's container";
        ASSERT_TRUE(step->character && step->message) << log.Text();
        EXPECT_EQ(step->gameObject()->name(), "MenuProbeStep");
        EXPECT_EQ(step->transform()->parent()->gameObject()->name(), "goToBattle");
        EXPECT_NEAR(step->character->transform()->position().x,
                    step->MenuButtons()->VehicleShopBtn()->localPosition().x, 0.01);
        const auto* label = step->message->GetComponent<engine::ui::Label>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), Localizer::GetText("tutorialMessage_1"));
        EXPECT_TRUE(step->IsActive());
        EXPECT_TRUE(step->Holder()->Wrapper()->activeSelf());
    });
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
