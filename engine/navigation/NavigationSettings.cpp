/*
 * Gives each build setting its content name and the range it must lie in, so that sizes the voxel
 * build divides space by cannot be zero or negative.
 */
#include "engine/navigation/NavigationSettings.h"

#include <cmath>

#include "engine/content/Reflector.h"

namespace Engine {

void NavigationSettings::Reflect(Reflector& r) {
    // Infinity would pass v > 0, hence isfinite(); the slope check needs none, as its two bounds
    // already exclude infinity and NaN.
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    Field(r, "cellSize", _settings.cellSize, positive, "a cell size above 0");
    Field(r, "cellHeight", _settings.cellHeight, positive, "a cell height above 0");
    Field(r, "agentRadius", _settings.agentRadius, nonNegative, "an agent radius of 0 or more");
    Field(r, "agentHeight", _settings.agentHeight, positive, "an agent height above 0");
    Field(r, "maxClimb", _settings.maxClimb, nonNegative, "a climb of 0 or more");
    Field(r, "maxSlope", _settings.maxSlope, [](float v) { return v >= 0 && v <= 90; }, "a slope of 0 to 90 degrees");
    Field(r, "crowdCapacity", _settings.crowdCapacity, [](int v) { return v >= 1 && v <= 65536; },
          "a crowd capacity of 1 to 65536 agents");
}

}  // namespace Engine
