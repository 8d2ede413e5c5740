/*
 * Checks the splash screen on a test engine: its single instance, labels, waiting indicator,
 * random picture and download bar. The base fixture loads the title's templates, then swaps in
 * temporary content with a small dictionary, so the expected texts are known exactly.
 * SplashDownloadTest wires up a splash by hand from bare objects, with the bundles reported as
 * still loading. In both, the bundlesLoaded flag answers the Localizer's hook. The byte counts are
 * statics that the splash reads when it updates, so a test sets them first and then ticks the
 * engine or calls Update.
 */
#include "game/net/loading/HalvoSplashScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UICamera.h"
#include "game/core/tools/MiscTools.h"
#include "game/net/loading/AdviceManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/WaitingIndicator.h"

namespace {

using engine::GameObject;

constexpr const char* SPLASH = "DeepReign/GUIPrefabs/Common/SplashDR";
constexpr const char* INDICATOR = "DeepReign/Other/WaitingIndicatorDR";

// The title's splash from its template, with the texts of a small dictionary and an advice list.
class HalvoSplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        splashTemplate = engine::Resources::LoadTemplate(SPLASH);
        ASSERT_NE(splashTemplate, nullptr);
        // The result is checked but not kept: loading it now, while the title's own content is in
        // place, is what lets a splash made later still get its indicator.
        ASSERT_NE(engine::Resources::LoadTemplate(INDICATOR), nullptr) << "taken before the content moves";
        content = std::make_unique<engine::testing::TempContent>();
        // In the download text %%0 and %%1 become the text and value colours, %%2 the percent, %%3
        // the downloaded size and %%4 the full size. Here %%4 comes before %%3, which shows that
        // places are matched by number and not by position.
        content->Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                       "lblDownloading=Loading\nadvice_7=Aim ahead\n"
                       "lblDownloadBundlesText=%%0Loaded %%1%%2 pc%%0 of %%4 (%%3)\n");
        // Created once the dictionary is written, so that its texts can be found. The advice list
        // holds the single number 7, which makes the advice predictable: advice_7, Aim ahead.
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        GameObject::Create("Advices")->AddComponent<AdviceManager>()->advices = {7};
        // The hook captures the fixture and reads the flag anew on each call, so a test can flip
        // bundlesLoaded midway. TearDown has to clear it, or the static would keep a pointer to a
        // destroyed fixture.
        Localizer::isBundlesLoaded = [this] { return bundlesLoaded; };
    }
    void TearDown() override { Localizer::isBundlesLoaded = nullptr; }

    HalvoSplashScreen* MakeSplash() {
        GameObject* made = engine::Instantiate(splashTemplate);
        return made ? made->GetComponent<HalvoSplashScreen>() : nullptr;
    }
    static std::string Loading() { return HalvoSplashScreen::Instance()->lblLoading->text(); }
    static std::string Advice() { return HalvoSplashScreen::Instance()->lblSplashAdvice->text(); }

    // Declared first and therefore destroyed last, after the temporary content.
    engine::testing::TestEngine engine;
    engine::Template* splashTemplate = nullptr;
    std::unique_ptr<engine::testing::TempContent> content;
    bool bundlesLoaded = true;
};

TEST_F(HalvoSplashScreenTest, OneInstanceLivesAcrossScenesAndASecondDestroysItself) {
    engine::testing::LogCapture log;
    HalvoSplashScreen* splash = MakeSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    EXPECT_EQ(HalvoSplashScreen::Instance(), splash);
    EXPECT_EQ(splash->gameObject()->name(), "SplashDR") << "no \"(Clone)\" left in the name";
    EXPECT_EQ(splash->transform()->localPosition(), engine::Vector3());
    EXPECT_EQ(HalvoSplashScreen::GuiCamera(), splash->GetComponent<engine::ui::UICamera>());
    EXPECT_EQ(Loading(), "") << "created with its labels cleared";

    // Held in a Ref because it is tested after the object is destroyed, when a raw pointer would
    // dangle.
    engine::Ref<HalvoSplashScreen> second = MakeSplash();
    engine.Tick();
    EXPECT_FALSE(second) << "destroyed at once";
    EXPECT_EQ(HalvoSplashScreen::Instance(), splash);

    engine::Object::Destroy(splash->gameObject());
    engine.Tick();
    EXPECT_EQ(HalvoSplashScreen::Instance(), nullptr);
    EXPECT_FALSE(HalvoSplashScreen::IsShowed());
    EXPECT_EQ(HalvoSplashScreen::GuiCamera(), nullptr);
}

