/*
 * Turns a type_info into a readable name, falling back on the raw one when demangling fails.
 */
#include "game/core/tasks/MonoSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace mono_singleton_detail {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace mono_singleton_detail
