/*
 * Exercises PanelSwitch from the outside, along with PanelBase's item panels and
 * PanelBtnsSwitcher. The fixture builds a small engine scene, replaces PanelSwitch's static sound
 * and score hooks with its own lambdas and gathers what the carousels do in two journals, one of
 * clip names and one of panel changes. A test builds an inactive carousel, sets its fields, wakes
 * it, then drives it through keys, buttons or swipes. Results are read from the journals, the log
 * and the state of the scene objects.
 */
#include "game/ui/PanelSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Indicator.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PanelBtnsSwitcher.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;

// The hooks are static and outlive a test, so the fixture keeps the functions it finds and puts
// them back. The lambdas hold this fixture, which is why they have to be gone before its journals
// are destroyed.
class PanelSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localizer::ResetForTests();
        // Just these three keys have a text. Panels named a, b, c or d look for "lbla" and so on,
        // find no entry and end up with an empty title. The %%0 is where a panel's second label
        // goes, so "10" gives "Top 10".
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblday=Day\nlblweek=Week\nlblTop=Top %%0\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The name is recorded even when the answer is false, so a test can see that a missing
        // clip was asked for.
        PanelSwitch::playClip = [this](const std::string& clip) {
            sounds.push_back(clip);
            return clip != "missing";
        };
        // Reads the member at each call, so a test can let the scores arrive halfway through.
        PanelSwitch::isScoresReceived = [this] { return scoresReceived; };
    }
    // Runs before the fixture's members are destroyed, so no hook is left pointing at a dead
    // journal.
    void TearDown() override {
        PanelSwitch::playClip = savedClip;
        PanelSwitch::isScoresReceived = savedScores;
        Localizer::ResetForTests();
    }

    // The label and its localization agent share one object, which lets tests reach the label's
    // text through the carousel's panelLabel.
    LabelLocalizationAgent* MakeTitle(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<engine::ui::Label>();
        return object->AddComponent<LabelLocalizationAgent>();
    }
    // A carousel over panels a, b, c, d titled by their keys, with both buttons and a swipe area.
    PanelSwitch* MakeCarousel(const std::string& name, std::vector<std::string> keys = {"a", "b", "c", "d"}) {
        GameObject* object = GameObject::Create(name);
        // Inactive from the start, so that Awake waits for Wake() and finds the fields the test
        // has set in the meantime.
        object->SetActive(false);
        auto* carousel = object->AddComponent<PanelSwitch>();
        object->AddComponent<engine::ui::Layout>();
        carousel->clickSound = "click";
        carousel->panelLabel = MakeTitle(name + "Title");
        carousel->buttonNext.button = GameObject::Create(name + "Next")->AddComponent<engine::ui::Button>();
        carousel->buttonPrevious.button =
            GameObject::Create(name + "Prev")->AddComponent<engine::ui::Button>();
        carousel->areaForSwipeControl =
            GameObject::Create(name + "Swipe")->AddComponent<engine::ui::ScrollArea>();
        for (const std::string& key : keys) {
            PanelSwitch::PanelOpts panel;
            panel.key = key;
            // A panel "day" gets "lblday", which the language file holds.
            panel.localeLabelKey = "lbl" + key;
            carousel->panels.push_back(panel);
        }
        // One entry reads as name, position, key. "P:1c" is carousel P at position 1 of its
        // switching order, now on panel c.
        carousel->OnPanelChanged() += [this, name](int32_t position, std::string key) {
            changes.push_back(name + ":" + std::to_string(position) + key);
        };
        return carousel;
    }
    // Activating the object for the first time is what runs the carousel's Awake, so fields read
    // there must be set earlier.
    static void Wake(PanelSwitch* carousel) { carousel->gameObject()->SetActive(true); }
    static std::string Current(PanelSwitch* carousel) {
        const PanelSwitch::PanelOpts* panel = carousel->CurrentPanel();
        return panel ? panel->key : "none";
    }
    // Joins the keys of the panels that can be switched to, in order. With a, b, c and b hidden,
    // it gives "ac".
    static std::string Order(PanelSwitch* carousel) {
        std::string keys;
        for (int32_t index : carousel->ShownPanels())
            keys += carousel->panels[index].key;
        return keys;
    }
    static bool Shown(const engine::Ref<engine::ui::Button>& button) {
        return button->gameObject()->activeSelf();
    }

    // Members are built in the order they are declared, so the engine has to come before the
    // Dispatcher, which is created as an object in it.
    engine::testing::TestEngine t;
    engine::testing::TempContent content;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // These initialisers run before SetUp, so they catch the hooks as they were before the
    // fixture's lambdas went in.
    decltype(PanelSwitch::playClip)::Function savedClip = PanelSwitch::playClip.Get();
    decltype(PanelSwitch::isScoresReceived)::Function savedScores = PanelSwitch::isScoresReceived.Get();
    std::vector<std::string> sounds;
    std::vector<std::string> changes;
    bool scoresReceived = false;
};

