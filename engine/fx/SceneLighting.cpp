/*
 * Tracks the activated lightings in a shared list whose last entry is drawn, binds their settings
 * to content fields, and checks the loaded values, returning the first problem as text or an empty
 * string when there is none.
 */
#include "engine/fx/SceneLighting.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflector.h"

namespace Engine {

namespace {

std::vector<const SceneLighting*>& ActiveLightings() {
    static std::vector<const SceneLighting*> active;
    return active;
}

bool InUnit(float v) { return std::isfinite(v) && v >= 0 && v <= 1; }

}  // namespace

const SceneLighting* SceneLighting::Active() { return ActiveLightings().empty() ? nullptr : ActiveLightings().back(); }

void SceneLighting::OnActivate() { ActiveLightings().push_back(this); }

void SceneLighting::OnDeactivate() { std::erase(ActiveLightings(), this); }

void SceneLighting::Reflect(Reflector& r) {
    Field(r, "sunDirection", _lighting.direction);
    Field(r, "sunColor", _lighting.light);
    Field(r, "skyAmbient", _lighting.skyAmbient);
    Field(r, "groundAmbient", _lighting.groundAmbient);
    Field(r, "fogStart", _lighting.fogStart);
    Field(r, "fogEnd", _lighting.fogEnd);
    Field(r, "skyTop", _lighting.skyTop);
    Field(r, "skyHorizon", _lighting.skyHorizon);
    Field(r, "clouds", _lighting.clouds);
    Field(r, "shadows", _lighting.shadows);
}

std::string SceneLighting::ValidateContent() const {
    const Vec3 d = _lighting.direction;
    // The sun must sink by more than a twentieth of the vector's length: (1, -0.04, 0) is refused,
    // since -0.04 lies above about -0.05. A zero vector fails too, as 0 >= 0 holds.
    if (!(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) || d.y >= -0.05f * d.magnitude())
        return "sunDirection must point downwards (a negative y)";
    // The fog range must have a width above zero, so an equal start and end are refused.
    if (!(std::isfinite(_lighting.fogStart) && std::isfinite(_lighting.fogEnd)) || _lighting.fogStart < 0 ||
        _lighting.fogEnd <= _lighting.fogStart)
        return "fogStart must be 0 or more and fogEnd above it";
    if (!InUnit(_lighting.clouds)) return "clouds must be between 0 and 1";
    if (!InUnit(_lighting.shadows)) return "shadows must be between 0 and 1";
    return {};
}

}  // namespace Engine
