/*
 * Turns a mangled type name into readable C++; __cxa_demangle allocates with malloc, hence
 * std::free, and a name it rejects comes back unchanged.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(mangled);
}
}  // namespace Engine
