/*
 * Keeps one registered manager that shows or hides the joysticks at start and tells the screen
 * joystick which areas to leave out. A dead zone's change arrives as an event holding a component
 * id and a flag; the id is resolved by searching the scene, the provider is added to or removed
 * from a list, and the joystick's exceptions are rebuilt from that list. Only the instance that
 * takes the slot subscribes to the event.
 */
#include <algorithm>
#include <cstdint>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/controls/input/FloatSpeedXYJoystick.h"
#include "game/controls/input/IDeadZone.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ProfileInfo.h"

ENGINE_REGISTER_COMPONENT(JoystickManager, "JoystickManager");

namespace {

constexpr core::InstanceSlot<JoystickManager> instance{};

constexpr int EVENT_PRIORITY = 3;
constexpr int32_t GYROSCOPE_CONTROL = 1;

}  // namespace

EventInfo_U IDeadZone::StateChangedInfo(const engine::Component& provider, bool on) {
    // The order is a contract with ProviderOf, which reads the id at index 0 and the flag at index
    // 1 and rejects other types there.
    return EventInfo_U(engine::rooms::Array{
        engine::rooms::Value(static_cast<std::int32_t>(provider.GetInstanceID())), engine::rooms::Value(on)});
}

IDeadZone* IDeadZone::ProviderOf(const EventInfo_U& info, bool& on) {
    if (info.objects.size() < 2 || !info.objects[0].IsInt() || !info.objects[1].IsBool())
        return nullptr;
    const int id = info.objects[0].AsInt();
    // Written before the search, so the flag can be set even when the result is null; callers must
    // test the pointer first.
    on = info.objects[1].AsBool();
    IDeadZone* found = nullptr;
    engine::VisitSceneObjects(true, [&](engine::GameObject* object) {
        // Read in place: every object of the scene is looked through, most holding several components.
        for (const auto& component : object->Components()) {
            // Components queued for destruction are passed over. A component with the right id
            // that is no IDeadZone leaves the result null through the cast.
            if (!component->IsDestroyQueued() && component->GetInstanceID() == id)
                found = dynamic_cast<IDeadZone*>(component.get());
        }
        return found != nullptr;
    });
    return found;
}

JoystickManager* JoystickManager::Instance() {
    return instance;
}

void JoystickManager::Awake() {
    // A refused second instance returns before subscribing, so each event is handled by the slot's
    // holder alone.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "JoystickManager: a second instance destroys itself."))
        return;
    Dispatcher::Subscribe<EventId::DeadZoneObjectStateChanged,
                          &JoystickManager::OnDeadZoneObjectStateChanged>(this, EVENT_PRIORITY);
}

void JoystickManager::Start() {
    for (const engine::Ref<JoystickController>& ref : joysticks)
        if (JoystickController* stick = ref.get())
            stick->SetVisible(stick->IsOn() && ProfileInfo::ControlOption() != GYROSCOPE_CONTROL);
    UpdateDeadZones();
}

void JoystickManager::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::DeadZoneObjectStateChanged,
                            &JoystickManager::OnDeadZoneObjectStateChanged>(this);
    instance.Release(this);
}

void JoystickManager::OnDeadZoneObjectStateChanged(EventInfo_U& info) {
    bool on = false;
    if (IDeadZone* provider = IDeadZone::ProviderOf(info, on))
        SetDeadZone(*provider, on);
}

bool JoystickManager::SetDeadZone(IDeadZone& provider, bool on) {
    auto* component = dynamic_cast<engine::Component*>(&provider);
    if (!component)
        return false;
    // Pruning comes before the search because erasing would invalidate the iterator that the
    // search returns.
    std::erase_if(deadZoneObjects, [](const engine::Ref<engine::Component>& ref) { return !ref; });
    const auto found =
        std::find(deadZoneObjects.begin(), deadZoneObjects.end(), engine::Ref<engine::Component>(component));
    // Switching on a listed provider or switching off an unlisted one changes nothing. Past this
    // check, switching off implies that the iterator points at a real entry, so erase is valid.
    if (on == (found != deadZoneObjects.end()))
        return false;
    if (on)
        deadZoneObjects.emplace_back(component);
    else
        deadZoneObjects.erase(found);
    UpdateDeadZones();
    return true;
}

void JoystickManager::UpdateDeadZones() {
    // Works on the slot's manager rather than on this object, and does nothing without a manager
    // or a screen joystick.
    JoystickManager* manager = Instance();
    FloatSpeedXYJoystick* swipe = manager ? manager->ScreenJoystick.get() : nullptr;
    if (!swipe)
        return;
    // The exceptions are rebuilt from nothing; without the clear, each update would add the areas
    // still listed once more.
    swipe->ClearAreaExcepts();
    for (const engine::Ref<engine::Component>& ref : manager->deadZoneObjects)
        if (auto* provider = dynamic_cast<IDeadZone*>(ref.get()))
            swipe->AddAreaExcepts(provider->GetDeadZone());
}

void JoystickManager::Fields(engine::FieldVisitor& f) {
    f("joysticks", joysticks);
    f("ScreenJoystick", ScreenJoystick);
    f("horizontalGyroQualifier", horizontalGyroQualifier);
    f("verticalGyroQualifier", verticalGyroQualifier);
}
