#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "engine/object/Component.h"

namespace engine {

namespace detail {

// What a cast to one type gave for a component of one dynamic type: where the type lies in it, or that it
// does not.
struct CastMemo {
    static constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNone;
};

}  // namespace detail

// dynamic_cast<T*>(component), remembered by the component's dynamic type: the cast compares type names as
// strings at each step of its walk of the hierarchy, and the searches by type make millions of them. A
// component is reached through its one Component part, so where T lies in it, or that it does not, is the
// same for every object of one dynamic type. Each thread keeps its own few answers per T.
template <class T>
T* ComponentCast(Component* component) {
    if (component == nullptr)
        return nullptr;
    constexpr std::size_t kSlots = 16;
    static thread_local detail::CastMemo memo[kSlots];
    const std::type_info* type = &typeid(*component);
    // The type records are a few words apart: their low bits say little.
    detail::CastMemo& slot = memo[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    char* base = reinterpret_cast<char*>(component);
    if (slot.type != type) {
        T* cast = dynamic_cast<T*>(component);
        slot.type = type;
        slot.offset = cast == nullptr
                          ? detail::CastMemo::kNone
                          : reinterpret_cast<const char*>(cast) - static_cast<const char*>(base);
        return cast;
    }
    return slot.offset == detail::CastMemo::kNone ? nullptr : reinterpret_cast<T*>(base + slot.offset);
}

}  // namespace engine
