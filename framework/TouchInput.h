#pragma once
// Sums the drags over its interface element and publishes each frame's drag as a fraction of the
// shorter screen side (x right, y up).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

namespace Tamsel {

// Runs early so that readers see this frame's drag in their own per-frame step.
class TouchInput : public Engine::Component,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    int executionOrder() const override { return -1000; }

    Engine::Vec2 percentSwipeDelta() const { return _percentSwipeDelta; }

    void OnBeginDrag(const Engine::PointerEventData&) override {}
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData&) override {}

protected:
    void OnActivate() override;
    void OnUpdate() override;

private:
    Engine::Vec2 _percentSwipeDelta;
    Engine::Vec2 _delta;
};

}  // namespace Tamsel
