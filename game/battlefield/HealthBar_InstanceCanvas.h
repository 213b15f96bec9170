#pragma once
// An enemy's health bar: a filled bar kept parallel to the screen.
#include "engine/core/Component.h"
#include "engine/fx/FilledBar.h"
#include "engine/ui/Camera.h"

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
    // What draws the fill (a bar of its own object, not an interface image: one light object per enemy).
    Engine::Ref<Engine::FilledBar> barImage;

private:
    float _fillAmount = 1;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Client::Game
