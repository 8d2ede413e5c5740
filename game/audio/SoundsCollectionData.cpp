/*
 * Decides which clip a game sound plays and at what pitch and volume. A collection maps a kind of
 * sound to an item, the item refers to its entries, and a SoundEventsKit takes pointers to those
 * entries and narrows them by size, object flags, listener distance or chance. The entries that
 * remain draw a clip and apply their value ranges to an audio source. Kits hold bare pointers into
 * the assets' vectors, so those vectors must not change while a kit is in use.
 */
#include "game/audio/SoundsCollectionData.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_DATA_ASSET(SoundEventData, "SoundEventData");
ENGINE_REGISTER_DATA_ASSET(SoundEventsData, "SoundEventsData");
ENGINE_REGISTER_DATA_ASSET(SoundsCollectionData, "SoundsCollectionData");

namespace {

const engine::AudioSource* SourceOf(const engine::Template* prefab) {
    const engine::GameObject* root = prefab ? prefab->prototype() : nullptr;
    return root ? root->GetComponent<engine::AudioSource>() : nullptr;
}

// One shared bit is enough: flags of 24 (8 + 16) meet both 8 and 16. Zero meets nothing, so an
// entry left with its default objectTypes is never found by object type.
bool Meets(Halvo::ObjectEnum flags, Halvo::ObjectEnum type) {
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(type)) != 0;
}

// Drops the items for which keep is false and leaves the rest in asset order, which decides what a
// kit's First returns.
template <class Keep>
void KeepIf(std::vector<const SoundEventsItem*>& list, Keep keep) {
    std::erase_if(list, [&keep](const SoundEventsItem* item) { return !keep(*item); });
}

}  // namespace

engine::AudioClip* DrawClip(const std::vector<engine::Ref<engine::AudioClip>>& clips) {
    if (clips.empty())
        return nullptr;
    // Next has to exclude its upper bound here: three clips need an index of 0, 1 or 2.
    return clips[static_cast<size_t>(MiscTools::presentationRandom->Next(0, static_cast<int>(clips.size())))]
        .get();
}

void SoundRange::Fields(engine::FieldVisitor& f) {
    f("rangeType", rangeType);
    f("range", range);
}

engine::AudioClip* SoundEventsItem::Clip() const {
    return DrawClip(clips);
}

// The pointer leads into soundRanges and holds only until that vector changes. A second range of
// the same kind is not reached here, though ApplyAll still visits it.
const SoundRange* SoundEventsItem::operator[](SoundRangeEnum kind) const {
    for (const SoundRange& range : soundRanges) {
        if (range.rangeType == kind)
            return &range;
    }
    return nullptr;
}

const engine::AudioSource* SoundEventsItem::TemplateSource() const {
    return SourceOf(audioPrefab.get());
}

engine::AudioMixerGroup* SoundEventsItem::AMG() const {
    const engine::AudioSource* source = TemplateSource();
    return source ? source->outputAudioMixerGroup() : nullptr;
}

// The reset keeps a kind without a range from holding what an earlier call left on the source;
// without a template source it starts from 1. Ranges then overwrite in list order, so of two Pitch
// ranges the later one stands.
void SoundEventsItem::ApplyAll(engine::AudioSource& source, float value, float addValue, float ratio) const {
    const engine::AudioSource* prefab = TemplateSource();
    source.SetPitch(prefab ? prefab->pitch() : 1.0F);
    source.SetVolume(prefab ? prefab->volume() : 1.0F);
    for (const SoundRange& range : soundRanges)
        Apply(source, range, value, addValue, ratio);
}

void SoundEventsItem::ApplyAll(engine::AudioSource& source) const {
    for (const SoundRange& range : soundRanges)
        Apply(source, range);
}

void SoundEventsItem::Apply(engine::AudioSource& source, const SoundRange& range, float value, float addValue,
                            float ratio) const {
    // addValue comes after the interpolation, so the result may leave the range. A range of 0.8 to
    // 1.6 at 0.5 gives 1.2, and with addValue 0.1 and ratio 1 the result is 1.3.
    const float set = (range.range.Lerp(value) + addValue) * ratio;
    if (range.rangeType == SoundRangeEnum::Pitch)
        source.SetPitch(set);
    else if (range.rangeType == SoundRangeEnum::Volume)
        source.SetVolume(set);
}

void SoundEventsItem::Apply(engine::AudioSource& source, const SoundRange& range) const {
    const engine::AudioSource* prefab = TemplateSource();
    switch (range.rangeType) {
        case SoundRangeEnum::PitchRandom:
            source.SetPitch(range.range.Random(MiscTools::presentationRandom.live()));
            break;
        case SoundRangeEnum::VolumeRandom:
            source.SetVolume(range.range.Random(MiscTools::presentationRandom.live()));
            break;
        // The ratio kinds scale the template's value, not the source's current one, so filling the
        // same source again does not compound: a template volume of 0.4 and a draw of 2 give 0.8
        // each time.
        case SoundRangeEnum::PitchRandomRatio:
            source.SetPitch(range.range.Random(MiscTools::presentationRandom.live()) * (prefab ? prefab->pitch() : 1.0F));
            break;
        case SoundRangeEnum::VolumeRandomRatio:
            source.SetVolume(range.range.Random(MiscTools::presentationRandom.live()) * (prefab ? prefab->volume() : 1.0F));
            break;
        // Pitch and Volume need a caller's value and Distance only selects entries, so all three
        // are skipped.
        default:
            break;
    }
}

