/*
 * Runs a carousel of keyed panels, moved by next and previous buttons, by swipes or by key. The
 * current position indexes m_showPanels, which in turn holds indices into panels, so hidden panels
 * drop out of the sequence. A change has three steps: BeforePanelChange undoes what the old panel
 * hid, the position moves, and AfterPanelChanged applies the new panel's title, hidden objects and
 * button states, then raises onPanelChanged. Switches can also hide each other's advanced panels,
 * sharing the isAdvancedPanelHided flag for that.
 */
#include "game/ui/PanelSwitch.h"

#include <algorithm>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "game/core/text/StringFormat.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(PanelSwitch, "PanelSwitch");

namespace {
void SetObjectActive(engine::GameObject* object, bool on) {
    if (object)
        object->SetActive(on);
}
}  // namespace

void PanelSwitch::PanelOpts::Fields(engine::FieldVisitor& f) {
    f("key", key);
    f("plainLabel", plainLabel);
    f("localeLabelKey", localeLabelKey);
    f("secondLabel", secondLabel);
    f("hideOnOpen", hideOnOpen);
    f("hideAdvancedPanelsOnOpen", hideAdvancedPanelsOnOpen);
    f("isHidden", isHidden);
}

void PanelSwitch::AdvancedPanelOpts::Fields(engine::FieldVisitor& f) {
    f("panel", panel);
    f("label", label);
}

void PanelSwitch::PanelButton::Fields(engine::FieldVisitor& f) {
    f("button", button);
    f("sprite", sprite);
    f("useColorsForStateControl", useColorsForStateControl);
    f("colorEnabled", colorEnabled);
    f("colorDisabled", colorDisabled);
    f("activatedScript", activatedScript);
}

// Shows the state in one of three ways, tried in order: tint, the activated script, or switching
// the whole object on and off.
void PanelSwitch::PanelButton::SetEnabled(bool flag) {
    engine::ui::Button* item = button.get();
    if (!item)
        return;
    if (useColorsForStateControl) {
        // In tint mode the object stays active even when disabled, so the range checks in
        // ButtonNextClicked and ButtonPreviousClicked are what stop a move past the ends.
        item->gameObject()->SetActive(true);
        // Looks the sprite up on the button's own object when none was assigned, and keeps it for
        // later calls.
        if (!sprite)
            sprite = item->gameObject()->GetComponent<engine::ui::Sprite>();
        if (engine::ui::Sprite* shown = sprite.get())
            shown->SetColor(flag ? colorEnabled : colorDisabled);
        return;
    }
    if (ActivatedUpDownButton* activated = activatedScript.get()) {
        activated->SetActivated(flag);
        return;
    }
    item->gameObject()->SetActive(flag);
}

void PanelSwitch::Fields(engine::FieldVisitor& f) {
    f("buttonNext", buttonNext);
    f("buttonPrevious", buttonPrevious);
    f("panelLabel", panelLabel);
    f("clickSound", clickSound);
    f("initialPanelIndex", initialPanelIndex);
    f("panels", panels);
    f("advancedPanel", advancedPanel);
    f("isAdvancedPanelHided", isAdvancedPanelHided);
    f("areaForSwipeControl", areaForSwipeControl);
    f("inverseSwipe", inverseSwipe);
}

