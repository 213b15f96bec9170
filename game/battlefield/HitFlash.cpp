#include "game/battlefield/HitFlash.h"

#include "engine/core/SceneObject.h"

namespace Client::Game {

void HitFlash::Start(Engine::SceneObject& body, double now) {
    if (!flashing()) {
        _found.clear();
        body.GetComponentsInChildren(_found);
        _renderers.clear();
        _savedGlow.clear();
        for (auto* r : _found) {
            // The renderer's own copy: the material asset is shared by every enemy of the kind.
            _renderers.emplace_back(r);
            _savedGlow.push_back(r->material()->emission());
            r->material()->emission(kGlow);
        }
    }
    _endTime = now + kDuration;
}

void HitFlash::Update(double now) {
    // A frame time summed from steps may land a hair short of the end.
    if (flashing() && now + 1e-6 >= _endTime) End();
}

void HitFlash::End() {
    if (!flashing()) return;
    for (std::size_t i = 0; i < _renderers.size(); ++i)
        if (auto* r = _renderers[i].get()) r->material()->emission(_savedGlow[i]);
    _endTime = -1;
}

}  // namespace Client::Game
