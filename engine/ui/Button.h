#pragma once
// A clickable element: a click calls the component methods bound to it in content, by name,
// through the type registry:
//   {"type": "Button", "onClick": [{"target": {"ref": "lobby", "component": "Lobby"},
//                                   "method": "ToNextState", "argument": {"ref": "slot"}}]}
// ("argument", a transform, is optional). A binding to a method the registry does not know fails the
// load. A button that is not interactable swallows its clicks.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/IPointerClickHandler.h"

namespace Engine {

class Button : public Component, public IPointerClickHandler {
public:
    struct Binding {
        Ref<Component> target;
        std::string method;
        Ref<Transform> argument;
        void Reflect(Reflector& r);
    };

    bool interactable() const { return _interactable; }
    void interactable(bool v) { _interactable = v; }
    std::vector<Binding>& onClick() { return _onClick; }

    // Calls the bindings in order; a binding whose target is gone is skipped.
    void Click();
    void OnPointerClick(const PointerEventData&) override;

    void Reflect(Reflector& r) override;
    std::string ValidateContent() const override;

private:
    bool _interactable = true;
    std::vector<Binding> _onClick;
};

}  // namespace Engine
