#pragma once
// Told when a press moves past the drag threshold. Drag events go to the nearest object at or above
// the element hit by the press that has any of the three drag handlers.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
