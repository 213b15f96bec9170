/*
 * Bends a row of existing child segments into a jagged line between two fixed points. Between
 * stores the points, lays the line at once and books the object's destruction; OnUpdate then lays
 * it again at intervals. The number of corners follows from the number of children, as none are
 * created here.
 */
#include "game/battlefield/ChainArc.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Client::Game {

void ChainArc::Between(Engine::Vec3 from, Engine::Vec3 to) {
    _from = from;
    _to = to;
    Lay();
    Engine::Destroy(sceneObject(), kLifetime);
}

void ChainArc::OnUpdate() {
    if (Engine::World::Current().time() - _laidAt >= kJitterSeconds) Lay();
}

// The inner corners move sideways at random; the ends stay on the two enemies.
void ChainArc::Lay() {
    _laidAt = Engine::World::Current().time();
    auto& segments = sceneObject()->children();
    const int n = static_cast<int>(segments.size());
    if (n == 0) return;
    const Engine::Vec3 along = _to - _from;
    const float bend = std::min(kMaxBend, along.magnitude() * kBendShare);
    Engine::Vec3 side = Engine::Cross(along.normalized(), Engine::Vec3::up()).normalized();
    // An arc straight up or down has no cross product with up, so any sideways axis will do.
    if (side.sqrMagnitude() == 0) side = Engine::Vec3::right();
    const Engine::Vec3 up = Engine::Cross(side, along.normalized());
    Engine::Vec3 prev = _from;
    for (int i = 0; i < n; ++i) {
        Engine::Vec3 next = _to;
        // With 4 segments the corners start from 1/4, 1/2 and 3/4 of the way; the last segment
        // skips the random shift and ends on _to.
        if (i + 1 < n) {
            next = _from + along * (static_cast<float>(i + 1) / n) + side * Engine::Random::Range(-bend, bend) +
                   up * Engine::Random::Range(-bend, bend);
        }
        Engine::Transform* t = segments[static_cast<std::size_t>(i)]->transform();
        const Engine::Vec3 d = next - prev;
        t->position((prev + next) * 0.5f);
        if (d.sqrMagnitude() > 0) t->rotation(Engine::Quat::LookRotation(d));
        Engine::Vec3 s = t->localScale();
        t->localScale({s.x, s.y, d.magnitude()});
        prev = next;
    }
}

}  // namespace Client::Game
