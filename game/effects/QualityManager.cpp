#include "game/effects/QualityManager.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(QualityManager, "QualityManager");

namespace {

constexpr int32_t FIRST_RICH_LEVEL = 2;

// Every occurrence, left to right, as a plain replacement does: what the removals join is not searched again.
void RemoveAll(std::string& text, std::string_view part) {
    std::string kept;
    std::string::size_type from = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        kept.append(text, from, at - from);
        from = at + part.size();
    }
    kept.append(text, from);
    text = std::move(kept);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

void QualityManager::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself))
        return;
    currentQualityLevel = engine::QualitySettings::GetQualityLevel();
    DontDestroyOnLoad(gameObject());
}

void QualityManager::OnDestroy() {
    instance.Release(this);
}

std::string_view QualityManager::QualitySuffix() {
    return currentQualityLevel < FIRST_RICH_LEVEL ? MIN_QUALITY_SUFFIX : MAX_QUALITY_SUFFIX;
}

void QualityManager::SetQualityLevel(int32_t newLevel) {
    if (newLevel == currentQualityLevel)
        return;
    engine::QualitySettings::SetQualityLevel(newLevel, true);
    currentQualityLevel = newLevel;
    engine::Debug::Log(
        core::Format("[QualityManager] Graphics quality level {0} ({1})", newLevel,
                     engine::QualitySettings::names[engine::QualitySettings::GetQualityLevel()]));
    EventInfo_I info(newLevel);
    Dispatcher::Send<EventId::QualityLevelChanged>(info);
}

std::shared_ptr<QualityManager::MaterialsTask> QualityManager::ObjectMaterialsChanging(
    engine::GameObject* object, std::shared_ptr<CancellationSource> cts) {
    return MaterialsSetting(object, static_cast<GraphicsLevel>(Settings::GraphicsLevel()), std::move(cts),
                            RENDERER_CHANGES_PER_FRAME_LEVEL_OBJECT);
}

// Scenery of this title carries no material switchers, and its plain renderers keep their materials at
// every level: the swap has nothing to change.
std::shared_ptr<QualityManager::MaterialsTask> QualityManager::MaterialsSetting(
    engine::GameObject*, GraphicsLevel, std::shared_ptr<CancellationSource>, int32_t) {
    return MaterialsTask::Finished();
}

std::string_view QualityManager::GetMaterialQualitySuffix(MaterialQualityLevel level) {
    switch (level) {
        case MaterialQualityLevel::mobile_max:
        case MaterialQualityLevel::pc_max:
            return MAX_QUALITY_SUFFIX;
        default:
            return MIN_QUALITY_SUFFIX;
    }
}

bool QualityManager::CheckMaterialNeedsReplacement(std::string_view materialName,
                                                   std::string_view targetQualitySuffix) {
    std::string name(materialName);
    RemoveAll(name, INSTANCE_SUFFIX);
    if (EndsWith(name, targetQualitySuffix))
        return false;
    return EndsWith(name, MIN_QUALITY_SUFFIX) || EndsWith(name, MAX_QUALITY_SUFFIX) ||
           EndsWith(name, UMAX_QUALITY_SUFFIX);
}

std::string QualityManager::GetMaterialClearName(std::string_view materialName,
                                                 std::string_view qualitySuffix) {
    std::string name(materialName);
    for (std::string_view part :
         {INSTANCE_SUFFIX, MIN_QUALITY_SUFFIX, MAX_QUALITY_SUFFIX, UMAX_QUALITY_SUFFIX})
        RemoveAll(name, part);
    return name + std::string(qualitySuffix);
}
