/*
 * Switches scene objects and the engine's shadow distance by graphics quality level. The two
 * cutters subscribe in Awake, mark their listed objects' renderers as detail in Start and apply
 * the current level there, then apply it again on each QualityLevelChanged event. ShadowDistance
 * follows the same path for SettingsSubmited, while ShadowDistanceSwitcher subscribes to nothing
 * and holds its distance from Awake to OnDestroy. The shadow components share one engine-wide
 * distance, so the order in which they write it decides which value stands.
 */
#include "game/effects/QualityCutter.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/DT.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/effects/QualityName.h"

ENGINE_REGISTER_COMPONENT(QualityCutter, "QualityCutter");
ENGINE_REGISTER_COMPONENT(QualityCutter2, "QualityCutter2");
ENGINE_REGISTER_COMPONENT(ShadowDistance, "ShadowDistance");
ENGINE_REGISTER_COMPONENT(ShadowDistanceSwitcher, "ShadowDistanceSwitcher");

namespace {

// What cheap levels drop is counted as detail drawing, so that a battle tells what its level cut.
void MarkDetails(engine::GameObject* object) {
    if (object == nullptr)
        return;
    // Passing true takes in inactive children too, so an object that is already hidden is still
    // marked.
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(true))
        engine::RenderRecord::Mark(*renderer, engine::RenderKind::Detail);
}

}  // namespace

void QualityCutter::QualityCutterSetting::Fields(engine::FieldVisitor& f) {
    f("qualityLevel", qualityLevel);
    f("objectsToEnable", objectsToEnable);
    f("objectsToDisable", objectsToDisable);
}

void QualityCutter::Awake() {
    Dispatcher::Subscribe<EventId::QualityLevelChanged, &QualityCutter::OnQualityLevelChanged>(
        this, EVENT_PRIORITY);
}

// Marks the objects of all settings, not just the chosen one, because a later level change can
// pick another.
void QualityCutter::Start() {
    for (const QualityCutterSetting& setting : settings) {
        for (const auto& object : setting.objectsToEnable)
            MarkDetails(object.get());
        for (const auto& object : setting.objectsToDisable)
            MarkDetails(object.get());
    }
    Refresh();
}

void QualityCutter::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &QualityCutter::OnQualityLevelChanged>(this);
}

// With entry levels 2, 0, 1 and quality 3, the first entry stands at the start, 0 does not beat
// `best` and 1 does, so the last entry is chosen.
void QualityCutter::FindCurrentSetting() {
    if (settings.empty()) {
        DT::LogError(gameObject(), "Quality cutter settings not found!");
        // Drops an earlier choice, so that Refresh stops here and does not follow a pointer into a
        // list since emptied.
        currentSetting = nullptr;
        return;
    }
    const int level = engine::QualitySettings::GetQualityLevel();
    currentSetting = &settings.front();
    // Starting at 0 means that a later entry for level 0 is taken only by an exact match.
    int best = 0;
    // The first entry is only the fallback: it is never compared.
    for (auto it = settings.begin() + 1; it != settings.end(); ++it) {
        if (it->qualityLevel == level) {
            currentSetting = &*it;
            return;
        }
        if (it->qualityLevel < level && it->qualityLevel > best) {
            currentSetting = &*it;
            best = it->qualityLevel;
        }
    }
}

// Objects named only by the setting left behind keep the state it gave them, so a setting must
// list whatever it has to undo.
void QualityCutter::Refresh() {
    FindCurrentSetting();
    if (currentSetting == nullptr)
        return;
    MiscTools::SetObjectsActivity(currentSetting->objectsToDisable, false);
    MiscTools::SetObjectsActivity(currentSetting->objectsToEnable, true);
}

void QualityCutter::Fields(engine::FieldVisitor& f) {
    f("settings", settings);
}

void ObjectsForQualityCutting::Fields(engine::FieldVisitor& f) {
    f("targetObject", targetObject);
    f("minQuality", minQuality);
    f("maxQuality", maxQuality);
}

void QualityCutter2::Awake() {
    Dispatcher::Subscribe<EventId::QualityLevelChanged, &QualityCutter2::OnQualityLevelChanged>(
        this, EVENT_PRIORITY);
}

void QualityCutter2::Start() {
    for (const ObjectsForQualityCutting& entry : objectsForQualityCheck)
        MarkDetails(entry.targetObject.get());
    CheckAndRepaintAll();
}

void QualityCutter2::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &QualityCutter2::OnQualityLevelChanged>(this);
}

void QualityCutter2::OnQualityLevelChanged(EventInfo_I&) {
    if (!objectsForQualityCheck.empty())
        CheckAndRepaintAll();
}

// Both bounds are inclusive: with bounds 2 to 4, level 1 hides the object and level 4 shows it.
void QualityCutter2::CheckAndRepaintAll() {
    const int level = engine::QualitySettings::GetQualityLevel();
    for (const ObjectsForQualityCutting& entry : objectsForQualityCheck)
        SmartSetActivity(entry.targetObject.get(), entry.minQuality <= level && level <= entry.maxQuality);
}

// An entry with no object arrives here as null and is passed over.
void QualityCutter2::SmartSetActivity(engine::GameObject* object, bool state) {
    if (object == nullptr || object->activeInHierarchy() == state)
        return;
    object->SetActive(state);
}

void QualityCutter2::Fields(engine::FieldVisitor& f) {
    f("objectsForQualityCheck", objectsForQualityCheck);
}

void ShadowDistance::Awake() {
    Dispatcher::Subscribe<EventId::SettingsSubmited, &ShadowDistance::OnSettingsChanged>(this,
                                                                                         EVENT_PRIORITY);
}

void ShadowDistance::Start() {
    UpdateShadowDistance();
}

void ShadowDistance::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &ShadowDistance::OnSettingsChanged>(this);
    if (restoreOnDestroy)
        engine::QualitySettings::SetShadowDistance(oldDistance);
}

// Records the standing distance before any check, so even a call that sets nothing updates
// `oldDistance`.
void ShadowDistance::UpdateShadowDistance() {
    oldDistance = engine::QualitySettings::shadowDistance();
    const auto& names = QualityNameAttribute::choices;
    const auto found = std::ranges::find(names, qualityName);
    if (found == names.end())
        return;
    // A name's position in `choices` is its level number: "High" at index 3 applies only at level
    // 3.
    if (found - names.begin() != engine::QualitySettings::GetQualityLevel())
        return;
    engine::QualitySettings::SetShadowDistance(shadowDistance);
    if (shadowDistance != oldDistance)
        engine::Debug::Log(core::Format("[Quality] Shadow distance {0} at {1}", shadowDistance, qualityName));
}

void ShadowDistance::Fields(engine::FieldVisitor& f) {
    f("qualityName", qualityName);
    f("shadowDistance", shadowDistance);
    f("restoreOnDestroy", restoreOnDestroy);
}

void ShadowDistanceSwitcher::Awake() {
    // Must be read before the next line overwrites it, since OnDestroy puts this value back.
    storedShadowDistance = engine::QualitySettings::shadowDistance();
    engine::QualitySettings::SetShadowDistance(shadowDistance);
}

void ShadowDistanceSwitcher::OnDestroy() {
    engine::QualitySettings::SetShadowDistance(storedShadowDistance);
}

void ShadowDistanceSwitcher::Fields(engine::FieldVisitor& f) {
    f("shadowDistance", shadowDistance);
}
