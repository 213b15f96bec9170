#pragma once
// Told when a pointer that went down over the element is released, wherever that happens. Goes to
// the nearest object at or above the element hit by the press that has one.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
