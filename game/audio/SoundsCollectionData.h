#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/fwd.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/DataAsset.h"
#include "game/core/time/Range.h"
#include "game/data/PrefabsCollectionData.h"

// The kinds of sound an object's collection lists.
enum class SoundsCollectionEnum : int32_t {
    Engine = 0,
    TurretRotation = 1,
    Shot = 2,
    Hit = 3,
    Explosion = 4,
    HitVehicle = 10,
    HitTerrain = 11,
    HitWater = 12,
    Collision = 20,
    TurnBack = 900,
    WaterWaves = 1100,
    None = 9999,
};
constexpr auto EnumNameTable(SoundsCollectionEnum) {
    using enum SoundsCollectionEnum;
    return std::to_array<engine::EnumEntry<SoundsCollectionEnum>>({{Engine, "Engine"},
                                                                   {TurretRotation, "TurretRotation"},
                                                                   {Shot, "Shot"},
                                                                   {Hit, "Hit"},
                                                                   {Explosion, "Explosion"},
                                                                   {HitVehicle, "HitVehicle"},
                                                                   {HitTerrain, "HitTerrain"},
                                                                   {HitWater, "HitWater"},
                                                                   {Collision, "Collision"},
                                                                   {TurnBack, "TurnBack"},
                                                                   {WaterWaves, "WaterWaves"},
                                                                   {None, "None"}});
}

// The size of a sound event.
enum class SoundEventsEnum : int32_t { Default = 0, Small = 1, Medium = 2, Big = 3 };

// How a kit narrows its entries.
enum class SoundEventsSelectionEnum : int32_t {
    Default = 0,
    EventType = 1,
    ObjectType = 2,
    Distance = 3,
    Random = 4
};

enum class SoundRangeEnum : int32_t {
    Pitch = 0,
    Volume = 1,
    Distance = 2,
    PitchRandom = 3,
    VolumeRandom = 4,
    PitchRandomRatio = 5,
    VolumeRandomRatio = 6,
};

// A uniformly drawn clip, by the generator of looks that leaves the battle's alone; null without clips.
engine::AudioClip* DrawClip(const std::vector<engine::Ref<engine::AudioClip>>& clips);

struct SoundRange {
    SoundRangeEnum rangeType = SoundRangeEnum::Pitch;
    Halvo::Range::Range range{0, 1};

    void Fields(engine::FieldVisitor& f);
};

// One way a sound can sound: its clips, its audio template and its value ranges.
struct SoundEventsItem {
    SoundEventsEnum soundEventsType = SoundEventsEnum::Default;
    Halvo::ObjectEnum objectTypes{};
    engine::Ref<engine::Template> audioPrefab;
    std::vector<engine::Ref<engine::AudioClip>> clips;
    std::vector<SoundRange> soundRanges;

    SoundEventsEnum SoundEventsType() const { return soundEventsType; }
    Halvo::ObjectEnum ObjectTypes() const { return objectTypes; }
    engine::Template* AudioPrefab() const { return audioPrefab.get(); }
    const std::vector<engine::Ref<engine::AudioClip>>& Clips() const { return clips; }
    const std::vector<SoundRange>& SoundRanges() const { return soundRanges; }

    bool isFilled() const { return !clips.empty(); }
    // A uniformly drawn clip, which may be a slot whose clip is gone; null without clips.
    engine::AudioClip* Clip() const;
    // The first range of the kind; null when there is none.
    const SoundRange* operator[](SoundRangeEnum kind) const;
    // The output group of the template's audio source; null without one.
    engine::AudioMixerGroup* AMG() const;

    // From the template's pitch and volume, every Pitch and Volume range at the value (clamped to 0..1),
    // plus addValue, times the ratio: the engine and turret sounds' frame step.
    void ApplyAll(engine::AudioSource& source, float value, float addValue, float ratio) const;
    // Every random range, in order, over what the source already has: a pooled source being filled.
    void ApplyAll(engine::AudioSource& source) const;
    void Apply(engine::AudioSource& source, const SoundRange& range, float value, float addValue,
               float ratio) const;
    void Apply(engine::AudioSource& source, const SoundRange& range) const;
    // With the first range of the kind; nothing without one.
    void Apply(engine::AudioSource& source, SoundRangeEnum kind, float value, float addValue,
               float ratio) const;

    // The audio source of the template's built tree, which its first copy builds; null before.
    const engine::AudioSource* TemplateSource() const;

    void Fields(engine::FieldVisitor& f);
};

// The entries of one sound and how a kit picks among them.
class SoundEventsData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    SoundEventsSelectionEnum selectionType = SoundEventsSelectionEnum::Default;
    std::vector<SoundEventsItem> soundEventsItems{SoundEventsItem{}};

    SoundEventsSelectionEnum SelectionType() const { return selectionType; }
    std::vector<const SoundEventsItem*> ListEvents() const;
    // The first entry whose flags meet the type; null when none does.
    const SoundEventsItem* operator[](Halvo::ObjectEnum objectType) const;
    bool isFilled() const;

    void Fields(engine::FieldVisitor& f) override;
};

