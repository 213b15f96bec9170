/*
 * Looks up the shared click event once at creation and invokes it with the authored name on each
 * click.
 */
#include "framework/ClickAction.h"

#include "engine/content/Reflector.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"

namespace Tamsel {

void ClickAction::Reflect(Engine::Reflector& r) { Engine::Field(r, "_name", _name); }

void ClickAction::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (injector)
        _clickEvent = &injector->GetExternalEvent<ClickEvent>();
    else
        Engine::Log::Error("ClickAction(notFound=SharedObject, name=" + _name + ")");
}

void ClickAction::OnPointerClick(const Engine::PointerEventData&) {
    // Stays null when no SharedObject was found at creation; clicks then do nothing beyond the
    // error already logged.
    if (_clickEvent) _clickEvent->Invoke(ClickEvent{_name});
}

}  // namespace Tamsel