void PanelSwitch::Awake() {
    // Without a loaded Localizer no handlers are added, and attached isn't set here, which is what
    // OnDestroy checks before removing them.
    if (!Localizer::Loaded())
        return;
    attached = true;
    // Has to come before LogPanels, which reads m_showPanels and the current position without
    // initializing them.
    PanelsInit();
    LogPanels();
    if (engine::ui::Button* next = buttonNext.button.get())
        next->clicked().Add(engine::MakeDelegate(this, &PanelSwitch::OnNextClick));
    if (engine::ui::Button* previous = buttonPrevious.button.get())
        previous->clicked().Add(engine::MakeDelegate(this, &PanelSwitch::OnPreviousClick));
    if (LabelLocalizationAgent* title = panelLabel.get())
        title->SetParameter("");
    engine::ui::ScrollArea* area = areaForSwipeControl.get();
    if (!area)
        return;
    area->scrolled().Add(engine::MakeDelegate(this, &PanelSwitch::OnSwipeScroll));
    area->backgroundPressed().Add(engine::MakeDelegate(this, &PanelSwitch::OnSwipePress));
    area->backgroundReleased().Add(engine::MakeDelegate(this, &PanelSwitch::OnSwipeRelease));
    if (engine::ui::Layout* layout = gameObject()->GetComponent<engine::ui::Layout>())
        layout->reshaped().Add(engine::MakeDelegate(this, &PanelSwitch::OnReshape));
}

// Mirrors Awake: each handler is removed with a delegate made from the same object and method that
// were used to add it.
void PanelSwitch::OnDestroy() {
    if (!attached)
        return;
    if (engine::ui::Button* next = buttonNext.button.get())
        next->clicked().Remove(engine::MakeDelegate(this, &PanelSwitch::OnNextClick));
    if (engine::ui::Button* previous = buttonPrevious.button.get())
        previous->clicked().Remove(engine::MakeDelegate(this, &PanelSwitch::OnPreviousClick));
    engine::ui::ScrollArea* area = areaForSwipeControl.get();
    if (!area)
        return;
    area->scrolled().Remove(engine::MakeDelegate(this, &PanelSwitch::OnSwipeScroll));
    area->backgroundPressed().Remove(engine::MakeDelegate(this, &PanelSwitch::OnSwipePress));
    area->backgroundReleased().Remove(engine::MakeDelegate(this, &PanelSwitch::OnSwipeRelease));
    if (engine::ui::Layout* layout = gameObject()->GetComponent<engine::ui::Layout>())
        layout->reshaped().Remove(engine::MakeDelegate(this, &PanelSwitch::OnReshape));
}

// Builds the visible sequence once; the public operations call it first, so they also work before
// Awake. With four panels of which index 1 is hidden, m_showPanels is {0, 2, 3}, and an
// initialPanelIndex of 2 gives position 1. A hidden or unknown initial index falls back to
// position 0.
void PanelSwitch::PanelsInit() {
    if (m_isPanelsInit)
        return;
    for (size_t i = 0; i < panels.size(); ++i)
        if (!panels[i].isHidden)
            m_showPanels.push_back(static_cast<int32_t>(i));
    const auto found = std::find(m_showPanels.begin(), m_showPanels.end(), initialPanelIndex);
    m_currentPanelIndex =
        found == m_showPanels.end() ? 0 : static_cast<int32_t>(found - m_showPanels.begin());
    m_isPanelsInit = true;
}

void PanelSwitch::LogPanels() const {
    std::string keys;
    for (int32_t index : m_showPanels) {
        if (!keys.empty())
            keys += ", ";
        keys += panels[index].key;
    }
    // The empty check comes first because position 0 has no entry to read when all panels are
    // hidden.
    const std::string opened =
        m_showPanels.empty() ? std::string("no panel") : panels[m_showPanels[m_currentPanelIndex]].key;
    engine::Debug::Log(core::Format("[PanelSwitch] {0} switches between {1}; it opens on {2}.",
                                    transform()->Path(), keys.empty() ? std::string("(none)") : keys,
                                    opened));
}

const std::vector<int32_t>& PanelSwitch::ShownPanels() {
    PanelsInit();
    return m_showPanels;
}

// Translates the position into a pointer to the entry in panels, or null when nothing is shown.
// The pointer refers to the vector's own element, so it mustn't be kept across a change in the
// size of panels.
PanelSwitch::PanelOpts* PanelSwitch::CurrentPanel() {
    PanelsInit();
    if (m_currentPanelIndex < 0 || m_currentPanelIndex >= static_cast<int32_t>(m_showPanels.size()))
        return nullptr;
    return &panels[m_showPanels[m_currentPanelIndex]];
}

