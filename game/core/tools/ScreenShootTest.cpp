/*
 * Runs the capture tool in a test engine, presses its keys and judges it by the files in a
 * temporary folder, the log, the shot count and the time scale. The fixture points the capture at
 * that folder, sets the screen to 160x90 and supplies a page name. MakeTool ticks once so that
 * Start has run before a test goes on.
 */
#include "game/core/tools/ScreenShoot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"

namespace {

using engine::Keyboard;
using engine::KeyCode;

// A tool in a scene of its own with an interface camera, its pictures in a folder of the test's; the frames
// are 0.1 s long.
class ScreenShootTest : public ::testing::Test {
protected:
    ScreenShootTest() : engine_(0.1) {
        // The hook is static and outlives the test. savedPageName_ has taken the earlier value by
        // now, and the destructor puts it back.
        ScreenShoot::activePageName = [] { return std::string("MainMenu"); };
        engine::draw::ScreenCapture::SetFolder(folder_.path().string());
        engine::Screen::SetResolution(160, 90, true);
        content_.Write("scenes/Shots.json", R"({"objects": [
            {"name": "Camera", "components": [{"type": "UICamera", "fields": {"orthographicSize": 45}}]}]})");
    }
    ~ScreenShootTest() override { ScreenShoot::activePageName = savedPageName_; }

    ScreenShoot* MakeTool() {
        auto* tool = engine::GameObject::Create("ScreenShoot")->AddComponent<ScreenShoot>();
        engine_.Tick();
        return tool;
    }

    // The slow-motion key acts in the first of the two frames, on the press, and the shot and
    // timer keys in the second, on the release.
    void Tap(KeyCode key) {
        Keyboard::Press(key);
        engine_.Tick();
        Keyboard::Release(key);
        engine_.Tick();
    }

    // The pictures written, by name.
    std::vector<std::string> Pictures() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            if (entry.path().extension() == ".png")
                names.push_back(entry.path().filename().string());
        // A directory gives its entries in no fixed order, so they are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::function<std::string()> savedPageName_ = ScreenShoot::activePageName.Get();
    engine::testing::TestEngine engine_;
    engine::testing::TempContent content_;
    engine::testing::TempFolder folder_{"screenshots"};
};

