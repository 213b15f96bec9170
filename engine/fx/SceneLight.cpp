/*
 * Keeps the active lights in one shared list whose last entry is in use, so that when a light is
 * deactivated or destroyed the one activated before it takes over again.
 */
#include "engine/fx/SceneLight.h"

#include <algorithm>
#include <vector>

#include "engine/content/Reflector.h"

namespace Engine {

namespace {
// Active lights in activation order; a scene normally has one, a scene swap briefly two.
std::vector<SceneLight*>& Lights() {
    static std::vector<SceneLight*> lights;
    return lights;
}
}  // namespace

SceneLight::~SceneLight() { std::erase(Lights(), this); }

SceneLight* SceneLight::active() { return Lights().empty() ? nullptr : Lights().back(); }

void SceneLight::OnActivate() {
    // Erasing first keeps a light listed once and moves it to the back, where active() looks.
    std::erase(Lights(), this);
    Lights().push_back(this);
}

void SceneLight::OnDeactivate() { std::erase(Lights(), this); }

void SceneLight::Reflect(Reflector& r) {
    Field(r, "direction", _direction, [](Vec3 v) { return v.magnitude() > 1e-4f; }, "a direction that is not zero");
    Field(r, "color", _color);
    Field(r, "ambient", _ambient);
    Field(r, "fogStart", _fogStart, [](float v) { return v >= 0; }, "a distance of 0 or more");
    Field(r, "fogEnd", _fogEnd, [](float v) { return v >= 0; }, "a distance of 0 or more");
}

}  // namespace Engine
