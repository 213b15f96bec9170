/*
 * Gives objects their ids and names and fills the tables behind As. A name lives in the object's
 * own NameWord or, for kinds without one, in a table keyed by address; the top bit of _id tells
 * whether such an entry exists, so the bit and the entry must change together.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

static std::atomic<std::uint64_t> gNextId{1};

const std::string& NameWord::None() {
    static const std::string none;
    return none;
}

// An own string is reused in place. A pooled one is shared, so the word just stops pointing at it.
void NameWord::set(std::string value) {
    if (_bits && !(_bits & kPooled)) {
        *reinterpret_cast<std::string*>(_bits) = std::move(value);
        return;
    }
    _bits = value.empty() ? 0 : reinterpret_cast<std::uintptr_t>(new std::string(std::move(value)));
}

namespace {
// Names of the objects that keep none of their own; never freed: objects may outlive static teardown.
std::unordered_map<const Object*, NameWord>& NamesAside() {
    static auto* names = new std::unordered_map<const Object*, NameWord>;
    return *names;
}
}  // namespace

Object::Object() : _id(gNextId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    // Cleared before the object's hold is dropped, since Refs may keep the cell alive and must
    // read null from it.
    if (_life) {
        _life->target = nullptr;
        LifeCell::Drop(_life);
    }
    // A later object may get the same address and would otherwise inherit this name.
    if (_id & kNamedAside) NamesAside().erase(this);
}

NameWord* Object::FindName(bool make) {
    if (NameWord* own = nameWord()) return own;
    if (!(_id & kNamedAside)) {
        if (!make) return nullptr;
        _id |= kNamedAside;
        // Pointers to unordered_map values survive rehashing, so the word stays put while other
        // objects gain names.
        return &NamesAside()[this];
    }
    return &NamesAside().at(this);
}

const std::string& Object::name() const {
    static const std::string none;
    const NameWord* word = const_cast<Object*>(this)->FindName(false);
    return word ? word->get() : none;
}

void Object::name(std::string value) {
    // Clearing a name that was never set should not create an entry.
    if (value.empty() && !nameWord() && !(_id & kNamedAside)) return;
    FindName(true)->set(std::move(value));
}

void Object::pooledName(const std::string* pooled) {
    if ((!pooled || pooled->empty()) && !nameWord() && !(_id & kNamedAside)) return;
    FindName(true)->setPooled(pooled);
}

const std::string* Object::PooledName(const std::string& value) {
    static std::mutex lock;
    static auto* pool = new std::unordered_set<std::string>;  // never freed: objects may outlive static teardown
    std::lock_guard<std::mutex> hold(lock);
    // Set elements do not move as the pool grows, so the pointer stays good.
    return &*pool->insert(value).first;
}

namespace TypeTest {
void CastTable::Insert(const std::type_info* type, std::ptrdiff_t offset) {
    // At least half the slots stay empty, because Probe stops only at a match or an empty slot. 16
    // slots hold 8 classes; the ninth doubles the table.
    if ((used + 1) * 2 > mask + 1) {
        // Never freed: tables live as long as the classes they describe, past static teardown.
        const std::size_t size = slots ? (mask + 1) * 2 : 16;
        CastSlot* old = slots;
        const std::size_t oldSize = slots ? mask + 1 : 0;
        slots = new CastSlot[size];
        mask = size - 1;
        // The new mask changes where a type belongs, so entries are placed again, not copied
        // across.
        for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i].type) Probe(old[i].type) = old[i];
        delete[] old;
    }
    CastSlot& slot = Probe(type);
    if (!slot.type) ++used;
    slot = {type, offset};
}
}  // namespace TypeTest

}  // namespace Engine