TEST_F(PanelSwitchTest, ACarouselLogsTheKeysItSwitchesBetweenAndTheOneItOpensOnWhenItWakes) {
    engine::testing::LogCapture log;
    PanelSwitch* carousel = MakeCarousel("Period", {"day", "week", "month"});
    carousel->panels[0].isHidden = true;
    // The index counts in panels, hidden ones included: 2 is month, though month is at position 1
    // of the switching order once day is hidden.
    carousel->initialPanelIndex = 2;
    Wake(carousel);
    EXPECT_TRUE(log.Contains(engine::LogType::Log,
                             "[PanelSwitch] Period switches between week, month; it opens on month."))
        << log.Text();
    PanelSwitch* empty = MakeCarousel("Empty", {});
    Wake(empty);
    EXPECT_TRUE(log.Contains("[PanelSwitch] Empty switches between (none); it opens on no panel."));
}

TEST_F(PanelSwitchTest, StartsOnTheFirstShownPanelWhenTheInitialOneIsHiddenAndStopsAtTheEnds) {
    PanelSwitch* carousel = MakeCarousel("P", {"a", "b", "c"});
    carousel->panels[1].isHidden = true;
    // Index 1 is the hidden b, so the carousel has to fall back to a.
    carousel->initialPanelIndex = 1;
    carousel->buttonPrevious.useColorsForStateControl = true;
    carousel->buttonPrevious.sprite =
        carousel->buttonPrevious.button->gameObject()->AddComponent<engine::ui::Sprite>();
    Wake(carousel);
    EXPECT_EQ(Current(carousel), "a");
    EXPECT_EQ(Order(carousel), "ac");

    // Already at the first panel, so there is no change to report. No click sounds either, as the
    // single entry in sounds shows below.
    carousel->ButtonPreviousClicked();
    EXPECT_TRUE(changes.empty());
    carousel->buttonNext.button->Click();
    // c is at index 2 of panels but at position 1 of the switching order, and the event carries
    // the position.
    EXPECT_EQ(changes, (std::vector<std::string>{"P:1c"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"click"}));
    EXPECT_EQ(carousel->panelLabel->gameObject()->GetComponent<engine::ui::Label>()->text(), "");
    // c is the last shown panel, so the order does not wrap round to a and the count of changes
    // stays at one.
    carousel->ButtonNextClicked();
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FALSE(Shown(carousel->buttonNext.button));
    // The two buttons show their state in different ways. Next has no colours or look set, so it
    // is hidden at the end of the order. Previous uses colours, so it stays shown and just changes
    // its tint.
    EXPECT_TRUE(Shown(carousel->buttonPrevious.button));
    EXPECT_EQ(carousel->buttonPrevious.sprite->color(), carousel->buttonPrevious.colorEnabled);
    carousel->ButtonPreviousClicked();
    EXPECT_TRUE(Shown(carousel->buttonPrevious.button));
    EXPECT_EQ(carousel->buttonPrevious.sprite->color(), carousel->buttonPrevious.colorDisabled);
    EXPECT_TRUE(Shown(carousel->buttonNext.button));
}

