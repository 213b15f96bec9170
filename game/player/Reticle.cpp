/*
 * Maps the current kind onto the active flags of the named children. A change of kind and
 * activation run the same refresh, and validation looks up the same names.
 */
#include "game/player/Reticle.h"

#include "engine/core/SceneObject.h"

namespace Client::Ui {

using namespace Engine;

std::string Reticle::KindName(Kind kind) {
    switch (kind) {
        case Kind::Stream: return "stream";
        case Kind::Bullet: return "bullet";
        case Kind::Wave: return "wave";
        case Kind::Ground: return "ground";
        case Kind::None: break;
    }
    return {};
}

void Reticle::kind(Kind value) {
    if (value == _kind) return;
    _kind = value;
    Show();
}

void Reticle::Show() {
    // None is not among the forms, so that kind matches no child and switches them all off.
    for (Kind form : kForms)
        if (SceneObject* child = sceneObject()->Find(KindName(form))) child->SetActive(form == _kind);
}

std::string Reticle::ValidateContent() const {
    for (Kind form : kForms)
        if (!sceneObject()->Find(KindName(form))) return "a child \"" + KindName(form) + "\" for that reticle form";
    return "";
}

}  // namespace Client::Ui
