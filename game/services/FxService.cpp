/*
 * Plays effects in two ways. Named ones are children of this object, found by FindFx, moved and
 * replayed in place, so a name has a single instance. Shatter effects are instantiated from
 * templates for each call, pointed at the given mesh and scheduled for destruction, so callers
 * have nothing to clean up.
 */
#include "game/services/FxService.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/SkinnedMeshRenderer.h"

namespace Client::Game {

namespace {
// A missing object or one without a particle effect is skipped; a null mesh clears the effect's
// source.
void EmitFrom(Engine::SceneObject* object, Engine::SkinnedMeshRenderer* mesh) {
    if (!object) return;
    if (auto* effect = object->GetComponent<Engine::ParticleEffect>()) effect->shape().skinnedMeshRenderer.reset(mesh);
}
}  // namespace

Engine::SceneObject* FxService::FindFx(const std::string& name) const {
    Engine::SceneObject* fx = sceneObject()->FindChild(name);
    if (!fx) Engine::Log::Warning("FxService.Play(notFoundFx=" + name + ")");
    return fx;
}

void FxService::PlayWorld(const std::string& name, Engine::Vec3 position) {
    if (name.empty()) return;
    Engine::SceneObject* fx = FindFx(name);
    if (!fx) return;
    // Moved before Play so that the effect starts at the new place.
    fx->transform()->position(position);
    if (auto* effect = fx->GetComponent<Engine::ParticleEffect>()) effect->Play();
}

void FxService::Play(const std::string& name, Engine::Vec3 canvasPosition) {
    Engine::SceneObject* fx = FindFx(name);
    if (!fx) return;
    Engine::Vec3 p = fx->transform()->position();
    // An effect at z = -5 sent to (2, 3, 0) ends up at (2, 3, -5), so its authored depth survives.
    fx->transform()->position({canvasPosition.x, canvasPosition.y, p.z});
    if (auto* effect = fx->GetComponent<Engine::ParticleEffect>()) effect->Play();
}

void FxService::PlayIceShatterFx(Engine::Vec3 position, Engine::SkinnedMeshRenderer* mesh) {
    if (!_iceShatterFx) return;
    Engine::SceneObject* copy = Engine::Instantiate(_iceShatterFx, position, Engine::Quat::identity());
    if (!copy) return;
    // Scheduled right after creation, so the copy goes away whatever it holds.
    Engine::Destroy(copy, kShatterLifetime);
    EmitFrom(copy, mesh);
    // The count is checked first because GetChild(0) needs a child to return.
    if (copy->childCount() > 0) EmitFrom(copy->GetChild(0), mesh);
}

void FxService::PlayFireShatterFx(Engine::Vec3 position, Engine::SkinnedMeshRenderer* mesh) {
    if (!_fireShatterFx) return;
    Engine::SceneObject* copy = Engine::Instantiate(_fireShatterFx, position, Engine::Quat::identity());
    if (!copy) return;
    Engine::Destroy(copy, kShatterLifetime);
    // Unlike the ice copy, the root is left alone and every direct child gets the mesh.
    for (auto& child : copy->children()) EmitFrom(child.get(), mesh);
}

void FxService::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_iceShatterFx", _iceShatterFx);
    Engine::Field(r, "_fireShatterFx", _fireShatterFx);
    // This template and the next are not instantiated by this class, only handed out through their
    // accessors.
    Engine::Field(r, "_statusFx", _statusFx);
    Engine::Field(r, "_chainArcFx", _chainArcFx);
}

}  // namespace Client::Game
