/*
 * Keeps a box relative to its object and tells the navigation system, if the world has one, when
 * the box is switched on or off. Moves and new sizes are not announced from here: the system finds
 * them by comparing boxToWorld() with the matrix it carved with.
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

namespace {
void TellNavigation(const NavObstacle& o) {
    if (World* w = o.sceneObject()->world())
        if (auto* nav = w->FindSystem<NavigationWorld>()) nav->ObstaclesChanged();
}
}  // namespace

void NavObstacle::OnActivate() { TellNavigation(*this); }
void NavObstacle::OnDeactivate() { TellNavigation(*this); }

Mat4 NavObstacle::boxToWorld() const {
    // Size applies before centre: with size 2 and centre 3 on x, the unit corner 0.5 lands at
    // local 4.
    return transform()->localToWorldMatrix() * Mat4::TRS(_center, Quat::identity(), _size);
}

void NavObstacle::Reflect(Reflector& r) {
    Field(r, "size", _size, [](Vec3 v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; },
          "a size of 0 or more on each axis");
    Field(r, "center", _center);
}

}  // namespace Engine