TEST_F(ScreenShootTest, EachReleaseOfTheShotKeySavesTheNextNumberedPictureOfThisRun) {
    ScreenShoot* tool = MakeTool();
    engine::testing::LogCapture log;
    Tap(KeyCode::F12);
    Tap(KeyCode::F12);
    ASSERT_EQ(Pictures(), (std::vector<std::string>{tool->FileName(1), tool->FileName(2)}));
    EXPECT_TRUE(std::regex_match(tool->FileName(1), std::regex(R"(Screenshot_\d{8}-\d{6}-\d{3}_1\.png)")))
        << tool->FileName(1);
    EXPECT_TRUE(log.Contains(tool->FileName(1) + " taken!"));
    EXPECT_TRUE(log.Contains(tool->FileName(2) + " taken!"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ScreenShootTest, APictureThatCannotBeWrittenIsNotReportedTaken) {
    ScreenShoot* tool = MakeTool();
    // Occupies the first shot's name so that the capture fails. The tool has counted that shot all
    // the same, and the next one gets number 2.
    folder_.Write(tool->FileName(1), "an earlier run's picture");
    engine::testing::LogCapture log;
    Tap(KeyCode::F12);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the file exists already"));
    EXPECT_FALSE(log.Contains("taken!"));
    Tap(KeyCode::F12);
    EXPECT_TRUE(log.Contains(tool->FileName(2) + " taken!")) << "the count goes on";
}

TEST_F(ScreenShootTest, TheTimerShootsAboutEverySecondOfGameTimeUntilItsKeyComesAgain) {
    ScreenShoot* tool = MakeTool();
    // The frozen stretch below needs it: with a ratio of 0 the slow-motion key does nothing in a
    // release build.
    engine::Application::SetIsDevelopmentBuild(true);
    Tap(KeyCode::F11);
    // A shot comes in the first frame past its due time and the next is counted from there, so
    // three fall at about 1.1, 2.2 and 3.3 s.
    engine_.TickSeconds(3.5);
    EXPECT_EQ(tool->index, 3);

    // Frozen game time stops the timer; the instant key still works.
    Tap(KeyCode::P);
    EXPECT_EQ(engine::Time::timeScale(), 0.0F);
    engine_.TickSeconds(3);
    EXPECT_EQ(tool->index, 3);
    Tap(KeyCode::F12);
    EXPECT_EQ(tool->index, 4);

    Tap(KeyCode::P);
    EXPECT_EQ(engine::Time::timeScale(), 1.0F);
    // The last timed shot was near 3.3 s and game time stopped soon after 3.5 s, so this stretch
    // reaches the shot near 4.4 s but not the one after it.
    engine_.TickSeconds(1.05);
    EXPECT_EQ(tool->index, 5);
    Tap(KeyCode::F11);
    engine_.TickSeconds(3);
    EXPECT_EQ(tool->index, 5);
    EXPECT_EQ(Pictures().size(), 5U);
}

TEST_F(ScreenShootTest, AnIntervalThatIsNotPositiveShootsOncePerFrame) {
    ScreenShoot* tool = MakeTool();
    // Each due time then lies a second in the past, so the next frame shoots again. The frame that
    // switches the timer on takes a shot as well, which is why the count is read after the tap.
    tool->timerSeconds = -1;
    Tap(KeyCode::F11);
    const int32_t before = tool->index;
    engine_.Tick(4);
    EXPECT_EQ(tool->index, before + 4);
}

TEST_F(ScreenShootTest, OnlyADevelopmentBuildLetsTheSlowMotionKeyFreezeOrFreeTheGame) {
    struct Case {
        bool development;
        float ratio;
        float startScale;
        float afterPress;
    };
    // In a release build a ratio of 0 leaves a scale of 1 alone because the target is 0, and a
    // scale of 0 alone because the game is frozen. A ratio of 0.25 still toggles both ways there.
    const Case cases[] = {
        {true, 0.0F, 1.0F, 0.0F},    {true, 0.0F, 0.0F, 1.0F},  {true, 0.25F, 1.0F, 0.25F},
        {false, 0.0F, 1.0F, 1.0F},   {false, 0.0F, 0.0F, 0.0F}, {false, 0.25F, 1.0F, 0.25F},
        {false, 0.25F, 0.25F, 1.0F},
    };
    ScreenShoot* tool = MakeTool();
    for (const Case& c : cases) {
        engine::Application::SetIsDevelopmentBuild(c.development);
        tool->slowmoRatio = c.ratio;
        engine::Time::SetTimeScale(c.startScale);
        Keyboard::Press(KeyCode::P);
        engine_.Tick();
        Keyboard::Release(KeyCode::P);
        engine_.Tick();
        EXPECT_EQ(engine::Time::timeScale(), c.afterPress)
            << "development " << c.development << ", ratio " << c.ratio << ", from " << c.startScale;
    }
}

TEST_F(ScreenShootTest, ASecondToolDestroysItselfAndTheFirstKeepsWorking) {
    ScreenShoot* first = MakeTool();
    // A Ref reads as empty once its object is gone, which a plain pointer could not show.
    engine::Ref<ScreenShoot> second = engine::GameObject::Create("Another")->AddComponent<ScreenShoot>();
    // Would give a second picture if the Start of the losing tool ran past its check.
    second->screenOnStart = true;
    engine_.Tick();
    EXPECT_FALSE(second);
    EXPECT_EQ(ScreenShoot::Instance(), first);
    Tap(KeyCode::F12);
    EXPECT_EQ(Pictures(), (std::vector<std::string>{first->FileName(1)})) << "one tool, one picture";
}

TEST_F(ScreenShootTest, PicturesWithoutTheInterfaceHideItOnlyForTheShot) {
    ScreenShoot* tool = MakeTool();
    tool->hideGUI = true;
    // The tool stays across the load, and its sceneLoaded handler collects the one camera of the
    // new scene.
    engine::SceneManager::LoadScene("Shots");
    engine_.Tick(2);
    ASSERT_EQ(tool->guiCameras.size(), 1U);
    engine::ui::UICamera* camera = tool->guiCameras[0].get();
    engine::ui::SpriteCollections::Register(
        engine::ui::SpriteCollection("ShootTest", {{"panel", {160, 90}}}));
    auto* sprite = engine::GameObject::Create("Panel")->AddComponent<engine::ui::Sprite>();
    sprite->SetCollection("ShootTest");
    sprite->SetSprite("panel");
    sprite->SetColor(engine::Color(1, 0, 0));

    Tap(KeyCode::F12);
    EXPECT_TRUE(camera->enabled()) << "the interface is back after the shot";
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> picture(
        cairo_image_surface_create_from_png((folder_.path() / tool->FileName(1)).c_str()),
        &cairo_surface_destroy);
    // Cairo returns an error surface and not null when the file cannot be read, so the status is
    // checked before the pixels are touched.
    ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    // Row 80, column 80, at 4 bytes a pixel; rows lie stride bytes apart, which may be more than
    // 160 * 4. Red is in bits 16 to 23 of the word.
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + 80 * stride + 80 * 4);
    EXPECT_LT((pixel >> 16) & 0xFF, 100U) << "the red panel is not in the picture";
}

}  // namespace
