#pragma once
// Serializable types by the names content uses: components, assets, polymorphic records, and the
// component methods that content may bind by name (button clicks, animation events).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/content/Reflector.h"

namespace Engine {

class TypeRegistry {
public:
    enum class Kind { Component, Asset, Record };
    // A bound method: called with the argument content gave (may be null).
    using Method = std::function<void(Component& target, Transform* argument)>;

    static TypeRegistry& Instance();

    template <class T>
    void AddComponent(const std::string& name) {
        Add(name, typeid(T), Kind::Component, [] { return std::unique_ptr<Object>(new T()); });
        AddMethodOwner<T>();
    }
    // A base or interface type that content may name in a "component" reference.
    template <class T>
    void AddComponentBase(const std::string& name) {
        Add(name, typeid(T), Kind::Record, [] { return nullptr; });
        AddMethodOwner<T>();
    }
    template <class T>
    void AddAsset(const std::string& name) {
        Add(name, typeid(T), Kind::Asset, [] { return std::unique_ptr<Object>(new T()); });
    }
    template <class T>
    void AddRecord(const std::string& name) {
        Add(name, typeid(T), Kind::Record, [] { return std::unique_ptr<Object>(new T()); });
    }
    template <class T>
    void AddMethod(const std::string& name, void (T::*fn)()) {
        AddMethodOwner<T>();
        AddMethodImpl(typeid(T), name, [fn](Component& c, Transform*) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T>
    void AddMethod(const std::string& name, void (T::*fn)(Transform*)) {
        AddMethodOwner<T>();
        AddMethodImpl(typeid(T), name, [fn](Component& c, Transform* t) { (static_cast<T&>(c).*fn)(t); });
    }

    using Factory = std::function<std::unique_ptr<Object>()>;
    // Null when the name is unknown or of another kind.
    std::unique_ptr<Object> Create(const std::string& name, Kind kind) const;
    // What Create calls, for makers of many copies; it stays valid for the process. Null as above.
    const Factory* FindFactory(const std::string& name, Kind kind) const;
    bool Has(const std::string& name, Kind kind) const;
    // The content name of a registered type; empty when it is not registered.
    std::string NameOf(const std::type_info& type) const;
    // Looks the method up on the component's own class first, then on the classes it derives from
    // that registered methods. Null when there is none.
    const Method* FindMethod(const Component& target, const std::string& name) const;
    // The first component of `object` (a scene object) of the named type, or null.
    static Component* FindComponentByName(const SceneObject& object, const std::string& typeName);

private:
    struct Entry {
        std::type_index type;
        Kind kind;
        std::function<std::unique_ptr<Object>()> make;
    };
    void Add(const std::string& name, const std::type_info& type, Kind kind,
             std::function<std::unique_ptr<Object>()> make);
    void AddMethodImpl(const std::type_info& type, const std::string& name, Method m);

    std::map<std::string, Entry> _byName;
    std::unordered_map<std::type_index, std::string> _names;
    // Registered methods, and one instance of each type to test "derives from" against.
    struct MethodTable {
        std::map<std::string, Method> methods;
        std::function<bool(const Component&)> isA;
    };
    std::unordered_map<std::type_index, MethodTable> _methods;

    template <class T>
    void AddMethodOwner() {
        _methods[typeid(T)].isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    }
};

}  // namespace Engine
