#pragma once
// One Reflect function per serialized type names its fields; this visitor reads them from content,
// writes them out, or copies them. Components override Component::Reflect; records (plain structs
// and assets) have a member `void Reflect(Engine::Reflector&)`.
//
//   void Castle::Reflect(Reflector& r) { Field(r, "_health", _health); Field(r, "_sizeX", _sizeX); }
//
// Supported field types: bool, int, float, std::string, Vec2, Vec3, Color, Quat (Euler degrees),
// LayerMask (list of layer names), enums with EnumNames<E>, records, std::vector of any of these,
// std::unique_ptr<Base> of registered polymorphic records ({"type": ...}), Ref<T> to objects in the
// same file ({"ref": "id"}, {"ref": "id", "component": "Type"}) or to assets ({"asset": "path"}),
// and TemplateRef ({"template": "path"}).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace Engine {

class Component;
class SceneObject;
class Transform;
class Reflector;

struct LayerMask {
    std::uint32_t bits = 0;
    bool Contains(int layer) const { return (bits >> (layer & 31)) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

struct EnumEntry {
    const char* name;
    int value;
};
// Specialise for every enum that appears in content:
//   template <> struct EnumNames<Enemy::State> { static constexpr std::array<EnumEntry, 2> entries{{{"Walk", 0}, {"Die", 1}}}; };
template <class E>
struct EnumNames;

// Parsed template file, shared by every reference to it.
struct TemplateData;
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const TemplateData> data) : _data(std::move(data)) {}
    const TemplateData* data() const { return _data.get(); }
    explicit operator bool() const { return _data != nullptr; }
    const std::string& path() const;
    const std::shared_ptr<const TemplateData>& shared() const { return _data; }

private:
    std::shared_ptr<const TemplateData> _data;
};

// Type-erased access to one Ref<T> field.
struct RefSlot {
    void* ref;
    Object* (*get)(void* ref);
    bool (*set)(void* ref, Object* target);  // false when target is not a T
    const std::type_info* type;
    // Named only for messages: demangling on every reference would cost more than the copy itself.
    std::string typeName() const { return TypeNameOf(*type); }
};

// Base of authored configuration records loaded from content/assets (element configurations, level
// list, curves, controllers...). Assets live for the whole process; name() is the file name
// without folder and extension ("ice"), path() the content path ("assets/skills/ice.json").
class Asset : public EngineObject {
public:
    virtual void Reflect(Reflector&) {}
    const std::string& path() const { return _path; }
    void path(std::string value) { _path = std::move(value); }

private:
    std::string _path;
};

class Reflector {
public:
    virtual ~Reflector() = default;
    virtual bool reading() const = 0;

    // False when a reader has no value for this field: the field keeps its default.
    virtual bool BeginField(const char* name) = 0;
    virtual void EndField() = 0;

    virtual void Value(bool& v) = 0;
    virtual void Value(int& v) = 0;
    virtual void Value(float& v) = 0;
    virtual void Value(std::string& v) = 0;
    virtual void Value(Vec2& v) = 0;
    virtual void Value(Vec3& v) = 0;
    virtual void Value(Color& v) = 0;
    virtual void Value(Quat& v) = 0;
    virtual void Value(LayerMask& v) = 0;
    virtual void Enum(int& v, std::span<const EnumEntry> entries) = 0;
    virtual void ObjectRef(RefSlot& slot) = 0;
    virtual void Template(TemplateRef& v) = 0;

    // Lists: a reader returns the size found in its source, a writer the size it was given.
    virtual std::size_t BeginList(std::size_t size) = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
    virtual void BeginRecord() = 0;
    virtual void EndRecord() = 0;
    // Polymorphic records: a reader returns the type named in its source (empty for null), a writer
    // writes `current` and returns it.
    virtual std::string BeginPolymorphic(const std::string& current) = 0;
    virtual void EndPolymorphic() = 0;
    // Reports a bad value at the current place (readers throw a content error).
    virtual void Fail(const std::string& expected) = 0;
};

// Polymorphic record factories, filled by the type registry.
std::unique_ptr<Object> CreateRecord(const std::string& typeName);
std::string RecordTypeName(const Object& record);

template <class T>
concept HasReflect = requires(T& t, Reflector& r) { t.Reflect(r); };

template <class T>
void ReflectValue(Reflector& r, T& v);

template <class T>
void ReflectValue(Reflector& r, std::vector<T>& list) {
    std::size_t n = r.BeginList(list.size());
    if (r.reading()) list.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        r.BeginElement(i);
        if constexpr (std::is_same_v<T, bool>) {
            bool b = list[i];
            ReflectValue(r, b);
            list[i] = b;
        } else {
            ReflectValue(r, list[i]);
        }
        r.EndElement();
    }
    r.EndList();
}

template <class T>
void ReflectValue(Reflector& r, Ref<T>& ref) {
    RefSlot slot{&ref, [](void* p) -> Object* { return static_cast<Ref<T>*>(p)->get(); },
                 [](void* p, Object* o) {
                     T* t = dynamic_cast<T*>(o);
                     if (!t && o) return false;
                     static_cast<Ref<T>*>(p)->reset(t);
                     return true;
                 },
                 &typeid(T)};
    r.ObjectRef(slot);
}

template <class T>
void ReflectValue(Reflector& r, std::unique_ptr<T>& ptr) {
    std::string current = ptr ? RecordTypeName(*ptr) : std::string();
    std::string type = r.BeginPolymorphic(current);
    if (r.reading()) {
        if (type.empty()) {
            ptr.reset();
        } else if (type != current || !ptr) {
            std::unique_ptr<Object> made = CreateRecord(type);
            T* typed = dynamic_cast<T*>(made.get());
            if (!typed) {
                r.Fail("a record type deriving from " + TypeName<T>() + ", got \"" + type + "\"");
                return;
            }
            made.release();
            ptr.reset(typed);
        }
    }
    if (ptr) ptr->Reflect(r);
    r.EndPolymorphic();
}

template <class T>
void ReflectValue(Reflector& r, T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                  std::is_same_v<T, Color> || std::is_same_v<T, Quat> || std::is_same_v<T, LayerMask>) {
        r.Value(v);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        r.Template(v);
    } else if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(v);
        r.Enum(i, std::span<const EnumEntry>(EnumNames<T>::entries));
        v = static_cast<T>(i);
    } else if constexpr (HasReflect<T>) {
        r.BeginRecord();
        v.Reflect(r);
        r.EndRecord();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
}

// Names one field of a Reflect function.
template <class T>
void Field(Reflector& r, const char* name, T& value) {
    if (r.BeginField(name)) {
        ReflectValue(r, value);
        r.EndField();
    }
}

}  // namespace Engine

namespace Engine {
// A field whose value must pass `valid`; otherwise loading fails at that field with `expected`.
template <class T, class Pred>
void Field(Reflector& r, const char* name, T& value, Pred valid, const char* expected) {
    if (r.BeginField(name)) {
        ReflectValue(r, value);
        if (r.reading() && !valid(value)) r.Fail(expected);
        r.EndField();
    }
}
}  // namespace Engine