// The carousel learns that a clip is missing from the hook's false answer. The first half checks
// that a clip that is found logs no error.
TEST_F(PanelSwitchTest, AClickSoundNamingNoClipIsLoggedAsAnError) {
    engine::testing::LogCapture log;
    PanelSwitch* found = MakeCarousel("Found");
    Wake(found);
    found->ButtonNextClicked();
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "[PanelSwitch]")) << log.Text();
    PanelSwitch* mute = MakeCarousel("Mute");
    mute->clickSound = "missing";
    Wake(mute);
    mute->ButtonNextClicked();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[PanelSwitch] Mute: no sound clip \"missing\""))
        << log.Text();
    EXPECT_EQ(sounds, (std::vector<std::string>{"click", "missing"}));
}

TEST_F(PanelSwitchTest, AButtonWithAnActivatedLookStaysShownAndShowsWhetherItCanSwitch) {
    PanelSwitch* carousel = MakeCarousel("P", {"a", "b"});
    auto* look = carousel->buttonNext.button->gameObject()->AddComponent<ActivatedUpDownButton>();
    look->objectsToChangeAlpha = {carousel->buttonNext.button->gameObject()};
    auto* sprite = carousel->buttonNext.button->gameObject()->AddComponent<engine::ui::Sprite>();
    carousel->buttonNext.activatedScript = look;
    Wake(carousel);
    // Panel a is open already, but SwitchTo still runs a full switch and brings the buttons up to
    // date.
    carousel->SwitchTo("a");
    EXPECT_TRUE(look->Activated());
    EXPECT_FALSE(Shown(carousel->buttonPrevious.button)) << "without the look the button is hidden";

    carousel->ButtonNextClicked();
    EXPECT_TRUE(Shown(carousel->buttonNext.button));
    // b is the last panel, so the look turns inactive and fades the sprite while the button itself
    // stays in place.
    EXPECT_FALSE(look->Activated());
    EXPECT_FLOAT_EQ(sprite->color().a, look->inactiveAlpha);
    carousel->ButtonPreviousClicked();
    EXPECT_TRUE(look->Activated());
    EXPECT_FLOAT_EQ(sprite->color().a, look->activeAlpha);
}

// The target value is 1 normally and 0 when the swipe is inverted. From b, ending on the target
// leads to a, and another value such as 0.4 leads to c.
TEST_F(PanelSwitchTest, ASwipeEndingAtItsTargetValueGoesBackAndAnyOtherGoesOn) {
    struct Case {
        bool inverse;
        float value;
        const char* expected;
    };
    for (const Case& c : {Case{false, 1.0F, "a"}, Case{false, 0.0F, "c"}, Case{false, 0.4F, "c"},
                          Case{true, 0.0F, "a"}, Case{true, 1.0F, "c"}}) {
        PanelSwitch* carousel = MakeCarousel("S");
        carousel->inverseSwipe = c.inverse;
        carousel->initialPanelIndex = 1;
        Wake(carousel);
        engine::ui::ScrollArea* area = carousel->areaForSwipeControl.get();
        // Content twice as long as the visible part leaves room for the value to move.
        area->SetContentLength(2);
        area->SetVisibleAreaLength(1);
        // Starts away from the value under test, so that setting it after the press is a real
        // scroll: 0.5 when the case ends at 0, otherwise 0. The scroll made here does not count,
        // because the press clears the swipe flag.
        area->SetValue(c.value == 0.0F ? 0.5F : 0.0F);
        area->PressBackground();
        area->SetValue(c.value);
        area->ReleaseBackground();
        EXPECT_EQ(Current(carousel), c.expected) << c.inverse << " " << c.value;
        // A release without a scroll since the press is no swipe.
        area->PressBackground();
        area->ReleaseBackground();
        EXPECT_EQ(Current(carousel), c.expected);
    }
    PanelSwitch* carousel = MakeCarousel("R");
    Wake(carousel);
    // New bounds on the carousel's own layout reach the swipe area through the reshape handler,
    // and its content length is 1 afterwards.
    carousel->gameObject()->GetComponent<engine::ui::Layout>()->SetBounds({0, 0}, {300, 50});
    EXPECT_FLOAT_EQ(carousel->areaForSwipeControl->ContentLength(), 1);
}

