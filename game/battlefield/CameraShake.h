#pragma once
// Shakes the view camera's rotation when the castle is struck.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Client::Game {

class CameraShake : public Engine::Component {
public:
    // A fresh shake on every call; a running one is left to finish alongside it. Without an
    // authored camera transform the main camera is shaken.
    void Shake();

    Engine::Transform* cameraTransform() const { return _cameraTransform.get(); }
    void cameraTransform(Engine::Transform* t) { _cameraTransform.reset(t); }

    void Reflect(Engine::Reflector& r) override;

protected:
    // F5 shakes on the desktop, to try the effect without enemies.
    void OnUpdate() override;

private:
    Engine::Ref<Engine::Transform> _cameraTransform;
};

}  // namespace Client::Game