// The older form of one entry, kept so assets that still carry it load; nothing plays from it.
class SoundEventData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    engine::Ref<engine::Template> audioPrefab;
    std::vector<engine::Ref<engine::AudioClip>> clips;
    std::vector<SoundRange> soundRanges;

    bool isFilled() const { return !clips.empty(); }
    // A uniformly drawn clip; null without clips.
    engine::AudioClip* Clip() const;
    // The interval of the first range of the kind; none when there is none.
    std::optional<Halvo::Range::Range> operator[](SoundRangeEnum kind) const;
    // The output group of the template's audio source; null without one.
    engine::AudioMixerGroup* AMG() const;

    void Fields(engine::FieldVisitor& f) override;
};

struct SoundsCollectionItem {
    std::string label = "Label";
    Halvo::ObjectEnum objectTypes{};
    SoundsCollectionEnum soundType = SoundsCollectionEnum::Engine;
    bool staticSource = false;
    std::vector<engine::Ref<SoundEventData>> soundEventArray;
    engine::Ref<SoundEventsData> soundEvents;
    float maxDistance = 1000.0F;

    SoundsCollectionEnum SoundType() const { return soundType; }
    bool IsStaticSource() const { return staticSource; }
    const SoundEventsData* GetSoundEventsData() const { return soundEvents.get(); }
    float MaxDistance() const { return maxDistance; }
    bool isFilled() const { return soundEvents && soundEvents->isFilled(); }
    // [Type = "Shot"]
    std::string ToString() const;

    void Fields(engine::FieldVisitor& f);
};

class SoundEventsKit;

// The sounds of one vehicle, shell or object, by kind; the first item of a kind wins.
class SoundsCollectionData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    engine::Ref<engine::AudioMixerGroup> audioMixerGroup;
    std::vector<SoundsCollectionItem> soundsCollectionItemArray;

    // Null when the collection has no item of the kind.
    const SoundsCollectionItem* operator[](SoundsCollectionEnum kind) const;
    std::vector<const SoundsCollectionItem*> SoundsCollectionItemList() const;
    engine::AudioMixerGroup* AMG() const { return audioMixerGroup.get(); }
    SoundEventsKit Kit(SoundsCollectionEnum kind) const;
    // The first of the kinds that has an item here; None and false when none has.
    bool Try(SoundsCollectionEnum& kind, std::initializer_list<SoundsCollectionEnum> kinds) const;

    // Every kind has an item (true for no kinds); false without a collection.
    static bool Contains(const SoundsCollectionData* collection,
                         std::initializer_list<SoundsCollectionEnum> kinds);
    // Contains, and every kind's item has filled entries.
    static bool ContainsAndFilled(const SoundsCollectionData* collection,
                                  std::initializer_list<SoundsCollectionEnum> kinds);

    void Fields(engine::FieldVisitor& f) override;
};

// The entries one play picks from. Narrowing works on the kit's own list, never on the assets, which must
// outlive the kit (it lives for one play).
class SoundEventsKit {
public:
    SoundEventsKit(const SoundsCollectionData* collection, SoundsCollectionEnum kind);
    explicit SoundEventsKit(const SoundEventsData* data);

    // Re-targets the kit to the collection's item of the kind; a missing kind only marks it not filled.
    SoundEventsKit& Replace(SoundsCollectionEnum kind);
    // The selection becomes every entry of the data again.
    SoundEventsKit& Reset();
    // Narrows by the data's selection type; the point, when given, stands for the listener's distance.
    SoundEventsKit& Auto(SoundEventsEnum eventType, Halvo::ObjectEnum objectType, float distance);
    SoundEventsKit& Auto(SoundEventsEnum eventType, Halvo::ObjectEnum objectType, float distance,
                         engine::Vector3 point);
    SoundEventsKit& Where(SoundEventsEnum eventType);
    SoundEventsKit& Where(Halvo::ObjectEnum objectType);
    // By the listener's distance to the point.
    SoundEventsKit& Where(engine::Vector3 point);
    // Default-sized entries whose Distance range holds the distance.
    SoundEventsKit& Where(float distance);

    const SoundEventsItem* First() const { return listEvents.empty() ? nullptr : listEvents.front(); }
    const SoundEventsItem* operator[](size_t i) const {
        return i < listEvents.size() ? listEvents[i] : nullptr;
    }
    bool IsNotEmpty() const { return !listEvents.empty(); }
    const std::vector<const SoundEventsItem*>& ListEvents() const { return listEvents; }

    const SoundsCollectionItem* Item() const { return soundsCollectionItem; }
    SoundsCollectionEnum SoundsCollectionType() const { return soundsCollectionType; }
    bool IsFill() const { return isFill; }

private:
    SoundEventsKit& Narrow(SoundEventsEnum eventType, Halvo::ObjectEnum objectType, float distance);

    const SoundsCollectionData* collection = nullptr;
    const SoundsCollectionItem* soundsCollectionItem = nullptr;
    SoundsCollectionEnum soundsCollectionType = SoundsCollectionEnum::None;
    bool isFill = false;
    const SoundEventsData* soundEvents = nullptr;
    std::vector<const SoundEventsItem*> listEvents;
};