void SoundEventsItem::Apply(engine::AudioSource& source, SoundRangeEnum kind, float value, float addValue,
                            float ratio) const {
    if (const SoundRange* range = (*this)[kind])
        Apply(source, *range, value, addValue, ratio);
}

void SoundEventsItem::Fields(engine::FieldVisitor& f) {
    f("soundEventsType", soundEventsType);
    f("objectTypes", objectTypes);
    f("audioPrefab", audioPrefab);
    f("clips", clips);
    f("soundRanges", soundRanges);
}

engine::AudioClip* SoundEventData::Clip() const {
    return DrawClip(clips);
}

std::optional<Halvo::Range::Range> SoundEventData::operator[](SoundRangeEnum kind) const {
    for (const SoundRange& range : soundRanges) {
        if (range.rangeType == kind)
            return range.range;
    }
    return std::nullopt;
}

engine::AudioMixerGroup* SoundEventData::AMG() const {
    const engine::AudioSource* source = SourceOf(audioPrefab.get());
    return source ? source->outputAudioMixerGroup() : nullptr;
}

void SoundEventData::Fields(engine::FieldVisitor& f) {
    f("audioPrefab", audioPrefab);
    f("clips", clips);
    f("soundRanges", soundRanges);
}

// The pointers address the elements of soundEventsItems, so adding or removing entries makes the
// list stale. Entries without clips are included.
std::vector<const SoundEventsItem*> SoundEventsData::ListEvents() const {
    std::vector<const SoundEventsItem*> list;
    list.reserve(soundEventsItems.size());
    for (const SoundEventsItem& item : soundEventsItems)
        list.push_back(&item);
    return list;
}

const SoundEventsItem* SoundEventsData::operator[](Halvo::ObjectEnum objectType) const {
    for (const SoundEventsItem& item : soundEventsItems) {
        if (Meets(item.objectTypes, objectType))
            return &item;
    }
    return nullptr;
}

// One entry with clips is enough, so filled data can still yield an entry whose Clip is null.
bool SoundEventsData::isFilled() const {
    return std::ranges::any_of(soundEventsItems, [](const SoundEventsItem& item) { return item.isFilled(); });
}

void SoundEventsData::Fields(engine::FieldVisitor& f) {
    f("selectionType", selectionType);
    f("soundEventsItems", soundEventsItems);
}

std::string SoundsCollectionItem::ToString() const {
    return "[Type = \"" + engine::EnumName(soundType) + "\"]";
}

void SoundsCollectionItem::Fields(engine::FieldVisitor& f) {
    f("label", label);
    f("objectTypes", objectTypes);
    f("soundType", soundType);
    f("staticSource", staticSource);
    f("soundEventArray", soundEventArray);
    f("soundEvents", soundEvents);
    f("maxDistance", maxDistance);
}

const SoundsCollectionItem* SoundsCollectionData::operator[](SoundsCollectionEnum kind) const {
    for (const SoundsCollectionItem& item : soundsCollectionItemArray) {
        if (item.soundType == kind)
            return &item;
    }
    return nullptr;
}

std::vector<const SoundsCollectionItem*> SoundsCollectionData::SoundsCollectionItemList() const {
    std::vector<const SoundsCollectionItem*> list;
    list.reserve(soundsCollectionItemArray.size());
    for (const SoundsCollectionItem& item : soundsCollectionItemArray)
        list.push_back(&item);
    return list;
}

SoundEventsKit SoundsCollectionData::Kit(SoundsCollectionEnum kind) const {
    return SoundEventsKit(this, kind);
}

// Looks only for an item, not for data or clips behind it. kind is overwritten in both outcomes,
// so a caller's default does not survive a failed search.
bool SoundsCollectionData::Try(SoundsCollectionEnum& kind,
                               std::initializer_list<SoundsCollectionEnum> kinds) const {
    for (SoundsCollectionEnum candidate : kinds) {
        if ((*this)[candidate]) {
            kind = candidate;
            return true;
        }
    }
    kind = SoundsCollectionEnum::None;
    return false;
}

bool SoundsCollectionData::Contains(const SoundsCollectionData* collection,
                                    std::initializer_list<SoundsCollectionEnum> kinds) {
    // The null test comes first because all_of over no kinds is true, and a null collection must
    // still give false.
    return collection && std::ranges::all_of(
                             kinds, [collection](SoundsCollectionEnum kind) { return (*collection)[kind]; });
}

