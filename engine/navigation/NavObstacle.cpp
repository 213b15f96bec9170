/*
 * Registers a box component with the scene's navigation world on activation and takes it out on
 * deactivation or destruction, both through Leave, where a null _nav means not registered and
 * makes repeated calls harmless.
 */
#include "engine/navigation/NavObstacle.h"

#include <algorithm>

#include "engine/content/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

void NavObstacle::size(Vec3 value) {
    _size = {std::max(value.x, 0.0f), std::max(value.y, 0.0f), std::max(value.z, 0.0f)};
}

NavObstacle::~NavObstacle() { Leave(); }

void NavObstacle::OnActivate() {
    if (_nav) return;
    _nav = &sceneObject()->world()->System<NavigationWorld>();
    _nav->Add(*this);
}

void NavObstacle::OnDeactivate() { Leave(); }

void NavObstacle::Leave() {
    if (!_nav) return;
    _nav->Remove(*this);
    _nav = nullptr;
}

Mat4 NavObstacle::boxToWorld() const {
    // Applied right to left: the unit box is scaled and offset first, then follows the object's
    // transform.
    return transform()->localToWorldMatrix() * Mat4::TRS(_center, Quat::identity(), _size);
}

void NavObstacle::Reflect(Reflector& r) {
    Field(r, "size", _size, [](Vec3 v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; },
          "a size of 0 or more on each axis");
    Field(r, "center", _center);
}

}  // namespace Engine
