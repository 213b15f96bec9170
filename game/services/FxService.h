#pragma once
// The level's visual effects: named reusable effects (its direct children, one instance per name)
// and shatter copies for dying enemies.
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Client::Game {

class FxService : public Engine::Component {
public:
    static constexpr float kShatterLifetime = 10.0f;

    // Moves the named effect to (x, y) keeping its own z, and plays it. A name no child has is
    // logged, an empty one included.
    void Play(const std::string& name, Engine::Vec3 canvasPosition);
    // Moves the named effect to `position` and plays it; an empty name does nothing. A second
    // request in the same frame moves the same instance again.
    void PlayWorld(const std::string& name, Engine::Vec3 position);
    // Fresh copies that play on creation, emit from `mesh` (may be null) and go after 10 s.
    void PlayIceShatterFx(Engine::Vec3 position, Engine::SkinnedMeshRenderer* mesh);
    void PlayFireShatterFx(Engine::Vec3 position, Engine::SkinnedMeshRenderer* mesh);

    // The marks of element effects on an enemy (frost, embers, dust; StatusEffects shows them) and
    // the arc of a lightning chain (LightingArc); either may be unset, then nothing is shown.
    const Engine::TemplateRef& statusFx() const { return _statusFx; }
    const Engine::TemplateRef& chainArcFx() const { return _chainArcFx; }

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::SceneObject* FindFx(const std::string& name) const;

    // Root and first child each carry a particle effect.
    Engine::TemplateRef _iceShatterFx;
    // Every direct child carries a particle effect.
    Engine::TemplateRef _fireShatterFx;
    Engine::TemplateRef _statusFx;
    Engine::TemplateRef _chainArcFx;
};

}  // namespace Client::Game
