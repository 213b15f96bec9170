#pragma once
// The light of a scene: the one directional light, the ambient fill and the fog range the renderer
// uses while this component is active. Without one the renderer keeps its own daylight.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class SceneLight : public Component {
public:
    ~SceneLight() override;

    // The newest active one; null when none is active.
    static SceneLight* active();

    Vec3 direction() const { return _direction.normalized(); }  // where the light travels
    void direction(Vec3 v) { _direction = v; }
    Color color() const { return _color; }
    void color(Color v) { _color = v; }
    Color ambient() const { return _ambient; }
    void ambient(Color v) { _ambient = v; }
    float fogStart() const { return _fogStart; }
    float fogEnd() const { return _fogEnd; }
    void fog(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Vec3 _direction{0.3f, -1.0f, 0.5f};
    Color _color{0.85f, 0.82f, 0.75f, 1};
    Color _ambient{0.38f, 0.40f, 0.45f, 1};
    float _fogStart = 30, _fogEnd = 150;
};

}  // namespace Engine
