#pragma once
// Readable C++ type names ("Engine::Transform"), for messages and registries.
#include <string>
#include <typeinfo>

namespace Engine {
std::string Demangle(const char* mangled);
template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}
inline std::string TypeNameOf(const std::type_info& t) { return Demangle(t.name()); }
}  // namespace Engine
