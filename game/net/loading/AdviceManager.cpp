/*
 * Keeps one AdviceManager reachable through a static slot, taken in Awake and released in
 * OnDestroy, so that GetRandomAdvice can be called without an object. The advices are only
 * numbers; the text comes from the localizer.
 */
#include "game/net/loading/AdviceManager.h"

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/debug/DT.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(AdviceManager, "AdviceManager");

void AdviceManager::Fields(engine::FieldVisitor& f) {
    f("advices", advices);
}

std::string AdviceManager::GetRandomAdvice() {
    if (!instance || instance->advices.empty()) {
        // Also runs with no instance, so each argument tests the pointer before using it.
        DT::LogError(
            "Cant get advice, some var not defined. instance = {0},advices = {1}, advices.Count = {2},",
            instance ? "AdviceManager" : "NULL", instance ? "not null" : "NULL",
            instance ? instance->advices.size() : 0);
        return {};
    }
    const std::vector<int32_t>& list = instance->advices;
    // For the list 3, 5 the index is 0 or 1, which gives the key "advice_3" or "advice_5".
    const int index = MiscTools::random->Next(0, static_cast<int>(list.size()));
    return Localizer::GetText(core::Format("advice_{0}", list[static_cast<size_t>(index)]));
}

void AdviceManager::Awake() {
    instance.Take(this);
}

void AdviceManager::Start() {
    // Without game data the object stays where it was created.
    if (GameData* data = GameData::Instance())
        transform()->SetParent(data->transform());
}

void AdviceManager::OnDestroy() {
    instance.Release(this);
}
