#pragma once
// Told of a click: a press and a release over the same element with no drag between. Goes to
// the nearest object at or above the hit element that has one (to every such component on it).
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
