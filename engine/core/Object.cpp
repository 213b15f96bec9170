#include "engine/core/Object.h"

#include <atomic>

namespace Engine {

static std::atomic<std::uint64_t> gNextId{1};

Object::Object() : _id(gNextId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    if (_life) *_life = nullptr;
}

}  // namespace Engine
