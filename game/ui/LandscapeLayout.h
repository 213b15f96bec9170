#pragma once
// Where screen elements sit while their canvas is laid out at its landscape reference resolution
// (a window wider than tall, see Engine::Canvas): each placement names an element by its path from a
// scene root and the parts of its rectangle that differ from the portrait design. When the canvas
// turns back to portrait the design's own values return. Follows the screen every frame, so a window
// resized across the square changes layout at once. Elements copied in later (from templates) are
// not found: place their parent.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
}

namespace Client::Ui {

class LandscapeLayout : public Engine::Component {
public:
    // The parts of a rectangle a placement may give; any left out keep the portrait value.
    struct Rectangle {
        Engine::Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    };
    struct Placement {
        std::string path;
        Rectangle landscape;
        unsigned given = 0;  // one bit per part of the rectangle named in the content
        void Reflect(Engine::Reflector& r);
    };

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnActivate() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    struct Target {
        Engine::Ref<Engine::RectTransform> rect;
        Rectangle portrait;    // the design's values, kept while the landscape ones are in place
        int landscape = -1;    // which values are in place, -1 before the first look
        bool missing = false;  // not found: said once, not looked for again
    };
    void Apply();

    std::vector<Placement> _placements;
    std::vector<Target> _targets;
};

}  // namespace Client::Ui
