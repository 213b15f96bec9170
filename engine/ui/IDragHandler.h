#pragma once
// Told of every pointer move of a drag, the move that began it included. Drag events go to the
// nearest object at or above the element hit by the press that has any of the three drag handlers.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
