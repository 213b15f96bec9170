/*
 * Finds the shared slot event at creation, then on each click sends the authored name with the
 * current sibling index of the linked transform.
 */
#include "framework/ClickSlotAction.h"

#include "engine/content/Reflector.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"

namespace Tamsel {

void ClickSlotAction::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_indexedTransform", _indexedTransform);
    Engine::Field(r, "_name", _name);
}

// An empty string means the content is complete; otherwise the text names what is missing.
std::string ClickSlotAction::ValidateContent() const {
    return _indexedTransform ? std::string() : std::string("an _indexedTransform");
}

void ClickSlotAction::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (injector)
        _clickEvent = &injector->GetExternalEvent<ClickSlotEvent>();
    else
        Engine::Log::Error("ClickSlotAction(notFound=SharedObject, name=" + _name + ")");
}

void ClickSlotAction::OnPointerClick(const Engine::PointerEventData&) {
    // Either may be absent: the event without a SharedObject above, the transform when it was not
    // set.
    if (!_clickEvent || !_indexedTransform) return;
    _clickEvent->Invoke(ClickSlotEvent{_name, _indexedTransform->GetSiblingIndex()});
}

}  // namespace Tamsel