TEST_F(PanelSwitchTest, HidingKeepsTheCurrentPanelRightAndAnEmptyCarouselStaysInert) {
    PanelSwitch* carousel = MakeCarousel("H");
    carousel->initialPanelIndex = 2;
    Wake(carousel);
    // One before the current leaves: the current panel stays.
    carousel->Hide("a");
    EXPECT_EQ(Current(carousel), "c");
    EXPECT_EQ(carousel->CurrentPanelIndex(), 1);
    EXPECT_TRUE(changes.empty());

    // Hiding the open panel forces a switch. The order b, c, d becomes b, d, and d takes over
    // position 1. This raises the event but plays no click.
    carousel->Hide("c");
    EXPECT_EQ(Current(carousel), "d");
    EXPECT_EQ(changes, (std::vector<std::string>{"H:1d"}));
    EXPECT_TRUE(sounds.empty());
    // d was the last in the order, so the carousel steps back to b.
    carousel->Hide("d");
    EXPECT_EQ(Current(carousel), "b");
    // Hiding a hidden panel or an unknown key changes nothing, so the count stays at two.
    carousel->Hide("d");
    carousel->Hide("missing");
    EXPECT_EQ(changes.size(), 2u);

    // A panel shown again joins the order without becoming the current one.
    carousel->Show("c");
    EXPECT_EQ(Order(carousel), "bc");
    EXPECT_EQ(Current(carousel), "b");

    changes.clear();
    carousel->Hide("c");
    // With the last panel gone there is no current panel and no event, and the calls below must
    // all cope with an empty order.
    carousel->Hide("b");
    EXPECT_EQ(Current(carousel), "none");
    EXPECT_TRUE(changes.empty());
    carousel->ButtonNextClicked();
    carousel->ButtonPreviousClicked();
    carousel->SwitchTo("b");
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(Shown(carousel->buttonNext.button));
    EXPECT_FALSE(Shown(carousel->buttonPrevious.button));

    // The first panel to return to an empty carousel opens at once, and this time the event is
    // raised.
    carousel->Show("a");
    EXPECT_EQ(Current(carousel), "a");
    EXPECT_EQ(changes, (std::vector<std::string>{"H:0a"}));
}

// Before the scores arrive, SwitchTo still switches and raises the event, but plays no click and
// leaves the old panel's hidden objects hidden. The buttons do not wait for the scores: other
// tests hear their click while scoresReceived is false.
TEST_F(PanelSwitchTest, SwitchToSkipsHiddenPanelsAndRestoresTheOldPanelOnlyOnceScoresArrived) {
    PanelSwitch* carousel = MakeCarousel("W");
    GameObject* extra = GameObject::Create("extra");
    carousel->panels[0].hideOnOpen.emplace_back(extra);
    carousel->panels[3].isHidden = true;
    Wake(carousel);
    carousel->SwitchTo("a");
    EXPECT_FALSE(extra->activeSelf());
    // d is hidden, so the request is ignored. The one change counted is the switch to a.
    carousel->SwitchTo("d");
    EXPECT_EQ(changes.size(), 1u);

    carousel->SwitchTo("c");
    EXPECT_EQ(Current(carousel), "c");
    EXPECT_FALSE(extra->activeSelf());
    EXPECT_TRUE(sounds.empty());

    scoresReceived = true;
    carousel->SwitchTo("a");
    // Leaving a with the scores in place brings extra back. Both switches made since then have
    // clicked.
    carousel->SwitchTo("b");
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(changes, (std::vector<std::string>{"W:0a", "W:2c", "W:0a", "W:1b"}));
}

