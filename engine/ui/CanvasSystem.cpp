/*
 * Keeps a list of canvases without duplicates and passes each layout request on to them.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Engine {

CanvasSystem& CanvasSystem::Get() { return World::Current().System<CanvasSystem>(); }

void CanvasSystem::Add(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}

void CanvasSystem::Remove(Canvas* canvas) { std::erase(_canvases, canvas); }

void CanvasSystem::Layout() {
    // Indexed because a canvas activated during a layout may grow the vector, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < _canvases.size(); ++i)
        _canvases[i]->LayoutIfChanged();
}

}  // namespace Engine