TEST_F(HalvoSplashScreenTest, CallsWithoutASplashOrIndicatorAreReportedAndChangeNothing) {
    {
        // Three calls but two errors: SetLabelsVisibility passes over a missing splash silently.
        // The inner scope ends this capture before the next one starts, so the two counts stay
        // apart.
        engine::testing::LogCapture log;
        HalvoSplashScreen::SetActive(true, true);
        HalvoSplashScreen::SetActiveWaitingIndicator(true);
        HalvoSplashScreen::SetLabelsVisibility(true);
        EXPECT_EQ(log.Errors(), 2) << log.Text();
        EXPECT_TRUE(log.Contains("SplashScreen.Instance == null!")) << log.Text();
        EXPECT_TRUE(log.Contains("SetActiveWaitingIndicator(). Instance == null!!!")) << log.Text();
        EXPECT_FALSE(HalvoSplashScreen::IsShowed());
    }
    HalvoSplashScreen* splash = MakeSplash();
    // With the splash present but its indicator taken away, switching on and switching off are
    // both reported, hence two errors again.
    splash->SetWaitingIndicator(nullptr);
    engine::testing::LogCapture log;
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    EXPECT_EQ(log.Errors(), 2) << log.Text();
    EXPECT_TRUE(log.Contains("SetActiveWaitingIndicator(). Instance.waitingIndicator == null!!!"))
        << log.Text();
}

TEST_F(HalvoSplashScreenTest, ShowingWhileShownKeepsTheLabelsAndHidingSetsThemAsAsked) {
    MakeSplash();
    // Hiding first makes the next call a real change from hidden to shown; a splash already shown
    // would skip its labels, which start empty.
    HalvoSplashScreen::SetActive(false, false);
    EXPECT_FALSE(HalvoSplashScreen::IsShowed());
    HalvoSplashScreen::SetActive(true, true);
    EXPECT_TRUE(HalvoSplashScreen::IsShowed());
    EXPECT_EQ(Loading(), "Loading");
    EXPECT_EQ(Advice(), "Aim ahead");

    HalvoSplashScreen::SetActive(true, false);
    EXPECT_EQ(Loading(), "Loading") << "a shown splash does not refresh its labels";
    HalvoSplashScreen::SetActive(false, true);
    EXPECT_FALSE(HalvoSplashScreen::IsShowed());
    EXPECT_EQ(Advice(), "Aim ahead") << "hiding with labels refreshes them";
    // The splash is already hidden here, yet its labels are cleared: a repeated hide still applies
    // them, unlike a repeated show.
    HalvoSplashScreen::SetActive(false, false);
    EXPECT_EQ(Loading(), "");
    EXPECT_EQ(Advice(), "");
}

TEST_F(HalvoSplashScreenTest, TheWaitingIndicatorComesFromTheTitlesTemplateAndShowsUnderAnyParent) {
    HalvoSplashScreen* splash = MakeSplash();
    WaitingIndicatorBase* indicator = HalvoSplashScreen::GetWaitingIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->transform()->parent(), splash->transform());
    EXPECT_FALSE(indicator->IsShowed());

    engine::Transform* page = GameObject::Create("Page")->transform();
    // Only the indicator's wrapper moves under the page, at a position local to it. The indicator
    // itself stays with the splash and takes the wrapper back when hidden.
    HalvoSplashScreen::SetActiveWaitingIndicator(true, page, engine::Vector3(4, 5, 0));
    EXPECT_TRUE(indicator->IsShowed());
    EXPECT_EQ(indicator->wrapper->transform()->parent(), page);
    EXPECT_EQ(indicator->wrapper->transform()->localPosition(), engine::Vector3(4, 5, 0));
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    EXPECT_FALSE(indicator->IsShowed());
    EXPECT_EQ(indicator->wrapper->transform()->parent(), indicator->transform());

    HalvoSplashScreen::SetActive(false, false);
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    EXPECT_TRUE(indicator->IsShowed()) << "the spinner does not depend on the splash";
}

