/*
 * Turns a click into calls on other components. A pointer click passes the interactable check,
 * then each binding's method is looked up by name on its target and called with the optional
 * argument. Content validation uses the same lookup, so a wrong name is found before a click.
 */
#include "engine/ui/Button.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace Engine {

void Button::Binding::Reflect(Reflector& r) {
    Field(r, "target", target);
    Field(r, "method", method);
    Field(r, "argument", argument);
}

void Button::Click() {
    auto& registry = TypeRegistry::Instance();
    // The list is indexed and its size read again each time, because a bound method can change it
    // through onClick().
    for (std::size_t i = 0; i < _onClick.size(); ++i) {
        Component* target = _onClick[i].target.get();
        if (!target) continue;
        const TypeRegistry::Method* m = registry.FindMethod(*target, _onClick[i].method);
        if (!m) {
            Log::Error("Button \"" + name() + "\": no method \"" + _onClick[i].method + "\" on " + TypeNameOf(typeid(*target)));
            continue;
        }
        (*m)(*target, _onClick[i].argument.get());
    }
}

// Calling Click directly runs the bindings even when the button is not interactable.
void Button::OnPointerClick(const PointerEventData&) {
    if (_interactable) Click();
}

void Button::Reflect(Reflector& r) {
    Field(r, "interactable", _interactable);
    Field(r, "onClick", _onClick);
}

std::string Button::ValidateContent() const {
    auto& registry = TypeRegistry::Instance();
    for (std::size_t i = 0; i < _onClick.size(); ++i) {
        const Binding& b = _onClick[i];
        std::string where = "onClick[" + std::to_string(i) + "]: ";
        Component* target = b.target.get();
        if (!target) return where + "a target component";
        if (!registry.FindMethod(*target, b.method)) {
            // A type without a registered name is reported by its C++ type name.
            std::string type = registry.NameOf(typeid(*target));
            return where + "a method registered on " + (type.empty() ? TypeNameOf(typeid(*target)) : type) +
                   ", got \"" + b.method + "\"";
        }
    }
    return {};
}

}  // namespace Engine
