#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/EventInfo.h"

// Scenery that cheap graphics levels drop: objects switched on and off by the engine's quality level, and
// the engine's shadow distance for one level or for as long as an object lives.

// Picks one of its settings by quality level and applies that setting's object lists.
class QualityCutter : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;

    struct QualityCutterSetting {
        int qualityLevel = 0;
        std::vector<engine::Ref<engine::GameObject>> objectsToEnable;
        std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
        void Fields(engine::FieldVisitor& f);
    };

    // The first entry is the fallback. A later entry of the current level wins; else the later entry of
    // the highest level below it (above 0); else the first.
    void FindCurrentSetting();
    // Disables the chosen setting's objects, then enables its others: one in both lists ends active.
    void Refresh();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<QualityCutterSetting> settings;
    // Into `settings`; none before the first search or when there are no settings.
    const QualityCutterSetting* currentSetting = nullptr;

private:
    void OnQualityLevelChanged(EventInfo_I&) { Refresh(); }
};

// An object shown for a range of quality levels.
struct ObjectsForQualityCutting {
    static constexpr int MAX_QUALITY = 3;

    ObjectsForQualityCutting() = default;
    explicit ObjectsForQualityCutting(engine::GameObject* object) : targetObject(object) {}
    ObjectsForQualityCutting(engine::GameObject* object, int min, int max)
        : targetObject(object), minQuality(min), maxQuality(max) {}
    void Fields(engine::FieldVisitor& f);

    engine::Ref<engine::GameObject> targetObject;
    int minQuality = 0;
    int maxQuality = MAX_QUALITY;
};

// Shows each listed object exactly while the quality level is within its bounds.
class QualityCutter2 : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;

    void CheckAndRepaintAll();
    // Only an object whose state in the hierarchy differs has its own flag set.
    static void SmartSetActivity(engine::GameObject* object, bool state);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<ObjectsForQualityCutting> objectsForQualityCheck;

private:
    void OnQualityLevelChanged(EventInfo_I&);
};

// Sets the engine's shadow distance while the named quality level is the current one.
class ShadowDistance : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;

    void UpdateShadowDistance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // One of the engine's quality-level names (`QualityNameAttribute`).
    std::string qualityName;
    float shadowDistance = 0;
    bool restoreOnDestroy = false;
    // What stood before the last update.
    float oldDistance = 0;

private:
    void OnSettingsChanged(EventInfo_SimpleEvent&) { UpdateShadowDistance(); }
};

// A scene's own shadow range, for as long as its object lives.
class ShadowDistanceSwitcher : public engine::Script {
public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    float shadowDistance = 400.0F;
    float storedShadowDistance = 0;
};
