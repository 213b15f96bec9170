/*
 * Switches chosen parts of UI rectangles between the portrait design and the landscape values
 * given in content. Loading sets a bit in a placement's mask for each part it names, and Apply
 * walks the same bits to save and write those parts, both by way of the kParts table. Apply runs
 * on activation and at every update, but touches an element only when the orientation differs from
 * the one recorded for it. _targets matches _placements index for index and holds the element
 * found, its saved portrait values and that record.
 */
#include "game/ui/LandscapeLayout.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Client::Ui {

namespace {
using Rectangle = LandscapeLayout::Rectangle;
using Engine::Vec2;

struct Part {
    const char* name;
    Vec2 Rectangle::*value;
    Vec2 (Engine::RectTransform::*get)() const;
    void (Engine::RectTransform::*set)(Vec2);
};
// A row's index is its bit in Placement::given: sizeDelta, at index 3, has bit 8. Reflect and
// Apply both shift by this index, so they must walk the same table.
const Part kParts[] = {
    {"anchorMin", &Rectangle::anchorMin, &Engine::RectTransform::anchorMin, &Engine::RectTransform::anchorMin},
    {"anchorMax", &Rectangle::anchorMax, &Engine::RectTransform::anchorMax, &Engine::RectTransform::anchorMax},
    {"pivot", &Rectangle::pivot, &Engine::RectTransform::pivot, &Engine::RectTransform::pivot},
    {"sizeDelta", &Rectangle::sizeDelta, &Engine::RectTransform::sizeDelta, &Engine::RectTransform::sizeDelta},
    {"anchoredPosition", &Rectangle::anchoredPosition, &Engine::RectTransform::anchoredPosition,
     &Engine::RectTransform::anchoredPosition},
};
}  // namespace

void LandscapeLayout::Placement::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "path", path);
    for (unsigned i = 0; i < std::size(kParts); ++i) {
        const unsigned bit = 1u << i;
        // Parts not given are not written either, so a copy gives the same parts.
        if (!r.reading() && !(given & bit)) continue;
        if (!r.BeginField(kParts[i].name)) continue;
        Engine::ReflectValue(r, landscape.*kParts[i].value);
        r.EndField();
        // Set only once the field has been found, so a part absent from the content keeps a clear
        // bit and Apply leaves it alone.
        if (r.reading()) given |= bit;
    }
}

void LandscapeLayout::Reflect(Engine::Reflector& r) { Engine::Field(r, "placements", _placements); }

std::string LandscapeLayout::ValidateContent() const {
    for (const Placement& p : _placements)
        if (p.path.empty() || p.given == 0) return "placements each with a path and at least one part of the rectangle";
    return {};
}

void LandscapeLayout::Apply() {
    _targets.resize(_placements.size());
    for (std::size_t i = 0; i < _placements.size(); ++i) {
        const Placement& placement = _placements[i];
        Target& target = _targets[i];
        Engine::RectTransform* rect = target.rect.get();
        if (!rect) {
            // Looked for once: the screens are all in place when the layout first runs.
            if (target.missing) continue;
            Engine::SceneObject* o = Engine::World::Current().Find(placement.path);
            rect = o ? o->GetComponent<Engine::RectTransform>() : nullptr;
            if (!rect) {
                Engine::Log::Warning("LandscapeLayout(notFound=" + placement.path + ")");
                target.missing = true;
                continue;
            }
            target.rect.reset(rect);
            // Forgets what was recorded for an earlier element; otherwise the new one would count
            // as already laid out and be skipped until the next turn.
            target.landscape = -1;
        }
        const Engine::Canvas* canvas = rect->canvas();
        // An element without a canvas is treated as portrait.
        const int landscape = canvas && canvas->landscape() ? 1 : 0;
        if (landscape == target.landscape) continue;
        for (unsigned k = 0; k < std::size(kParts); ++k) {
            if (!(placement.given & 1u << k)) continue;
            const Part& part = kParts[k];
            if (landscape) {
                // Saved at each turn to landscape, before the overwrite, so changes made to the
                // element during portrait come back too.
                target.portrait.*part.value = (rect->*part.get)();
                (rect->*part.set)(placement.landscape.*part.value);
            } else if (target.landscape == 1) {
                (rect->*part.set)(target.portrait.*part.value);
            }
        }
        // Going from -1 to 0 has written nothing: no portrait values were saved yet, and the
        // element still has its own.
        target.landscape = landscape;
    }
}

}  // namespace Client::Ui
