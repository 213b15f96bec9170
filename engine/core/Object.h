#pragma once
// The one polymorphic root of everything that crosses the registry or an injector, and the
// non-owning reference that reads empty once its target is gone.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

class Object;

// Shared by an object and every Ref to it, and cleared when the object is destroyed; freed with its
// last holder. One plain count in place of a shared pointer: half the size in every object and every
// Ref, and no atomic counting (the objects live on the game's one thread).
struct LifeCell {
    Object* target;
    std::uint32_t holders;  // the object while it lives, and each Ref

    static void Hold(LifeCell* c) {
        if (c) ++c->holders;
    }
    static void Drop(LifeCell* c) {
        if (c && --c->holders == 0) delete c;
    }
};

// A name as one word: null, an own string, or a pooled one (low bit set: not freed with it).
class NameWord {
public:
    NameWord() = default;
    NameWord(const NameWord&) = delete;
    NameWord& operator=(const NameWord&) = delete;
    ~NameWord() { Clear(); }
    const std::string& get() const { return _bits ? *reinterpret_cast<const std::string*>(_bits & ~kPooled) : None(); }
    void set(std::string value);
    void setPooled(const std::string* pooled) {
        Clear();
        _bits = (pooled && !pooled->empty()) ? (reinterpret_cast<std::uintptr_t>(pooled) | kPooled) : 0;
    }
    bool empty() const { return _bits == 0; }

private:
    static constexpr std::uintptr_t kPooled = 1;
    static const std::string& None();
    void Clear() {
        if (_bits && !(_bits & kPooled)) delete reinterpret_cast<std::string*>(_bits);
        _bits = 0;
    }
    std::uintptr_t _bits = 0;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique in the process and never reused.
    std::uint64_t id() const { return _id & ~kNamedAside; }
    const std::string& name() const;
    void name(std::string value);
    // Takes a name from PooledName without a copy of its own: template copies name many objects alike.
    void pooledName(const std::string* pooled);
    // The one process-wide copy of a name, kept to the end of the run (templates hold few distinct names).
    static const std::string* PooledName(const std::string& value);

    // Made on the first Ref: most objects are never referred to, and a cell each is a heap block each.
    LifeCell* lifeCell() const {
        if (!_life) _life = new LifeCell{const_cast<Object*>(this), 1};
        return _life;
    }

protected:
    // Where a kind that mostly has a name keeps it. The rest (components, transforms, records: most
    // objects there are, and nearly all nameless) keep theirs in a table aside, 8 bytes fewer each.
    virtual NameWord* nameWord() { return nullptr; }

private:
    NameWord* FindName(bool make);

    static constexpr std::uint64_t kNamedAside = std::uint64_t{1} << 63;  // has an entry in the table aside
    std::uint64_t _id;
    mutable LifeCell* _life = nullptr;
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
    Ref(const Ref& other) : _cell(other._cell) { LifeCell::Hold(_cell); }
    Ref(Ref&& other) noexcept : _cell(std::exchange(other._cell, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _cell(other.get() ? other.cell() : nullptr) {
        LifeCell::Hold(_cell);
    }
    Ref& operator=(const Ref& other) {
        LifeCell::Hold(other._cell);
        LifeCell::Drop(_cell);
        _cell = other._cell;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            LifeCell::Drop(_cell);
            _cell = std::exchange(other._cell, nullptr);
        }
        return *this;
    }
    ~Ref() { LifeCell::Drop(_cell); }

    // The cell holds the target as an Object; a T was put in, so the cast back is exact.
    T* get() const { return (_cell && _cell->target) ? static_cast<T*>(_cell->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset(T* target = nullptr) {
        LifeCell* next = target ? static_cast<const Object*>(target)->lifeCell() : nullptr;
        LifeCell::Hold(next);
        LifeCell::Drop(_cell);
        _cell = next;
    }
    // The identity of the target, still comparable after it died.
    LifeCell* cell() const { return _cell; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    LifeCell* _cell = nullptr;
};

namespace TypeTest {
// The remembered answers of the type test for one target type T: for objects whose class is
// `type`, where their T part sits (or kNotA). The type_info of an object's class is its type id:
// one per class, read from the object at the cost of a load, and it names the class the object has
// right now (under construction or destruction, the part being built or torn down), so the answers
// always match dynamic_cast's. An open-addressed table that only grows, once per new class.
struct CastSlot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
};
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
struct CastTable {
    CastSlot* slots = nullptr;
    std::size_t mask = 0;  // size - 1; size a power of two
    std::size_t used = 0;
    static std::size_t Hash(const std::type_info* type) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 32);
    }
    // The slot of `type`, or the empty slot where it belongs.
    CastSlot& Probe(const std::type_info* type) {
        for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask)
            if (slots[i].type == type || !slots[i].type) return slots[i];
    }
    // Records an answer (kept for the whole run: the classes are a fixed few).
    void Insert(const std::type_info* type, std::ptrdiff_t offset);
};
template <class T>
inline CastTable castTable;
}  // namespace TypeTest

// "Its class is T, derives from T, or implements T": the cast machinery runs once per class and
// target type, then the answer is a table lookup by the class's type id.
template <class T>
T* As(Object* o) {
    using U = std::remove_cv_t<T>;
    if (!o) return nullptr;
    const std::type_info* type = &typeid(*o);
    TypeTest::CastTable& table = TypeTest::castTable<U>;
    if (table.slots) {
        const TypeTest::CastSlot& slot = table.Probe(type);
        if (slot.type) {
            if (slot.offset == TypeTest::kNotA) return nullptr;
            return reinterpret_cast<U*>(reinterpret_cast<char*>(o) + slot.offset);
        }
    }
    U* found = dynamic_cast<U*>(o);
    table.Insert(type, found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(o) : TypeTest::kNotA);
    return found;
}
template <class T>
const T* As(const Object* o) {
    return As<const T>(const_cast<Object*>(o));
}

}  // namespace Engine
