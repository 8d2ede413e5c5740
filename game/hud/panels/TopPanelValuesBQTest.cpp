/*
 * Runs the warning line through its whole life on a panel built by hand: hidden at the start,
 * filled from a key, filled from plain text, hidden on request, and called once more after the
 * panel is destroyed. The fixture loads a real localisation file first, because the key lookup
 * depends on it.
 */
#include "game/hud/panels/TopPanelValuesBQ.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/Localizer.h"

namespace {

using engine::Color;
using engine::GameObject;
using hud::testing::Child;

const Color AMBER{1, 0.6F, 0};

// The animal title's top panel with its notice and warning lines, over the battle's texts.
class TopPanelValuesBQUnderBeastQuarrels : public ::testing::Test {
protected:
    void SetUp() override {
        // This flag is static and outlives the test, so TearDown puts it back to false.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        // The text has to be on disk before the Localizer component is created and the wait for
        // Loaded() begins.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblInactive = Move, or you leave the battle in %%0 s\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        ASSERT_TRUE(engine.TickUntil([] { return Localizer::Loaded(); }));
        GameObject* object = GameObject::Create("TopPanel");
        // While the object is inactive, Awake waits; it runs at SetActive(true), when the
        // references it uses are already assigned.
        object->SetActive(false);
        panel = object->AddComponent<TopPanelValuesBQ>();
        panel->additionalWarningNotice = Child(object, "WarningNotice");
        panel->lblAdditionalWarningNotice =
            Child(panel->additionalWarningNotice.get(), "lbl")->AddComponent<engine::ui::Label>();
        panel->additionalNotice = Child(object, "Notice");
        panel->lblAdditionalNotice =
            Child(panel->additionalNotice.get(), "lbl")->AddComponent<engine::ui::Label>();
        object->SetActive(true);
    }
    void TearDown() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        Localizer::ResetForTests();
    }

    // Declared before the engine, so it is destroyed after it and the files outlast whatever the
    // engine still runs.
    engine::testing::TempContent content;
    engine::testing::TestEngine engine;
    TopPanelValuesBQ* panel = nullptr;
};

TEST_F(TopPanelValuesBQUnderBeastQuarrels, TheWarningLineShowsAKeysTextOrTheMessageInItsColourUntilHidden) {
    EXPECT_EQ(TopPanelValuesBQ::Instance(), panel);
    EXPECT_EQ(TopPanelValues::Instance(), panel) << "the strip's own statics reach it too";
    EXPECT_FALSE(panel->additionalWarningNotice->activeSelf()) << "hidden from the start";

    // The parameter at index 0 replaces %%0, giving "in 7 s".
    TopPanelValuesBQ::ShowAdditionalWarningNotice("lblInactive", AMBER, {"7"});
    EXPECT_TRUE(panel->additionalWarningNotice->activeSelf());
    EXPECT_EQ(panel->lblAdditionalWarningNotice->text(), "Move, or you leave the battle in 7 s");
    EXPECT_EQ(panel->lblAdditionalWarningNotice->color(), AMBER);
    TopPanelValuesBQ::ShowAdditionalWarningNotice("Keep playing!", Color(1, 1, 1), {});
    EXPECT_EQ(panel->lblAdditionalWarningNotice->text(), "Keep playing!") << "not a key: as it stands";
    // Five seconds is well past the two that the base strip's ordinary notice lasts.
    engine.TickSeconds(5);
    EXPECT_TRUE(panel->additionalWarningNotice->activeSelf()) << "it stays until hidden";
    TopPanelValuesBQ::HideAdditionalWarningNotice();
    EXPECT_FALSE(panel->additionalWarningNotice->activeSelf());

    GameObject::Destroy(panel->gameObject());
    engine.Tick();
    EXPECT_EQ(TopPanelValuesBQ::Instance(), nullptr);
    // There is no expectation here: the call only has to return without touching the destroyed
    // panel.
    TopPanelValuesBQ::ShowAdditionalWarningNotice("lblInactive", AMBER, {"3"});
}

}  // namespace
