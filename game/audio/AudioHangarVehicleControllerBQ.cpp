/*
 * Keeps one AudioInsert per sound kind and drives them from two bus events. A vehicle selection
 * stops what is playing, then looks up the vehicle's static sounds in the collection and starts
 * each at its maximum pitch and volume. A page change only moves sounds that are already playing
 * between their maximum and minimum. Both handlers are added in Awake, and only if the server data
 * has arrived by then.
 */
#include "game/audio/AudioHangarVehicleControllerBQ.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(AudioHangarVehicleControllerBQ, "AudioHangarVehicleControllerBQ");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr int LAST_VEHICLE_OBJECT = 25;

// The object type named "Vehicle_NN" after the vehicle id; the names run from Vehicle_01 to Vehicle_25.
Halvo::ObjectEnum VehicleObjectType(int vehicleId) {
    // The id becomes a bit position: vehicle 3 gives 1 << 3 = 8, and vehicle 25 gives 1 << 25,
    // which still fits an int. Zero and ids above 25 throw instead of yielding a bit that names no
    // vehicle.
    if (vehicleId < 1 || vehicleId > LAST_VEHICLE_OBJECT)
        throw std::invalid_argument(
            core::Format("Requested value 'Vehicle_{0:00}' was not found.", vehicleId));
    return static_cast<Halvo::ObjectEnum>(1 << vehicleId);
}

}  // namespace

// Takes over a freshly made object. The clip, pitch and volume are set before Play so that the
// sound starts with them. An object without an AudioSource is accepted and stays silent.
void AudioHangarVehicleControllerBQ::AudioInsert::Set(engine::Template* template_, engine::GameObject* made,
                                                      const SoundEventsItem& event) {
    audioPrefab = template_;
    instance = made;
    made->transform()->SetLocalPosition(engine::Vector3{});
    made->transform()->SetLocalRotation(engine::Quaternion::identity());
    audioSource = made->GetComponent<engine::AudioSource>();
    SetParams(event, true);
    Play();
}

// Stores its own copy of the event first, because UpdateParams reads the ranges from seItem, now
// and again on later page changes.
void AudioHangarVehicleControllerBQ::AudioInsert::SetParams(const SoundEventsItem& event, bool isMax) {
    seItem = event;
    if (engine::AudioSource* source = audioSource.get())
        source->SetClip(seItem.Clip());
    UpdateParams(isMax);
}

// A range the event does not have leaves the source's present value alone. With a volume range of
// 0.5 to 0.9, isMax gives 0.9 and otherwise 0.5.
void AudioHangarVehicleControllerBQ::AudioInsert::UpdateParams(bool isMax) {
    engine::AudioSource* source = audioSource.get();
    if (source == nullptr)
        return;
    if (const SoundRange* pitch = seItem[SoundRangeEnum::Pitch])
        source->SetPitch(isMax ? pitch->range.Max() : pitch->range.Min());
    if (const SoundRange* volume = seItem[SoundRangeEnum::Volume])
        source->SetVolume(isMax ? volume->range.Max() : volume->range.Min());
}

void AudioHangarVehicleControllerBQ::AudioInsert::Play() {
    if (engine::AudioSource* source = audioSource.get())
        source->Play();
}

void AudioHangarVehicleControllerBQ::AudioInsert::Stop() {
    if (engine::AudioSource* source = audioSource.get())
        source->Stop();
}

bool AudioHangarVehicleControllerBQ::AudioInsert::isPlaying() const {
    const engine::AudioSource* source = audioSource.get();
    return source != nullptr && source->isPlaying();
}

// Returning early leaves both handlers unsubscribed, and nothing subscribes them later, so the
// object ignores selections for the rest of its life. The transform is cached before subscribing
// because Place needs it as the parent.
void AudioHangarVehicleControllerBQ::Awake() {
    if (!GameData::ServerDataReceived())
        return;
    cachedTransform = transform();
    Dispatcher::Subscribe<EventId::VehicleSelected, &AudioHangarVehicleControllerBQ::OnVehicleSelected>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::PageChanged, &AudioHangarVehicleControllerBQ::OnPageChanged>(
        this, EVENT_PRIORITY);
}

// The bus holds this object as the handlers' target, so both must be removed before it goes.
void AudioHangarVehicleControllerBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &AudioHangarVehicleControllerBQ::OnVehicleSelected>(
        this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &AudioHangarVehicleControllerBQ::OnPageChanged>(this);
}

void AudioHangarVehicleControllerBQ::Fields(engine::FieldVisitor& f) {
    f("soundsCollection", soundsCollection);
    f("includePages", includePages);
}

engine::GameObject* AudioHangarVehicleControllerBQ::Place(engine::Template* audioTemplate) {
    return engine::Instantiate(audioTemplate, cachedTransform.get());
}

void AudioHangarVehicleControllerBQ::OnVehicleSelected(EventInfo_I& info) {
    // Converted before anything else: an invalid id throws here, while the previous vehicle's
    // sounds still play untouched.
    const Halvo::ObjectEnum objectType = VehicleObjectType(info.int1);
    const SoundsCollectionData* collection = soundsCollection.get();
    if (collection == nullptr)
        return;
    // Stops every kind, including those the new vehicle lacks. Their inserts stay in the map,
    // silent, and can be reused by a later selection.
    for (auto& [kind, insert] : audioPrefabs)
        if (insert.isPlaying())
            insert.Stop();
    for (const SoundsCollectionItem* item : collection->SoundsCollectionItemList()) {
        if (!item->IsStaticSource())
            continue;
        SoundEventsKit kit = collection->Kit(item->SoundType());
        const SoundEventsItem* event = kit.Auto(SoundEventsEnum::Default, objectType, 0).First();
        // A vehicle with no sound of the kind, or a sound without a template, leaves the kind silent.
        engine::Template* audioTemplate = event ? event->AudioPrefab() : nullptr;
        if (audioTemplate == nullptr)
            continue;
        auto found = audioPrefabs.find(item->SoundType());
        if (found == audioPrefabs.end()) {
            // The map entry is created only once an object was made, so a failed Place leaves no
            // empty insert behind.
            if (engine::GameObject* made = Place(audioTemplate))
                audioPrefabs[item->SoundType()].Set(audioTemplate, made, *event);
        } else if (found->second.AudioPrefab() == audioTemplate) {
            // The same template means the existing object can stay; only its clip and ranges
            // change before it is started again.
            found->second.SetParams(*event, true);
            found->second.Play();
        } else {
            engine::Object::Destroy(found->second.Instance());
            if (engine::GameObject* made = Place(audioTemplate))
                found->second.Set(audioTemplate, made, *event);
        }
    }
}

void AudioHangarVehicleControllerBQ::OnPageChanged(EventInfo_U& info) {
    // The event carries the previous page at index 0 and the new one at index 1. With fewer than
    // two values the name is empty, which is not among the default includePages, so the sounds
    // drop to their minimum.
    const std::string newPage = info.objects.size() > 1 ? info[1].AsString() : std::string();
    const bool isMax = std::ranges::find(includePages, newPage) != includePages.end();
    // A stopped sound keeps its last pitch and volume; the next selection sets the maximum again
    // anyway.
    for (auto& [kind, insert] : audioPrefabs)
        if (insert.isPlaying())
            insert.UpdateParams(isMax);
}