TEST_F(PanelSwitchTest, TheTitleFollowsTheKeyThePlainTextAndTheSecondText) {
    PanelSwitch* carousel = MakeCarousel("T", {"day", "week", "top1", "top2"});
    // The plain text wins over the key, since "lblweek" would have given "Week".
    carousel->panels[1].plainLabel = "Seven days";
    carousel->panels[2].localeLabelKey = "lblTop";
    carousel->panels[2].secondLabel = "10";
    carousel->panels[3].localeLabelKey = "lblTop";
    carousel->panels[3].secondLabel = "50";
    Wake(carousel);
    auto* title = carousel->panelLabel->gameObject()->GetComponent<engine::ui::Label>();
    carousel->SwitchTo("day");
    EXPECT_EQ(title->text(), "Day");
    carousel->ButtonNextClicked();
    EXPECT_EQ(title->text(), "Seven days");
    carousel->ButtonNextClicked();
    EXPECT_EQ(title->text(), "Top 10");
    // The same title key: the title keeps its text.
    carousel->ButtonNextClicked();
    EXPECT_EQ(title->text(), "Top 10");
    // Setting the second text of the open panel rewrites the title, even though its title key is
    // unchanged.
    carousel->SetSecondLabelForKey("top2", "50");
    EXPECT_EQ(title->text(), "Top 50");
    carousel->SetLabelForKey("top2", "Best");
    EXPECT_EQ(title->text(), "Best");
    // day is not open, so its text is stored for later and the title on screen stays.
    carousel->SetLabelForKey("day", "Today");
    EXPECT_EQ(title->text(), "Best");
    EXPECT_EQ(carousel->panels[0].plainLabel, "Today");
}

TEST_F(PanelSwitchTest, APanelFoldsAwayTheAdvancedPanelOfAnotherCarouselWhileItIsOpen) {
    PanelSwitch* area = MakeCarousel("Area", {"world", "country"});
    area->advancedPanel.panel = GameObject::Create("AreaAdvanced");
    area->advancedPanel.label = MakeTitle("AreaAdvancedTitle");
    PanelSwitch* period = MakeCarousel("Period", {"day", "all"});
    // The reference goes from one panel of period to the whole area carousel, whose advanced panel
    // is folded away while "all" is open.
    period->panels[1].hideAdvancedPanelsOnOpen.emplace_back(area);
    Wake(area);
    Wake(period);

    period->ButtonNextClicked();
    EXPECT_TRUE(area->isAdvancedPanelHided);
    EXPECT_FALSE(area->advancedPanel.panel->activeSelf());
    // With the advanced panel folded away, area falls back to its own title.
    EXPECT_TRUE(area->panelLabel->gameObject()->activeSelf());

    period->ButtonPreviousClicked();
    EXPECT_FALSE(area->isAdvancedPanelHided);
    EXPECT_TRUE(area->advancedPanel.panel->activeSelf());
    EXPECT_FALSE(area->panelLabel->gameObject()->activeSelf());
    // While its advanced panel shows, a carousel's own title stays hidden.
    area->ButtonNextClicked();
    EXPECT_FALSE(area->panelLabel->gameObject()->activeSelf());
}

// A panel whose installed item the test sets.
class ItemPanel : public PanelBase {
public:
    int32_t installed = -1;
    // Asked again at each refresh, so a change of installed shows after the next event.
    int32_t GetNewID() override { return installed; }
    std::string GetSprite(int32_t id) override { return "decal_" + std::to_string(id); }
};
ENGINE_REGISTER_COMPONENT(ItemPanel, "ItemPanel");

