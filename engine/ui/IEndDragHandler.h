#pragma once
// Told when the pointer of a drag is released. Drag events go to the nearest object at or above the
// element hit by the press that has any of the three drag handlers.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
