#pragma once
// Turns clicks on a slot of a list into the process-wide ClickSlotEvent with the slot's index.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/IPointerClickHandler.h"
#include "framework/ClickSlotEvent.h"
#include "framework/OrderableEvent.h"

namespace Tamsel {

// The index is read at each click, so moving the slot in its list changes what the next click sends.
class ClickSlotAction : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    void indexedTransform(Engine::Transform* value) { _indexedTransform = value; }
    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::Transform> _indexedTransform;
    std::string _name;
    CustomEvent::OrderableEvent<ClickSlotEvent>* _clickEvent = nullptr;
};

}  // namespace Tamsel
