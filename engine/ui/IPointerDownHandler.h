#pragma once
// Told when the pointer goes down over the element. Goes to the nearest object at or above the hit
// element that has one (to every such component on it).
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