// Searches hidden panels too, and the first match wins. The optional index is written on a match
// alone and refers to panels, not to m_showPanels.
PanelSwitch::PanelOpts* PanelSwitch::FindPanel(const std::string& key, int32_t* index) {
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].key == key) {
            if (index)
                *index = static_cast<int32_t>(i);
            return &panels[i];
        }
    return nullptr;
}

void PanelSwitch::ButtonNextClicked() {
    PanelsInit();
    // The size is cast to signed before subtracting: an empty list gives -1 and returns, where an
    // unsigned size would wrap to a huge number. With three panels, position 2 stops here, so
    // there is no wrapping round to the first.
    if (m_currentPanelIndex >= static_cast<int32_t>(m_showPanels.size()) - 1)
        return;
    // Must run before the position moves, because it finds the panel to undo through CurrentPanel.
    BeforePanelChange(true);
    ++m_currentPanelIndex;
    AfterPanelChanged();
}

void PanelSwitch::ButtonPreviousClicked() {
    PanelsInit();
    if (m_currentPanelIndex <= 0 || m_showPanels.empty())
        return;
    BeforePanelChange(true);
    --m_currentPanelIndex;
    AfterPanelChanged();
}

// Reverses what AfterPanelChanged did for the panel being left: its hidden objects come back, and
// so do the advanced panels of the other switches it lists.
void PanelSwitch::BeforePanelChange(bool withSound) {
    if (PanelOpts* current = CurrentPanel()) {
        engine::GameObject* ownAdvanced = advancedPanel.panel.get();
        for (const auto& entry : current->hideOnOpen) {
            engine::GameObject* object = entry.get();
            // This switch's own advanced panel stays hidden while another switch's panel keeps it
            // so through isAdvancedPanelHided.
            if (object && !(isAdvancedPanelHided && object == ownAdvanced))
                object->SetActive(true);
        }
        for (const auto& entry : current->hideAdvancedPanelsOnOpen) {
            PanelSwitch* other = entry.get();
            if (!other)
                continue;
            // Releases the other switch first, so that its own later changes may show its advanced
            // panel again.
            other->isAdvancedPanelHided = false;
            engine::GameObject* otherAdvanced = other->advancedPanel.panel.get();
            const PanelOpts* otherCurrent = other->CurrentPanel();
            // The other switch may be on a panel that itself hides that advanced panel; showing it
            // here would override that choice.
            const bool keptHidden =
                otherCurrent && std::any_of(otherCurrent->hideOnOpen.begin(), otherCurrent->hideOnOpen.end(),
                                            [&](const auto& o) { return o.get() == otherAdvanced; });
            if (keptHidden)
                continue;
            SetObjectActive(otherAdvanced, true);
            // The other switch's title and its advanced panel take turns, so the title goes away
            // as the panel returns.
            if (LabelLocalizationAgent* title = other->panelLabel.get())
                title->gameObject()->SetActive(false);
        }
    }
    // A misnamed clip in a scene would otherwise leave the carousel mute with nobody told.
    if (withSound && !clickSound.empty() && !playClip(clickSound))
        engine::Debug::LogError(
            core::Format("[PanelSwitch] {0}: no sound clip \"{1}\"", gameObject()->name(), clickSound));
}

// Writes straight to the Label beside the localization agent, leaving the agent's key and
// parameter as they are.
void PanelSwitch::SetTitleText(const std::string& text) {
    if (LabelLocalizationAgent* title = panelLabel.get())
        if (engine::ui::Label* label = title->gameObject()->GetComponent<engine::ui::Label>())
            label->SetText(text);
}

