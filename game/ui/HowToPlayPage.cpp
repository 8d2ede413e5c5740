/*
 * Shows one series of advice panels on a hangar page and pages through it with two buttons. The
 * page's Awake picks the series and switches its object on, which makes the series show its first
 * panel. A button click goes through the page to the current series, where the new index is
 * wrapped, the panels are switched and the shown text is logged. Create and Destroy hook and
 * unhook the buttons as a pair.
 */
#include "game/ui/HowToPlayPage.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(HowToPlayAdvicesManager, "HowToPlayAdvicesManager");
ENGINE_REGISTER_COMPONENT(HowToPlayPage, "HowToPlayPage");

namespace {

// What the panel's label reads; while the series is being switched on its label may not have woken and
// localised itself yet, so a localised label's text comes from its key.
std::string AdviceText(const engine::GameObject& advice) {
    // The key is used only once texts are loaded; before that the lookup has nothing to give, so
    // the label's own text is taken.
    if (const LabelLocalizationAgent* agent = advice.GetComponentInChildren<LabelLocalizationAgent>(true);
        agent && Localizer::Loaded())
        return Localizer::GetText(agent->Key());
    const engine::ui::Label* label = advice.GetComponentInChildren<engine::ui::Label>(true);
    return label ? label->text() : std::string();
}

}  // namespace

void HowToPlayAdvicesManager::Fields(engine::FieldVisitor& f) {
    f("advices", advices);
    f("currentAdviceIndex", currentAdviceIndex);
}

void HowToPlayAdvicesManager::SetActiveAdvice(int32_t index) {
    // Without panels `last` would be -1 and the lookup below would run outside the list.
    if (advices.empty())
        return;
    const int32_t last = static_cast<int32_t>(advices.size()) - 1;
    // Any index past an end lands on the opposite end: with three panels 3 becomes 0 and -1
    // becomes 2.
    if (index < 0)
        index = last;
    else if (index > last)
        index = 0;
    currentAdviceIndex = index;
    for (int32_t i = 0; i <= last; ++i) {
        // A reference whose panel is gone is skipped but keeps its place, so its turn shows
        // nothing.
        if (engine::GameObject* advice = advices[i].get())
            advice->SetActive(i == currentAdviceIndex);
    }
    const engine::GameObject* shown = advices[currentAdviceIndex].get();
    engine::Debug::Log(core::Format("[HowToPlay] {0} shows advice {1} of {2}: {3}", gameObject()->name(),
                                    currentAdviceIndex + 1, last + 1,
                                    shown ? AdviceText(*shown) : std::string()));
}

void HowToPlayPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("forPC", forPC);
    f("forMobile", forMobile);
    f("currentAdvicesManager", currentAdvicesManager);
    f("buttonNext", buttonNext);
    f("buttonPrevious", buttonPrevious);
}

void HowToPlayPage::Create() {
    HangarPage::Create();
    // Buttons are optional here; a page without them can still be paged through its methods.
    if (engine::ui::Button* next = buttonNext.get())
        next->clicked().Add(engine::MakeDelegate(this, &HowToPlayPage::OnNextClick));
    if (engine::ui::Button* previous = buttonPrevious.get())
        previous->clicked().Add(engine::MakeDelegate(this, &HowToPlayPage::OnPreviousClick));
}

void HowToPlayPage::Destroy() {
    // Remove gets a delegate built from the same object and method as in Create, so the two must
    // change together.
    if (engine::ui::Button* next = buttonNext.get())
        next->clicked().Remove(engine::MakeDelegate(this, &HowToPlayPage::OnNextClick));
    if (engine::ui::Button* previous = buttonPrevious.get())
        previous->clicked().Remove(engine::MakeDelegate(this, &HowToPlayPage::OnPreviousClick));
    HangarPage::Destroy();
}

void HowToPlayPage::Init() {
    const HowToPlayAdvicesManager* current = currentAdvicesManager.get();
    engine::Debug::Log(
        core::Format("[HowToPlay] The how-to-play page is ready with {0} advices for touch play.",
                     current ? current->advices.size() : 0));
}

void HowToPlayPage::Awake() {
    HangarPage::Awake();
    // Both series go off first, so that switching the chosen one on below is a real change and
    // runs its OnEnable.
    if (HowToPlayAdvicesManager* pc = forPC.get())
        pc->gameObject()->SetActive(false);
    if (HowToPlayAdvicesManager* mobile = forMobile.get())
        mobile->gameObject()->SetActive(false);
    currentAdvicesManager = forMobile;
    if (HowToPlayAdvicesManager* current = currentAdvicesManager.get())
        current->gameObject()->SetActive(true);
}

void HowToPlayPage::NextAdvice() {
    if (HowToPlayAdvicesManager* current = currentAdvicesManager.get())
        current->NextAdvice();
}

void HowToPlayPage::PreviousAdvice() {
    if (HowToPlayAdvicesManager* current = currentAdvicesManager.get())
        current->PreviousAdvice();
}
