#include "game/player/AimAssist.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battlefield/Enemy.h"
#include "game/flow/GameSettings.h"

namespace Client::PlayerWeapon::AimAssist {

using namespace Engine;

bool Enabled() {
    auto* settings = GameSettings::Current();
    return !settings || settings->aimAssist();
}

std::optional<Vec3> Target(Vec3 eye, Vec3 forward, LayerMask mask, float maxDistance) {
    if (!Enabled()) return std::nullopt;
    RaycastHit straight;
    if (Physics::Raycast(eye, forward, straight, maxDistance, mask) && straight.collider->sceneObject()->GetComponent<Game::Enemy>())
        return std::nullopt;
    const float minCos = std::cos(kConeDegrees * kDeg2Rad);
    float bestCos = minCos;
    std::optional<Vec3> best;
    // Enemies are scene roots while they live.
    for (auto& root : World::Current().roots()) {
        if (!root->activeInHierarchy()) continue;
        auto* enemy = root->GetComponent<Game::Enemy>();
        if (!enemy || enemy->state() != Game::Enemy::State::Default) continue;
        auto* collider = root->GetComponent<Collider>();
        if (!collider || !collider->enabled()) continue;
        const Vec3 body = root->transform()->TransformPoint(collider->center());
        const Vec3 toBody = body - eye;
        const float distance = toBody.magnitude();
        if (distance < 1e-3f || distance > maxDistance) continue;
        const float cosine = Dot(toBody / distance, forward);
        if (cosine < bestCos) continue;
        RaycastHit seen;
        if (!Physics::Raycast(eye, toBody / distance, seen, maxDistance, mask) || seen.collider->sceneObject() != root.get())
            continue;
        bestCos = cosine;
        best = body;
    }
    return best;
}

Vec3 Bend(Vec3 eye, Vec3 forward, LayerMask mask, float maxDistance) {
    const auto target = Target(eye, forward, mask, maxDistance);
    return target ? (*target - eye).normalized() : forward;
}

}  // namespace Client::PlayerWeapon::AimAssist
