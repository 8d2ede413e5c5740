#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/audio/SoundsCollectionData.h"

class EventInfo_I;
class EventInfo_U;

// The idle sounds of the vehicle shown in the animal title's hangar: the selected vehicle's static sounds of
// the hangar's collection, louder on the pages that show the vehicle and quieter elsewhere.
class AudioHangarVehicleControllerBQ : public engine::Script {
public:
    // One sound kind's playing object, made from an audio template.
    class AudioInsert {
    public:
        void Set(engine::Template* template_, engine::GameObject* instance, const SoundEventsItem& event);
        void SetParams(const SoundEventsItem& event, bool isMax);
        void UpdateParams(bool isMax);
        void Play();
        void Stop();
        bool isPlaying() const;
        engine::Template* AudioPrefab() const { return audioPrefab.get(); }
        engine::GameObject* Instance() const { return instance.get(); }
        engine::AudioSource* Source() const { return audioSource.get(); }

    private:
        engine::Ref<engine::Template> audioPrefab;
        engine::Ref<engine::GameObject> instance;
        engine::Ref<engine::AudioSource> audioSource;
        SoundEventsItem seItem;
    };

    engine::Ref<SoundsCollectionData> soundsCollection;
    std::vector<std::string> includePages{"MainMenu", "CrewShopPage", "VehicleShopWindow", "AmmunitionPage"};

    const std::map<SoundsCollectionEnum, AudioInsert>& AudioPrefabs() const { return audioPrefabs; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnVehicleSelected(EventInfo_I& info);
    void OnPageChanged(EventInfo_U& info);
    engine::GameObject* Place(engine::Template* audioTemplate);

    std::map<SoundsCollectionEnum, AudioInsert> audioPrefabs;
    engine::Ref<engine::Transform> cachedTransform;
};
