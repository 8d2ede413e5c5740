/*
 * Keeps configured ids in two nested lists, services and their fields, and searches both from the
 * front by enumeration value. Callers go from Services() to a Service and from there to a field's
 * text, so each step depends on the one before. Awake decides which object Services() returns;
 * until one has claimed the slot there is nothing to search.
 */
#include "game/data/ServiceSettings.h"

#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(ServiceSettings, "ServiceSettings");

namespace {

constexpr core::InstanceSlot<ServiceSettings> instance{};
}  // namespace

void ServiceSettings::Field::Fields(engine::FieldVisitor& f) {
    f("name", name);
    f("value", value);
}

std::string ServiceSettings::Service::Item(ServiceSettingsKeys::Field field) const {
    for (const Field& entry : fields) {
        if (entry.name == field)
            return entry.value;
    }
    engine::Debug::LogError(core::Format(
        "Field {0} doesn't exist in ServiceSettings!You may have to set it in ServiceSettings prefab!",
        engine::EnumName(field)));
    return {};
}

// Unlike Item, a miss logs nothing, so the caller has to look at the result.
bool ServiceSettings::Service::SetItem(ServiceSettingsKeys::Field field, std::string value) {
    for (Field& entry : fields) {
        if (entry.name == field) {
            entry.value = std::move(value);
            return true;
        }
    }
    return false;
}

void ServiceSettings::Service::Fields(engine::FieldVisitor& f) {
    f("name", name);
    f("fields", fields);
}

ServiceSettings* ServiceSettings::Services() {
    return instance.get();
}

// The pointer goes into the services vector and is invalid once that vector grows or is
// reassigned.
ServiceSettings::Service* ServiceSettings::Item(ServiceSettingsKeys::Service service) {
    for (Service& entry : services) {
        if (entry.name == service)
            return &entry;
    }
    engine::Debug::LogError(core::Format(
        "Service {0} doesn't exist in ServiceSettings! You may have to set it in ServiceSettings prefab!",
        engine::EnumName(service)));
    return nullptr;
}

void ServiceSettings::Awake() {
    // A second object leaves here, before DontDestroyOnLoad, so only the holder of the slot is
    // kept.
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject))
        return;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void ServiceSettings::Fields(engine::FieldVisitor& f) {
    f("services", services);
}
