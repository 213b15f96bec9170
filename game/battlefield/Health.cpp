/*
 * Changes a hit-point counter with saturating arithmetic: damage stops at 0, healing stops at the
 * maximum, and both ignore amounts of 0 or less.
 */
#include "game/battlefield/Health.h"

#include <algorithm>

#include "engine/core/Saturating.h"

namespace Client::Game {

int Health::Take(int v) {
    if (v <= 0) return 0;
    // Worked out before the counter changes: a blow of 30 on 10 points returns 10.
    int removed = std::min(_current, v);
    _current = std::max(0, Engine::SaturatingSub(_current, v));
    return removed;
}

void Health::Heal(int v) {
    if (v <= 0) return;
    _current = std::min(Engine::SaturatingAdd(_current, v), _max);
}

void Health::Reflect(Engine::Reflector& r) {
    // A max of 0 would make every health bar divide by zero.
    Engine::Field(r, "_max", _max, [](int v) { return v > 0; }, "a maximum above 0");
    Engine::Field(r, "_current", _current, [](int v) { return v >= 0; }, "a current value of 0 or more");
}

}  // namespace Client::Game