bool SoundsCollectionData::ContainsAndFilled(const SoundsCollectionData* collection,
                                             std::initializer_list<SoundsCollectionEnum> kinds) {
    // Contains runs first and proves each lookup non-null, which the unchecked dereference in the
    // second pass needs.
    return Contains(collection, kinds) && std::ranges::all_of(kinds, [collection](SoundsCollectionEnum kind) {
               return (*collection)[kind]->isFilled();
           });
}

void SoundsCollectionData::Fields(engine::FieldVisitor& f) {
    f("audioMixerGroup", audioMixerGroup);
    f("soundsCollectionItemArray", soundsCollectionItemArray);
}

SoundEventsKit::SoundEventsKit(const SoundsCollectionData* collection, SoundsCollectionEnum kind)
    : collection(collection) {
    Replace(kind);
}

// Counts as filled even for null data. There is no collection, so a later Replace can only mark
// the kit not filled.
SoundEventsKit::SoundEventsKit(const SoundEventsData* data) : isFill(true), soundEvents(data) {
    Reset();
}

// For a missing kind only the item and the fill mark change; the type, data and list stay from
// before, so IsFill has to be asked before the selection is used.
SoundEventsKit& SoundEventsKit::Replace(SoundsCollectionEnum kind) {
    const SoundsCollectionItem* item = collection ? (*collection)[kind] : nullptr;
    soundsCollectionItem = item;
    if (!item) {
        isFill = false;
        return *this;
    }
    soundsCollectionType = kind;
    // Reset reads soundEvents, so the new data has to be in place before that call.
    soundEvents = item->GetSoundEventsData();
    Reset();
    isFill = true;
    return *this;
}

SoundEventsKit& SoundEventsKit::Reset() {
    if (soundEvents)
        listEvents = soundEvents->ListEvents();
    return *this;
}

SoundEventsKit& SoundEventsKit::Auto(SoundEventsEnum eventType, Halvo::ObjectEnum objectType,
                                     float distance) {
    return Narrow(eventType, objectType, distance);
}

// Only Distance selection asks for the listener, as the other selection types ignore the distance.
// Without a listener the passed distance stands.
SoundEventsKit& SoundEventsKit::Auto(SoundEventsEnum eventType, Halvo::ObjectEnum objectType, float distance,
                                     engine::Vector3 point) {
    if (soundEvents && soundEvents->selectionType == SoundEventsSelectionEnum::Distance)
        distance = AudioDispatcher::ListenerDistance(point).value_or(distance);
    return Narrow(eventType, objectType, distance);
}

// Works on the current list, so repeated calls narrow further until Reset or Replace fills it
// again. At most one of the three arguments is used, depending on the data's selection type.
SoundEventsKit& SoundEventsKit::Narrow(SoundEventsEnum eventType, Halvo::ObjectEnum objectType,
                                       float distance) {
    if (!soundEvents) {
        listEvents.clear();
        return *this;
    }
    switch (soundEvents->selectionType) {
        case SoundEventsSelectionEnum::EventType:
            return Where(eventType);
        case SoundEventsSelectionEnum::ObjectType:
            return Where(objectType);
        case SoundEventsSelectionEnum::Distance:
            return Where(distance);
        case SoundEventsSelectionEnum::Random:
            if (!listEvents.empty())
                listEvents = {listEvents[static_cast<size_t>(
                    MiscTools::presentationRandom->Next(0, static_cast<int>(listEvents.size())))]};
            return *this;
        default:
            // Default and any value without a case keep the first remaining entry. The guard
            // matters because resize(1) on an empty list would add a null pointer, and IsNotEmpty
            // would then be true.
            if (!listEvents.empty())
                listEvents.resize(1);
            return *this;
    }
}

SoundEventsKit& SoundEventsKit::Where(SoundEventsEnum eventType) {
    KeepIf(listEvents,
           [eventType](const SoundEventsItem& item) { return item.soundEventsType == eventType; });
    return *this;
}

SoundEventsKit& SoundEventsKit::Where(Halvo::ObjectEnum objectType) {
    KeepIf(listEvents,
           [objectType](const SoundEventsItem& item) { return Meets(item.objectTypes, objectType); });
    return *this;
}

// Without a listener nothing is filtered out, whereas Auto falls back to the distance it was
// given.
SoundEventsKit& SoundEventsKit::Where(engine::Vector3 point) {
    if (std::optional<float> distance = AudioDispatcher::ListenerDistance(point))
        return Where(*distance);
    return *this;
}

SoundEventsKit& SoundEventsKit::Where(float distance) {
    // An entry without a Distance range is dropped, and just its first such range counts. Ranges
    // may overlap: with 0 to 50 and 40 to 200, a distance of 45 keeps both entries.
    KeepIf(listEvents, [distance](const SoundEventsItem& item) {
        const SoundRange* range = item[SoundRangeEnum::Distance];
        return item.soundEventsType == SoundEventsEnum::Default && range && range->range.IsInRange(distance);
    });
    return *this;
}
