#include "game/progression/SkillConfig.h"

#include "game/services/SaveKeys.h"

namespace Client::Playerr::Skills {

void SkillConfig::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "tag", tag);
    Engine::Field(r, "sprite", sprite);
    Engine::Field(r, "playerWeaponTemplates", playerWeaponTemplates);
    Engine::Field(r, "costStart", costStart, [](int v) { return v >= 0 && v <= kMaxCost; },
                  "a costStart of 0 to 1000000000");
    Engine::Field(r, "costStep", costStep, [](int v) { return v >= 0 && v <= kMaxCost; },
                  "a costStep of 0 to 1000000000");
    Engine::Field(r, "maxLevel", maxLevel, [](int v) { return v >= 1 && v <= kMaxMaxLevel; },
                  "a maxLevel of 1 to 100");
    Engine::Field(r, "experienceForOpen", experienceForOpen,
                  [](int v) { return v >= 0 && v <= kMaxExperienceForOpen; }, "an experienceForOpen of 0 to 1000000");
    Engine::Field(r, "maxRank", maxRank, [](int v) { return v >= 0 && v <= kMaxMaxRank; }, "a maxRank of 0 to 1000");
    Engine::Field(r, "rankCostStart", rankCostStart, [](int v) { return v >= 0 && v <= kMaxCost; },
                  "a rankCostStart of 0 to 1000000000");
    Engine::Field(r, "rankCostStep", rankCostStep, [](int v) { return v >= 0 && v <= kMaxCost; },
                  "a rankCostStep of 0 to 1000000000");
    Engine::Field(r, "openCost", openCost, [](int v) { return v >= 0 && v <= kMaxCost; },
                  "an openCost of 0 to 1000000000");
    // Written out rather than through Field so that the message can name the key it clashes with.
    if (r.BeginField("saveKey")) {
        Engine::ReflectValue(r, saveKey);
        if (r.reading())
            if (std::string own = SaveKeys::GameKeyClash(saveKey); !own.empty())
                r.Fail("a saveKey that is not the game's own key " + own + ", got \"" + saveKey + "\"");
        r.EndField();
    }
    Engine::Field(r, "effect", effect);
    // Every level an upgrade can reach must have a weapon to arm.
    if (r.reading() && playerWeaponTemplates.size() < static_cast<std::size_t>(maxLevel))
        r.Fail("at least maxLevel (" + std::to_string(maxLevel) + ") playerWeaponTemplates");
    // Progress is stored under it; an element without one could not be saved.
    if (r.reading() && saveKey.empty()) r.Fail("a non-empty saveKey");
}

}  // namespace Client::Playerr::Skills
