#pragma once
// The active components that are a T, kept by the world as they become active and inactive, for
// a reader that would otherwise search the whole tree every frame.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class ComponentWatchBase {
public:
    virtual ~ComponentWatchBase() = default;
    virtual void Activated(Component& c) = 0;
    virtual void Deactivated(Component& c) = 0;
};

template <class T>
class ComponentWatch final : public ComponentWatchBase {
public:
    // In the order they became active.
    const std::vector<T*>& active() const { return _active; }

    void Activated(Component& c) override {
        if (auto* t = As<T>(&c)) {
            _active.push_back(t);
            _owners.push_back(&c);
        }
    }
    void Deactivated(Component& c) override {
        auto it = std::find(_owners.begin(), _owners.end(), &c);
        if (it == _owners.end()) return;
        _active.erase(_active.begin() + (it - _owners.begin()));
        _owners.erase(it);  // order kept: readers may pick the first of equals
    }

private:
    std::vector<T*> _active;
    std::vector<Component*> _owners;  // the same components as Components, to find them again
};

}  // namespace Engine
