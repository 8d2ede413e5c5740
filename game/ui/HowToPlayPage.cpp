#include "game/ui/HowToPlayPage.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(HowToPlayAdvicesManager, "HowToPlayAdvicesManager");
ENGINE_REGISTER_COMPONENT(HowToPlayPage, "HowToPlayPage");

void HowToPlayAdvicesManager::Fields(engine::FieldVisitor& f) {
    f("advices", advices);
    f("currentAdviceIndex", currentAdviceIndex);
}

void HowToPlayAdvicesManager::SetActiveAdvice(int32_t index) {
    if (advices.empty())
        return;
    const int32_t last = static_cast<int32_t>(advices.size()) - 1;
    if (index < 0)
        index = last;
    else if (index > last)
        index = 0;
    currentAdviceIndex = index;
    for (int32_t i = 0; i <= last; ++i) {
        if (engine::GameObject* advice = advices[i].get())
            advice->SetActive(i == currentAdviceIndex);
    }
}

void HowToPlayPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("forPC", forPC);
    f("forMobile", forMobile);
    f("currentAdvicesManager", currentAdvicesManager);
}

void HowToPlayPage::Awake() {
    HangarPage::Awake();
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
