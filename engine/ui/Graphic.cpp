/*
 * Looks up the element's RectTransform, null without an object or such a component, and reflects
 * the settings that all graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return sceneObject() ? sceneObject()->GetComponent<RectTransform>() : nullptr; }

void Graphic::Reflect(Reflector& r) {
    Field(r, "color", _color);
    Field(r, "raycastTarget", _raycastTarget);
}

}  // namespace Engine
