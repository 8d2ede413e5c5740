/*
 * Gives each engine object a slot and generation for its lifetime, and passes destroy requests on
 * to the object's virtual hooks. The tables and counters are shared statics without a lock.
 */
#include "engine/base/Object.h"

namespace engine {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
int nextInstanceId = 1;
size_t liveCount = 0;
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    // Slot 0 exists from the start, so the first object gets index 1.
    static std::vector<Slot> slots(1);
    return slots;
}

ObjectId ObjectTable::Add(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    // Growing the vector may move its storage, so the pointer that Find reads must be renewed
    // after it.
    slotData = slots.data();
    ++liveCount;
    return {index, slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    auto& slots = Slots();
    // A stale id stops here; freeing a slot twice would hand it to two objects.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    // After {5, 1} is removed, the slot's next object gets {5, 2}.
    ++slots[id.index].generation;
    FreeSlots().push_back(id.index);
    --liveCount;
}

size_t ObjectTable::LiveCount() { return liveCount; }

Object::Object(std::string name) : name_(std::move(name)), instanceId_(nextInstanceId++) {
    id_ = ObjectTable::Add(this);
}

// Runs after the derived destructors, so the id still reads as alive during them.
Object::~Object() { ObjectTable::Remove(id_); }

void Object::Destroy(Object* object, float delay) {
    if (object) object->RequestDestroy(delay, false);
}

void Object::DestroyImmediate(Object* object) {
    if (object) object->RequestDestroy(0.0f, true);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object) object->RequestKeepAcrossLoads();
}

}  // namespace engine
