/*
 * Reads an element's effect strengths from content and picks the set for a weapon level. Every
 * strength is read with a range check and the words that describe the accepted range, so the
 * limits of tuning live here and not in the code that applies the effects.
 */
#include "game/progression/ElementEffect.h"

#include <algorithm>

namespace Client::Playerr::Skills {

namespace {
// Both comparisons are false for NaN, so it is refused along with values outside the range. The
// same holds for the float checks written out below.
bool Share(float v) { return v >= 0 && v <= 1; }
bool Seconds(float v) { return v >= 0 && v <= 60; }
}  // namespace

void ElementEffect::Level::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "slowPerStack", slowPerStack, Share, "a slowPerStack of 0 to 1");
    Engine::Field(r, "stackDuration", stackDuration, Seconds, "a stackDuration of 0 to 60 seconds");
    Engine::Field(r, "stacksToFreeze", stacksToFreeze, [](int v) { return v >= 0 && v <= 100; },
                  "a stacksToFreeze of 0 to 100");
    Engine::Field(r, "freezeDuration", freezeDuration, Seconds, "a freezeDuration of 0 to 60 seconds");
    Engine::Field(r, "burnDamagePerSecond", burnDamagePerSecond, [](float v) { return v >= 0 && v <= 1e6f; },
                  "a burnDamagePerSecond of 0 to 1000000");
    Engine::Field(r, "burnDuration", burnDuration, Seconds, "a burnDuration of 0 to 60 seconds");
    Engine::Field(r, "chainCount", chainCount, [](int v) { return v >= 0 && v <= 16; }, "a chainCount of 0 to 16");
    Engine::Field(r, "chainRadius", chainRadius, [](float v) { return v >= 0 && v <= 50; },
                  "a chainRadius of 0 to 50 metres");
    Engine::Field(r, "chainDamageShare", chainDamageShare, [](float v) { return v >= 0 && v <= 10; },
                  "a chainDamageShare of 0 to 10");
    Engine::Field(r, "knockbackDistance", knockbackDistance, [](float v) { return v >= 0 && v <= 20; },
                  "a knockbackDistance of 0 to 20 metres");
    Engine::Field(r, "stunDuration", stunDuration, Seconds, "a stunDuration of 0 to 60 seconds");
}

ElementEffect::Level ElementEffect::At(int levelIndex) const {
    // Has to come before the clamp: with no levels the upper bound would be -1, below the lower
    // bound of 0, which std::clamp does not allow.
    if (levels.empty()) return {};
    // With three levels, index 5 gives the third and index -1 the first.
    const auto i = static_cast<std::size_t>(std::clamp(levelIndex, 0, static_cast<int>(levels.size()) - 1));
    return levels[i];
}

void ElementEffect::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "kind", kind);
    Engine::Field(r, "levels", levels);
}

}  // namespace Client::Playerr::Skills