TEST_F(PanelSwitchTest, ItemPanelsShowTheInstalledItemAndHideTheSpriteOfNone) {
    GameObject* object = GameObject::Create("Panel");
    object->SetActive(false);
    auto* panel = object->AddComponent<ItemPanel>();
    auto* sprite = GameObject::Create("Sprite")->AddComponent<engine::ui::Sprite>();
    panel->spriteBase = sprite;
    auto* badge = GameObject::Create("Badge")->AddComponent<Indicator>();
    badge->lblValue = GameObject::Create("BadgeValue")->AddComponent<engine::ui::Label>();
    panel->indicator = badge;
    object->SetActive(true);
    // -1 at the first refresh is what it started with.
    EXPECT_TRUE(sprite->gameObject()->activeSelf());
    EXPECT_FALSE(badge->valueWasSet);
    // 0 stands for no item: the sprite is hidden and the badge shows "!". An id above it, such as
    // 3, brings the sprite back and clears the badge.
    panel->installed = 0;
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_FALSE(sprite->gameObject()->activeSelf());
    EXPECT_EQ(panel->currentId, 0);
    EXPECT_EQ(badge->lblValue->text(), "!");
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    panel->installed = 3;
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_TRUE(sprite->gameObject()->activeSelf());
    EXPECT_EQ(panel->currentId, 3);
    EXPECT_EQ(badge->lblValue->text(), "");
    EXPECT_FALSE(badge->gameObject()->activeSelf());
}

TEST_F(PanelSwitchTest, TheHangarButtonSwitcherLeavesJustOneButtonPressableAndUnmasked) {
    // Writes to the same journal as the clips, so the check on sounds below also proves that the
    // arrow was switched just once.
    PanelBtnsSwitcher::setScoresArrowActive = [this](bool on) {
        sounds.push_back(on ? "arrow on" : "arrow off");
    };
    GameObject* object = GameObject::Create("Switcher");
    object->SetActive(false);
    auto* switcher = object->AddComponent<PanelBtnsSwitcher>();
    std::vector<UIButton*> buttons;
    for (const char* name : {"btnBattle", "btnShop"}) {
        auto* button = GameObject::Create(name)->AddComponent<UIButton>();
        button->uiItem = button->gameObject()->AddComponent<engine::ui::UIItem>();
        button->depthMask = GameObject::Create(std::string(name) + "Mask");
        // Starts off, so a mask found active later was turned on by the switcher.
        button->depthMask->SetActive(false);
        switcher->hangarBtnsList.emplace_back(button);
        buttons.push_back(button);
    }
    auto* field = GameObject::Create("fldMoney")->AddComponent<UIField>();
    field->depthmask = GameObject::Create("fldMoneyMask");
    switcher->hangarFieldsList.emplace_back(field);
    object->SetActive(true);
    // One frame passes before the static instance is asked for.
    t.Tick();
    ASSERT_EQ(PanelBtnsSwitcher::Instance(), switcher);

    PanelBtnsSwitcher::SetActiveJustThisBtn("btnShop", true);
    // A blocked button refuses the press, so Press() itself tells which buttons are live.
    EXPECT_FALSE(buttons[0]->uiItem->Press());
    EXPECT_TRUE(buttons[1]->uiItem->Press());
    EXPECT_TRUE(buttons[1]->depthMask->activeSelf());
    EXPECT_FALSE(buttons[0]->depthMask->activeSelf());
    EXPECT_EQ(sounds, (std::vector<std::string>{"arrow off"}));
    PanelBtnsSwitcher::SetFieldVisibleThruBlackLayer("fldMoney", false);
    EXPECT_FALSE(field->depthmask->activeSelf());
    PanelBtnsSwitcher::SetActiveAllBtns(true);
    EXPECT_TRUE(buttons[0]->uiItem->Press());
    // TearDown restores just the two PanelSwitch hooks, so this one, which also holds the fixture,
    // is cleared here.
    PanelBtnsSwitcher::setScoresArrowActive = nullptr;
}

}  // namespace
