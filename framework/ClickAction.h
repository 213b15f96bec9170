#pragma once
// Turns clicks on its interface element into the process-wide ClickEvent with its authored name.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"

namespace Tamsel {

// Needs a SharedObject on its object or an ancestor.
class ClickAction : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void Reflect(Engine::Reflector& r) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }

protected:
    void OnCreate() override;

private:
    std::string _name;
    CustomEvent::OrderableEvent<ClickEvent>* _clickEvent = nullptr;
};

}  // namespace Tamsel
