#include "game/debug/PlayerWeaponSwither.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace Client::Debugg {

void PlayerWeaponSwither::OnUpdate() {
    if (!Engine::Input::Get().keyPressedThisFrame("Space")) return;
    Engine::SceneObject* self = sceneObject();
    // With no next child there is nothing to step to: the last one stays on.
    if (_id + 1 >= self->childCount()) return;
    self->GetChild(_id)->SetActive(false);
    ++_id;
    self->GetChild(_id)->SetActive(true);
}

}  // namespace Client::Debugg
