#include "engine/core/Object.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace Engine {

static std::atomic<std::uint64_t> gNextId{1};

Object::Object() : _id(gNextId.fetch_add(1, std::memory_order_relaxed)) {}

constexpr std::uintptr_t kPooled = 1;

Object::~Object() {
    if (_life) {
        _life->target = nullptr;
        LifeCell::Drop(_life);
    }
    if (_name && !(_name & kPooled)) delete reinterpret_cast<std::string*>(_name);
}

const std::string& Object::name() const {
    static const std::string none;
    return _name ? *reinterpret_cast<const std::string*>(_name & ~kPooled) : none;
}

void Object::name(std::string value) {
    if (_name && !(_name & kPooled)) {
        *reinterpret_cast<std::string*>(_name) = std::move(value);
        return;
    }
    _name = value.empty() ? 0 : reinterpret_cast<std::uintptr_t>(new std::string(std::move(value)));
}

void Object::pooledName(const std::string* pooled) {
    if (_name && !(_name & kPooled)) delete reinterpret_cast<std::string*>(_name);
    _name = (pooled && !pooled->empty()) ? (reinterpret_cast<std::uintptr_t>(pooled) | kPooled) : 0;
}

const std::string* Object::PooledName(const std::string& value) {
    static std::mutex lock;
    static auto* pool = new std::unordered_set<std::string>;  // never freed: objects may outlive static teardown
    std::lock_guard<std::mutex> hold(lock);
    return &*pool->insert(value).first;
}

}  // namespace Engine
