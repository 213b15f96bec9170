/*
 * Keeps the process-wide tables that lead from a type name to its factory, from a C++ type back to
 * its name, and from a component to its named methods. Lookups by name and kind treat a name of
 * the wrong kind as unknown.
 */
#include "engine/content/TypeRegistry.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace Engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::Add(const std::string& name, const std::type_info& type, Kind kind,
                       std::function<std::unique_ptr<Object>()> make) {
    auto it = _byName.find(name);
    // Repeating the same name and type keeps the first factory; the same name for another type
    // throws.
    if (it != _byName.end()) {
        if (it->second.type == std::type_index(type)) return;  // registering twice is harmless
        throw std::logic_error("type name \"" + name + "\" is registered twice");
    }
    _byName.emplace(name, Entry{type, kind, std::move(make)});
    // A type added under a second name can be created by either, but NameOf keeps returning the
    // first.
    _names.emplace(type, name);
}

void TypeRegistry::AddMethodImpl(const std::type_info& type, const std::string& name, Method m) {
    _methods[type].methods[name] = std::move(m);
}

std::unique_ptr<Object> TypeRegistry::Create(const std::string& name, Kind kind) const {
    const Factory* make = FindFactory(name, kind);
    return make ? (*make)() : nullptr;
}

// The pointer refers to the stored entry, not a copy; blueprints hold on to it between builds.
const TypeRegistry::Factory* TypeRegistry::FindFactory(const std::string& name, Kind kind) const {
    auto it = _byName.find(name);
    if (it == _byName.end() || it->second.kind != kind) return nullptr;
    return &it->second.make;
}

bool TypeRegistry::Has(const std::string& name, Kind kind) const {
    auto it = _byName.find(name);
    return it != _byName.end() && it->second.kind == kind;
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
    auto it = _names.find(type);
    return it == _names.end() ? std::string() : it->second;
}

// The exact type's own table wins; only then are tables tried whose isA accepts the target, which
// finds methods registered for a base.
const TypeRegistry::Method* TypeRegistry::FindMethod(const Component& target, const std::string& name) const {
    auto own = _methods.find(typeid(target));
    if (own != _methods.end()) {
        auto m = own->second.methods.find(name);
        if (m != own->second.methods.end()) return &m->second;
    }
    for (auto& [type, table] : _methods) {
        if (!table.isA || !table.isA(target)) continue;
        auto m = table.methods.find(name);
        if (m != table.methods.end()) return &m->second;
    }
    return nullptr;
}

Component* TypeRegistry::FindComponentByName(const SceneObject& object, const std::string& typeName) {
    auto& reg = Instance();
    auto it = reg._byName.find(typeName);
    if (it == reg._byName.end()) return nullptr;
    // Exact matches are sought over all components first, so asking for a base on an object
    // holding a derived component and then the base itself returns the latter.
    for (auto& c : object.components())
        if (const Component& comp = *c; std::type_index(typeid(comp)) == it->second.type) return c.get();
    // A base type name matches derived components too.
    for (auto& c : object.components()) {
        auto mt = reg._methods.find(it->second.type);
        if (mt != reg._methods.end() && mt->second.isA && mt->second.isA(*c)) return c.get();
    }
    return nullptr;
}

std::unique_ptr<Object> CreateRecord(const std::string& typeName) {
    return TypeRegistry::Instance().Create(typeName, TypeRegistry::Kind::Record);
}

// Looks up the dynamic type, so a record held through a base pointer gives its own name.
std::string RecordTypeName(const Object& record) { return TypeRegistry::Instance().NameOf(typeid(record)); }

}  // namespace Engine
