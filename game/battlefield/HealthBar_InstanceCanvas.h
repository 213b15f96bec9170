#pragma once
// An enemy's health bar: a small world-space canvas kept parallel to the screen.
#include "engine/core/Component.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"

namespace Client::Game {

class HealthBar_InstanceCanvas : public Engine::Component {
public:
    float fillAmount() const { return _fillAmount; }
    void fillAmount(float value);

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

public:
    Engine::Ref<Engine::Image> barImage;

private:
    float _fillAmount = 1;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Client::Game
