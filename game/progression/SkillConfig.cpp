#include "game/progression/SkillConfig.h"

namespace Client::Playerr::Skills {

void SkillConfig::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "tag", tag);
    Engine::Field(r, "sprite", sprite);
    Engine::Field(r, "playerWeaponTemplates", playerWeaponTemplates);
    Engine::Field(r, "costStart", costStart);
    Engine::Field(r, "costStep", costStep);
    Engine::Field(r, "maxLevel", maxLevel, [](int v) { return v >= 1; }, "a maxLevel of 1 or more");
    Engine::Field(r, "experienceForOpen", experienceForOpen, [](int v) { return v >= 0; },
                  "an experienceForOpen of 0 or more");
    Engine::Field(r, "saveKey", saveKey);
    // Every level an upgrade can reach must have a weapon to arm.
    if (r.reading() && playerWeaponTemplates.size() < static_cast<std::size_t>(maxLevel))
        r.Fail("at least maxLevel (" + std::to_string(maxLevel) + ") playerWeaponTemplates");
    // Progress is stored under it; an element without one could not be saved.
    if (r.reading() && saveKey.empty()) r.Fail("a non-empty saveKey");
}

}  // namespace Client::Playerr::Skills
