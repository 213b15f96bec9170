#pragma once
// Places the active children of its element in a row, left to right in sibling order, inside the
// padding, with `spacing` between them; the row (and each child within the row's height) is aligned
// by `childAlignment`. Children keep their own sizes and anchors: the group owns only their
// anchored positions, which it rewrites at every layout.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

class HorizontalLayoutGroup : public Component {
public:
    float spacing() const { return _spacing; }
    void spacing(float v) { _spacing = v; Relayout(); }
    const RectOffset& padding() const { return _padding; }
    void padding(const RectOffset& v) { _padding = v; Relayout(); }
    TextAnchor childAlignment() const { return _childAlignment; }
    void childAlignment(TextAnchor v) { _childAlignment = v; Relayout(); }
    // Places the last child first (leftmost): the row mirrored, children keeping their indices.
    bool reverseArrangement() const { return _reverseArrangement; }
    void reverseArrangement(bool v) { _reverseArrangement = v; Relayout(); }

    // Called by the layout with the element's own rectangle.
    void Place(const Rect& own);

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override { Relayout(); }

private:
    void Relayout();

    float _spacing = 0;
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _reverseArrangement = false;
};

}  // namespace Engine