TEST_F(HalvoSplashScreenTest, ARandomPictureExistsExactlyWhileTheSplashWasLastShown) {
    auto first = engine::Template::Parse("First", R"({"name": "First"})");
    auto second = engine::Template::Parse("Second", R"({"name": "Second"})");
    GameObject* holder = GameObject::Create("Splash");
    // Kept inactive while the fields are filled in, so that the set-up on activation finds the
    // parent and the templates.
    holder->SetActive(false);
    auto* splash = holder->AddComponent<HalvoSplashScreen>();
    splash->wrapper = GameObject::Create("Wrapper", holder->transform());
    splash->splashParent = splash->wrapper->transform();
    splash->useMultipleSplashScreens = true;
    splash->splashScreens = {first.get(), second.get()};
    // A fixed seed makes the draws repeatable, so the forty rounds below cannot pass on one run
    // and fail on another.
    MiscTools::random->Seed(3);
    holder->SetActive(true);
    GameObject* picture = splash->CurrentSplash();
    ASSERT_NE(picture, nullptr) << "made at creation";
    EXPECT_EQ(picture->transform()->parent(), splash->splashParent.get());

    HalvoSplashScreen::SetActive(false, false);
    engine.Tick();
    EXPECT_EQ(splash->CurrentSplash(), nullptr);
    EXPECT_EQ(splash->splashParent->childCount(), 0);
    HalvoSplashScreen::SetActive(true, false);
    HalvoSplashScreen::SetActive(true, false);
    engine.Tick();
    EXPECT_EQ(splash->splashParent->childCount(), 1) << "showing twice makes one picture";

    std::set<std::string> picked;
    for (int i = 0; i < 40; ++i) {
        // Each round has to hide first, because showing a shown splash would keep the old picture
        // and draw nothing new.
        HalvoSplashScreen::SetActive(false, false);
        HalvoSplashScreen::SetActive(true, false);
        picked.insert(splash->CurrentSplash()->name());
    }
    EXPECT_EQ(picked.size(), 2U) << "either picture may come";
}

// A splash with a download bar and its text, bundles still loading.
class SplashDownloadTest : public HalvoSplashScreenTest {
protected:
    void SetUp() override {
        HalvoSplashScreenTest::SetUp();
        // Set before the holder is activated, because the splash decides at creation whether to
        // show its bar.
        bundlesLoaded = false;
        GameObject* holder = GameObject::Create("Splash");
        holder->SetActive(false);
        splash = holder->AddComponent<HalvoSplashScreen>();
        splash->wrapper = GameObject::Create("Wrapper", holder->transform());
        splash->lblLoading =
            GameObject::Create("lblLoading", holder->transform())->AddComponent<engine::ui::Label>();
        splash->lblSplashAdvice =
            GameObject::Create("lblSplashAdvice", holder->transform())->AddComponent<engine::ui::Label>();
        bar = GameObject::Create("Bar", splash->wrapper->transform())->AddComponent<ProgressBar>();
        bar->fillerTiled =
            GameObject::Create("Filler", bar->transform())->AddComponent<engine::ui::TiledSprite>();
        bar->fullSize = 100;
        splash->downloadBundlesProgressBar = bar;
        text = GameObject::Create("Text", holder->transform())->AddComponent<engine::ui::Label>();
        // A leftover text proves that the splash clears the label, not merely that it started
        // empty.
        text->SetText("old");
        splash->downloadBundlesProgressText = text;
        // Red against the default white tells the two colour codes in the bar's text apart.
        splash->downloadBundlesValueColor = engine::Color::red();
        holder->SetActive(true);
    }
    // Takes MiB and stores bytes, so 2.5 becomes 2621440.
    static void SetBytes(double downloadedMiB, double fullMiB) {
        HalvoSplashScreen::SetLoadedBundlesDownloadedSizeInBytes(
            static_cast<int64_t>(downloadedMiB * 1048576));
        HalvoSplashScreen::SetLoadedBundlesFullSizeInBytes(static_cast<int64_t>(fullMiB * 1048576));
    }
    bool BarShown() const { return bar->gameObject()->activeSelf(); }

    HalvoSplashScreen* splash = nullptr;
    ProgressBar* bar = nullptr;
    engine::ui::Label* text = nullptr;
};