void PanelSwitch::AfterPanelChanged() {
    PanelOpts* panel = CurrentPanel();
    if (!panel)
        return;
    LabelLocalizationAgent* title = panelLabel.get();
    LabelLocalizationAgent* advancedLabel = advancedPanel.label.get();
    // Title texts are redone when the locale key differs from the one the title has now; moving
    // between panels with the same key skips this block.
    if (title && title->key != panel->localeLabelKey) {
        title->key = panel->localeLabelKey;
        if (advancedLabel)
            advancedLabel->key = panel->localeLabelKey;
        // A second label takes precedence over a plain one: it is passed as the parameter of the
        // localized text, and plainLabel is then not used.
        if (panel->secondLabel.empty()) {
            if (panel->plainLabel.empty())
                title->LocalizeLabel();
            else
                SetTitleText(panel->plainLabel);
            if (advancedLabel)
                advancedLabel->LocalizeLabel();
        } else {
            // The parameter is set before LocalizeLabel, so the text is built with the new value.
            title->SetParameter(panel->secondLabel);
            title->LocalizeLabel();
            if (advancedLabel) {
                advancedLabel->SetParameter(panel->secondLabel);
                advancedLabel->LocalizeLabel();
            }
        }
    }
    for (const auto& entry : panel->hideOnOpen)
        SetObjectActive(entry.get(), false);
    for (const auto& entry : panel->hideAdvancedPanelsOnOpen) {
        PanelSwitch* other = entry.get();
        if (!other)
            continue;
        SetObjectActive(other->advancedPanel.panel.get(), false);
        if (LabelLocalizationAgent* otherTitle = other->panelLabel.get())
            otherTitle->gameObject()->SetActive(true);
        // Tells the other switch not to bring its advanced panel back during its own changes;
        // BeforePanelChange clears this when the panel here is left.
        other->isAdvancedPanelHided = true;
    }
    SetButtonsActiveState();
    if (title) {
        const engine::GameObject* advanced = advancedPanel.panel.get();
        // Read after the hideOnOpen loop, since that list may include this switch's own advanced
        // panel. The title shows when there is no advanced panel or it is inactive.
        title->gameObject()->SetActive(!advanced || !advanced->activeSelf());
    }
    // Comes last, so listeners find the objects, title and buttons already updated. The first
    // argument is the position among shown panels, not the index in panels.
    onPanelChanged.Invoke(m_currentPanelIndex, panel->key);
}

// Turns each button off at its end of the sequence. With no panels or just one, both are off: at
// position 0, neither 0 < count - 1 nor 0 > 0 holds.
void PanelSwitch::SetButtonsActiveState() {
    const int32_t count = static_cast<int32_t>(m_showPanels.size());
    buttonNext.SetEnabled(m_currentPanelIndex < count - 1);
    buttonPrevious.SetEnabled(m_currentPanelIndex > 0 && count > 0);
}

void PanelSwitch::Hide(const std::string& key) {
    PanelsInit();
    int32_t index = -1;
    PanelOpts* panel = FindPanel(key, &index);
    if (!panel || panel->isHidden)
        return;
    panel->isHidden = true;
    const auto shown = std::find(m_showPanels.begin(), m_showPanels.end(), index);
    if (shown == m_showPanels.end())
        return;
    const int32_t position = static_cast<int32_t>(shown - m_showPanels.begin());
    const bool wasCurrent = position == m_currentPanelIndex;
    // Undoing the panel needs its entry still in m_showPanels, so this comes before the erase. The
    // sound is left out because no button was pressed.
    if (wasCurrent)
        BeforePanelChange(false);
    m_showPanels.erase(shown);
    // The current panel stays current when one before it leaves.
    if (position < m_currentPanelIndex)
        --m_currentPanelIndex;
    // Example: hiding the first of three while on position 2 moves the position to 1, the same
    // panel. Hiding the last one while on it leaves two, and position 2 is clamped to 1. With none
    // left the position becomes 0.
    const int32_t count = static_cast<int32_t>(m_showPanels.size());
    if (m_currentPanelIndex >= count)
        m_currentPanelIndex = std::max(count - 1, 0);
    // When the current panel went and others remain, its replacement must be fully applied.
    // Otherwise the display stands and just the buttons may have changed; hiding the last
    // remaining panel raises no onPanelChanged.
    if (wasCurrent && count > 0)
        AfterPanelChanged();
    else
        SetButtonsActiveState();
}

