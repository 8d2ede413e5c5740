#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

// Weak identity of an engine object: a slot in the object table and the generation that
// owned it. A destroyed object's slot moves to the next generation, so old ids read as null.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class ObjectTable {
public:
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    // Every id but the empty one comes from Add, so its slot exists; the empty id's slot 0 is never
    // handed out and never has generation 0, so the generation alone tells what lives.
    static Object* Find(ObjectId id) {
        const Slot& slot = slotData[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Whether Find would give an object: a slot keeps its object exactly while its generation stands.
    static bool Alive(ObjectId id) { return slotData[id.index].generation == id.generation; }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    // What the table reads as before the first Add: the empty id's slot.
    static constexpr Slot NO_SLOT{nullptr, 1};
    // The storage of Slots() as the last Add left it. Every delivery of the bus to a script asks
    // here first, and the guard of the local static cost more than the handler's own call.
    static inline constinit const Slot* slotData = &NO_SLOT;
};

// Base of everything the engine owns and names. Never copied; owners hold it by unique_ptr,
// everyone else through Ref<T>.
class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique per live object for the run, never reused.
    int GetInstanceID() const { return instanceId_; }
    ObjectId Id() const { return id_; }

    // Destroy takes effect at the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);

protected:
    // The three above reach whatever owns the object through these: game objects and components pass them
    // to their world. Other objects (assets, owned by their cache) are not destroyed that way.
    virtual void RequestDestroy(float /*delay*/, bool /*immediate*/) {}
    virtual void RequestKeepAcrossLoads() {}

private:
    std::string name_;
    ObjectId id_;
    int instanceId_;
};

// A weak handle: reads as null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* get() const {
        Object* o = ObjectTable::Find(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Checked downcast; null when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    ObjectId Id() const { return id_; }
    // True when the handle was never set (as opposed to set and then destroyed).
    bool IsUnset() const { return id_.index == 0; }
    void Reset() { id_ = {}; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend Ref<U> RefFromId(ObjectId id);
    ObjectId id_{};
};

template <class T>
Ref<T> RefFromId(ObjectId id) {
    Ref<T> r;
    r.id_ = id;
    return r;
}

}  // namespace engine
