/*
 * Looks the Money link up once, at creation, and tests it on every update, so with no SharedObject
 * on the object the key does nothing beyond the logged error.
 */
#include "game/debug/DebugBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "framework/SharedObject.h"

namespace Client::Debugg {

void DebugBehaviour::OnCreate() {
    if (auto* injector = sceneObject()->GetComponent<SharedObject>())
        _money.reset(injector->GetExternalLink<Money>());
    else
        Engine::Log::Error("DebugBehaviour(notFound=SharedObject)");
}

void DebugBehaviour::OnUpdate() {
    if (auto* money = _money.get(); money && Engine::Input::Get().keyHeld("F1")) money->Add(kCoinsPerFrame);
}

}  // namespace Client::Debugg
