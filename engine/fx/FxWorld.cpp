/*
 * Steps the listed particle effects and takes effects, renderers and bars off their lists.
 */
#include "engine/fx/FxWorld.h"

#include <algorithm>

#include "engine/fx/ParticleEffect.h"

namespace Engine {

namespace {
// Fills the gap with the last item, so order is lost but nothing shifts. An unlisted item is
// ignored.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}
}  // namespace

void FxWorld::Animate(World&, float dt) {
    for (ParticleEffect* e : _effects) e->Simulate(dt);
}

void FxWorld::Remove(ParticleEffect* effect) { SwapRemove(_effects, effect); }
void FxWorld::Remove(Renderer* renderer) { SwapRemove(_renderers, renderer); }
void FxWorld::Remove(FilledBar* bar) { SwapRemove(_bars, bar); }

}  // namespace Engine
