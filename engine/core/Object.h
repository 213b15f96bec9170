#pragma once
// The one polymorphic root of everything that crosses the registry or an injector, and the
// non-owning reference that reads empty once its target is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique in the process and never reused.
    std::uint64_t id() const { return _id; }
    const std::string& name() const;
    void name(std::string value);
    // Takes a name from PooledName without a copy of its own: template copies name many objects alike.
    void pooledName(const std::string* pooled);
    // The one process-wide copy of a name, kept to the end of the run (templates hold few distinct names).
    static const std::string* PooledName(const std::string& value);

    // Shared with every Ref to this object; cleared when the object is destroyed. Made on the first
    // Ref: most objects are never referred to, and a cell each is a heap block each.
    const std::shared_ptr<Object*>& lifeCell() const {
        if (!_life) _life = std::make_shared<Object*>(const_cast<Object*>(this));
        return _life;
    }

private:
    std::uint64_t _id;
    // Held apart: components and transforms, most objects there are, have no name of their own.
    // Null, an own string, or a pooled one (low bit set: not freed with the object).
    std::uintptr_t _name = 0;
    mutable std::shared_ptr<Object*> _life;
};

// Marks the types the engine itself creates and owns (scene objects, components, transforms,
// assets): an injector never makes these on demand.
class EngineObject : public Object {};

// A non-owning reference. `get()` returns null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _cell(other.get() ? other.cell() : nullptr) {}

    // The cell holds the target as an Object; a T was put in, so the cast back is exact.
    T* get() const { return (_cell && *_cell) ? static_cast<T*>(*_cell) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset(T* target = nullptr) { _cell = target ? static_cast<const Object*>(target)->lifeCell() : nullptr; }
    const std::shared_ptr<Object*>& cell() const { return _cell; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::shared_ptr<Object*> _cell;
};

// "Its class is T, derives from T, or implements T".
template <class T>
T* As(Object* o) {
    return dynamic_cast<T*>(o);
}

}  // namespace Engine