TEST_F(SplashDownloadTest, TheBarShowsTheDownloadedShareWhileBundlesLoadAndHidesWithoutSizes) {
    EXPECT_TRUE(BarShown()) << "shown at creation while the bundles load";
    EXPECT_EQ(text->text(), "");
    HalvoSplashScreen::SetLabelsVisibility(true);
    EXPECT_EQ(Loading(), "") << "the bar's text stands in for the labels";
    EXPECT_EQ(Advice(), "");

    // Creation shows the bar before any size is known; the first update hides it, and the further
    // frames check that it does not flicker back.
    for (int frame = 0; frame < 3; ++frame) {
        engine.Tick();
        EXPECT_FALSE(BarShown()) << "no sizes known, frame " << frame;
    }

    // 2.5 of 10 is a share of 0.25, written as 25 with both sizes to two decimals.
    SetBytes(2.5, 10);
    EXPECT_FLOAT_EQ(HalvoSplashScreen::LoadedBundlesFullSize(), 10.0F);
    engine.Tick();
    EXPECT_TRUE(BarShown());
    EXPECT_FLOAT_EQ(bar->Percentage(), 0.25F);
    EXPECT_EQ(text->text(), "^CFFFFFFFFLoaded ^CFF0000FF25 pc^CFFFFFFFF of 10.00 (2.50)")
        << "the localised text's places hold the colours, the percent and the sizes";

    // The bundles are still reported as loading, so the equal sizes alone hide the bar. That is
    // not final: 5 of 10 brings it back.
    SetBytes(10, 10);
    engine.Tick();
    EXPECT_FALSE(BarShown()) << "a whole download hides the bar";
    SetBytes(5, 10);
    engine.Tick();
    EXPECT_TRUE(BarShown());
    bundlesLoaded = true;
    engine.Tick();
    EXPECT_FALSE(BarShown()) << "loaded bundles hide it";
    SetBytes(6, 10);
    engine.Tick();
    EXPECT_FALSE(BarShown());
}

TEST_F(SplashDownloadTest, TheBarTextUsesItsOwnFormatUntilTheTextsAreLoaded) {
    Localizer::ResetForTests();
    // Set after the reset and answering false, so that the bar goes on updating while no texts are
    // loaded.
    Localizer::isBundlesLoaded = [] { return false; };
    ASSERT_FALSE(Localizer::Loaded());
    SetBytes(1, 4);
    engine.Tick();
    EXPECT_EQ(text->text(), "^CFFFFFFFF^CFF0000FF25% (1.00MiB / 4.00MiB)");
    HalvoSplashScreen::SetActive(false, false);
    // 2 of 4 would read 50%, so an unchanged 25% shows that no update took place.
    SetBytes(2, 4);
    engine.Tick();
    EXPECT_EQ(text->text(), "^CFFFFFFFF^CFF0000FF25% (1.00MiB / 4.00MiB)")
        << "a hidden splash does not update";
}

TEST_F(SplashDownloadTest, TheBeastQuarrelSpriteClipsToTheDownloadedShare) {
    // The fixture's splash already holds the instance, so this one is a second and would not
    // outlast a tick. The test therefore calls Update directly and never ticks.
    GameObject* holder = GameObject::Create("SplashBQ");
    holder->SetActive(false);
    auto* quarrel = holder->AddComponent<HalvoSplashScreenBQ>();
    auto* sprite =
        GameObject::Create("Loading", holder->transform())->AddComponent<engine::ui::ClippedSprite>();
    // Four different values, so that a change to any but the third would show.
    sprite->SetClipRect(engine::Rect(0.1F, 0.2F, 0.5F, 0.7F));
    quarrel->loadingSprite = sprite;
    holder->SetActive(true);
    ASSERT_NE(holder->GetComponent<HalvoSplashScreenBQ>(), nullptr);

    SetBytes(3, 4);
    quarrel->Update();
    EXPECT_EQ(sprite->clipRect(), engine::Rect(0.1F, 0.2F, 0.75F, 0.7F));
    // Dividing 0 by 0 would give NaN; the share has to come out as 0 instead.
    SetBytes(0, 0);
    quarrel->Update();
    EXPECT_EQ(sprite->clipRect(), engine::Rect(0.1F, 0.2F, 0.0F, 0.7F)) << "no size known: an empty bar";
    bundlesLoaded = true;
    quarrel->Update();
    EXPECT_EQ(sprite->clipRect(), engine::Rect(0, 0, 1, 1));
}

}  // namespace
