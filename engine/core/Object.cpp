#include "engine/core/Object.h"

#include <atomic>

namespace Engine {

static std::atomic<std::uint64_t> gNextId{1};

Object::Object() : _id(gNextId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    if (_life) *_life = nullptr;
}

const std::string& Object::name() const {
    static const std::string none;
    return _name ? *_name : none;
}

void Object::name(std::string value) {
    if (_name)
        *_name = std::move(value);
    else if (!value.empty())
        _name = std::make_unique<std::string>(std::move(value));
}

}  // namespace Engine
