#pragma once
// Base of what an interface element draws (images, texts): its colour, and whether it takes
// pointer events (a raycast target is what the pointer hits; events then go to handlers on it or
// its ancestors).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void color(Color v) { _color = v; }
    bool raycastTarget() const { return _raycastTarget; }
    void raycastTarget(bool v) { _raycastTarget = v; }
    RectTransform* rectTransform() const;

    void Reflect(Reflector& r) override;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    Color _color;
    bool _raycastTarget;
};

}  // namespace Engine