void PanelSwitch::Show(const std::string& key) {
    PanelsInit();
    int32_t index = -1;
    PanelOpts* panel = FindPanel(key, &index);
    if (!panel || !panel->isHidden)
        return;
    panel->isHidden = false;
    const bool wasEmpty = m_showPanels.empty();
    // Added at the end, not at its old place: hiding index 0 of {0, 1, 2} and showing it again
    // gives {1, 2, 0}. Appending leaves the current position valid.
    m_showPanels.push_back(index);
    // A carousel that had no panel left gets one to show.
    if (wasEmpty) {
        m_currentPanelIndex = 0;
        AfterPanelChanged();
        return;
    }
    SetButtonsActiveState();
}

// Jumps to a shown panel by key; an unknown or hidden key changes nothing. Asking for the panel
// that is already current still runs AfterPanelChanged and raises onPanelChanged.
void PanelSwitch::SwitchTo(const std::string& key) {
    PanelsInit();
    int32_t index = -1;
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].key == key && !panels[i].isHidden) {
            index = static_cast<int32_t>(i);
            break;
        }
    if (index < 0)
        return;
    // The index found above refers to panels, so it is turned into a position in m_showPanels
    // here.
    const auto shown = std::find(m_showPanels.begin(), m_showPanels.end(), index);
    const int32_t position =
        shown == m_showPanels.end() ? 0 : static_cast<int32_t>(shown - m_showPanels.begin());
    if (isScoresReceived())
        BeforePanelChange(true);
    m_currentPanelIndex = position;
    AfterPanelChanged();
}

void PanelSwitch::SetLabelForKey(const std::string& key, const std::string& text) {
    PanelOpts* panel = FindPanel(key);
    if (!panel)
        return;
    panel->plainLabel = text;
    // Both pointers lead into panels, so comparing them tells whether this panel is on screen. For
    // another panel the text is just stored, for AfterPanelChanged to use.
    if (panel != CurrentPanel())
        return;
    SetTitleText(text);
    if (advancedPanel.panel)
        if (LabelLocalizationAgent* label = advancedPanel.label.get())
            label->SetParameter(text);
}

// Works like SetLabelForKey, but hands the text to the localization agents as a parameter and
// leaves the label's own text alone.
void PanelSwitch::SetSecondLabelForKey(const std::string& key, const std::string& text) {
    PanelOpts* panel = FindPanel(key);
    if (!panel)
        return;
    panel->secondLabel = text;
    if (panel != CurrentPanel())
        return;
    if (LabelLocalizationAgent* title = panelLabel.get())
        title->SetParameter(text);
    if (advancedPanel.panel)
        if (LabelLocalizationAgent* label = advancedPanel.label.get())
            label->SetParameter(text);
}

void PanelSwitch::OnSwipeRelease() {
    if (!m_wasSwipe)
        return;
    // Cleared before the move, so a further release without a new swipe does nothing.
    m_wasSwipe = false;
    engine::ui::ScrollArea* area = areaForSwipeControl.get();
    if (!area)
        return;
    // The scroll end that means "previous" is 1, or 0 with inverseSwipe. The comparison is exact,
    // so a swipe that stops anywhere else, such as at 0.5, goes to the next panel.
    const float target = inverseSwipe ? 0.0F : 1.0F;
    if (area->Value() == target)
        ButtonPreviousClicked();
    else
        ButtonNextClicked();
}

// Keeps the content one unit longer than the visible area, for example 301 for 300, which leaves a
// little room to scroll and so to notice a swipe. It has to be redone on each reshape because the
// visible length may have changed.
void PanelSwitch::OnReshape(engine::Vector2, engine::Vector2) {
    if (engine::ui::ScrollArea* area = areaForSwipeControl.get())
        area->SetContentLength(area->VisibleAreaLength() + 1);
}
