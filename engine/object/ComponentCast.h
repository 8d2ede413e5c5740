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
    const std::type_info* target = nullptr;
    std::ptrdiff_t offset = kNone;
};

// One table of a thread for every type cast to: a search by type meets a few hundred component types in a
// scene, and a table of each type cast to would be too small for them or mostly empty.
inline CastMemo& CastSlot(const std::type_info* type, const std::type_info* target) {
    constexpr unsigned kBits = 12;
    static thread_local CastMemo memo[std::size_t{1} << kBits];
    // The type records are a few words apart: their low bits say little.
    const std::uint64_t mixed =
        ((static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) >> 3) * 0x9E3779B97F4A7C15ULL ^
         (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target)) >> 3)) *
        0xBF58476D1CE4E5B9ULL;
    return memo[mixed >> (64 - kBits)];
}

}  // namespace detail

// dynamic_cast<T*>(component), remembered by the component's dynamic type: the cast compares type names as
// strings at each step of its walk of the hierarchy, and the searches by type make millions of them. A
// component is reached through its one Component part, so where T lies in it, or that it does not, is the
// same for every object of one dynamic type.
template <class T>
T* ComponentCast(Component* component) {
    if (component == nullptr)
        return nullptr;
    const std::type_info* type = &typeid(*component);
    const std::type_info* target = &typeid(T);
    detail::CastMemo& slot = detail::CastSlot(type, target);
    char* base = reinterpret_cast<char*>(component);
    if (slot.type != type || slot.target != target) {
        T* cast = dynamic_cast<T*>(component);
        slot.type = type;
        slot.target = target;
        slot.offset = cast == nullptr
                          ? detail::CastMemo::kNone
                          : reinterpret_cast<const char*>(cast) - static_cast<const char*>(base);
        return cast;
    }
    return slot.offset == detail::CastMemo::kNone ? nullptr : reinterpret_cast<T*>(base + slot.offset);
}

}  // namespace engine
