/*
 * Lays out a row in two passes over the active children that have a RectTransform: the first sums
 * their widths to find the row's start, the second walks from there and writes anchored positions.
 * Setters and activation only ask the element's RectTransform for a new layout.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void HorizontalLayoutGroup::Relayout() {
    if (!sceneObject()) return;
    if (auto* rt = sceneObject()->GetComponent<RectTransform>()) rt->Layout();
}

void HorizontalLayoutGroup::Place(const Rect& own) {
    float total = 0;
    int count = 0;
    for (auto& child : sceneObject()->children()) {
        auto* rt = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        total += rt->SizeWithin(&own).x;
        ++count;
    }
    if (count == 0) return;
    // One gap fewer than children: three of width 100 with spacing 10 make 320.
    total += _spacing * static_cast<float>(count - 1);
    Vec2 align = AnchorFraction(_childAlignment);
    float innerWidth = own.width - _padding.left - _padding.right;
    float innerHeight = own.height - _padding.top - _padding.bottom;
    // The alignment fraction shares out the leftover width: 400 inside, 320 used and 0.5 shift the
    // row by 40.
    float x = own.x + _padding.left + (innerWidth - total) * align.x;
    const auto& children = sceneObject()->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto& child = children[_reverseArrangement ? children.size() - 1 - i : i];
        auto* rt = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        Vec2 size = rt->SizeWithin(&own);
        float y = own.y + _padding.bottom + (innerHeight - size.y) * align.y;
        // Where the child's pivot goes, less its anchors' reference point, is its anchored position.
        Vec2 pivotAt{x + rt->_pivot.x * size.x, y + rt->_pivot.y * size.y};
        // The point between the anchors at the pivot's fraction: anchors 0 and 1 with pivot 0.5
        // give 0.5.
        Vec2 anchorPoint = rt->_anchorMin + Vec2{(rt->_anchorMax.x - rt->_anchorMin.x) * rt->_pivot.x,
                                                 (rt->_anchorMax.y - rt->_anchorMin.y) * rt->_pivot.y};
        Vec2 reference{own.x + own.width * anchorPoint.x, own.y + own.height * anchorPoint.y};
        // Written to the field because the element setters lay out at once, which would start a
        // layout inside this one.
        rt->_anchoredPosition = pivotAt - reference;
        x += size.x + _spacing;
    }
}

void HorizontalLayoutGroup::Reflect(Reflector& r) {
    Field(r, "spacing", _spacing);
    Field(r, "padding", _padding);
    Field(r, "childAlignment", _childAlignment);
    Field(r, "reverseArrangement", _reverseArrangement);
}

}  // namespace Engine
