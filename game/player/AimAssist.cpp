#include "game/player/AimAssist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battlefield/Enemy.h"
#include "game/services/GameSettings.h"

namespace Client::PlayerWeapon::AimAssist {

using namespace Engine;

bool Enabled() {
    auto* settings = GameSettings::Current();
    return !settings || settings->aimAssist();
}

namespace {
// The point of the body's core (a capsule's axis, else the collider's centre) nearest the aiming
// line, and how far off that line the body's surface is, in degrees. A near enemy is big in the
// view: what counts is how far the aim passes from its body, not from its middle.
struct Nearest {
    Vec3 point;
    float offDegrees;
};

Nearest NearestOfBody(const SceneObject& root, const Collider& collider, Vec3 eye, Vec3 forward) {
    const Transform& t = *root.transform();
    Vec3 a = t.TransformPoint(collider.center()), b = a;
    float radius = 0;
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        radius = capsule->radius();
        const float half = std::max(capsule->height() * 0.5f - radius, 0.0f);
        const Vec3 axis = capsule->direction() == CapsuleDirection::X   ? Vec3{half, 0, 0}
                          : capsule->direction() == CapsuleDirection::Z ? Vec3{0, 0, half}
                                                                        : Vec3{0, half, 0};
        a = t.TransformPoint(collider.center() - axis);
        b = t.TransformPoint(collider.center() + axis);
    }
    // Closest point of the segment a-b to the aiming ray.
    const Vec3 ab = b - a, w = a - eye;
    const float abab = Dot(ab, ab), abf = Dot(ab, forward), abw = Dot(ab, w), fw = Dot(forward, w);
    const float denominator = abab - abf * abf;  // forward is a unit vector
    float s = denominator > 1e-6f ? (abf * fw - abw) / denominator : 0;
    s = std::clamp(s, 0.0f, 1.0f);
    const Vec3 point = a + ab * s;
    const Vec3 to = point - eye;
    const float distance = to.magnitude();
    const float angle = std::acos(std::clamp(Dot(to / std::max(distance, 1e-6f), forward), -1.0f, 1.0f)) * kRad2Deg;
    const float surface = distance > radius ? std::asin(radius / distance) * kRad2Deg : 90.0f;
    return {point, std::max(angle - surface, 0.0f)};
}
}  // namespace

std::optional<Vec3> Target(Vec3 eye, Vec3 forward, LayerMask mask, float maxDistance) {
    if (!Enabled()) return std::nullopt;
    RaycastHit straight;
    if (Physics::Raycast(eye, forward, straight, maxDistance, mask) && straight.collider->sceneObject()->GetComponent<Game::Enemy>())
        return std::nullopt;
    float bestOff = kConeDegrees;
    std::optional<Vec3> best;
    for (Game::Enemy* enemy : World::Current().ActiveComponents<Game::Enemy>()) {
        if (enemy->state() != Game::Enemy::State::Default) continue;
        SceneObject* root = enemy->sceneObject();
        auto* collider = root->GetComponent<Collider>();
        if (!collider || !collider->enabled()) continue;
        const Nearest nearest = NearestOfBody(*root, *collider, eye, forward);
        const Vec3 toBody = nearest.point - eye;
        const float distance = toBody.magnitude();
        if (distance < 1e-3f || distance > maxDistance || nearest.offDegrees > bestOff) continue;
        RaycastHit seen;
        if (!Physics::Raycast(eye, toBody / distance, seen, maxDistance, mask) || seen.collider->sceneObject() != root)
            continue;
        bestOff = nearest.offDegrees;
        best = nearest.point;
    }
    return best;
}

Vec3 Bend(Vec3 eye, Vec3 forward, LayerMask mask, float maxDistance) {
    const auto target = Target(eye, forward, mask, maxDistance);
    return target ? (*target - eye).normalized() : forward;
}

}  // namespace Client::PlayerWeapon::AimAssist
