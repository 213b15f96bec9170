#pragma once
// A short-lived text in the world (a hit's damage number), kept parallel to the screen; it removes
// itself 1.5 s after it was made. Any motion belongs to its template's own animation.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"

namespace Client::Ui {

class WorldTweenLabel : public Engine::Component {
public:
    static constexpr float kLifetime = 1.5f;

    void SetText(const std::string& text);
    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Client::Ui
