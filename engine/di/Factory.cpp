/*
 * Logs the error line for a factory that built nothing, naming its type in readable form, or by
 * the raw type name when demangling fails.
 */
#include "engine/di/Factory.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine::di {

void FactoryMadeNothing(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates the buffer with malloc, so it is freed here; after a failed call
    // this is a harmless free of null.
    std::free(demangled);
    Debug::LogError("Factory: the factory of '" + name + "' made nothing.");
}

}  // namespace engine::di
